// An editor frame in a plain foreign window with a note envelope or an LFO attached, which the plug-in itself never
// shows: the stage for trying the frame's envelope-only parts with real input.
#pragma once

#include "audio/WAVSample.h"
#include "editor/windows/MEnvEditor.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "support/Envelopes.h"
#include "support/windows/Sheet.h"

namespace kestrin {

class TFrameHarness {
public:
    static constexpr TSize Size{560, 230};

    /// The envelope must outlive the harness.
    explicit TFrameHarness(TCustomMEnvelope& envelope, int ppi = 96) : Sheet(Size.Width, Size.Height, ppi) {
        Build();
        Editor->SetEnvelope(&envelope);
        Sheet.Render();
    }
    /// In sample mode. The sample must outlive the harness. A preview that the editor plays is kept in `Played`.
    explicit TFrameHarness(TWAVSample& sample, int ppi = 96) : Sheet(Size.Width, Size.Height, ppi) {
        Build();
        Editor->OnDispatcher = [this](TObject*, TEditorRequest id, int, intptr_t value) {
            if (id != erPlayPreview) return 0;
            Played.reset(reinterpret_cast<TWAVSample*>(value));
            return 1;
        };
        Editor->SetSample(&sample);
        Sheet.Render();
    }
    ~TFrameHarness() {
        if (Editor) Editor->SetEnvelope(nullptr);
    }
    TFrameHarness(const TFrameHarness&) = delete;
    TFrameHarness& operator=(const TFrameHarness&) = delete;

    TSidePanels& Panels() const { return Editor->SidePanels(); }
    TVectorWheel& Knob(TPanelKnob knob) const { return *Panels().Knobs[knob]; }
    static TPoint Middle(const TControl& control) { return control.ClientToScreen(GetLocalRect(control).Center()); }

    TSheet Sheet;
    TMEnvEditor* Editor = nullptr;
    TString Hint;
    std::unique_ptr<TWAVSample> Played;

private:
    void Build() {
        Editor = Sheet.Add<TMEnvEditor>({0, 0, Size.Width, Size.Height});
        Editor->OnShowHint = [this](TObject*, const TString& text) { Hint = text; };
        Sheet.Load();
    }
};

} // namespace kestrin
