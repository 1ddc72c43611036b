// Files dropped on a sample: what the drop would do, as the hint says while the file is dragged over the display, and
// the drop itself: append the file, replace the sample by it, or replace one region. Main thread only.
#pragma once

#include "editor/EditorCore.h"

namespace kestrin {

/// What a drop on the sample does, decided by the keys held and by the region under the pointer.
enum class TSampleDrop { Replace, Append, ReplaceRegion };

/// The keys that a drop looks at, and the region that it would replace (`NoRegion` for none).
struct TSampleDropState {
    bool Shift = false;
    bool Ctrl = false;
    int Region = NoRegion;
};

/// While a file is held over the display at `position`, in its pixels: the region that it would replace becomes the
/// selection, which is with Ctrl the one over the frame under the pointer and otherwise the one whose tab is under
/// it. Moving off every region clears the selection that an earlier one made. Shift, which appends, finds none.
void TrackSampleDrop(TEditorCore& editor, TSampleDropState& state, TPoint position);

/// Shift appends; a region under the pointer, or Ctrl with a selection, is replaced; otherwise the sample is.
TSampleDrop ChooseSampleDrop(const TEditorCore& editor, const TSampleDropState& state);

/// "Append kick to drums", "Replace drums by kick" or "Replace Snare by kick".
TString SampleDropHint(const TEditorCore& editor, const TSampleDropState& state, TStringView fileName);

/// How the drag asked the file to be taken.
enum class TDropEffect { None, Copy, Move, Link };

/// Appends the file at the sample's end, converted to a common format, behind a marker named after it, and selects and
/// shows what came in: one undo step, "Append " and the name. False, with nothing changed, when it does not load.
bool AppendDroppedFile(TEditorCore& editor, TStringView fileName);

/// Performs the drop of an audio file on the sample. A region's replacement needs the drum stretcher, which
/// `replaceRegion` brings; without one that drop is refused. Answers whether the file was taken in.
bool DropFileOnSample(TEditorCore& editor, TStringView fileName, const TSampleDropState& state,
                      const std::function<bool(TEditorCore&, TStringView)>& replaceRegion = {});

/// A moved file goes to the recycle bin only when it was taken in: a load that failed keeps the user's only copy.
constexpr bool RecycleDroppedFile(TDropEffect effect, bool taken) {
    return effect == TDropEffect::Move && taken;
}

} // namespace kestrin
