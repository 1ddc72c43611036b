#include "plugin/frame/PlugHelper.h"

#include "base/Animation.h"
#include "plugin/frame/VeldZestraPlug.h"

#include <algorithm>

namespace kestrin {

TPlugHelper& PlugHelper() {
    // It outlives the shutdown, because another thread's progress callback may still ask it.
    static TPlugHelper helper;
    return helper;
}

void TPlugHelper::AddPlug(TVeldZestraPlug& plug) {
    const std::lock_guard lock(FPlugsLock);
    FPlugs.push_back(&plug);
}

void TPlugHelper::RemovePlug(TVeldZestraPlug& plug) {
    const std::lock_guard lock(FPlugsLock);
    std::erase(FPlugs, &plug);
}

TVeldZestraPlug* TPlugHelper::FirstPlug() const {
    const std::lock_guard lock(FPlugsLock);
    return FPlugs.empty() ? nullptr : FPlugs.front();
}

void TPlugHelper::SetEditorShown(TVeldZestraPlug& plug, bool shown) {
    if (shown == (std::ranges::find(FShownEditors, &plug) != FShownEditors.end())) return;
    if (shown) {
        if (FShownEditors.empty()) StartAnimation(Method<&TPlugHelper::TrackHint>(this), false);
        FShownEditors.push_back(&plug);
    } else {
        std::erase(FShownEditors, &plug);
        if (FShownEditors.empty()) StopAnimation(Method<&TPlugHelper::TrackHint>(this));
    }
}

void TPlugHelper::Dispatch(const TVeldZestraPlug* preferred, int32_t id, int64_t value) const {
    std::unique_lock lock(FPlugsLock);
    if (FPlugs.empty()) return;
    const auto found = std::ranges::find(FPlugs, preferred);
    const TVeldZestraPlug& plug = found != FPlugs.end() ? **found : *FPlugs.front();
    THostInterface& host = plug.Host();
    const int64_t tag = plug.HostTag;
    // The host may hold a lock of its own while it waits for ours to dispose of an instance.
    lock.unlock();
    host.HostDispatch(tag, id, 0, value);
}

void PlugHelperHostQuery() {
    PlugHelper().Dispatch(nullptr, hmIdle, 0);
}

} // namespace kestrin
