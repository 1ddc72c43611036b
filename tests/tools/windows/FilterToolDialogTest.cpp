#include "ToolDialogs.h"
#include "controls/panels/VectorPanel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/windows/MEnvEditor.h"
#include "tools/windows/MEEnvFilterToolForm.h"

namespace kestrin {
namespace {

class FilterDialog : public ToolDialog {
protected:
    FilterDialog() {
        SetPoints(*Map, {{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}});
        FilterImpulse().Assign(*MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}}));
    }
    ~FilterDialog() override { FreeFilterImpulse(); }

    bool IsFilteredFlat() const {
        return std::abs(Map->GetValueAt(0.4375) - 0.25f) < 0.02f && std::abs(Map->GetValueAt(0.5625) - 0.75f) < 0.02f;
    }
};

TEST_F(FilterDialog, DrawingTheImpulseFiltersAgainAndTheShapeIsOfferedAtTheNextOpening) {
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
        form.WidthWheel->SetValueEx(40, true);
        form.ImpulseBox->SetCollapsed(false);
        TypeKey(VK_RETURN);
    });
    EXPECT_TRUE(Map->GetValueAt(0.4375) < 0.01f) << "a narrow impulse, applied at once";
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo filter");
    TQuickRegIniFile ini(ToolTestKey);
    EXPECT_EQ(ini.ReadInteger(u"Tools\\MEEnvFilterToolForm", u"WidthWheel", 0), 40);
    EXPECT_EQ(ini.ReadInteger(u"Tools\\MEEnvFilterToolForm", u"ImpulseBox", 1), 0);
}

TEST_F(FilterDialog, ResetBringsTheFactoryShapeAndTheDefaultsBack) {
    RunTool<TMEEnvFilterToolForm>(etFilter, {[](TMEEnvFilterToolForm& form) {
                                                 form.OfsWheel->SetValueEx(300, true);
                                                 ClickMouse(form.ResetBtn->ClientToScreen({4, 4}));
                                             },
                                             [](TMEEnvFilterToolForm& form) {
                                                 EXPECT_EQ(form.OfsWheel->Value(), 0);
                                                 TMMap factory;
                                                 if (LoadDefaultFilterImpulse(factory)) {
                                                     EXPECT_EQ(BytesOf(*form.EnvEditor->Envelope()), BytesOf(factory));
                                                 }
                                                 EXPECT_EQ(form.EnvEditor->Core().Undo.GetUndoRedoNames().first,
                                                           u"Undo reset");
                                                 TypeKey(VK_ESCAPE);
                                             }});
}

} // namespace
} // namespace kestrin
