// What the export option dialogs ask before a sample is saved in a compressed format, apart from their forms.
#pragma once

#include "base/Text.h"

#include <array>

namespace kestrin {

/// The formats that the quality dialog serves, by its mode.
enum TExportMode : int { emOgg, emWavPack, emFlac };

/// One mode of the quality dialog: its form's name, under which its place and value are kept, and its slider.
struct TExportModeInfo {
    TStringView FormName;
    TStringView Caption;
    TStringView Label;
    int Min;
    int Max;
    int Default;
    bool BitDepth; ///< The bit-depth choice is shown.
};

inline constexpr std::array<TExportModeInfo, 3> ExportModes = {{
    {u"MEOggOptionsForm", u"Ogg Vorbis export", u"Quality", 0, 10000, 5000, false},
    {u"MEWVOptionsForm", u"WavPack export", u"Quality", 1, 25, 25, false},
    {u"MEFlacOptionsForm", u"FLAC export", u"Compression level", 0, 8, 5, true},
}};

/// The items of the FLAC dialog's bit-depth choice.
inline constexpr std::array<TStringView, 2> ExportBitDepths = {u"16Bit int", u"24Bit int"};

/// What the dialog hands the writer for a slider value: Ogg -1 .. 0, WavPack 0 for lossless or minus the bits,
/// FLAC 0 .. 1.
float ExportQuality(TExportMode mode, int value);
/// 16 or 24 for FLAC's bit-depth item, 0 for anything else.
int ExportBitDepth(TExportMode mode, int item);
/// The text beside the slider: "0.50", "lossless", "24bits", "1bit", "5".
TString ExportValueText(TExportMode mode, int value);
/// WavPack's slider shows its lossless end in other colours.
bool ExportIsLossless(TExportMode mode, int value);

/// The MP3 dialog: its slider's range in kbit/s and the rates it rests on.
namespace MP3Export {
inline constexpr TStringView FormName = u"MEMP3OptionsForm";
inline constexpr int MinBitrate = 32, MaxBitrate = 320, DefaultBitrate = 160;
inline constexpr std::array<int, 12> StandardBitrates = {40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256};
/// "160kbps".
TString BitrateText(int kbps);
} // namespace MP3Export

} // namespace kestrin
