// The one-step processes of the sample's Tools menu as commands: each an undo step of its own over the selection, or
// the whole sample without one, with its edges softened when click-free editing is on. Main thread only.
#pragma once

#include "audio/SampleProcesses.h"
#include "editor/EditorCore.h"

namespace kestrin {

/// Runs the process of that tag. Nothing without a sample, or when its undo step cannot be kept.
void RunSampleProcessCommand(TEditorCore& editor, TSampleProcess process);

/// "Normalize all regions", as the undo step "normalize regions". Nothing for a sample without frames.
void NormalizeRegionsCommand(TEditorCore& editor);

/// "Declick in all regions", "Declick out all regions" and "Perfect all regions", as one undo step. Only when the
/// sample has regions.
void DeclickRegionsCommand(TEditorCore& editor, TRegionDeclick how);

/// "Acquire noise threshold": a little above the selection's peak, and the mark shown. Only with a selection.
void AcquireNoiseThreshold(TEditorCore& editor);

/// The program that opens a script for editing: "write" in the system's own folder, never one found on the search path.
TString ScriptEditorPath();
/// Opens the script in that program; false when it could not be started or there is no script.
bool EditScript(const TString& scriptFile);

} // namespace kestrin
