// The sample's file commands: a new sample, loading a file, saving it in one of six formats or as 24-bit WAV, exporting
// every region, and the properties. They reach the sample through the editor's document and undo ring; the file
// dialog has been answered by the caller, and the option dialogs and the properties, which live with the tools, are
// reached through the launchers that the tools hand in. Main thread only.
#pragma once

#include "editor/EditorCore.h"
#include "editor/commands/SampleFiles.h"
#include "editor/commands/ToolLauncher.h"

namespace kestrin {

/// What the tools' dialogs do for the file commands.
struct TSampleToolLaunchers {
    /// The options of a save in `kind`; empty when the user closed the dialog, which cancels the save.
    std::optional<TExportChoice> (*AskExportOptions)(TEditorCore& editor, TSaveKind kind) = nullptr;
    /// "Edit properties...", whole.
    void (*EditProperties)(TEditorCore& editor) = nullptr;
    /// Opens an audio tool's dialog on the sample.
    void (*RunTool)(TSampleToolKind tool, TEditorCore& editor) = nullptr;
    /// The spectral mask's dialog, without a preview; see `AskSpectralMask`.
    bool (*AskSpectralMask)(TEditorCore& editor,
                            const std::function<void(const TSpectralMaskProcess&)>& accepted) = nullptr;
    /// "Drop replace drum": the file takes the selection's place through the drum stretcher; whether it did.
    bool (*ReplaceSelectionByFile)(TEditorCore& editor, const TString& fileName) = nullptr;
};

/// The tools hand theirs in at start-up and take them back with an empty set at shutdown.
void SetSampleToolLaunchers(const TSampleToolLaunchers& launchers);

/// The selection's audio replaced by a file, through the tools; false, with nothing changed, without them.
bool ReplaceSelectionByFile(TEditorCore& editor, TStringView fileName);

/// An empty stereo sample of 32-bit floats, with nothing selected, as one undo step "new".
void NewSample(TEditorCore& editor);

/// The sample back to the state of a new one: empty, stereo 32-bit floats, reading regions, not modified.
void ResetSample(TEditorCore& editor);

/// Loads a file into the edited sample, or a state file into the edited envelope. A file that fails to load, or whose
/// loader throws, leaves an empty sample and says so; its undo step brings the old sample back. Every file that was
/// tried goes to the front of the recent files. Nothing happens for an extension that no loader knows. Answers
/// whether the file was taken in.
bool LoadFile(TEditorCore& editor, TStringView fileName);

/// Saves the sample under the name that the save dialog gave, with its filter: the option dialog first for the
/// compressed formats, whose Cancel writes nothing. Only plain and compressed WAV make the file the sample's own.
/// It tells the user what really happened, and answers whether the file was written.
bool SaveSampleAs(TEditorCore& editor, TStringView fileName, int filterIndex);

/// Writes the sample as 24-bit WAV, an export that leaves its file name alone.
bool SaveSample24Bit(TEditorCore& editor, TStringView fileName);

/// Writes every region as a file of its own beside `chosenFile`, under safe and unique names.
TRegionExportResult ExportSampleRegions(TEditorCore& editor, TStringView chosenFile, TRegionExport mode);

/// Writes a PNG picture of the display as it is, at its finest, with the sample's description in a strip below.
/// False, having written nothing, when that fails.
bool ExportDisplay(TEditorCore& editor, const TString& fileName);

/// Runs the properties dialog; false while the tools have handed in no launcher.
bool EditSampleProperties(TEditorCore& editor);

/// Opens an audio tool; false while the tools have handed in no launcher.
bool LaunchSampleTool(TSampleToolKind tool, TEditorCore& editor);

/// Lets the user draw a spectral mask and, on Accept, calls `accepted` with it while the dialog still holds its
/// curve. False, having called nothing, when the user cancels or the tools have handed in no launcher.
bool AskSpectralMask(TEditorCore& editor, const std::function<void(const TSpectralMaskProcess&)>& accepted);

} // namespace kestrin
