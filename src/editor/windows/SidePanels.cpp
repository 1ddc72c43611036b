/*
 * Builds the knobs and switches of the envelope and LFO panels and keeps them in step with the
 * edited envelope. User input goes through the handlers to the editor core as commands, and
 * notices from the core come back through `CatchUp`, which refreshes just the part concerned.
 * `ShowEnvelope` fills the panel that matches the kind of envelope being edited, with `FShowing`
 * raised so that the knobs do not write their values back. `Create` has to run before the controls
 * can show anything; until then the refreshing methods do nothing.
 */
#include "editor/windows/SidePanels.h"

#include "editor/commands/EnvelopeCommands.h"
#include "forms/Building.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {

namespace {

// Places within a panel, at 96 PPI.
constexpr TPlacement EnableBtnPlace{5, 9, 24, 24};
// Four columns of 44 from 33 end at 209, which leaves 5 before the tempo and global switches at
// 214. A wider column or a fifth one would run under them.
constexpr int KnobColumnLeft = 33;
constexpr int KnobColumnWidth = 44;
constexpr int KnobSize = 27;
constexpr int KnobTop = 2;
constexpr int LabelTop = 29;
constexpr int LabelHeight = 12;
constexpr TPlacement TempoBtnPlace{214, 4, 76, 17};
constexpr TPlacement GlobalBtnPlace{214, 22, 76, 17};

// An empty caption makes a power button: it selects the glyph font and the power glyph together,
// since the glyph needs that font.
TQuickBtn* AddSwitch(TWinControl& frame, TWinControl& panel, TStringView name, TPlacement place, TStringView caption,
                     TStringView hint) {
    auto* button = AddFrameControl<TQuickBtn>(frame, panel, name, place);
    button->SetStyle(FS_SoberPlainFadeIn);
    button->SetBorderStyle(bsNone);
    button->SetAllCorners(BC_Rounded_Light);
    button->SetOptions({tbTransparent, tbNoAutoMargins});
    button->SetFXType(FX_Blend);
    button->NeedQuickFont().SetName(caption.empty() ? GlyphFontPreset : TStringView(u"P_SmallBold"));
    button->SetCaption(caption.empty() ? GlyphText(gcPower) : TString(caption));
    button->SetHint(TString(hint));
    return button;
}

// Drops the leading markup so that the text can follow other markup in a hint line; a hint without
// that prefix passes unchanged.
TString Description(const TPanelKnobInfo& info) {
    constexpr TStringView markup = u"|^b^a";
    return TString(info.Hint.substr(info.Hint.starts_with(markup) ? markup.size() : 0));
}

void ShowSwitch(TQuickBtn& button, bool down, bool visible) {
    button.SetDownEx(down, false);
    button.SetVisible(visible);
}

} // namespace

void TSidePanels::Create(TWinControl& frame, const TFrameControls& controls) {
    // The column repeats after four knobs, and both panels use the same places. For index 5 the
    // column is 33 + 1 * 44 = 77, and the wheel starts at 77 + (44 - 27) / 2 = 85, with the half
    // pixel dropped.
    for (int index = 0; index < PanelKnobCount; ++index) {
        const auto knob = TPanelKnob(index);
        const TPanelKnobInfo& info = PanelKnobs[index];
        TWinControl& panel = IsLFOKnob(knob) ? *controls.LFOPanel : *controls.EnvPanel;
        const int column = KnobColumnLeft + (index % 4) * KnobColumnWidth;

        TVectorWheel* wheel = AddFrameControl<TVectorWheel>(
            frame, panel, info.Name, {column + (KnobColumnWidth - KnobSize) / 2, KnobTop, KnobSize, KnobSize});
        // The handlers get the knob back from this tag, so it must remain the index into
        // `PanelKnobs`.
        wheel->Tag = index;
        // A ring whose five notches open while the pointer is over it.
        wheel->SetStyle({.RailStyle = VWR_Line,
                         .GearStyle = VWG_Dented,
                         .GearTexture = VWGT_Plain,
                         .CapStyle = VWC_GearOutline,
                         .PointerStyle = VWP_ShortLine,
                         .DentCount = 5});
        wheel->SetFXWhen(FX_OnOver);
        wheel->SetOptions(wheel->Options().With(wwSmoothing));
        wheel->SetMinMax(reMin, info.Min);
        wheel->SetMinMax(reMax, info.Max);
        wheel->SetDefaultValue(info.Default);
        wheel->SetValue(info.Default);
        wheel->SetHint(TString(info.Hint));
        // Connected after the default value is set, so that building the panel does not edit an
        // envelope.
        wheel->OnChange = Method<&TSidePanels::KnobChange>(this);
        // Only the envelope's knobs report being held, because `HeldWheel` is an ADSR index and an
        // LFO knob has none.
        if (!IsLFOKnob(knob)) {
            wheel->OnMouseDown = Method<&TSidePanels::KnobMouseDown>(this);
            wheel->OnMouseUp = Method<&TSidePanels::KnobMouseUp>(this);
        }
        Knobs[size_t(index)] = wheel;

        auto* label = AddFrameControl<TQuickLabel>(frame, panel, TString(info.Name) + u"Label",
                                                   {column, LabelTop, KnobColumnWidth, LabelHeight});
        label->SetOptions({loVCenterUpper, loNoMoveUp, loTransparent, loNoClicks, loHCenter});
        label->NeedQuickFont().SetName(u"P_Small");
        label->SetCaption(TString(info.Label));
        Labels[size_t(index)] = label;
    }

    TWinControl& envPanel = *controls.EnvPanel;
    EnvEnableBtn = AddSwitch(frame, envPanel, u"EnvEnableBtn", EnableBtnPlace, {}, u"|Enable envelope");
    EnvTempoBtn = AddSwitch(frame, envPanel, u"EnvTempoBtn", TempoBtnPlace, u"TEMPO", u"|Tempo-based time");
    EnvGlobalBtn =
        AddSwitch(frame, envPanel, u"EnvGlobalBtn", GlobalBtnPlace, u"GLOBAL", u"|Shared / retriggered envelope");
    TWinControl& lfoPanel = *controls.LFOPanel;
    LFOEnableBtn = AddSwitch(frame, lfoPanel, u"LFOEnableBtn", EnableBtnPlace, {}, u"|Enable LFO");
    LFOTempoBtn = AddSwitch(frame, lfoPanel, u"LFOTempoBtn", TempoBtnPlace, u"TEMPO", u"|Tempo-based time");
    LFOGlobalBtn =
        AddSwitch(frame, lfoPanel, u"LFOGlobalBtn", GlobalBtnPlace, u"GLOBAL", u"|Global / retriggered LFO phase");
    // Tempo and global share one handler, as the two modes are set in a single command.
    for (TQuickBtn* button : {EnvTempoBtn, EnvGlobalBtn, LFOTempoBtn, LFOGlobalBtn})
        button->OnClick = Method<&TSidePanels::SyncClick>(this);
    for (TQuickBtn* button : {EnvEnableBtn, LFOEnableBtn}) button->OnClick = Method<&TSidePanels::EnableClick>(this);
}

// Points and the time grid affect only where a knob pauses, so those notices leave values and
// switches alone. The last three need no change here.
void TSidePanels::CatchUp(TSurfaceNotice notice) {
    switch (notice) {
    case snEnvelopeAttached:
    case snSettingsEdited: return ShowEnvelope();
    case snPointsEdited: return UpdateDecayKnobPauses();
    case snTimeGridUpdated: return UpdateSpeedKnobPauses();
    case snColorsChanged: return ApplyColors();
    case snTimeGridKindChanged:
    case snPressedWhileFrozen:
    case snSwitchesChanged: return;
    }
}

// Leaves everything as it is when there is no envelope, before `Create`, or when the edited kind
// has no panel. Only the controls of the matching panel are touched; the other keeps what it last
// showed.
void TSidePanels::ShowEnvelope() {
    const TCustomMEnvelope* envelope = FCore.Document.Envelope();
    if (!envelope || !EnvEnableBtn) return;
    const TEditedKind kind = FCore.Document.EnvKind();
    if (kind != edEnvelope && kind != edLFO) return;
    const bool lfo = kind == edLFO;
    // While this is set `KnobChange` returns at once. Otherwise showing a value would send it back
    // as an edit and put up a hint.
    FShowing = true;
    const TEnvelopeCaps caps = envelope->Caps();
    const TEnvelopeModes modes = envelope->ModeFlags();
    ShowSwitch(lfo ? *LFOEnableBtn : *EnvEnableBtn, envelope->Enabled(), true);
    ShowSwitch(lfo ? *LFOTempoBtn : *EnvTempoBtn, modes.Has(emTempoBased), caps.Has(ecTempo));
    ShowSwitch(lfo ? *LFOGlobalBtn : *EnvGlobalBtn, modes.Has(emGlobal), caps.Has(ecGlobal));
    for (int index = 0; index < PanelKnobCount; ++index) {
        if (IsLFOKnob(TPanelKnob(index)) != lfo) continue;
        Knobs[size_t(index)]->SetValue(PanelSetting(*envelope, TPanelKnob(index)));
        // A note envelope without a decay has no use for its knobs.
        const bool shown = lfo || caps.Has(ecDecay);
        Knobs[size_t(index)]->SetVisible(shown);
        Labels[size_t(index)]->SetVisible(shown);
    }
    FShowing = false;
    // The pauses depend on the envelope as well, so they are worked out anew for the one now
    // shown.
    UpdateDecayKnobPauses();
    UpdateSpeedKnobPauses();
    // Comes last because the colour of a switch's text depends on whether it is down, which was
    // set above.
    ApplyColors();
}

void TSidePanels::ApplyColors() {
    if (!EnvEnableBtn) return;
    const TColor light = FCore.Colors.Light(), dark = FCore.Colors.Dark();
    for (TVectorWheel* wheel : Knobs)
        for (TKnobColorIndex index : {kcFill, kcFillPressed, kcGear}) wheel->SetColorByIndex(index, light);
    for (TQuickBtn* button : {EnvEnableBtn, EnvTempoBtn, EnvGlobalBtn, LFOEnableBtn, LFOTempoBtn, LFOGlobalBtn}) {
        button->SetColor(RaisedButtonColor(dark));
        if (TQuickFont* font = button->QuickFont()) font->SetColor(SwitchTextColor(button->Down(), light));
    }
}

// Also checks the knob itself, since a notice may come before `Create` has made it.
void TSidePanels::UpdateDecayKnobPauses() {
    if (const TCustomMEnvelope* envelope = FCore.Document.Envelope(); envelope && Knobs[pkDecay])
        Knobs[pkDecay]->SetPauses(DecayKnobPauses(*envelope));
}

void TSidePanels::UpdateSpeedKnobPauses() {
    if (const TCustomMEnvelope* envelope = FCore.Document.Envelope(); envelope && Knobs[pkLFOSpeed])
        Knobs[pkLFOSpeed]->SetPauses(LFOSpeedPauses(*envelope));
}

void TSidePanels::KnobChange(TObject* sender) {
    if (FShowing) return;
    const auto& wheel = static_cast<TVectorWheel&>(*sender);
    const auto knob = TPanelKnob(wheel.Tag);
    // The setting is changed before the hint is made, because the hint's text is read with the
    // help of the core.
    SetPanelSetting(FCore, knob, wheel.Value());
    const TPanelKnobInfo& info = PanelKnobs[size_t(knob)];
    FCore.Document.ShowHint(u"^^" + PanelKnobText(FCore, knob, wheel.Value()) + u"^" + Description(info));
}

void TSidePanels::KnobMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int, int) {
    const auto& wheel = static_cast<TVectorWheel&>(*sender);
    // A right press that opens the knob's menu, a middle press and a press with Alt do not count
    // as holding. A right press on a knob without a menu does.
    if ((button == mbRight && wheel.PopupMenu()) || button == mbMiddle || shift.Has(ssAlt)) return;
    // The cast relies on the envelope's knobs having the same numbers as the ADSR indices.
    FCore.Pointer.HeldWheel = TADSRIndex(wheel.Tag);
    FCore.Document.Redraw();
}

void TSidePanels::KnobMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    // Releases also arrive for presses that were ignored above, and those need no redraw.
    if (!FCore.Pointer.HeldWheel) return;
    FCore.Pointer.HeldWheel.reset();
    FCore.Document.Redraw();
}

// The sender tells which panel was clicked. Both switches of that panel are sent, so a click on
// tempo repeats the present global mode instead of clearing it.
void TSidePanels::SyncClick(TObject* sender) {
    const bool lfo = sender == LFOTempoBtn || sender == LFOGlobalBtn;
    const TQuickBtn& tempo = lfo ? *LFOTempoBtn : *EnvTempoBtn;
    const TQuickBtn& global = lfo ? *LFOGlobalBtn : *EnvGlobalBtn;
    SetSyncModes(FCore, tempo.Down(), global.Down());
    // Reads the modes back, so the switches show what the envelope holds after the command, and
    // their text takes its new colour.
    ShowEnvelope();
}

void TSidePanels::EnableClick(TObject* sender) {
    // Acts on the envelope being edited, whichever of the two buttons was clicked; the button
    // supplies only its down state.
    SetEnvelopeEnabled(FCore, static_cast<TQuickBtn&>(*sender).Down());
    ShowEnvelope();
}

} // namespace kestrin
