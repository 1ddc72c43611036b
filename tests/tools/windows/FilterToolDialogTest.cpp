/*
 * Runs the filter tool on an envelope and checks its preview, its stored settings, and the editor
 * inside the dialog where the impulse is drawn. The call that opens the tool returns only after
 * the dialog has closed, so the steps are queued beforehand in a script or handed to RunTool.
 * FilterImpulse keeps the shape between openings: a dialog starts from it and writes its own shape
 * back on closing, even after a cancel. Since that shape is global, the fixture sets it before
 * each test and frees it afterwards.
 */
#include "ToolDialogs.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/panels/VectorPanel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/commands/ToolLauncher.h"
#include "editor/windows/MEnvEditor.h"
#include "support/Folders.h"
#include "support/windows/Sheet.h"
#include "tools/windows/MEEnvFilterToolForm.h"

namespace kestrin {
namespace {

// Filters a step from 0 to 1, so the slope that replaces the jump shows which impulse was used.
// The impulses are told apart by point count too: the starting triangle has three points, the flat
// one two.
class FilterDialog : public ToolDialog {
protected:
    FilterDialog() {
        // Two points share the time 0.5, which makes the jump from 0 to 1 vertical.
        SetPoints(*Map, {{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}});
        FilterImpulse().Assign(*MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}}));
    }
    // The shared impulse outlives the dialogs, so it is freed here to keep one test's shape out of
    // the next.
    ~FilterDialog() override { FreeFilterImpulse(); }

    // Stores the impulse box as unfolded. The dialog picks this up when it opens, so the call has
    // to come before the tool is started.
    static void Unfold() {
        TQuickRegIniFile(ToolTestKey).WriteInteger(u"Tools\\MEEnvFilterToolForm", u"ImpulseBox", 0);
    }
    // Finds a menu item by its name, not its caption. A missing name throws, so the returned
    // reference always belongs to a real item.
    static TMenuItem& OptionsItem(TMEEnvFilterToolForm& form, TStringView name) {
        for (TMenuItem* item : form.EnvEditor->EnvOptionsMenu->Items().Items())
            if (item->Name() == name) return *item;
        throw std::runtime_error("no such item");
    }
    /// A point on the impulse box's caption, left of its folding arrow.
    static TPoint OnCaption(const TMEEnvFilterToolForm& form) {
        // One caption height in from the left edge and halfway down: a caption at 0, 0 with a
        // height of 20 gives the point 20, 10.
        const TRect caption = form.ImpulseBox->GetCaptionRect();
        return form.ImpulseBox->ClientToScreen({caption.Left + caption.Height(), caption.Top + caption.Height() / 2});
    }
    /// The system's file dialog, while it shows.
    static HWND FileDialog() { return ShownSystemDialog(); }
    /// Types a name into the dialog's name box and confirms it.
    static void ChooseFile(HWND dialog, const TString& name) {
        HWND box = FirstTextBox(dialog);
        ASSERT_NE(box, nullptr);
        // Enter goes to the window with the focus, so the name box must have it before the key is
        // typed.
        SetFocus(box);
        SetWindowTextW(box, Wide(name));
        TypeKey(VK_RETURN);
    }

    // Tells whether the step was filtered with a flat impulse. That turns the jump into a straight
    // ramp, here 0.25 wide from 0.375 to 0.625, so 0.4375 lies a quarter of the way up and 0.5625
    // three quarters. A triangle of the same width would give about 0.125 at the first time, well
    // outside the tolerance of 0.02.
    bool IsFilteredFlat() const {
        return std::abs(Map->GetValueAt(0.4375) - 0.25f) < 0.02f && std::abs(Map->GetValueAt(0.5625) - 0.75f) < 0.02f;
    }
};

TEST_F(FilterDialog, DrawingTheImpulseFiltersAgainAndTheShapeIsOfferedAtTheNextOpening) {
    // The whole envelope is compared as bytes, so a cancel has to restore it exactly, not just
    // closely.
    const TBytes before = BytesOf(*Map);
    TScript script;
    script.Until([] { return OpenTool<TMEEnvFilterToolForm>() != nullptr; })
        .Then([&] {
            TMEEnvFilterToolForm& form = *OpenTool<TMEEnvFilterToolForm>();
            EXPECT_NE(BytesOf(*Map), before) << "the preview at once";
            EXPECT_FALSE(IsFilteredFlat());
            EXPECT_EQ(form.EnvEditor->Envelope()->PointCount(), 3) << "the shape of the last opening";
            // An edit in the dialog's own editor, as its commands make them.
            form.EnvEditor->Core().EditEnvelope(u"flat", aeReload, [](TCustomMEnvelope& impulse) {
                SetPoints(impulse, {{0, 1}, {1, 1}});
            });
        })
        .Until([&] { return IsFilteredFlat(); })
        .Then([] { TypeKey(VK_ESCAPE); });
    RunEnvelopeTool(etFilter, Core);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(BytesOf(*Map), before) << "cancelled";
    EXPECT_EQ(FilterImpulse().PointCount(), 2) << "the drawn shape is kept, also after a cancel";

    RunTool<TMEEnvFilterToolForm>(etFilter, [](TMEEnvFilterToolForm& form) {
        EXPECT_EQ(form.EnvEditor->Envelope()->PointCount(), 2);
        // A narrower impulse no longer reaches from the jump at 0.5 back to 0.4375, where the
        // value therefore stays near 0 instead of 0.25.
        form.WidthWheel->SetValueEx(40, true);
        // Unfolded before accepting, so that the stored state of the box can be checked below.
        form.ImpulseBox->SetCollapsed(false);
        TypeKey(VK_RETURN);
    });
    EXPECT_TRUE(Map->GetValueAt(0.4375) < 0.01f) << "a narrow impulse, applied at once";
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo filter");
    // The fallbacks passed here differ from the expected values (0 against 40, 1 against 0), so an
    // entry that was never written fails the check.
    TQuickRegIniFile ini(ToolTestKey);
    EXPECT_EQ(ini.ReadInteger(u"Tools\\MEEnvFilterToolForm", u"WidthWheel", 0), 40);
    EXPECT_EQ(ini.ReadInteger(u"Tools\\MEEnvFilterToolForm", u"ImpulseBox", 1), 0);
}

TEST_F(FilterDialog, ResetBringsTheFactoryShapeAndTheDefaultsBack) {
    // Two steps are used so that the click on Reset has been handled before its effects are
    // checked.
    RunTool<TMEEnvFilterToolForm>(etFilter, {[](TMEEnvFilterToolForm& form) {
                                                 form.OfsWheel->SetValueEx(300, true);
                                                 ClickMouse(form.ResetBtn->ClientToScreen({4, 4}));
                                             },
                                             [](TMEEnvFilterToolForm& form) {
                                                 EXPECT_EQ(form.OfsWheel->Value(), 0);
                                                 TMMap factory;
                                                 // When the factory shape can't be loaded there is
                                                 // nothing to compare with, and only the offset and
                                                 // the undo name are checked.
                                                 if (LoadDefaultFilterImpulse(factory)) {
                                                     EXPECT_EQ(BytesOf(*form.EnvEditor->Envelope()), BytesOf(factory));
                                                 }
                                                 // The impulse's editor has an undo list of its own,
                                                 // where the reset is a step that can be undone apart
                                                 // from the filtered envelope.
                                                 EXPECT_EQ(form.EnvEditor->Core().Undo.GetUndoRedoNames().first,
                                                           u"Undo reset");
                                                 TypeKey(VK_ESCAPE);
                                             }});
}

TEST_F(FilterDialog, APressOnTheOpenImpulsesCaptionLoadsAStateFileAsTheImpulse) {
    // The saved impulse has two points and the one in the dialog three, so the point count alone
    // shows when the file has been loaded.
    const TString file = FreshFolder() + u"Flat.znv";
    ASSERT_TRUE(MakeEnvelope({{0, 1}, {1, 1}})->SaveLoadFile(file, true));
    // The form is looked up at each use instead of being kept, so it reads as null once the dialog
    // has closed.
    const auto form = [] { return OpenTool<TMEEnvFilterToolForm>(); };
    TScript script;
    script.Until([&] { return form() != nullptr; })
        .Then([&] {
            Clock.Settle();
            // Unfold is not called in this test, so the box starts folded. The first press only
            // opens it, and the second asks for a file.
            ASSERT_TRUE(form()->ImpulseBox->Collapsed());
            ClickMouse(OnCaption(*form()));
        })
        .Then([&] {
            Clock.Settle();
            EXPECT_FALSE(form()->ImpulseBox->Collapsed());
            EXPECT_EQ(FileDialog(), nullptr) << "unfolding asks for no file";
            ClickMouse(OnCaption(*form()));
        })
        .Until([] { return FileDialog() != nullptr; })
        .Then([&] { ChooseFile(FileDialog(), file); })
        // The name reaches the editor once the dialog has gone, however long the system takes to close it.
        .Until([&] { return FileDialog() == nullptr && form() && form()->EnvEditor->Envelope()->PointCount() == 2; })
        .Then([&] {
            // The loaded impulse can reach the editor before the preview has caught up, so
            // messages are handled until the ramp appears.
            EXPECT_TRUE(PumpUntil([&] { return IsFilteredFlat(); }));
            TypeKey(VK_ESCAPE);
        });
    RunEnvelopeTool(etFilter, Core);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(FilterImpulse().PointCount(), 2);
}

TEST_F(FilterDialog, EnterAcceptsWhereverTheKeysAre) {
    // The box is opened first, so that the impulse editor inside it is on show when it is asked to
    // take the focus.
    Unfold();
    using TPlace = TWinControl* (*)(TMEEnvFilterToolForm&);
    // The lambdas capture nothing and so convert to plain function pointers; the text beside each
    // one names the place in a failure message.
    const std::pair<const char*, TPlace> places[] = {
        {"form", [](TMEEnvFilterToolForm& form) -> TWinControl* { return &form; }},
        {"impulse box", [](TMEEnvFilterToolForm& form) -> TWinControl* { return form.ImpulseBox; }},
        {"impulse editor", [](TMEEnvFilterToolForm& form) -> TWinControl* { return form.EnvEditor; }},
    };
    for (const auto& [name, place] : places) {
        // Read again in each round, because each accepted filter adds one undo step for the next
        // round to count from.
        const int steps = Core.Undo.UndoCount();
        RunTool<TMEEnvFilterToolForm>(etFilter, [place](TMEEnvFilterToolForm& form) {
            TWinControl* control = place(form);
            // A control that can't take the focus leaves it where it was, and Enter has to accept
            // from there as well.
            if (control->CanFocus()) control->SetFocus();
            TypeKey(VK_RETURN);
        });
        EXPECT_EQ(Core.Undo.UndoCount(), steps + 1) << name;
    }
}

// Both dialogs write to the one shared impulse. The inner one closes first and the outer one after
// it, so the shape that remains has to be the outer dialog's filtered impulse and not the triangle
// that the inner one filtered with.
TEST_F(FilterDialog, AFilterOpenedOnTheImpulseFiltersItAndTheSharedImpulseKeepsTheOuterShape) {
    Unfold();
    const TBytes mapBefore = BytesOf(*Map);
    TMEEnvFilterToolForm* outer = nullptr;
    // Both dialogs are of the same class, so the inner one is found as a filter form that is
    // showing and is not the outer one.
    const auto inner = [&outer]() -> TMEEnvFilterToolForm* {
        for (TCustomForm* form : Screen().Forms())
            if (auto* tool = dynamic_cast<TMEEnvFilterToolForm*>(form); tool && tool != outer && tool->Showing())
                return tool;
        return nullptr;
    };
    TBytes impulseBefore;
    std::vector<std::pair<double, float>> outerShape;
    TScript script;
    script.Until([&] { return (outer = OpenTool<TMEEnvFilterToolForm>()) != nullptr; })
        .Then([&] {
            Clock.Settle();
            // Taken after the dialog has settled and before the inner tool opens, as its preview
            // changes the impulse at once.
            impulseBefore = BytesOf(*outer->EnvEditor->Envelope());
            OptionsItem(*outer, u"EnvFilterMenu").Click(); // The steps that follow run in its loop.
        })
        .Until([&] { return inner() != nullptr; })
        .Then([&] {
            EXPECT_NE(BytesOf(*outer->EnvEditor->Envelope()), impulseBefore) << "the inner one previews on the impulse";
            EXPECT_EQ(inner()->EnvEditor->Envelope()->PointCount(), 3) << "and offers the shared shape";
            // Enter accepts the inner filter alone; the next step waits until that dialog has gone
            // before it looks at the outer one.
            TypeKey(VK_RETURN);
        })
        .Until([&] { return inner() == nullptr; })
        .Then([&] {
            EXPECT_EQ(outer->EnvEditor->Core().Undo.GetUndoRedoNames().first, u"Undo filter");
            const TCustomMEnvelope& impulse = *outer->EnvEditor->Envelope();
            EXPECT_NE(BytesOf(impulse), impulseBefore);
            // The shape is copied out point by point, because the outer dialog and its editor no
            // longer exist when it is compared.
            for (int i = 0; i < impulse.PointCount(); ++i)
                outerShape.emplace_back(impulse.GetPointTime(i), impulse.Points()[i].Value);
        })
        .Until([&] { return !IsFilteredFlat(); })
        .Then([] { TypeKey(VK_ESCAPE); });
    RunEnvelopeTool(etFilter, Core);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(BytesOf(*Map), mapBefore);
    // The dialog that closed last wrote its shape back; a copy may differ from it in the last bits of its times.
    const TMMap& shared = FilterImpulse();
    // Unequal counts end the test here, since the loop below uses the same index for both lists.
    ASSERT_EQ(shared.PointCount(), outerShape.size());
    for (int i = 0; i < shared.PointCount(); ++i) {
        EXPECT_NEAR(shared.GetPointTime(i), outerShape[size_t(i)].first, 1e-6) << i;
        EXPECT_EQ(shared.Points()[i].Value, outerShape[size_t(i)].second) << i;
    }
}

TEST_F(FilterDialog, ResetEditorSizeGivesTheImpulsesEditorItsFirstPlace) {
    Unfold();
    RunTool<TMEEnvFilterToolForm>(etFilter, [](TMEEnvFilterToolForm& form) {
        // Nothing has been moved yet, so the item is hidden. It is still clicked from code below,
        // which needs no visible item.
        EXPECT_FALSE(form.mnuResetSize->Visible());
        // The places are noted before the editor is moved. The reset has to bring the editor back
        // without shifting the box around it or changing the height of the form.
        const TRect box = form.ImpulseBox->BoundsRect(), editor = form.EnvEditor->BoundsRect();
        const int height = form.ClientHeight();
        form.EnvEditor->SetBounds(20, 30, 80, 40);
        form.mnuResetSize->Click();
        EXPECT_EQ(form.EnvEditor->BoundsRect(), editor);
        EXPECT_EQ(form.ImpulseBox->BoundsRect(), box);
        EXPECT_EQ(form.ClientHeight(), height);
        TypeKey(VK_ESCAPE);
    });
}

TEST_F(FilterDialog, AFilterOpenOnTheImpulseClosesWhenTheEditorUnderBothGoes) {
    Unfold();
    TSheet sheet(400, 200);
    sheet.Load();
    // The editor has no owner besides this pointer, so a step can destroy it while the tools still
    // run.
    TOwned<TMEnvEditor> editor = Make<TMEnvEditor>(nullptr);
    editor->SetParent(&sheet.Root());
    editor->SetBounds(0, 0, 400, 200);
    editor->SetEnvelope(Map.get());
    TMEEnvFilterToolForm* outer = nullptr;
    // Counts the filter forms that are showing: 2 means that the inner one has opened over the
    // outer one, and 0 that both have closed.
    const auto open = [&outer] {
        int count = 0;
        for (TCustomForm* form : Screen().Forms())
            if (auto* tool = dynamic_cast<TMEEnvFilterToolForm*>(form); tool && tool->Showing()) ++count;
        return count;
    };
    TBytes impulseBefore;
    TScript script;
    script.Until([&] { return (outer = OpenTool<TMEEnvFilterToolForm>()) != nullptr; })
        .Then([&] {
            Clock.Settle();
            impulseBefore = BytesOf(*outer->EnvEditor->Envelope());
            OptionsItem(*outer, u"EnvFilterMenu").Click();
        })
        .Until([&] { return open() == 2; })
        .Then([&] {
            EXPECT_NE(BytesOf(*outer->EnvEditor->Envelope()), impulseBefore);
            // Destroys the editor that the outer tool was launched from, while both dialogs are
            // open and their calls have yet to return.
            editor.reset();
        });
    // Returns only after both dialogs have closed. The editor pointer is empty from then on, so
    // nothing below may use it.
    LaunchEnvelopeTool(etFilter, editor->Core());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(open(), 0);
    // The inner filter, cancelled, gave the impulse back before the outer one wrote it to the shared shape.
    EXPECT_EQ(BytesOf(FilterImpulse()), impulseBefore);
}

} // namespace
} // namespace kestrin
