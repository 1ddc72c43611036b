#include "graphics/text/SystemFonts.h"

#include "base/FileNames.h"
#include "base/Object.h"
#include "base/SharedLibrary.h"
#include "base/windows/Win32.h"

#include <shlobj.h>

namespace kestrin {

std::vector<TSystemFontEntry> ReadSystemFontList() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return {};
    const TFinally closeKey([key] { RegCloseKey(key); });

    std::vector<TSystemFontEntry> entries;
    constexpr DWORD Room = 1024;
    for (DWORD index = 0;; ++index) {
        wchar_t name[Room], data[Room];
        DWORD nameLength = Room, dataSize = sizeof data, type = 0;
        const LSTATUS status =
            RegEnumValueW(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return entries;
        if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
        wchar_t* dataEnd = std::find(data, data + dataSize / sizeof(wchar_t), L'\0');
        entries.push_back({TString(name, name + nameLength), TString(data, dataEnd)});
    }
}

TString GetSystemFontsFolder() {
    wchar_t folder[MAX_PATH] = {};
    // Never empty: font files would then be looked for in the current folder.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_FONTS, nullptr, SHGFP_TYPE_CURRENT, folder))) return GetModuleFolder();
    return WithTrailingBackslash(TString(folder, folder + wcslen(folder)));
}

std::string ToLibraryPath(TStringView fileName) {
    return ToUTF8(fileName);
}

void ReportMissingFontLibrary() {
    MessageBoxW(nullptr, L"Tembrel DLL not found!", L"Failed to load Tembrel", MB_OK);
}

} // namespace kestrin
