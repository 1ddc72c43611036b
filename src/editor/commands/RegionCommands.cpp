/*
 * Runs the commands on a sample's regions and its loop: assigning keys, slicing, pitch detection,
 * and adding, editing or deleting regions. A command first checks that its target exists, then
 * hands the change to EditRegions, which stores the undo step and runs the change in an edit
 * scope. When EditRegions answers false nothing has changed, and commands that announce
 * erRegionsChanged then keep silent. SelectRegion and ZoomOnRegion leave the regions alone and so
 * go round EditRegions. Indices are positions in a sorted list, so a command that may reorder the
 * list also updates FHotRegion.
 */
#include "editor/commands/RegionCommands.h"

#include "analysis/PitchDetector.h"
#include "audio/Hooks.h"
#include "audio/SampleProcesses.h"
#include "editor/core/SampleRegions.h"

#include <algorithm>

namespace kestrin {

namespace {

/// Changes the regions as one undo step, and answers whether it could.
template <class TChange>
bool EditRegions(TEditorCore& editor, TStringView undoName, TChange change, TUndoFlags flags = {}) {
    // A series over all regions took its step at the start.
    if (!editor.SampleEditor()->FQuickNaming && !editor.Undo.SaveUndo(undoName, flags | TUndoFlags(ufSampleProps)))
        return false;
    // Reached only once the undo step is stored or a running series already has one. The sample
    // editor is used without a null test, so callers must have made it.
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Regions), true);
    TSampleRegions regions(editor.SampleEditor()->Sample());
    change(regions, editor.SampleEditor()->Sample());
    return true;
}

// Commands call this while they build the undo text, before the change runs, so renaming "Kick" to
// "Snare" is listed as "rename Kick".
TString NameOf(const TEditorCore& editor, int index) {
    return editor.SampleEditor()->Sample().GetRegionName(index);
}

std::pair<double, double> RegionTimes(const TEditorCore& editor, int index) {
    const TSampleEditor& mode = *editor.SampleEditor();
    const TWAVSample& sample = mode.Sample();
    // The region's end is its last frame, so one more frame gives the time at which it stops:
    // frames 100 to 199 span the times of 100 and 200. The index must have passed IsRegionIndex.
    return {mode.FramesToTime(sample.GetRegion(index)->Start),
            mode.FramesToTime(double(sample.GetRegionEnd(index)) + 1)};
}

/// "Kick #2" and "Kick" are both "Kick".
std::string StripHashSuffix(const std::string& name) {
    // Cuts at the first " #". Without one, find answers npos and substr returns the whole name.
    return name.substr(0, name.find(" #"));
}

} // namespace

bool IsRegionIndex(const TEditorCore& editor, int index) {
    const TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode()) return false;
    const TWAVSample& sample = mode->Sample();
    // The loop has an index of its own, valid only while the sample has a loop. Commands that
    // cannot work on the loop must refuse that index themselves.
    return index == LoopRegionIndex ? sample.HasLoop() : index >= 0 && index < sample.RegionCount();
}

namespace {

/// The pads' keys in region order; each layout ends at its first negative entry, or after 64.
constexpr int MPCPads[] = {37, 36, 42, 82, 40, 38, 46, 44, 48, 47, 45, 43, 49, 55, 51, 53, 54, 69, 81, 80, 65, 66,
                           76, 77, 56, 62, 63, 64, 73, 74, 71, 39, 52, 57, 58, 59, 60, 61, 67, 68, 70, 72, 75, 78,
                           79, 35, 41, 50, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};
// The closing -1 ends the layout after 16 pads; it is not a key.
constexpr int TriggerFingerPads[] = {36, 38, 40, 37, 50, 48, 45, 41, 56, 39, 42, 46, 49, 57, 51, 53, -1};
constexpr int PadKontrolPads[] = {48, 52, 54, 58, 49, 51, 68, 56, 60, 59, 57, 55, 61, 70, 65, 63, -1};
constexpr int MostPads = 64;
constexpr int HighestAssignedKey = 124;

std::span<const int> PadsOf(TKeyLayout layout) {
    switch (layout) {
    case klMPCPads: return MPCPads;
    case klTriggerFingerPads: return TriggerFingerPads;
    case klPadKontrolPads: return PadKontrolPads;
    default: return {};
    }
}

} // namespace

// Answers one key per region. The comparisons depend on the order of TKeyLayout: layouts before
// klDefault count upwards from the start key, and those from klMPCPads on read a pad table. White
// notes from 60 give 60, 62, 64, 65, because each black key is stepped over before the key is
// stored.
std::vector<int> LayoutKeys(TKeyLayout layout, int count, int firstKey, std::vector<bool>* named) {
    std::vector<int> keys;
    // Gets one entry per region, which turns true only for regions that land on a real pad. The
    // max keeps a negative count from becoming a huge size.
    if (named) named->assign(size_t(std::max(count, 0)), false);
    int key = layout == klDefault ? -1 : layout == klC5 ? 60 : firstKey;
    const std::span<const int> pads = PadsOf(layout);
    bool padsEnded = pads.empty();
    int highestPad = 0;
    for (int j = 0; j < count; ++j) {
        if (layout == klWhiteNotes)
            while (IsBlackKey(key)) ++key;
        if (layout == klBlackNotes)
            while (!IsBlackKey(key)) ++key;
        if (layout >= klMPCPads) {
            // When the pads run out, the remaining regions take rising keys above the highest pad,
            // so they cannot collide with a key from the table.
            if (!padsEnded && (j >= MostPads || j >= int(pads.size()) || pads[size_t(j)] < 0)) {
                padsEnded = true;
                key = highestPad + 1;
            }
            if (padsEnded) {
                ++key;
            } else {
                key = pads[size_t(j)];
                highestPad = std::max(highestPad, key);
                if (named) (*named)[size_t(j)] = true;
            }
        }
        // Keys past the limit all share it: counting up from 123, four regions get 123, 124, 124,
        // 124.
        keys.push_back(std::min(key, HighestAssignedKey));
        if (layout < klDefault) ++key;
    }
    return keys;
}

void AssignAllRegionsTo(TEditorCore& editor, TKeyLayout layout) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode() || mode->Sample().RegionCount() == 0) return;
    const bool done = EditRegions(editor, u"assign all regions to notes", [&](TSampleRegions&, TWAVSample& sample) {
        std::vector<bool> named;
        const std::vector<int> keys = LayoutKeys(layout, sample.RegionCount(), sample.GetFirstRegionKey(), &named);
        for (int j = 0; j < sample.RegionCount(); ++j) {
            TWAVRegion& region = *sample.GetRegion(j);
            region.Key = keys[size_t(j)];
            // A name that the user gave stays; only a nameless region on a pad becomes, say, "Pad
            // #3".
            if (named[size_t(j)] && region.Name.empty()) region.Name = "Pad #" + std::to_string(j + 1);
        }
    });
    if (done) editor.Document.DoEvent(erRegionsChanged);
}

void GridSliceCommand(TEditorCore& editor, TGridSlice size) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode() || mode->Sample().IsEmpty()) return;
    const TEditorGrid& grid = editor.Grids[axTime];
    // Indexed by TGridSlice, so the order here must match that enum: line, beat, bar. A chosen
    // step that is not positive falls back to the beat.
    const double steps[] = {grid.LineStep, grid.BeatSpan, grid.BarSpan};
    const double step = steps[size] > 0 ? steps[size] : grid.BeatSpan;
    // The difference from time 0 turns a span into a number of frames, even if the conversion has
    // an offset. The test below is written as a negation so that NaN is refused too.
    const double frames = mode->TimeToFrames(step) - mode->TimeToFrames(0);
    // A grid without a step would never end.
    if (!(frames >= 1)) return;
    int start = 0, end = 0;
    mode->GetSelection(start, end);
    const THookedWaitCursor busy;
    const bool done = EditRegions(editor, u"grid-slice", [&](TSampleRegions&, TWAVSample& sample) {
        // Old beat regions in the range go first; otherwise slicing twice would pile them up.
        // Clearing after the loop would remove the new slices.
        sample.ClearRegionsInRange(start, end, TRegionKinds{TRegionKind::Beat});
        // The position stays fractional and only each slice is rounded, so errors do not add up.
        // With 100.4 frames from 0 the slices fall on 0, 100, 201 and 301.
        for (double at = start; at <= end; at += frames) sample.AddRegion({}, Round(at));
    });
    if (!done) return;
    mode->SampleChanged();
    editor.Settings.ViewRegions = true;
    mode->ShowPoints();
    editor.Document.DoEvent(erRegionsChanged);
}

void ZeroCrossCheckRegionsCommand(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode() || mode->Sample().RegionCount() == 0) return;
    const bool done = EditRegions(editor, u"zero-cross check all regions",
                                  [](TSampleRegions&, TWAVSample& sample) { ZeroCrossCheckRegions(sample); });
    if (done) editor.Document.DoEvent(erRegionsChanged);
}

void SetFirstDownbeatCommand(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode() || mode->Sample().IsEmpty()) return;
    int position = 0, end = 0;
    // Without a selection the downbeat goes to the start of the view, held inside the sample. The
    // emptiness test above makes Length() - 1 a valid upper bound.
    if (!mode->GetSelection(position, end)) {
        const double view = editor.Surface.Scroller(axTime).Target().Start;
        position = Clamp(SaturateToInt(std::nearbyint(mode->TimeToFrames(view))), 0, mode->Sample().Length() - 1);
    }
    EditRegions(editor, u"set first downbeat",
                [&](TSampleRegions&, TWAVSample& sample) { sample.SetDownbeat(position); });
    editor.Settings.ViewRegions = true;
    mode->ShowPoints();
}

void DetectPitchRegionsCommand(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode() || mode->Sample().IsEmpty()) return;
    const THookedWaitCursor busy;
    float note = 0;
    editor.Document.ShowHint(u"Detecting pitch regions...");
    const bool done = EditRegions(editor, u"detect pitch regions", [&](TSampleRegions&, TWAVSample& sample) {
        // The analyser writes the regions only when it has found the notes.
        note = Make<TPitchDetector>(sample)->Detect(pdWriteRegions);
    });
    // Detect reports failure through special values of the note, so they are compared here. The
    // hint is replaced before `done` is tested, so the progress text does not linger when the edit
    // was refused.
    editor.Document.ShowHint(note == pdNoAnalyser       ? TString(u"The pitch analyser is not installed.")
                             : note == pdAnalyserFailed ? TString(u"The pitch analysis failed.")
                                                        : TString());
    if (!done) return;
    mode->SampleChanged();
    editor.Settings.ViewRegions = true;
    mode->ShowPoints();
    editor.Document.DoEvent(erRegionsChanged);
}

void QuickRenameRegion(TEditorCore& editor, int index, const TString& caption) {
    if (index == LoopRegionIndex) return;
    TString name = caption;
    // Menu captions mark their shortcut letter with an ampersand, so "&Kick" becomes "Kick".
    std::erase(name, u'&');
    RenameRegion(editor, index, name);
}

void SetRegionPurpose(TEditorCore& editor, int index, TRegionKind kind) {
    if (!IsRegionIndex(editor, index)) return;
    EditRegions(editor, u"set region purpose",
                [&](TSampleRegions& regions, TWAVSample&) { regions.RetypeRegion(index, kind); });
}

void RenameRegion(TEditorCore& editor, int index, const TString& name) {
    if (!IsRegionIndex(editor, index)) return;
    EditRegions(editor, u"rename " + NameOf(editor, index),
                [&](TSampleRegions& regions, TWAVSample&) { regions.RenameRegion(index, ToUTF8(name)); });
}

void SetRegionInfo(TEditorCore& editor, int index, const TString& info) {
    if (!IsRegionIndex(editor, index)) return;
    EditRegions(editor, u"rename " + NameOf(editor, index),
                [&](TSampleRegions&, TWAVSample& sample) { sample.GetRegion(index)->Text = ToUTF8(info); });
}

void SetRegionKey(TEditorCore& editor, int index, int key) {
    // The loop passes IsRegionIndex when there is one, so it needs its own refusal here.
    if (!IsRegionIndex(editor, index) || index == LoopRegionIndex) return;
    const bool done = EditRegions(editor, u"set trigger note for " + NameOf(editor, index),
                                  [&](TSampleRegions&, TWAVSample& sample) { sample.GetRegion(index)->Key = key; });
    if (done) editor.Document.DoEvent(erRegionsChanged);
}

void ToggleRegionMarker(TEditorCore& editor, int index) {
    if (!IsRegionIndex(editor, index) || index == LoopRegionIndex) return;
    EditRegions(editor, u"change " + NameOf(editor, index), [&](TSampleRegions& regions, TWAVSample& sample) {
        TWAVRegion& region = *sample.GetRegion(index);
        // Turning a region into a marker overwrites its end. Toggling back does not recall the old
        // length but takes the end that GetRegionEnd gives for the marker.
        region.End = region.IsMarker() ? sample.GetRegionEnd(index) : MarkerEnd;
        // Sorting can move the region, so the hot index comes from the answer, and `region` must
        // not be used afterwards.
        editor.SampleEditor()->FHotRegion = regions.SortRegions(index);
    });
}

void CloneRegion(TEditorCore& editor, int index) {
    if (!IsRegionIndex(editor, index) || index == LoopRegionIndex) return;
    const bool done =
        EditRegions(editor, u"clone " + NameOf(editor, index), [&](TSampleRegions& regions, TWAVSample& sample) {
            TWAVRegion& region = *sample.GetRegion(index);
            // The original changes as well: a marker gets a real end, and a nameless region
            // becomes "Clone", which makes its copy "Clone #2".
            if (region.IsMarker()) region.End = sample.GetRegionEnd(index);
            if (region.Name.empty()) region.Name = "Clone";
            // Copied by value, because push_back may move the regions in memory and leave `region`
            // dangling.
            TWAVRegion copy = region;
            const std::string base = StripHashSuffix(region.Name);
            const auto taken = [&](const std::string& name) {
                return std::ranges::any_of(sample.Regions(), [&](const TWAVRegion& r) { return r.Name == name; });
            };
            // Takes the first free number from 2. With "Kick" and "Kick #2" present, cloning
            // either one gives "Kick #3".
            for (int number = 2;; ++number)
                if (copy.Name = base + " #" + std::to_string(number); !taken(copy.Name)) break;
            sample.Regions().push_back(copy);
            editor.SampleEditor()->FHotRegion = regions.SortRegions(index);
        });
    if (done) editor.Document.DoEvent(erRegionsChanged);
}

void DeleteRegion(TEditorCore& editor, int index) {
    if (!IsRegionIndex(editor, index)) return;
    const bool done = EditRegions(editor, u"delete " + NameOf(editor, index),
                                  [&](TSampleRegions& regions, TWAVSample&) { regions.DeleteRegion(index); });
    if (!done) return;
    // The old index would now name the next region or lie past the end.
    editor.SampleEditor()->FHotRegion = NoRegion;
    editor.Document.DoEvent(erRegionsChanged);
}

void SelectRegion(TEditorCore& editor, int index) {
    if (!IsRegionIndex(editor, index)) return;
    // Stored before the selection moves, as a step for the view alone.
    editor.Undo.SaveUndo(u"select " + NameOf(editor, index), ufView);
    const auto [start, end] = RegionTimes(editor, index);
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Selection));
    editor.View.SetSelection(start, end);
}

void ZoomOnRegion(TEditorCore& editor, int index) {
    if (!IsRegionIndex(editor, index)) return;
    const auto [start, end] = RegionTimes(editor, index);
    editor.View.ZoomTo(start, end);
}

// The new region takes the selection, or without one the visible span. `position` counts only for
// a marker without a selection: a selection from 1000 to 2000 puts the marker at 1000 whatever the
// position, and a negative position means the start of the view. Answers the new index, or
// NoRegion when nothing could be added.
int AddRegionAt(TEditorCore& editor, TNewRegion kind, int position, const TString& name) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode() || mode->Sample().IsEmpty()) return NoRegion;
    const TWAVSample& sample = mode->Sample();
    const auto frameAt = [&](double time) {
        // The view can reach past the sample, so in a sample of 1000 frames a view ending at 1200
        // gives frame 999.
        return Clamp(SaturateToInt(std::nearbyint(mode->TimeToFrames(time))), 0, sample.Length() - 1);
    };
    int start = 0, end = 0;
    if (!mode->GetSelection(start, end)) {
        const IAxisScroller::TSpan view = editor.Surface.Scroller(axTime).Target();
        start = frameAt(view.Start), end = frameAt(view.End());
        if (kind == nrMarker && position >= 0) start = Clamp(position, 0, sample.Length() - 1);
    }
    if (kind == nrMarker) end = MarkerEnd;
    int index = NoRegion;
    EditRegions(
        editor, u"add region",
        [&](TSampleRegions& regions, TWAVSample&) {
            index =
                regions.CreateRegion(kind == nrLoop ? TRegionKind::Loop : TRegionKind::Beat, start, end, ToUTF8(name));
        },
        TUndoFlags(ufQuiet));
    // These only switch a view on: adding a loop shows loops and leaves the regions' switch as it
    // was.
    editor.Settings.ViewLoop |= kind == nrLoop;
    editor.Settings.ViewRegions |= kind != nrLoop;
    mode->ShowPoints();
    return index;
}

void DeleteRegionsInSelection(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode()) return;
    int start = 0, end = 0;
    mode->GetSelection(start, end);
    // Clears every kind of region in the range, unlike slicing, which replaces beats alone.
    EditRegions(editor, u"delete regions",
                [&](TSampleRegions&, TWAVSample& sample) { sample.ClearRegionsInRange(start, end, AllRegionKinds); });
    mode->ShowPoints();
}

} // namespace kestrin
