/*
 * Follows a file dragged over a sample, words the hint for it and carries out the drop.
 * TrackSampleDrop keeps the target region in TSampleDropState and mirrors it in the selection;
 * ChooseSampleDrop reads both to pick the action, which DropFileOnSample then performs. The state
 * therefore has to be tracked up to the moment of the drop.
 */
#include "editor/drop/SampleDrop.h"

#include "audio/Hooks.h"
#include "audio/formats/SampleLoader.h"
#include "base/Errors.h"
#include "base/FileNames.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/mouse/SampleMouse.h"

namespace kestrin {

void TrackSampleDrop(TEditorCore& editor, TSampleDropState& state, TPoint position) {
    TSampleEditor* mode = editor.SampleEditor();
    // Shift leaves state.Region as it was, which does no harm to an append, since ChooseSampleDrop
    // tests Shift first.
    if (!mode || !editor.Document.SampleMode() || state.Shift) return;
    int region = NoRegion;
    if (state.Ctrl) {
        const double frame = mode->TimeToFrames(editor.Viewport.PixelToTime(position.X));
        // Rounding down keeps a position left of the start outside the sample: -0.5 becomes frame
        // -1, where truncation would give frame 0.
        region = mode->Sample().RegionIndexAt(SaturateToInt(std::floor(frame)), AllKindsButLoop);
    } else {
        TSampleMouse(editor, *mode, editor.Navigator).HitTestRegion(position);
        region = mode->FHotRegion;
    }
    if (region == NoRegion || !mode->Sample().RegionExists(region)) {
        // Only a selection that this drag made is cleared; while no region has been hit, the
        // user's own selection stays.
        if (state.Region != NoRegion) {
            const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Selection));
            editor.View.SetSelection(-1, -1);
            editor.Document.ShowHint({});
        }
        state.Region = NoRegion;
        return;
    }
    // Moving about within one region neither opens an edit nor sets the selection again.
    if (region != state.Region) {
        const TWAVSample& sample = mode->Sample();
        const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Selection));
        // The region's end is its last frame, so one is added: frames 100 to 199 select 100 up to
        // 200. The sum is made in double, where the largest int cannot overflow.
        editor.View.SetSelection(mode->FramesToTime(sample.GetRegion(region)->Start),
                                 mode->FramesToTime(double(sample.GetRegionEnd(region)) + 1));
    }
    state.Region = region;
}

TSampleDrop ChooseSampleDrop(const TEditorCore& editor, const TSampleDropState& state) {
    if (state.Shift) return TSampleDrop::Append;
    // A region alone is not enough: without a selection the whole sample is replaced.
    if (editor.Document.Selection().Exists() && (state.Ctrl || state.Region != NoRegion))
        return TSampleDrop::ReplaceRegion;
    return TSampleDrop::Replace;
}

TString SampleDropHint(const TEditorCore& editor, const TSampleDropState& state, TStringView fileName) {
    const TSampleEditor* mode = editor.SampleEditor();
    if (!mode) return {};
    const TWAVSample& sample = mode->Sample();
    const TString name = ExtractFileNameNoExt(fileName);
    if (state.Shift) return u"Append " + name + u" to " + sample.GetTitle();
    if (state.Region != NoRegion && sample.RegionExists(state.Region))
        return u"Replace " + sample.GetRegionName(state.Region) + u" by " + name;
    return u"Replace " + sample.GetTitle() + u" by " + name;
}

bool AppendDroppedFile(TEditorCore& editor, TStringView fileName) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode) return false;
    // Reading the file takes as long as joining it on.
    const THookedWaitCursor busy;
    TWAVSample appended;
    // The file is read into a sample of its own before the undo step is saved, so a failed load
    // touches neither the sample nor the undo list.
    if (!GuardedOr(false, [&] { return LoadSampleFile(appended, fileName) == FileOK; })) return false;
    const TString name = ExtractFileNameNoExt(fileName);
    if (!editor.Undo.SaveSampleUndo(u"Append " + name)) return false;
    TWAVSample& sample = mode->Sample();
    // Equal start and end mean an insertion that overwrites nothing. Both are read again below,
    // for the marker and for the selection.
    int start = sample.Length(), end = start;
    {
        const TEditScope edit(editor.Document,
                              TMEUpdate{MEUpdate_Waveform, MEUpdate_Format, MEUpdate_Selection, MEUpdate_Regions});
        // The formats have to agree before the frames are joined.
        sample.MatchFormat(appended, AllFormatParts);
        sample.PasteSample(appended, start, end, TPasteMode::Insert);
        sample.AddRegion(ToUTF8(name), start);
        mode->SampleChanged();
    }
    editor.Document.ShowHint({});
    const double from = mode->FramesToTime(start), to = mode->FramesToTime(end + 1.0);
    {
        // The selection gets a scope of its own, opened after the one for the new waveform has
        // closed.
        const TEditScope selection(editor.Document, TMEUpdate(MEUpdate_Selection));
        editor.View.SetSelection(from, to);
    }
    editor.View.ZoomTo(from, to);
    return true;
}

bool DropFileOnSample(TEditorCore& editor, TStringView fileName, const TSampleDropState& state,
                      const std::function<bool(TEditorCore&, TStringView)>& replaceRegion) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || GetSampleFileKind(fileName) == TSampleFileKind::Unknown) return false;
    switch (ChooseSampleDrop(editor, state)) {
    case TSampleDrop::Append: return AppendDroppedFile(editor, fileName);
    // The function is tested first because calling an empty std::function throws.
    case TSampleDrop::ReplaceRegion: return replaceRegion && replaceRegion(editor, fileName);
    case TSampleDrop::Replace: break;
    }
    return LoadFile(editor, fileName);
}

} // namespace kestrin
