// The fonts that are installed on the system. Main thread only.
#pragma once

#include "base/Flags.h"
#include "base/Text.h"

#include <vector>

namespace kestrin {

enum TFaceStyle { fcBold, fcItalic, fcUnderline, fcStrikeout };
using TFaceStyles = TFlags<TFaceStyle>;

struct TFontRecord {
    TString Name;     ///< Without the words for its style.
    TString FileName; ///< As the system lists it: often without a folder.
    TFaceStyles Style;

    bool operator==(const TFontRecord&) const = default;
};
using TFontArray = std::vector<TFontRecord>;

/// Empty until `InitFontClient`.
TFontArray& InstalledFonts();

/// Fills `InstalledFonts` from the system's list.
void BuildFontTable();

/// Adds the faces of one entry of the system's list, such as "Cambria & Cambria Math (TrueType)". Entries for anything
/// but outline fonts add nothing.
void AddFontRecords(TFontArray& fonts, TStringView description, TStringView fileName);

struct TFontMatch {
    const TFontRecord* Font = nullptr; ///< Null when no face has the name.
    bool IsExactStyle = false;
};

/// The face of exactly that name whose style is nearest. Where none is as heavy as the one asked for, the regular face.
TFontMatch FindFontFile(TStringView name, TFaceStyles style, const TFontArray& fonts = InstalledFonts());

} // namespace kestrin
