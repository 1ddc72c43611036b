#pragma once

#include "base/Text.h"

namespace kestrin {

inline constexpr TStringView GeneralSettingsKey = u"Software\\Orvanta\\Shared\\General";
inline constexpr TStringView PathsSettingsKey = u"Software\\Orvanta\\Shared\\Paths";

/// Settings in the current user's registry: a section is a subkey of the key given here, and may contain
/// backslashes. Without a key, sections are whole key paths. Reading creates nothing; a missing or unusable value
/// gives the default. A write that fails answers false. The native build keeps its settings in memory.
class TQuickRegIniFile {
public:
    explicit TQuickRegIniFile(TStringView key = {}) : FKey(key) {}

    TString ReadString(TStringView section, TStringView name, TStringView fallback = {}) const;
    int ReadInteger(TStringView section, TStringView name, int fallback) const;
    bool ReadBool(TStringView section, TStringView name, bool fallback) const;

    bool WriteString(TStringView section, TStringView name, TStringView value);
    bool WriteInteger(TStringView section, TStringView name, int value);
    bool WriteBool(TStringView section, TStringView name, bool value);

    bool ValueExists(TStringView section, TStringView name) const;
    void DeleteValue(TStringView section, TStringView name);

    /// Removes a section with everything below it.
    void EraseSection(TStringView section);

private:
    /// A stored number comes as its decimal text.
    std::optional<TString> ReadValue(TStringView section, TStringView name) const;
    TString PathOf(TStringView section) const;

    TString FKey;
};

/// A value that an installer left for all users, or nothing. `from32BitView` reads what 32-bit programs see.
TString ReadMachineSetting(TStringView key, TStringView name, bool from32BitView);

} // namespace kestrin
