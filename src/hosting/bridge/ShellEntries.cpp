/*
 * Packs a list of shell plug-ins into fixed-size entries that sit right behind the load request,
 * and unpacks them again. Writer and reader compute an entry's place alike, as the request's size
 * plus the entry's size times its index, so the two loops must change together.
 */
#include "hosting/bridge/ShellEntries.h"

#include "hosting/bridge/BridgeProtocol.h"
#include "hosting/model/ShellPlugins.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

using namespace bridge;

int64_t LoadRequestSize(int32_t shellCount) {
    // A negative count is taken as 0, and a short list still asks for the minimum.
    return std::max<int64_t>(LoadRequestMinimumSize,
                             int64_t(sizeof(TLoadRequest)) + int64_t(sizeof(TShellEntry)) * std::max(shellCount, 0));
}

bool WriteShellEntries(std::span<std::byte> share, const TShellPluginInfoList* list) {
    const int32_t count = list ? list->Count() : 0;
    // Checked before the first write, so a share that is too small stays untouched.
    if (int64_t(share.size()) < LoadRequestSize(count)) return false;
    WriteValue<int32_t>(share, offsetof(TLoadRequest, ShellCount), count);
    for (int32_t i = 0; i < count; ++i) {
        const TShellPluginInfo* shell = list->Get(i);
        TShellEntry entry;
        entry.Kind = shell->Kind;
        entry.Index = shell->Index;
        SetFieldText(entry.Name, shell->Name);
        std::memcpy(entry.ClassId, &shell->ClassId, sizeof entry.ClassId);
        entry.Value1 = shell->Value1;
        entry.Value2 = shell->Value2;
        WriteValue(share, int64_t(sizeof(TLoadRequest)) + int64_t(sizeof entry) * i, entry);
    }
    return true;
}

void ReadShellEntries(std::span<const std::byte> share, TShellPluginInfoList& list) {
    const std::optional<int32_t> count = CheckShellCount(share);
    // A count that fails its check leaves the list as it was.
    if (!count) return;
    for (int32_t i = 0; i < *count; ++i) {
        const auto entry =
            ReadValue<TShellEntry>(share, int64_t(sizeof(TLoadRequest)) + int64_t(sizeof(TShellEntry)) * i);
        vst3::TUID classId;
        std::memcpy(&classId, entry.ClassId, sizeof classId);
        list.Add(FieldText(entry.Name), entry.Kind, entry.Index, classId, entry.Value1, entry.Value2);
    }
}

} // namespace kestrin
