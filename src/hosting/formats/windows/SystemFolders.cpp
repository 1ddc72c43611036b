#include "base/FileNames.h"
#include "base/Files.h"
#include "base/windows/Shell.h"
#include "base/windows/Win32.h"
#include "hosting/formats/VST3Format.h"
#include "hosting/vst3/VST3Plugin.h"

#include <shlobj.h>

namespace kestrin {

std::vector<TString> DefaultVST3Folders() {
    std::vector<TString> folders;
    for (const int id : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILES_COMMON})
        for (const bool is64 : {false, true}) {
            const TString base = GetFolderPathForBitness(id, is64);
            if (base.empty()) continue;
            const TString folder = base + u"VST3\\";
            if (FolderExists(folder)) folders.push_back(folder);
        }
    return folders;
}

TPresetBaseFolders& PresetBaseFolders() {
    static TPresetBaseFolders folders{GetMyDocumentsFolder(), GetAppDataFolder(), GetCommonAppDataFolder()};
    return folders;
}

double FileDateOf(TStringView path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(WithoutTrailingBackslash(path)), GetFileExInfoStandard, &data)) return 0;
    const uint64_t ticks = uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 | data.ftLastWriteTime.dwLowDateTime;
    // From 100 ns since 1601 to days since the end of 1899.
    constexpr double TicksPerDay = 864000000000.0, DaysFrom1601To1899 = 109205;
    return static_cast<double>(ticks) / TicksPerDay - DaysFrom1601To1899;
}

} // namespace kestrin
