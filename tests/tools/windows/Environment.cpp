/*
 * Registers the start-up and shut-down functions of four layers through static objects, which are
 * constructed from top to bottom and destroyed in reverse.
 */
#include "analysis/StartUp.h"
#include "audio/StartUp.h"
#include "editor/StartUp.h"
#include "support/windows/Toolkit.h"
#include "tools/StartUp.h"

namespace kestrin {

static const TLayerInUse Editor(StartUpEditor, ShutDownEditor);
static const TLayerInUse Tools(StartUpTools, ShutDownTools);
static const TLayerInUse Audio(StartUpAudio, ShutDownAudio);
static const TLayerInUse Analysis(StartUpAnalysis, ShutDownAnalysis);

} // namespace kestrin
