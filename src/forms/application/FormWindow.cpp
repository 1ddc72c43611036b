// A form's window: its frame, its state and its place on the desktop.
#include "base/windows/SystemFunctions.h"
#include "forms/application/Application.h"
#include "forms/application/Form.h"
#include "forms/application/Screen.h"
#include "forms/controls/ControlTools.h"

#include <dwmapi.h>

namespace kestrin {
namespace {

/// Moves a span onto the nearer end of `low`..`high` that is within `reach`.
void Cling(int& start, int size, int low, int high, int reach) {
    if (std::abs(start - low) < reach)
        start = low;
    else if (std::abs(start + size - high) < reach)
        start = high - size;
}

} // namespace

// The frame

HWND TCustomForm::OwnerWindow() const {
    if (FModal) return FModalOwner;
    if (Application().MainForm() == this) return Application().Handle();
    return Application().MainFormHandle();
}

void TCustomForm::AddFrameStyles(TCreateParams& params) const {
    if (FBorderStyle == TFormBorderStyle::bsNone) return;
    params.Style |= WS_CAPTION;
    if (FBorderIcons.Has(biSystemMenu)) params.Style |= WS_SYSMENU;
    if (FBorderStyle == TFormBorderStyle::bsDialog) {
        params.ExStyle |= WS_EX_DLGMODALFRAME;
        return;
    }
    if (FBorderStyle == TFormBorderStyle::bsSizeable) params.Style |= WS_THICKFRAME;
    if (FBorderIcons.Has(biMinimize)) params.Style |= WS_MINIMIZEBOX;
    if (FBorderIcons.Has(biMaximize)) params.Style |= WS_MAXIMIZEBOX;
}

void TCustomForm::MeasureFrame(RECT& rect) const {
    TCreateParams params;
    AddFrameStyles(params);
    RECT frame{};
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    rect = {rect.left - frame.left, rect.top - frame.top, rect.right - frame.right, rect.bottom - frame.bottom};
}

void TCustomForm::CreateParams(TCreateParams& params) {
    TBuilt::CreateParams(params);
    params.ClassStyle = CS_DBLCLKS;
    AddFrameStyles(params);
    if (!IsTopLevel()) return;
    params.Style = (params.Style & ~WS_CHILD) | WS_POPUP;
    params.WndParent = OwnerWindow();
    if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::CreateWnd() {
    TBuilt::CreateWnd();
    FGlassExtended = false;
    if (FAlphaBlend) ApplyLayering();
    ApplyGlassFrame();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == FBorderStyle) return;
    const TRect client = ClientRect();
    FBorderStyle = style;
    const TAlignLock lock(*this);
    RecreateWnd();
    SetClientSize(client.Width(), client.Height());
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
    if (std::exchange(FBorderIcons, icons) != icons) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle style) {
    if (std::exchange(FFormStyle, style) == style || !HandleAllocated() || !IsTopLevel()) return;
    SetWindowPos(Handle(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TCustomForm::SetAlphaBlend(bool blend) {
    if (std::exchange(FAlphaBlend, blend) != blend) ApplyLayering();
}

void TCustomForm::SetAlphaBlendValue(int alpha) {
    FAlphaBlendValue = std::clamp(alpha, 0, 255);
    if (FAlphaBlend) ApplyLayering();
}

void TCustomForm::ApplyLayering() {
    if (!HandleAllocated() || !IsTopLevel()) return;
    const LONG style = GetWindowLongW(Handle(), GWL_EXSTYLE);
    SetWindowLongW(Handle(), GWL_EXSTYLE, FAlphaBlend ? style | WS_EX_LAYERED : style & ~WS_EX_LAYERED);
    if (FAlphaBlend) SetLayeredWindowAttributes(Handle(), 0, static_cast<BYTE>(FAlphaBlendValue), LWA_ALPHA);
}

void TCustomForm::SetGlassFrame(const TGlassFrame& frame) {
    if (std::exchange(FGlassFrame, frame) != frame) ApplyGlassFrame();
}

void TCustomForm::ApplyGlassFrame() {
    if (!HandleAllocated() || !IsTopLevel() || (!FGlassFrame.Enabled && !FGlassExtended)) return;
    const TMargins& m = FGlassFrame.Margins;
    MARGINS margins{};
    if (FGlassFrame.Enabled)
        margins = FGlassFrame.SheetOfGlass ? MARGINS{-1, -1, -1, -1} : MARGINS{m.Left, m.Right, m.Top, m.Bottom};
    // Some systems answer that they extended the frame even while they compose nothing.
    const auto extend = SystemFunctions.DwmExtendFrameIntoClientArea;
    FGlassExtended = extend && IsCompositionEnabled() && SUCCEEDED(extend(Handle(), &margins)) && FGlassFrame.Enabled;
}

// Placement

int TCustomForm::ShowCommand() const {
    switch (FWindowState) {
    case wsMinimized: return SW_SHOWMINNOACTIVE;
    case wsMaximized: return SW_SHOWMAXIMIZED;
    default: return SW_SHOWNORMAL;
    }
}

void TCustomForm::SetWindowState(TWindowState state) {
    if (std::exchange(FWindowState, state) != state && Showing()) ShowWindow(Handle(), ShowCommand());
}

void TCustomForm::HandleSized() {
    // A hidden form keeps the state in which it is to be shown.
    if (!HandleAllocated() || !(GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE)) return;
    FWindowState = IsIconic(Handle()) ? wsMinimized : IsZoomed(Handle()) ? wsMaximized : wsNormal;
}

void TCustomForm::ApplyPosition() {
    if (FPosition == poDesigned || !IsTopLevel() || std::exchange(FPositioned, true)) return;
    TRect around =
        (FDefaultMonitor == dmPrimary ? Screen().PrimaryMonitor() : Screen().MonitorFromWindow(OwnerWindow()))
            .WorkareaRect;
    const TCustomForm* owner = FindParentForm(dynamic_cast<TControl*>(Owner()));
    if (RECT r; FPosition == poOwnerFormCenter && owner && GetWindowRect(owner->WindowHandle(), &r)) around = ToRect(r);

    const TRect work = Screen().MonitorFromRect(around).WorkareaRect;
    const TPoint corner = around.Center() - TPoint{Width() / 2, Height() / 2};
    SetBounds(std::max(std::min(corner.X, work.Right - Width()), work.Left),
              std::max(std::min(corner.Y, work.Bottom - Height()), work.Top), Width(), Height());
}

void TCustomForm::SnapToWorkArea(WINDOWPOS& pos) const {
    if (!FScreenSnap || !IsTopLevel() || (pos.flags & SWP_NOMOVE)) return;
    const TRect work = Screen().MonitorFromWindow(WindowHandle()).WorkareaRect;
    const bool sameSize = pos.flags & SWP_NOSIZE;
    Cling(pos.x, sameSize ? Width() : pos.cx, work.Left, work.Right, FSnapBuffer);
    Cling(pos.y, sameSize ? Height() : pos.cy, work.Top, work.Bottom, FSnapBuffer);
}

} // namespace kestrin
