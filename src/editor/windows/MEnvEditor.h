#pragma once

#include "controls/forms/WPFrame.h"
#include "editor/EditorCore.h"
#include "editor/windows/EditorPrompts.h"
#include "editor/windows/FrameDropTarget.h"
#include "editor/windows/FrameSurface.h"
#include "editor/windows/SidePanels.h"

#include <memory>

namespace kestrin {

class TEnvelopePopupMenus;
class TSampleMenus;

enum TMEStyle {
    MES_Embedded,
    MES_Alone, ///< With a line round its outside.
};

/// The envelope editor as a control: a display with its scrollers and a bar of buttons. The work is done by the pieces
/// of `Core`, which is where commands and tools go for everything that is not here. Main thread only.
///
///     editor = Add<TMEnvEditor>(panel, u"Editor", {8, 8, 400, 200});
///     editor->OnEndUpdate = Method<&TMyForm::CurveChanged>(this);
///     editor->SetEnvelope(map.get());
class TMEnvEditor : public TWPFrame, public TEditorEvents, public TFrameControls {
public:
    explicit TMEnvEditor(TComponent* owner);
    ~TMEnvEditor() override;

    TEditorCore& Core() { return FCore; }
    const TEditorCore& Core() const { return FCore; }

    /// The owner keeps the envelope alive. Starts a new undo history.
    void SetEnvelope(TCustomMEnvelope* envelope) { FCore.SetEnvelope(envelope); }
    TCustomMEnvelope* Envelope() const { return FCore.Document.Envelope(); }
    /// Enters sample mode with a sample that the owner keeps alive. Nothing leaves it again.
    void SetSample(TWAVSample* sample) { FCore.AttachSample(sample); }
    /// The knobs and switches beside the display.
    TSidePanels& SidePanels() { return FSidePanels; }
    /// Takes files dropped from the shell.
    TFrameDropTarget& DropTarget() { return FDropTarget; }
    /// Marks a time on the display.
    void SetPlayPosition(double time) { FCore.Markers.SetPlayPosition(time); }

    // Each presses or releases its button.
    void SetStepEditing(bool down) { StepBtn->SetDownEx(down, true); }
    void SetSnapToGrid(bool down) { SnapBtn->SetDownEx(down, true); }
    void SetSlidePoints(bool down) { SlideBtn->SetDownEx(down, true); }

    TMEStyle Style() const { return FStyle; }
    void SetFrameStyle(TMEStyle style);
    /// The colour scheme of an editor inside a tool dialog.
    void UseToolColors();
    /// Call it after changing `PanelBits`, the `ShowPanels` setting, the viewport's margins or the level grid.
    void LayoutPanels();

    /// The preferences and the buttons, under the settings' `RegKey`. A failure is ignored.
    void LoadSaveSettings(bool save);

    /// Opens the options menu at the pointer, or closes a menu that is open. `deferred` leaves that to the message
    /// loop. An `index` from 0 up opens that item's submenu too.
    void OpenMenuAt(int index, bool deferred);

    void Paint() override;
    TRect GetRect_Opacity() const override;
    TRect GetRect_Outside() const override;
    void Resize() override;
    void ChangeScale(int m, int d) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) override;
    void Dispatch(TMessage& message) override;
    void Loaded() override;

protected:
    void Build() override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void BeforeDestruction() override;

private:
    void ConnectMenus();
    void RegionMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window);
    void ConnectDisplay();
    void ConnectBar();
    void CatchUp(TSurfaceNotice notice);
    void CatchUpFrame(TSurfaceNotice notice);
    void UpdateTransparency();
    void ShowSampleSwitches();
    void TakeSavedSampleSwitches();
    void OpenSampleMenuAt(TControl& control);
    void SampleMenuPopup(TObject* sender, TPoint, bool& handled);
    void TimeScrollerPaintKnob(TObject*, TCanvas& canvas, TRect& rect, int part, int state);
    void SwitchClick(TObject*);
    void EnabledChanged();
    bool IsFrameMenuKey(const TMessage& message);

    TFrameSurface FSurface{*this};
    TEditorCore FCore{FSurface, *this, this};
    TFramePrompts FPrompts{*this, FCore.Settings.RegKey};
    std::unique_ptr<TEnvelopePopupMenus> FMenus;
    std::unique_ptr<TSampleMenus> FSampleMenus;
    TMEStyle FStyle = MES_Embedded;
    TSidePanels FSidePanels{FCore};
    TFrameDropTarget FDropTarget{FCore};
};

} // namespace kestrin
