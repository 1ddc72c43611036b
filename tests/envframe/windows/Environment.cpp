// Every layer that the plug-in starts, in its order as far as the toolkit's own allow, so that each menu item of the
// frame reaches what it reaches in the plug-in: the tools, their dialogs and the hosted denoise engine.
#include "analysis/StartUp.h"
#include "audio/StartUp.h"
#include "editor/StartUp.h"
#include "hosting/StartUp.h"
#include "support/windows/Toolkit.h"
#include "tools/StartUp.h"

namespace kestrin {

static const TLayerInUse Audio(StartUpAudio, ShutDownAudio);
static const TLayerInUse Analysis(StartUpAnalysis, ShutDownAnalysis);
static const TLayerInUse Editor(StartUpEditor, ShutDownEditor);
static const TLayerInUse Hosting(StartUpHosting, ShutDownHosting);
static const TLayerInUse Tools(StartUpTools, ShutDownTools);

} // namespace kestrin
