#pragma once

#include "controls/buttons/QuickBtn.h"

namespace kestrin {

enum TSysCommand : uint8_t {
    scNone,
    scSystemMenu, ///< A double click closes the form.
    scMinimize,   ///< Minimizes the application, when that owns the form.
    scMaximize,
    scCaptionize, ///< The form keeps its right edge in place, or with the right button its left one.
    scHelp,
    scClose,
    scModalOk,
};

/// A button that gives a window command to the form that owns it, and then clicks. It does not stay down.
class TSysBtn : public TQuickBtn {
public:
    explicit TSysBtn(TComponent* owner);

    TSysCommand SysCommand() const { return FSysCommand; }
    void SetSysCommand(TSysCommand command);

    void Click() override;
    void DblClick() override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void RunCommand(TSysCommand command, bool keepRightEdge = true);

    TSysCommand FSysCommand = scSystemMenu;
};

} // namespace kestrin
