#include "base/StartUp.h"

#include "base/Animation.h"
#include "base/Platform.h"
#include "base/Progress.h"
#include "base/ServicesLibrary.h"
#include "base/VectorTable.h"

#include <cstdlib>
#include <utility>

namespace kestrin {

namespace {

/// A host may try again with every instance of a song: each library that fails is named once.
void TellOnce(bool& told, TStringView library, TStringView problem) {
    if (std::exchange(told, true)) return;
    ShowStartUpError(u"Failed to load " + TString(library), TString(library) + u" DLL " + TString(problem));
}

} // namespace

bool StartUpBase() {
    InitSharedFolders();
    StartUpPlatform();
    SetAnimPeriod(std::abs(GetAnimFramePeriod(0)));
    // Both are bound, so that the user hears of each one that fails.
    const bool vectors = BindVectorLibrary();
    const bool services = BindServicesLibrary();
    static bool vectorsTold = false, servicesTold = false;
    if (!vectors) TellOnce(vectorsTold, u"Sarvok", VectorLibraryHandle() ? u"lacks functions!" : u"not found!");
    if (!services) TellOnce(servicesTold, u"Tembrel", u"not found!");
    return vectors && services;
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
