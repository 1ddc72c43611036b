#include "controls/core/BorderedControl.h"

#include "controls/core/ControlRoutines.h"
#include "controls/core/Region.h"
#include "controls/frames/windows/CanvasFrames.h"

namespace kestrin {

TQuickBorderedControl::TQuickBorderedControl(TComponent* owner) : TExtraQuickCustomControl(owner) {
    FShades.Init(clBtnFace, FBevelDepth);
}

void TQuickBorderedControl::SetBorderStyle(TQuickBorderStyle style) {
    if (std::exchange(FBorderStyle, style) != style && !IsPaintedByRoot(*this)) RecreateWnd();
}

void TQuickBorderedControl::SetBevelDepth(int depth) {
    FBevelDepth = depth;
    FShades.Init(GetParentBackColor(*this), depth);
    Invalidate();
}

void TQuickBorderedControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_NCHITTEST: message.Result = HTCLIENT; return;
    case WM_NCPAINT: return PaintBorder(message.WParam);
    case WM_NCCALCSIZE:
        // The proposed client area comes first in both forms of the message.
        InflateRect(message.LParamAs<RECT>(), -NonClientWidth(), -NonClientWidth());
        return;
    case CM_PARENTCOLORCHANGED: TExtraQuickCustomControl::Dispatch(message); return SetBevelDepth(FBevelDepth);
    }
    TExtraQuickCustomControl::Dispatch(message);
}

int TQuickBorderedControl::NonClientWidth() const {
    return IsPaintedByRoot(*this) ? 0 : BorderWidth(FBorderStyle);
}

void TQuickBorderedControl::PaintBorder(WPARAM updateRegion) {
    const HWND window = WindowHandle();
    RECT onScreen;
    if (NonClientWidth() == 0 || !GetWindowRect(window, &onScreen)) return;
    const TPoint origin = ToRect(onScreen).TopLeft();
    const TRect whole = ToRect(onScreen).Moved(-origin);

    TRegion border(ToRect(onScreen));
    constexpr WPARAM WholeFrame = 1;
    if (updateRegion > WholeFrame)
        CombineRgn(border.Handle(), border.Handle(), reinterpret_cast<HRGN>(updateRegion), RGN_AND);
    if (border.Move(-origin).Subtract(TRegion(whole.Inflated(-NonClientWidth()))).IsEmpty()) return;

    const HDC dc = GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
    const TFinally release = [&] { ReleaseDC(window, dc); };
    SelectClipRgn(dc, border.Handle());
    const TCanvasBinding binding(*Canvas(), dc);
    PaintBorderCanvas(FBorderStyle, *Canvas(), whole, FShades);
}

} // namespace kestrin
