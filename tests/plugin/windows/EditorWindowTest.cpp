// The staged library's editor in a window of a foreign host, worked with the system's own mouse.

#include "StagedPlug.h"
#include "base/Object.h"
#include "base/Settings.h"
#include "graphics/bitmap/DIB.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/TestHost.h"
#include "support/windows/Desktop.h"
#include "support/windows/ProcessCensus.h"
#include "support/windows/Sheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrin {
namespace {

/// What the plug-in makes of a curve's level.
double Shaped(double level) {
    return (std::pow(11.0, level) - 1) / 10;
}

class EditorWindow : public testing::Test, public TPanelMouse {
protected:
    EditorWindow() {
        // Each test starts as a new user would.
        TQuickRegIniFile().EraseSection(SettingsKey);
        MoveMouse({0, 0});
        Staged.Create();
        Panel = Staged.Show(Window.Handle());
        PumpMessages();
    }

    /// Plays the keys while manual mapping is on, from a thread of the host's, and ends it.
    void MapKeys(std::initializer_list<int> keys) {
        Click(ManualMapButton);
        std::thread([&] {
            for (const int key : keys) EXPECT_TRUE(Host().Play(float(100 * key)).empty()) << key;
        }).join();
        PumpMessages();
        Click(ManualMapButton);
    }

    TTestHost& Host() { return Staged.Host; }
    float LevelOf(int key, float velocity) {
        const std::vector<TPlayed> played = Host().Play(float(100 * key), 1, velocity);
        return played.size() == 1 ? played[0].Level : -1;
    }

    THostWindow Window{{60, 60, 1060, 560}};
    TStagedPlug Staged{false};
};

TEST_F(EditorWindow, ManualMappingSplitsTheKeyboardAtThePlayedKeys) {
    ASSERT_TRUE(Panel);
    MapKeys({48, 60, 72});
    EXPECT_EQ(Host().EditDepth, 0);
    for (const auto& [key, output] : {std::pair{0, 0}, {47, 0}, {48, 1}, {59, 1}, {60, 2}, {71, 2}, {72, 3}, {131, 3}})
        EXPECT_EQ(Host().OutputsOfKey(key), std::vector{output}) << key;
    SavePicture(*Staged.Picture(), u"PlugWindowMapped");
}

TEST_F(EditorWindow, ChoosingVelocityEndsManualMapping) {
    Click(ManualMapButton);
    EXPECT_TRUE(Host().Play(4800).empty());
    PumpMessages();
    Click(VelocityCell);
    EXPECT_EQ(Host().OutputsOfKey(47), std::vector{0});
    EXPECT_EQ(Host().OutputsOfKey(100), std::vector{1});
    EXPECT_EQ(Host().Play(4800, 1, 0.5f).size(), 1u); // Notes sound again.
    EXPECT_EQ(Host().EditDepth, 0);
}

TEST_F(EditorWindow, AVelocityPointIsAddedUndoneAndRedone) {
    MapKeys({72});
    Click(ZoneCell(0));
    Click(VelocityCell);
    Click(StepButton);
    ASSERT_EQ(LevelOf(48, 0.5f), 1);

    Click(MapPoint(0.5, 0.5), mbRight);
    EXPECT_NEAR(LevelOf(48, 0.5f), Shaped(0.5), 1e-5);
    SavePicture(*Staged.Picture(), u"PlugWindowVelocity");
    Click(UndoButton);
    EXPECT_NEAR(LevelOf(48, 0.5f), 1, 1e-6);
    Click(UndoButton);
    EXPECT_NEAR(LevelOf(48, 0.5f), Shaped(0.5), 1e-5);
    EXPECT_EQ(Host().EditDepth, 0);
    EXPECT_GT(Host().EditCount, 3);

    // The history opens at the pointer, oldest first; choosing a step brings the curve back to what it was after it.
    Click(MapPoint(0.75, 0.25), mbRight);
    EXPECT_NEAR(LevelOf(48, 0.75f), Shaped(0.25), 1e-5);
    TScript script;
    script.Until(MenuIsOpen).Then([&] {
        SavePicture(*Screenshot(TRect{0, 300, 500, 560}), u"PlugWindowUndoHistory");
        for (const int command : {NavigateDown, NavigateDown, NavigateEnter}) Staged.Navigate(command);
    });
    Click(UndoButton, mbRight);
    EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    PumpMessages();
    EXPECT_NEAR(LevelOf(48, 0.75f), Shaped(0.75), 1e-5);
    EXPECT_NEAR(LevelOf(48, 0.5f), Shaped(0.5), 1e-5);

    // Without a sample the editor has no use for keys, and the host plays notes with them.
    const int before = Window.Received(WM_KEYDOWN);
    TypeKey(TKey('Z'));
    TypeKey(TKey(VK_DELETE));
    EXPECT_EQ(Window.Received(WM_KEYDOWN), before + 2);
    EXPECT_NEAR(LevelOf(48, 0.5f), Shaped(0.5), 1e-5);

    // A right click on a point opens its menu, and leaving that with Escape changes nothing.
    TScript pointMenu;
    bool opened = false;
    pointMenu.Until(MenuIsOpen).Then([&] {
        opened = true;
        Staged.Navigate(NavigateEscape);
    });
    Click(MapPoint(1, 1), mbRight);
    EXPECT_TRUE(PumpUntil([&] { return pointMenu.Finished(); }));
    PumpMessages();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_NEAR(LevelOf(48, 0.5f), Shaped(0.5), 1e-5);
    EXPECT_EQ(Host().EditDepth, 0);
}

TEST_F(EditorWindow, TransposesBySemitonesAndSwitchesTheLevel) {
    const auto pitchBecomes = [&](float pitch) {
        return PumpUntil([&] { return Host().Play(6000).at(0).Pitch == pitch; });
    };
    // The wheel turns a horizontal slider the way that it scrolls: away from you is to the left.
    MoveMouse(OnScreen(TransposeSlider));
    TurnWheel(-WHEEL_DELTA);
    EXPECT_TRUE(pitchBecomes(6100)) << Host().Play(6000).at(0).Pitch;
    for (int notch = 0; notch < 3; ++notch) TurnWheel(WHEEL_DELTA);
    EXPECT_TRUE(pitchBecomes(5800)) << Host().Play(6000).at(0).Pitch;

    Click(VelocityCell);
    const float scaled = Host().Play(6000, 0.5f).at(0).Level;
    Click(AbsoluteBox);
    const float replaced = Host().Play(6000, 0.5f).at(0).Level;
    EXPECT_NE(replaced, scaled);
    TScript script;
    // The host passes its navigation keys on while the menu is open: the first item, and choose it.
    script.Until(MenuIsOpen).Then([&] {
        SavePicture(*Screenshot(TRect{600, 300, 1000, 560}), u"PlugWindowSwitchMenu");
        EXPECT_EQ(Staged.Plug()->HandleHostMessage(pmNavigate, NavigateDown, 1), 1);
        EXPECT_EQ(Staged.Plug()->HandleHostMessage(pmNavigate, NavigateEnter, 1), 1);
    });
    Click(AbsoluteBox, mbRight);
    EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    PumpMessages();
    EXPECT_EQ(Host().Play(6000, 0.5f).at(0).Level, scaled) << replaced;
    EXPECT_EQ(Host().EditDepth, 0);
}

TEST_F(EditorWindow, TellsTheHostWhatIsUnderThePointer) {
    for (const auto& [place, hint] : {std::pair{UndoButton, "Undo / redo (right-click for the history)"},
                                      {StepButton, "Step editing: left button draws, right button erases"},
                                      {ManualMapButton, "Press keys to map"},
                                      {ZoneCell(3), "Current zone"}}) {
        MoveMouse(OnScreen(place));
        EXPECT_TRUE(PumpUntil([&] { return Host().Hint == hint; })) << hint << " / " << Host().Hint;
    }
}

TEST_F(EditorWindow, RemembersItsSwitchesAndForgetsNumbersOutOfRange) {
    TQuickRegIniFile settings(SettingsKey);
    settings.WriteInteger(u"Environment", u"SnapKind", 99);
    settings.WriteInteger(u"Environment", u"ScopeStereo", -3);
    Staged.Dispose();
    Staged.Create();
    Panel = Staged.Show(Window.Handle());
    Click(VelocityCell);
    Click(StepButton);
    Click(FreezeButton);
    Staged.Dispose();
    EXPECT_EQ(settings.ReadInteger(u"Environment", u"StepBtn", -1), 0);
    EXPECT_EQ(settings.ReadInteger(u"Environment", u"FreezeBtn", -1), 1);
    EXPECT_EQ(settings.ReadInteger(u"Environment", u"SnapKind", -1), 0);
    EXPECT_EQ(settings.ReadInteger(u"Environment", u"ScopeStereo", -1), 1);

    // Frozen, a click only reads the curve.
    Staged.Create();
    Panel = Staged.Show(Window.Handle());
    Click(VelocityCell);
    Click(MapPoint(0.5, 0.5), mbRight);
    EXPECT_EQ(LevelOf(60, 0.5f), 1);
    SavePicture(*Staged.Picture(), u"PlugWindowFrozen");
    Click(FreezeButton);
    Click(MapPoint(0.5, 0.5), mbRight);
    EXPECT_NEAR(LevelOf(60, 0.5f), Shaped(0.5), 1e-5);
}

TEST_F(EditorWindow, HintsGoToTheInstanceUnderThePointer) {
    THostWindow secondWindow({60, 620, 1060, 1120});
    TStagedPlug second;
    const HWND secondPanel = second.Show(secondWindow.Handle());
    POINT undo{UndoButton.X, UndoButton.Y};
    ClientToScreen(secondPanel, &undo);
    MoveMouse({undo.x, undo.y});
    EXPECT_TRUE(PumpUntil([&] { return !second.Host.Hint.empty(); }));
    EXPECT_EQ(second.Host.Hint, "Undo / redo (right-click for the history)");
    EXPECT_EQ(Host().Hint, "");

    // Hiding one editor leaves the other's hints running.
    second.Plug()->HandleHostMessage(pmShowEditor, 0, 0);
    MoveMouse(OnScreen(ManualMapButton));
    EXPECT_TRUE(PumpUntil([&] { return Host().Hint == "Press keys to map"; })) << Host().Hint;
}

TEST_F(EditorWindow, RenamesAZoneThroughTheHostsPrompt) {
    Click(ZoneName);
    EXPECT_EQ(Host().PromptedText, "Zone 1");
    EXPECT_EQ(Host().OutputName(0), "Zone 1");

    Host().PromptAnswer = "Lead";
    Click(ZoneName);
    EXPECT_EQ(Host().OutputName(0), "Lead");
    EXPECT_EQ(Host().Messages.back(), 3);
}

TEST_F(EditorWindow, OpensItsOptionsBelowTheButtonAndClosesThemWithEscape) {
    TScript script;
    script.Until(MenuIsOpen).Then([] {
        SavePicture(*Screenshot(TRect{60, 340, 360, 460}), u"PlugWindowOptions");
        TypeKey(TKey(VK_ESCAPE));
    });
    Click(MenuButton);
    EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !MenuIsOpen(); }));
    // While its loop waits, the host gets its idle turns.
    EXPECT_GT(std::ranges::count(Host().Messages, 59), 0);
}

TEST_F(EditorWindow, PictureIsWhatTheScreenShowsAndFitsItsBuffer) {
    SavePicture(*Staged.Picture(), u"PlugWindowFresh");
    Click(ManualMapButton);
    Host().Play(6000);
    PumpMessages();
    // The button lights up in the colour of mapping.
    TOwned<TDIB> lit;
    EXPECT_TRUE(PumpUntil([&] {
        lit = Staged.Picture();
        const TARGB face = lit->GetPixel(ManualMapButton.X - 80, ManualMapButton.Y);
        return face.R() > 0xE0 && face.G() > 0x90;
    })) << std::hex
        << lit->GetPixel(ManualMapButton.X - 80, ManualMapButton.Y).Value;
    SavePicture(*lit, u"PlugWindowMapping");
    Click(ManualMapButton);

    // Until the buttons have faded.
    EXPECT_TRUE(PumpUntil([&] { return Difference(*Screenshot(Panel), *Staged.Picture()) == TRect{}; }));
    const TOwned<TDIB> picture = Staged.Picture();
    ASSERT_EQ(picture->Width(), 941);
    ASSERT_EQ(picture->Height(), 388);
    SavePicture(*picture, u"PlugWindow");

    const TOwned<TDIB> corner = Staged.Picture(101, 37);
    ASSERT_EQ(corner->Width(), 101);
    ASSERT_EQ(corner->Height(), 37);
    EXPECT_EQ(corner->GetPixelColor(100, 36), picture->GetPixelColor(100, 36));

    uint8_t pixel[3] = {1, 2, 3};
    TEditorPicture drawnAlready{pixel, 1, 1, 0, 5, 5};
    Staged.Plug()->HandleHostMessage(pmGetEditorPicture, 0, ToHandle(&drawnAlready));
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 6);
}

TEST_F(EditorWindow, TakesNotesFromAnotherThreadWhileEdited) {
    MapKeys({66});
    std::atomic<bool> stop = false;
    std::atomic<int> notes = 0;
    std::thread player([&] {
        while (!stop) {
            if (Host().Play(float(100 * (notes % 128))).size() != 1) ADD_FAILURE() << "a note got lost";
            ++notes;
        }
    });
    Click(VelocityCell);
    for (int round = 0; round < 6; ++round) {
        DragMouse(OnScreen(MapPoint(0.1 * round, 0.9)), OnScreen(MapPoint(0.1 * round + 0.3, 0.6)), 8);
        Click(UndoButton);
    }
    EXPECT_TRUE(PumpUntil([&] { return notes > 100; }));
    stop = true;
    player.join();
    EXPECT_EQ(Host().EditDepth, 0);
    EXPECT_TRUE(Host().OutVoices.empty());
}

TEST_F(EditorWindow, LoadsStatesFromAnotherThreadWhileDragged) {
    const TBytes states[] = {SongState(2, u"Low", mcKey), SongState(5, u"High", mcVelocity)};
    constexpr int loads = 500;
    std::atomic<int> loaded = 0, moves = 0;
    std::atomic<bool> giveUp = false;
    // The host keeps a load apart from its notes and from the editor's edits, through the lock of its slots 7 and 8.
    std::thread loader([&] {
        for (int i = 0; i < loads && !giveUp; ++i) {
            while (moves < i / 4 && !giveUp) std::this_thread::yield();
            const std::lock_guard lock(Host().VoiceLock);
            StreamState(*Staged.Plug(), states[i % 2]);
            loaded = i + 1;
        }
    });
    for (const DWORD start = GetTickCount(); loaded < loads && GetTickCount() - start < 60000;) {
        MoveMouse(OnScreen(MapPoint(0, 0.2)));
        PressMouse();
        for (int step = 1; step < 10; ++step, ++moves) MoveMouse(OnScreen(MapPoint(0.1 * step, 0.2 + 0.06 * step)));
        ReleaseMouse();
        MoveMouse(OnScreen(ZoneCell(moves % ZoneCount)));
    }
    giveUp = true;
    EXPECT_EQ(loaded, loads);
    if (loaded < loads) {
        loader.detach(); // Hung: the process ends with it.
        return;
    }
    loader.join();
    PumpMessages();
    EXPECT_EQ(Host().EditDepth, 0);

    // A state that waits for the editor is what the host saves, and the notes follow it once the editor took it.
    const auto namesChanged = std::ranges::count(Host().Messages, hmNamesChanged);
    std::thread([&] {
        const std::lock_guard lock(Host().VoiceLock);
        StreamState(*Staged.Plug(), states[0]);
    }).join();
    EXPECT_EQ(StreamState(*Staged.Plug()), states[0]);
    EXPECT_EQ(Host().OutputName(2), "Low");
    EXPECT_EQ(Host().OutputsOfKey(60), std::vector{2});
    // The host hears of the new names once, when the editor takes the state.
    EXPECT_TRUE(PumpUntil([&] { return std::ranges::count(Host().Messages, hmNamesChanged) > namesChanged; }));
    PumpMessages();
    EXPECT_EQ(std::ranges::count(Host().Messages, hmNamesChanged), namesChanged + 1);
    EXPECT_EQ(StreamState(*Staged.Plug()), states[0]);
    SavePicture(*Staged.Picture(), u"PlugWindowLoadedElsewhere");
}

/// Handles what is waiting, as a host's loop does before it goes on with its own work, and counts the paints. False
/// when more keeps coming for so long that the window's thread would never get back to its host.
bool PumpWithin(DWORD patience, int* paints = nullptr) {
    MSG message;
    for (const DWORD start = GetTickCount(); PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        if (paints && message.message == WM_PAINT) ++*paints;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (GetTickCount() - start > patience) return false;
    }
    return true;
}

bool SamePicture(const TDIB& a, const TDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixelColor(x, y) != b.GetPixelColor(x, y)) return false;
    return true;
}

/// How a host's thread loads songs while its window's thread goes on.
struct TLoadFlood {
    const char* Name;
    bool InsideLock; ///< The lock that the host takes for slots 7 and 8, which keeps loads apart from edits and notes.
    DWORD Pause;     ///< Between two loads, in milliseconds.
};

TEST_F(EditorWindow, StatesLoadedByTurnsElsewhereAreNoEditsAndNeverHoldUpTheWindow) {
    const TBytes states[] = {SongState(2, u"Low", mcKey), SongState(5, u"High", mcVelocity)};
    constexpr TLoadFlood floods[] = {
        {"inside the host's lock, 1 ms apart", true, 1},
        {"outside the lock, 1 ms apart", false, 1},
        {"inside the host's lock, back to back", true, 0},
    };
    // Long enough that a window's thread that handles every load never finds the end of its queue.
    constexpr DWORD span = 3000, patience = 2000;

    // What the editor looks like once it shows a state, made by an instance that loads it in peace.
    THostWindow otherWindow{{80, 80, 1080, 580}};
    TStagedPlug other;
    other.Show(otherWindow.Handle());
    auto lookOf = [&](const TBytes& state) {
        StreamState(*other.Plug(), state);
        other.Host.Play(6000);
        PumpMessages();
        return other.Picture();
    };
    const TOwned<TDIB> looks[] = {lookOf(states[0]), lookOf(states[1])};
    ASSERT_FALSE(SamePicture(*looks[0], *looks[1]));

    for (const TLoadFlood& flood : floods)
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(std::string(flood.Name) + (shown ? ", shown, with the mouse over it" : ", hidden"));
            Panel = Staged.Show(shown ? Window.Handle() : nullptr);
            const int edits = Host().EditCount;
            const auto takes = [&] { return std::ranges::count(Host().Messages, hmNamesChanged); };
            const auto takenBefore = takes();
            std::atomic<int> loaded = 0, torn = 0;
            std::atomic<bool> stop = false;
            std::thread loader([&] {
                for (int i = 0; !stop; ++i) {
                    {
                        std::unique_lock lock(Host().VoiceLock, std::defer_lock);
                        if (flood.InsideLock) lock.lock();
                        StreamState(*Staged.Plug(), states[i % 2]);
                    }
                    loaded = i + 1;
                    if (flood.Pause) Sleep(flood.Pause);
                }
            });
            // Inside the lock, every note plays one whole state or the other, never a mixture.
            std::thread player([&] {
                while (!stop) {
                    const std::vector<TPlayed> played = Host().Play(6000);
                    torn +=
                        played.size() != 1 || (played[0].Output != 0 && played[0].Output != 2 && played[0].Output != 5);
                    std::this_thread::yield();
                }
            });
            bool cameBack = true;
            int paints = 0, moves = 0;
            for (const DWORD start = GetTickCount(); cameBack && GetTickCount() - start < span; ++moves) {
                // Moved by hand, because the helpers pump without a bound.
                const TPoint at = OnScreen(MapPoint(0.01 * (moves % 90), 0.3 + 0.004 * (moves % 100)));
                if (shown) SetCursorPos(at.X, at.Y);
                cameBack = PumpWithin(patience, &paints);
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            }
            stop = true;
            EXPECT_TRUE(cameBack);
            if (!cameBack) {
                loader.detach(); // Hung: the process ends with it.
                player.detach();
                return;
            }
            loader.join();
            player.join();
            MoveMouse({0, 0});
            EXPECT_GT(loaded, 100);
            EXPECT_TRUE(!shown || paints > 0) << paints << " paints";
            // Outside the lock the host breaks its word, and the plug-in only has to come through.
            if (flood.InsideLock) {
                EXPECT_EQ(torn, 0);
            }
            EXPECT_EQ(Host().EditCount, edits) << "a load is no edit";
            // The editor took states while they came, each telling the host of the names.
            EXPECT_GT(takes(), takenBefore);

            // The last state loaded is the one that the zones, the host and the editor keep.
            const int last = (loaded - 1) % 2;
            EXPECT_EQ(StreamState(*Staged.Plug()), states[last]);
            EXPECT_EQ(Host().OutputsOfKey(60), std::vector{last ? 5 : 2});
            Panel = Staged.Show(Window.Handle());
            Host().Play(6000);
            EXPECT_TRUE(PumpUntil([&] { return SamePicture(*Staged.Picture(), *looks[last]); }));
            EXPECT_EQ(Host().OutputName(last ? 5 : 2), last ? "High" : "Low");
        }
    SavePicture(*Staged.Picture(), u"PlugWindowLoadedByTurns");
}

TEST_F(EditorWindow, GoesAwayWhileShownOrInTheMiddleOfADrag) {
    TStagedPlug second;
    THostWindow secondWindow({120, 120, 1120, 620});
    ASSERT_TRUE(second.Show(secondWindow.Handle()));
    Click(VelocityCell);
    Click(StepButton);

    MoveMouse(OnScreen(MapPoint(0, 1)));
    PressMouse();
    MoveMouse(OnScreen(MapPoint(0.2, 0.7)));
    EXPECT_EQ(Host().EditDepth, 0); // A drag opens a bracket for each of its steps.
    Staged.Dispose();
    MoveMouse(OnScreen(MapPoint(0.4, 0.5)));
    ReleaseMouse();
    PumpMessages();
    EXPECT_EQ(Host().EditDepth, 0);

    EXPECT_EQ(second.Host.OutputsOfKey(60), std::vector{0});
    second.Dispose();
    PumpMessages();
}

TEST(EditorWindowRounds, LeaveNothingBehind) {
    THostWindow window;
    const auto round = [&] {
        TStagedPlug staged;
        const HWND panel = staged.Show(window.Handle());
        ASSERT_TRUE(panel);
        staged.Host.Play(6000);
        // Taken back, the panel is the editor's own again, with the same window.
        staged.Plug()->HandleHostMessage(pmShowEditor, 0, 0);
        EXPECT_NE(GetParent(panel), window.Handle());
        EXPECT_EQ(reinterpret_cast<HWND>(staged.Plug()->EditorHandle), panel);
        staged.Dispose();
        PumpMessages();
    };
    // The system keeps a few things of its own after the first rounds.
    for (int i = 0; i < 5; ++i) round();
    const TProcessCensus before = TProcessCensus::Take();
    for (int i = 0; i < 100; ++i) round();
    // Now and then the system opens a handle of its own for good; a leak would be one a round.
    TProcessCensus after = TProcessCensus::Take();
    EXPECT_LE(std::abs(after.KernelHandles - before.KernelHandles), 2);
    after.KernelHandles = before.KernelHandles;
    EXPECT_EQ(after, before);
    EXPECT_FALSE(GetModuleHandleW(L"ZestraPlug_x64.dll"));
}

TEST(EditorWindowScales, FillTheSizesThatTheHostIsOffered) {
    const TStringView scaleSetting = u"Main PPI";
    const TFinally restore([&] { TQuickRegIniFile().DeleteValue(GeneralSettingsKey, scaleSetting); });
    for (const int ppi : {96, 144, 192}) {
        TQuickRegIniFile().WriteInteger(GeneralSettingsKey, scaleSetting, ppi);
        THostWindow window({0, 0, 1900, 1100});
        TStagedPlug staged;
        const HWND panel = staged.Show(window.Handle());
        ASSERT_TRUE(panel);
        TSizeLimits limits{};
        TSizeSteps steps{};
        staged.Plug()->HandleHostMessage(pmGetEditorLimits, ToHandle(&limits), ToHandle(&steps));
        const double scale = ppi / 96.0;
        EXPECT_NEAR(limits.MinWidth, 941 * scale, 1) << ppi;
        EXPECT_NEAR(limits.MinHeight, 253 * scale, 1) << ppi;
        EXPECT_NEAR(limits.MaxHeight, 523 * scale, 1) << ppi;
        EXPECT_NEAR(steps.ExtraSize, 135 * scale, 1) << ppi;
        for (const int height : {limits.MinHeight, limits.MaxHeight}) {
            MoveWindow(panel, 0, 0, limits.MaxWidth, height, true);
            PumpMessages();
            const TOwned<TDIB> picture = staged.Picture();
            EXPECT_EQ(picture->Height(), height);
            SavePicture(*picture, u"PlugWindow" + IntToStr(ppi) + u"x" + IntToStr(height));
        }
    }
}

// The host's prompt has a loop of its own, in which the host may close the plug-in while our code is still on the
// stack. That leaves the library in memory for good, so it happens in a process of its own.
class EditorWindowPinned : public EditorWindow {};

TEST_F(EditorWindowPinned, DISABLED_IsClosedByTheHostFromItsPrompt) {
    Host().DuringPrompt = [&] { Staged.Dispose(); };
    Click(ZoneName);
    PumpMessages();
    EXPECT_FALSE(Staged.Plug());
}

TEST(EditorWindowAlone, IsClosedByTheHostFromItsPrompt) {
    EXPECT_EQ(RunTestsAlone(L"EditorWindowPinned.*"), 0u);
}

} // namespace
} // namespace kestrin
