#include "hosting/bridge/DetachedEditorPanel.h"

#include "base/windows/Win32.h"
#include "controls/core/ControlRoutines.h"
#include "hosting/bridge/windows/BridgedEditorForm.h"

namespace kestrin {

namespace {

constexpr TColor PanelColor{3880753}, MessageColor{13486271}, ButtonColor{3354410}, ButtonTextColor{12828601};

} // namespace

void TBridgedEditorForm::Build() {
    TCustomWPForm::Build();
    SetBorderIcons({});
    SetClientSize(353, 186);
    SynthPanel = Add<TWrapperSynthPanel>(this, u"SynthPanel", {0, 0, 353, 186});
    SynthPanel->SetAlign(alClient);
    SynthPanel->SetColor(PanelColor);
    SynthPanel->SetShowHint(true);
    SynthPanel->SetNoFlicker(true);
    lblMessage1 = AddMessage(u"lblMessage1", 53, u"This plugin's editor window is detached.");
    lblMessage3 = AddMessage(u"lblMessage3", 73, u"If you don't see it, click the button below to show it.");

    ShowEditorBtn = Add<TSysBtn>(SynthPanel, u"ShowEditorBtn", {124, 113, 106, 29});
    ShowEditorBtn->SetCaption(u"Toggle");
    ShowEditorBtn->SetHint(u"|Show plugin editor");
    ShowEditorBtn->SetCursor(crHandPoint);
    ShowEditorBtn->SetStyle(FS_Sober);
    ShowEditorBtn->SetColor(ButtonColor);
    ShowEditorBtn->NeedQuickFont().SetName(u"P_Normal");
    ShowEditorBtn->QuickFont()->SetColor(ButtonTextColor);
    ShowEditorBtn->SetOption(tbBorder, true);
    ShowEditorBtn->OnClick = Method<&TBridgedEditorForm::ShowEditorBtnClick>(this);
}

TQuickLabel* TBridgedEditorForm::AddMessage(const TString& name, int top, const TString& text) {
    auto* label = Add<TQuickLabel>(SynthPanel, name, {9, top, 336, 15});
    label->SetOptions({loHCenter, loTransparent, loNoClicks});
    label->SetAlignment(taCenter);
    label->NeedQuickFont().SetName(u"P_Normal");
    label->QuickFont()->SetColor(MessageColor);
    label->SetCaption(text);
    return label;
}

void TBridgedEditorForm::DoCreate() {
    TCustomWPForm::DoCreate();
    ApplyMainMetrics(*this);
}

void TBridgedEditorForm::ShowEditorBtnClick(TObject*) {
    OnShowEditor(this);
}

namespace {

class TFormPanel final : public TDetachedEditorPanel {
public:
    explicit TFormPanel(TDelegate<void()> onShowEditor)
        : FForm(Make<TBridgedEditorForm>(nullptr)), FOnShowEditor(onShowEditor) {
        FForm->OnShowEditor = [this](TObject*) { FOnShowEditor(); };
    }

    void EmbedInWindow(void* parentWindow, TWinControl* parentControl) override {
        FForm->SynthPanel->EmbedInWindow(static_cast<HWND>(parentWindow), parentControl);
        FForm->SynthPanel->SetVisible(true);
    }
    void EmbedInOwnForm() override { FForm->SynthPanel->EmbedInWindow(nullptr, FForm.get()); }
    void SetVisible(bool visible) override { FForm->SynthPanel->SetVisible(visible); }
    bool Visible() const override { return FForm->SynthPanel->Visible(); }
    TPoint Size() const override { return {FForm->SynthPanel->Width(), FForm->SynthPanel->Height()}; }
    void* Handle() override { return FForm->SynthPanel->Handle(); }
    void ClickShowEditor() override { FForm->ShowEditorBtn->Click(); }

private:
    TOwned<TBridgedEditorForm> FForm;
    TDelegate<void()> FOnShowEditor;
};

} // namespace

std::unique_ptr<TDetachedEditorPanel> TDetachedEditorPanel::Create(TDelegate<void()> onShowEditor) {
    return std::make_unique<TFormPanel>(onShowEditor);
}

bool ShowEmbeddedWindow(void* parentWindow, int64_t window, bool visible) {
    const auto handle = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
    const auto parent = static_cast<HWND>(parentWindow);
    if (!handle || !parent || !IsChild(parent, handle)) return false;
    ShowWindow(handle, visible ? SW_SHOW : SW_HIDE);
    return true;
}

} // namespace kestrin
