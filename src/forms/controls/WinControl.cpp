// A windowed control's children, and the road of its messages.
#include "forms/controls/WinControl.h"

#include "forms/controls/Mouse.h"
#include "forms/controls/WindowProcedure.h"

#include <algorithm>

namespace kestrin {
namespace {

/// False when the item is there already.
template <class T>
bool MoveWithin(std::vector<T*>& list, T* item, int position) {
    const auto from = std::ranges::find(list, item);
    const auto index = std::clamp(position, 0, static_cast<int>(list.size()) - 1);
    if (from == list.end() || from - list.begin() == index) return false;
    list.erase(from);
    list.insert(list.begin() + index, item);
    return true;
}

} // namespace

// Finds work left only when a constructor threw.
TWinControl::~TWinControl() {
    const HWND window = FHandle;
    TWindowProcedure::Detach(*this);
    if (window) DestroyWindow(window);
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->FParent = nullptr;
    if (FParent) {
        std::erase(FParent->FWinControls, this);
        std::erase(FParent->FTabList, this);
    }
}

void TWinControl::BeforeDestruction() {
    Destroying();
    mouse::Withdraw(*this);
    if (FParent) FParent->RemoveControl(*this);
    DestroyHandle();
    DestroyComponents();
    while (ControlCount() > 0) {
        TControl* child = Controls(ControlCount() - 1);
        RemoveControl(*child);
        if (child->Owner()) child->Free();
    }
    TControl::BeforeDestruction();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
    UpdateShowing();
}

// Children

TControl* TWinControl::Controls(int index) const {
    const auto i = static_cast<size_t>(index);
    return i < FGraphicControls.size() ? FGraphicControls[i] : FWinControls.at(i - FGraphicControls.size());
}

bool TWinControl::ContainsControl(const TControl* control) const {
    while (control && control != this) control = control->Parent();
    return control != nullptr;
}

std::vector<TWeak<TControl>> TWinControl::WatchChildren() const {
    std::vector<TWeak<TControl>> children;
    children.reserve(static_cast<size_t>(ControlCount()));
    for (int i = 0; i < ControlCount(); ++i) children.emplace_back(Controls(i));
    return children;
}

void TWinControl::InsertControl(TControl& control) {
    TWinControl* window = control.AsWinControl();
    if (window) {
        window->DestroyHandle();
        window->FParentWindow = nullptr;
        FWinControls.push_back(window);
        FTabList.push_back(window);
    } else {
        FGraphicControls.push_back(&control);
    }
    control.FParent = this;
    control.FInsertionNumber = ++FInsertions;
    control.RecordAnchorRules();

    for (const UINT msg :
         {CM_PARENTCOLORCHANGED, CM_PARENTFONTCHANGED, CM_PARENTSHOWHINTCHANGED, CM_PARENTTABLETOPTIONSCHANGED})
        control.Perform(msg);
    if (window)
        window->UpdateShowing();
    else if (FHandle)
        control.Invalidate();
    AlignControl(&control);
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(&control), true);
}

void TWinControl::RemoveControl(TControl& control) {
    if (TWinControl* window = control.AsWinControl()) {
        window->RemoveFocus();
        window->DestroyHandle();
        std::erase(FWinControls, window);
        std::erase(FTabList, window);
    } else {
        if (FHandle && !IsDestroying()) control.InvalidateControl(control.Visible(), false);
        std::erase(FGraphicControls, &control);
    }
    // Told last, so that whatever the handler works out about the children no longer includes this one.
    if (!IsDestroying()) Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(&control), false);
    control.FParent = nullptr;
    Realign();
}

void TWinControl::MoveChild(TControl& control, int position) {
    if (TWinControl* window = control.AsWinControl()) {
        if (MoveWithin(FWinControls, window, position)) window->RestackWindow();
    } else if (MoveWithin(FGraphicControls, &control, position)) {
        control.InvalidateControl(control.Visible(), true);
    }
}

void TWinControl::SetZOrder(bool topMost) {
    if (FParent)
        TControl::SetZOrder(topMost);
    else if (FHandle)
        SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int TWinControl::TabOrder() const {
    if (!FParent) return -1;
    return static_cast<int>(std::ranges::find(FParent->FTabList, this) - FParent->FTabList.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (FParent) MoveWithin(FParent->FTabList, this, order);
}

// Messages

void TWinControl::Broadcast(TMessage& message) {
    for (const TWeak<TControl>& child : WatchChildren()) {
        if (child) child->WndProc(message);
        if (message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT msg, WPARAM wParam, LPARAM lParam) {
    for (const TWeak<TControl>& child : WatchChildren())
        if (child) child->Perform(msg, wParam, lParam);
}

void TWinControl::WndProc(TMessage& message) {
    const TWeak<TWinControl> alive(this);
    const UINT msg = message.Msg;
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) HandleFocusChange(message);
    if (msg == WM_CAPTURECHANGED && message.LParamAs<HWND__>() != FHandle) mouse::CaptureLost(*this);
    if (!alive || (IsMouseMessage(msg) && RouteMouse(message))) return;

    TControl::WndProc(message);

    // A window that lets the mouse through still takes it for its windowless children.
    if (msg == WM_NCHITTEST && message.Result == HTTRANSPARENT && alive && ControlAtPos(ScreenToClient(message.Pos())))
        message.Result = HTCLIENT;
}

void TWinControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case CM_COLORCHANGED: Invalidate(); return NotifyControls(CM_PARENTCOLORCHANGED);
    case CM_FONTCHANGED: Invalidate(); return NotifyControls(CM_PARENTFONTCHANGED);
    case CM_SHOWHINTCHANGED: return NotifyControls(CM_PARENTSHOWHINTCHANGED);
    case CM_TABLETOPTIONSCHANGED: return NotifyControls(CM_PARENTTABLETOPTIONSCHANGED);
    }
    if (!DispatchWindow(message) && !DispatchMouse(message) && !DispatchKeys(message) && !DispatchTouch(message))
        TControl::Dispatch(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
    if (FHandle && message.Msg < CM_BASE)
        message.Result = DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam);
}

} // namespace kestrin
