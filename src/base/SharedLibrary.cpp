#include "base/SharedLibrary.h"

#include "base/Files.h"
#include "base/Settings.h"

namespace kestrin {
namespace {

constexpr TStringView Ending64 = u"_x64.dll";

TString ReadInstalledPath(TStringView name, bool from32BitView) {
    const TString own = TQuickRegIniFile().ReadString(PathsSettingsKey, name);
    return own.empty() ? ReadMachineSetting(PathsSettingsKey, name, from32BitView) : own;
}

} // namespace

TSharedFolders& SharedFolders() {
    static TSharedFolders folders;
    return folders;
}

void InitSharedFolders() {
    TSharedFolders& folders = SharedFolders();
    if (!folders.SharedDLLs.empty() || !folders.Executable.empty()) return;
    folders = {GetSharedDllFolder(), GetHostEngineFolder(), GetExecutableFolder()};
    if (folders.SharedDLLs.empty()) folders.SharedDLLs = folders.HostEngine;
}

TString ResolveSharedLibraryPath(TStringView name, bool is64) {
    TString file(name);
    if (ExtractFileExt(file).empty()) file += u".dll";
    if (is64 && !LowerCase(file).ends_with(Ending64)) file = ChangeFileExt(file, Ending64);
    if (is64) file = ExtractFileName(file);

    // An empty folder would stand for the current one, where anybody may have left a DLL.
    const TSharedFolders& folders = SharedFolders();
    for (const TString& folder : {folders.SharedDLLs, folders.HostEngine, folders.Executable})
        if (!folder.empty() && FileExistsQuiet(folder + file)) return folder + file;
    return file;
}

TSharedLibrary LoadSharedLibrary(TStringView name, bool is64) {
    InitSharedFolders();
    return TSharedLibrary::Load(ResolveSharedLibraryPath(name, is64));
}

TString GetHostEnginePath() {
    const TString path = ReadInstalledPath(u"Hexmoor engine", false);
    return path.empty() ? path : ExtractFilePath(path) + u"HXEngine_x64.dll";
}

TString GetHostEngineFolder() {
    return ExtractFilePath(GetHostEnginePath());
}

TString GetSharedDllFolder() {
    return WithTrailingBackslash(ReadInstalledPath(u"Shared DLLs", true));
}

} // namespace kestrin
