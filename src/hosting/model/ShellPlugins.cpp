/*
 * Keeps shell entries as the objects of a sorted name list, which holds plain pointers, so they
 * are freed by hand here.
 */
#include "hosting/model/ShellPlugins.h"

namespace kestrin {

TShellPluginInfo* TShellPluginInfoList::Add(TStringView name, int32_t kind, int32_t index, const vst3::TUID& classId,
                                            int32_t value1, int32_t value2) {
    int line = FNames.Find(name);
    TShellPluginInfo* entry = line >= 0 ? static_cast<TShellPluginInfo*>(FNames.Object(line)) : nullptr;
    if (entry == nullptr) {
        auto made = Make<TShellPluginInfo>(kind);
        made->Name = TString(name);
        // `made` owns the entry until the insert succeeds, so a refused insert frees it on return.
        if (FNames.AddSortedObject(name, made.get()) < 0) return nullptr;
        entry = made.release();
    }
    entry->Kind = kind;
    entry->Index = index;
    entry->ClassId = classId;
    entry->Value1 = value1;
    entry->Value2 = value2;
    return entry;
}

void TShellPluginInfoList::Clear() {
    // Entries are freed while the names still lead to them; pointers from Add and Get dangle
    // afterwards.
    for (int i = 0; i < FNames.Count(); ++i) FNames.Object(i)->Free();
    FNames.Clear();
}

TShellPluginInfo* TShellPluginInfoList::Get(int index) const {
    if (index < 0 || index >= FNames.Count()) return nullptr;
    return static_cast<TShellPluginInfo*>(FNames.Object(index));
}

} // namespace kestrin
