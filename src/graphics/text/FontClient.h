// What all fonts share: the services library, the font folders and the presets. Main thread only.
#pragma once

#include "base/Text.h"
#include "tembrel/TembrelFonts.h"

#include <memory>
#include <vector>

namespace kestrin {

class TQuickFont;

/// Binds the library, reads the installed fonts and builds the presets; a second call does nothing. A missing library
/// is reported to the user, and text is then neither drawn nor measured.
void InitFontClient();
/// Undoes that. Fonts that are still alive work again after the next `InitFontClient`.
void DoneFontClient();

/// The system's font folder, then our own "Artwork\Fonts". Each ends in a backslash.
std::span<const TString> FontFolders();
/// The full name of a font file that may lack its ".ttf" or its folder. A file that is not where the name says is
/// looked for in both folders. Without a match the result lies in the system's folder.
TString ResolveFontFile(TStringView name);

std::span<const std::unique_ptr<TQuickFont>> FontPresets();
/// The preset's index, ignoring case, or -1.
int FindFontPreset(TStringView name);
/// Adds a preset, or replaces the one of its name.
void RegisterFontPreset(std::unique_ptr<TQuickFont> preset);
/// Registers the toolkit's presets.
void BuildFontPresets();

/// Null without the library.
TFontObject* AcquireFontObject(TStringView fileName, const TQFFontParams& params);
/// Changes whenever the library is bound or let go. Font objects of another epoch must not be touched.
int FontLibraryEpoch();

} // namespace kestrin
