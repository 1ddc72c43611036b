// For the Environment.cpp of a folder that tests toolkit controls: including this starts every layer up to them.
#pragma once

#include "controls/StartUp.h"
#include "forms/StartUp.h"
#include "graphics/StartUp.h"
#include "support/Test.h"

namespace kestrin {

static const TLayerInUse Forms(StartUpForms, ShutDownForms);
static const TLayerInUse Graphics(StartUpGraphics, ShutDownGraphics);
static const TLayerInUse Controls(StartUpControls, ShutDownControls);

} // namespace kestrin
