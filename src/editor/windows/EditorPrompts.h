// The editor's questions to the user, answered with the toolkit's prompts, the system's dialogs and the clipboard.
#pragma once

#include "base/Object.h"
#include "editor/commands/EditorPrompts.h"

namespace kestrin {

/// The prompts of one editor frame, which holds them. The registry key is the editor's setting, read at each use: with
/// none, the file dialogs keep no favourite folders. The host may free the frame while a prompt shows; the prompt then
/// answers none, having touched nothing of the frame's on its way out. Main thread only.
class TFramePrompts final : public IEditorPrompts {
public:
    TFramePrompts(TObject& frame, const TString& registryKey) : FFrame(frame), FRegistryKey(registryKey) {}

    /// Cancelling gives `value` back, which the commands take for no change.
    std::optional<double> EditFloatValue(double value) override;
    void CopyNumber(double value) override;
    std::optional<double> PasteUnitValue() override;
    void ShowError(const TString& titleAndText) override;
    std::optional<TString> AskFileName(const TFileQuestion& question) override;
    /// Does nothing until the tools have handed in their launcher (`editor/commands/ToolLauncher.h`).
    void RunTool(TEnvelopeToolKind tool, TEditorCore& editor) override;
    std::optional<TString> EditName(const TString& title, const TString& name) override;
    std::optional<TString> EditNameAt(TPoint displayPoint, const TString& title, const TString& name) override;

private:
    TObject& FFrame;
    const TString& FRegistryKey;
};

} // namespace kestrin
