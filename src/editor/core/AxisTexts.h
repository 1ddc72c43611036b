#pragma once

#include "editor/core/Grids.h"

namespace kestrin {

/// Writes times and levels in the formats of the grids, and builds hints from them.
class TAxisTexts {
public:
    TAxisTexts(const TEditorDocument& document, const TEditorGrids& grids) : FDocument(document), FGrids(grids) {}

    /// The owner's text, if it has one. A length counts its bars and beats from 0, a position from 1.
    TString FormatValue(TAxis axis, double value, bool isLength = false) const;
    /// "002:02:048"
    TString FormatBarBeatTick(double beats, bool isLength) const;
    /// The level in bold, then the prefix and the time.
    TString FormatPointHint(TStringView prefix, double time, double value) const;

    /// These two take a point of the attached envelope.
    TString PointHint(int index) const;
    TString TensionHint(int index) const;
    /// What the attached envelope makes of an input.
    TString ResponseHint(double time) const;

private:
    TString FormatTime(double time, bool isLength) const;

    const TEditorDocument& FDocument;
    const TEditorGrids& FGrids;
};

/// The key on whose column a position of a key axis lies. One that was snapped to a key may fall a rounding error
/// short.
int KeyAtPosition(double position, double keyWidth);

} // namespace kestrin
