#include "base/ServicesLibrary.h"

#include "base/Platform.h"

namespace kestrin {
namespace {

TSharedLibrary& Module() {
    static TSharedLibrary module;
    return module;
}

} // namespace

bool BindServicesLibrary() {
    if (!Module()) Module() = LoadSharedLibrary(u"Tembrel.dll");
    if (!Module()) ShowStartUpError(u"Failed to load Tembrel", u"Tembrel DLL not found!");
    return static_cast<bool>(Module());
}

void ReleaseServicesLibrary() {
    Module().Unload();
}

const TSharedLibrary& ServicesLibrary() {
    return Module();
}

} // namespace kestrin
