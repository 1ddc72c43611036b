// The edit and format commands of sample mode. Each works on the selection, or on the whole sample without one, stores
// its undo step first, edits in a bracket, softens the edges when click-free editing is on and has the editor catch up.
// A step that cannot be stored leaves the sample as it is. Without a sample they do nothing. Main thread only.
#pragma once

#include "audio/Hooks.h"
#include "editor/EditorCore.h"

namespace kestrin {

/// The items of the Edit submenu, by their tags.
enum TSampleEdit {
    seCut,
    seCopy,
    sePasteInsert,
    sePasteReplace,
    sePasteMix,
    seTrim,
    seInsertSilence,
    seDeleteAfterLoop,
    seDelete,
    seClear,
    seGenerateNoise,
    sePasteMixEnvelope,
    sePasteMixSpectral,
};

struct TSampleEditItem {
    TSampleEdit Tag;
    TStringView Caption;
    TStringView UndoName; ///< Empty: no step.
    TUndoFlags UndoFlags;
};

/// Captions, undo names and flags of every edit command.
inline constexpr std::array<TSampleEditItem, 13> SampleEditItems{{
    {seCut, u"Cu&t", u"cut", {}},
    {seCopy, u"&Copy", u"", {}},
    {sePasteInsert, u"&Paste insert", u"paste insert", {}},
    {sePasteReplace, u"&Paste replace", u"paste replace", {}},
    {sePasteMix, u"&Paste mix", u"paste mix", {}},
    {seTrim, u"T&rim", u"trim", {}},
    {seInsertSilence, u"&Insert silence", u"insert silence", {}},
    {seDeleteAfterLoop, u"Delete part after &loop", u"delete part after loop", {}},
    {seDelete, u"&Delete", u"delete", {}},
    {seClear, u"Cl&ear", u"clear", {}},
    {seGenerateNoise, u"Generate noise", u"generate noise", {}},
    {sePasteMixEnvelope, u"&Paste mix (envelope)", u"paste mix (envelope)",
     TUndoFlags{ufAmpEnvelopes, ufKeepAllPurpose}},
    {sePasteMixSpectral, u"&Paste mix (spectral)...", u"paste mix (spectral)", {}},
}};

/// Whether the item is enabled: the menu and the shortcuts ask the same.
bool CanRunSampleEdit(const TEditorCore& editor, TSampleEdit tag);
/// Runs it, unless it is disabled.
void RunSampleEdit(TEditorCore& editor, TSampleEdit tag);

/// Mixes the sample as it was at that level of the history into what it is now: over the whole sample through the
/// all-purpose envelope, or over the selection through a spectral mask that the user draws. One undo step.
void UndoMix(TEditorCore& editor, int level, bool spectral);

/// Turns the range round in time.
void ReverseSample(TEditorCore& editor);

/// Converts the data to one or two channels of 16-bit integers or 32-bit floats, normalizing floats that would clip.
void ChangeSampleFormat(TEditorCore& editor, int channels, TSampleFormat format);

/// What an edit of the sample changes: its data, its format, the selection and the regions.
inline constexpr TMEUpdate SampleEditFlags =
    TMEUpdate(MEUpdate_Waveform) | MEUpdate_Format | MEUpdate_Selection | MEUpdate_Regions;

/// A whole edit of the sample: the undo step, the bracket, the wait cursor and the catching up. Nothing without a
/// sample, and nothing when the step cannot be stored.
///
///     EditSample(editor, u"reverse", {}, [](TWAVSample& s, int start, int end) { s.Reverse(start, end); });
template <class TChange>
bool EditSample(TEditorCore& editor, TStringView undoName, TUndoFlags flags, TChange change) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Undo.SaveSampleUndo(undoName, flags)) return false;
    int start = 0, end = 0;
    mode->GetSelection(start, end);
    const TEditScope edit(editor.Document, SampleEditFlags, false);
    {
        const THookedWaitCursor busy;
        change(mode->Sample(), start, end);
    }
    mode->SampleChanged();
    return true;
}

} // namespace kestrin
