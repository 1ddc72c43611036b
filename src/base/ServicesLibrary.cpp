#include "base/ServicesLibrary.h"

namespace kestrin {
namespace {

TSharedLibrary& Module() {
    static TSharedLibrary module;
    return module;
}

} // namespace

bool BindServicesLibrary() {
    if (!Module()) Module() = LoadSharedLibrary(u"Tembrel.dll");
    return static_cast<bool>(Module());
}

void ReleaseServicesLibrary() {
    Module().Unload();
}

const TSharedLibrary& ServicesLibrary() {
    return Module();
}

} // namespace kestrin
