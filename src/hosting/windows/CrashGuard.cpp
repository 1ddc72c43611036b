#include "hosting/CrashGuard.h"

#include "base/Processor.h"
#include "base/windows/Win32.h"

#include <cinttypes>
#include <cstdio>
#include <mutex>

namespace kestrin {

namespace {

// GCC's catch does not see faults, so one vectored handler turns a fault inside a guarded call into a jump back to
// the call's start. The guard of each thread is a plain pointer; the jump buffer lives on the guarded call's frame.
struct TGuard {
    void* Jump[5];
    DWORD Code;
    uintptr_t Address;
};

// Plain pointers, which need no destruction when a thread ends.
thread_local TGuard* CurrentGuard = nullptr;
thread_local DWORD LastCode = 0;
thread_local uintptr_t LastAddress = 0;

std::mutex HandlerLock;
void* Handler = nullptr;
int HandlerUsers = 0;

bool IsFault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_IN_PAGE_ERROR: return true;
    default: return false;
    }
}

[[noreturn]] void JumpBack() {
    TGuard* guard = CurrentGuard;
    __builtin_longjmp(guard->Jump, 1);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* pointers) {
    TGuard* guard = CurrentGuard;
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (guard == nullptr || !IsFault(record.ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
    guard->Code = record.ExceptionCode;
    guard->Address = record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2
                         ? record.ExceptionInformation[1]
                         : reinterpret_cast<uintptr_t>(record.ExceptionAddress);
    // Resumes as if the faulting code had called JumpBack, with the stack aligned as a call leaves it.
    CONTEXT& context = *pointers->ContextRecord;
    context.Rsp = (context.Rsp & ~uintptr_t{15}) - 8;
    context.Rip = reinterpret_cast<uintptr_t>(&JumpBack);
    return EXCEPTION_CONTINUE_EXECUTION;
}

// Kept out of line, so that the jump buffer's frame is this function's own.
__attribute__((noinline)) bool RunInGuard(TGuard& guard, void (*code)(void*), void* context) {
    if (__builtin_setjmp(guard.Jump) != 0) return false;
    code(context);
    return true;
}

const char* FaultName(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "division by zero";
    default: return "fault";
    }
}

} // namespace

bool RunGuarded(void (*code)(void*), void* context) noexcept {
    TGuard guard{};
    TGuard* const outer = CurrentGuard;
    CurrentGuard = &guard;
    const bool finished = RunInGuard(guard, code, context);
    CurrentGuard = outer;
    ResetFPU();
    ResetSSE();
    if (!finished) {
        LastCode = guard.Code;
        LastAddress = guard.Address;
    }
    return finished;
}

std::string LastFaultText() {
    char text[80];
    std::snprintf(text, sizeof text, "%s at %016" PRIXPTR, FaultName(LastCode), LastAddress);
    return text;
}

void InstallCrashGuard() {
    const std::scoped_lock lock(HandlerLock);
    if (HandlerUsers++ == 0) Handler = AddVectoredExceptionHandler(1, OnException);
}

void RemoveCrashGuard() {
    const std::scoped_lock lock(HandlerLock);
    if (--HandlerUsers == 0 && Handler != nullptr) {
        RemoveVectoredExceptionHandler(Handler);
        Handler = nullptr;
    }
}

} // namespace kestrin
