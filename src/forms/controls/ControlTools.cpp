#include "forms/controls/ControlTools.h"

#include "forms/application/Application.h"
#include "forms/application/Form.h"
#include "forms/controls/Mouse.h"

namespace kestrin {

TCustomForm* FindParentForm(TControl* control) {
    for (; control; control = control->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(control)) return form;
    return nullptr;
}

TCustomForm* GetParentForm(TControl* control) {
    TCustomForm* outermost = nullptr;
    for (TCustomForm* form = FindParentForm(control); form; form = FindParentForm(form->Parent())) outermost = form;
    return outermost;
}

TString GetHint(const TControl* control) {
    while (control && control->Hint().empty()) control = control->Parent();
    return control ? control->Hint() : TString();
}

void HandOverMouseButton(TControl& control, TControl& target, TMouseButton button, TShiftState shift, int x, int y) {
    struct TButtonMessages {
        UINT Down;
        UINT Up;
        WPARAM Keys;
    };
    static constexpr TButtonMessages Buttons[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},
        {WM_XBUTTONDOWN, WM_XBUTTONUP, MK_XBUTTON1 | XBUTTON1 << 16},
        {WM_XBUTTONDOWN, WM_XBUTTONUP, MK_XBUTTON2 | XBUTTON2 << 16},
    };
    const TButtonMessages& messages = Buttons[button >= mbLeft && button <= mbExtra2 ? button : mbMiddle];
    const WPARAM keys = messages.Keys | (shift.Has(ssShift) ? MK_SHIFT : 0) | (shift.Has(ssCtrl) ? MK_CONTROL : 0);
    const TPoint screenPos = control.ClientToScreen({x, y});
    const TWeak<TControl> receiver(&target);
    control.Perform(messages.Up, keys, PointToLParam({x, y}));
    if (receiver) receiver->Perform(messages.Down, keys, PointToLParam(receiver->ScreenToClient(screenPos)));
}

void ResendMouseMove(TControl& control) {
    control.Perform(WM_MOUSEMOVE, 0, PointToLParam(control.ScreenToClient(MouseCursorPos())));
}

void DisableRedraw(TWinControl& control) {
    if (control.Visible() && control.HandleAllocated()) SendMessageW(control.Handle(), WM_SETREDRAW, FALSE, 0);
}

void EnableRedraw(TWinControl& control, UINT flags) {
    if (!control.Visible() || !control.HandleAllocated()) return;
    SendMessageW(control.Handle(), WM_SETREDRAW, TRUE, 0);
    RedrawWindow(control.Handle(), nullptr, nullptr, flags);
}

void BeginRedrawLock(TWinControl& control) {
    if (control.Tag++ == 0) DisableRedraw(control);
}

void EndRedrawLock(TWinControl& control) {
    if (control.Tag-- == 1) EnableRedraw(control, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

int MessageBoxFromHint(const TString& text, UINT flags) {
    return Application().MessageBox(GetLongHint(text), GetShortHint(text), flags);
}

void DebugMessageBox(const TString& text, bool show) {
    if (show) Application().MessageBox(text, u"Debug", MB_ICONINFORMATION);
}

} // namespace kestrin
