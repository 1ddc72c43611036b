// What a waveform scope stands on in the Windows build: a windowless toolkit control.
#pragma once

#include "controls/core/QuickGraphicControl.h"

namespace kestrin {

/// A windowless toolkit control that paints its whole rectangle and hears of every move and resize through `Resize`.
/// Main thread only.
class TWAVScopeBase : public TQuickGraphicControl {
public:
    explicit TWAVScopeBase(TComponent* owner);

    void Dispatch(TMessage& message) override;

protected:
    /// Whether the control is being painted somewhere other than its place on the screen.
    bool PaintingCopy() const { return ControlState().Has(csPaintCopy); }
};

} // namespace kestrin
