/*
 * Puts the editor's questions to the user through prompts, file dialogs and the clipboard, and
 * returns the answers as optionals. The prompts that return an answer from a dialog take a weak
 * reference to the frame before they open, and test it afterwards before handing anything back.
 * Values needed after a dialog closes therefore have to be locals, not members.
 */
#include "editor/windows/EditorPrompts.h"

#include "base/Errors.h"
#include "controls/dialogs/FavOpenDialog.h"
#include "controls/dialogs/NameEdit.h"
#include "editor/commands/ToolLauncher.h"
#include "editor/windows/MEnvEditor.h"
#include "forms/application/ClipboardTools.h"
#include "forms/controls/ControlTools.h"

namespace kestrin {

namespace {

// The result may be a TFavSaveDialog behind the base type; AskFileName finds that out again with a
// cast. Saving confirms an overwrite, while opening insists on an existing file.
TOwned<TFavOpenDialog> MakeFileDialog(const TFileQuestion& question) {
    if (question.Kind == faSaveState) {
        TOwned<TFavOpenDialog> dialog = Make<TFavSaveDialog>(nullptr);
        dialog->Options = {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing};
        return dialog;
    }
    TOwned<TFavOpenDialog> dialog = Make<TFavOpenDialog>(nullptr);
    dialog->Options = {ofFileMustExist, ofEnableSizing};
    return dialog;
}

} // namespace

std::optional<double> TFramePrompts::EditFloatValue(double value) {
    const TWeak<TObject> frame(&FFrame);
    const double typed = kestrin::EditFloatValue(value);
    if (!frame) return std::nullopt;
    return typed;
}

std::optional<TString> TFramePrompts::EditName(const TString& title, const TString& name) {
    const TWeak<TObject> frame(&FFrame);
    TString typed = name;
    const bool accepted = kestrin::EditNameAt(AtPointer, AtPointer, title, typed);
    if (!frame || !accepted) return std::nullopt;
    return typed;
}

std::optional<TString> TFramePrompts::EditNameAt(TPoint displayPoint, const TString& title, const TString& name) {
    auto* editor = dynamic_cast<TMEnvEditor*>(&FFrame);
    // Without an editor display there is nothing to convert the point with, so the prompt opens at
    // the pointer instead.
    if (!editor || !editor->EnvVisual) return EditName(title, name);
    // Converted before the prompt opens, because the display may be gone once it closes.
    const TPoint screen = editor->EnvVisual->ClientToScreen(displayPoint);
    const TWeak<TObject> frame(&FFrame);
    TString typed = name;
    const bool accepted = kestrin::EditNameAt(screen.X, screen.Y, title, typed);
    if (!frame || !accepted) return std::nullopt;
    return typed;
}

void TFramePrompts::CopyNumber(double value) {
    CopyNumberToClipboard(value);
}

std::optional<double> TFramePrompts::PasteUnitValue() {
    double value = 0;
    if (!kestrin::PasteUnitValue(value)) return std::nullopt;
    return value;
}

void TFramePrompts::ShowError(const TString& titleAndText) {
    MessageBoxFromHint(titleAndText, MB_OK | MB_ICONERROR);
}

std::optional<TString> TFramePrompts::AskFileName(const TFileQuestion& question) {
    const TOwned<TFavOpenDialog> dialog = MakeFileDialog(question);
    dialog->Filter = TString(question.Filter);
    dialog->FilterIndex = question.FilterIndex;
    dialog->DefaultExt = TString(question.DefaultExtension);
    dialog->InitialDir = question.Folder;
    dialog->FileName = question.FileName;
    // A preview that fails leaves the live envelope as it was, and the dialog open.
    auto preview = [&question, &dialog = *dialog](TObject*) { Guarded([&] { question.OnSelect(dialog.FileName); }); };
    // The handler refers to the local `preview`, which has to stay alive until Execute returns.
    if (question.OnSelect) dialog->OnSelectionChange = Borrow(preview);

    // Joined now because FRegistryKey is a reference to a string that may go with the frame. The
    // two parts are put together without a separator, so one of them has to bring it.
    const TString favorites = FRegistryKey.empty() ? TString() : FRegistryKey + TString(question.FavoritesSubKey);
    if (!favorites.empty()) dialog->FavFromRegistry(HKEY_CURRENT_USER, favorites);
    // From here on only what lives on the stack: the frame, and this with it, may be gone.
    const TWeak<TObject> frame(&FFrame);
    const bool accepted = dialog->Execute();
    // Runs after a cancel too, so changes to the favourites are kept whatever the answer.
    if (!favorites.empty()) dialog->FavToRegistry(HKEY_CURRENT_USER, favorites);
    // The caller's filter index is written after this test, so it stays untouched on a cancel, an
    // empty name or a lost frame.
    if (!frame || !accepted || dialog->FileName.empty()) return std::nullopt;
    if (question.ChosenFilterIndex) {
        // The type that the list showed, not the one that a typed extension implies: the command weighs both.
        const auto* save = dynamic_cast<const TFavSaveDialog*>(dialog.get());
        *question.ChosenFilterIndex = save ? save->ChosenType() : dialog->FilterIndex;
    }
    return dialog->FileName;
}

void TFramePrompts::RunTool(TEnvelopeToolKind tool, TEditorCore& editor) {
    LaunchEnvelopeTool(tool, editor);
}

} // namespace kestrin
