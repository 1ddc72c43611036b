/*
 * Hands the hosting layer's start-up and shut-down functions to one static object.
 */
#include "hosting/StartUp.h"
#include "support/windows/Toolkit.h"

namespace kestrin {

static const TLayerInUse Hosting(StartUpHosting, ShutDownHosting);

} // namespace kestrin
