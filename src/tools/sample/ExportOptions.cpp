/*
 * Maps a slider position of the export dialogs to the number the writer gets and to the text
 * beside the slider. The Ogg and WavPack texts are computed from that same number, so the two
 * agree.
 */
#include "tools/sample/ExportOptions.h"

#include "base/Numbers.h"

namespace kestrin {

float ExportQuality(TExportMode mode, int value) {
    const TExportModeInfo& info = ExportModes[mode];
    switch (mode) {
    case emOgg: return -float(value) / info.Max;
    case emWavPack: return value == info.Max ? 0.0f : -float(value);
    case emFlac: return float(value) / info.Max;
    }
    return 0;
}

int ExportBitDepth(TExportMode mode, int item) {
    if (mode != emFlac) return 0;
    return item == 0 ? 16 : item == 1 ? 24 : 0;
}

bool ExportIsLossless(TExportMode mode, int value) {
    return mode == emWavPack && value == ExportModes[mode].Max;
}

TString ExportValueText(TExportMode mode, int value) {
    switch (mode) {
    case emOgg: return FloatToFixed(-ExportQuality(mode, value), 2);
    case emWavPack: {
        // Takes the sign off again: slider 12 gives -12 and "12bits", the top position 25 gives 0
        // and "lossless".
        const int bits = Round(-ExportQuality(mode, value));
        if (bits == 0) return u"lossless";
        return IntToStr(bits) + (bits < 2 ? u"bit" : u"bits");
    }
    case emFlac: return IntToStr(value);
    }
    return {};
}

TString MP3Export::BitrateText(int kbps) {
    return IntToStr(kbps) + u"kbps";
}

} // namespace kestrin
