/*
 * Hands over the calls that start and shut down forms.
 */
#include "forms/StartUp.h"
#include "support/Test.h"

namespace kestrin {

static const TLayerInUse Forms([] { StartUpForms(); }, [] { ShutDownForms(); });

} // namespace kestrin
