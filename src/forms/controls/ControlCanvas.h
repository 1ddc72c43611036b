#pragma once

#include "forms/drawing/Canvas.h"

namespace kestrin {

class TControl;

/// The canvas of a control. While the control is painted it is bound to the painter's device context; at other
/// times it borrows one from the control's window until the current message has been handled.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* control = nullptr) : FControl(control) {}
    ~TControlCanvas() override;

    TControl* Control() const { return FControl; }
    void SetControl(TControl* control);

    void SetHandle(HDC dc) override;

    /// Gives back the contexts that canvases have borrowed from `window`, or from any window.
    static void ReturnBorrowedHandles(HWND window = nullptr);

protected:
    void CreateHandle() override;

private:
    void ReturnHandle();

    TControl* FControl;
    HWND FLender = nullptr;
};

} // namespace kestrin
