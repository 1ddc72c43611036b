// The staged plug-in's window with its velocity map shown, as the window tests of the editor's menus and tools
// drive it with the system's own input.
#pragma once

#include "StagedPlug.h"
#include "base/Object.h"
#include "base/Settings.h"
#include "graphics/bitmap/DIB.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/TestHost.h"
#include "support/windows/Desktop.h"
#include "support/windows/Sheet.h"

#include <functional>
#include <optional>
#include <vector>

namespace kestrin {

/// The staged plug-in in a host window of its own, with the velocity map shown; the settings start empty.
class EnvelopeWindow : public testing::Test, public TPanelMouse {
protected:
    EnvelopeWindow() {
        MoveMouse({0, 0});
        StartAsNewUser();
    }

    /// A new instance, shown. An instance reads the settings when it is made and writes them back when it goes, so
    /// they are erased between the two, or the switches that an earlier test left would carry over.
    void StartAsNewUser() {
        Staged.reset();
        TQuickRegIniFile().EraseSection(SettingsKey);
        Staged.emplace();
        ShowVelocityMap();
    }

    /// Which a new user edits in steps.
    void ShowVelocityMap() {
        Panel = Staged->Show(Window.Handle());
        // The system activates a new window in its own time.
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Window.Handle(); }));
        Click(VelocityCell);
    }

    std::vector<float> Levels() {
        std::vector<float> levels;
        for (const float velocity : {0.25f, 0.5f, 0.75f}) {
            const std::vector<TPlayed> played = Staged->Host.Play(4800, 1, velocity);
            levels.push_back(played.size() == 1 ? played[0].Level : -1);
        }
        return levels;
    }
    /// Opens a menu with a click and runs the steps inside it.
    void InMenu(TPoint panelPoint, TMouseButton button, const std::function<void()>& steps) {
        TScript script;
        script.Until(MenuIsOpen).Then(steps);
        Click(panelPoint, button);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
        PumpMessages();
    }

    THostWindow Window{{60, 60, 1060, 560}};
    std::optional<TStagedPlug> Staged;
};

} // namespace kestrin
