#include "editor/commands/SampleFileCommands.h"

#include "audio/Hooks.h"
#include "audio/formats/SampleLoader.h"
#include "audio/formats/wav/CompressedWAVSample.h"
#include "base/Errors.h"
#include "base/FileNames.h"
#include "base/Progress.h"
#include "editor/SampleEditor.h"
#include "editor/commands/StateFiles.h"
#include "editor/core/Settings.h"
#include "graphics/bitmap/DIB.h"

namespace kestrin {
namespace {

constinit TSampleToolLaunchers Launchers;

// The load starts every amp envelope flat itself.
constexpr TUndoFlags LoadUndoFlags{ufAmpEnvelopes, ufQuiet, ufNoMixdown, ufKeepAllPurpose};

TWAVSample* EditedSample(const TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    return mode && editor.Document.SampleMode() ? &mode->Sample() : nullptr;
}

/// Tells the user, and keeps the chosen folder for the next dialog.
/// What is heard is what gets written: the amp envelopes go into the audio first, as an undo step of their own.
/// A save that is cancelled before it writes leaves them alone.
void MixdownBeforeSaving(TEditorCore& editor) {
    if (TSampleEditor* mode = editor.SampleEditor(); mode && mode->FEditVol.HasMaps()) mode->MixdownAmpEnvelopes();
}

void ReportSave(TEditorCore& editor, TStringView fileName, const TSaveOutcome& outcome) {
    EnvEditorDataFolder(edSample) = ExtractFileDir(fileName);
    editor.Document.ShowHint(outcome.Message);
    ReportProgressText(nullptr, SaveReport(fileName, outcome), 0, 0);
}

/// Compressed WAV: the system's codecs offer their formats, and the copy is encoded before it is written.
TSaveOutcome SaveCompressedWAV(const TWAVSample& sample, TStringView fileName) {
    TCompressedWAVSample copy(sample, true);
    if (!copy.ChooseFormat(false)) return {false, u"Not saved."};
    const THookedWaitCursor busy;
    if (!GuardedOr(false, [&] { return copy.Compress(); })) return {false, u"Failed encoding."};
    return WriteSampleFile(copy, fileName, TSaveKind::WAV, {});
}

/// The options of a save, or why there are none.
struct TAskedOptions {
    std::optional<TExportChoice> Choice; ///< Empty when the user cancelled, or when asking failed.
    TString Failure;
};

/// The options of a save in `kind`: the dialog's when the tools can ask it, and otherwise what the dialog would have
/// offered. Only the user cancels; a dialog that fails says why.
TAskedOptions AskOptions(TEditorCore& editor, TSaveKind kind) {
    if (!SaveKindHasOptions(kind)) return {TExportChoice{}};
    if (!Launchers.AskExportOptions) return {DefaultExportChoice(kind)};
    try {
        return {Launchers.AskExportOptions(editor, kind)};
    } catch (...) {
        return {std::nullopt, u"The export options could not be asked: " + CurrentExceptionMessage()};
    }
}

/// "Saved.", or how many regions failed and the files they should have gone to.
TString RegionExportHint(const TRegionExportResult& result) {
    if (result.NotWritten.empty()) return u"Saved.";
    const int failed = int(result.NotWritten.size());
    TString hint =
        u"Failed saving " + IntToStr(failed) + u" of " + IntToStr(failed + int(result.Written.size())) + u" regions: ";
    // A hint is one line: the first few names say enough.
    constexpr size_t NamesShown = 3;
    for (size_t i = 0; i < std::min(result.NotWritten.size(), NamesShown); ++i)
        hint += (i > 0 ? u", " : u"") + ExtractFileName(result.NotWritten[i]);
    return result.NotWritten.size() > NamesShown ? hint + u", ..." : hint;
}

/// A write of the sample, under the wait cursor.
template <class TWrite>
auto WriteWaiting(TWrite write) {
    const THookedWaitCursor busy;
    return write();
}

} // namespace

void SetSampleToolLaunchers(const TSampleToolLaunchers& launchers) {
    Launchers = launchers;
}

bool ReplaceSelectionByFile(TEditorCore& editor, TStringView fileName) {
    return Launchers.ReplaceSelectionByFile && editor.SampleEditor() &&
           Launchers.ReplaceSelectionByFile(editor, TString(fileName));
}

void ResetSample(TEditorCore& editor) {
    TWAVSample* sample = EditedSample(editor);
    if (!sample) return;
    sample->Reset();
    sample->SetFormat(2, TSampleFormat::Float32);
    sample->SetReadRegions(true);
    editor.Document.SetModified(false);
}

void NewSample(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!EditedSample(editor) || !editor.Undo.SaveSampleUndo(u"new")) return;
    const TEditScope edit(editor.Document, MEUpdate_All);
    ResetSample(editor);
    mode->SampleChanged();
    {
        const TEditScope selection(editor.Document, MEUpdate_Selection);
        editor.View.SetSelection(-1, -1);
    }
    editor.Document.SetModified(false);
}

bool LoadFile(TEditorCore& editor, TStringView fileName) {
    if (TWAVSample* sample = EditedSample(editor)) {
        if (GetSampleFileKind(fileName) == TSampleFileKind::Unknown) return false;
        // The file is read into a sample of its own, so that a load that fails leaves the user's audio, its
        // history and its modified flag as they were.
        TWAVSample loaded;
        loaded.Assign(*sample, {TSamplePart::LoadOptions});
        bool read = false;
        {
            const THookedWaitCursor busy;
            // A loader that throws has failed like one that answers an error.
            read = GuardedOr(false, [&] { return LoadSampleFile(loaded, fileName) == FileOK; });
        }
        AddRecentFile(MRUFiles(), fileName);
        if (!read) {
            editor.Document.ShowHint(u"Error while loading the file.");
            return false;
        }
        if (!editor.Undo.SaveSampleUndo(u"load " + ExtractFileNameNoExt(fileName), LoadUndoFlags)) return false;
        {
            const TEditScope edit(editor.Document, MEUpdate_All);
            // The new audio starts with plain amp envelopes; the undo step keeps the old ones.
            editor.SampleEditor()->FEditVol.ResetMaps(editor.Document.Length(), AllAmpEnvelopes);
            sample->Assign(loaded, AllSampleParts.Without(TSamplePart::CopyData).With(TSamplePart::MoveData));
            editor.SampleEditor()->SampleChanged();
        }
        editor.Document.SetModified(false);
        editor.Document.DoEvent(erFileLoaded);
        return true;
    }
    if (!editor.Document.HasEnvelope() || !SameText(ExtractFileExt(fileName), StateFileExtension)) return false;
    const TEditScope edit(editor.Document, MEUpdate_All);
    const bool loaded = editor.Document.Envelope()->SaveLoadFile(TString(fileName), false);
    editor.Reload(); // Closes the bracket, which the scope then leaves alone.
    return loaded;
}

bool SaveSampleAs(TEditorCore& editor, TStringView fileName, int filterIndex) {
    TWAVSample* sample = EditedSample(editor);
    if (!sample) return false;
    const TSaveKind kind = ChooseSaveKind(fileName, filterIndex);
    const TAskedOptions options = AskOptions(editor, kind);
    if (!options.Failure.empty()) {
        ReportSave(editor, fileName, {false, u"Failed saving. " + options.Failure});
        return false;
    }
    if (!options.Choice) {
        // Cancelled: nothing is written, and nothing is said to be.
        EnvEditorDataFolder(edSample) = ExtractFileDir(fileName);
        return false;
    }
    MixdownBeforeSaving(editor);
    // The codecs' own format dialog comes first, so the compressed kind waits only for its writing.
    const TSaveOutcome outcome =
        kind == TSaveKind::CompressedWAV
            ? SaveCompressedWAV(*sample, fileName)
            : WriteWaiting([&] { return WriteSampleFile(*sample, fileName, kind, *options.Choice); });
    if (outcome.Saved && (kind == TSaveKind::WAV || kind == TSaveKind::CompressedWAV)) {
        sample->SetFileName(fileName);
        editor.Document.SetModified(false);
    }
    ReportSave(editor, fileName, outcome);
    return outcome.Saved;
}

bool SaveSample24Bit(TEditorCore& editor, TStringView fileName) {
    TWAVSample* sample = EditedSample(editor);
    if (!sample) return false;
    MixdownBeforeSaving(editor);
    const TSaveOutcome outcome = WriteWaiting([&] { return ExportSample24Bit(*sample, fileName); });
    ReportSave(editor, fileName, outcome);
    return outcome.Saved;
}

TRegionExportResult ExportSampleRegions(TEditorCore& editor, TStringView chosenFile, TRegionExport mode) {
    TWAVSample* sample = EditedSample(editor);
    if (!sample) return {};
    MixdownBeforeSaving(editor);
    const TRegionExportResult result = WriteWaiting([&] { return ExportRegions(*sample, chosenFile, mode); });
    EnvEditorDataFolder(edSample) = ExtractFileDir(chosenFile);
    editor.Document.ShowHint(RegionExportHint(result));
    return result;
}

bool EditSampleProperties(TEditorCore& editor) {
    if (!Launchers.EditProperties) return false;
    Launchers.EditProperties(editor);
    return true;
}

bool ExportDisplay(TEditorCore& editor, const TString& fileName) {
    constexpr int ExportQuality = 0x10000;
    constexpr TTextFlags DescriptionFlags = TTextFlags(tfLiteral | tfMiddleEllipsis | tfVCenter);
    constexpr int BoldText = 272;
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode) return false;
    const TSize size = editor.Viewport.Size;
    const double scale = editor.Viewport.DisplayScale;
    const int strip = Round(18 * scale - 0.49999997), indent = Round(3 * scale - 0.49999997);
    mode->UpdateSpectrumSettings(false, ExportQuality);
    const TFinally normal([&] { mode->UpdateSpectrumSettings(editor.View.ViewMoving()); });
    return Guarded([&] {
        const TOwned<TDIB> picture = TDIB::CreateSized(size.Width, size.Height + strip, 32, true);
        picture->FillRect(picture->StoreRect(), TARGB(0xFF000000));
        {
            const TClipScope display(*picture, {0, 0, size.Width, size.Height});
            editor.Display.Paint(*picture);
        }
        TQuickFont font;
        font.SetName(u"P_Large");
        font.SetHeight(float(editor.Viewport.Scale(13)));
        picture->DrawText(font, mode->Sample().GetDescription(), {indent, size.Height, size.Width, size.Height + strip},
                          DescriptionFlags, TARGB(0xFFE0E0E0), BoldText);
        picture->SavePNGToFile(fileName);
    });
}

bool LaunchSampleTool(TSampleToolKind tool, TEditorCore& editor) {
    if (!Launchers.RunTool) return false;
    Launchers.RunTool(tool, editor);
    return true;
}

bool AskSpectralMask(TEditorCore& editor, const std::function<void(const TSpectralMaskProcess&)>& accepted) {
    if (!Launchers.AskSpectralMask) return false;
    // The user draws over the dialog with the normal cursor, whatever waits the caller holds; the work after it waits
    // again.
    THookedWaitPause pause;
    return Launchers.AskSpectralMask(editor, [&](const TSpectralMaskProcess& mask) {
        pause.Resume();
        accepted(mask);
    });
}

} // namespace kestrin
