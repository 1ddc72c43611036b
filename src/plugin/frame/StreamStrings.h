#pragma once

#include "base/Stream.h"

namespace kestrin {

// Text in a host's stream: the number of UTF-16 units as a byte, or from 255 on as that byte and 32 bits; then the
// units. Both throw EStreamError.

void IStreamWriteString(TStream& stream, TStringView text);
TString IStreamReadString(TStream& stream);

} // namespace kestrin
