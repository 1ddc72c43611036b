// The editor's prompts, state files and tool dialogs in the staged library, worked with the system's own input.

#include "EnvelopeWindow.h"
#include "base/Files.h"
#include "base/windows/IStreamToStream.h"
#include "plugin/zones/ZoneState.h"
#include "support/Envelopes.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <objbase.h>
#include <thread>

namespace kestrin {
namespace {

// Where a user finds the sliders of "Level scaling", from the dialog's top left corner at 96 PPI.
constexpr TPoint CenterSlider{130, 75};
constexpr TPoint MultiplySlider{130, 103};

/// The dialog, prompt or message of ours that shows: a visible window of this process that is neither a menu nor a
/// host's window.
HWND DialogWindow() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[32] = {};
            GetClassNameW(window, name, std::size(name));
            if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
                !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) && std::wstring_view(name) != L"KestrinTestHost")
                *reinterpret_cast<HWND*>(found) = window;
            return !*reinterpret_cast<HWND*>(found);
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TString WindowTitle(HWND window) {
    wchar_t title[64] = {};
    if (window) GetWindowTextW(window, title, std::size(title));
    return FromWide(title);
}

TRect WindowBounds(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return ToRect(bounds);
}

/// A step of a script that waits until the window has faded in and stands still, and then pictures it. A caret may
/// blink meanwhile, so two pictures in a row that are the same will do.
std::function<bool()> PictureWhenSettled(std::function<HWND()> find, TString name) {
    struct TState {
        TOwned<TDIB> Last;
        DWORD Found = 0;
    };
    auto state = std::make_shared<TState>();
    return [=] {
        constexpr DWORD FadeMs = 300;
        const HWND window = find();
        if (!window) return false;
        if (!state->Found) state->Found = GetTickCount();
        const TRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        TOwned<TDIB> shot = Screenshot(WindowBounds(window).Inflated(8).Clipped(screen));
        const bool same = state->Last && state->Last->Width() == shot->Width() &&
                          state->Last->Height() == shot->Height() && Difference(*state->Last, *shot) == TRect{};
        state->Last = std::move(shot);
        if (!same || GetTickCount() - state->Found < FadeMs) return false;
        SavePicture(*state->Last, name);
        return true;
    };
}

/// Types the text as keys: digits, letters, and the few signs of numbers.
void TypeText(std::string_view text) {
    for (const char c : text) {
        if (c == '.')
            TypeKey(VK_OEM_PERIOD);
        else if (c == '-')
            TypeKey(VK_OEM_MINUS);
        else
            TypeKey(TKey(std::toupper(static_cast<unsigned char>(c))));
    }
}

/// Turns the wheel with Alt held, which takes a slider from one mark to the next.
void TurnToNextMark(int notches) {
    PressKey(VK_MENU);
    for (int i = 0; i < notches; ++i) TurnWheel(-WHEEL_DELTA);
    ReleaseKey(VK_MENU);
}

void SetClipboardText(const TString& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

class EnvelopeToolsWindow : public EnvelopeWindow {
protected:
    /// The velocity map of the first zone as the host saves it with the song.
    std::vector<float> SavedLevels() {
        const TBytes state = StreamState(*Staged->Plug());
        TViewStream saved(state);
        TZoneSet zones;
        EXPECT_TRUE(LoadZoneState(saved, zones));
        std::vector<float> levels;
        for (const TMEnvPoint& point : zones.Zones[0].VelocityMap->Points()) levels.push_back(point.Value);
        return levels;
    }

    static HWND Dialog() { return DialogWindow(); }
    /// A place in the dialog, given at 96 PPI from its top left corner.
    TPoint InDialog(TPoint place) const {
        const TRect bounds = WindowBounds(Dialog());
        return {bounds.Left + place.X * Scale, bounds.Top + place.Y * Scale};
    }
    /// A place on the panel, given at 96 PPI.
    TPoint At(TPoint place) const { return {place.X * Scale, place.Y * Scale}; }

    /// Clicks, and pumps until the script has run its steps in whatever loops the click opens.
    void Run(TScript& script, TPoint panelPoint, TMouseButton button = mbLeft) {
        Click(At(panelPoint), button);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
        PumpMessages();
        EXPECT_FALSE(Dialog());
        EXPECT_EQ(Staged->Host.EditDepth, 0);
    }

    /// Chooses an item of the options menu by its key, and runs the steps in what it opens.
    void FromOptions(TKey key, const std::function<void(TScript&)>& steps) {
        TScript script;
        script.Until(MenuIsOpen).Then([key] { TypeKey(key); }).Until([&] { return Dialog() != nullptr; });
        steps(script);
        Run(script, MenuButton);
    }

    /// Opens a state file through the options menu's dialog, where the user pastes its name.
    void OpenStateFile(const TString& fileName) {
        SetClipboardText(fileName);
        FromOptions(
            'O', [](TScript& script) { script.Then([] { TypeKey('V', {ssCtrl}); }).Then([] { TypeKey(VK_RETURN); }); });
    }
    /// Saves the state over a file that another program holds open, agrees to replace it, and pictures what the
    /// user is told.
    void SaveOverHeldFile(const TString& fileName, const TString& picture) {
        const HANDLE held = CreateFileW(Wide(fileName), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        SetClipboardText(fileName);
        FromOptions('S', [&](TScript& script) {
            script.Then([] { TypeKey('V', {ssCtrl}); })
                .Then([] { TypeKey(VK_RETURN); })
                .Until([] { return WindowTitle(Dialog()) == u"Save As"; })
                .Then([] { TypeKey('Y'); })
                .Until([] { return WindowTitle(Dialog()) == u"Save state file"; })
                .Until(PictureWhenSettled(Dialog, picture))
                .Then([] { TypeKey(VK_RETURN); });
        });
        CloseHandle(held);
    }

    /// Each place on the panel and in a dialog is this many times its place at 96 PPI.
    int Scale = 1;
};

bool Near(const std::vector<float>& levels, const std::vector<float>& expected) {
    if (levels.size() != expected.size()) return false;
    return std::equal(levels.begin(), levels.end(), expected.begin(),
                      [](float a, float b) { return std::abs(a - b) < 1e-5f; });
}

TEST_F(EnvelopeToolsWindow, ATypedInValueIsClampedAndATextThatIsNoNumberChangesNothing) {
    Click(StepButton);
    const TPoint middle = MapPoint(0.5, 0.5);
    Click(middle, mbRight);
    const std::vector<float> before = SavedLevels();
    ASSERT_EQ(before.size(), 3u);
    const std::vector<float> played = Levels();

    const auto typeIn = [&](std::string_view text) {
        TScript script;
        script.Until(MenuIsOpen).Then([] { TypeKey('T'); }).Until([&] { return Dialog() != nullptr; }).Then([&] {
            TypeText(text);
            TypeKey(VK_RETURN);
        });
        Run(script, middle, mbRight);
    };
    for (const std::string_view text : {"inf", "nan", "abc", "1e999", "-"}) {
        typeIn(text);
        EXPECT_EQ(SavedLevels(), before) << text;
        EXPECT_EQ(Levels(), played) << text;
    }
    typeIn("5000");
    EXPECT_TRUE(Near(SavedLevels(), {1, 1, 1}));
    for (const float level : Levels()) EXPECT_EQ(level, 1);
}

/// A map with three points, saved as a state file.
TString SaveLevels(const TString& fileName) {
    const TOwned<TMMap> map = MakeEnvelope({{0, 0.25f}, {0.5, 0.6f}, {1, 0.9f}});
    EXPECT_TRUE(map->SaveLoadFile(fileName, true));
    return fileName;
}

TEST_F(EnvelopeToolsWindow, AStateFileLoadsOnlyWhenWholeAndAFailedSaveIsTold) {
    const TString folder = FreshFolder();
    const TString whole = SaveLevels(folder + u"Levels.znv");
    const TBytes bytes = ReadFileBytes(whole).value();
    const TString damaged = folder + u"Damaged.znv";
    SaveFileSafely(damaged, [&](TStream& file) { file.WriteBytes({bytes.begin(), bytes.end() - 12}); });

    const std::vector<float> flat = SavedLevels();
    OpenStateFile(damaged);
    EXPECT_EQ(SavedLevels(), flat);
    OpenStateFile(whole);
    EXPECT_TRUE(Near(SavedLevels(), {0.25f, 0.6f, 0.9f}));

    // The file stays as it was, and nothing is left beside it.
    SaveOverHeldFile(damaged, u"StagedSaveFailed");
    EXPECT_EQ(ReadFileBytes(damaged), TBytes(bytes.begin(), bytes.end() - 12));
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(Wide(folder + u"*.tmp"), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

TEST_F(EnvelopeToolsWindow, ScaleLevelsSpreadsTheLevelsAndEscapeOrOneUndoBringsThemBack) {
    OpenStateFile(SaveLevels(FreshFolder() + u"Levels.znv"));
    ASSERT_TRUE(Near(SavedLevels(), {0.25f, 0.6f, 0.9f}));
    // From the start of the centre to its middle mark, and from the multiplier's default to its end. The dialog
    // previews as it goes.
    const auto centreAndDouble = [&](TScript& script) {
        script.Then([&] { MoveMouse(InDialog(CenterSlider)); })
            .Then([] { TurnToNextMark(2); })
            .Then([&] { MoveMouse(InDialog(MultiplySlider)); })
            .Then([] { TurnToNextMark(4); })
            .Until([&] {
                return Near(SavedLevels(), {0, 0.7f, 1});
            });
    };
    FromOptions('L', [&](TScript& script) {
        centreAndDouble(script);
        script.Then([] { TypeKey(VK_ESCAPE); });
    });
    EXPECT_TRUE(Near(SavedLevels(), {0.25f, 0.6f, 0.9f}));

    FromOptions('L', [&](TScript& script) {
        centreAndDouble(script);
        script.Then([] { TypeKey(VK_RETURN); });
    });
    EXPECT_TRUE(Near(SavedLevels(), {0, 0.7f, 1}));
    Click(UndoButton);
    EXPECT_TRUE(Near(SavedLevels(), {0.25f, 0.6f, 0.9f}));
    EXPECT_EQ(Staged->Host.EditDepth, 0);
}

TEST_F(EnvelopeToolsWindow, AStateLoadedElsewhereWaitsForAnOpenToolToClose) {
    const TBytes state = SongState(0, u"Loaded", mcVelocity);
    std::vector<float> loaded;
    {
        TViewStream stream(state);
        TZoneSet zones;
        ASSERT_TRUE(LoadZoneState(stream, zones));
        for (const float velocity : {0.25f, 0.5f, 0.75f})
            loaded.push_back(ShapeMapValue(zones.Zones[0].VelocityMap->GetValueAt(velocity)));
    }
    // A host that loads without waiting for the editor's edit: the tool would put its own curve back over the state.
    FromOptions('L', [&](TScript& script) {
        script.Then([&] { std::thread([&] { StreamState(*Staged->Plug(), state); }).join(); }).Then([] {}).Then([] {
            TypeKey(VK_ESCAPE);
        });
    });
    EXPECT_TRUE(PumpUntil([&] { return Near(Levels(), loaded); })) << Levels()[0] << " " << loaded[0];
    EXPECT_EQ(StreamState(*Staged->Plug()), state);
}

/// The tools of the options menu, by the keys that choose them.
constexpr std::pair<TKey, TStringView> Tools[] = {
    {'L', u"ScaleLevels"}, {'D', u"Decimate"}, {'R', u"Filter"}, {'M', u"SmoothUp"}, {'Q', u"CreateSequence"}};

class EnvelopeToolsWindowPictures : public EnvelopeToolsWindow {
protected:
    /// Pictures each menu, prompt and tool dialog as a user opens them, with `suffix` after each name.
    void TakePictures(TStringView suffix) {
        const auto name = [&](TStringView what) { return u"Staged" + TString(what) + TString(suffix); };
        const auto menu = [] { return ShownWindow(true, nullptr); };
        Click(At(StepButton));

        TScript point;
        point.Until(PictureWhenSettled(menu, name(u"PointMenu")))
            .Then([] { TypeKey('T'); })
            .Until(PictureWhenSettled(Dialog, name(u"TypeInValue")))
            .Then([] { TypeKey(VK_ESCAPE); });
        Run(point, MapPoint(1, 1), mbRight);

        TScript options;
        options.Until(PictureWhenSettled(menu, name(u"OptionsMenu"))).Then([] { TypeKey(VK_ESCAPE); });
        Run(options, MenuButton);
        for (int flip = 0; flip < 2; ++flip) {
            TScript script;
            script.Until(MenuIsOpen).Then([] { TypeKey('F'); });
            Run(script, MenuButton);
        }
        TScript history;
        history.Until(PictureWhenSettled(menu, name(u"UndoHistory"))).Then([] { TypeKey(VK_ESCAPE); });
        Run(history, UndoButton, mbRight);

        for (const auto& [key, tool] : Tools)
            FromOptions(key, [&](TScript& script) {
                script.Until(PictureWhenSettled(Dialog, name(tool))).Then([] { TypeKey(VK_ESCAPE); });
            });
        SaveOverHeldFile(SaveLevels(FreshFolder() + u"Held.znv"), name(u"SaveFailed"));
    }
};

TEST_F(EnvelopeToolsWindowPictures, EachMenuPromptAndToolAtBothScales) {
    TakePictures(u"");

    const TStringView scaleSetting = u"Main PPI";
    const TFinally restore([&] { TQuickRegIniFile().DeleteValue(GeneralSettingsKey, scaleSetting); });
    TQuickRegIniFile().WriteInteger(GeneralSettingsKey, scaleSetting, 192);
    Staged.reset();
    TQuickRegIniFile().EraseSection(SettingsKey);
    THostWindow large({0, 0, 1900, 1150});
    Staged.emplace();
    Panel = Staged->Show(large.Handle());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == large.Handle(); }));
    Scale = 2;
    Click(At(VelocityCell));
    TakePictures(u"200");
}

// Disposed from inside a dialog's loop, the library stays in memory for good, so this runs in a process of its own.
class EnvelopeToolsWindowPinned : public EnvelopeToolsWindow {};

TEST_F(EnvelopeToolsWindowPinned, DISABLED_TheHostMayDisposeThePlugInWhileAToolIsOpen) {
    for (const auto& [key, tool] : Tools) {
        if (!Staged->Plug()) {
            Staged.emplace();
            ShowVelocityMap();
        }
        FromOptions(key, [&](TScript& script) { script.Then([&] { Staged->Dispose(); }); });
        EXPECT_FALSE(Staged->Plug()) << ToUTF8(tool);
    }
}

TEST(EnvelopeToolsWindowAlone, TheHostMayDisposeThePlugInWhileAToolIsOpen) {
    EXPECT_EQ(RunTestsAlone(L"EnvelopeToolsWindowPinned.*"), 0u);
}

} // namespace
} // namespace kestrin
