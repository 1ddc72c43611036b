#include "controls/StartUp.h"

#include "controls/combo/QuickCombo.h"
#include "controls/core/HiddenDrag.h"
#include "controls/core/RepeatTimer.h"
#include "controls/dialogs/IconGlyphFont.h"
#include "controls/menus/MenuDefaults.h"
#include "controls/text/QuickMemo.h"
#include "graphics/cursors/windows/QuickCursors.h"
#include "graphics/cursors/windows/WaitCursor.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {

void StartUpControls() {
    ReadSharedSettings();
    InitCursors();
    StartUpMenus();
}

void ShutDownControls() {
    FreeComboMenu();
    FreeNameEditResources();
    FreeCaretBitmap();
    ShutDownMenus();
    EndHiddenDrag();
    FreeRepeatTimer();
    DoneWaitCursor();
    DoneCursors();
}

} // namespace kestrin
