#include "editor/commands/SampleCommands.h"

#include "audio/Hooks.h"
#include "audio/formats/AudioClipboard.h"
#include "editor/commands/SampleFileCommands.h"

namespace kestrin {

namespace {

// The flag words of the edges' treatment, by what they do.
constexpr int KeepAndDeclick = 0xF41;    // Keep both edges and fade the range's own.
constexpr int JoinAtCut = 0x3C0;         // Crossfade the left edge at a joint, fading at the borders.
constexpr int KeepForJoint = 0x641;      // Keep both edges of a joint.
constexpr int KeepForReplace = 0xE41;    // Keep both edges of a range that is rewritten.
constexpr int MixEdgesBack = 0x640;      // Crossfade the kept edges with the new audio.
constexpr int MixEdgesAtBorders = 0x6C0; // The same, fading at the sample's borders.

constexpr double SilenceMs = 1000;

/// Adds `count` to `end` without passing what the sample can hold.
int EndAfter(const TWAVSample& sample, int start, int64_t count) {
    const int64_t room = int64_t{sample.MaxLength()} - sample.Length();
    return int(start + std::clamp<int64_t>(std::min(count, room), 0, MaxInt) - 1);
}

/// The range as a sample of its own, with its edges faded as a click-free cut would fade them.
std::unique_ptr<TWAVSample> CopyForClipboard(TSampleEditor& mode, int start, int end) {
    auto copy = std::make_unique<TWAVSample>(mode.Sample(), false);
    copy->SetFormat(mode.Sample().Channels(), mode.Sample().Format());
    int to = 0, toEnd = end - start;
    copy->PasteSampleAt(mode.Sample(), start, to, toEnd, TPasteMode::Insert, true);
    // The edges fade as they would in the sample, where its own borders need no fade.
    int flags = KeepAndDeclick & ~(1 << cfClipAtBorders);
    if (start < 1) flags &= ~(1 << cfLeftEdge);
    if (end >= mode.Sample().Length() - 1) flags &= ~(1 << cfRightEdge);
    TClickFree edges;
    edges.FClickFree = mode.ClickFree.FClickFree;
    edges.ClickFreeEdit(flags, *copy, 0, copy->Length() - 1);
    return copy;
}

void ClearSelection(TEditorCore& editor) {
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Selection));
    editor.View.SetSelection(-1, -1);
}

/// Pastes in mode `tag` with the edges kept aside and mixed back in when click-free editing is on.
void PasteInPlace(TSampleEditor& mode, TWAVSample& clip, TSampleEdit tag, int& start, int& end) {
    TWAVSample& sample = mode.Sample();
    const TPasteMode pasteMode = TPasteMode(tag - sePasteInsert);
    if (pasteMode == TPasteMode::Insert) mode.ClickFreeEdit(KeepForJoint, start, start - 1);
    if (pasteMode == TPasteMode::Replace)
        mode.ClickFreeEdit(KeepForReplace, start, EndAfter(sample, start, clip.Length()));
    sample.PasteSample(clip, start, end, pasteMode);
    if (pasteMode != TPasteMode::Mix) mode.ClickFreeEdit(MixEdgesBack, start, end);
}

void Paste(TEditorCore& editor, TSampleEdit tag, bool selected, int& start, int& end) {
    TSampleEditor& mode = *editor.SampleEditor();
    TWAVSample& sample = mode.Sample();
    TWAVSample clip;
    clip.PasteFromClipboard();
    if (clip.IsEmpty()) return;
    sample.MatchFormat(clip, TFormatParts::FromBits(7));
    mode.GetSelection(start, end);
    if (tag == sePasteInsert && !selected) start = sample.Length();
    end = -1;
    if (tag == sePasteMixEnvelope) {
        mode.MixWithEnvelope(clip, start, end);
    } else {
        PasteInPlace(mode, clip, tag, start, end);
    }
    mode.SelectFrames(start, end);
    editor.Document.ShowHint(u"");
}

/// The spectral paste asks for its mask first: a cancelled one leaves the sample, the selection and the history as
/// they were.
void PasteSpectral(TEditorCore& editor) {
    TSampleEditor& mode = *editor.SampleEditor();
    TWAVSample clip;
    clip.PasteFromClipboard();
    if (clip.IsEmpty()) return;
    AskSpectralMask(editor, [&](const TSpectralMaskProcess& mask) {
        const THookedWaitCursor busy;
        const TSampleEditItem& item = SampleEditItems[sePasteMixSpectral];
        if (!editor.Undo.SaveSampleUndo(item.UndoName, item.UndoFlags)) return;
        const TEditScope edit(editor.Document, SampleEditFlags);
        mode.Sample().MatchFormat(clip, TFormatParts::FromBits(7));
        int start = 0, end = 0;
        mode.GetSelection(start, end);
        mode.MixSpectral(clip, start, end, mask);
        mode.SelectFrames(start, end);
        editor.Document.ShowHint(u"");
        mode.SampleChanged();
    });
}

} // namespace

bool CanRunSampleEdit(const TEditorCore& editor, TSampleEdit tag) {
    const TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode()) return false;
    switch (tag) {
    case sePasteInsert:
    case sePasteReplace:
    case sePasteMix:
    case sePasteMixEnvelope:
    case sePasteMixSpectral: return ClipboardHasAudio();
    case seTrim: return editor.Document.Selection().Exists();
    case seDeleteAfterLoop: {
        const TWAVSample& sample = mode->Sample();
        return sample.HasLoop() && sample.Loop().End != MarkerEnd && sample.Loop().End < sample.Length() - 1;
    }
    case seInsertSilence:
    case seGenerateNoise: return true;
    default: return !mode->Sample().IsEmpty();
    }
}

void RunSampleEdit(TEditorCore& editor, TSampleEdit tag) {
    if (!CanRunSampleEdit(editor, tag)) return;
    TSampleEditor& mode = *editor.SampleEditor();
    TWAVSample& sample = mode.Sample();
    mode.ClickFree.FClickFree = editor.Settings.ClickFree;
    int start = 0, end = 0;
    const bool selected = mode.GetSelection(start, end);

    if (tag == sePasteMixSpectral) return PasteSpectral(editor);
    if (tag == seCopy) {
        const THookedWaitCursor busy;
        const std::unique_ptr<TWAVSample> copy = CopyForClipboard(mode, start, end);
        copy->CopyToClipboard(0, copy->Length() - 1);
        return;
    }
    const TSampleEditItem& item = SampleEditItems[tag];
    if (!editor.Undo.SaveSampleUndo(item.UndoName, item.UndoFlags)) return;
    if (!selected && (tag == sePasteInsert || tag == seInsertSilence)) {
        start = sample.Length();
        end = EndAfter(sample, start, std::max(sample.Length(), 1));
    }
    {
        const TEditScope edit(editor.Document, SampleEditFlags);
        const THookedWaitCursor busy;
        switch (tag) {
        case seCut:
        case seDelete:
        case seDeleteAfterLoop:
            if (tag == seDeleteAfterLoop)
                start = sample.Loop().End + 1, end = sample.Length() - 1;
            else
                mode.ClickFreeEdit(KeepAndDeclick, start, end);
            sample.DeleteRange(start, end, tag == seCut);
            if (tag != seDeleteAfterLoop) mode.ClickFreeEdit(JoinAtCut, start, start - 1);
            ClearSelection(editor);
            break;
        case sePasteInsert:
        case sePasteReplace:
        case sePasteMix:
        case sePasteMixEnvelope: Paste(editor, tag, selected, start, end); break;
        case seTrim:
            mode.ClickFreeEdit(KeepForReplace);
            sample.Crop(start, end);
            ClearSelection(editor);
            mode.ClickFreeEdit(MixEdgesAtBorders);
            break;
        case seInsertSilence:
            if (end < start) end = EndAfter(sample, start, Round(sample.MsToFrames(SilenceMs)));
            mode.ClickFreeEdit(KeepForJoint, start, start - 1);
            sample.InsertSilence(start, end);
            mode.ClickFreeEdit(MixEdgesBack, start, end);
            break;
        case seClear:
            mode.ClickFreeEdit(KeepForReplace);
            sample.Silence(start, end);
            mode.ClickFreeEdit(MixEdgesBack);
            break;
        case seGenerateNoise:
            sample.GenerateNoise(start, end, true, 1);
            sample.Normalize(start, end, 1, false, false, true);
            break;
        default: break;
        }
        mode.SampleChanged();
    }
    if (tag == sePasteInsert || tag == sePasteReplace) {
        // The view widens to show what came in.
        IAxisScroller& scroller = editor.Surface.Scroller(axTime);
        const IAxisScroller::TSpan view = scroller.Target();
        scroller.SetViewRange(std::min(mode.FramesToTime(start), view.Start),
                              std::max(mode.FramesToTime(double(end) + 1), view.End()));
    }
}

void UndoMix(TEditorCore& editor, int level, bool spectral) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode) return;
    // The cursor waits over the whole mix, but not over the mask's dialog.
    const THookedWaitCursor busy;
    TWAVSample earlier;
    if (!editor.Undo.RenderUndoLevel(level, earlier)) return editor.Document.ShowHint(u"Could not restore the step");
    if (!spectral) {
        if (!editor.Undo.SaveSampleUndo(u"Undo mix (envelope)", TUndoFlags{ufAmpEnvelopes, ufKeepAllPurpose})) return;
        const TEditScope edit(editor.Document, MEUpdate_All);
        mode->Sample().MatchFormat(earlier, TFormatParts::FromBits(7));
        int start = 0, end = 0;
        mode->MixWithEnvelope(earlier, start, end);
        mode->SampleChanged();
        return;
    }
    earlier.ClearAllRegions();
    AskSpectralMask(editor, [&](const TSpectralMaskProcess& mask) {
        if (!editor.Undo.SaveSampleUndo(u"Undo mix (spectral)")) return;
        const TEditScope edit(editor.Document, MEUpdate_All);
        mode->Sample().MatchFormat(earlier, TFormatParts::FromBits(7));
        int start = 0, end = 0;
        mode->GetSelection(start, end);
        // Only what lay under the selection then is mixed in.
        start = std::min(start, earlier.Length() - 1), end = std::min(end, earlier.Length() - 1);
        if (start < 0) return;
        earlier.Crop(start, end);
        mode->MixSpectral(earlier, start, end, mask);
        mode->SampleChanged();
    });
}

void ReverseSample(TEditorCore& editor) {
    EditSample(editor, u"reverse", {}, [](TWAVSample& sample, int start, int end) { sample.Reverse(start, end); });
}

void ChangeSampleFormat(TEditorCore& editor, int channels, TSampleFormat format) {
    EditSample(editor, u"change format", {},
               [&](TWAVSample& sample, int, int) { sample.ConvertFormat(channels, format, false, true); });
}

} // namespace kestrin
