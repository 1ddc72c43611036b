#pragma once

#include "Host.h"

namespace kestrin {

/// Encodes with the system's own codec. Throws EError.
void SavePNG(const TPicture& picture, const TString& fileName);

} // namespace kestrin
