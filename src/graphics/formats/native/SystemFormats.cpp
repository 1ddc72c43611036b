/*
 * Registers nothing, so both calls have no effect here.
 */
#include "graphics/formats/SystemFormats.h"

namespace kestrin {

void RegisterSystemFormats() {}
void UnregisterSystemFormats() {}

} // namespace kestrin
