#include "hosting/Ticks.h"

#include "base/windows/Win32.h"

namespace kestrin {

uint32_t MillisecondTicks() {
    return GetTickCount();
}

} // namespace kestrin
