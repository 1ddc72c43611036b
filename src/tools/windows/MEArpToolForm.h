// "Create sequence": the envelope rebuilt as a rhythmic sequence from a pattern of 32 steps that the user draws.
#pragma once

#include "controls/simple/QuickPaintBox.h"
#include "tools/envelope/EnvelopeTools.h"
#include "tools/windows/MEBaseModalForm.h"

namespace kestrin {

class TQuickCombo;
class TQuickTabSelector;

class TMEArpToolForm : public TMEBaseModalForm {
public:
    TSysBtn* FullResetBtn = nullptr;
    TSysBtn* OkBtn = nullptr;
    TSysBtn* FullRandBtn = nullptr;
    TVectorPanel* PatternBox = nullptr;
    /// The steps' states, their arpeggiator increments, and one of their four levels.
    TQuickPaintBox* StepVisual = nullptr;
    TQuickPaintBox* BreakVisual = nullptr;
    TQuickPaintBox* LevelVisual = nullptr;
    /// "Normal" or "Ping-pong".
    TQuickCombo* ModeSel = nullptr;
    TQuickTabSelector* TargetSelect = nullptr;
    TSysBtn* ResetBtn = nullptr;
    TSysBtn* RandBtn = nullptr;
    TSysBtn* HumanizeBtn = nullptr;
    TQuickLabel* TimeMulLabel = nullptr;
    TQuickLabel* SwingLabel = nullptr;
    TQuickLabel* AttLabel = nullptr;
    TQuickLabel* DecLabel = nullptr;
    TQuickLabel* SusLabel = nullptr;
    TQuickLabel* GateLabel = nullptr;
    TVectorWheel* TimeMulWheel = nullptr;
    TVectorWheel* SwingWheel = nullptr;
    TVectorWheel* AttWheel = nullptr;
    TVectorWheel* DecWheel = nullptr;
    TVectorWheel* SusWheel = nullptr;
    TVectorWheel* GateWheel = nullptr;

    using TMEBaseModalForm::TMEBaseModalForm;

    /// Keeps the editor's envelope, shows what it can take, loads the settings and builds the sequence.
    void InitForEditor(TEditorCore& editor);
    void ApplyTool(bool process, bool saveUndo) override;
    void Regenerate() { ApplyTool(true, false); }
    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

    /// The row that the level view shows.
    TSequenceRow LevelRow() const { return TSequenceRow(LevelVisual->Tag); }

protected:
    void Build() override;
    void DoCreate() override;
    void DoShow() override;
    void EndTool() override { FTool.reset(); }

private:
    void BuildPattern();
    void BuildWheels();
    /// The six wheels, in the order of the settings' table after the mode.
    std::array<TCustomSelector*, 6> SettingControls() const;
    TSequenceSettings ReadSettings() const;
    void ShowSettings(const TSequenceSettings& settings);
    void PatternChanged();
    void ShowStepHint(int x, TSequenceRow row) const;
    /// The inset of each cell, and the drawn height of a row's value range in its view.
    int CellMargin() const;
    int RowHeight(const TQuickPaintBox& view) const;

    void SettingChange(TObject*);
    void TargetSelectChange(TObject*);
    void StepVisualMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y);
    void StepVisualMouseMove(TObject*, TShiftState shift, int x, int y);
    void StepVisualMouseUp(TObject* sender, TMouseButton, TShiftState, int, int);
    void BreakVisualMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void BreakVisualMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void StepVisualPaint(TObject*);
    void BreakVisualPaint(TObject*);
    void LevelVisualPaint(TObject*);
    void FormMouseWheel(TObject*, TShiftState, int delta, TPoint, bool& handled);
    void FullResetBtnClick(TObject*);
    void FullRandBtnClick(TObject*);
    void ResetBtnClick(TObject*);
    void RandBtnClick(TObject*);
    void HumanizeBtnClick(TObject*);

    std::unique_ptr<TCreateSequenceTool> FTool;
    std::optional<TPatternDrag> FDrag;
    Tmt19937 FRandom;
};

} // namespace kestrin
