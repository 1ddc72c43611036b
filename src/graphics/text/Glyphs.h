// The characters of our two symbol fonts, which the scripts in assets/fonts draw.
#pragma once

#include "base/Text.h"

namespace kestrin {

inline constexpr TStringView GlyphFontPreset = u"P_OVGlyphs";
inline constexpr TStringView GlyphFontFile = u"OVGlyphsEx.ovfont";
inline constexpr TStringView CursorFontFile = u"OVCursors.ovfont";

/// The glyph font. Each glyph is one em wide and high, and sharpest at 16 pixels.
enum TGlyphChar : char16_t {
    // Menus
    gcSubmenuArrow = u'a',
    gcCheck = u'b',
    gcEmptyBox = u'c',
    gcDragHandle = u'd',
    gcArrowDown = u'e',
    gcArrowLeft = u'f',
    gcArrowUp = u'g',
    gcPlus = u'h',
    gcMinus = u'i',
    gcRadioRing = u'j',
    gcSquare = u'k',
    gcRadioDot = u'l',

    // Caption bars and dialogs
    gcClose = u'm',
    gcMinimize = u'n',
    gcMaximize = u'o',
    gcRestore = u'p',
    gcCaptionize = u'q',
    gcLink = u'F',
    gcIconPlaceholder = 0xA3,
    gcSearch = 0xF05B,

    // The steps of an arpeggio
    gcTwoForward = 0xF088,
    gcOneForward,
    gcSameStep,
    gcOneBack,
    gcTwoBack,

    // A sample and its envelopes
    gcSample = 0xF09E,
    gcPanEnvelope,
    gcVolumeEnvelope,
    gcStereoEnvelope,
    gcAllPurposeEnvelope,

    // The flags on envelope points
    gcDecayFlag = 0xF0A3,
    gcLoopStartFlag,
    gcSustainFlag,
    gcPreviousFlag,
    gcSameFlag,
    gcNextFlag,

    // The editor's buttons
    gcOptions = 0xF0B0,
    gcUndo,
    gcWaveform,
    gcSpectrum,
    gcNoiseThreshold,
    gcMarkers,
    gcFreeze,
    gcClickFree,
    gcStepEditing,
    gcSnap,
    gcSlide,
    gcPencil,
    gcPower,
    gcSave,
    gcFolder,
    gcPlay,
    gcStop,
    gcReset,

    /// The icons that go with names follow, each at its stored code.
    gcIcons = 0xF400,
};

/// The cursor font. The hot spot is the pixel (0, 1) from a glyph's origin.
enum TCursorChar : char16_t {
    ccCross = u'A',
    ccLeftEdge = u'C',
    ccRightEdge = u'D',
    ccTopEdge = u'E',
    ccBottomEdge = u'F',
    ccSizeWE = u'G',
    ccSizeNS = u'H',
    ccHSplit = u'I',
    ccVSplit = u'J',
    ccTension = u'L',
    ccSizeAll = u'M',
    ccSizeNESW = u'N',
    ccSizeNWSE = u'O',
    ccUpArrow = u'P',
    ccDownArrow = u'Q',
    ccHelp = u'R',
    ccFreeSpace = u'T',
    ccHand = u'U',
    ccZoom = u'V',
    ccCollapse = u'W',
    ccPoint = u'X',
    ccArrow = u'Z',
    ccPencil = u'a',
    ccForbidden = u'l',
    ccPicker = u'm',
    ccDragMove = u'n',
    ccDragLink = u'o',
    ccDragCopy = u'p',
    ccNoDrop = u'q',
    ccDragMany = u's',
    ccText = u't',
    ccTouch = u'u',
    ccWait = u'v',
};

/// One glyph as a caption.
inline TString GlyphText(int character) {
    return TString(1, static_cast<char16_t>(character));
}

} // namespace kestrin
