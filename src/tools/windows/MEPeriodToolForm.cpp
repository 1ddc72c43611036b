/*
 * Builds a dialog that cuts periods out of a sample and can stretch what remains to compensate.
 * Build binds each control to a field of TPeriodCutterSettings, and Process receives those
 * settings together with a sample and a range, which may be the editor's own sample or another
 * one.
 */
#include "tools/windows/MEPeriodToolForm.h"

#include "controls/combo/QuickCombo.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "tools/audio/ToolHints.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int BoxWidth = FormWidth;
// Reaches from SliderLeft to one margin before the box's edge; the lists, the check box and the
// slider all share it.
constexpr int ControlWidth = BoxWidth - SliderLeft - Margin;

TPlacement ListPlace(int row) {
    return ComboPlace(row, SliderLeft, ControlWidth);
}

} // namespace

std::vector<TString> StretchMethodList() {
    return {StretchMethodItems.begin(), StretchMethodItems.end()};
}

void TMEPeriodToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TPeriodCutterSettings::FormName));
    SetCaption(u"Period cutter");

    TimePanel = AddBox(u"TimePanel", u"Block extraction", {Margin, CaptionHeight, BoxWidth, BoxHeight(3)});
    AddLabel(TimePanel, u"UnitLabel", u"Period", LabelPlace(0));
    AddLabel(TimePanel, u"TrashLabel", u"Trash every", LabelPlace(1));
    UnitSelect =
        AddCombo(TimePanel, u"UnitSelect", ListPlace(0), ListItems(TPeriodCutterSettings::UnitItems), u"|Period");
    TrashSelect = AddCombo(TimePanel, u"TrashSelect", ListPlace(1), ListItems(TPeriodCutterSettings::TrashItems),
                           u"|Block to cut");
    SnapBox = AddCheckBox(TimePanel, u"SnapBox", u"Snap to markers", RowPlace(2, SliderLeft, ControlWidth));

    const int stretchTop = BelowFirstBox(3);
    StretchPanel = AddBox(u"StretchPanel", u"Compensation stretching", {Margin, stretchTop, BoxWidth, BoxHeight(2)});
    AddLabel(StretchPanel, u"MethodLabel", u"Method", LabelPlace(0));
    AddLabel(StretchPanel, u"AmountLabel", u"Amount", LabelPlace(1));
    StretchModeSelect =
        AddCombo(StretchPanel, u"StretchModeSelect", ListPlace(0), StretchMethodList(), u"|Stretching method");
    TimeMulWheel =
        AddSlider(StretchPanel, u"TimeMulWheel", RowPlace(1, SliderLeft, ControlWidth), 0, 1000, 0, u"|Compensation");
    TimeMulWheel->SetOptions({wwSmoothing});
    for (TVectorPanel* box : {TimePanel, StretchPanel}) KeepFolding(box);

    Bind(&TPeriodCutterSettings::UnitSelect, UnitSelect, 0);
    Bind(&TPeriodCutterSettings::TrashSelect, TrashSelect, 0);
    Bind(&TPeriodCutterSettings::SnapBox, SnapBox);
    Bind(&TPeriodCutterSettings::TimeMulWheel, TimeMulWheel, 1);
    Bind(&TPeriodCutterSettings::StretchModeSelect, StretchModeSelect, 0);
    AddToolButtons();
    SetToolClientSize(FormWidth, stretchTop + BoxHeight(2) + Margin + ButtonHeight + Margin);
}

void TMEPeriodToolForm::Process(TWAVSample& sample, int start, int end, const TPeriodCutterSettings& settings,
                                bool editorSample) {
    TEditorCore& editor = *Editor();
    TPeriodGrid grid{.DownbeatOffset = editor.Grids[axTime].Offset};
    // A sample other than the editor's has no place of its own on the time line, so the grid is
    // also told where the selection starts. Without a selection, PreviewStart keeps its default.
    if (!editorSample && editor.Document.Selection().Exists()) grid.PreviewStart = editor.Document.Selection().Start;
    // Click-free editing applies only to the editor's own sample, whatever the option says for
    // others.
    const TPeriodCut cut = CutPeriods(sample, start, end, settings, grid, editorSample && ClickFreeOn());
    ShowFailure(StretchResultText(cut.Compensation));
    // The cut can change the length of the range, so the selection runs from the old start to the
    // end that CutPeriods reports, not to the old end.
    if (editorSample) SelectNewRange(start, cut.End);
}

// Tag 1 is the number TimeMulWheel is bound with in Build; the lists use 0 and get an empty hint.
TString TMEPeriodToolForm::HintOf(const TPeriodCutterSettings& settings, int tag) const {
    return tag == 1 ? PeriodCutterHint(settings) : TString();
}

} // namespace kestrin
