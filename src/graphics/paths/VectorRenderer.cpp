/*
 * Creates path renderers through a factory bound at run time, and adjusts their resolution to the
 * stored density.
 */
#include "graphics/paths/VectorRenderer.h"

#include "base/Errors.h"
#include "base/VectorTable.h"

#include <atomic>

namespace kestrin {
namespace {

constinit decltype(&AggCreateInstance) Factory = nullptr;
constinit std::atomic<float> Density = 96;

} // namespace

bool BindVectorRenderer() {
    return VectorLibraryHandle().Bind(Factory, "AggCreateInstance");
}

void ReleaseVectorRenderer() {
    Factory = nullptr;
}

void SetRendererDensity(float pixelsPerInch) {
    Density = pixelsPerInch;
}

TPathRenderer& CreateVectorRenderer(void* owner) {
    TPathRenderer* renderer = Factory ? Factory(owner) : nullptr;
    if (!renderer) throw EError(u"The path renderer is not available");
    // Only densities above 144 pixels per inch change anything: 192 gives 128 here and a
    // resolution of 1.5; 288 gives 192 and 1.
    if (const double density = Density * 2.0 / 3; density > 96) renderer->SetResolution(192 / density);
    return *renderer;
}

} // namespace kestrin
