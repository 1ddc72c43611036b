#include "tools/SharedCurves.h"

#include "envelope/MMap.h"
#include "tools/envelope/FilterTool.h"

namespace kestrin {

namespace {

/// Not a static object: it must go with the layers' shutdown, not with the library's unloading.
TMMap* SharedBlurImpulse = nullptr;

} // namespace

TMMap& BlurImpulse() {
    if (!SharedBlurImpulse) {
        TOwned<TMMap> impulse = Make<TMMap>();
        PrepareFilterImpulse(*impulse);
        SharedBlurImpulse = impulse.release();
    }
    return *SharedBlurImpulse;
}

bool HasBlurImpulse() {
    return SharedBlurImpulse != nullptr;
}

void FreeSharedCurves() {
    if (SharedBlurImpulse) std::exchange(SharedBlurImpulse, nullptr)->Free();
}

} // namespace kestrin
