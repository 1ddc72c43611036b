// Where the controls of the plug-in's window lie, and how they look.

#include "controls/simple/VectorBevel.h"
#include "editor/windows/SynthForm.h"
#include "editor/windows/SynthRes.h"

namespace kestrin {

namespace {

constexpr TSize PanelSize{941, 388};
constexpr int Margin = 8;
constexpr int RightEdge = PanelSize.Width - Margin;
constexpr int RowHeight = 30;
constexpr int ZoneRowTop = 12;
constexpr int BarHeight = 56;
constexpr int BarTop = PanelSize.Height - BarHeight;
constexpr int BarRowTop = BarTop + (BarHeight - RowHeight) / 2;
constexpr TAnchors WithBottomBar{akLeft, akBottom};

constexpr TColor PanelColor{0x4A443C};
constexpr TColor BarColor{0x38332D};
constexpr TColor WellColor{0x2E2A25};
constexpr TColor TextColor{0xDDD8CF};
constexpr TColor DimTextColor{0x8F887E};
constexpr TColor MappingColor{0x5CB8FF};

/// The selected cell is a block of `accent`; the others are written in `ink`, and show the selector's own colour at
/// that opacity.
void PaintCell(TPaintBoxSelector& selector, TRect rect, const TString& text, bool selected, TARGB accent, TARGB ink,
               int opacity) {
    constexpr int boldText = 272;
    TDIB* bitmap = selector.DIB();
    if (!bitmap) return;
    const TDispMetrics& metrics = selector.Metrics();
    // The selector's own colour plays two parts: it fills a cell that is not selected, and it
    // writes the text on one that is, so the selected text looks cut out of its block.
    const TARGB well = ToARGB(selector.Color());
    rect = rect.Inflated(-metrics.LineWidth(), 0);
    // `opacity` counts just for an unselected cell; a selected one is filled in full even if its
    // caller passes less, as `PartSelectPaintCell` does for an unused zone.
    bitmap->FillRoundRect(rect, metrics.Scale(3), selected ? accent : well, selected ? FullOpacity : opacity);
    bitmap->DrawText(*selector.QuickFont(), text, rect, tfCenter | tfVCenterCapitals, selected ? well : ink, boldText);
}

} // namespace

// Stores the controls in the form's fields, which `DoCreate` then uses unchecked. The handlers for
// clicks and changes are attached there too, so the starting values set here don't reach the
// model.
void TSynthEditorForm::Build() {
    TForm::Build();
    SetBorderIcons({});
    SetColor(clBlack);
    SetClientSize(984, 604);

    SynthPanel = Add<TSynthPanel>(this, u"SynthPanel", {0, 0, PanelSize.Width, PanelSize.Height});
    SynthPanel->SetNoFlicker(true);
    SynthPanel->SetColor(PanelColor);
    BuildZoneRow();

    // The map lies between the two rows: 54 + 270 = 324 ends one margin above the bar at 332.
    // Anchored at the top and the bottom, it takes up the height that the panel gains or loses.
    MEnvEditor = Add<TMEnvEditor>(SynthPanel, u"MEnvEditor", {Margin, 54, RightEdge - Margin, 270});
    MEnvEditor->SetAnchors({akLeft, akTop, akBottom});
    MEnvEditor->SetFrameStyle(MES_Alone);
    TEditorCore& core = MEnvEditor->Core();
    core.Colors.BaseColor = TColor(0xADA89F);
    core.Display.Style.PointStyle = pointDarkCentre;
    // A map's points lie at its very edges most of the time, and should show whole there.
    core.Viewport.VisMargins = {7, 7, 7, 7};

    BuildBottomBar();
}

void TSynthEditorForm::BuildZoneRow() {
    // A zone gets 32 pixels, starting at 6: sixteen cells would end at 6 + 512 = 518, while a
    // seventeenth would run under the name label at 532.
    PartSelect =
        AddSelector(u"PartSelect", {Margin - 2, ZoneRowTop, ZoneCount * 32, RowHeight}, ZoneCount, u"|Current zone");
    PartSelect->SetOptions(PartSelect->Options().With(seCanSlide));
    PartSelect->OnPaintCell = Method<&TSynthEditorForm::PartSelectPaintCell>(this);

    PartNameLabel = AddLabel(u"PartNameLabel", {532, ZoneRowTop, 214, RowHeight}, u"P_LargeBold", TextColor, u"Zone 1");
    PartNameLabel->QuickFont()->SetHeight(15);
    // `AddLabel` makes labels ignore clicks; this one has to take them, or `PartNameLabelClick`
    // would not run.
    PartNameLabel->SetOptions(PartNameLabel->Options().With(loPathEllipsis).Without(loNoClicks));
    PartNameLabel->SetHint(u"|Click to rename the zone");
    PartNameLabel->SetCursor(crHandPoint);

    // Reaches 935, two pixels past the margin, just as the zone selector starts two before it.
    // Value 0 is the keyboard map; `EnvSelectChange` reads anything higher as velocity.
    EnvSelect = AddSelector(u"EnvSelect", {RightEdge + 2 - 176, ZoneRowTop, 176, RowHeight}, 2, u"|Current mapping");
    EnvSelect->OnPaintCell = Method<&TSynthEditorForm::EnvSelectPaintCell>(this);
}

void TSynthEditorForm::BuildBottomBar() {
    auto* titlePanel = Add<TVectorBevel>(SynthPanel, u"TitlePanel", {0, BarTop, PanelSize.Width, BarHeight});
    titlePanel->SetStyle(VB_Plain);
    titlePanel->SetColor(BarColor);

    TQuickLabel* classLabel =
        AddLabel(u"ClassLabel", {16, BarRowTop, 48, RowHeight}, u"P_NormalLight", DimTextColor, u"Kolvi");
    TQuickLabel* titleLabel =
        AddLabel(u"TitleLabel", {64, BarRowTop, 110, RowHeight}, u"P_NormalBold", TextColor, u"Tessivar");
    for (TQuickLabel* label : {classLabel, titleLabel}) {
        label->QuickFont()->SetHeight(19);
        label->SetEnabled(false);
    }

    KeyOfsLabel = AddLabel(u"KeyOfsLabel", {236, BarRowTop, 76, RowHeight}, u"P_Large", TextColor, u"Transpose");
    KeyOfsLabel->SetAlignment(taRightJustify);
    // `DoCreate` gives each of the 96 semitones a whole number of pixels: a travel of 300 would
    // make 300 / 96 = 3.125, so 3 a semitone and 288 in all. With less than 96 pixels of travel
    // that would round down to 0.
    KeyOfsSlider = Add<TVectorSlider>(SynthPanel, u"KeyOfsSlider", {322, BarRowTop, 312, RowHeight});
    KeyOfsSlider->SetOrientation(trHorizontal);
    KeyOfsSlider->SetOptions({wwCentered, wwPause, wwSmoothing});
    KeyOfsSlider->SetVectorOptions({vwFillRail, vwSnapRuler, vwSnapHandle, vwAutoRailColor});
    KeyOfsSlider->SetStyle({.PauseStepStyle = VSPS_Ruler,
                            .RulerStyle = VSRU_InterFill,
                            .RailStyle = VSR_Gauge,
                            .HandleStyle = VSH_ChromeKnob,
                            .PointerStyle = VSP_ColorLine,
                            .HandleColor = TColor(0x8F887E),
                            .HandleSize = 15,
                            .RailSize = 3,
                            .RailPressedSize = 3,
                            .HandleSizeAspect = 1.4f});
    KeyOfsSlider->SetMin(-48);
    KeyOfsSlider->SetMax(48);
    KeyOfsSlider->SetDefaultValue(0);
    // Eight divisions of twelve make 96, the span from -48 to 48, so the ruler marks octaves and
    // semitones. Another range needs other divisions.
    KeyOfsSlider->SetRulerDivisions(8, 12);
    KeyOfsSlider->SetMoveSpeed(3); // A semitone for each notch of the wheel, or five pixels of drag.
    KeyOfsSlider->SetHint(u"|Offset (transpose)");

    AbsVelBox = AddCheckBox(u"AbsVelBox", u"Absolute", u"|Override volume");
    RandModeBox = AddCheckBox(u"RandModeBox", u"Random", u"|Mapping output = probability");

    ManualMapBtn =
        Add<TQuickBtn>(SynthPanel, u"ManualMapBtn", {RightEdge + 2 - 176, BarRowTop - 1, 176, RowHeight + 2});
    ManualMapBtn->SetStyle(FS_Pad);
    ManualMapBtn->SetOptions({tbTransparent, tbTextCenterUpper});
    ManualMapBtn->SetAllCorners(BC_Rounded_Light);
    ManualMapBtn->SetFXType(FX_Blend);
    // A pad shows its colour when lit, and its extra colour when not.
    ManualMapBtn->SetColor(MappingColor);
    ManualMapBtn->SetExtraColor(ColorAddValue(BarColor, 24));
    ManualMapBtn->NeedQuickFont().SetName(u"P_Large");
    ManualMapBtn->QuickFont()->SetColor(TextColor);
    ManualMapBtn->SetCaption(u"Manual mapping");
    ManualMapBtn->SetHint(u"|Press keys to map");

    // Goes by position, not by name: tops of 332, 344 and 345 count as the bar, 12 and 54 don't.
    // It has to come last, since a control made after it would keep its old anchors and not follow
    // the lower edge.
    for (TControl* control : SynthPanel->GraphicControls())
        if (control->Top() >= BarTop) control->SetAnchors(WithBottomBar);
}

TQuickLabel* TSynthEditorForm::AddLabel(const TString& name, TPlacement place, TStringView font, TColor color,
                                        const TString& caption) {
    auto* label = Add<TQuickLabel>(name);
    label->SetOptions({loVCenterUpper, loNoMoveUp, loTransparent, loNoClicks});
    label->SetParent(SynthPanel);
    label->SetBounds(place.Left, place.Top, place.Width, place.Height);
    label->NeedQuickFont().SetName(font);
    label->QuickFont()->SetColor(color);
    label->SetCaption(caption);
    return label;
}

TPaintBoxSelector* TSynthEditorForm::AddSelector(const TString& name, TPlacement place, int cells,
                                                 const TString& hint) {
    auto* selector = Add<TPaintBoxSelector>(SynthPanel, name, place);
    selector->SetOptions({seEndless, seAltOrder, seMustFit});
    selector->SetNumCols(cells);
    selector->SetNumRows(1);
    selector->SetDefaultValue(0);
    selector->SetTransparent(true);
    selector->SetColor(WellColor);
    selector->NeedQuickFont().SetName(u"P_LargeBold");
    selector->QuickFont()->SetColor(TextColor);
    selector->SetHint(hint);
    return selector;
}

TVectorCheckBox* TSynthEditorForm::AddCheckBox(const TString& name, const TString& caption, const TString& hint) {
    // Both boxes are made in this same place. That works because `EnvSelectChange` shows one and
    // hides the other: `AbsVelBox` goes with the velocity map, `RandModeBox` with the keyboard
    // map.
    auto* box = Add<TVectorCheckBox>(SynthPanel, name, {656, BarRowTop, 90, RowHeight});
    UseLargeCheckLook(*box, WellColor, TextColor);
    box->SetCaption(caption);
    box->SetHint(hint);
    box->SetDefaultValue(0);
    // The menu is shared, and finds its plug-in through the box's owner. A box that belonged to
    // something other than a `TSynthEditorForm` would get no entries from the host.
    box->SetPopupMenu(SynthResModule().WheelMenu);
    return box;
}

/// All that belongs to the current zone takes its colour.
void TSynthEditorForm::ShowZoneColor(TARGB color) {
    TEditorCore& core = MEnvEditor->Core();
    core.Colors.SetCurveColor(color);
    core.ApplyColors();
    PartNameLabel->QuickFont()->SetColor(ToColor(color));
    KeyOfsSlider->SetColorByIndex(scFill, ToColor(color));
    KeyOfsSlider->SetColorByIndex(scFillPressed, ToColor(ColorAddValue(color, 32)));
    // The hidden box too: `EnvSelectChange` comes through here before it swaps the two.
    for (TVectorCheckBox* box : {AbsVelBox, RandModeBox}) box->SetCheckOnColor(ToColor(color));
}

void TSynthEditorForm::PartSelectPaintCell(TObject*, int cell, float selected, const TRect& rect) {
    const TKeyPart& zone = Model().Zones[cell];
    const bool unused = ZoneIsUnused(zone);
    // An unused zone leans towards the text's colour, and its well shows at opacity 96. `selected`
    // is a fraction, but whatever differs from 0 draws the full block.
    const TARGB color = unused ? BlendColors(zone.Color, ToARGB(TextColor), 160) : zone.Color;
    PaintCell(*PartSelect, rect, IntToStr(cell + 1), selected != 0, color, color, unused ? 96 : FullOpacity);
}

void TSynthEditorForm::EnvSelectPaintCell(TObject*, int cell, float selected, const TRect& rect) {
    PaintCell(*EnvSelect, rect, cell == mcKey ? u"Keyboard" : u"Velocity", selected != 0, ToARGB(TextColor),
              ToARGB(ColorAddValue(WellColor, 144)), FullOpacity);
}

void TSynthEditorForm::PaintOtherZones(TObject*) {
    for (const TKeyPart& zone : Model().Zones) {
        const TMMap& map = zone.Map(Model().CurrentMap);
        // Comparing addresses works because `CurrentZone` refers to an element of this same array,
        // and it tells zones with equal maps apart. Maps that are flat at their default are left
        // out, so unused ones don't clutter the picture.
        if (&zone != &CurrentZone() && !map.IsFlatAtDefault())
            MEnvEditor->Core().Display.DrawGhostEnvelope(map, zone.DarkColor, true);
    }
}

} // namespace kestrin
