/*
 * Keeps settings in one map in memory, shared by all TQuickRegIniFile objects and gone when the
 * process ends. Reading, writing and erasing build their keys with EntryName, so they agree on
 * case. Nothing here locks the map, so callers on several threads must take turns.
 */
#include "base/Settings.h"

#include <map>

namespace kestrin {
namespace {

/// Each value under its key's path and its name, in upper case as the registry ignores case.
std::map<TString, TString>& Values() {
    static std::map<TString, TString> values;
    return values;
}

TString EntryName(const TString& path, TStringView name) {
    // Path Soft\Main and name Size give SOFT\MAIN\SIZE.
    return UpperCase(path) + u"\\" + UpperCase(name);
}

} // namespace

std::optional<TString> TQuickRegIniFile::ReadValue(TStringView section, TStringView name) const {
    const auto found = Values().find(EntryName(PathOf(section), name));
    return found == Values().end() ? std::nullopt : std::optional(found->second);
}

bool TQuickRegIniFile::WriteString(TStringView section, TStringView name, TStringView value) {
    Values()[EntryName(PathOf(section), name)] = value;
    return true;
}

void TQuickRegIniFile::DeleteValue(TStringView section, TStringView name) {
    Values().erase(EntryName(PathOf(section), name));
}

void TQuickRegIniFile::EraseSection(TStringView section) {
    // The empty name leaves a backslash at the end, so erasing Main takes MAIN\SIZE and
    // MAIN\SUB\SIZE with it but spares MAIN2\SIZE.
    const TString prefix = EntryName(PathOf(section), {});
    std::erase_if(Values(), [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

TString ReadMachineSetting(TStringView, TStringView, bool) {
    return {};
}

} // namespace kestrin
