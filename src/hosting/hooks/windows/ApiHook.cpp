#include "hosting/hooks/windows/ApiHook.h"

#include <cstring>

namespace kestrin {

namespace {

/// The import slots of `dllName` in `module`, or null.
void** FindImportSlots(HMODULE module, const char* dllName) {
    auto* base = reinterpret_cast<uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return nullptr;
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return nullptr;
    for (auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         descriptor->Name != 0; ++descriptor)
        if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), dllName) == 0)
            return reinterpret_cast<void**>(base + descriptor->FirstThunk);
    return nullptr;
}

} // namespace

TApiHook::TApiHook(const char* dllName, const char* functionName, HMODULE module)
    : FModule(module != nullptr ? module : GetModuleHandleW(nullptr)) {
    if (const HMODULE library = GetModuleHandleA(dllName))
        FOriginal = reinterpret_cast<void*>(GetProcAddress(library, functionName));
    if (FOriginal == nullptr) return;
    for (void** slot = FindImportSlots(FModule, dllName); slot != nullptr && *slot != nullptr; ++slot)
        if (*slot == FOriginal) {
            FEntry = slot;
            break;
        }
}

bool TApiHook::Store(void* proc) {
    DWORD old;
    if (!VirtualProtect(FEntry, sizeof(void*), PAGE_EXECUTE_READWRITE, &old)) return false;
    *FEntry = proc;
    VirtualProtect(FEntry, sizeof(void*), old, &old);
    return true;
}

bool TApiHook::Hook(void* newProc) {
    FHooked = false;
    if (FEntry == nullptr) return false;
    FHooked = Store(newProc);
    return FHooked;
}

void TApiHook::Unhook() {
    if (FEntry != nullptr && FHooked) Store(FOriginal);
    FHooked = false;
}

} // namespace kestrin
