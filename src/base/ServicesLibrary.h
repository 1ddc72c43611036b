#pragma once

#include "base/SharedLibrary.h"

namespace kestrin {

/// Loads the library of fonts, worker threads and the animation timer, once. False when it is missing.
bool BindServicesLibrary();
void ReleaseServicesLibrary();

/// For looking up its entries; empty while it is not bound.
const TSharedLibrary& ServicesLibrary();

} // namespace kestrin
