#include "hosting/hooks/DllHooks.h"

namespace kestrin {

// There are no import tables to patch and no fault boxes to silence here.

void InstallDllHooks(void*, bool) {}
void RemoveDllHooks() {}
void SetCrashGuard(bool) {}
void* ModuleOfAddress(const void*) {
    return nullptr;
}

} // namespace kestrin
