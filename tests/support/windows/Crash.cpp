#include "support/Base.h"

#include "base/FileNames.h"
#include "base/windows/Win32.h"

#include <cstdio>

namespace kestrin {
namespace {

/// As module and offset, which addr2line turns into a function once the module's preferred base is added.
void PrintAddress(void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    const TString offset = IntToHex(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(module), 1);
    const TString name = module ? ExtractFileName(GetModulePath(module)) : u"?";
    std::printf("    %s\n", ToUTF8(name + u"+0x" + offset).c_str());
}

// Sees a fault before any handler does: Wine and Windows both swallow faults inside some window messages.
LONG CALLBACK EndOnFault(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_INT_DIVIDE_BY_ZERO &&
        code != EXCEPTION_ILLEGAL_INSTRUCTION && code != EXCEPTION_STACK_OVERFLOW)
        return EXCEPTION_CONTINUE_SEARCH;

    std::printf("Crashed with exception %08lX in\n", code);
    PrintAddress(exception->ExceptionRecord->ExceptionAddress);
    void* frames[32];
    for (void* frame : std::span(frames, CaptureStackBackTrace(0, std::size(frames), frames, nullptr)))
        PrintAddress(frame);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

void FailOnCrash() {
    _set_error_mode(_OUT_TO_STDERR);
    AddVectoredExceptionHandler(TRUE, EndOnFault);
}

} // namespace kestrin
