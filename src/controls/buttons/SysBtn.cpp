/*
 * Turns a click into a command for the form that owns the button. `Click` runs the command before
 * the ordinary click event, and `DblClick` and `MouseUp` add the cases that depend on the gesture.
 * A command may destroy the form and the button with it, so the handlers hold a weak reference and
 * check it before they go on.
 */
#include "controls/buttons/SysBtn.h"

#include "controls/forms/CustomWPForm.h"
#include "forms/application/Application.h"
#include "forms/controls/Mouse.h"

namespace kestrin {

TSysBtn::TSysBtn(TComponent* owner) : TQuickBtn(owner) {
    SetStayDown(false);
    // Repeats the field's default for its side effect: the base constructor has excluded
    // `csDoubleClicks`, which this command needs.
    SetSysCommand(scSystemMenu);
}

void TSysBtn::SetSysCommand(TSysCommand command) {
    FSysCommand = command;
    ControlStyle().Set(csDoubleClicks, command == scSystemMenu);
}

void TSysBtn::RunCommand(TSysCommand command, bool keepRightEdge) {
    // Only these forms can maximize or captionize; with another owner both commands fall through
    // to the switch and do nothing.
    if (auto* framed = dynamic_cast<TCustomWPForm*>(Owner())) {
        if (command == scMaximize) return framed->SetMaximized(!framed->Maximized());
        if (command == scCaptionize) return framed->ApplyCaptionized(!framed->Captionized(), keepRightEdge);
    }
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (!form) return;
    switch (command) {
    case scMinimize:
        // The message goes to the main form's window, not to the owner.
        if (const HWND main = Application().MainFormHandle(); main && form->Owner() == &Application())
            PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case scHelp: PostMessageW(form->Handle(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0); break;
    case scClose: form->Close(); break;
    case scModalOk: form->SetModalResult(mrOk); break;
    default: break;
    }
}

void TSysBtn::Click() {
    const TWeak<TSysBtn> alive(this);
    RunCommand(FSysCommand);
    if (alive) TQuickBtn::Click();
}

void TSysBtn::DblClick() {
    const TWeak<TSysBtn> alive(this);
    TQuickBtn::DblClick();
    // Closing comes last, as it may free the button.
    if (alive && FSysCommand == scSystemMenu) RunCommand(scClose);
}

void TSysBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TSysBtn> alive(this);
    // The right button does not wait for a click: it captionizes here, with the left edge kept.
    if (button == mbRight && FSysCommand == scCaptionize) RunCommand(scCaptionize, false);
    if (alive) TQuickBtn::MouseUp(button, shift, x, y);
    if (!alive || (FSysCommand != scMaximize && FSysCommand != scCaptionize)) return;

    // The form has changed under the pointer.
    const TPoint pointer = ScreenToClient(MouseCursorPos());
    // Hover is worked out anew from the pointer's present position, and `SnapFX` then ends the
    // fade this may start.
    SetHover(PointInClient(pointer.X, pointer.Y));
    SnapFX();
}

} // namespace kestrin
