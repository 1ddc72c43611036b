#pragma once

#include "editor/commands/EditorPrompts.h"

namespace kestrin {

/// Prompts that ask nobody: no number, no file, no error shown, no tool run. Tests override what they watch.
class TQuietPrompts : public IEditorPrompts {
public:
    std::optional<double> EditFloatValue(double) override { return std::nullopt; }
    void CopyNumber(double) override {}
    std::optional<double> PasteUnitValue() override { return std::nullopt; }
    void ShowError(const TString&) override {}
    std::optional<TString> AskFileName(const TFileQuestion&) override { return std::nullopt; }
    void RunTool(TEnvelopeToolKind, TEditorCore&) override {}
};

} // namespace kestrin
