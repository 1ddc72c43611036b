#include "hosting/hooks/DllHooks.h"

#include "hosting/hooks/windows/ApiHook.h"

#include <atomic>
#include <memory>
#include <vector>

namespace kestrin {

namespace {

std::vector<std::unique_ptr<TApiHook>> Hooks;

UINT WINAPI QuietSetErrorMode(UINT) {
    return 0;
}
int WINAPI QuietMessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
    return 0;
}
int WINAPI QuietMessageBoxW(HWND, LPCWSTR, LPCWSTR, UINT) {
    return 0;
}
int WINAPI QuietMessageBoxExA(HWND, LPCSTR, LPCSTR, UINT, WORD) {
    return 0;
}
int WINAPI QuietMessageBoxExW(HWND, LPCWSTR, LPCWSTR, UINT, WORD) {
    return 0;
}

void Add(const char* dll, const char* function, HMODULE module, void* replacement) {
    auto hook = std::make_unique<TApiHook>(dll, function, module);
    hook->Hook(replacement);
    Hooks.push_back(std::move(hook));
}

LONG CALLBACK EndOnNullAccess(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2 &&
        record.ExceptionInformation[1] == 0)
        TerminateProcess(GetCurrentProcess(), 0);
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI EndOnUnhandledFault(EXCEPTION_POINTERS* pointers) {
    TerminateProcess(GetCurrentProcess(), pointers ? pointers->ExceptionRecord->ExceptionCode : 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void InstallDllHooks(void* module, bool hookMessageBoxes) {
    const auto handle = static_cast<HMODULE>(module);
    Add("Kernel32.dll", "SetErrorMode", handle, reinterpret_cast<void*>(&QuietSetErrorMode));
    if (!hookMessageBoxes) return;
    Add("User32.dll", "MessageBoxA", handle, reinterpret_cast<void*>(&QuietMessageBoxA));
    Add("User32.dll", "MessageBoxW", handle, reinterpret_cast<void*>(&QuietMessageBoxW));
    Add("User32.dll", "MessageBoxExA", handle, reinterpret_cast<void*>(&QuietMessageBoxExA));
    Add("User32.dll", "MessageBoxExW", handle, reinterpret_cast<void*>(&QuietMessageBoxExW));
}

void RemoveDllHooks() {
    Hooks.clear();
}

void SetCrashGuard(bool installHandler) {
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Added once: a second handler would come before the guard of plug-in calls, which must see their faults first.
    static std::atomic<bool> installed = false;
    if (installHandler && !installed.exchange(true)) {
        AddVectoredExceptionHandler(1, EndOnNullAccess);
        // Whatever else a plug-in's own thread faults on ends the process at once, with no box and no debugger.
        SetUnhandledExceptionFilter(EndOnUnhandledFault);
    }
}

void* ModuleOfAddress(const void* address) {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    return address && GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module) ? module : nullptr;
}

} // namespace kestrin
