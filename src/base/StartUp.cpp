#include "base/StartUp.h"

#include "base/Animation.h"
#include "base/Platform.h"
#include "base/Progress.h"
#include "base/ServicesLibrary.h"
#include "base/VectorTable.h"

#include <cstdlib>

namespace kestrin {

bool StartUpBase() {
    InitSharedFolders();
    StartUpPlatform();
    SetAnimPeriod(std::abs(GetAnimFramePeriod(0)));
    return BindVectorLibrary() && BindServicesLibrary();
}

void ShutDownBase() {
    ReleaseAnimTimer();
    ShutDownPlatform();
    ReleaseServicesLibrary();
    ReleaseVectorLibrary();
    ThreadProgress().SetStatusText({});
    SharedFolders() = {};
}

} // namespace kestrin
