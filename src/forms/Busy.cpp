/*
 * Counts the open scopes and holds one postponed shutdown until the count returns to 0.
 */
#include "forms/Busy.h"

#include "base/Errors.h"
#include "base/windows/Win32.h"

#include <utility>

namespace kestrin {
namespace {

int OpenScopes = 0;
void (*PutOff)() = nullptr;

} // namespace

TBusyScope::TBusyScope() {
    ++OpenScopes;
}

TBusyScope::~TBusyScope() {
    // The pointer is cleared before the call, so scopes that open and close during the shutdown do
    // not start it again.
    if (--OpenScopes == 0 && PutOff) Guarded(std::exchange(PutOff, nullptr));
}

bool PutOffWhileBusy(void (*shutDown)()) {
    if (OpenScopes == 0) return false;
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(&OpenScopes), &module);
    PutOff = shutDown;
    return true;
}

} // namespace kestrin
