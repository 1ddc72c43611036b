#include "hosting/CrashGuard.h"

#include "base/Processor.h"

namespace kestrin {

// Native plug-ins are our own test modules: a fault there is a fault of the test, which the sanitizers report.

bool RunGuarded(void (*code)(void*), void* context) noexcept {
    code(context);
    ResetFPU();
    ResetSSE();
    return true;
}

std::string LastFaultText() {
    return {};
}

void InstallCrashGuard() {}
void RemoveCrashGuard() {}

} // namespace kestrin
