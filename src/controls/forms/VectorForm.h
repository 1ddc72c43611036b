#pragma once

#include "controls/forms/UnpaintedWPForm.h"

namespace kestrin {

enum TVectorFormStyle {
    fsSober, ///< With a faint highlight along the top.
    fsFlat,
};

/// The frames that `ApplyFrameMetrics` offers.
enum TFrameStyleRow {
    frNone,
    frHairline,
    frNarrow,
    frWide,
    frSizable,
    frSizablePadded, ///< Keeps a border while maximized.
};

/// The base of every dialog and editor window. It has no non-client area: the border is part of its painting and is
/// its `Padding`, and the form moves and sizes itself from the mouse, touch and gestures.
class TVectorForm : public TUnpaintedWPForm {
public:
    // What a press does, besides the system's WMSZ_ codes for sizing.
    static constexpr int HitNothing = -2;
    static constexpr int HitMove = 0;
    static constexpr int HitGrip = 0x100; ///< Added in the bottom right corner.

    TVectorFormStyle Style = fsSober;
    int FocusDepth = 4;     ///< How much brighter the form is while inactive.
    TNotifyEvent OnFocusFX; ///< `FocusLevel` has changed.

    explicit TVectorForm(TComponent* owner);

    /// Gives the form a border at its present scale, around what it holds. Frames that are not sizable fix its size.
    void ApplyFrameMetrics(int row);
    /// Where the area inside the border begins.
    TPoint ClientOffset() const { return FClientOffset; }

    /// From 0, inactive, to 1; it follows the activation gradually.
    float FocusLevel() const { return FFocusLevel; }
    /// The background colour, and what to scale it by (256 is 1).
    void GetBorderFX(TColor& color, int& amount) const;
    void UpdateGlass(bool force = false);

    virtual int BorderHitTest(int x, int y) const;
    /// Begins to move or size the form from a press in `control`, which may be the form. `code` is as
    /// `BorderHitTest`'s.
    void StartDragFromControl(TControl& control, TShiftState shift, int x, int y, int code);
    virtual void DragFromControl(TControl& control, TShiftState shift, int x, int y);
    void EndDrag();
    bool IsDragging() const { return FDrag != TDrag::None; }

    void SetBorderActive(bool active) override;
    void SetWindowBorder(const TRect& border) override;
    void SetMaximized(bool maximized) override;
    TRect GetFrameClientRect() const override;
    TColor GetBackColor() const override;
    void ChangeScale(int m, int d) override;
    void Paint() override;
    void Dispatch(TMessage& message) override;
    void Activate() override;
    void Deactivate() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoGesture(const TGestureEventInfo& info, bool& handled) override;

protected:
    enum TGlassBit : uint8_t {
        gsExtended = 1,  ///< The glass frame reaches into the form.
        gsBlurToEnd = 2, ///< The blur behind the form is to be switched off at the next update.
    };
    /// Of `TGlassBit`s; it chooses the border's tint.
    uint8_t GlassState = 0;

    virtual bool SupportsGlass() const { return false; }
    void StartFocusAnim();
    /// Lets a shine run along the border.
    void StartAppearAnim();

    void FrameChanged() override {}
    void StoreNormalSize() override;
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void BeforeDestruction() override;

private:
    enum class TDrag { None, Pressed, Moving, Sizing };

    bool HasSizingBorder() const { return IsResizable() && NCBorder() != TRect{}; }
    TPoint CaptionMargin() const;
    void ShowingChanged(bool shown);

    bool BeginDrag(TShiftState shift, TPoint screenPos, int code);
    void DragEdges(TShiftState shift, TPoint target);
    void HandlePan(const TGestureEventInfo& info);
    bool OwnsTouchAt(TPoint physicalPos);

    void StartSizingFX(bool on);
    void FocusAnimTick();
    void FocusChanged();
    void InvalidateBorder();

    void PaintTopGlow(TDIB& dib, const TRect& inner) const;
    void PaintBorder(TDIB& dib, const TRect& inner, TColor backColor) const;
    void PaintShine(TDIB& dib) const;
    void AddGrip(TPathRenderer& renderer, const TRect& inner) const;

    TPoint FCaptionMargin;
    TPoint FMaximizedCaptionMargin;
    TPoint FClientOffset;
    TDrag FDrag = TDrag::None;
    int FSizingCode = 0; ///< Of the present or the last sizing.
    TPoint FDragOffset;
    bool FSizingFXOn = false;
    float FSizingFX = 0;
    float FFocusLevel = 0;
    float FAppear = 1;
};

} // namespace kestrin
