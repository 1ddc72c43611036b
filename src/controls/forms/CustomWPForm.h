#pragma once

#include "controls/core/PaintRoots.h"
#include "controls/forms/WPOptions.h"
#include "forms/application/Form.h"

namespace kestrin {

class TNewCaption;

/// A quick flag that only forms have: a child form does not take the focus when it is shown or clicked.
inline constexpr auto qfNoChildFocus = static_cast<TQuickFlag>(14);

/// A form without the system's caption and frame. It has a border of its own by which it is sized, snaps to its
/// neighbours and to a grid, can shrink to its caption bar, and is a paint root.
///
/// A border is a `TRect` of four widths. "Visible" bounds leave the border out, "outer" ones include it, and "normal"
/// ones are those of the form when it is neither maximized nor captionized.
class TCustomWPForm : public TForm, public IQuickFlagged {
public:
    /// The largest client size, at 96 PPI.
    static constexpr int MaxClientSize = 8192;
    /// For a coordinate that is to stay as it is.
    static constexpr int KeepPosition = MaxInt;

    TWPControlOptions Options{wpPlainBackground, wpMovable};
    TRect InactiveBorder;    ///< The border while maximized or minimized.
    TPoint SizingSnap{1, 1}; ///< The grid of client sizes.
    TPoint CaptionSize;      ///< The client size when captionized.

    explicit TCustomWPForm(TComponent* owner);

    // The border

    const TRect& WindowBorder() const { return FWindowBorder; }
    /// Keeps the client size.
    virtual void SetWindowBorder(const TRect& border);
    /// The border in force: `WindowBorder` or `InactiveBorder`.
    const TRect& NCBorder() const { return FNCBorder; }
    bool BorderActive() const { return FBorderActive; }
    virtual void SetBorderActive(bool active);
    /// The area inside the border.
    virtual TRect GetFrameClientRect() const { return ClientRect(); }
    TNewCaption* CaptionBar() const;

    // Size limits

    /// The least client width and height, then the greatest.
    const TRect& MinMax() const { return FMinMax; }
    /// Also makes the least size the `CaptionSize`.
    void SetMinMax(const TRect& limits);
    void SetDirectMinMax(const TRect& limits) { FMinMax = limits; }
    /// The same with a grid, both applied to the present size.
    void SetMinMaxSnap(const TRect& limits, TPoint snap);
    void ResetMinMax();
    void LockSize();
    bool IsWidthFixed() const { return FMinMax.Left == FMinMax.Right; }
    bool IsHeightFixed() const { return FMinMax.Top == FMinMax.Bottom; }
    bool IsResizable() const { return !Maximized() && !(IsWidthFixed() && IsHeightFixed()); }
    bool CanMaximize() const { return FMinMax.Right >= MaxClientSize && FMinMax.Bottom >= MaxClientSize; }
    /// Down to the grid, and within the limits.
    int SnapClientWidth(int width) const;
    int SnapClientHeight(int height) const;

    // Placement

    TRect GetVisibleBounds() const;
    void SetVisibleBounds(int x, int y, int width, int height);
    TRect GetNormalBounds() const;
    void SetNormalBounds(int x, int y, int width, int height);
    /// The normal bounds with the border: what to save and restore.
    TRect GetOuterRect() const;
    void SetOuterBounds(int x, int y, int width, int height);
    /// Keeps enough of a form of that size inside its parent or the desktop to take hold of.
    virtual void AdjustSnapPosition(int& x, int& y, int width, int height);

    bool Captionized() const;
    void SetCaptionized(bool captionized) { ApplyCaptionized(captionized, false); }
    virtual void ApplyCaptionized(bool captionized, bool keepRightEdge);
    bool Maximized() const { return WindowState() == wsMaximized; }
    /// Over the work area, or over the parent's client area.
    virtual void SetMaximized(bool maximized);

    // Showing

    void ShowNoActivate();
    virtual bool IsShown() const { return Visible(); }
    /// Makes a form that is shown the `LastShownWPForm`.
    virtual void NoteShown();
    /// Gives a visible child form the focus.
    virtual void ActivateChild();
    virtual bool IsInputEnabled() const { return FQuickFlags.Has(qfSolid); }

    // Painting

    TQuickFlags QuickFlags() const final { return FQuickFlags; }
    void SetQuickFlags(TQuickFlags flags) final;
    const TDispMetrics& Metrics() const { return GetControlMetrics(*this); }
    /// During `Paint`, the bitmap to draw into.
    TDIB* DIB() const { return QuickCanvasOf(*this)->DIB; }
    /// These two invalidate only where the form's own painting shows; `Invalidate` includes its controls.
    void InvalidateRect(const TRect& rect);
    void InvalidateAll() { InvalidateRect(GetRect_Outside()); }

    void Dispatch(TMessage& message) override;
    void MouseWheelHandler(TMessage& message) override;
    void AlignControls(TControl* control, TRect& rect) override;
    void SetZOrder(bool topMost) override;
    void SetZOrderPosition(int position) override;
    void ConstrainedResize(TSizeConstraints&) override {}
    void DoGetGestureOptions(TInteractiveGestures& gestures, TInteractiveGestureOptions& options) override;
    void ChangeScale(int m, int d) override;

protected:
    /// Has the system measure the frame anew.
    virtual void FrameChanged();
    virtual void UpdateWindowStyles();
    /// Remembers the size to come back to from being captionized.
    virtual void StoreNormalSize();

    void CreateWindowHandle(const TCreateParams& params) override;
    int ShowCommand() const override;

    TRect FWindowBorder;
    bool FFrameDirty = false; ///< The frame has yet to be painted after showing.

private:
    friend class TNewCaption;

    LRESULT HitTestBorder(TPoint screenPos) const;
    void HandlePosChanging(TMessage& message);
    void HandleMinMaxInfo(TMessage& message);
    void HandleSizing(TMessage& message);
    void HandleShowing(TMessage& message);
    void HandleTouchHitTest(TMessage& message);
    bool HandleBlockedCursor(TMessage& message);
    std::vector<TRect> OwnTouchAreas() const;

    TQuickFlags FQuickFlags = qfSolid;
    TRect FNCBorder;
    TRect FMinMax{0, 0, MaxClientSize, MaxClientSize};
    TPoint FNormalSize;
    TWeak<TWinControl> FCaptionBar;
    bool FBorderActive = true;
    bool FShowNoActivate = false;
};

TCustomWPForm* LastShownWPForm();

/// Offers a CM_MOUSEWHEEL to the control under the mouse and its parents, or to `root` when there is none.
void ShareOutWheel(TWinControl& root, TMessage& message);

} // namespace kestrin
