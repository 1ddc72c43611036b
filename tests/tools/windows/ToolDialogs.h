// What the tests of the tool dialogs share: an editor with a map, settings of its own, and a way to reach the tool
// that is open.
#pragma once

#include "forms/application/Screen.h"
#include "support/Envelopes.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/TestEditor.h"
#include "support/windows/Desktop.h"
#include "tools/windows/ToolLauncher.h"

namespace kestrin {

inline constexpr TStringView ToolTestKey = u"Software\\Orvanta\\Tests\\Tools";

template <class TToolForm>
TToolForm* OpenTool() {
    for (TCustomForm* form : Screen().Forms())
        if (auto* tool = dynamic_cast<TToolForm*>(form); tool && tool->Showing()) return tool;
    return nullptr;
}

inline void ExpectValues(const TCustomMEnvelope& envelope, std::initializer_list<float> values) {
    ASSERT_EQ(envelope.PointCount(), int(values.size()));
    int i = 0;
    for (const float value : values) EXPECT_NEAR(envelope.Points()[i++].Value, value, 1e-5f) << "point " << i - 1;
}

class ToolDialog : public testing::Test {
public:
    ToolDialog() {
        TQuickRegIniFile().EraseSection(ToolTestKey);
        Core.Settings.RegKey = TString(ToolTestKey);
        Core.SetEnvelope(Map.get());
        MoveMouse({500, 400});
    }
    ~ToolDialog() override {
        PumpMessages();
        TQuickRegIniFile().EraseSection(ToolTestKey);
    }

    /// Opens the tool and runs the steps once it shows, one at a time, so that the input of one has arrived before
    /// the next; returns when the tool has closed.
    template <class TToolForm>
    void RunTool(TEnvelopeToolKind tool, std::initializer_list<std::function<void(TToolForm&)>> steps) {
        TScript script;
        script.Until([] { return OpenTool<TToolForm>() != nullptr; }).Then([this] { Clock.Settle(); });
        for (const std::function<void(TToolForm&)>& step : steps)
            script.Then([step] {
                if (TToolForm* form = OpenTool<TToolForm>()) step(*form);
            });
        RunEnvelopeTool(tool, Core);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(OpenTool<TToolForm>(), nullptr);
    }
    template <class TToolForm>
    void RunTool(TEnvelopeToolKind tool, std::function<void(TToolForm&)> steps) {
        RunTool<TToolForm>(tool, {steps});
    }

    TManualClock Clock;
    TOwned<TMMap> Map = MakeEnvelope({{0, 0.25f}, {0.5, 0.6f}, {1, 0.9f}});
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
};

} // namespace kestrin
