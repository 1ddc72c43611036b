/*
 * Ties hosting's start-up and shut-down functions to one static object.
 */
#include "hosting/StartUp.h"
#include "support/Test.h"

namespace kestrin {

static const TLayerInUse Hosting(StartUpHosting, ShutDownHosting);

} // namespace kestrin
