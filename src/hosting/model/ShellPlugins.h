#pragma once

#include "base/AbcStringlist.h"
#include "tembrel/VST3Interfaces.h"

#include <cstdint>

namespace kestrin {

/// One plug-in inside a module that holds several.
class TShellPluginInfo : public TObject {
public:
    explicit TShellPluginInfo(int32_t kind) : Kind(kind) {}

    int32_t Kind;
    int32_t Index = 0;
    TString Name;
    vst3::TUID ClassId;
    int32_t Value1 = 0, Value2 = 0; ///< Passed on unread.
};

/// The plug-ins of a shell module, sorted by name, which is looked up without regard to case.
class TShellPluginInfoList {
public:
    TShellPluginInfoList() = default;
    ~TShellPluginInfoList() { Clear(); }
    TShellPluginInfoList(const TShellPluginInfoList&) = delete;
    TShellPluginInfoList& operator=(const TShellPluginInfoList&) = delete;

    /// A name that is there already updates its entry, which keeps the letter case of its first name.
    TShellPluginInfo* Add(TStringView name, int32_t kind, int32_t index, const vst3::TUID& classId, int32_t value1,
                          int32_t value2);
    void Clear();
    int Count() const { return FNames.Count(); }
    /// Null outside the list.
    TShellPluginInfo* Get(int index) const;
    int IndexOf(TStringView name) const { return FNames.Find(name); }

private:
    TAbcStringlist FNames{true, true};
};

} // namespace kestrin
