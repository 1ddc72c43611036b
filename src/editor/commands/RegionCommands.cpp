#include "editor/commands/RegionCommands.h"

#include "editor/core/SampleRegions.h"

namespace kestrin {

namespace {

/// Changes the regions as one undo step, and answers whether it could.
template <class TChange>
bool EditRegions(TEditorCore& editor, TStringView undoName, TChange change, TUndoFlags flags = {}) {
    if (!editor.Undo.SaveUndo(undoName, flags | TUndoFlags(ufSampleProps))) return false;
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Regions), true);
    TSampleRegions regions(editor.SampleEditor()->Sample());
    change(regions, editor.SampleEditor()->Sample());
    return true;
}

TString NameOf(const TEditorCore& editor, int index) {
    return editor.SampleEditor()->Sample().GetRegionName(index);
}

std::pair<double, double> RegionTimes(const TEditorCore& editor, int index) {
    const TSampleEditor& mode = *editor.SampleEditor();
    const TWAVSample& sample = mode.Sample();
    return {mode.FramesToTime(sample.GetRegion(index)->Start),
            mode.FramesToTime(double(sample.GetRegionEnd(index)) + 1)};
}

/// "Kick #2" and "Kick" are both "Kick".
std::string StripHashSuffix(const std::string& name) {
    return name.substr(0, name.find(" #"));
}

} // namespace

bool IsRegionIndex(const TEditorCore& editor, int index) {
    const TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode()) return false;
    const TWAVSample& sample = mode->Sample();
    return index == LoopRegionIndex ? sample.HasLoop() : index >= 0 && index < sample.RegionCount();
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
    if (!IsRegionIndex(editor, index) || index == LoopRegionIndex) return;
    const bool done = EditRegions(editor, u"set trigger note for " + NameOf(editor, index),
                                  [&](TSampleRegions&, TWAVSample& sample) { sample.GetRegion(index)->Key = key; });
    if (done) editor.Document.DoEvent(erRegionsChanged);
}

void ToggleRegionMarker(TEditorCore& editor, int index) {
    if (!IsRegionIndex(editor, index) || index == LoopRegionIndex) return;
    EditRegions(editor, u"change " + NameOf(editor, index), [&](TSampleRegions& regions, TWAVSample& sample) {
        TWAVRegion& region = *sample.GetRegion(index);
        region.End = region.IsMarker() ? sample.GetRegionEnd(index) : MarkerEnd;
        editor.SampleEditor()->FHotRegion = regions.SortRegions(index);
    });
}

void CloneRegion(TEditorCore& editor, int index) {
    if (!IsRegionIndex(editor, index) || index == LoopRegionIndex) return;
    const bool done =
        EditRegions(editor, u"clone " + NameOf(editor, index), [&](TSampleRegions& regions, TWAVSample& sample) {
            TWAVRegion& region = *sample.GetRegion(index);
            if (region.IsMarker()) region.End = sample.GetRegionEnd(index);
            if (region.Name.empty()) region.Name = "Clone";
            TWAVRegion copy = region;
            const std::string base = StripHashSuffix(region.Name);
            const auto taken = [&](const std::string& name) {
                return std::ranges::any_of(sample.Regions(), [&](const TWAVRegion& r) { return r.Name == name; });
            };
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
    editor.SampleEditor()->FHotRegion = NoRegion;
    editor.Document.DoEvent(erRegionsChanged);
}

void SelectRegion(TEditorCore& editor, int index) {
    if (!IsRegionIndex(editor, index)) return;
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

int AddRegionAt(TEditorCore& editor, TNewRegion kind, int position, const TString& name) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode() || mode->Sample().IsEmpty()) return NoRegion;
    const TWAVSample& sample = mode->Sample();
    const auto frameAt = [&](double time) {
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
    editor.Settings.ViewLoop |= kind == nrLoop;
    editor.Settings.ViewRegions |= kind != nrLoop;
    mode->FViewPoints = true;
    return index;
}

void DeleteRegionsInSelection(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode()) return;
    int start = 0, end = 0;
    mode->GetSelection(start, end);
    EditRegions(editor, u"delete regions",
                [&](TSampleRegions&, TWAVSample& sample) { sample.ClearRegionsInRange(start, end, AllRegionKinds); });
    mode->FViewPoints = true;
}

} // namespace kestrin
