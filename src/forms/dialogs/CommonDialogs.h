#pragma once

#include "base/windows/Win32.h"

#include <commdlg.h>

namespace kestrin {

/// The system's common dialogs, bound at the first dialog rather than when our library loads. Under Wine each load
/// and unload of their library costs the process a handle, and a plug-in that never shows a dialog should cost none.
struct TCommonDialogFunctions {
    decltype(&::ChooseColorW) ChooseColorW = nullptr;
    decltype(&::GetOpenFileNameW) GetOpenFileNameW = nullptr;
    decltype(&::GetSaveFileNameW) GetSaveFileNameW = nullptr;
};

/// Loads the library on the first call; an entry is null where it could not be had. Main thread.
const TCommonDialogFunctions& CommonDialogs();

/// Lets the library go again, at shutdown.
void ReleaseCommonDialogs();

} // namespace kestrin
