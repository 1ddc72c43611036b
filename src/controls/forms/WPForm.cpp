#include "controls/forms/WPForm.h"

#include "controls/forms/NewCaption.h"

namespace kestrin {

void TWPForm::SetWindowBorder(const TRect& border) {
    FPainter.Offset = -border.TopLeft();
    TUnpaintedWPForm::SetWindowBorder(border);
}

void TWPForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_NCPAINT) return PaintFrame(message.WParamAs<HRGN__>());
    const TWeak<TWPForm> alive(this);
    TUnpaintedWPForm::Dispatch(message);
    if (alive && message.Msg == WM_NCACTIVATE && CaptionBar()) CaptionBar()->SetActiveLevel(message.WParam ? 1 : 0);
}

void TWPForm::PaintFrame(HRGN updateRegion) {
    if (std::exchange(FFrameDirty, false))
        RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    FPainter.PaintNCBorder(updateRegion, FrameCount, CaptionBar() ? CaptionBar()->ActiveColor() : Color());
}

void TWPForm::Paint() {
    if (Canvas()->ClipRect().IsEmpty()) return;
    TDIBmp* bitmap = Options.Has(wpPlainBackground) ? nullptr : FPainter.Bmp;
    const TWallPaperPainter background{this, bitmap, NCBorder(), FPainter.Offset};
    if (DIB() && !bitmap)
        background.PaintToDIB(*DIB(), Width(), Height(), FullOpacity);
    else
        background.PaintToDC(Canvas()->Handle(), Width(), Height());
    TUnpaintedWPForm::Paint();
}

} // namespace kestrin
