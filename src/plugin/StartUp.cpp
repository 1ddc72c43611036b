#include "plugin/StartUp.h"

#include "analysis/StartUp.h"
#include "audio/StartUp.h"
#include "base/Errors.h"
#include "base/StartUp.h"
#include "base/Threads.h"
#include "controls/StartUp.h"
#include "editor/StartUp.h"
#include "forms/Busy.h"
#include "forms/StartUp.h"
#include "graphics/StartUp.h"
#include "hosting/StartUp.h"
#include "plugin/windows/HostHooks.h"
#include "tools/StartUp.h"

#include <iterator>
#include <mutex>

namespace kestrin {

namespace {

struct TLayer {
    bool (*StartUp)();
    void (*ShutDown)(); ///< Also runs after a start-up that failed half way.
};

template <void (*StartUp)()>
bool UnlessItThrows() {
    StartUp();
    return true;
}

/// The layers with process-wide state, lowest first.
constexpr TLayer Layers[] = {
    {StartUpBase, ShutDownBase},
    {UnlessItThrows<StartUpAudio>, ShutDownAudio},
    {UnlessItThrows<StartUpAnalysis>, ShutDownAnalysis},
    {UnlessItThrows<StartUpForms>, ShutDownForms},
    {UnlessItThrows<StartUpGraphics>, ShutDownGraphics},
    {UnlessItThrows<StartUpControls>, ShutDownControls},
    {UnlessItThrows<StartUpEditor>, ShutDownEditor},
    {UnlessItThrows<StartUpHosting>, ShutDownHosting},
    {UnlessItThrows<StartUpTools>, ShutDownTools},
    {UnlessItThrows<StartUpHostHooks>, ShutDownHostHooks},
};

TMutex LayersLock;
size_t LayersStarted = 0;
int LayerUsers = 0;

void ShutDownLayers() {
    while (LayersStarted > 0) Guarded(Layers[--LayersStarted].ShutDown);
}

void ShutDownIfUnused() {
    const std::lock_guard lock(LayersLock);
    if (LayerUsers == 0) ShutDownLayers();
}

} // namespace

bool AcquireLayers() noexcept {
    const std::lock_guard lock(LayersLock);
    while (LayersStarted < std::size(Layers)) {
        if (GuardedOr(false, Layers[LayersStarted++].StartUp)) continue;
        ShutDownLayers();
        return false;
    }
    ++LayerUsers;
    return true;
}

void ReleaseLayers() noexcept {
    const std::lock_guard lock(LayersLock);
    if (--LayerUsers == 0 && !PutOffWhileBusy(ShutDownIfUnused)) ShutDownLayers();
}

} // namespace kestrin
