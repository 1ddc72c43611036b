// The focus, the tab order, and the road of a key: shortcuts, dialog keys, key preview, the control itself.
#include "forms/application/Form.h"
#include "forms/controls/ControlTools.h"
#include "forms/menus/Menu.h"

#include <algorithm>

namespace kestrin {
namespace {

/// The WM_GETDLGCODE flag with which a control claims a key; 0 for a key that is always its own.
LRESULT ClaimFor(TKey key) {
    switch (key) {
    case VK_TAB: return DLGC_WANTTAB;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return DLGC_WANTARROWS;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: return DLGC_WANTALLKEYS;
    default: return 0;
    }
}

/// The nearest form around the control that wants to see its keys first.
TCustomForm* PreviewingForm(const TControl& control) {
    // The search starts at the parent, so a form does not preview its own keys through itself. A
    // form without KeyPreview is passed over and the search goes on outside it, until one previews
    // or none is left and the result is null.
    TCustomForm* form = FindParentForm(control.Parent());
    return !form || form->KeyPreview() ? form : PreviewingForm(*form);
}

} // namespace

// Focus

bool TWinControl::CanFocus() const {
    // A root answers by Enabled alone. For the others the loop stops short of the root, so one
    // hidden or disabled control on the way up is enough to refuse.
    if (!FParent) return Enabled();
    // A form may choose its active control before it is shown, so the root's own visibility does not count.
    for (const TWinControl* control = this; control->FParent; control = control->FParent)
        if (!control->Visible() || !control->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) return;
    // Inside a form the request goes through the form, so that its active control and the system
    // focus change together. Without a form, Handle() makes the window first if there is none.
    if (TCustomForm* form = GetParentForm(this))
        form->FocusControl(this);
    else
        ::SetFocus(Handle());
}

void TWinControl::RemoveFocus() {
    // A parent in destruction is left alone, since the focus would be handed to a window that is
    // about to go.
    if (!FParent || FParent->IsDestroying()) return;
    TCustomForm* form = GetParentForm(FParent);
    const TWeak<TWinControl> alive(this);
    // The form's active control is cleared first. That can run handlers, so the next step checks
    // that this control still exists and still has a parent, and moves the system focus only if it
    // is still in here.
    if (form && ContainsControl(form->ActiveControl())) form->SetActiveControl(nullptr);
    if (alive && FParent && ContainsControl(FindControl(GetFocus()))) ::SetFocus(FParent->DialogRoot().FHandle);
}

void TWinControl::HandleFocusChange(TMessage& message) {
    if (message.Msg == WM_SETFOCUS) {
        if (TCustomForm* form = GetParentForm(this))
            form->SetFocusedControl(this);
        else
            MoveEntered(this);
        return;
    }
    // Inside a foreign window there is no activation to come back by: the focus has simply left.
    const TWinControl& root = *Root().AsWinControl();
    // WParam of WM_KILLFOCUS names the window that receives the focus. If it belongs to this tree,
    // nothing is done here, because its own WM_SETFOCUS moves the entered control.
    if (root.FParentWindow && !root.ContainsControl(FindControl(message.WParamAs<HWND__>()))) MoveEntered(nullptr);
}

// Walks from the entered control to the target through the tree, up with CM_EXIT and down with
// CM_ENTER. With edit A in panel P and edit B in panel Q, going from A to B tells A and P that
// they are left, then Q and B that they are entered. A null control means the root.
void TWinControl::MoveEntered(TWinControl* control) {
    const TWeak<TWinControl> root(Root().AsWinControl());
    const TWeak<TWinControl> target(control ? control : root.Get());
    // The entered control may have been destroyed or moved to another tree. The walk then starts
    // again at the root, and no exits are sent for the old place.
    if (!root->ContainsControl(root->FEntered)) root->FEntered = root;

    // One step at a time. A handler that moves the focus elsewhere finishes the job for its own target.
    while (root && target && root->FEntered != target && root->ContainsControl(target)) {
        TWinControl* from = root->FEntered;
        if (!from) return;
        const bool entering = from->ContainsControl(target);
        TWinControl* to = entering ? target.Get() : from->FParent;
        while (entering && to->FParent != from) to = to->FParent;
        // The new place is recorded before the handler is told, so a nested call from the handler
        // goes on from here and does not repeat the step.
        root->FEntered = to;
        const TWeak<TWinControl> step(to);
        if (TWinControl* told = entering ? to : from; !told->IsDestroying())
            told->Perform(entering ? CM_ENTER : CM_EXIT);
        // A different entered control means that a nested call has already walked to its own
        // target; going on would drag the focus state back.
        if (root && root->FEntered != step) return;
    }
}

void TWinControl::DoEnter() {
    OnEnter(this);
}

void TWinControl::DoExit() {
    OnExit(this);
}

// Tab order

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
    // Each child comes directly before everything inside it, so a container's contents follow it
    // without a gap.
    for (TWinControl* child : FTabList) {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool siblingsOnly) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (!forward) std::ranges::reverse(list);
    // The rotation puts the control after the current one first and the current one last. From A B
    // C D with B current comes C D A B, and backwards, from D C B A, comes A D C B. A current
    // control that is null or not in the list leaves the order as it is.
    if (const auto start = std::ranges::find(list, current); start != list.end())
        std::rotate(list.begin(), start + 1, list.end());
    const auto next = std::ranges::find_if(list, [&](const TWinControl* control) {
        return control->CanFocus() && (!checkTabStop || control->FTabStop) &&
               (!siblingsOnly || control->FParent == this);
    });
    return next == list.end() ? nullptr : *next;
}

bool TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    // When tab stops are ignored, the search is kept to the direct children.
    TWinControl* next = FindNextControl(current, forward, checkTabStop, !checkTabStop);
    // The current control stands last in the search, so getting it back means that no other one
    // qualified.
    if (!next || next == current) return false;
    next->SetFocus();
    return true;
}

// Before a key reaches its control

TWinControl& TWinControl::DialogRoot() {
    TCustomForm* form = GetParentForm(this);
    return form ? *form : *Root().AsWinControl();
}

bool TWinControl::IsMenuKey(const TMessage& message) {
    const TShortCut shortCut = ShortCut(message.CharCode(), KeyDataToShiftState(message.LParam));
    // The walk goes from this control out to the root, and the innermost menu that knows the
    // shortcut wins. The reference is weak because a control may be gone after its menu was asked;
    // the walk then ends with false, and the caller tests for that itself.
    for (TWeak<TWinControl> control = this; control; control = control ? control->FParent : nullptr)
        if (TPopupMenu* menu = control->GetPopupMenu(); menu && menu->IsShortCut(shortCut, control)) return true;
    return false;
}

// A true result means that the key is used up and must not go on to the control.
bool TWinControl::OfferDialogKey(const TMessage& message) {
    const TWeak<TWinControl> alive(this);
    const auto offer = [&](UINT msg) { return DialogRoot().Perform(msg, message.WParam, message.LParam) != 0; };
    // A claim of 0 is not offered at all. For Return the claim is DLGC_WANTALLKEYS: a control that
    // does not report this flag declines the key, and the dialog root gets it.
    const auto declines = [&](LRESULT claim) { return claim != 0 && (Perform(WM_GETDLGCODE) & claim) == 0; };
    switch (message.Msg) {
    case CN_KEYDOWN:
        // The order matters: menus first, then the check that the control survived them, and only
        // then the question to the control whether it wants the key.
        return IsMenuKey(message) || !alive || (declines(ClaimFor(message.CharCode())) && offer(CM_DIALOGKEY));
    case CN_SYSKEYDOWN: return IsMenuKey(message) || !alive || offer(CM_DIALOGKEY);
    case CN_CHAR: return declines(DLGC_WANTCHARS) && offer(CM_DIALOGCHAR);
    // Alt+Space is held back, because the system opens the window menu with it.
    case CN_SYSCHAR: return message.CharCode() != VK_SPACE && offer(CM_DIALOGCHAR);
    default: return false;
    }
}

bool TWinControl::HandleTabKey(TKey key) {
    // CM_DIALOGKEY is broadcast down the tree, so each control on the way comes here, but only the
    // dialog root may move the focus.
    if (key != VK_TAB || &DialogRoot() != this) return false;
    const TShiftState shift = KeyboardStateToShiftState();
    return !shift.HasAny({ssAlt, ssCtrl}) && SelectNext(FindControl(GetFocus()), !shift.Has(ssShift));
}

bool TWinControl::DispatchKeys(TMessage& message) {
    switch (message.Msg) {
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
    case CN_CHAR:
    case CN_SYSCHAR: message.Result = OfferDialogKey(message); return true;
    case CM_DIALOGKEY:
        message.Result = HandleTabKey(message.CharCode());
        // The children are asked only when the key was not used for moving the focus.
        if (message.Result == 0) Broadcast(message);
        return true;
    case CM_DIALOGCHAR: Broadcast(message); return true;
    case CM_ENTER: DoEnter(); return true;
    case CM_EXIT: DoExit(); return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return DoKeyDown(message);
    case WM_KEYUP:
    case WM_SYSKEYUP: return DoKeyUp(message);
    case WM_CHAR: return DoKeyPress(message);
    default: return false;
    }
}

// The key operations

bool TWinControl::DoKey(TMessage& message, void (TWinControl::*operation)(TKey&, TShiftState)) {
    const TWeak<TWinControl> alive(this);
    // The form runs this same method, so the outermost previewing form sees the key first and the
    // control last. If a form uses the key up, or this control dies meanwhile, nothing more is
    // done.
    if (TWinControl* form = PreviewingForm(*this); form && (form->DoKey(message, operation) || !alive)) return true;
    // This skips the control's own key operation; the previewing forms have had theirs by now.
    if (FControlStyle.Has(csNoStdEvents)) return false;
    TKey key = message.CharCode();
    (this->*operation)(key, KeyDataToShiftState(message.LParam));
    // The changed key goes back into the message, so the next receiver sees it. If a form turns 97
    // into 65, the control's handler gets 65, and 0 ends the journey.
    message.WParam = key;
    return key == 0 || !alive;
}

bool TWinControl::DoKeyDown(TMessage& message) {
    return DoKey(message, &TWinControl::KeyDown);
}

bool TWinControl::DoKeyUp(TMessage& message) {
    return DoKey(message, &TWinControl::KeyUp);
}

bool TWinControl::DoKeyPress(TMessage& message) {
    return DoKey(message, &TWinControl::PressAsKey);
}

// Gives KeyPress the signature that DoKey expects, so characters take the same road through the
// forms. The character is copied back so that a handler's change, also to 0, reaches DoKey.
void TWinControl::PressAsKey(TKey& key, TShiftState) {
    char16_t character = key;
    KeyPress(character);
    key = character;
}

void TWinControl::KeyDown(TKey& key, TShiftState shift) {
    OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(TKey& key, TShiftState shift) {
    OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key) {
    OnKeyPress(this, key);
}

} // namespace kestrin
