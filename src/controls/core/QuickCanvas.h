#pragma once

#include "controls/core/QuickFlags.h"
#include "forms/controls/Control.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/display/DisplayScaling.h"

namespace kestrin {

class TQuickPaintList;

/// The canvas of a toolkit control: through it the paint engine hands the control a bitmap, and the control finds its
/// scaling.
class TQuickControlCanvasEx final : public TControlCanvas {
public:
    TQuickControlCanvasEx();
    ~TQuickControlCanvasEx() override;

    /// Binds the canvas to a control and copies its quick flags.
    void BindControl(TControl& control);

    /// During `Paint`, the bitmap to draw into, in the control's coordinates. Null at all other times, and for an
    /// unbuffered control outside any paint root.
    TDIB* DIB = nullptr;

    /// Set while `Paint` runs for the second time, on top of the children (`qfPaintOutside`).
    bool PaintingOutside = false;

    TQuickFlags QuickFlags;
    const TDispMetrics* Metrics = &PlainMetrics;

    /// Creates the list on first use.
    TQuickPaintList& GetPaintList();
    TQuickPaintList* ExistingPaintList() const { return FPaintList.get(); }

private:
    std::unique_ptr<TQuickPaintList> FPaintList;
};

/// Gives a control a quick canvas in place of the one it has.
void CreateQuickCanvas(TControl& control);

// For any control; each is null, empty or plain for one without a quick canvas.

TQuickControlCanvasEx* QuickCanvasOf(const TControl& control);
TQuickPaintList* PaintListOf(const TControl& control);
TQuickFlags GetQuickFlags(const TControl& control);
const TDispMetrics& GetControlMetrics(const TControl& control);

/// Ignores a control that has no quick flags.
void SetQuickFlagsOf(TControl& control, TQuickFlags flags);

inline TRect GetLocalRect(const TControl& control) {
    return {0, 0, control.Width(), control.Height()};
}

} // namespace kestrin
