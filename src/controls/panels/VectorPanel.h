// The toolkit's container.
#pragma once

#include "controls/scrollers/QuickScroller.h"

namespace kestrin {

enum TVectorPanelStyle : uint8_t {
    psDefault,    ///< Only the face.
    psPaintBg,    ///< The same; a text field also fills its content with its plain colour.
    psSober,      ///< With border and caption.
    psSoberFocus, ///< Also glows while it has the focus.
    psNoPaint,    ///< Only its children are painted.
};

enum TQuickScrollBoxOption {
    sbScrollChildren, ///< Scrolling moves the children.
    sbInvalidate,     ///< Scrolling repaints instead of moving pixels.
    sbPan,            ///< The middle button drags the content, and the extra ones press the arrows.
    sbAutoHMax,       ///< These two make the content as large as the children need.
    sbAutoVMax,
    sbPages, ///< The scrollers turn pages.
    sbEndless,
    sbElastic,
    sbInertia,
    sbCollapsible,       ///< An arrow in the caption shrinks the panel to it.
    sbCollapseArrowOnly, ///< Otherwise all of a collapsed panel's caption expands it.
    sbCollapseNoMoveChildren,
    sbCollapseNoHideChildren, ///< Without effect.
    sbFullCaption,            ///< The caption is a bar instead of a tab.
    sbAutoPadding,            ///< The padding keeps aligned children clear of the caption and the scrollers.
    sbFormSizer,              ///< The bottom right corner sizes the form.
    sbCaptionParentCol,
    sbParentAlpha,      ///< The face is as translucent as the form.
    sbParentAlphaAlt,   ///< The same, but `Alpha` leads from there to opaque.
    sbSolidBorder,      ///< The caption's outline starts exactly at the corner.
    sbForwardKeys,      ///< Keys go to the parent first, and the panel does not keep the focus.
    sbReversedPosition, ///< The scrollers lie at the top and at the left.
};
using TQuickScrollBoxOptions = TFlags<TQuickScrollBoxOption>;

/// A panel's scroll bar. It has no context menu.
class TQuickScrollBoxScroller : public TNumBar {
public:
    explicit TQuickScrollBoxScroller(TComponent* owner);

    void Dispatch(TMessage& message) override;
};

using TOnAdjustScroller = TDelegate<void(TObject* sender, TNumBar* scroller)>;

/// A face with a border and a caption tab, which can collapse to that caption and scroll what it holds. Its border
/// lies outside its bounds.
///
///     panel->SetStyle(psSober);
///     panel->SetCaption(u"Format");
///     panel->SetScrollOptions({sbScrollChildren, sbCollapsible, sbAutoVMax});
class TCustomVectorPanel : public TExtraQuickCustomControl {
public:
    /// For each scroller, after every layout.
    TOnAdjustScroller OnAdjustScroller;

    explicit TCustomVectorPanel(TComponent* owner);

    // Look

    TVectorPanelStyle Style() const { return FStyle; }
    void SetStyle(TVectorPanelStyle style);
    TQuickBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TQuickBorderStyle style);
    /// The opacity of the face, 0..256.
    int Alpha() const { return FAlpha; }
    void SetAlpha(int alpha);
    /// The colour at the bottom of the face; `clNone` for a flat one.
    TColor GradColor() const { return FGradSource; }
    void SetGradColor(TColor color);
    /// These two are in 256ths of the face's luminance.
    int CaptionDarken() const { return FCaptionDarken; }
    void SetCaptionDarken(int amount);
    int BorderDarken() const { return FBorderDarken; }
    void SetBorderDarken(int amount);

    // The caption

    /// 0 takes it from the font.
    int CaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int height);
    int TextLeft() const { return FTextLeft; }
    void SetTextLeft(int left);
    /// The tab, with its outline; empty without a caption.
    const TRect& GetCaptionRect() const { return FCaptionRect; }
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool collapsed);

    // Scrolling

    TQuickScrollBoxOptions ScrollOptions() const { return FScrollOptions; }
    void SetScrollOptions(TQuickScrollBoxOptions options);

    /// The size of the content. A negative one means no scroller.
    int HMax() const { return FAxes[trHorizontal].Max; }
    int VMax() const { return FAxes[trVertical].Max; }
    void SetHMax(int width) { SetMax(trHorizontal, width); }
    void SetVMax(int height) { SetMax(trVertical, height); }
    void SetMax(TTrackBarOrientation axis, int size);

    /// How far the content is scrolled now. On the screen it follows a new position gradually.
    int HPos() const { return FAxes[trHorizontal].Pos; }
    int VPos() const { return FAxes[trVertical].Pos; }
    TPoint ScrollPos() const { return {HPos(), VPos()}; }
    void SetHPos(int position) { SetPos(trHorizontal, position); }
    void SetVPos(int position) { SetPos(trVertical, position); }
    void SetPos(TTrackBarOrientation axis, int position) { ScrollTo(axis, position, sfSmooth); }
    void ScrollTo(TTrackBarOrientation axis, int position, TScrollFlags flags);
    /// Scrolls as little as makes a rectangle of the content visible.
    void ScrollInView(const TRect& rect);
    void StopScrollerSmoothing();
    void StopScrollerInertia();
    /// Serves a press of the middle or an extra button in `source`, which may be the panel.
    void BeginPanOrForward(TControl& source, TMouseButton button, TShiftState shift, int x, int y);

    /// What lies below the caption and shows the content, also through a scroller.
    virtual TRect GetContentRect() const;
    /// The same without any scroller.
    TRect GetViewRect() const;
    void InvalidateContent() { InvalidateOutsideRect(GetContentRect()); }

    // The scrollers

    /// Null when there is none.
    TNumBar* Scroller(TTrackBarOrientation axis) const { return FAxes[axis].Scroller; }
    bool CanScroll(TTrackBarOrientation axis) const;
    bool ScrollerShown(TTrackBarOrientation axis) const { return Scroller(axis) && Scroller(axis)->Visible(); }
    /// The thickness. At 0 the content still scrolls, without a bar.
    int HScrollerSize() const { return FAxes[trHorizontal].Size; }
    int VScrollerSize() const { return FAxes[trVertical].Size; }
    void SetHScrollerSize(int size) { SetScrollerSizes(size, VScrollerSize()); }
    void SetVScrollerSize(int size) { SetScrollerSizes(HScrollerSize(), size); }
    void SetScrollerSize(int size) { SetScrollerSizes(size, size); }
    /// The panel's colour until it is set.
    TColor ScrollerColor() const { return FScrollerColor.value_or(Color()); }
    void SetScrollerColor(TColor color);
    TBtnFrameStyle ScrollerBtnStyle() const { return FScrollerBtnStyle; }
    void SetScrollerBtnStyle(TBtnFrameStyle style);
    TQuickScrollerStyle ScrollerStyle() const { return FScrollerStyle; }
    void SetScrollerStyle(TQuickScrollerStyle style);
    /// Lays the scrollers out, once there is a window. The children are `TWinControl::Realign`'s business.
    virtual void Realign();

    void Paint() override;
    TColor GetBackColor() const override { return ToColor(FFaceColor); }
    TRect GetRect_Opacity() const override;
    TRect GetRect_Outside() const override { return GetLocalRect(*this).Inflated(FBorderWidth); }
    bool CanAutoSize(int& width, int& height) override;
    void AlignControls(TControl* control, TRect& rect) override;
    void Resize() override;
    void ChangeScale(int m, int d) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) override;
    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void Loaded() override;

protected:
    virtual void ScrollerMoved(TNumBar& scroller);
    /// Works `GetCaptionRect` out anew.
    virtual void CaptionRect();
    /// Whether the content looks the same wherever it stands, so that scrolling may move its pixels.
    virtual bool CanMovePixels() const;

    void AfterConstruction() override;
    void BeforeDestruction() override;
    void CreateWnd() override;
    void ShowDisabledAnimTick() override;

    TColor FFocusColor = clNone; ///< Of the glow.

private:
    static constexpr std::array<TTrackBarOrientation, 2> BothAxes{trHorizontal, trVertical};

    struct TAxis {
        TWeak<TNumBar> Scroller; ///< Owned as a component.
        int Size = 17;
        int Max = -1;
        int Pos = 0;
    };
    struct TScrollerPlace {
        TRect Bounds;
        int Range = 0;
    };

    bool Has(TQuickScrollBoxOption option) const { return FScrollOptions.Has(option); }
    void UpdateColors();
    void UpdateBorderWidth();
    void FocusTick();
    void FocusChanged(bool focused);

    TRect MeasureCaption() const;
    float CaptionSpread() const;
    void CollapseTick();
    void SetCollapseLevel(float level);
    std::optional<TRect> ChildrenBounds() const;

    void CreateScroller(TTrackBarOrientation axis);
    void SetScrollerSizes(int horizontal, int vertical);
    void RestyleScrollers();
    void ApplyScrollerStyle(TTrackBarOrientation axis);
    std::array<TScrollerPlace, 2> PlaceScrollers() const;
    void ApplyScrollerPlace(TTrackBarOrientation axis, const TScrollerPlace& place);
    void PadForScrollers();
    bool ScrollersAreOpaque() const;
    bool IsScroller(const TControl* control) const;

    void PaintFace(TDIB& bitmap) const;
    void PaintDecoration(TDIB& bitmap) const;
    TARGB BorderColor(float focus) const;
    void PaintCaptionTab(TDIB& bitmap, TARGB outline) const;
    void PaintCaption(TDIB& bitmap, TARGB outline) const;

    bool IsCollapseHit(int x, int y) const;
    bool IsSizerHit(int x, int y) const;
    void ShowCursor(std::optional<TCursor> cursor);

    TVectorPanelStyle FStyle = psDefault;
    TQuickBorderStyle FBorderStyle = bsSingle;
    int FBorderWidth = 0; ///< How far the border and the glow reach outside the bounds.
    int FAlpha = FullOpacity;
    int FCaptionDarken = -23;
    int FBorderDarken = 60;
    TColor FGradSource = clNone;
    TARGB FFaceColor;
    TARGB FGradColor;
    TARGB FCaptionColor;
    float FFocusLevel = 0;

    TRect FCaptionRect;
    int FCaptionHeight = 0;
    int FTextLeft = 3;
    bool FCollapsed = false;
    float FCollapseLevel = 0;
    int FExpandedHeight = 0;

    TQuickScrollBoxOptions FScrollOptions = sbScrollChildren;
    std::array<TAxis, 2> FAxes;
    std::optional<TColor> FScrollerColor;
    TBtnFrameStyle FScrollerBtnStyle = FS_VectorTransparent;
    TQuickScrollerStyle FScrollerStyle = ssSimple;
    std::optional<TPoint> FPanStart; ///< While panning: the point of the content that was grabbed.
    TCursor FSavedCursor = crDefault;
    bool FBorrowingCursor = false;
};

class TVectorPanel : public TCustomVectorPanel {
public:
    using TCustomVectorPanel::TCustomVectorPanel;
};

} // namespace kestrin
