// A form's life, its focus, and its showing and closing.
#include "forms/application/Form.h"

#include "forms/Busy.h"
#include "forms/application/Application.h"
#include "forms/application/DisabledWindows.h"
#include "forms/application/Screen.h"
#include "forms/controls/ControlTools.h"

namespace kestrin {

TCustomForm::TCustomForm(TComponent* owner) : TBuilt(owner) {
    FVisible = false;
    FParentFont = false;
    ControlStyle().Include(csAcceptsControls);
    SetColor(clBtnFace);
    StoreBounds(0, 0, 320, 240);
    Screen().FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
    std::erase(Screen().FForms, this);
}

void TCustomForm::AfterConstruction() {
    TBuilt::AfterConstruction();
    FCreated = true;
    DoCreate();
}

void TCustomForm::BeforeDestruction() {
    SetModalResult(mrCancel);
    Guarded([this] { Hide(); });
    Destroying();
    if (FCreated) Guarded([this] { DoDestroy(); });
    std::erase(Screen().FForms, this);
    TBuilt::BeforeDestruction();
}

void TCustomForm::DoCreate() {
    OnCreate(this);
}

void TCustomForm::DoDestroy() {
    OnDestroy(this);
}

void TCustomForm::DoShow() {
    OnShow(this);
}

void TCustomForm::DoHide() {
    OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    OnClose(this, action);
}

void TCustomForm::Paint() {
    OnPaint(this);
}

// Messages

void TCustomForm::WndProc(TMessage& message) {
    // The focus that is given to the form belongs to its active control.
    if (message.Msg == WM_SETFOCUS && FActiveControl && FActiveControl->Showing() && FActiveControl->CanFocus())
        ::SetFocus(FActiveControl->Handle());
    else
        TBuilt::WndProc(message);
}

void TCustomForm::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_ACTIVATE: return HandleActivate(message);
    case WM_CLOSE: return Close();
    case CM_ACTIVATE: return Activate();
    case CM_DEACTIVATE: return Deactivate();
    case CM_RELEASE: return Free();
    case CM_SHOWINGCHANGED: return HandleShowingChanged(message.WParam != 0);
    case CM_TEXTCHANGED:
        if (HandleAllocated()) SetWindowTextW(Handle(), Wide(Caption()));
        break;
    case CM_DIALOGKEY:
        message.Result = HandleArrowKey(message.CharCode());
        if (message.Result != 0) return;
        break;
    case WM_SIZE: HandleSized(); break;
    case WM_WINDOWPOSCHANGING: SnapToWorkArea(*message.LParamAs<WINDOWPOS>()); break;
    case WM_NCCALCSIZE:
        if (!HandleAllocated()) return MeasureFrame(*message.LParamAs<RECT>());
        break;
    }
    TBuilt::Dispatch(message);
}

// Focus and keys

bool TCustomForm::HoldsFocus() const {
    return (FActive && IsTopLevel()) || ContainsControl(FindControl(GetFocus()));
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == this) control = nullptr;
    if (control && (!ContainsControl(control) || !control->CanFocus())) return;
    if (FActiveControl == control) return;
    FActiveControl = control;
    if (!IsLoading() && HoldsFocus()) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* control) {
    const TWeak<TCustomForm> alive(this);
    const bool heldFocus = HoldsFocus();
    SetActiveControl(control);
    if (alive && Showing() && (!heldFocus || !GetFocus())) SetWindowFocus();
}

void TCustomForm::SetFocus() {
    if (GetParentForm(this) != this)
        TBuilt::SetFocus();
    else if (Showing() && Enabled())
        SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
    TWinControl* target = FActiveControl ? FActiveControl.Get() : this;
    if (target->HandleAllocated()) ::SetFocus(target->Handle());
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
    FActiveControl = control == this ? nullptr : control;
    Screen().FActiveControl = control;
    Screen().FActiveForm = this;
    MoveEntered(control);
}

bool TCustomForm::WantChildKey(TControl*, TMessage&) {
    return false;
}

void TCustomForm::Activate() {
    OnActivate(this);
}

void TCustomForm::Deactivate() {
    OnDeactivate(this);
}

void TCustomForm::HandleActivate(TMessage& message) {
    const bool active = LOWORD(message.WParam) != WA_INACTIVE;
    const bool changed = std::exchange(FActive, active) != active;
    if (!IsTopLevel()) return;

    const TWeak<TCustomForm> alive(this);
    if (active) {
        Screen().FActiveForm = this;
        if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
        SetWindowFocus();
    }
    if (alive && changed) Perform(active ? CM_ACTIVATE : CM_DEACTIVATE);
}

bool TCustomForm::HandleArrowKey(TKey key) {
    if (key < VK_LEFT || key > VK_DOWN || KeyboardStateToShiftState().HasAny({ssAlt, ssCtrl})) return false;
    if (!FActiveControl || !FActiveControl->Parent() || !FActiveControl->TabStop()) return false;
    TWinControl* next = FActiveControl->Parent()->FindNextControl(FActiveControl, key >= VK_RIGHT, true, true);
    if (!next || next == FActiveControl) return false;
    next->SetFocus();
    return true;
}

// Showing and closing

void TCustomForm::Show() {
    const TWeak<TCustomForm> alive(this);
    SetVisible(true);
    if (alive) UpdateShowing(); // Its window may have gone with its owner.
    if (alive) BringToFront();
}

void TCustomForm::HandleShowingChanged(bool show) {
    const TWeak<TCustomForm> alive(this);
    // A failing handler must not leave a modal form invisible with every other window disabled.
    try {
        if (!ControlState().Has(csRecreating)) show ? DoShow() : DoHide();
    } catch (...) {
        Application().HandleException();
    }
    if (!alive || !HandleAllocated() || show != Visible()) return;

    if (show) ApplyPosition();
    if (show && (IsTopLevel() || FWindowState != wsNormal || IsZoomed(Handle()))) {
        ShowWindow(Handle(), ShowCommand());
    } else if (IsTopLevel()) {
        ShowWindow(Handle(), SW_HIDE);
    } else {
        TMessage message{CM_SHOWINGCHANGED, show};
        TBuilt::Dispatch(message);
    }
}

void TCustomForm::SetModalResult(TModalResult result) {
    FModalResult = result;
    if (FModal) PostMessageW(nullptr, WM_NULL, 0, 0); // The loop may be about to wait.
}

TModalResult TCustomForm::ShowModal() {
    if (Visible() || FModal || !IsTopLevel()) throw EError(u"Only a hidden top-level form can be shown modally");
    const TBusyScope busy;
    if (const HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();

    const TWeak<TCustomForm> alive(this);
    FModal = true;
    FModalResult = mrNone;
    Application().ModalStarted();
    const TFinally finished([&] {
        if (alive) FModal = false;
        Application().ModalFinished();
    });
    FModalOwner = Application().DialogOwner();
    SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(FModalOwner));

    TDisabledWindows disabled(Handle());
    const TFinally hide([&] {
        disabled.Enable();
        if (alive) Guarded([this] { Hide(); });
    });
    Show();
    return alive ? RunModalLoop() : mrCancel;
}

TModalResult TCustomForm::RunModalLoop() {
    const TWeak<TCustomForm> alive(this);
    // Without its window, or hidden, the form could never be answered.
    while (alive && Showing()) {
        if (FModalResult != mrNone) {
            ConfirmModalResult();
            if (alive && FModalResult != mrNone) break;
        } else if (!Application().HandleMessage()) {
            return mrCancel;
        }
    }
    return alive && FModalResult != mrNone ? FModalResult : mrCancel;
}

void TCustomForm::ConfirmModalResult() {
    const TWeak<TCustomForm> alive(this);
    TCloseAction action = caNone;
    try {
        if (CloseQuery() && alive) DoClose(action = caHide);
    } catch (...) {
        Application().HandleException();
    }
    if (!alive) return;
    if (action == caNone) FModalResult = mrNone;
    if (action == caFree) Release();
}

void TCustomForm::Close() {
    if (FModal) return SetModalResult(mrCancel);
    const TWeak<TCustomForm> alive(this);
    if (!CloseQuery() || !alive) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (alive && action == caFree) Release();
    if (alive && action != caNone) Hide();
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Release() {
    Application().FreeLater(*this);
}

} // namespace kestrin
