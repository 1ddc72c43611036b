#include "base/Settings.h"

#include "base/Object.h"
#include "base/windows/Win32.h"

#include <cstring>

namespace kestrin {
namespace {

std::optional<TString> ReadRegistry(HKEY root, TStringView path, TStringView name, REGSAM view = 0) {
    HKEY key;
    if (RegOpenKeyExW(root, Wide(TString(path)), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) return std::nullopt;
    const TFinally close = [key] { RegCloseKey(key); };

    const TString valueName(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, Wide(valueName), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    TString data(size / sizeof(char16_t) + 2, 0); // The stored text may lack its zero.
    if (RegQueryValueExW(key, Wide(valueName), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size))
        return std::nullopt;

    if (type == REG_SZ || type == REG_EXPAND_SZ) return TString(data.c_str());
    if (type != REG_DWORD) return std::nullopt;
    int32_t number;
    std::memcpy(&number, data.data(), sizeof number);
    return IntToStr(number);
}

} // namespace

std::optional<TString> TQuickRegIniFile::ReadValue(TStringView section, TStringView name) const {
    return ReadRegistry(HKEY_CURRENT_USER, PathOf(section), name);
}

bool TQuickRegIniFile::WriteString(TStringView section, TStringView name, TStringView value) {
    const TString text(value);
    return RegSetKeyValueW(HKEY_CURRENT_USER, Wide(PathOf(section)), Wide(TString(name)), REG_SZ, text.c_str(),
                           static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
}

void TQuickRegIniFile::DeleteValue(TStringView section, TStringView name) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, Wide(PathOf(section)), Wide(TString(name)));
}

void TQuickRegIniFile::EraseSection(TStringView section) {
    // An empty path would mean all of the user's registry.
    if (const TString path = PathOf(section); !path.empty()) RegDeleteTreeW(HKEY_CURRENT_USER, Wide(path));
}

TString ReadMachineSetting(TStringView key, TStringView name, bool from32BitView) {
    return ReadRegistry(HKEY_LOCAL_MACHINE, key, name, from32BitView ? KEY_WOW64_32KEY : 0).value_or(u"");
}

} // namespace kestrin
