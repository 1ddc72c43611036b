#include "forms/dialogs/CommonDialogs.h"

#include "base/windows/Win32.h"

namespace kestrin {

bool RunCommonDialog(const char* function, void* record) {
    const HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) return false;
    using TDialogFunction = BOOL(WINAPI*)(void*);
    const auto dialog = reinterpret_cast<TDialogFunction>(reinterpret_cast<void*>(GetProcAddress(library, function)));
    struct TUnload {
        HMODULE Library;
        ~TUnload() { FreeLibrary(Library); }
    } unload{library};
    return dialog && dialog(record);
}

} // namespace kestrin
