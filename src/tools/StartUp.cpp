#include "tools/StartUp.h"

#include "tools/envelope/FilterTool.h"

namespace kestrin {

void ShutDownTools() {
    FreeFilterImpulse();
}

} // namespace kestrin
