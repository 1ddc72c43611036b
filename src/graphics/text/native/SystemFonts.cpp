// The native build has no installed fonts, so that its pictures are the same on every machine.
#include "graphics/text/SystemFonts.h"

#include "base/Errors.h"
#include "base/SharedLibrary.h"

namespace kestrin {

std::vector<TSystemFontEntry> ReadSystemFontList() {
    return {};
}

TString GetSystemFontsFolder() {
    return GetModuleFolder() + u"Fonts\\";
}

std::string ToLibraryPath(TStringView fileName) {
    return ToUTF8(ReplaceAll(fileName, u"\\", u"/"));
}

void ReportMissingFontLibrary() {
    DebugOutput(u"Tembrel DLL not found!");
}

} // namespace kestrin
