#pragma once

#include "forms/controls/WinControl.h"

namespace kestrin {

/// A windowed control that paints on its canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner) : TWinControl(owner) {
        FCanvas = std::make_unique<TControlCanvas>(this);
    }
};

} // namespace kestrin
