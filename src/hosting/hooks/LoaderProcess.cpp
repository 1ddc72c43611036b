#include "hosting/hooks/DllHooks.h"

#include <atomic>

namespace kestrin {

namespace {
std::atomic<bool> LoaderProcess{false};
}

bool IsLoaderProcess() {
    return LoaderProcess;
}

void SetLoaderProcess(bool loader) {
    LoaderProcess = loader;
}

} // namespace kestrin
