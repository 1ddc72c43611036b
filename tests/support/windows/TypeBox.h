#pragma once

// The box of a file dialog that lists the file types, as the tests find it to choose a type as the user would.

#include "base/windows/Win32.h"

namespace kestrin {

/// The combo box among `dialog`'s children that lists `type`, or null; with `visibleOnly`, one that shows.
inline HWND FindTypeBox(HWND dialog, const wchar_t* type, bool visibleOnly) {
    struct TSearch {
        const wchar_t* Type;
        bool VisibleOnly;
        HWND Found = nullptr;
    } search{type, visibleOnly};
    EnumChildWindows(
        dialog,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<TSearch*>(data);
            wchar_t kind[16] = {};
            GetClassNameW(window, kind, 16);
            if ((!search.VisibleOnly || IsWindowVisible(window)) && _wcsicmp(kind, L"ComboBox") == 0 &&
                SendMessageW(window, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(search.Type)) != CB_ERR)
                search.Found = window;
            return !search.Found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

} // namespace kestrin
