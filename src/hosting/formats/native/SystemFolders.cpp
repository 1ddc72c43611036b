#include "base/Text.h"
#include "hosting/formats/VST3Format.h"
#include "hosting/vst3/VST3Plugin.h"

#include <chrono>
#include <filesystem>

namespace kestrin {

// Nothing is installed for the native build: its plug-ins and presets are the tests' own.

std::vector<TString> DefaultVST3Folders() {
    return {};
}

TPresetBaseFolders& PresetBaseFolders() {
    static TPresetBaseFolders folders;
    return folders;
}

double FileDateOf(TStringView path) {
    std::string name = ToUTF8(path);
    for (char& c : name)
        if (c == '\\') c = '/';
    std::error_code error;
    const auto written = std::filesystem::last_write_time(name, error);
    if (error) return 0;
    const auto system = std::chrono::file_clock::to_sys(written);
    const double seconds = std::chrono::duration<double>(system.time_since_epoch()).count();
    constexpr double DaysFrom1899To1970 = 25569;
    return seconds / 86400 + DaysFrom1899To1970;
}

} // namespace kestrin
