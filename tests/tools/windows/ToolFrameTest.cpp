/*
 * Checks the frame that the tool dialogs share: where it puts action buttons and what it stores
 * when it closes. A small form derived from it adds buttons by tag and writes one value of its
 * own, which makes visible whether the tool's settings were saved. The modal tests queue their
 * script before ShowModal, because that call blocks until a scripted key closes the form.
 */
#include "ToolDialogs.h"
#include "tools/windows/MEBaseModalForm.h"

namespace kestrin {
namespace {

/// A bare frame with buttons of the given tags, all 80 pixels wide, whose one value is saved only after Accept.
class TButtonRowForm : public TMEBaseModalForm {
public:
    using TMEBaseModalForm::TMEBaseModalForm;
    std::vector<TSysBtn*> Buttons;

    void AddButtons(std::initializer_list<intptr_t> tags) {
        for (const intptr_t tag : tags) {
            TSysBtn* button = AddActionButton(u"Btn" + IntToStr(int(tag)), u"", tag);
            // Every button starts at left 3, so one that the frame does not lay out can be told by
            // still being there.
            button->SetBounds(3, 3, 80, 24);
            Buttons.push_back(button);
        }
    }
    void MakeResizable() { SetDirectMinMax({200, 100, 800, 600}); }
    void Open(TEditorCore& editor) {
        SetEditor(editor);
        LoadSaveSettings(false);
    }
    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override {
        // Nothing is read on loading; the stored value merely proves that this was called with
        // save set.
        if (save) ini.WriteInteger(u"Tools\\ButtonRowForm", u"Value", 1);
    }

protected:
    void Build() override {
        TMEBaseModalForm::Build();
        // This name forms the section of the stored settings, Tools\ButtonRowForm, that the tests
        // read.
        SetName(u"ButtonRowForm");
        SetToolClientSize(300, 120);
    }
};

TEST(ToolFrame, ActionButtonsLieByTheirTags) {
    TOwned<TButtonRowForm> form = Make<TButtonRowForm>(nullptr);
    // Added out of order, so position must follow the tag: 99 and 100 run from the left edge,
    // while 101 takes the right edge with 102 before it. 89 and 131 lie outside the range of
    // action buttons.
    form->AddButtons({100, 101, 102, 89, 131, 99});
    form->Realign();
    const TRect area = form->Padding().Inside(form->ClientRect());
    const TSysBtn& reset = *form->Buttons[0];
    const TSysBtn& accept = *form->Buttons[1];
    const TSysBtn& preview = *form->Buttons[2];
    const TSysBtn& first = *form->Buttons[5];
    EXPECT_EQ(first.Left(), area.Left);
    EXPECT_EQ(reset.Left(), first.Left() + first.Width()) << "those on the left touch";
    EXPECT_EQ(accept.Left() + accept.Width(), area.Right);
    EXPECT_EQ(preview.Left() + preview.Width(), accept.Left() - accept.Margins().Left);
    EXPECT_EQ(reset.Top(), accept.Top());
    for (const TSysBtn* outside : {form->Buttons[3], form->Buttons[4]}) EXPECT_EQ(outside->Left(), 3);
}

TEST_F(ToolDialog, AToolAlwaysKeepsItsPlaceButItsValuesOnlyAfterAccept) {
    // Escape has to come first: both passes share one settings section, and the value written
    // after Return would still be there for the check that Escape stores none.
    for (const TKey key : {TKey(VK_ESCAPE), TKey(VK_RETURN)}) {
        TOwned<TButtonRowForm> form = Make<TButtonRowForm>(nullptr);
        form->AddButtons({TMEBaseModalForm::AcceptTag});
        form->Open(Core);
        TScript script;
        script.Then([&] { form->SetBounds(40, 50, form->Width(), form->Height()); }).Then([key] { TypeKey(key); });
        EXPECT_EQ(form->ShowModal(), key == VK_ESCAPE ? mrCancel : mrOk);
        form.reset();
        TQuickRegIniFile ini(ToolTestKey);
        const TString section = u"Tools\\ButtonRowForm";
        EXPECT_EQ(ini.ReadInteger(section, u"Left", -1), 40);
        EXPECT_EQ(ini.ReadInteger(section, u"Top", -1), 50);
        EXPECT_TRUE(ini.ValueExists(section, u"State"));
        EXPECT_FALSE(ini.ValueExists(section, u"Width")) << "a fixed size";
        EXPECT_EQ(ini.ValueExists(section, u"Value"), key == VK_RETURN);
    }
}

TEST_F(ToolDialog, AResizableToolIsUnmaximizedAndKeepsItsSizeToo) {
    TOwned<TButtonRowForm> form = Make<TButtonRowForm>(nullptr);
    form->AddButtons({TMEBaseModalForm::AcceptTag});
    form->MakeResizable();
    form->Open(Core);
    TScript script;
    // The normal bounds are set before maximizing, and both sizes lie within the limits of
    // MakeResizable. The stored 320 by 200 must therefore come from the normal state and not from
    // the maximized window.
    script.Then([&] { form->SetBounds(40, 50, 320, 200); }).Then([&] { form->SetMaximized(true); }).Then([] {
        TypeKey(VK_ESCAPE);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    form.reset();
    TQuickRegIniFile ini(ToolTestKey);
    const TString section = u"Tools\\ButtonRowForm";
    EXPECT_EQ(ini.ReadInteger(section, u"State", -1), 0) << "normal";
    EXPECT_EQ(ini.ReadInteger(section, u"Left", -1), 40);
    EXPECT_EQ(ini.ReadInteger(section, u"Width", -1), 320);
    EXPECT_EQ(ini.ReadInteger(section, u"Height", -1), 200);
}

} // namespace
} // namespace kestrin
