/*
 * Takes the launchers away from the editors first, and only then frees the impulse and curves
 * behind the dialogs.
 */
#include "tools/StartUp.h"

#include "editor/commands/SampleFileCommands.h"
#include "editor/commands/ToolLauncher.h"
#include "tools/SharedCurves.h"
#include "tools/envelope/FilterTool.h"

namespace kestrin {

void ShutDownTools() {
    SetEnvelopeToolLauncher(nullptr);
    SetSampleToolLaunchers({});
    FreeFilterImpulse();
    FreeSharedCurves();
}

} // namespace kestrin
