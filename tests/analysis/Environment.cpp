/*
 * Holds the audio and analysis layers in static objects, audio constructed first and destroyed
 * last.
 */
#include "analysis/StartUp.h"
#include "audio/StartUp.h"
#include "support/Test.h"

namespace kestrin {

static const TLayerInUse Audio(StartUpAudio, ShutDownAudio);
static const TLayerInUse Analysis(StartUpAnalysis, ShutDownAnalysis);

} // namespace kestrin
