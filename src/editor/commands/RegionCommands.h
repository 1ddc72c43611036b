// The commands on the regions, markers and loop of the editor's sample: those of the region menu, which work on one
// region, and the Regions submenu's. Each stores its undo step, changes the regions in a bracket and tells the owner
// when the set of regions changed. Nothing happens for an index that names no region. Main thread only.
#pragma once

#include "editor/EditorCore.h"

namespace kestrin {

/// The kinds that the Purpose submenu offers, in its order: "Basic", "Beat", "Downbeat", "CD track", "CD index",
/// "Single cycle".
inline constexpr std::array RegionPurposes{TRegionKind::Region, TRegionKind::Beat,  TRegionKind::Downbeat,
                                           TRegionKind::Track,  TRegionKind::Index, TRegionKind::WavetableScan};
/// What "Last hit" assigns: the key of the note heard last, which starts at C5.
inline int LastHitKey = 60;

enum TNewRegion { nrRegion, nrMarker, nrLoop };

/// Whether the index names a region, or the loop while there is one.
bool IsRegionIndex(const TEditorCore& editor, int index);

void SetRegionPurpose(TEditorCore& editor, int index, TRegionKind kind);
void RenameRegion(TEditorCore& editor, int index, const TString& name);
/// The region's info text.
void SetRegionInfo(TEditorCore& editor, int index, const TString& info);
/// -1 for none.
void SetRegionKey(TEditorCore& editor, int index, int key);
/// A marker gets the end that it reaches to; a region becomes a marker.
void ToggleRegionMarker(TEditorCore& editor, int index);
/// Appends a copy named after the region with the next free " #" number.
void CloneRegion(TEditorCore& editor, int index);
void DeleteRegion(TEditorCore& editor, int index);
/// Selects the region's frames, or shows them.
void SelectRegion(TEditorCore& editor, int index);
void ZoomOnRegion(TEditorCore& editor, int index);
/// Over the selection, or the visible part without one; a marker goes to `position` when that is a frame. Answers
/// the new region's index, or `NoRegion` when nothing was added.
int AddRegionAt(TEditorCore& editor, TNewRegion kind, int position, const TString& name);
/// Removes every region and the loop that start or end in the selection.
void DeleteRegionsInSelection(TEditorCore& editor);

/// A quick name or a drum name, as the region menu's item shows it: the "&" go.
void QuickRenameRegion(TEditorCore& editor, int index, const TString& caption);

/// The layouts of "Assign all to", by the items' tags.
enum TKeyLayout {
    klWholeKeyboard,
    klWhiteNotes,
    klBlackNotes,
    klDefault,
    klC5,
    klMPCPads,
    klTriggerFingerPads,
    klPadKontrolPads,
};
/// The key of each of `count` regions in order, from `firstKey` where the layout counts from there; no key is -1.
/// `named` receives the regions that the pad layouts name "Pad #" and their number, when they have no name.
std::vector<int> LayoutKeys(TKeyLayout layout, int count, int firstKey, std::vector<bool>* named = nullptr);
/// Gives every region its key by the layout, as one step.
void AssignAllRegionsTo(TEditorCore& editor, TKeyLayout layout);

/// The grid's fine, medium or coarse step of "Small", "Medium" and "Large grid-slicing".
enum TGridSlice { gsSmall, gsMedium, gsLarge };
/// Replaces the beat markers of the selection (or the whole sample) by unnamed markers a grid step apart from its
/// start. Nothing when the grid has no step.
void GridSliceCommand(TEditorCore& editor, TGridSlice size);
/// Moves the regions' edges to the nearest zero crossings. Only when the sample has regions.
void ZeroCrossCheckRegionsCommand(TEditorCore& editor);
/// Puts the downbeat marker at the selection's start, or the view's. Only for a sample with frames.
void SetFirstDownbeatCommand(TEditorCore& editor);
/// A region for every note that the pitch analyser finds, named after it. Without the analyser it says so and changes
/// nothing.
void DetectPitchRegionsCommand(TEditorCore& editor);

} // namespace kestrin
