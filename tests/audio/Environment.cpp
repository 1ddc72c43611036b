/*
 * Ties StartUpAudio and ShutDownAudio to one static object, so tests need not call them.
 */
#include "audio/StartUp.h"
#include "support/Test.h"

namespace kestrin {

static const TLayerInUse Audio(StartUpAudio, ShutDownAudio);

} // namespace kestrin
