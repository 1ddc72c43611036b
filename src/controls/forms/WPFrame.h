#pragma once

#include "controls/core/QuickCustomControl.h"
#include "forms/Building.h"

namespace kestrin {

/// A piece of a window that builds its own controls (see Building.h) and draws nothing itself.
class TWPFrame : public TBuilt<TQuickCustomControl> {
public:
    explicit TWPFrame(TComponent* owner) : TBuilt(owner) { ControlStyle().Include(csAcceptsControls); }
};

} // namespace kestrin
