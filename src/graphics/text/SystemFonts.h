// What the font client needs of the platform.
#pragma once

#include "base/Text.h"

#include <vector>

namespace kestrin {

struct TSystemFontEntry {
    TString Description;
    TString FileName;
};

std::vector<TSystemFontEntry> ReadSystemFontList();

/// With a trailing backslash.
TString GetSystemFontsFolder();

/// A file name as the services library opens it.
std::string ToLibraryPath(TStringView fileName);

void ReportMissingFontLibrary();

} // namespace kestrin
