#pragma once

#include "forms/controls/Control.h"

namespace kestrin {

/// A windowless control that paints on its canvas when its parent does.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);

    void Paint() override {}
    void Dispatch(TMessage& message) override;
};

} // namespace kestrin
