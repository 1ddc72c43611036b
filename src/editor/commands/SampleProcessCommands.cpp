/*
 * The commands that change audio fetch the sample mode, return quietly when it is missing, and
 * pass EditSample an undo name and a callback that does the work on the sample.
 * AcquireNoiseThreshold goes another way: it measures the selection and sets the mode's threshold,
 * without an undo step.
 */
#include "editor/commands/SampleProcessCommands.h"

#include "editor/SampleEditor.h"
#include "editor/commands/SampleCommands.h"

namespace kestrin {

void RunSampleProcessCommand(TEditorCore& editor, TSampleProcess process) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode) return;
    const TSampleProcessItem& item = SampleProcessItems[process];
    int selStart = 0, selEnd = 0;
    // Asked before the edit, because the callback's start and end do not tell whether the user had
    // selected anything; without a selection none is made afterwards.
    const bool selected = mode->GetSelection(selStart, selEnd);
    TSampleProcessResult result;
    const bool done = EditSample(editor, item.UndoName, {}, [&](TWAVSample& sample, int start, int end) {
        if (item.ClickFreeBefore) mode->ClickFreeEdit(item.ClickFreeBefore, start, end);
        result = RunSampleProcess(sample, process, start, end, mode->FNoiseThreshold);
        if (item.ClickFreeAfter) mode->ClickFreeEdit(item.ClickFreeAfter, start, end);
        // A gate that cut noise out leaves the selection over what remains.
        if (result.NewEnd >= 0 && selected) {
            mode->SampleChanged();
            // NewEnd is the last frame kept, and a selection ends after its last frame: start 100
            // and NewEnd 499 select frames 100 to 500.
            editor.View.SetSelection(mode->FramesToTime(start), mode->FramesToTime(result.NewEnd + 1.0));
        }
    });
    if (done && process == spLossyNormalize) editor.Document.ShowHint(LossyNormalizeHint(result.Gain));
}

void NormalizeRegionsCommand(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || mode->Sample().IsEmpty()) return;
    EditSample(editor, u"normalize regions", {}, [](TWAVSample& sample, int, int) { NormalizeRegions(sample); });
}

void DeclickRegionsCommand(TEditorCore& editor, TRegionDeclick how) {
    // Indexed by TRegionDeclick, so the names must stand in the order of its values.
    static constexpr TStringView UndoNames[] = {u"declick in all regions", u"declick out all regions",
                                                u"perfect all regions"};
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || mode->Sample().RegionCount() == 0) return;
    EditSample(editor, UndoNames[how], {}, [how](TWAVSample& sample, int, int) { DeclickRegions(sample, how); });
}

void AcquireNoiseThreshold(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    int start = 0, end = 0;
    if (!mode || !mode->GetSelection(start, end)) return;
    mode->SetNoiseThreshold(NoiseThresholdFromPeak(mode->Sample().GetPeak(start, end)));
    mode->SetViewNoise(true);
}

} // namespace kestrin
