#include "editor/commands/SampleViewOptions.h"

#include "editor/SampleEditor.h"

namespace kestrin {
namespace {

/// The waveform takes the options, in place of the spectrum.
void ShowWaveform(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode) return;
    THQWAVScope& scope = mode->Scope();
    scope.FVisMode = 0;
    scope.FFancy = editor.Settings.ScopeFancy;
    scope.FSplitStereo = editor.Settings.ScopeStereo == scMultichannel;
    // Through the mode, so that the level axis, the scroller's smoothing and the button follow.
    mode->SetVisMode(0);
}

} // namespace

void SetScopeChannels(TEditorCore& editor, TScopeChannels channels) {
    editor.Settings.ScopeStereo = channels;
    ShowWaveform(editor);
}

void SetScopeFancy(TEditorCore& editor, bool fancy) {
    editor.Settings.ScopeFancy = fancy;
    ShowWaveform(editor);
}

void SetSpectrumBands(TEditorCore& editor, int bands) {
    editor.Settings.SpecMaxBands = bands;
    if (TSampleEditor* mode = editor.SampleEditor()) mode->UpdateSpectrumSettings(false);
    editor.Document.Redraw();
}

} // namespace kestrin
