#include "base/Settings.h"

#include "base/FileNames.h"

namespace kestrin {

TString TQuickRegIniFile::ReadString(TStringView section, TStringView name, TStringView fallback) const {
    return ReadValue(section, name).value_or(TString(fallback));
}

int TQuickRegIniFile::ReadInteger(TStringView section, TStringView name, int fallback) const {
    return StrToIntDef(ReadString(section, name), fallback);
}

bool TQuickRegIniFile::ReadBool(TStringView section, TStringView name, bool fallback) const {
    return ReadInteger(section, name, fallback) != 0;
}

bool TQuickRegIniFile::WriteInteger(TStringView section, TStringView name, int value) {
    return WriteString(section, name, IntToStr(value));
}

bool TQuickRegIniFile::WriteBool(TStringView section, TStringView name, bool value) {
    return WriteInteger(section, name, value);
}

bool TQuickRegIniFile::ValueExists(TStringView section, TStringView name) const {
    return ReadValue(section, name).has_value();
}

TString TQuickRegIniFile::PathOf(TStringView section) const {
    const TString path = WithoutTrailingBackslash(WithTrailingBackslash(FKey) + TString(section));
    return path.starts_with(u'\\') ? path.substr(1) : path;
}

} // namespace kestrin
