// The commands that analyse the sample or walk its regions: beat detection with a measured tempo, auto-slicing at
// three sensitivities, naming regions after their drums, stepping through the regions, selecting before or after the
// selection, and the loop's type. They reach the sample through the document and the undo ring. Main thread only.
#pragma once

#include "editor/EditorCore.h"

#include <vector>

namespace kestrin {

/// The three auto-slicing sensitivities, by their menu tags.
enum TSliceSensitivity : int { ssDull, ssMedium, ssSharp };

struct TSliceSensitivityItem {
    TSliceSensitivity Tag;
    TStringView Caption;
    TStringView Hint;
    /// s: the detector's two onset weights are 2^s - 1.
    double Sharpness;
};

extern const std::array<TSliceSensitivityItem, 3> SliceSensitivities;

/// "Detect beats": a marker named bar:beat at each beat from the first downbeat on, and the mean tempo. Without the
/// stretching library it says so and changes nothing. Answers whether it ran.
bool DetectBeatsCommand(TEditorCore& editor);

/// Replaces the slice markers of the selection (the whole sample without one) by those detected, and says how many
/// slices there are: "Found 1 slice", "Found 12 slices". Answers that number; nothing for an empty sample.
int AutoSliceCommand(TEditorCore& editor, TSliceSensitivity sensitivity);

/// "Auto rename all": each region named after the drum of its first 200 ms, heard in mono at 44100 Hz.
void AutoRenameRegionsCommand(TEditorCore& editor);

/// Stepping through the regions remembers the one it selected last, so that regions over the same frames all come in
/// turn. One per editor.
struct TRegionStepper {
    int LastRegion = NoRegion;

    /// Selects region `index`; nothing for an index the sample does not have.
    void SelectRegion(TEditorCore& editor, int index);
    /// The region that the selection is, or `NoRegion` (also without a selection or without regions).
    int RegionOfSelection(const TEditorCore& editor) const;
    /// The next (1) or previous (-1) region, round at both ends; region 0 when the selection is none of them.
    void SelectAdjacentRegion(TEditorCore& editor, int direction);
};

/// From the selection's end to the sample's end (`after`), or from its start back to the beginning. Only with one.
void SelectBeforeOrAfter(TEditorCore& editor, bool after);

/// The loop's mode: normal or ping pong.
void SetLoopTypeCommand(TEditorCore& editor, TLoopMode mode);

/// The General MIDI drum names, one a line from key 27 on, as "Data\MIDI\GM Drums.txt" holds them; empty when the
/// file cannot be read.
std::vector<TString> ReadDrumNames(TStringView fileName);
/// The first key that the file names.
inline constexpr int FirstDrumKey = 27;
/// A trigger note's caption: "D2 (Acoustic Snare)", or the bare note name where no drum is named.
TString DrumNoteCaption(int key, const std::vector<TString>& drums);

} // namespace kestrin
