// "Sample properties": the title and comments, the rate, format and channels, the tempo with its length in beats, and
// the sampler's middle note, fine tune and key range of the editor's sample.
#pragma once

#include "controls/combo/QuickCombo.h"
#include "tools/sample/SampleProperties.h"
#include "tools/windows/MEBaseModalForm.h"

namespace kestrin {

class TQuickEdit;
class TQuickMemo;
class TQuickPopupMenu;
class TQuickVectorMIDIKb;
class TVectorCheckBox;
class TMenuItem;

/// The dialog shows the sample and changes nothing of it, but for the two song tempo detectors, which act at once as
/// an undo step of their own. What the user types is read by `RunSampleProperties` after Accept.
class TMEWAVPropForm : public TMEBaseModalForm {
public:
    TVectorPanel *InfoPanel = nullptr, *FormatPanel = nullptr, *TempoPanel = nullptr, *SamplerPanel = nullptr;
    TQuickLabel *TitleLabel = nullptr, *CommentsLabel = nullptr;
    TQuickEdit* NameEdit = nullptr;
    TQuickMemo* InfoEdit = nullptr;
    TQuickLabel *FormatLabel = nullptr, *SmpRateLabel = nullptr;
    TQuickCombo *FormatSel = nullptr, *NumChansSel = nullptr;
    TQuickEdit* SmpRateEdit = nullptr;
    TQuickBtn* SmpRateSetBtn = nullptr;
    TVectorCheckBox* ResampleBox = nullptr;
    TQuickLabel *BPMLabel = nullptr, *BeatLengthLabel = nullptr, *LinkLabel = nullptr;
    TQuickEdit *TempoEdit = nullptr, *NumBeatsEdit = nullptr;
    TQuickBtn *RoundTempoBtn = nullptr, *RoundNumBeatsBtn = nullptr, *TempoLimitBtn = nullptr, *BPMDetectBtn = nullptr,
              *BPMDefBtn = nullptr;
    TVectorCheckBox* TempoSyncBox = nullptr;
    TQuickLabel *MiddleNoteLabel = nullptr, *LowNoteLabel = nullptr, *HighNoteLabel = nullptr, *FineTuneLabel = nullptr;
    TQuickCombo *MiddleNoteSel = nullptr, *LowNoteSel = nullptr, *HighNoteSel = nullptr;
    TQuickEdit* FineTuneEdit = nullptr;
    TQuickBtn *RoundPitchBtn = nullptr, *PitchDefBtn = nullptr, *PitchDetectBtn = nullptr;
    TVectorPanel* KBInnerBox = nullptr;
    TQuickVectorMIDIKb* MIDIKb = nullptr;
    TSysBtn* OkBtn = nullptr;
    TQuickPopupMenu *SmpRateSetMenu = nullptr, *TempoLimitMenu = nullptr, *TempoDetectMenu = nullptr;

    using TMEBaseModalForm::TMEBaseModalForm;

    /// Fills the fields from the editor's sample, when it has one, and loads the panels' states.
    void InitForEditor(TEditorCore& editor);
    /// What Accept hands over.
    TSampleProperties ReadProperties() const;
    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

    // What the buttons and menus do, also for tests.
    void RoundTempoBtnClick(TObject* sender);
    void RgnZoomMenuClick(TObject* sender);
    void BPMDefBtnClick(TObject*);
    void TempoDetect1MenuClick(TObject*);
    void TempoDetect2MenuClick(TObject*);
    void TempoDetect3MenuClick(TObject*);
    void PitchDefBtnClick(TObject*);
    void PitchDetectBtnClick(TObject*);
    void RoundPitchBtnClick(TObject*);
    void N110251Click(TObject* sender);

protected:
    void Build() override;
    void DoCreate() override;
    void DoShow() override;

private:
    void BuildInfo();
    void BuildFormat();
    void BuildTempo();
    void BuildSampler();
    void BuildMenus();
    TQuickEdit* AddEdit(TWinControl* parent, const TString& name, TPlacement place, const TString& hint);
    TQuickBtn* AddButton(TWinControl* parent, const TString& name, const TString& caption, TPlacement place,
                         const TString& hint = {});
    TVectorCheckBox* AddCheck(TWinControl* parent, const TString& name, const TString& caption, TPlacement place,
                              const TString& hint);
    TQuickCombo* AddNoteList(const TString& name, TPlacement place, int defaultKey, const TString& hint);
    TQuickPopupMenu* AddDropMenu(const TString& name, TQuickBtn* button);
    TMenuItem* AddMenuItem(TQuickPopupMenu& menu, const TString& name, const TString& caption, intptr_t tag,
                           TNotifyEvent onClick, const TString& hint = {});

    TWAVSample* Sample() const;
    TTempoFields Tempo() const;
    void SetFieldText(TQuickEdit& edit, double value);
    void SmpRateEditChange(TObject*);
    void TempoEditChange(TObject*);
    void NumBeatsEditChange(TObject*);
    void TempoSyncBoxClick(TObject*);
    void MiddleNoteSelChange(TObject*);
    void MiddleNoteSelGetItemFlags(TObject*, int index, TCIFlags& flags);
    void MIDIKbNoteOn(TObject*, int note, int velocity);
    void MIDIKbLayerChange(TObject*);
    void TempoLimitMenuOpenWindow(TObject*, class TQuickPopupMenuWindow& window);
    /// A song detector has changed the sample's tempo: the fields follow it.
    void ShowDetectedTempo();
    void FitToPanels();

    int FSelLength = 0;
};

/// "Edit properties...": the dialog, and on Accept its values written into the sample as one undo step, the time grid
/// brought up to date, the selection cleared and the whole sample shown. Nothing without a sample. Main thread only.
void RunSampleProperties(TEditorCore& editor);

} // namespace kestrin
