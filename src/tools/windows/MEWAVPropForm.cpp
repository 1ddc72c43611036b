/*
 * Builds the sample properties dialog, keeps its linked fields in step and runs it for one editor.
 * The controls are made first and then filled from the sample. Tempo and beat count recompute each
 * other, and the three note lists and the keyboard mirror each other. Handlers reach the sample
 * through one accessor that may return null, and the tempo arithmetic also needs the selection
 * length taken while the fields are filled. Edits stay in the controls until the dialog is
 * accepted, when they are collected into one value and applied; the two song tempo detectors
 * instead write to the sample at once, under their own undo step.
 */
#include "tools/windows/MEWAVPropForm.h"

#include "analysis/PitchDetector.h"
#include "analysis/TempoDetector.h"
#include "audio/Hooks.h"
#include "base/Progress.h"
#include "controls/buttons/CheckBox.h"
#include "controls/combo/QuickCombo.h"
#include "controls/keyboards/VectorMIDIKb.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/text/QuickMemo.h"
#include "editor/SampleEditor.h"
#include "editor/windows/SettingsSaver.h"
#include "graphics/text/Glyphs.h"
#include "tools/envelope/ToolControls.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = 460;
constexpr int PanelWidth = FormWidth - 2 * Margin;
constexpr int PanelCaption = 19;
constexpr int Row = 26;
constexpr int FieldHeight = 22;
constexpr int Label = 104;
// Counted from the panel's left edge, not the form's, since the fields are children of the panels.
constexpr int FieldLeft = Margin + Label;
constexpr int SmallButton = 64;
constexpr int KeyboardHeight = 52;
constexpr TColor FieldColor{0x2E2A25};
/// The mark of a ticked box.
constexpr TColor CheckOnColor{0x5CB8FF};
constexpr TColor TextColor{0xDDD8CF};
constexpr TColor ButtonColor{0x6B645A};
constexpr TColor PanelColor{0x4A443C};
constexpr TColor CaptionColor{0xA8A196};

/// The top of row `row` of a panel.
constexpr int RowY(int row) {
    // Rows start six pixels below the caption strip and lie 26 apart: row 0 is at 19 + 6 = 25, row
    // 1 at 51, row 2 at 77.
    return PanelCaption + 6 + row * Row;
}
// The top of the row after the last one plus 4 pixels, so two rows give 77 + 4 = 81. `extra` is
// for content that isn't a row: the keyboard adds 52 + 6, which makes the sampler panel 139 high.
constexpr int PanelHeight(int rows, int extra = 0) {
    return RowY(rows) + 4 + extra;
}
constexpr int InfoHeight = PanelHeight(3);
constexpr int FormatHeight = PanelHeight(2);
constexpr int TempoHeight = PanelHeight(2);
constexpr int SamplerHeight = PanelHeight(2, KeyboardHeight + 6);
// The height with every panel unfolded: the panels take 107 + 81 + 81 + 139 = 408, and the rest is
// the caption, the button and ten margins. `FitToPanels` uses it as its upper limit, so a new row
// in a panel must go through the panel's height constant to be counted here.
constexpr int FormHeight = CaptionHeight + 8 * Margin + InfoHeight + FormatHeight + TempoHeight + SamplerHeight +
                           Margin + ButtonHeight + Margin;

// The order matters: `BuildMenus` pairs these entries by index with its own arrays of item names
// and hints, so a rate added or moved here needs the same change there.
const std::pair<TStringView, int> CommonRates[] = {
    {u"8000", 8000},   {u"11025", 11025}, {u"16000", 16000}, {u"22050", 22050}, {u"32000", 32000},
    {u"44100", 44100}, {u"48000", 48000}, {u"88200", 88200}, {u"96000", 96000}, {u"192000", 192000},
};

} // namespace

// The order of the calls is fixed. `BuildInfo` makes all four panels, which the next three calls
// use as parents, and `BuildMenus` attaches its menus to buttons that `BuildFormat` and
// `BuildTempo` have made.
void TMEWAVPropForm::Build() {
    TMEBaseModalForm::Build();
    SetName(u"MEWAVPropForm");
    SetCaption(u"Sample properties");
    SetToolClientSize(FormWidth, FormHeight);
    BuildInfo();
    BuildFormat();
    BuildTempo();
    BuildSampler();
    BuildMenus();
    OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
}

// The common look of the one-line fields. `SetOptions` replaces the whole set, so callers that
// want a numeric field add `qmNumerical` to the options read back from the edit rather than
// setting it alone.
TQuickEdit* TMEWAVPropForm::AddEdit(TWinControl* parent, const TString& name, TPlacement place, const TString& hint) {
    auto* edit = Add<TQuickEdit>(parent, name, place);
    edit->SetOptions({qmSingleLine, qmAutoYOffset, qmNoUnfocus});
    edit->SetColor(FieldColor);
    edit->NeedQuickFont().SetName(u"P_Normal");
    edit->QuickFont()->SetColor(TextColor);
    edit->SetHint(hint);
    return edit;
}

// Leaves `OnClick` unset: the caller either assigns a handler or gives the button a menu through
// `AddDropMenu`.
TQuickBtn* TMEWAVPropForm::AddButton(TWinControl* parent, const TString& name, const TString& caption, TPlacement place,
                                     const TString& hint) {
    auto* button = Add<TQuickBtn>(parent, name, place);
    button->SetStyle(FS_Sober);
    button->SetAllCorners(BC_Rounded_Light);
    button->SetFXType(FX_Blend);
    button->SetColor(ButtonColor);
    LabelButton(*button, caption, hint);
    return button;
}

TVectorCheckBox* TMEWAVPropForm::AddCheck(TWinControl* parent, const TString& name, const TString& caption,
                                          TPlacement place, const TString& hint) {
    auto* box = Add<TVectorCheckBox>(parent, name, place);
    box->SetOptions({tbTransparent});
    box->SetCheckOnColor(CheckOnColor);
    box->SetCheckOffColor(FieldColor);
    LabelButton(*box, caption, hint);
    return box;
}

// Makes the panels of all four sections, not just the info one, and then fills the info panel. The
// other build steps rely on the panel pointers set here.
void TMEWAVPropForm::BuildInfo() {
    const auto box = [&](const TString& name, const TString& caption, int height) {
        TVectorPanel* panel = AddBox(name, caption, {Margin, CaptionHeight, PanelWidth, height});
        panel->SetCaptionHeight(PanelCaption);
        // `sbCollapsible` lets the user fold a panel, which is why the form's height is worked out
        // again in `FitToPanels` once the stored panel states are loaded.
        panel->SetScrollOptions({sbScrollChildren, sbCollapsible});
        return panel;
    };
    InfoPanel = box(u"InfoPanel", u"Info", InfoHeight);
    FormatPanel = box(u"FormatPanel", u"Format", FormatHeight);
    TempoPanel = box(u"TempoPanel", u"Tempo", TempoHeight);
    SamplerPanel = box(u"SamplerPanel", u"Sampler", SamplerHeight);

    const int fieldWidth = PanelWidth - FieldLeft - Margin;
    TitleLabel = AddLabel(InfoPanel, u"TitleLabel", u"Title", {Margin, RowY(0), Label, FieldHeight});
    NameEdit = AddEdit(InfoPanel, u"NameEdit", {FieldLeft, RowY(0), fieldWidth, FieldHeight}, {});
    NameEdit->QuickFont()->SetName(u"P_Large");
    CommentsLabel = AddLabel(InfoPanel, u"CommentsLabel", u"Comments", {Margin, RowY(1), Label, FieldHeight});
    // The memo covers two rows: 26 + 22 = 48 pixels from row 1 at 51, so it ends at 99 inside the
    // panel's 107.
    InfoEdit = Add<TQuickMemo>(InfoPanel, u"InfoEdit", {FieldLeft, RowY(1), fieldWidth, Row + FieldHeight});
    InfoEdit->SetOptions({qmWordBreak, qmUseTab, qmNoUnfocus});
    InfoEdit->SetColor(FieldColor);
    InfoEdit->NeedQuickFont().SetName(u"P_Normal");
    InfoEdit->QuickFont()->SetColor(TextColor);
}

void TMEWAVPropForm::BuildFormat() {
    FormatLabel = AddLabel(FormatPanel, u"FormatLabel", u"Format", {Margin, RowY(0), Label, FieldHeight});
    // The item order is a contract with `ReadProperties`, which takes index 0 as 16 bit integer
    // and any other as 32 bit float, and with `InitForEditor`, which casts the format to an index.
    FormatSel =
        AddCombo(FormatPanel, u"FormatSel", {FieldLeft, RowY(0), 110, FieldHeight}, {u"16Bit int", u"32Bit float"}, {});
    FormatSel->SetDefaultValue(1);
    FormatSel->SetValueEx(1, false);
    // The index is the channel count less one: Mono is 0 and Stereo is 1. `InitForEditor`
    // subtracts the one and `ReadProperties` adds it back.
    NumChansSel =
        AddCombo(FormatPanel, u"NumChansSel", {FieldLeft + 118, RowY(0), 90, FieldHeight}, {u"Mono", u"Stereo"}, {});
    NumChansSel->SetDefaultValue(1);
    NumChansSel->SetValueEx(1, false);

    SmpRateLabel = AddLabel(FormatPanel, u"SmpRateLabel", u"Samplerate " + TString(NarrowSpace) + u"(Hz)",
                            {Margin, RowY(1), Label, FieldHeight});
    SmpRateEdit = AddEdit(FormatPanel, u"SmpRateEdit", {FieldLeft, RowY(1), 90, FieldHeight}, {});
    SmpRateEdit->SetOptions(SmpRateEdit->Options() | qmNumerical);
    SmpRateEdit->OnChange = Method<&TMEWAVPropForm::SmpRateEditChange>(this);
    // Has no caption and no click handler: it shows a down arrow, and `BuildMenus` gives it the
    // list of common rates to open.
    SmpRateSetBtn = AddButton(FormatPanel, u"SmpRateSetBtn", {}, {FieldLeft + 92, RowY(1), 20, FieldHeight});
    SmpRateSetBtn->SetOptions(SmpRateSetBtn->Options() | tbDownArrow);
    ResampleBox = AddCheck(FormatPanel, u"ResampleBox", u"Resample", {FieldLeft + 124, RowY(1), 100, FieldHeight},
                           u"|Resample to this samplerate");
}

void TMEWAVPropForm::BuildTempo() {
    // Two columns of the same edit, round button and label, linked in the middle.
    constexpr int edit = 58, round = 46, link = 20, beatsLabel = 80, gap = 4;
    // Each position builds on the one before. From `FieldLeft`, the first Round button is at 58 +
    // 4 = 62, the link sign at 112, the beats label at 136 and the beats field at 216, so a
    // changed width moves everything to its right.
    constexpr int roundLeft = FieldLeft + edit + gap, linkLeft = roundLeft + round + gap;
    constexpr int beatsLabelLeft = linkLeft + link + gap, beatsLeft = beatsLabelLeft + beatsLabel;
    BPMLabel = AddLabel(TempoPanel, u"BPMLabel", u"Tempo " + TString(NarrowSpace) + u"(BPM)",
                        {Margin, RowY(0), Label, FieldHeight});
    TempoEdit = AddEdit(TempoPanel, u"TempoEdit", {FieldLeft, RowY(0), edit, FieldHeight}, u"|If you know the tempo");
    TempoEdit->SetOptions(TempoEdit->Options() | qmNumerical);
    TempoEdit->OnChange = Method<&TMEWAVPropForm::TempoEditChange>(this);
    RoundTempoBtn = AddButton(TempoPanel, u"RoundTempoBtn", u"Round", {roundLeft, RowY(0), round, FieldHeight});
    LinkLabel = AddLabel(TempoPanel, u"LinkLabel", GlyphText(gcLink), {linkLeft, RowY(0), link, FieldHeight});
    LinkLabel->QuickFont()->SetName(GlyphFontPreset);
    LinkLabel->SetAlignment(taCenter);
    BeatLengthLabel = AddLabel(TempoPanel, u"BeatLengthLabel", u"Length " + TString(NarrowSpace) + u"(beats)",
                               {beatsLabelLeft, RowY(0), beatsLabel, FieldHeight});
    NumBeatsEdit =
        AddEdit(TempoPanel, u"NumBeatsEdit", {beatsLeft, RowY(0), edit, FieldHeight}, u"|If you know the length");
    NumBeatsEdit->SetOptions(NumBeatsEdit->Options() | qmNumerical);
    NumBeatsEdit->OnChange = Method<&TMEWAVPropForm::NumBeatsEditChange>(this);
    RoundNumBeatsBtn =
        AddButton(TempoPanel, u"RoundNumBeatsBtn", u"Round", {beatsLeft + edit + gap, RowY(0), round, FieldHeight});
    // Both buttons share one handler, which tells them apart by the sender.
    for (TQuickBtn* button : {RoundTempoBtn, RoundNumBeatsBtn})
        button->OnClick = Method<&TMEWAVPropForm::RoundTempoBtnClick>(this);

    constexpr int limit = 52, detect = 78, preset = 58;
    // This button and Autodetect get no click handler here, as a left click opens the menu that
    // `BuildMenus` attaches.
    TempoLimitBtn = AddButton(TempoPanel, u"TempoLimitBtn", u"Limit", {FieldLeft, RowY(1), limit, FieldHeight});
    BPMDetectBtn =
        AddButton(TempoPanel, u"BPMDetectBtn", u"Autodetect", {FieldLeft + limit + gap, RowY(1), detect, FieldHeight},
                  u"|Detect by scanning audio content (for songs)");
    BPMDefBtn =
        AddButton(TempoPanel, u"BPMDefBtn", u"Default",
                  {FieldLeft + limit + detect + 2 * gap, RowY(1), preset, FieldHeight}, u"|Default (project's) tempo");
    BPMDefBtn->OnClick = Method<&TMEWAVPropForm::BPMDefBtnClick>(this);
    // Three widths and five gaps: 52 + 78 + 58 + 20 = 208 from `FieldLeft`. The Default button
    // ends at 196, so the box stands three gaps away from it, and it takes the width that is left
    // in the panel.
    constexpr int syncLeft = FieldLeft + limit + detect + preset + 5 * gap;
    TempoSyncBox =
        AddCheck(TempoPanel, u"TempoSyncBox", u"Tempo-sync",
                 {syncLeft, RowY(1), PanelWidth - Margin - syncLeft, FieldHeight}, u"|Check for rhythmic content");
    TempoSyncBox->OnClick = Method<&TMEWAVPropForm::TempoSyncBoxClick>(this);
}

// One item for each of the 128 MIDI notes, so an item's index is the note number itself and list
// values need no conversion.
TQuickCombo* TMEWAVPropForm::AddNoteList(const TString& name, TPlacement place, int defaultKey, const TString& hint) {
    std::vector<TString> captions, hints;
    for (int key = 0; key < 128; ++key) captions.push_back(NoteItemCaption(key)), hints.push_back(NoteItemHint(key));
    TQuickCombo* list = AddCombo(SamplerPanel, name, place, std::move(captions), hint);
    list->SetHints(std::move(hints));
    list->SetDefaultValue(defaultKey);
    list->SetValueEx(defaultKey, false);
    // Attached only after the default value is set. The handler reads all three lists and the
    // keyboard, and while the lists are being built some of those pointers are still null.
    list->OnChange = Method<&TMEWAVPropForm::MiddleNoteSelChange>(this);
    list->OnGetItemFlags = Method<&TMEWAVPropForm::MiddleNoteSelGetItemFlags>(this);
    return list;
}

void TMEWAVPropForm::BuildSampler() {
    MiddleNoteLabel = AddLabel(SamplerPanel, u"MiddleNoteLabel", u"Middle note", {Margin, RowY(0), Label, FieldHeight});
    MiddleNoteSel = AddNoteList(u"MiddleNoteSel", {FieldLeft, RowY(0), 64, FieldHeight}, DefaultMiddleNote,
                                u"|Middle mapping note");
    LowNoteLabel = AddLabel(SamplerPanel, u"LowNoteLabel", u"low", {FieldLeft + 72, RowY(0), 30, FieldHeight});
    LowNoteSel =
        AddNoteList(u"LowNoteSel", {FieldLeft + 102, RowY(0), 64, FieldHeight}, DefaultLowNote, u"|Low mapping note");
    HighNoteLabel = AddLabel(SamplerPanel, u"HighNoteLabel", u"high", {FieldLeft + 174, RowY(0), 34, FieldHeight});
    HighNoteSel = AddNoteList(u"HighNoteSel", {FieldLeft + 208, RowY(0), 64, FieldHeight}, DefaultHighNote,
                              u"|High mapping note");

    FineTuneLabel = AddLabel(SamplerPanel, u"FineTuneLabel", u"Fine tune " + TString(NarrowSpace) + u"(cents)",
                             {Margin, RowY(1), Label, FieldHeight});
    FineTuneEdit = AddEdit(SamplerPanel, u"FineTuneEdit", {FieldLeft, RowY(1), 64, FieldHeight}, {});
    FineTuneEdit->SetOptions(FineTuneEdit->Options() | qmNumerical);
    RoundPitchBtn = AddButton(SamplerPanel, u"RoundPitchBtn", u"Round", {FieldLeft + 72, RowY(1), 56, FieldHeight});
    RoundPitchBtn->OnClick = Method<&TMEWAVPropForm::RoundPitchBtnClick>(this);
    PitchDefBtn = AddButton(SamplerPanel, u"PitchDefBtn", u"Default", {FieldLeft + 132, RowY(1), 60, FieldHeight});
    PitchDefBtn->OnClick = Method<&TMEWAVPropForm::PitchDefBtnClick>(this);
    PitchDetectBtn =
        AddButton(SamplerPanel, u"PitchDetectBtn", u"Autodetect", {FieldLeft + 196, RowY(1), 80, FieldHeight});
    PitchDetectBtn->OnClick = Method<&TMEWAVPropForm::PitchDetectBtnClick>(this);

    // The keyboard sits in a scrolling box of its own because it may be wider than the panel;
    // `DoShow` scrolls this box. The keyboard is 12 pixels lower than the box.
    KBInnerBox =
        Add<TVectorPanel>(SamplerPanel, u"KBInnerBox", {Margin, RowY(2) + 2, PanelWidth - 2 * Margin, KeyboardHeight});
    KBInnerBox->SetColor(PanelColor);
    KBInnerBox->SetScrollOptions({sbScrollChildren, sbAutoHMax});
    MIDIKb = Add<TQuickVectorMIDIKb>(KBInnerBox, u"MIDIKb", {0, 0, 100, KeyboardHeight - 12});
    MIDIKb->SetColor(PanelColor);
    MIDIKb->SetGutterSize(11);
    // The keyboard goes up to key 131, past the last MIDI note, so `MIDIKbLayerChange` has to cap
    // the high key at 127 before it selects a list item.
    MIDIKb->SetMaxKey(131);
    MIDIKb->SetOptions(MIDIKb->Options() | kbUseMiddleNote);
    MIDIKb->SetHint(u"|Select range & offset");
    // The keyboard's handlers come last, when the three note lists they write to exist.
    MIDIKb->OnNoteOn = Method<&TMEWAVPropForm::MIDIKbNoteOn>(this);
    MIDIKb->OnLayerChange = Method<&TMEWAVPropForm::MIDIKbLayerChange>(this);
}

// The menu opens on a left click, so a button given one needs no `OnClick`. All drop menus share
// the same open handler for their tint.
TQuickPopupMenu* TMEWAVPropForm::AddDropMenu(const TString& name, TQuickBtn* button) {
    auto* menu = Own<TQuickPopupMenu>(this);
    menu->SetName(name);
    menu->OnOpenWindow = Method<&TMEWAVPropForm::TempoLimitMenuOpenWindow>(this);
    button->SetPopupMenu(menu);
    button->SetPopupButton(mbLeft);
    return menu;
}

// `tag` carries the item's value to a handler shared by several items: the rate in hertz, or the
// lower end of a tempo range.
TMenuItem* TMEWAVPropForm::AddMenuItem(TQuickPopupMenu& menu, const TString& name, const TString& caption, intptr_t tag,
                                       TNotifyEvent onClick, const TString& hint) {
    TMenuItem* item = menu.Items().Add(caption, onClick);
    item->SetName(name);
    item->Tag = tag;
    item->SetHint(hint);
    return item;
}

void TMEWAVPropForm::BuildMenus() {
    SmpRateSetMenu = AddDropMenu(u"SmpRateSetMenu", SmpRateSetBtn);
    const TStringView rateNames[] = {u"N110251",   u"N110252", u"MenuItem1", u"MenuItem2", u"N220501",
                                     u"MenuItem3", u"N480001", u"MenuItem4", u"N480003",   u"N480002"};
    const TStringView rateHints[] = {{}, {}, {}, u"|FM radio quality", {}, u"|CD quality", u"|DVD quality", {}, {}, {}};
    // Name, caption, rate and hint are joined by index: entry 5 is 44100 with the CD hint, entry 6
    // is 48000 with the DVD hint. The loop runs over `CommonRates`, so the other two arrays must
    // be at least as long.
    for (size_t i = 0; i < std::size(CommonRates); ++i)
        AddMenuItem(*SmpRateSetMenu, TString(rateNames[i]), TString(CommonRates[i].first), CommonRates[i].second,
                    Method<&TMEWAVPropForm::N110251Click>(this), TString(rateHints[i]));

    TempoLimitMenu = AddDropMenu(u"TempoLimitMenu", TempoLimitBtn);
    // Only the lower end is stored, since each range reaches to twice that value: 75 stands for 75
    // to 150.
    const std::tuple<TStringView, TStringView, int> limits[] = {{u"RgnZoomMenu", u"50 to 100", 50},
                                                                {u"N75to251", u"75 to 150", 75},
                                                                {u"N75to252", u"100 to 200", 100},
                                                                {u"N75to253", u"150 to 300", 150}};
    for (const auto& [name, caption, low] : limits)
        AddMenuItem(*TempoLimitMenu, TString(name), TString(caption), low,
                    Method<&TMEWAVPropForm::RgnZoomMenuClick>(this));

    TempoDetectMenu = AddDropMenu(u"TempoDetectMenu", BPMDetectBtn);
    AddMenuItem(*TempoDetectMenu, u"TempoDetect1Menu", u"Quick estimation for short loops", 0,
                Method<&TMEWAVPropForm::TempoDetect1MenuClick>(this));
    AddMenuItem(*TempoDetectMenu, u"TempoDetect3Menu", u"Detection for songs with constant tempo", 0,
                Method<&TMEWAVPropForm::TempoDetect3MenuClick>(this));
    AddMenuItem(*TempoDetectMenu, u"TempoDetect2Menu", u"Detection for songs with variable tempo", 0,
                Method<&TMEWAVPropForm::TempoDetect2MenuClick>(this));
}

void TMEWAVPropForm::DoCreate() {
    TMEBaseModalForm::DoCreate();
    // Forces the window handle of the keyboard's box to exist from creation on, rather than when
    // it is first needed.
    KBInnerBox->HandleNeeded();
}

void TMEWAVPropForm::DoShow() {
    TMEBaseModalForm::DoShow();
    MIDIKb->UpdateBounds();
    // There may be no horizontal scroller, in which case nothing needs centring.
    if (TNumBar* scroller = KBInnerBox->Scroller(trHorizontal)) {
        // The middle note in the middle of the view.
        const TRect key = MIDIKb->GetKeyRect(MIDIKb->MiddleNote());
        // The key's centre less half the view. A key from 300 to 312 in a box 200 wide gives (612
        // - 200) / 2 = 206, which puts the key's centre, 306, at 100 in the view.
        scroller->SetPositionEx((key.Left + key.Right - KBInnerBox->Width()) / 2, true);
    }
}

// Null without an editor, without a sample editor, or when the document is not in sample mode. It
// is looked up anew on each call, so handlers test the result before they use it.
TWAVSample* TMEWAVPropForm::Sample() const {
    TSampleEditor* mode = Editor() ? Editor()->SampleEditor() : nullptr;
    return mode && Editor()->Document.SampleMode() ? &mode->Sample() : nullptr;
}

// Dereferences the editor and the sample unchecked: call it only after `Sample()` has returned
// non-null, as the handlers do. The length is that of the selection taken in `InitForEditor`, not
// necessarily of the whole sample.
TTempoFields TMEWAVPropForm::Tempo() const {
    const TSampleEditor* mode = Editor()->SampleEditor();
    return {*Sample(), double(FSelLength), mode->FDefaultTempo};
}

void TMEWAVPropForm::SetFieldText(TQuickEdit& edit, double value) {
    edit.SetText(FieldText(value));
}

void TMEWAVPropForm::InitForEditor(TEditorCore& editor) {
    // Has to come first, because `Sample()` finds the sample through the editor set here.
    SetEditor(editor);
    if (TWAVSample* sample = Sample()) {
        const TSampleProperties shown = PropertiesOf(*sample);
        NameEdit->SetText(shown.Title);
        InfoEdit->SetText(shown.Comment);
        SmpRateEdit->SetText(shown.RateText);
        FormatSel->SetValueEx(int(shown.Format), false);
        NumChansSel->SetValueEx(shown.Channels - 1, false);
        int start = 0, end = 0;
        editor.SampleEditor()->GetSelection(start, end);
        // Both ends belong to the selection, hence the one: 0 to 44099 is 44100 samples. It must
        // be set before the tempo text below, whose change handler computes the beats from this
        // length.
        FSelLength = end - start + 1;
        // With only part of the sample selected, the beats count that part, and the label says so.
        if (FSelLength != sample->Length()) BeatLengthLabel->SetCaption(u"Sel (beats)");
        // A sample without a tempo text leaves both tempo fields as they are.
        if (!shown.TempoText.empty()) TempoEdit->SetText(shown.TempoText);
        TempoSyncBox->SetChecked(shown.TempoSync);
        MiddleNoteSel->SetValueEx(shown.RootNote, true);
        LowNoteSel->SetValueEx(shown.LowNote, true);
        HighNoteSel->SetValueEx(shown.HighNote, true);
        FineTuneEdit->SetText(shown.FineTuneText);
    }
    // Comes before the fitting, as the stored states decide which panels are folded and so how
    // high they are. This runs even when there is no sample.
    LoadSaveSettings(false);
    FitToPanels();
}

void TMEWAVPropForm::FitToPanels() {
    // Folded panels leave no gap below the others.
    int height = CaptionHeight + Margin + ButtonHeight + Margin + Margin;
    for (const TVectorPanel* panel : {InfoPanel, FormatPanel, TempoPanel, SamplerPanel})
        height += panel->Height() + 2 * Margin;
    // With every panel open the sum above is one margin more than `FormHeight`, so the minimum
    // brings the form back to its designed height; folding a panel takes it below that.
    SetToolClientSize(ClientWidth(), std::min(height, FormHeight));
}

// Texts are passed on as typed, with no parsing or range check here. The resample tick is passed
// on even while `SmpRateEditChange` shows the box as disabled.
TSampleProperties TMEWAVPropForm::ReadProperties() const {
    return {.Title = NameEdit->Text(),
            .Comment = InfoEdit->Text(),
            .RateText = SmpRateEdit->Text(),
            .Resample = ResampleBox->Checked(),
            .Channels = NumChansSel->Value() + 1,
            .Format = FormatSel->Value() == 0 ? TSampleFormat::Int16 : TSampleFormat::Float32,
            .TempoText = TempoEdit->Text(),
            .TempoSync = TempoSyncBox->Checked(),
            .FineTuneText = FineTuneEdit->Text(),
            .RootNote = MiddleNoteSel->Value(),
            .LowNote = LowNoteSel->Value(),
            .HighNote = HighNoteSel->Value()};
}

void TMEWAVPropForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    // Only the panels are passed on, not the fields: those describe one sample and are filled from
    // it each time. The section comes from the form's name, so renaming the form in `Build` would
    // lose track of the stored states.
    SaveLoadControls({InfoPanel, FormatPanel, TempoPanel, SamplerPanel}, ini, ToolSettingsSection(Name()), save);
}

void TMEWAVPropForm::SmpRateEditChange(TObject*) {
    const TWAVSample* sample = Sample();
    if (!sample) return;
    // Resampling means something only when the rate differs from the sample's own, so the box
    // looks disabled while they are equal. The sample's rate is also passed along with the text as
    // the value to fall back on.
    ResampleBox->SetShowDisabled(FieldNumber(SmpRateEdit->Text(), sample->SampleRate()) == sample->SampleRate());
}

void TMEWAVPropForm::N110251Click(TObject* sender) {
    SmpRateEdit->SetText(IntToStr(static_cast<TMenuItem*>(sender)->Tag));
    SmpRateEdit->SetFocus();
}

void TMEWAVPropForm::TempoEditChange(TObject*) {
    if (!Sample()) return;
    const double beats = Tempo().BeatsForTempo(TempoEdit->Text());
    // The beats field's handler is taken off while it is written and put back afterwards.
    // Otherwise the new beats would compute a tempo and overwrite the text the user is typing.
    const TNotifyEvent handler = std::exchange(NumBeatsEdit->OnChange, {});
    SetFieldText(*NumBeatsEdit, beats);
    NumBeatsEdit->OnChange = handler;
}

// The reverse of `TempoEditChange`, with the same detaching, this time of the tempo field's
// handler.
void TMEWAVPropForm::NumBeatsEditChange(TObject*) {
    if (!Sample()) return;
    const double tempo = Tempo().TempoForBeats(NumBeatsEdit->Text());
    const TNotifyEvent handler = std::exchange(TempoEdit->OnChange, {});
    SetFieldText(*TempoEdit, tempo);
    TempoEdit->OnChange = handler;
}

void TMEWAVPropForm::RoundTempoBtnClick(TObject* sender) {
    TQuickEdit* target = sender == RoundTempoBtn ? TempoEdit : NumBeatsEdit;
    // The target keeps its change handler, so rounding one field recomputes the other: a tempo of
    // 119.7 becomes 120 and the beat count follows.
    SetFieldText(*target, Round(FieldNumber(target->Text(), 0)));
    target->SetFocus();
}

void TMEWAVPropForm::RgnZoomMenuClick(TObject* sender) {
    // The menu item's tag is the lower end of the chosen range, as set in `BuildMenus`.
    const int low = int(static_cast<TMenuItem*>(sender)->Tag);
    SetFieldText(*TempoEdit, LimitTempo(FieldNumber(TempoEdit->Text(), 0), low));
    TempoEdit->SetFocus();
}

void TMEWAVPropForm::BPMDefBtnClick(TObject*) {
    if (Editor() && Editor()->SampleEditor()) SetFieldText(*TempoEdit, Editor()->SampleEditor()->FDefaultTempo);
    TempoSyncBox->SetChecked(true);
}

void TMEWAVPropForm::TempoSyncBoxClick(TObject*) {
    // Ticking the box with no tempo entered fills in the default one; a tempo already there is
    // kept. Unticking leaves the text alone.
    if (TempoSyncBox->Checked() && TempoEdit->Text().empty()) BPMDefBtnClick(nullptr);
}

// Works on the fields alone and so needs no undo step. Writing the beats lets `NumBeatsEditChange`
// derive the tempo, and a count of zero unticks the sync box.
void TMEWAVPropForm::TempoDetect1MenuClick(TObject*) {
    if (!Sample()) return;
    const int beats = Tempo().QuickBeatCount();
    NumBeatsEdit->SetText(IntToStr(beats));
    TempoSyncBox->SetChecked(beats > 0);
}

// Reads the tempo back from the sample rather than from a detector, so both detectors can share
// it. The sample must exist; a tempo of 0 counts as none and unticks the box.
void TMEWAVPropForm::ShowDetectedTempo() {
    const TWAVSample& sample = *Sample();
    SetFieldText(*TempoEdit, sample.Tempo());
    TempoSyncBox->SetChecked(sample.Tempo() != 0);
}

void TMEWAVPropForm::TempoDetect2MenuClick(TObject*) {
    TWAVSample* sample = Sample();
    if (!sample) return;
    TTempoDetector detector(*sample);
    const THookedWaitCursor wait;
    // The undo state is saved before the detector runs, since detection itself writes to the
    // sample. If it can't be saved, the sample stays as it is.
    if (!Editor()->Undo.SaveSampleUndo(u"detect tempo")) return;
    {
        // The braces end the edit scope before the grid and the sample editor are refreshed below.
        const TEditScope edit(Editor()->Document, MEUpdate_Format);
        ThreadProgress().SetStatusText(u"Detecting tempo...");
        if (!detector.Detect(TTempoMarkers::Downbeat))
            Editor()->Document.ShowHint(u"Tempo detection is not available.");
    }
    Editor()->Grids.UpdateTimeGrid();
    Editor()->SampleEditor()->SampleChanged();
    ShowDetectedTempo();
}

void TMEWAVPropForm::TempoDetect3MenuClick(TObject*) {
    TWAVSample* sample = Sample();
    if (!sample) return;
    TTempoDetectorEx detector;
    const THookedWaitCursor wait;
    // Unlike the variable tempo detector, this one scans first and changes the sample only in
    // `ApplyResult`. The undo step can therefore wait until the scan is done, and if it is refused
    // the result is simply dropped.
    detector.Detect(*sample);
    if (!Editor()->Undo.SaveSampleUndo(u"detect tempo")) return;
    {
        const TEditScope edit(Editor()->Document, MEUpdate_Format);
        detector.ApplyResult(2);
    }
    Editor()->Grids.UpdateTimeGrid();
    Editor()->SampleEditor()->SampleChanged();
    ShowDetectedTempo();
}

// Shared by the three lists: whichever changed, the middle note and both range ends are sent to
// the keyboard. Layer key 0 is the low end and 1 the high end.
void TMEWAVPropForm::MiddleNoteSelChange(TObject*) {
    MIDIKb->SetMiddleNote(MiddleNoteSel->Value());
    MIDIKb->SetLayerKey(0, LowNoteSel->Value());
    MIDIKb->SetLayerKey(1, HighNoteSel->Value());
}

void TMEWAVPropForm::MiddleNoteSelGetItemFlags(TObject*, int index, TCIFlags& flags) {
    // Each list opens in columns of one octave, every one starting with a C.
    if (index > 0 && index % 12 == 0) flags.Include(CIBreak);
}

// A click on a key chooses the middle note instead of playing: the key is released at once, and
// the lists are then brought up to date from the keyboard.
void TMEWAVPropForm::MIDIKbNoteOn(TObject*, int note, int) {
    MIDIKb->SetMiddleNote(note);
    MIDIKb->ReleaseAllKeys();
    MIDIKbLayerChange(nullptr);
}

void TMEWAVPropForm::MIDIKbLayerChange(TObject*) {
    // The lists are set with `false`, unlike in `InitForEditor`, because the values come from the
    // keyboard and need not be sent back to it.
    MiddleNoteSel->SetValueEx(MIDIKb->MiddleNote(), false);
    LowNoteSel->SetValueEx(MIDIKb->LayerMinKey(), false);
    HighNoteSel->SetValueEx(std::min(MIDIKb->LayerMaxKey(), 127), false);
}

void TMEWAVPropForm::PitchDefBtnClick(TObject*) {
    // The defaults are those given to `AddNoteList`, so they are defined in one place.
    for (TQuickCombo* list : {MiddleNoteSel, LowNoteSel, HighNoteSel}) list->SetValueEx(list->DefaultValue(), true);
    // An empty fine tune is none, which Accept then writes: the default pitch has no fine tune.
    FineTuneEdit->SetText({});
}

void TMEWAVPropForm::PitchDetectBtnClick(TObject*) {
    TWAVSample* sample = Sample();
    if (!sample) return;
    // Declared outside the block so that the detector and the wait cursor are gone before the
    // fields are written. It stays empty when no pitch could be split into note and cents, and the
    // fields then keep their values.
    std::optional<TPitchSplit> pitch;
    {
        TPitchDetector detector(*sample);
        const THookedWaitCursor wait;
        ThreadProgress().SetStatusText(u"Detecting middle note...");
        pitch = SplitPitch(detector.Detect(0));
    }
    if (pitch) {
        FineTuneEdit->SetText(IntToStr(pitch->Cents));
        MiddleNoteSel->SetValueEx(pitch->Note, true);
    }
    Editor()->Document.ShowHint({});
}

void TMEWAVPropForm::RoundPitchBtnClick(TObject*) {
    // The note is worked out from the fine tune text, so this must come before the next line sets
    // that text to 0.
    MiddleNoteSel->SetValueEx(RoundPitchNote(MiddleNoteSel->Value(), FineTuneEdit->Text()), false);
    FineTuneEdit->SetText(u"0");
    FineTuneEdit->SetFocus();
}

void TMEWAVPropForm::TempoLimitMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window) {
    // Serves all three drop menus, which take the colour of the format list so that they match the
    // dialog.
    window.Props.Tint(FormatSel->Color());
}

void RunSampleProperties(TEditorCore& editor) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode()) return;
    // Sent before the dialog reads the sample, and so also when the user then cancels.
    editor.Document.DoEvent(erBeforeChange);
    const TOwned<TMEWAVPropForm> form = Make<TMEWAVPropForm>(nullptr);
    form->InitForEditor(editor);
    // The editor link is tested again because the dialog may have lost it while it was open;
    // nothing is applied then. The form is still alive here, so its fields can be read after it
    // has closed.
    if (form->ShowModal() != mrOk || !form->Editor()) return;
    ApplyPropertiesCommand(editor, form->ReadProperties());
}

} // namespace kestrin
