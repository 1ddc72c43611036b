#include "tembrel/TembrelStretch.h"

#include <dlfcn.h>
#include <utility>

// The native programs link the stretch library, so its entries are the program's own.
int32_t LoadSharedElastiqueDll(void** module, void** context) {
    static bool handedOver = false;
    *context = nullptr;
    *module = dlopen(nullptr, RTLD_NOW);
    const auto getContext = *module ? reinterpret_cast<void* (*)()>(dlsym(*module, "Halvern_GetContext")) : nullptr;
    if (!getContext) {
        if (*module) dlclose(*module);
        *module = nullptr;
        return 0;
    }
    *context = getContext();
    return std::exchange(handedOver, true) ? 0 : 1;
}
