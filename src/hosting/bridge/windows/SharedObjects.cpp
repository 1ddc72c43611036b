#include "hosting/bridge/SharedObjects.h"

#include "base/windows/Win32.h"

namespace kestrin {

bool TSharedMemory::Open(TStringView name, int64_t size) {
    Close();
    if (size <= 0) return false;
    const TString text(name);
    HANDLE handle = OpenFileMappingW(FILE_MAP_ALL_ACCESS, false, Wide(text));
    bool created = false;
    if (!handle) {
        const auto high = static_cast<DWORD>(static_cast<uint64_t>(size) >> 32);
        const auto low = static_cast<DWORD>(static_cast<uint64_t>(size));
        handle = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, high, low, Wide(text));
        created = handle && GetLastError() != ERROR_ALREADY_EXISTS;
    }
    if (!handle) return false;
    void* view = MapViewOfFile(handle, FILE_MAP_ALL_ACCESS, 0, 0, static_cast<SIZE_T>(size));
    // A block that someone made smaller cannot be mapped at our size; the query confirms what we were given.
    MEMORY_BASIC_INFORMATION region{};
    if (!view || VirtualQuery(view, &region, sizeof region) == 0 || region.RegionSize < static_cast<SIZE_T>(size)) {
        if (view) UnmapViewOfFile(view);
        CloseHandle(handle);
        return false;
    }
    FName = text;
    FSize = size;
    FMemory = static_cast<std::byte*>(view);
    FHandle = handle;
    FCreated = created;
    return true;
}

void TSharedMemory::Close() {
    if (FMemory) UnmapViewOfFile(FMemory);
    if (FHandle) CloseHandle(FHandle);
    Forget();
}

bool TSyncEvent::Open(TStringView name, TEventReset reset) {
    Close();
    const TString text(name);
    FHandle = CreateEventW(nullptr, reset == TEventReset::Manual, false, text.empty() ? nullptr : Wide(text));
    return FHandle != nullptr;
}

void TSyncEvent::Close() {
    if (FHandle) CloseHandle(FHandle);
    FHandle = nullptr;
}

void TSyncEvent::Set() {
    SetEvent(FHandle);
}

void TSyncEvent::Reset() {
    ResetEvent(FHandle);
}

int WaitForAny(std::span<TSyncEvent* const> events, int timeout) {
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    if (events.empty() || events.size() > MAXIMUM_WAIT_OBJECTS) return -1;
    for (size_t i = 0; i < events.size(); ++i) handles[i] = events[i]->Handle();
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(events.size()), handles, false,
                                                timeout < 0 ? INFINITE : static_cast<DWORD>(timeout));
    if (result >= WAIT_OBJECT_0 + events.size()) return -1;
    return static_cast<int>(result - WAIT_OBJECT_0);
}

} // namespace kestrin
