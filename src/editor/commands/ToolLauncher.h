// How the options menus reach the envelope and audio tools, which sit above the editor.
#pragma once

#include "editor/commands/EditorPrompts.h"

#include <functional>

namespace kestrin {

/// The audio tools of the wave editor.
enum TSampleToolKind {
    stAmp,
    stBlur,
    stTimeStretch,
    stPasteStretch,
    stPeriodCutter,
    stReverb,
    stDrumStretch,
    stPasteReplaceDrum,
    stLoopTuner,
    stEqualizer,
    stSpectralMask,
    stDenoise,
    stAcquireNoiseProfile, ///< The denoise tool's analysis alone, without its dialog.
};

class TWAVSample;

/// A range of a sample through a spectral mask that the user drew, or through its inverse: the two add up to the
/// input.
using TSpectralMaskProcess = std::function<void(TWAVSample& sample, int start, int end, bool invert)>;

/// Opens a tool's dialog on the editor's envelope, modally, and lets it apply its work as one undo step.
using TEnvelopeToolLauncher = void (*)(TEnvelopeToolKind tool, TEditorCore& editor);

/// The tools hand their launcher in at start-up and take it back, with null, at shutdown. Main thread only.
void SetEnvelopeToolLauncher(TEnvelopeToolLauncher launcher);

/// Opens the tool through the launcher. False, having done nothing, while there is none.
bool LaunchEnvelopeTool(TEnvelopeToolKind tool, TEditorCore& editor);

} // namespace kestrin
