/*
 * Keeps one instance of each curve behind a plain pointer: the first call of an accessor makes it,
 * and later calls return the same object. The `Has` functions only look at the pointer, so asking
 * never makes a curve.
 */
#include "tools/SharedCurves.h"

#include "envelope/MMap.h"
#include "tools/audio/EQMap.h"
#include "tools/audio/EQTool.h"
#include "tools/envelope/FilterTool.h"

namespace kestrin {

namespace {

/// Not a static object: it must go with the layers' shutdown, not with the library's unloading.
TMMap* SharedBlurImpulse = nullptr;
// Indexed by the number of the `TEQMode`, which must therefore be 0 or 1.
TMEQMap* SharedEQCurves[2] = {};
TMEQMap* SharedProfileMap = nullptr;
std::vector<float>* SharedNoiseProfile = nullptr;

TMEQMap* MakeEQCurve() {
    TOwned<TMEQMap> made = Make<TMEQMap>();
    PrepareFilterImpulse(*made);
    return made.release();
}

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

TMEQMap& EQCurve(TEQMode mode) {
    // A reference to the slot, so that the assignment below fills the table itself.
    TMEQMap*& curve = SharedEQCurves[int(mode)];
    if (!curve) curve = MakeEQCurve();
    return *curve;
}

bool HasEQCurve(TEQMode mode) {
    return SharedEQCurves[int(mode)] != nullptr;
}

TMEQMap& DenoiseProfileMap() {
    if (!SharedProfileMap) SharedProfileMap = MakeEQCurve();
    return *SharedProfileMap;
}

bool HasDenoiseProfileMap() {
    return SharedProfileMap != nullptr;
}

std::vector<float>& NoiseProfile() {
    if (!SharedNoiseProfile) SharedNoiseProfile = new std::vector<float>;
    return *SharedNoiseProfile;
}

// Ends the life of every reference that the accessors returned. Each pointer is nulled as it is
// given up, so a second call does nothing and a later accessor call makes a fresh object.
void FreeSharedCurves() {
    if (SharedProfileMap) std::exchange(SharedProfileMap, nullptr)->Free();
    delete std::exchange(SharedNoiseProfile, nullptr);
    if (SharedBlurImpulse) std::exchange(SharedBlurImpulse, nullptr)->Free();
    for (TMEQMap*& curve : SharedEQCurves)
        if (curve) std::exchange(curve, nullptr)->Free();
}

} // namespace kestrin
