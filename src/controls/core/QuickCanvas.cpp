/*
 * Creates the canvas that carries a control's paint list, flags and metrics, and looks these up
 * for arbitrary controls. The lookups go through QuickCanvasOf and fall back to null, empty flags
 * or plain metrics when the canvas is of another kind.
 */
#include "controls/core/QuickCanvas.h"

#include "controls/core/PaintList.h"

namespace kestrin {

// Both are defined here because unique_ptr needs the complete TQuickPaintList to destroy it, and
// the header only declares that class.
TQuickControlCanvasEx::TQuickControlCanvasEx() = default;
TQuickControlCanvasEx::~TQuickControlCanvasEx() = default;

void TQuickControlCanvasEx::BindControl(TControl& control) {
    SetControl(&control);
    if (const auto* flagged = dynamic_cast<IQuickFlagged*>(&control)) QuickFlags = flagged->QuickFlags();
}

TQuickPaintList& TQuickControlCanvasEx::GetPaintList() {
    if (!FPaintList) FPaintList = std::make_unique<TQuickPaintList>();
    return *FPaintList;
}

void CreateQuickCanvas(TControl& control) {
    auto canvas = std::make_unique<TQuickControlCanvasEx>();
    canvas->BindControl(control);
    control.SetCanvas(std::move(canvas));
}

TQuickControlCanvasEx* QuickCanvasOf(const TControl& control) {
    return dynamic_cast<TQuickControlCanvasEx*>(control.Canvas());
}

TQuickPaintList* PaintListOf(const TControl& control) {
    const TQuickControlCanvasEx* canvas = QuickCanvasOf(control);
    // Asking must not create a list, so callers can tell whether one exists.
    return canvas ? canvas->ExistingPaintList() : nullptr;
}

TQuickFlags GetQuickFlags(const TControl& control) {
    const TQuickControlCanvasEx* canvas = QuickCanvasOf(control);
    return canvas ? canvas->QuickFlags : TQuickFlags();
}

const TDispMetrics& GetControlMetrics(const TControl& control) {
    const TQuickControlCanvasEx* canvas = QuickCanvasOf(control);
    return canvas ? *canvas->Metrics : PlainMetrics;
}

void SetQuickFlagsOf(TControl& control, TQuickFlags flags) {
    if (auto* flagged = dynamic_cast<IQuickFlagged*>(&control)) flagged->SetQuickFlags(flags);
}

} // namespace kestrin
