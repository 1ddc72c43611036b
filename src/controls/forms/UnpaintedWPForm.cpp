#include "controls/forms/UnpaintedWPForm.h"

#include "controls/forms/NewCaption.h"
#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "forms/controls/ControlTools.h"

namespace kestrin {
namespace {

HHOOK RightClickHook = nullptr;

// A click on a disabled window never reaches it, but passes this hook as a non-client one.
LRESULT CALLBACK WatchRightClicks(int code, WPARAM msg, LPARAM info) noexcept {
    if (code == HC_ACTION && msg == WM_NCRBUTTONDOWN) {
        auto* form = dynamic_cast<TUnpaintedWPForm*>(Screen().ActiveForm());
        if (form && form->RightClickCancels) form->SetModalResult(mrCancel);
    }
    return CallNextHookEx(nullptr, code, msg, info);
}

void SetRightClickHook(bool on) {
    if (on && !RightClickHook)
        RightClickHook = SetWindowsHookExW(WH_MOUSE, &WatchRightClicks, nullptr, GetCurrentThreadId());
    if (!on && RightClickHook) UnhookWindowsHookEx(std::exchange(RightClickHook, nullptr));
}

} // namespace

void TUnpaintedWPForm::Dispatch(TMessage& message) {
    const TWeak<TUnpaintedWPForm> alive(this);
    if (message.Msg == CM_TEXTCHANGED && CaptionBar()) CaptionBar()->SetCaption(Caption());
    if (message.Msg == WM_MOUSEACTIVATE && Parent() && !Active()) ActivateChild();
    if (alive) TCustomWPForm::Dispatch(message);
}

TModalResult TUnpaintedWPForm::ShowModal() {
    SetFormStyle(fsNormal);
    // Also when the form goes without ever being deactivated.
    const TFinally unhook([] {
        if (Application().ModalLevel() == 0) SetRightClickHook(false);
    });
    return TCustomWPForm::ShowModal();
}

void TUnpaintedWPForm::Activate() {
    if (IsModal() && Application().ModalLevel() == 1) SetRightClickHook(true);
    TCustomWPForm::Activate();
}

void TUnpaintedWPForm::Deactivate() {
    if (Application().ModalLevel() == 1) SetRightClickHook(false);
    const TWeak<TUnpaintedWPForm> alive(this);
    TCustomWPForm::Deactivate();
    if (alive) NoteShown();
}

void TUnpaintedWPForm::DoShow() {
    const TWeak<TUnpaintedWPForm> alive(this);
    TCustomWPForm::DoShow();
    if (!alive || !Parent() || QuickFlags().Has(qfNoChildFocus)) return;
    ActivateChild();
    if (TCustomForm* form = alive ? GetParentForm(Parent()) : nullptr) form->SetActiveControl(this);
}

void TUnpaintedWPForm::DoHide() {
    const TWeak<TUnpaintedWPForm> alive(this);
    TCustomWPForm::DoHide();
    if (!alive || !Parent() || Parent()->IsDestroying()) return;
    const auto siblings = Parent()->WinControls();
    const auto last =
        std::find_if(siblings.rbegin(), siblings.rend(), [](TWinControl* other) { return other->Visible(); });
    if (last != siblings.rend()) (*last)->SetFocus();
}

void TUnpaintedWPForm::SetFocus() {
    const TWeak<TUnpaintedWPForm> alive(this);
    if (!Active() && HandleAllocated() && Parent()) ::SetFocus(Handle());
    if (alive) TCustomWPForm::SetFocus();
}

void TUnpaintedWPForm::GetTabOrderList(std::vector<TWinControl*>& list) {
    if (!Parent() || Screen().ActiveControl() != this) TCustomWPForm::GetTabOrderList(list);
}

} // namespace kestrin
