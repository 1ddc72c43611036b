/*
 * Follows forms from construction to release: when they are laid out and get a window, how modal
 * loops nest and end, and what remains afterwards. ShowModal does not return until its loop ends,
 * so a script prepared beforehand acts from inside it. The application object and the host window
 * are shared, so the tests check that both are left as they were found.
 */
#include "forms/Busy.h"
#include "forms/windows/Probes.h"

namespace kestrin {
namespace {

class TLabel : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    void Loaded() override {
        TGraphicControl::Loaded();
        // The height is set only on loading. A field that starts at 17 therefore proves that
        // loading and alignment both came before OnCreate.
        SetHeight(17);
    }

    void Paint() override {
        Canvas()->Rectangle(ClientRect());
        Canvas()->TextOut(2, 2, u"Label");
    }
};

class TDialog : public TForm {
public:
    using TForm::TForm;

    TLabel* Label = nullptr;
    TWinControl* Field = nullptr;
    TRect FieldAtCreation;

protected:
    void Build() override {
        SetClientSize(200, 100);
        Label = Add<TLabel>(this, u"Label");
        Label->SetAlign(alTop);
        Field = Add<TCustomControl>(this, u"Field");
        Field->SetAlign(alClient);
        Field->SetTabStop(true);
        // Keeps the bounds as they are at that moment, since later alignment could hide a wrong
        // order.
        OnCreate = [this](TObject*) { FieldAtCreation = Field->BoundsRect(); };
    }
};

using Forms = THostedTest;

TEST_F(Forms, AreLoadedAndAlignedBeforeOnCreateAndBeforeTheyHaveAWindow) {
    const auto dialog = Make<TDialog>(nullptr);
    EXPECT_FALSE(dialog->HandleAllocated());
    EXPECT_EQ(dialog->FieldAtCreation, (TRect{0, 17, 200, 100}));
    dialog->Show();
    // Once there is a real window, its frame must not eat into the client size asked for.
    EXPECT_EQ(dialog->ClientRect(), (TRect{0, 0, 200, 100}));
    // The field is the only tab stop, so showing the dialog gives it the focus.
    EXPECT_TRUE(dialog->Field->Focused());
}

TEST_F(Forms, NestedModalFormsGiveTheHostItsWindowsBack) {
    const THostWindow alreadyDisabled({800, 100, 900, 200});
    // Ending the modal loops must enable only what they disabled themselves, so this window has to
    // stay disabled.
    EnableWindow(alreadyDisabled.Handle(), FALSE);
    Form->SetFocus();
    const auto outer = Make<TDialog>(nullptr);
    const auto inner = Make<TDialog>(nullptr);
    // The first query finds Tag at 0 and refuses; a later one finds 1 and agrees.
    outer->OnCloseQuery = [](TObject* sender, bool& canClose) { canClose = static_cast<TForm*>(sender)->Tag++ > 0; };

    TScript script;
    // This step stays inside the inner ShowModal while the following ones run, so the two loops
    // are truly nested.
    script.Then([&] { EXPECT_EQ(inner->ShowModal(), mrCancel); })
        .Then([&] {
            EXPECT_FALSE(IsWindowEnabled(outer->Handle()));
            inner->Close();
        })
        .Until([&] { return !inner->Visible(); })
        .Then([&] {
            EXPECT_TRUE(outer->Field->Focused());
            // The inner form is gone, but the outer one is still modal and keeps the host
            // disabled.
            EXPECT_FALSE(IsWindowEnabled(Host.Handle()));
            outer->Close(); // Refused.
        })
        .Then([&] { outer->SetModalResult(mrOk); });
    EXPECT_EQ(outer->ShowModal(), mrOk);
    EXPECT_TRUE(IsWindowEnabled(Host.Handle()));
    EXPECT_FALSE(IsWindowEnabled(alreadyDisabled.Handle()));
    EXPECT_TRUE(Form->Focused());
    EXPECT_EQ(Application().ModalLevel(), 0);
}

TEST_F(Forms, AModalLoopEndsWithTheProgramTheFormOrItsWindow) {
    TOwned<TDialog> dialog;
    // Quitting has to come last: its message outlives the loop and would end the next one at once.
    const std::function<void()> endings[] = {[&] { dialog.reset(); }, [&] { DestroyWindow(dialog->Handle()); },
                                             [] { PostQuitMessage(7); }};
    for (const auto& ending : endings) {
        dialog = Make<TDialog>(nullptr);
        TScript script;
        script.Then(ending);
        // In the first round the form no longer exists when its loop ends, yet the result must
        // still be mrCancel.
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        EXPECT_TRUE(IsWindowEnabled(Host.Handle()));
    }
    // The modal loop swallows WM_QUIT to end itself, so it has to post it again with the same exit
    // code for the loop outside.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(Forms, AShutDownWaitsUntilTheModalLoopHasReturned) {
    static int shutDowns;
    // A static keeps its value when the test is repeated in one process.
    shutDowns = 0;
    // Outside a modal loop nothing is put off: the answer is false and the function is not kept,
    // or the final count would be 2.
    EXPECT_FALSE(PutOffWhileBusy([] { ++shutDowns; }));
    auto dialog = Make<TDialog>(nullptr);
    TScript script;
    script.Then([&] {
        EXPECT_TRUE(PutOffWhileBusy([] { ++shutDowns; }));
        dialog.reset();
        // The form is gone, but its loop is still on the stack, so the shutdown has to wait.
        EXPECT_EQ(shutDowns, 0);
    });
    dialog->ShowModal();
    EXPECT_EQ(shutDowns, 1);
}

TEST_F(Forms, SurviveTheHostsDestroyingTheirWindow) {
    TWinControl* field = Add<TCustomControl>(Form.get(), u"Field", {0, 0, 20, 20});
    // The temporary host lives only until the end of this statement and takes the form's window
    // with it.
    Form->ReparentToWindow(THostWindow().Handle());
    EXPECT_FALSE(field->HandleAllocated());
    Form->ReparentToWindow(Host.Handle());
    EXPECT_TRUE(IsWindowVisible(field->WindowHandle()));
    EXPECT_EQ(FindControl(Host.Handle()), nullptr);
}

TEST_F(Forms, LeaveNoWindowsOrDrawingObjectsBehind) {
    const auto cycle = [] {
        const TWeak<TDialog> dialog = Own<TDialog>(&Application());
        dialog->Show();
        dialog->Update();
        // Draws outside Paint, so the device context obtained for it must be given back too.
        dialog->Label->Canvas()->FillRect({0, 0, 4, 4});
        dialog->Release();
        // Release only schedules the deletion; it happens when messages are pumped.
        EXPECT_TRUE(dialog);
        PumpMessages();
        EXPECT_FALSE(dialog);
    };
    for (int i = 0; i < 20; ++i) cycle(); // Fills the system's caches.
    const int windows = CountWindows();
    const int objects = CountGDIObjects();
    for (int i = 0; i < 200; ++i) cycle();
    EXPECT_EQ(CountWindows(), windows);
    // The system may free cached objects in the meantime, so a lower count is fine.
    EXPECT_LE(CountGDIObjects(), objects);

    // Proves that the counter notices a single object; one that stood still would pass the check
    // above.
    const int before = CountGDIObjects();
    const TGDIHandle<HBRUSH> counted(CreateSolidBrush(0));
    EXPECT_EQ(CountGDIObjects(), before + 1);
}

TEST_F(Forms, ADirectHintLeavesTheStoredOne) {
    Application().SetHint(u"stored");
    Application().OnHint = [this](TObject*) { Note(ToUTF8(Application().Hint())); };
    // Equal to the stored hint, so no event is raised.
    Application().DirectHint(Form.get(), u"stored");
    Application().DirectHint(Form.get(), u"direct");
    EXPECT_EQ(Application().Hint(), u"stored");
    Form->SetHint(u"short|long");
    // The control has no hint of its own and takes the long part of the form's.
    MoveMouse(Middle(Add<TGraphicControl>(Form.get(), u"A", {0, 0, 20, 20})));
    Application().TrackMouseHint();
    // The application outlives this test, and the handler holds a pointer to it.
    Application().OnHint = nullptr;
    EXPECT_EQ(Log(), "direct, long");
}

} // namespace
} // namespace kestrin
