#pragma once

#include "forms/Building.h"

namespace kestrin {

/// Builds and owns components that belong to no window, such as a menu that several forms share.
class TDataModule : public TBuilt<TComponent> {
public:
    using TBuilt::TBuilt;
};

} // namespace kestrin
