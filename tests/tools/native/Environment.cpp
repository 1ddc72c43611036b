#include "graphics/StartUp.h"
#include "support/Test.h"

namespace kestrin {

static const TLayerInUse Graphics(StartUpGraphics, ShutDownGraphics);

} // namespace kestrin
