#include "base/windows/Shell.h"

#include "base/Files.h"
#include "base/windows/Win32.h"

#include <shellapi.h>
#include <shlobj.h>

namespace kestrin {

TString GetSpecialFolder(int folderId) {
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folderId, &item))) return {};
    wchar_t path[MAX_PATH] = {};
    const bool hasPath = SHGetPathFromIDListW(item, path);
    CoTaskMemFree(item);
    return hasPath ? WithTrailingBackslash(FromWide(path)) : u"";
}

TString GetMyDocumentsFolder() {
    return GetSpecialFolder(CSIDL_PERSONAL);
}

TString GetAppDataFolder() {
    return GetSpecialFolder(CSIDL_APPDATA);
}

TString GetCommonAppDataFolder() {
    return GetSpecialFolder(CSIDL_COMMON_APPDATA);
}

TString GetShellFolder(int folderId) {
    const TString folder = GetFolderPathForBitness(folderId, true);
    return folder.empty() ? GetTempFolder() : folder;
}

TString GetFolderPathForBitness(int folderId, bool is64) {
    const int flags = folderId & CSIDL_FLAG_MASK;
    if (!is64 && folderId - flags == CSIDL_PROGRAM_FILES) folderId = CSIDL_PROGRAM_FILESX86 | flags;
    if (!is64 && folderId - flags == CSIDL_PROGRAM_FILES_COMMON) folderId = CSIDL_PROGRAM_FILES_COMMONX86 | flags;
    wchar_t path[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
    return WithTrailingBackslash(FromWide(path));
}

bool SendToRecycleBin(TStringView path) {
    const TString list = TString(path) + u'\0';
    SHFILEOPSTRUCTW operation{.wFunc = FO_DELETE,
                              .pFrom = Wide(list),
                              .fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI};
    return !path.empty() && SHFileOperationW(&operation) == 0;
}

} // namespace kestrin
