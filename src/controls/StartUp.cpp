#include "controls/StartUp.h"

#include "controls/core/HiddenDrag.h"
#include "controls/core/RepeatTimer.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {

void StartUpControls() {
    ReadSharedSettings();
}

void ShutDownControls() {
    EndHiddenDrag();
    FreeRepeatTimer();
}

} // namespace kestrin
