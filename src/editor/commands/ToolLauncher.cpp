/*
 * Keeps one launcher for the whole program, which the tools set and clear; while it is null, a
 * launch answers false.
 */
#include "editor/commands/ToolLauncher.h"

namespace kestrin {

namespace {

constinit TEnvelopeToolLauncher Launcher = nullptr;

} // namespace

void SetEnvelopeToolLauncher(TEnvelopeToolLauncher launcher) {
    Launcher = launcher;
}

bool LaunchEnvelopeTool(TEnvelopeToolKind tool, TEditorCore& editor) {
    if (!Launcher) return false;
    Launcher(tool, editor);
    return true;
}

} // namespace kestrin
