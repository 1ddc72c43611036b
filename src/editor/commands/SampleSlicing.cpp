/*
 * The commands fetch the sample mode, save an undo step and make their change inside a TEditScope,
 * which tells the document what to update. When the undo step is refused they leave the sample as
 * it was. Beat detection, slicing and renaming share the check for a sample with frames, and the
 * first two end by making the regions visible. Stepping through regions changes just the
 * selection, and the stepper's LastRegion carries its place from one call to the next.
 */
#include "editor/commands/SampleSlicing.h"

#include "analysis/BeatDetector.h"
#include "analysis/SpectralPrint.h"
#include "analysis/TempoDetector.h"
#include "audio/Hooks.h"
#include "base/Files.h"
#include "base/Progress.h"
#include "editor/SampleEditor.h"

#include <cmath>
#include <sstream>

namespace kestrin {

// Indexed by sensitivity in AutoSliceCommand, so the rows must stay in the order of the tags. The
// sharpness values give weights of about 0.26, 1 and 2.18.
const std::array<TSliceSensitivityItem, 3> SliceSensitivities = {{
    {ssDull, u"&Dull auto-slicing", u"Auto-slice with dull sensitivity", 0.33},
    {ssMedium, u"&Medium auto-slicing", u"Auto-slice with medium sensitivity", 1.0},
    {ssSharp, u"&Sharp auto-slicing", u"Auto-slice with sharp sensitivity", 1.67},
}};

namespace {

constexpr TUndoFlags RegionUndo{ufSampleProps};

// Null outside sample mode and for an empty sample, so that one test covers each precondition of
// the callers.
TSampleEditor* ModeWithFrames(const TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    return mode && editor.Document.SampleMode() && !mode->Sample().IsEmpty() ? mode : nullptr;
}

/// Shows the regions, which the command has just made or changed.
void ShowRegions(TEditorCore& editor, TSampleEditor& mode) {
    editor.Settings.ViewRegions = true;
    mode.ShowPoints();
    editor.Document.DoEvent(erRegionsChanged);
}

} // namespace

bool DetectBeatsCommand(TEditorCore& editor) {
    TSampleEditor* mode = ModeWithFrames(editor);
    if (!mode) return false;
    TTempoDetector detector(mode->Sample());
    // Tested before SaveUndo, so that a missing library leaves no undo step that undoes nothing.
    if (!detector.HasTracker()) {
        editor.Document.ShowHint(u"Beat detection needs the stretching library, which is missing.");
        return false;
    }
    if (!editor.Undo.SaveUndo(u"detect beats", RegionUndo)) return false;
    {
        const THookedWaitCursor busy;
        ThreadProgress().SetStatusText(u"Detecting beats...");
        {
            // The inner block ends the edit before the hint and the region event below, while the
            // wait cursor lasts a little longer.
            const TEditScope edit(editor.Document, TMEUpdate{MEUpdate_Format, MEUpdate_Regions}, true);
            detector.Detect(TTempoMarkers::BarsBeats);
            mode->SampleChanged();
        }
        editor.Document.ShowHint({});
    }
    ShowRegions(editor, *mode);
    return true;
}

int AutoSliceCommand(TEditorCore& editor, TSliceSensitivity sensitivity) {
    TSampleEditor* mode = ModeWithFrames(editor);
    if (!mode || !editor.Undo.SaveUndo(u"auto-slice", RegionUndo)) return 0;
    TWAVSample& sample = mode->Sample();
    TBeatDetector detector;
    const float weight = float(std::exp2(SliceSensitivities[sensitivity].Sharpness) - 1);
    detector.LowWeight = detector.HighWeight = weight;
    {
        const THookedWaitCursor busy;
        ThreadProgress().SetStatusText(u"Slicing...");
        // The analysis hears the whole sample; the selection limits just where ApplyMarkers puts
        // its markers.
        detector.Analyze(sample);
        detector.FindSlices();
        int start = 0, end = 0;
        mode->GetSelection(start, end);
        const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Regions));
        detector.ApplyMarkers(sample, start, end);
    }
    // Counts the regions of the whole sample, so with a selection those outside it are included.
    const int count = sample.RegionCount();
    editor.Document.ShowHint(u"Found " + IntToStr(count) + u" slice" + (count > 1 ? u"s" : u""));
    mode->SampleChanged();
    ShowRegions(editor, *mode);
    return count;
}

// Works on a converted copy and brings back nothing but the names, matched by index. The copy's
// frame positions belong to another sample rate and would not fit the original.
void AutoRenameRegionsCommand(TEditorCore& editor) {
    TSampleEditor* mode = ModeWithFrames(editor);
    if (!mode) return;
    const THookedWaitCursor busy;
    TWAVSample& sample = mode->Sample();
    ThreadProgress().SetStatusText(u"Detecting...");
    // The drums are told apart in mono at one rate, whatever the sample's.
    TWAVSample heard(sample, true);
    heard.ConvertFormat(1, TSampleFormat::Float32);
    heard.SetSampleRate(TSpectralPrint::Rate, TSpectralPrint::ResampleQuality);
    RenameRegionsByDrum(heard);
    // Saved after the slow analysis and before the first name is written, so a refusal still finds
    // the sample unchanged.
    if (!editor.Undo.SaveUndo(u"Auto rename", RegionUndo)) return;
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Regions), true);
    const int count = std::min(heard.RegionCount(), sample.RegionCount());
    for (int i = 0; i < count; ++i) sample.Regions()[size_t(i)].Name = heard.Regions()[size_t(i)].Name;
}

void TRegionStepper::SelectRegion(TEditorCore& editor, int index) {
    editor.Document.DoEvent(erBeforeChange);
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || index < 0 || index >= mode->Sample().RegionCount()) return;
    LastRegion = index;
    const TWAVSample& sample = mode->Sample();
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Selection));
    // A region's end is its last frame, hence the added one: a region from frame 0 to 99 selects 0
    // to 100.
    editor.View.SetSelection(mode->FramesToTime(sample.GetRegion(index)->Start),
                             mode->FramesToTime(sample.GetRegionEnd(index) + 1.0));
}

// Tries LastRegion before searching. If regions 2 and 3 cover the same frames, a search by frames
// gives the same answer for both, and stepping on from 3 could fall back to 2 and go round between
// them for good.
int TRegionStepper::RegionOfSelection(const TEditorCore& editor) const {
    const TSampleEditor* mode = editor.SampleEditor();
    int start = 0, end = 0;
    if (!mode || !mode->GetSelection(start, end) || mode->Sample().RegionCount() == 0) return NoRegion;
    const TWAVSample& sample = mode->Sample();
    // The regions may have changed since LastRegion was stored, so the index is checked before
    // GetRegion uses it.
    const bool lastValid =
        (LastRegion == LoopRegionIndex && sample.HasLoop()) || (LastRegion >= 0 && LastRegion < sample.RegionCount());
    if (lastValid && sample.GetRegion(LastRegion)->Start == start && sample.GetRegionEnd(LastRegion) == end)
        return LastRegion;
    TRegionKinds kinds = AllRegionKinds;
    kinds.Exclude(TRegionKind::Loop);
    return sample.FindRegion(start, end, kinds);
}

void TRegionStepper::SelectAdjacentRegion(TEditorCore& editor, int direction) {
    editor.Document.DoEvent(erBeforeChange);
    const TSampleEditor* mode = editor.SampleEditor();
    if (!mode) return;
    const int count = mode->Sample().RegionCount();
    if (count == 0) return;
    const int current = RegionOfSelection(editor);
    // Adding a multiple of count leaves the remainder alone but keeps the dividend positive, since
    // % of a negative number is not positive in C++. With 4 regions, back from region 0 gives (0 +
    // 4096 - 1) % 4 = 3.
    SelectRegion(editor, current == NoRegion ? 0 : (current + count * 1024 + direction) % count);
}

void SelectBeforeOrAfter(TEditorCore& editor, bool after) {
    // A copy, so both bounds are still the old ones when the new selection is set.
    const TSelection selection = editor.Document.Selection();
    if (!selection.Exists() || !editor.Undo.SaveUndo(u"select", TUndoFlags{ufView})) return;
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Selection));
    if (after)
        editor.View.SetSelection(selection.End, editor.Document.Length());
    else
        editor.View.SetSelection(0, selection.Start);
}

void SetLoopTypeCommand(TEditorCore& editor, TLoopMode mode) {
    TSampleEditor* sampleMode = editor.SampleEditor();
    if (!sampleMode || !editor.Undo.SaveUndo(u"set loop type", RegionUndo)) return;
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Regions));
    sampleMode->Sample().SetLoopMode(mode);
}

// A name's position is its key, so blank lines are kept as empty names; dropping one would shift
// each drum after it.
std::vector<TString> ReadDrumNames(TStringView fileName) {
    std::vector<TString> names;
    std::istringstream text;
    if (!OpenTextForRead(text, fileName)) return names;
    for (std::string line; std::getline(text, line);) {
        // getline stops at the line feed, and the carriage return of a Windows line ending would
        // otherwise stay in the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        names.push_back(FromUTF8(line));
    }
    return names;
}

TString DrumNoteCaption(int key, const std::vector<TString>& drums) {
    // Key 38 gives index 11, the twelfth line. Keys below the first or past the list's end get the
    // bare note name.
    const int index = key - FirstDrumKey;
    if (index < 0 || index >= int(drums.size())) return KeyName(key);
    return KeyName(key) + u" (" + drums[size_t(index)] + u")";
}

} // namespace kestrin
