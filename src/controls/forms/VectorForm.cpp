// A vector form's frame and its animation.
#include "controls/forms/VectorForm.h"

#include "base/Animation.h"
#include "base/windows/SystemFunctions.h"
#include "controls/core/ControlRoutines.h"
#include "controls/forms/Borders.h"
#include "controls/forms/NewCaption.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

struct TFrameMetrics {
    int Border;
    TPoint CaptionMargin;
    bool Sizable;
    int InactiveBorder;
};

/// By `TFrameStyleRow`, at 96 PPI.
constexpr TFrameMetrics FrameStyleTable[] = {
    {0, {0, 0}, false, 0},   {1, {2, 2}, false, 0},  {4, {-2, -2}, false, 0},
    {7, {-5, -4}, false, 0}, {6, {-2, -2}, true, 0}, {6, {-2, -2}, true, 4},
};

struct TFadeTimes {
    int Rise;
    int Fall;
};

constexpr TFadeTimes SizingTimes{200, 300};
constexpr TFadeTimes FocusTimes{300, 600};
constexpr float AppearTime = 900;

constexpr LRESULT AllTabletGestures = 0x198319;

/// One tick of a level on its way to 1 or 0.
float StepLevel(float level, bool on, TFadeTimes times) {
    constexpr float Arrived = 1.0f / 4096;
    const float target = on ? 1 : 0;
    const auto left = static_cast<float>((level - target) * AnimDecay(on ? times.Rise : times.Fall));
    return std::abs(left) <= Arrived ? target : target + left;
}

TRect EvenBorder(int width) {
    return {width, width, width, width};
}

} // namespace

TVectorForm::TVectorForm(TComponent* owner) : TUnpaintedWPForm(owner) {
    SetQuickFlag(qfClipByRects, true);
    Touch().SetParentTabletOptions(false);
    Touch().InteractiveGestures = {};
}

void TVectorForm::BeforeDestruction() {
    TUnpaintedWPForm::BeforeDestruction();
    StopAnimationsOf(this); // Last, since hiding the form starts one.
}

void TVectorForm::CreateParams(TCreateParams& params) {
    TUnpaintedWPForm::CreateParams(params);
    params.ClassStyle |= CS_HREDRAW | CS_VREDRAW;
}

void TVectorForm::CreateWindowHandle(const TCreateParams& params) {
    TUnpaintedWPForm::CreateWindowHandle(params);
    GlassState &= ~gsBlurToEnd;
    SetBorderActive(BorderActive());
}

void TVectorForm::Dispatch(TMessage& message) {
    const UINT msg = message.Msg;
    switch (msg) {
    case WM_NCCALCSIZE: return;
    case WM_NCHITTEST: message.Result = HTCLIENT; return;
    case WM_CAPTURECHANGED: EndDrag(); break;
    case CM_MOUSELEAVE:
        // Or the controls inside would inherit the border's cursor.
        if (!message.LParam && !IsDragging() && HasSizingBorder()) SetCursor(crDefault);
        break;
    case TabletQueryGesturesMessage:
        if (!OwnsTouchAt(message.Pos())) break;
        message.Result = AllTabletGestures;
        return;
    }
    const TWeak<TVectorForm> alive(this);
    TUnpaintedWPForm::Dispatch(message);
    if (!alive || IsDestroying()) return;

    if (msg == CM_SHOWINGCHANGED) ShowingChanged(message.WParam != 0);
    if (msg == WM_NCACTIVATE && Visible()) {
        StartFocusAnim();
        // The system flashes a modal form when one of the windows that it blocks is clicked.
        if (message.WParam && Active() && IsModal() && FancyAnimations() > 1) StartAppearAnim();
    }
}

// The frame

void TVectorForm::ApplyFrameMetrics(int row) {
    const TFrameMetrics& frame = FrameStyleTable[Clamp(row, frNone, frSizablePadded)];
    const auto scaled = [this](int size) { return Round(Metrics().ScaleF(static_cast<float>(size))); };
    FCaptionMargin = {scaled(frame.CaptionMargin.X), scaled(frame.CaptionMargin.Y)};
    InactiveBorder = EvenBorder(scaled(frame.InactiveBorder));
    FMaximizedCaptionMargin = -InactiveBorder.TopLeft();
    if (!Options.Has(wpNoMaximizedBorder))
        FMaximizedCaptionMargin = FMaximizedCaptionMargin + TPoint{scaled(2), scaled(1)};
    SetWindowBorder(EvenBorder(scaled(frame.Border)));
    frame.Sizable ? ResetMinMax() : LockSize();
}

TRect TVectorForm::GetFrameClientRect() const {
    return InsideBorder(GetLocalRect(*this), NCBorder());
}

TPoint TVectorForm::CaptionMargin() const {
    if (!CaptionBar()) return {};
    return IsZoomed(WindowHandle()) ? FMaximizedCaptionMargin : FCaptionMargin;
}

void TVectorForm::SetBorderActive(bool active) {
    const TRect oldBorder = NCBorder();
    TUnpaintedWPForm::SetBorderActive(active);
    const TAlignLock lock(*this);
    const TPoint margin = CaptionMargin();
    const TPoint offset = NCBorder().TopLeft() + TPoint{0, margin.Y};
    const TPoint moved = offset - std::exchange(FClientOffset, offset);
    if (!ControlState().Has(csScaling)) {
        ScrollQuickChildren(*this, moved.X, moved.Y);
        const TPoint grown = moved + NCBorder().BottomRight() - oldBorder.BottomRight();
        ShiftAnchors(grown.X, grown.Y);
    }
    if (CaptionBar()) CaptionBar()->SetMargins({margin.X, margin.Y, margin.X, 0});
    SetPadding(AsMargins(NCBorder()));
    UpdateGlass();
}

void TVectorForm::SetWindowBorder(const TRect& border) {
    const bool autoSize = AutoSize();
    SetAutoSize(false);
    {
        const TAlignLock lock(*this);
        TRect normal = GetNormalBounds();
        if (BorderActive()) normal.Top += FClientOffset.Y - NCBorder().Top - CaptionMargin().Y;
        FWindowBorder = border;
        SetBorderActive(BorderActive());
        if (!ControlState().Has(csScaling)) SetNormalBounds(normal.Left, normal.Top, normal.Width(), normal.Height());
    }
    SetAutoSize(autoSize);
}

void TVectorForm::StoreNormalSize() {
    if (!IsDragging()) TUnpaintedWPForm::StoreNormalSize();
}

void TVectorForm::SetMaximized(bool maximized) {
    FAppear = 1;
    TUnpaintedWPForm::SetMaximized(maximized);
}

void TVectorForm::ChangeScale(int m, int d) {
    SetPixelsPerInch(ScaleLength(PixelsPerInch(), m, d));
    for (TPoint* margin : {&FCaptionMargin, &FMaximizedCaptionMargin})
        *margin = {ScaleLength(margin->X, m, d), ScaleLength(margin->Y, m, d)};
    TUnpaintedWPForm::ChangeScale(m, d);
}

void TVectorForm::UpdateGlass(bool force) {
    if (!HandleAllocated()) return;
    TGlassFrame frame = GlassFrame();
    frame.Enabled =
        SupportsGlass() && !Maximized() && !Parent() && (force || FancyAnimations() > 0) && !Options.Has(wpNoGlass);
    frame.Margins = AsMargins(NCBorder());
    if (CaptionBar()) frame.Margins.Top = CaptionBar()->BoundsRect().Bottom;
    SetGlassFrame(frame);
    GlassState = uint8_t((GlassState & ~gsExtended) | (GlassFrameExtended() ? gsExtended : 0));
    if (GlassState & gsBlurToEnd) {
        EnableBlurBehind(Handle(), false);
        GlassState &= ~gsBlurToEnd;
    }
}

void TVectorForm::Activate() {
    UpdateGlass();
    TUnpaintedWPForm::Activate();
}

void TVectorForm::Deactivate() {
    UpdateGlass();
    TUnpaintedWPForm::Deactivate();
}

// Animation

void TVectorForm::ShowingChanged(bool shown) {
    if (!shown) {
        StopAnimation(Method<&TVectorForm::FocusAnimTick>(this));
        FSizingFX = FFocusLevel = 0;
        FAppear = 1;
    } else if (FancyAnimations() > 2 && !Options.Has(wpNoBorderAnimOnShow) && !Maximized()) {
        StartAppearAnim();
        ResetAnimClock();
    }
    FocusChanged();
}

void TVectorForm::StartFocusAnim() {
    StartAnimation(Method<&TVectorForm::FocusAnimTick>(this));
}

void TVectorForm::StartSizingFX(bool on) {
    if (on == FSizingFXOn || (on && FancyAnimations() < 2)) return;
    FSizingFXOn = on;
    StartFocusAnim();
}

void TVectorForm::StartAppearAnim() {
    if (FAppear < 1 || NCBorder().Top <= 0) return;
    FAppear = 0;
    StartFocusAnim();
}

void TVectorForm::FocusAnimTick() {
    const float focusTarget = Active() ? 1 : 0;
    const float oldFocus = FFocusLevel;
    FSizingFX = StepLevel(FSizingFX, FSizingFXOn, SizingTimes);
    FFocusLevel = Options.Has(wpNoFocusAnim) ? focusTarget : StepLevel(FFocusLevel, Active(), FocusTimes);
    FAppear = std::min(FAppear + static_cast<float>(GetAnimTickMs()) / AppearTime, 1.0f);
    if (FSizingFX == (FSizingFXOn ? 1 : 0) && FFocusLevel == focusTarget && FAppear == 1)
        StopAnimation(Method<&TVectorForm::FocusAnimTick>(this));

    if (FFocusLevel == oldFocus) return InvalidateBorder();
    Invalidate();
    FocusChanged();
}

void TVectorForm::FocusChanged() {
    if (CaptionBar()) CaptionBar()->SetActiveLevel(FFocusLevel);
    NotifyControls(CM_PARENTCOLORCHANGED, 1, GetBackColor().Value);
    OnFocusFX(this);
}

void TVectorForm::InvalidateBorder() {
    const TRect whole = GetLocalRect(*this);
    TRect inner = whole.Inflated(-Metrics().ThinLineWidth());
    if (HasSizingBorder()) {
        inner.Right = whole.Right - NCBorder().Right;
        inner.Bottom = whole.Bottom - NCBorder().Bottom;
    }
    InvalidateRect({0, 0, whole.Right, inner.Top});
    InvalidateRect({0, 0, inner.Left, whole.Bottom});
    InvalidateRect({inner.Right, 0, whole.Right, whole.Bottom});
    InvalidateRect({0, inner.Bottom, whole.Right, whole.Bottom});
}

} // namespace kestrin
