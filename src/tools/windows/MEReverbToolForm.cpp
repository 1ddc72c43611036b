/*
 * Runs a dialog that keeps two samples apart: the one being processed, and an impulse that the
 * form owns and shows in a small editor of its own. Build makes and binds the controls,
 * ToolCreated then loads the last impulse or the default one, and Process hands the settings and
 * the impulse to ApplyReverb. A new impulse goes through SetImpulse, which keeps the small
 * editor's pointer in step with the owner. EndTool cuts that link again.
 */
#include "tools/windows/MEReverbToolForm.h"

#include "audio/formats/SampleLoader.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/core/Settings.h"
#include "forms/dialogs/FileDialogs.h"
#include "tools/audio/ToolHints.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int BoxWidth = FormWidth;
constexpr int Rows = 5;
constexpr int ImpulseHeight = 150;

/// The impulse that the next reverb dialog opens with.
TString& LastImpulseFile() {
    // A function's static outlives the form, so the choice lasts from one dialog to the next until
    // the program ends.
    static TString file;
    return file;
}

TString DefaultImpulseFile() {
    return EnvEditorReverbFolder() + TString(TReverbSettings::DefaultImpulseFile);
}

} // namespace

void TMEReverbToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TReverbSettings::FormName));
    SetCaption(u"Convolution reverb");

    OptionsBox = AddBox(u"OptionsBox", u"Options", {Margin, CaptionHeight, BoxWidth, BoxHeight(Rows)});
    DelayWheel = AddSliderRow(OptionsBox, 0, u"Delay", u"Offset", -1000, 1000, 0, u"|Time offset", NarrowSliderWidth);
    // Dry starts at the top of its range and wet at a quarter of it, 64 of 256.
    DryWheel = AddSliderRow(OptionsBox, 1, u"Dry", u"Dry", 0, 256, 256, u"|Mix", NarrowSliderWidth);
    WetWheel = AddSliderRow(OptionsBox, 2, u"Wet", u"Wet", 0, 256, 64, u"|Mix", NarrowSliderWidth);
    for (TVectorSlider* slider : {DryWheel, WetWheel}) slider->SetOptions({wwSmoothing});
    UseOutsideBox = AddCheckBox(OptionsBox, u"UseOutsideBox", u"Use data outside selection",
                                RowPlace(3, SliderLeft, NarrowSliderWidth));
    AddTailBox = AddCheckBox(OptionsBox, u"AddTailBox", u"Add tail", RowPlace(4, SliderLeft, NarrowSliderWidth));
    // The last argument is the tag by which HintOf picks its text; the two check boxes go without
    // one.
    Bind(&TReverbSettings::DelayWheel, DelayWheel, 0);
    Bind(&TReverbSettings::DryWheel, DryWheel, 1);
    Bind(&TReverbSettings::WetWheel, WetWheel, 2);
    Bind(&TReverbSettings::UseOutsideBox, UseOutsideBox);
    Bind(&TReverbSettings::AddTailBox, AddTailBox);

    const int impulseTop = BelowFirstBox(Rows);
    WAVEditor = AddEditorBox(ImpulsePanel, u"ImpulsePanel", u"Impulse", u"WAVEditor", {Margin, impulseTop, BoxWidth, 0},
                             ImpulseHeight);
    WAVEditor->SetSlidePoints(false);
    WAVEditor->SetSnapToGrid(false);
    WAVEditor->Core().Settings.ViewGradient = true;
    WAVEditor->Core().Settings.ViewRegions = false;
    WAVEditor->OnEndUpdate = Method<&TMEReverbToolForm::ImpulseEndUpdate>(this);
    // The impulse's previews play through the host, as the others do.
    WAVEditor->OnDispatcher = [this](TObject*, TEditorRequest id, int index, intptr_t value) {
        // Only a preview request is passed on, and only while there is a host editor; any other
        // request gets 0.
        return id == erPlayPreview && Editor() ? Editor()->Document.DoEvent(id, index, value) : 0;
    };
    AddToolButtons();
    SetToolClientSize(FormWidth, impulseTop + BoxCaption + Margin + ButtonHeight + Margin);
}

void TMEReverbToolForm::ToolCreated() {
    KeyEditorBelow(*WAVEditor);
    WAVEditor->Core().Undo.SetTempPath(Editor()->Undo.TempPath());
    // No file is remembered before a first successful load, so the default one stands in.
    LoadImpulse(LastImpulseFile().empty() ? DefaultImpulseFile() : LastImpulseFile());
    // With the whole sample selected there is no data outside it to use.
    UseOutsideBox->SetShowDisabled(WholeSampleSelected());
}

void TMEReverbToolForm::LoadImpulse(const TString& fileName) {
    // The file goes into a fresh sample, so the current impulse stays in place until SetImpulse
    // swaps it.
    auto impulse = std::make_unique<TWAVSample>();
    if (!fileName.empty()) LoadSampleFile(*impulse, fileName);
    // Frames that cannot be brought into memory are dropped for an empty sample. The next length
    // test then fails as well, so such a file is not remembered.
    if (impulse->Length() > 0 && !impulse->LoadIntoMemory()) impulse = std::make_unique<TWAVSample>();
    if (impulse->Length() > 0) LastImpulseFile() = fileName;
    SetImpulse(std::move(impulse));
}

// Takes the impulse over. It may be empty but not null, since ShowImpulseTitle and Process
// dereference it.
void TMEReverbToolForm::SetImpulse(std::unique_ptr<TWAVSample> impulse) {
    // The editor lets go first, because the assignment destroys the old sample that it points to.
    WAVEditor->SetSample(nullptr);
    FImpulse = std::move(impulse);
    WAVEditor->SetSample(FImpulse.get());
    ShowImpulseTitle();
}

void TMEReverbToolForm::ToolReset() {
    // If the default loads, it also becomes the impulse that the next dialog opens with.
    LoadImpulse(DefaultImpulseFile());
}

void TMEReverbToolForm::OpenEditorFile() {
    const TOwned<TOpenDialog> dialog = Make<TOpenDialog>(this);
    dialog->Filter = u"Wave files (*.wav)|*.wav|All files (*.*)|*.*";
    dialog->InitialDir = EnvEditorReverbFolder();
    if (dialog->Execute()) LoadImpulse(dialog->FileName);
}

void TMEReverbToolForm::EndTool() {
    TSampleToolForm::EndTool();
    // The handlers call into this form and the editor points at FImpulse, so all three links are
    // cut while both sides still exist.
    WAVEditor->OnEndUpdate = {};
    WAVEditor->OnDispatcher = {};
    WAVEditor->SetSample(nullptr);
}

void TMEReverbToolForm::ImpulseEndUpdate(TObject*, TMEUpdate flags) {
    if (flags.Has(MEUpdate_Format)) ShowImpulseTitle();
}

void TMEReverbToolForm::ShowImpulseTitle() {
    const TString title = FImpulse->GetTitle();
    // The caption font draws U+E409 as the sample's sign.
    ImpulsePanel->SetCaption(title.empty() ? TString(u"Impulse") : u"Impulse - \uE409" + title);
}

void TMEReverbToolForm::Process(TWAVSample& sample, int start, int end, const TReverbSettings& settings,
                                bool editorSample) {
    TSampleEditor& mode = *Editor()->SampleEditor();
    // What the impulse's amp envelopes draw is what the reverb uses: they go into its frames first.
    if (TSampleEditor* impulse = WAVEditor->Core().SampleEditor(); impulse && impulse->FEditVol.HasMaps())
        impulse->MixdownAmpEnvelopes();
    // Two ClickFreeEdit calls bracket the reverb, for the editor's own sample only. Within each
    // pair the masks differ by 0x100: without outside data that bit is set in the call before
    // (0xF41, not 0xE41), with outside data in the call after (0x740, not 0x640).
    if (editorSample) mode.ClickFreeEdit(settings.UseOutsideBox ? 0xE41 : 0xF41);
    ApplyReverb(sample, start, end, *FImpulse, settings, ClickFreeOn());
    if (editorSample) mode.ClickFreeEdit(settings.UseOutsideBox ? 0x740 : 0x640);
}

TString TMEReverbToolForm::HintOf(const TReverbSettings& settings, int tag) const {
    return ReverbHint(settings, tag);
}

} // namespace kestrin
