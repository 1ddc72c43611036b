#pragma once

#include "controls/buttons/CheckBox.h"
#include "controls/selectors/CellSelector.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/PlugEditor.h"
#include "editor/windows/MEnvEditor.h"
#include "forms/application/Form.h"

namespace kestrin {

/// The panel that the host shows. Before each paint it lets its form bring what it shows up to date.
class TSynthPanel final : public TWPControlForm {
public:
    using TWPControlForm::TWPControlForm;

    TNotifyEvent OnBeforePaint;

    void Dispatch(TMessage& message) override;
};

/// The plug-in's window: the zones, the map of the current one, and its switches. The form itself is never shown. It
/// lends `SynthPanel` to the host, and receives the notes of manual mapping.
class TSynthEditorForm : public TForm {
public:
    /// Posted from any thread; `wParam` holds the bits of a key position, a float.
    static constexpr UINT ManualMapMessage = WM_USER + 333;
    /// Posted from any thread: the plug-in holds a state that was loaded aside.
    static constexpr UINT StateLoadedMessage = WM_USER + 334;

    TSynthPanel* SynthPanel = nullptr;
    TPaintBoxSelector* PartSelect = nullptr;
    TQuickLabel* PartNameLabel = nullptr;
    TPaintBoxSelector* EnvSelect = nullptr;
    TMEnvEditor* MEnvEditor = nullptr;
    TQuickLabel* KeyOfsLabel = nullptr;
    TVectorSlider* KeyOfsSlider = nullptr;
    TVectorCheckBox* AbsVelBox = nullptr;
    TVectorCheckBox* RandModeBox = nullptr;
    TQuickBtn* ManualMapBtn = nullptr;

    /// Shows nothing until `SelectMap`.
    TSynthEditorForm(TComponent* owner, IZoneOwner& plug, const TEditorPlaces& places);

    IZoneOwner& Plug() const { return FPlug; }
    TEditorLimits Limits() const;

    /// On the form's thread, with none of our dialogs open. Any thread.
    bool IsReadyForState() const;
    void UpdateZoneNames();
    /// Shows the zones as they are now. Manual mapping ends without touching them.
    void SelectMap(TMapChoice map);
    /// Shows the zones anew, with the current map of the model, at the panel's next paint. Until then it costs no more
    /// than one invalidation, however often it comes.
    void ShowNewZones();
    /// Does now what waits for the next paint: takes a state that was loaded aside, and shows the zones anew. Not while
    /// an edit or one of our dialogs is open: the timer then asks again.
    void ShowWaitingZones();

    void Dispatch(TMessage& message) override;

protected:
    void Build() override;
    void DoCreate() override;
    void DoDestroy() override;

private:
    TZoneModel& Model() const { return FPlug.Model(); }
    TKeyPart& CurrentZone() const { return Model().Zones[Model().CurrentZone]; }

    // The looks, in SynthLayout.cpp.
    void BuildZoneRow();
    void BuildBottomBar();
    TQuickLabel* AddLabel(const TString& name, TPlacement place, TStringView font, TColor color,
                          const TString& caption);
    TPaintBoxSelector* AddSelector(const TString& name, TPlacement place, int cells, const TString& hint);
    TVectorCheckBox* AddCheckBox(const TString& name, const TString& caption, const TString& hint);
    void ShowZoneColor(TARGB color);
    void PartSelectPaintCell(TObject*, int cell, float selected, const TRect& rect);
    void EnvSelectPaintCell(TObject*, int cell, float selected, const TRect& rect);
    void PaintOtherZones(TObject*);

    void SetUpEditor();
    void PartSelectChange(TObject* = nullptr);
    void EnvSelectChange(TObject* = nullptr);
    void KeyOfsSliderChange(TObject* sender);
    void PartNameLabelClick(TObject*);
    void ManualMapBtnClick(TObject*);
    void ManualMapInput(float position);
    bool CanShowNewZones() const;
    void StartStateTimer();
    void StateTimerTick();
    void PanelBeforePaint(TObject*) { ShowWaitingZones(); }

    IZoneOwner& FPlug;
    const TEditorPlaces FPlaces;
    bool FStateTimerRunning = false;
    /// The plug-in holds a loaded state, for the next paint to take.
    bool FTakeAtPaint = false;
    /// The zones changed since the panel last showed them.
    bool FZonesChanged = false;
};

} // namespace kestrin
