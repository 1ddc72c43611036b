// The toolkit's push button.
#pragma once

#include "controls/buttons/ButtonMenu.h"
#include "controls/buttons/GlyphStrip.h"
#include "controls/core/CustomSelector.h"
#include "controls/frames/BtnFrames.h"

namespace kestrin {

class TDIBmp;
class TDIBmpList;

/// Asks a button whether a press of another mouse button than the right one opens a menu. 1: it does.
inline constexpr UINT ButtonHasMenuMessage = 0x064D;

/// May move the point, in the button's coordinates, at which a menu is about to open.
using TBeforePopup = TDelegate<void(TObject* sender, TPoint& point)>;
using TButtonTextEvent = TDelegate<void(TObject* sender, int value, TString& text)>;

/// A frame with a caption, a glyph and a drop-down arrow, and an effect that fades in when it is pressed or hovered.
///
/// A new button toggles, and has the style `FS_Bitmap`, which draws nothing but the glyph. So the usual one is:
///
///     button->SetStyle(FS_Sober);
///     button->SetOption(tbTransparent, true); // A vector frame does not cover its corners.
///     button->SetStayDown(false);
///     button->NeedQuickFont().SetName(u"P_Normal");
///     button->SetCaption(u"Accept");
///
/// Its value is 1 while it is down. Any of its events may free it.
class TCustomQuickBtn : public TCustomSelector {
public:
    static constexpr TKey NoAccelKey = 255;

    TBeforePopup BeforePopup;
    /// Gives the caption for a value.
    TButtonTextEvent OnGetText;
    /// Draws on top of the button.
    TNotifyEvent OnPaint;
    /// Draws in place of the caption.
    TNotifyEvent OnPaintCaption;

    explicit TCustomQuickBtn(TComponent* owner);
    ~TCustomQuickBtn() override;

    // State

    bool Down() const { return FDown; }
    /// Never clicks.
    virtual void SetDown(bool down);
    /// With `notify`, a change also clicks, even while the button is disabled.
    void SetDownEx(bool down, bool notify);
    void SetValueEx(int value, bool notify) override { SetDownEx(value > 0, notify); }
    bool MouseInside() const { return FMouseInside; }
    void SetHover(bool inside);

    // Behaviour

    TTransBtnOptions Options() const { return FOptions; }
    void SetOptions(TTransBtnOptions options);
    void SetOption(TTransBtnOptions options, bool on) { SetOptions(FOptions.With(options, on)); }
    TTransBtnOptions2 Options2() const { return FOptions2; }
    void SetOptions2(TTransBtnOptions2 options) { FOptions2 = options; }
    bool StayDown() const { return FOptions2.Has(tbStayDown); }
    void SetStayDown(bool stayDown) { FOptions2.Set(tbStayDown, stayDown); }
    /// The key that clicks the button. While there is one, so does the caption's hot key.
    TKey AccelKey() const { return FAccelKey; }
    void SetAccelKey(TKey key) { FAccelKey = key; }

    // Look

    TBtnFrameStyle Style() const { return FStyle; }
    void SetStyle(TBtnFrameStyle style);
    TQuickBorderStyleEx BorderStyleEx() const { return FBorderStyleEx; }
    void SetBorderStyleEx(TQuickBorderStyleEx flags) { ChangeLook(FBorderStyleEx, flags); }
    TQuickBorderStyle BorderStyle() const { return BorderExToStyle(FBorderStyleEx); }
    void SetBorderStyle(TQuickBorderStyle style);
    const TBtnCorners& Corners() const { return FCorners; }
    void SetCorners(const TBtnCorners& corners) { ChangeLook(FCorners, corners); }
    TBtnCornerStyle Corner(TBtnCorner corner) const { return FCorners[corner]; }
    void SetCorner(TBtnCorner corner, TBtnCornerStyle style) { ChangeLook(FCorners[corner], style); }
    TBtnCornerStyle AllCorners() const { return FCorners[bcTopLeft]; }
    void SetAllCorners(TBtnCornerStyle style) { SetCorners(SameCorners(style)); }
    TTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TTextAlign align) { ChangeLook(FTextAlign, align); }
    /// Pixels between the edge, the glyph and the caption.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing) { ChangeLook(FSpacing, spacing); }
    /// A pad's second colour, an outline's fill, or a frameless caption's highlight.
    TColor ExtraColor() const { return FExtraColor; }
    void SetExtraColor(TColor color) { ChangeLook(FExtraColor, color); }
    const TShadeColors& Shades() const { return FShades; }
    int MeasureCaption() const;

    // The effect

    TFXType FXType() const { return FFXType; }
    void SetFXType(TFXType type);
    TFXWhen FXWhen() const { return FFXWhen; }
    void SetFXWhen(TFXWhen when) { FFXWhen = when; }
    TFXBlink FXBlink() const { return FFXBlink; }
    void SetFXBlink(TFXBlink blink) { FFXBlink = blink; }
    /// What the level gains and loses in a millisecond.
    int FXAttack() const { return FFXAttack; }
    void SetFXAttack(int speed) { FFXAttack = Clamp(speed, 1, FullFXLevel); }
    int FXRelease() const { return FFXRelease; }
    void SetFXRelease(int speed) { FFXRelease = Clamp(speed, 1, FullFXLevel); }
    int FXLevel() const { return FFXLevel; }
    float FXFraction() const { return static_cast<float>(FFXLevel) / FullFXLevel; }

    /// Fades the effect in or out; with `once`, there and back again.
    void SetFXState(bool target, bool once = false);
    void FlashFX(bool target = true) { SetFXState(target, true); }
    /// Ends a fade at once.
    void SnapFX();
    /// Nudges the arrow.
    void StartBounce();
    /// Lights an `FS_Pad` up by 0..1, from where it dies away.
    void StartFlash(float amount = 1);
    /// Gives a button with `tbDownArrow` the effect that turns its arrow. `Loaded` does this.
    void ApplyArrowDefaults();
    void SetHighVisibility(THighVisibilityMode mode) override;

    // The glyph: cells of the button's own strip, of a list's or of another button's

    /// The strip on show; an own one is made when there is none.
    TDIBmp& Glyph();
    /// Takes the picture into an own strip.
    void SetGlyph(TDIBmp* glyph);
    TDIBmpList* BmpList() const;
    void SetBmpList(TDIBmpList* list);
    /// Takes effect in `Loaded`.
    TCustomQuickBtn* SourceButton() const { return FSourceButton; }
    void SetSourceButton(TCustomQuickBtn* button) { FSourceButton = button; }
    int NumGlyphs() const;
    void SetNumGlyphs(int count);
    /// The button's first cell.
    int StripIndex() const { return FStripIndex; }
    void SetStripIndex(int index) { ChangeLook(FStripIndex, index); }
    /// Where the glyph goes within `rect`.
    TRect GetGlyphRect(const TRect& rect) const;

    // Menus. Each operation returns when the menu has closed; the button may be gone by then.

    TPopupAlign PopupAlign() const { return FPopupAlign; }
    void SetPopupAlign(TPopupAlign align) { FPopupAlign = align; }
    /// The mouse button that opens `PopupMenu`.
    TMouseButton PopupButton() const { return FPopupButton; }
    void SetPopupButton(TMouseButton button) { FPopupButton = button; }

    /// Holds the button down and opens the menu, which may be null, beside it.
    void ShowPopupMenu(TPopupMenu* menu, TPopupAlign align, bool matchWidth = false);
    void PopupAt(TPopupMenu* menu, TPoint screenPos, TMouseButton button, int minWidth = 0);
    /// Opens `PopupMenu` at the pointer or as a left press would, unless that only closes a menu that is open.
    void OpenPopup(bool atCursor);

    // Painting

    void Paint() override;
    /// All but `OnPaint`.
    void PaintButton(TRect rect);
    TBtnFrameShape FrameShape(const TRectF& rect) const;
    /// How far the content is moved now.
    TPoint GetPressOffset() const;
    bool PointInClient(int x, int y) const { return ClientRect().Contains({x, y}); }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoTouch() override;
    void DoContextPopup(TPoint pos, bool& handled) override;
    TPopupMenu* GetPopupMenu() override;
    void Dispatch(TMessage& message) override;
    void UpdatePaintBounds() override;
    void ChangeScale(int m, int d) override;
    void Loaded() override;

protected:
    /// Draws the glyph, as the effect has it.
    virtual void PaintEffects(const TRect& rect);
    virtual TSize GlyphSize() const;
    /// Between the press of the left button and its release.
    bool IsPressed() const { return FDownBeforePress.has_value(); }
    /// Makes the value follow `Down`, and the caption the value.
    void MirrorValue();
    void ReleaseGlyph();

    template <class T>
    void ChangeLook(T& field, const T& value) {
        if (std::exchange(field, value) != value) Invalidate();
    }

private:
    friend class TButtonPainter;

    void FetchCaption();
    void UpdateTransparency();
    void ColorChanged();
    void ReleaseAtOnce();
    void Press(TShiftState shift);
    void ClickFrom(TShiftState shift);
    bool HandleAccelerator(const TMessage& message);
    bool HitsOutline(TPoint point) const;

    bool CanAnimate() const;
    void FXTick();
    bool StepFXLevel();

    TDIBmp* ShownGlyph() const;
    void GlyphChanged(TObject* = nullptr);
    void ShareSourceGlyph();
    void ShrinkToGlyph();

    int BorderPixelWidth() const;
    TEdgeSpan MenuEdge(TPopupAlign align) const;
    TPoint MenuAnchor(const TPopupMenu* menu, TPopupAlign align) const;
    TButtonMenuColors MenuColors() const;

    TTransBtnOptions FOptions = {tbHasDownGlyph, tbAutoSize};
    TTransBtnOptions2 FOptions2 = {tbStayDown};
    TKey FAccelKey = NoAccelKey;
    TPopupAlign FPopupAlign = Popup_Right;
    TMouseButton FPopupButton = mbRight;

    bool FDown = false;
    bool FMouseInside = false;
    std::optional<bool> FDownBeforePress; ///< Empty while the button is not being pressed.

    TBtnFrameStyle FStyle = FS_Bitmap;
    TQuickBorderStyleEx FBorderStyleEx = {bsxDouble};
    TBtnCorners FCorners{};
    TTextAlign FTextAlign = ttaCenter;
    int FSpacing = 2;
    TColor FExtraColor;
    TShadeColors FShades;

    TFXType FFXType = FX_None;
    TFXWhen FFXWhen = FX_OnPress;
    TFXBlink FFXBlink = FX_NoBlink;
    int FFXAttack = 85;
    int FFXRelease = 64;
    int FFXLevel = 0;
    bool FFXTarget = false;
    bool FFXOnce = false; ///< The level is to come back once it has reached its target.
    float FBounce = 0;
    float FFlash = 0;

    TOwned<TDIBmp> FOwnGlyph;
    TWeak<TObject> FSharedGlyph;
    TWeak<TComponent> FBmpList;
    TWeak<TCustomQuickBtn> FSourceButton;
    int FStripIndex = 0;
    TGlyphCells FCells;
    bool FShrunk = false; ///< The bounds are those of the glyph, and the paint bounds the former ones.
};

/// The button of all forms.
class TQuickBtn : public TCustomQuickBtn {
public:
    using TCustomQuickBtn::TCustomQuickBtn;

    void SetDown(bool down) override;
};

} // namespace kestrin
