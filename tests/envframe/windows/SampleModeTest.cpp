/*
 * Acts as the user of a frame that shows a sample: clicks, drags, keys and menus go in as real
 * input, and the tests then check the sample, the editor's state and the buttons on the bar. Input
 * is handled only when messages are pumped, so most steps pump before they look. Menu steps are
 * written as scripts before the click that opens the menu, and each step waits for the one before
 * it. Several tests run at 96 and 192 ppi and save pictures of the frame. The settings tests write
 * under keys of their own, which are erased before and after.
 */
#include "controls/core/PaintEngine.h"
#include "controls/dialogs/NameEditForm.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "editor/SampleEditor.h"
#include "editor/commands/RegionCommands.h"
#include "editor/commands/SampleFiles.h"
#include "editor/core/Settings.h"
#include "forms/application/Screen.h"
#include "support/Envelopes.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/FrameHarness.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

/// Two seconds of a stereo chord that swells, with a loop, two regions and a marker.
struct TShowSample : TTestSample {
    // The indexes used here rely on the regions standing in the order in which they are added,
    // which is also the order of their starts. Hit gets no end and so is the marker. The loop runs
    // from 1 to 1.5 seconds.
    TShowSample() : TTestSample(Interleave(), 2) {
        AddRegion("Intro", 4000, 30000);
        Regions()[0].Kind = TRegionKind::Region;
        AddRegion("Hit", 52000);
        AddRegion("Tail", 70000, 84000);
        Regions()[2].Kind = TRegionKind::Track;
        Regions()[2].Key = 60;
        SetLoop(44100, 66150);
    }
    // Static because it supplies the argument for the base class, before there is an object to
    // work on.
    static TSignal Interleave() {
        const TSignal left = Sine(88200, 220), right = Sine(88200, 330, 44100, 0.3);
        TSignal both(2 * left.size());
        // The left channel swells while the right one fades; at frame 44100 both stand at half.
        // The slow sine, about 2.8 Hz at 44100 frames a second, carries the left waveform away
        // from its centre line.
        for (size_t i = 0; i < left.size(); ++i) {
            const float swell = float(i) / float(left.size());
            both[2 * i] = left[i] * swell + 0.3f * float(std::sin(i * 0.0004));
            both[2 * i + 1] = right[i] * (1 - swell);
        }
        return both;
    }
};

TEST(SampleFrame, EachViewIsDrawnAtBothScales) {
    SetEnvEditorDataPath(StageFolder() + u"Data");
    const TFinally noData([] { SetEnvEditorDataPath(u""); });
    for (const int ppi : {96, 192}) {
        TShowSample sample;
        TFrameHarness frame(sample, ppi);
        const TString scale = ppi == 96 ? u"100" : u"200";
        TEditorCore& core = frame.Editor->Core();
        ASSERT_NE(core.SampleEditor(), nullptr);
        EXPECT_TRUE(frame.Editor->TimeScroller->Visible());
        EXPECT_FALSE(frame.Editor->LevelScroller->Visible());
        // The display ends where the scroller begins, and the labels at its foot show whole.
        EXPECT_EQ(core.Viewport.Size.Height, frame.Editor->EnvVisual->Height());
        // The display may reach one pixel into the scroller, but no further.
        EXPECT_LE(frame.Editor->EnvVisual->BoundsRect().Bottom, frame.Editor->TimeScroller->Top() + 1);
        frame.Sheet.Save(u"sample-waveform-" + scale);
        // The scroller shows the whole sample with the selection, on its track and on its knob.
        core.SampleEditor()->SelectFrames(20000, 40000);
        // The view is set in time, not in frames, hence the conversion.
        core.View.ZoomTo(core.SampleEditor()->FramesToTime(10000), core.SampleEditor()->FramesToTime(60000));
        // Ends the smooth scrolling at once; otherwise the picture could catch the view on its
        // way.
        core.Surface.Scroller(axTime).StopSmoothing(true);
        frame.Sheet.Save(u"sample-overview-" + scale);
        core.View.ZoomTo(-1, -1);
        core.Surface.Scroller(axTime).StopSmoothing(true);
        core.View.SetSelection(-1, -1);

        core.Settings.ScopeStereo = 0;
        // The setting was written straight into its field, so the redraw has to be asked for.
        core.Document.Redraw();
        frame.Sheet.Save(u"sample-mono-" + scale);

        core.Settings.VisMode = 1;
        core.Settings.SpecNatView = true;
        // The spectrum has settings of its own to bring up to date after the fields are written,
        // before the redraw.
        core.SampleEditor()->UpdateSpectrumSettings(false);
        core.Document.Redraw();
        frame.Sheet.Save(u"sample-spectrum-" + scale);
    }
}

TEST(SampleFrame, AmpEnvelopesAreDrawnOverTheWaveformAtBothScales) {
    for (const int ppi : {96, 192}) {
        TShowSample sample;
        TFrameHarness frame(sample, ppi);
        TEditorCore& core = frame.Editor->Core();
        TSampleEditor& mode = *core.SampleEditor();
        // Points are placed in the document's time, so fractions of its length keep them inside
        // the sample.
        const double length = core.Document.Length();
        TVolMap& volume = *mode.FEditVol.Maps[aeVolume];
        volume.InsertPointAt(length * 0.2, 0.8f, 0);
        volume.InsertPointAt(length * 0.6, 0.3f, 0.5f);
        // Called once after the points are in, so that the map's users see the finished shape.
        volume.Changed();
        TVolMap& panning = *mode.FEditVol.Maps[aePanning];
        panning.InsertPointAt(length * 0.5, 0.9f, 0);
        panning.Changed();
        mode.SelectAmpEnvelope(aeVolume);
        EXPECT_EQ(core.Document.Envelope(), &volume);
        frame.Sheet.Save(u"sample-amp-volume-" + TString(ppi == 96 ? u"100" : u"200"));
        mode.SelectAmpEnvelope(aePanning);
        frame.Sheet.Save(u"sample-amp-panning-" + TString(ppi == 96 ? u"100" : u"200"));
    }
}

/// Whether a popup menu of this process shows: menus are its only topmost windows.
bool MenuIsOpen() {
    HWND found = nullptr;
    // The callback captures nothing, so the place for the result travels through its LPARAM.
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
                !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            // Returning FALSE stops at the first match. EnumWindows itself then returns FALSE as
            // well, so the answer is read from `found` and not from the call.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found != nullptr;
}

/// Opens a menu with a right click there and walks it with keys, each once the menu has taken the one before; `typed`
/// then goes into the name prompt, if any.
void ThroughMenu(TPoint at, std::initializer_list<WORD> keys, const TString& typed = {}) {
    // The script is ready before the click at the end of this function, since its steps have to
    // run once the menu is up.
    TScript script;
    script.Until(MenuIsOpen);
    // One step for each key, so that a submenu opened by one key is there for the next.
    for (const WORD key : keys) script.Then([key] { TypeKey(TKey(key)); });
    if (!typed.empty())
        script
            .Until([] {
                for (TCustomForm* form : Screen().Forms())
                    if (dynamic_cast<TNameEditForm*>(form) && form->Showing()) return true;
                return false;
            })
            .Then([typed] {
                // Selects the name already in the prompt, so that the typed one replaces it.
                TypeKey(TKey('A'), {ssCtrl});
                // Letter keys are named by their capitals, but no Shift is held, so the text
                // arrives in lower case: "Verse" becomes "verse", which is what the tests expect.
                for (const char16_t letter : typed) TypeKey(TKey(std::toupper(letter)));
                TypeKey(TKey(VK_RETURN));
            });
    ClickMouse(at, mbRight);
    // The script is local and its steps must be over before it goes out of scope.
    EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    PumpMessages();
}

TEST(SampleFrame, RegionsAreMadeAndChangedThroughTheirMenusWithTheMouse) {
    TTestSample sample(Sine(88200, 220));
    TFrameHarness frame(sample);
    TEditorCore& core = frame.Editor->Core();
    TSampleEditor& mode = *core.SampleEditor();
    const TControl& display = *frame.Editor->EnvVisual;
    // Goes from frame to time to pixel to screen at each call, so the point stays right when the
    // view changes.
    const auto onScreen = [&](double frame, int y) {
        return display.ClientToScreen({core.Viewport.TimeToPixel(mode.FramesToTime(frame)), y});
    };
    const int middle = display.Height() / 2;

    // A region over a selection, from the sample menu.
    DragMouse(onScreen(20000, middle), onScreen(40000, middle));
    PumpMessages();
    ASSERT_TRUE(core.Document.Selection().Exists());
    // The menu opens at frame 60000, outside the selection, yet the region takes its start from
    // the selection near 20000.
    ThroughMenu(onScreen(60000, middle), {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
                u"Verse");
    ASSERT_EQ(sample.RegionCount(), 1);
    EXPECT_EQ(sample.Regions()[0].Name, "verse");
    // The mouse works in pixels and each pixel covers many frames, so the start can only be near.
    EXPECT_NEAR(sample.Regions()[0].Start, 20000, 200);
    frame.Sheet.Render();

    // Its tab: renamed, given another purpose, moved and deleted.
    const auto tab = [&] { return onScreen(sample.Regions()[0].Start, 3) + TPoint{2, 0}; };
    // The tab's place is worked out from the region's current start each time, two pixels in, so
    // it is still found after the region has moved.
    ThroughMenu(tab(), {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, u"Chorus");
    EXPECT_EQ(sample.Regions()[0].Name, "chorus");
    // Past the quick names, the submenu opens on the purpose that the region has, a beat.
    ThroughMenu(tab(),
                {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(sample.Regions()[0].Kind, TRegionKind::Track);
    // Kept before the drag to show that the end moves along with the start.
    const int length = sample.Regions()[0].End - sample.Regions()[0].Start;
    DragMouse(tab(), onScreen(50000, 3) + TPoint{2, 0});
    PumpMessages();
    EXPECT_NEAR(sample.Regions()[0].Start, 50000, 300);
    EXPECT_EQ(sample.Regions()[0].End - sample.Regions()[0].Start, length); // Sliding takes the whole region.
    ThroughMenu(tab(), {VK_DOWN, VK_RETURN});
    EXPECT_EQ(sample.RegionCount(), 0);
    // Zero means that none of the menu commands or drags left an edit open.
    EXPECT_EQ(core.Document.EditDepth(), 0);
}

TEST(SampleFrame, TheAmpEnvelopeSelectorChoosesWhatTheMouseEdits) {
    for (const int ppi : {96, 192}) {
        TShowSample sample;
        TFrameHarness frame(sample, ppi);
        TEditorCore& core = frame.Editor->Core();
        TSampleEditor& mode = *core.SampleEditor();
        TPaintBoxSelector& selector = *frame.Editor->EditVolSel;
        ASSERT_TRUE(selector.Visible());
        EXPECT_GE(frame.Editor->UndoBtn->Left(), selector.BoundsRect().Right);
        const auto cell = [&](int index) { return selector.ClientToScreen(selector.GetCellRect(index).Center()); };

        // Cell 0 is the waveform, so each amp envelope sits one cell after its index.
        ClickMouse(cell(1 + aeVolume));
        PumpMessages();
        EXPECT_EQ(mode.FAmpEnvIndex, aeVolume);
        EXPECT_EQ(core.Document.Envelope(), mode.FEditVol.Maps[aeVolume].get());
        frame.Sheet.Save(u"sample-amp-selector-" + TString(ppi == 96 ? u"100" : u"200"));

        // Choosing in code shows in the selector; the first cell goes back to the waveform.
        mode.SelectAmpEnvelope(aeAllPurpose);
        EXPECT_EQ(selector.Value(), 1 + aeAllPurpose);
        ClickMouse(cell(0));
        PumpMessages();
        // An index of -1 stands for no amp envelope, that is, the waveform itself.
        EXPECT_EQ(mode.FAmpEnvIndex, -1);
        EXPECT_FALSE(core.Document.HasEnvelope());

        // A right click opens the sample menu at its tools, leaving the choice alone.
        bool opened = false;
        TScript script;
        script.Until(MenuIsOpen).Then([&] {
            opened = true;
            // Two Escapes, because the menu opens with a submenu already showing: one closes each
            // level.
            TypeKey(TKey(VK_ESCAPE));
            TypeKey(TKey(VK_ESCAPE));
        });
        ClickMouse(cell(1 + aePanning), mbRight);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
        PumpMessages();
        EXPECT_TRUE(opened);
        // The click was on the panning cell, but only a left click chooses.
        EXPECT_EQ(mode.FAmpEnvIndex, -1);
    }
}

TEST(SampleFrame, RightClicksOpenTheSampleMenuAtTheSubmenuOfTheirControl) {
    TShowSample sample;
    TFrameHarness frame(sample);
    TEditorCore& core = frame.Editor->Core();
    const IAxisScroller& scroller = core.Surface.Scroller(axTime);
    const double whole = scroller.Target().Length;
    // A single Down is enough because the menu opens at the zoom submenu; from the top of the
    // sample menu the same keys would land elsewhere.
    ThroughMenu(TFrameHarness::Middle(*frame.Editor->TimeScroller), {VK_DOWN, VK_RETURN});
    // The zoom may take a while to arrive, so this waits for it; a tenth off the length is enough
    // to count.
    EXPECT_TRUE(PumpUntil([&] { return scroller.Target().Length < whole * 0.9; })) << "Zoom in";

    ThroughMenu(TFrameHarness::Middle(*frame.Editor->SnapBtn), {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(core.Settings.SnapKind, snapRegions);
    // After the choice snapping is on as well, and the button and its hint agree with the menu.
    EXPECT_TRUE(core.Settings.SnapToGrid);
    EXPECT_TRUE(frame.Editor->SnapBtn->Down());
    EXPECT_EQ(frame.Editor->SnapBtn->Hint(), u"|^dSnap to regions");
}

// Searches depth first by name, not by caption, and leaves out the parent itself. The answer is
// null if no item below has the name, so a caller that clicks straight away needs one that exists.
TMenuItem* FindMenuItem(TMenuItem& parent, TStringView name) {
    for (TMenuItem* item : parent.Items()) {
        if (item->Name() == name) return item;
        if (TMenuItem* found = FindMenuItem(*item, name)) return found;
    }
    return nullptr;
}

// The File submenu lists the recent files under their title, and holds the region exports in a submenu of their own.
TEST(SampleFrame, TheFileMenuShowsTheRecentFilesAndTheRegionExports) {
    const TFinally noRecent([] { MRUFiles().clear(); });
    const TString folder = FreshFolder();
    ForceFolder(folder);
    // Ten empty entries, which must not turn up as blank lines in the menu.
    MRUFiles().assign(10, u"");
    for (const TStringView name : {u"Kick.wav", u"Drum & Bass loop.wav"}) {
        TTestSample(TSignal(100, 0.5f)).SaveToFile(folder + TString(name));
        // The newest file goes to the front, so the loop, added second, is expected first.
        AddRecentFile(MRUFiles(), folder + TString(name));
    }
    TShowSample sample;
    TFrameHarness frame(sample);
    TQuickPopupMenu& menu = *frame.Editor->WAVOptionsMenu;
    TMenuItem* file = FindMenuItem(menu.Items(), u"FileMenu");
    ASSERT_TRUE(file);
    TScript script;
    std::vector<TString> captions;
    // The number of windows tells how many levels are open: 1 for the menu, 2 with File and 3 with
    // the region exports. Waiting for it keeps a key from reaching the wrong level.
    script.Until([&] { return menu.Windows().size() == 1; })
        .Then([] { TypeKey(TKey('F')); })
        .Until([&] { return menu.Windows().size() == 2; })
        .Then([&] {
            // Read while the File submenu is open, when its recent files have been filled in.
            for (const TMenuItem* item : file->Items())
                if (item->Visible()) captions.push_back(item->Caption());
            TypeKey(TKey('R'));
        })
        .Until([&] { return menu.Windows().size() == 3; })
        .Then([&] {
            // Starts inside out, so that the first window sets all four sides and the others only
            // widen them.
            TRect area{MaxInt, MaxInt, -MaxInt, -MaxInt};
            for (TQuickPopupMenuWindow* window : menu.Windows()) {
                const TPoint at = window->ClientOrigin();
                area = {std::min(area.Left, at.X), std::min(area.Top, at.Y),
                        std::max(area.Right, at.X + window->Width()), std::max(area.Bottom, at.Y + window->Height())};
            }
            const TOwned<TDIB> picture = TDIB::CreateSized(area.Width(), area.Height(), 32, true);
            picture->FillRect(picture->GetBoundsRect(), TARGB(0xFF30343A));
            // Each window is painted at its offset from the joint corner, so the picture keeps the
            // levels where they stood on the screen.
            for (TQuickPopupMenuWindow* window : menu.Windows())
                PaintWindowToDIB(*window, *picture, window->ClientOrigin().X - area.Left,
                                 window->ClientOrigin().Y - area.Top);
            SavePicture(*picture, u"sample-file-menu");
            CloseQuickMenu();
        });
    ClickMouse(TFrameHarness::Middle(*frame.Editor->EnvVisual), mbRight);
    EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    PumpMessages();
    // A single ampersand marks an access key, so the one in the file name is doubled to show as
    // itself.
    EXPECT_EQ(captions,
              (std::vector<TString>{u"&New", u"&Load sample...", u"&Save sample as...",
                                    u"Save sample as 24bit .wav file...", u"Export &regions", u"Export &display as...",
                                    u"-Recent projects", u"Drum && Bass loop.wav", u"Kick.wav"}));
}

/// Saves the settings of a sample frame that `change` set up, under a key of the tests' own, and loads them into a
/// new frame before its first sample comes, as the plug-in does; `check` then looks at that frame.
void SaveAndLoadSettings(TStringView key, const std::function<void(TMEnvEditor&)>& change,
                         const std::function<void(TMEnvEditor&)>& check) {
    // Clears what an interrupted run may have left, which could otherwise pass for saved settings.
    TQuickRegIniFile().EraseSection(key);
    const TFinally erase([&] { TQuickRegIniFile().EraseSection(key); });
    // Made before both frames and so destroyed after them, as each shows it in turn.
    TShowSample sample;
    {
        TFrameHarness frame(sample);
        frame.Editor->Core().Settings.RegKey = TString(key);
        change(*frame.Editor);
        // True saves and false loads. The block then closes the first frame, so the second can
        // know the changes only from what was saved.
        frame.Editor->LoadSaveSettings(true);
    }
    // The second frame opens on an envelope, so that the settings are loaded while it has no
    // sample yet.
    const TOwned<TMMap> envelope = MakeEnvelope({{0, 0}, {1, 1}});
    TFrameHarness frame(*envelope);
    TMEnvEditor& editor = *frame.Editor;
    editor.Core().Settings.RegKey = TString(key);
    editor.LoadSaveSettings(false);
    editor.SetSample(&sample);
    check(editor);
}

// Loaded before the first sample comes, and loaded again over a sample.
TEST(SampleFrame, AClickOnAnEmptySampleOffersTheLoadDialog) {
    // Without any audio, a click on the display has nothing to select and brings up the dialog
    // instead.
    TWAVSample empty;
    TFrameHarness frame(empty);
    bool shown = false;
    {
        TScript script;
        script.Until([] { return ShownSystemDialog() != nullptr; }).Then([&shown] {
            shown = true;
            // Posted rather than sent, so the script's step is over before the dialog starts to
            // close.
            PostMessageW(ShownSystemDialog(), WM_COMMAND, IDCANCEL, 0);
        });
        ClickMouse(TFrameHarness::Middle(*frame.Editor->EnvVisual));
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(SampleFrame, TheViewSwitchesComeBackAsTheyWereSaved) {
    const auto change = [](TMEnvEditor& editor) {
        // Each click turns a switch away from its starting state. The asserts make sure of that,
        // since a default that was never changed would prove nothing about saving.
        ClickMouse(TFrameHarness::Middle(*editor.ViewPointsBtn));
        ClickMouse(TFrameHarness::Middle(*editor.ViewNoiseBtn));
        ASSERT_FALSE(editor.Core().SampleEditor()->FViewPoints);
        ASSERT_TRUE(editor.Core().SampleEditor()->FViewNoise);
    };
    SaveAndLoadSettings(u"Software\\Orvanta\\Tests\\SampleSwitches", change, [](TMEnvEditor& editor) {
        const TSampleEditor& mode = *editor.Core().SampleEditor();
        EXPECT_FALSE(mode.FViewPoints);
        EXPECT_TRUE(mode.FViewNoise);
        EXPECT_FALSE(editor.ViewPointsBtn->Down());
        EXPECT_TRUE(editor.ViewNoiseBtn->Down());
        // Turned off over the loaded sample, so that only loading the settings again can bring it
        // back.
        ClickMouse(TFrameHarness::Middle(*editor.ViewNoiseBtn));
        ASSERT_FALSE(mode.FViewNoise);
        editor.LoadSaveSettings(false);
        EXPECT_TRUE(mode.FViewNoise);
        EXPECT_TRUE(editor.ViewNoiseBtn->Down());
    });
}

// The spectrum with its level axis, and the snapping kind on the button's hint: on a first sample after the settings
// were loaded, and over a sample when they are loaded again.
TEST(SampleFrame, TheViewAndTheSnappingKindComeBackAsTheyWereSaved) {
    const auto change = [](TMEnvEditor& editor) {
        editor.Core().SampleEditor()->SetVisMode(1);
        editor.Core().Settings.SnapKind = snapZeroCrossing;
    };
    SaveAndLoadSettings(u"Software\\Orvanta\\Tests\\SampleView", change, [](TMEnvEditor& editor) {
        // Used twice: for the first sample after loading, and for loading over a sample already
        // shown.
        const auto comesBack = [&] {
            EXPECT_EQ(editor.Core().Settings.VisMode, 1);
            EXPECT_EQ(editor.Core().Grids[axLevel].Value, vfFrequency);
            EXPECT_TRUE(editor.VisModeBtn->Down());
            EXPECT_EQ(editor.SnapBtn->Hint(), u"|^dSnap to zero-crossing");
        };
        comesBack();
        // Going back to the waveform must first return the level axis to decibels, or the second
        // check would find the spectrum's state merely left over.
        editor.Core().SampleEditor()->SetVisMode(0);
        ASSERT_EQ(editor.Core().Grids[axLevel].Value, vfDecibels);
        editor.LoadSaveSettings(false);
        comesBack();
    });
}

TEST(SampleFrame, TheSampleSwitchesOnTheBarAndTheirMenuItemsAreOneState) {
    for (const int ppi : {96, 192}) {
        TShowSample sample;
        TFrameHarness frame(sample, ppi);
        TMEnvEditor& editor = *frame.Editor;
        TEditorCore& core = editor.Core();
        TSampleEditor& mode = *core.SampleEditor();
        // Right to left from the bar's end, none over another, and all clear of the undo button.
        const TRect bar = GetLocalRect(*editor.GlobalPanel);
        // Walks leftwards: each button must end at or before the left edge of the one checked
        // before it, starting from the bar's right end.
        int right = bar.Right;
        for (const TQuickBtn* button : {editor.SlideBtn, editor.SnapBtn, editor.CFEditingBtn, editor.FreezeBtn,
                                        editor.ViewPointsBtn, editor.ViewNoiseBtn, editor.VisModeBtn}) {
            ASSERT_TRUE(button->Visible()) << ToUTF8(button->Name());
            EXPECT_LE(button->BoundsRect().Right, right) << ToUTF8(button->Name());
            EXPECT_GE(button->Top(), bar.Top);
            EXPECT_LE(button->BoundsRect().Bottom, bar.Bottom);
            right = button->Left();
        }
        // `right` now holds the left edge of the last button, which has to clear the undo button.
        EXPECT_GT(right, editor.UndoBtn->BoundsRect().Right);
        // "Acquire noise threshold" shows the band, and the bar's switch with it.
        mode.SelectFrames(0, 999);
        // Run by hand, as the opening of the menu would, so that the items are up to date before
        // one is clicked.
        editor.WAVOptionsMenu->OnPopup(editor.WAVOptionsMenu);
        FindMenuItem(editor.WAVOptionsMenu->Items(), u"GetNoiseThresMenu")->Click();
        EXPECT_TRUE(mode.FViewNoise);
        EXPECT_TRUE(editor.ViewNoiseBtn->Down());
        PumpMessages();
        frame.Sheet.Save(u"sample-bar-" + TString(ppi == 96 ? u"100" : u"200"));

        // A click on a button sets the state its menu item shows.
        ClickMouse(TFrameHarness::Middle(*editor.ViewNoiseBtn));
        EXPECT_FALSE(mode.FViewNoise);
        ClickMouse(TFrameHarness::Middle(*editor.VisModeBtn));
        ClickMouse(TFrameHarness::Middle(*editor.ViewPointsBtn));
        ClickMouse(TFrameHarness::Middle(*editor.CFEditingBtn));
        PumpMessages();
        EXPECT_EQ(core.Settings.VisMode, 1);
        EXPECT_FALSE(mode.FViewPoints);
        EXPECT_TRUE(core.Settings.ClickFree);
        EXPECT_TRUE(editor.ViewNoiseBtn->ShowDisabled()); // The spectrum shows no band.
        // Again without opening the menu: the handler sets the check marks that are read below.
        editor.WAVOptionsMenu->OnPopup(editor.WAVOptionsMenu);
        TMenuItem& items = editor.WAVOptionsMenu->Items();
        EXPECT_TRUE(FindMenuItem(items, u"ViewSpecMenu")->Checked());
        EXPECT_TRUE(FindMenuItem(items, u"CFEditingMenu")->Checked());

        // And the buttons follow the items and the commands.
        for (const TStringView name : {u"ViewSpecMenu", u"CFEditingMenu"}) FindMenuItem(items, name)->Click();
        // The two items just clicked were checked, so both switches are off again. The points come
        // back through a command, with neither button nor item involved.
        mode.ShowPoints();
        EXPECT_FALSE(editor.VisModeBtn->Down());
        EXPECT_FALSE(editor.ViewNoiseBtn->ShowDisabled());
        EXPECT_FALSE(editor.CFEditingBtn->Down());
        EXPECT_TRUE(editor.ViewPointsBtn->Down());

        // "Freeze all" fixes the sample's regions, and is checked while it does.
        FindMenuItem(items, u"LockRegionsMenu")->Click();
        EXPECT_TRUE(mode.FRegionsLocked);
        EXPECT_TRUE(sample.RegionsFixed());
        { const TEditScope edit(core.Document, TMEUpdate(MEUpdate_Regions), false); }
        // The scope above opened and closed an edit of the regions without changing them; ending
        // it must not release the lock.
        EXPECT_TRUE(sample.RegionsFixed());
        FindMenuItem(items, u"LockRegionsMenu")->Click();
        EXPECT_FALSE(sample.RegionsFixed());
    }
}

TEST(SampleFrame, TheScrollerCanStandAboveTheDisplay) {
    for (const int ppi : {96, 192}) {
        TShowSample sample;
        TFrameHarness frame(sample, ppi);
        TEditorCore& core = frame.Editor->Core();
        core.Settings.ScrollerAbove = true;
        // Changing the setting alone moves nothing: the panels are laid out again first, and the
        // display is then redrawn at its new place.
        frame.Editor->LayoutPanels();
        frame.Editor->Core().Document.Redraw();
        const TRect strip = frame.Editor->TimeScroller->BoundsRect(), display = frame.Editor->EnvVisual->BoundsRect();
        EXPECT_LE(strip.Bottom, display.Top);
        // The viewport has to follow the display's new height, or times and levels would be mapped
        // to the wrong pixels.
        EXPECT_EQ(core.Viewport.Size.Height, display.Height());
        EXPECT_LE(display.Bottom, frame.Editor->GlobalPanel->Top());
        frame.Sheet.Save(u"sample-scroller-above-" + TString(ppi == 96 ? u"100" : u"200"));
    }
}

TEST(SampleFrame, APreviewGoesToTheOwner) {
    TShowSample sample;
    TFrameHarness frame(sample);
    TSampleEditor& mode = *frame.Editor->Core().SampleEditor();
    // Both ends count, so 1000 to 1999 are the 1000 frames expected below.
    mode.SelectFrames(1000, 1999);
    mode.PlayPreview(mode.CreatePreviewSample(10));
    // The harness keeps what the frame hands its owner to play, and nothing below can be read
    // without it.
    ASSERT_TRUE(frame.Played);
    EXPECT_EQ(frame.Played->Length(), 1000);
    EXPECT_EQ(frame.Played->Channels(), 2);
    EXPECT_EQ(frame.Played->GetValue(999, 0), 0); // Its end fades out.
}

/// Presses a key with the modifiers held, and lets the frame take it.
void Press(TKey key, TShiftState shift = {}) {
    TypeKey(key, shift);
    PumpMessages();
}

TEST(SampleFrame, KeysRunTheShortcutsOfTheSampleMenuWhereItsRulesAllowThem) {
    TShowSample sample;
    TFrameHarness frame(sample);
    TEditorCore& core = frame.Editor->Core();
    TSampleEditor& mode = *core.SampleEditor();
    // A click on the display gives the frame the keys.
    ClickMouse(TFrameHarness::Middle(*frame.Editor->EnvVisual));
    // The focus arrives only once the click has been handled.
    PumpMessages();
    ASSERT_TRUE(frame.Editor->Focused());

    // The same key switches the setting on and off.
    Press(TKey('C'));
    EXPECT_TRUE(core.Settings.ClickFree);
    Press(TKey('C'));
    EXPECT_FALSE(core.Settings.ClickFree);

    // With an amp envelope shown its own keys apply: points at the selection, then the mixdown.
    mode.SelectFrames(20000, 39999);
    mode.SelectAmpEnvelope(aeVolume);
    TVolMap& volume = *mode.FEditVol.Maps[aeVolume];
    const int points = volume.PointCount();
    Press(TKey('P'));
    EXPECT_GT(volume.PointCount(), points);
    // Half the document's length is frame 44100, the very frame whose value is compared, so the
    // mixdown must change it.
    volume.InsertPointAt(core.Document.Length() * 0.5, 0.2f, 0);
    volume.Changed();
    const float before = sample.GetValue(44100, 0);
    Press(TKey('E'), {ssCtrl});
    EXPECT_NE(sample.GetValue(44100, 0), before);
    // Once mixed down there is nothing left to mix: the key is refused as the disabled item would be.
    const float mixed = sample.GetValue(44100, 0);
    // A refused key must not leave an undo step behind either, even one that changes nothing.
    const int steps = core.Undo.UndoCount();
    Press(TKey('E'), {ssCtrl});
    EXPECT_EQ(sample.GetValue(44100, 0), mixed);
    EXPECT_EQ(core.Undo.UndoCount(), steps);

    // Over the waveform the edit keys cut and undo.
    mode.SelectAmpEnvelope(-1);
    // Selected again for the cut: 20000 to 39999 with both ends is 20000 frames, which is how much
    // the length has to lose.
    mode.SelectFrames(20000, 39999);
    const int length = sample.Length();
    Press(TKey(VK_DELETE));
    EXPECT_EQ(sample.Length(), length - 20000);
    Press(TKey('Z'), {ssCtrl});
    EXPECT_EQ(sample.Length(), length);
}

} // namespace
} // namespace kestrin
