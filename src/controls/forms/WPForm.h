#pragma once

#include "controls/forms/UnpaintedWPForm.h"
#include "controls/forms/WallPaperPainter.h"

namespace kestrin {

/// A framed form whose border, and without `wpPlainBackground` whose background too, is a wallpaper.
class TWPForm : public TUnpaintedWPForm {
public:
    /// The black frames in the border that is drawn when there is no wallpaper.
    int FrameCount = 1;

    using TUnpaintedWPForm::TUnpaintedWPForm;

    /// The wallpaper is neither owned nor copied.
    TDIBmp* Bmp() const { return FPainter.Bmp; }
    void SetBmp(TDIBmp* bitmap) { FPainter.Bmp = bitmap; }
    /// The widths of the wallpaper's edges, which are not repeated.
    const TRect& Border() const { return FPainter.Border; }
    void SetBorder(const TRect& border) { FPainter.Border = border; }

    void SetWindowBorder(const TRect& border) override;
    void Dispatch(TMessage& message) override;
    void Paint() override;

private:
    void PaintFrame(HRGN updateRegion);

    TWallPaperPainter FPainter{this};
};

} // namespace kestrin
