#include "tools/StartUp.h"

#include "editor/commands/ToolHooks.h"
#include "tools/envelope/FilterTool.h"

namespace kestrin {

void ShutDownTools() {
    EnvelopeToolHook = {};
    FreeFilterImpulse();
}

} // namespace kestrin
