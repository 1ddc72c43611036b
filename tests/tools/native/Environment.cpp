/*
 * Creates holders for graphics, audio and analysis in that order; being static, they are destroyed
 * in reverse.
 */
#include "analysis/StartUp.h"
#include "audio/StartUp.h"
#include "graphics/StartUp.h"
#include "support/Test.h"

namespace kestrin {

static const TLayerInUse Graphics(StartUpGraphics, ShutDownGraphics);
static const TLayerInUse Audio(StartUpAudio, ShutDownAudio);
static const TLayerInUse Analysis(StartUpAnalysis, ShutDownAnalysis);

} // namespace kestrin
