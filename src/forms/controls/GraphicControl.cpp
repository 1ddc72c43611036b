#include "forms/controls/GraphicControl.h"

namespace kestrin {

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
    FCanvas = std::make_unique<TControlCanvas>(this);
}

void TGraphicControl::Dispatch(TMessage& message) {
    if (message.Msg != WM_PAINT) return TControl::Dispatch(message);
    if (!message.WParam || IsDestroying()) return;
    const TCanvasBinding binding(*FCanvas, reinterpret_cast<HDC>(message.WParam));
    Paint();
}

} // namespace kestrin
