#pragma once

#include "controls/core/QuickCustomControl.h"
#include "controls/forms/WPOptions.h"
#include "controls/forms/WallPaperPainter.h"

namespace kestrin {

/// A container that is painted with a wallpaper, or else in its colour, and may have a window border of its own.
class TWPControl : public TExtraQuickCustomControl {
public:
    TWPControlOptions Options;
    TNotifyEvent OnMove;
    TNotifyEvent OnPaint; ///< Takes the place of the wallpaper.

    explicit TWPControl(TComponent* owner);

    TDIBmp& WallPaper() { return FWallPaper; }
    void SetWallPaper(TDIBmp* bitmap) { FWallPaper.Assign(bitmap); }
    /// The widths of the wallpaper's edges, which are not repeated.
    const TRect& Border() const { return FPainter.Border; }
    void SetBorder(const TRect& border) { FPainter.Border = border; }
    /// The widths of the non-client border. Set them before the window is made.
    const TRect& WindowBorder() const { return FWindowBorder; }
    void SetWindowBorder(const TRect& border);

    void Paint() override;
    void Dispatch(TMessage& message) override;
    void ChangeScale(int m, int d) override;

protected:
    void CreateParams(TCreateParams& params) override;

private:
    void CarryAttachedForms(const WINDOWPOS& pos);

    TDIBmp FWallPaper;
    TWallPaperPainter FPainter{this, &FWallPaper};
    TRect FWindowBorder;
};

/// A wallpaper control that stands in for a form inside a foreign window: it is a paint root, shares out the wheel, and
/// hands the keys that nobody has used on to that window.
class TWPControlForm : public TWPControl {
public:
    explicit TWPControlForm(TComponent* owner);

    /// Lives in the window of `parentControl` if that is given, else in `parentWindow`, without being its child
    /// control.
    void EmbedInWindow(HWND parentWindow, TWinControl* parentControl = nullptr);

    void Dispatch(TMessage& message) override;
    void MouseWheelHandler(TMessage& message) override;

private:
    void ForwardKeyToParentWindow(const TMessage& message);
};

} // namespace kestrin
