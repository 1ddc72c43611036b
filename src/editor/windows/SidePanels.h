#pragma once

#include "controls/knobs/VectorWheel.h"
#include "controls/simple/QuickLabel.h"
#include "editor/EditorCore.h"
#include "editor/panels/EnvelopeSettings.h"
#include "editor/windows/FrameControls.h"

namespace kestrin {

/// The knobs and switches in the frame's `EnvPanel` and `LFOPanel`, which edit a note envelope's or an LFO's settings.
/// They show the attached envelope and catch up with every change to it, also from the menus and from undo. Main
/// thread only.
class TSidePanels {
public:
    std::array<TVectorWheel*, PanelKnobCount> Knobs{};
    std::array<TQuickLabel*, PanelKnobCount> Labels{};
    TQuickBtn* EnvEnableBtn = nullptr;
    TQuickBtn* EnvTempoBtn = nullptr;
    TQuickBtn* EnvGlobalBtn = nullptr;
    TQuickBtn* LFOEnableBtn = nullptr;
    TQuickBtn* LFOTempoBtn = nullptr;
    TQuickBtn* LFOGlobalBtn = nullptr;

    explicit TSidePanels(TEditorCore& core) : FCore(core) {}
    TSidePanels(const TSidePanels&) = delete;
    TSidePanels& operator=(const TSidePanels&) = delete;

    /// Makes the controls inside the two panels, which the frame owns.
    void Create(TWinControl& frame, const TFrameControls& controls);
    void CatchUp(TSurfaceNotice notice);
    /// The knobs, switches and their detents as the envelope has them.
    void ShowEnvelope();

private:
    void ApplyColors();
    void UpdateDecayKnobPauses();
    void UpdateSpeedKnobPauses();
    void KnobChange(TObject* sender);
    void KnobMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int, int);
    void KnobMouseUp(TObject*, TMouseButton, TShiftState, int, int);
    void SyncClick(TObject* sender);
    void EnableClick(TObject* sender);

    TEditorCore& FCore;
    bool FShowing = false;
};

} // namespace kestrin
