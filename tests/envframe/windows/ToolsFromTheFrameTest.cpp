#include "audio/formats/ByteReader.h"
#include "audio/formats/FileResults.h"
#include "audio/formats/SampleLoader.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Settings.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/core/Settings.h"
#include "forms/application/Screen.h"
#include "hosting/bridge/LoaderQueue.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/FrameHarness.h"
#include "support/windows/Sheet.h"
#include "support/windows/TypeBox.h"
#include "tools/SharedCurves.h"
#include "tools/windows/BVPlugin.h"
#include "tools/windows/MEBaseModalForm.h"
#include "tools/windows/MEOggOptionsForm.h"

#include <chrono>
#include <optional>
#include <set>
#include <string>

namespace kestrin {
namespace {

/// The tool dialog that shows, if any.
TMEBaseModalForm* ShownTool() {
    for (TCustomForm* form : Screen().Forms())
        if (auto* tool = dynamic_cast<TMEBaseModalForm*>(form); tool && tool->Showing()) return tool;
    return nullptr;
}

/// The visible action button of a dialog with that tag, or null.
TControl* ButtonTagged(TWinControl& parent, intptr_t tag) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* child = parent.Controls(i);
        if (!child->Visible()) continue;
        if (child->Tag == tag) return child;
        if (auto* inner = dynamic_cast<TWinControl*>(child))
            if (TControl* found = ButtonTagged(*inner, tag)) return found;
    }
    return nullptr;
}

/// The frame's sample, byte for byte, with its format.
struct TSampleBytes {
    int Channels = 0;
    TSampleFormat Format{};
    std::vector<uint8_t> Data;
    double Rate = 0;
    bool operator==(const TSampleBytes&) const = default;
};

TSampleBytes BytesOf(const TWAVSample& sample) {
    TSampleBytes bytes{sample.Channels(), sample.Format(), {}, sample.SampleRate()};
    if (sample.Length() > 0) {
        const uint8_t* data = sample.GetFramePtr(0);
        bytes.Data.assign(data, data + size_t(sample.Length()) * sample.BytesPerFrame());
    }
    return bytes;
}

struct TShortcutCase {
    const char* Name;
    TKey Key;
    TShiftState Shift;
    bool Previews = true;
    /// The item of the sample menu, and the submenu it stands in; none for a hidden item.
    TStringView Submenu = {}, Item = {};
};

/// What the frame's shortcuts open: the eight audio tools, the denoise tool and the properties.
const TShortcutCase ShortcutCases[] = {
    {"amp", TKey('A'), {ssAlt}, true, u"ToolsMenu", u"AmpMenu"},
    {"blur", TKey('B'), {ssCtrl}, true, u"ToolsMenu", u"BlurMenu"},
    {"time stretch", TKey('T'), {ssAlt}, true, u"ToolsMenu", u"StretchMenu"},
    {"drum stretch", TKey('T'), {ssCtrl}, true, u"ToolsMenu", u"DLStretchMenu"},
    {"period cutter", TKey('W'), {ssAlt}, true, u"ToolsMenu", u"PeriodCutterMenu"},
    {"reverb", TKey('R'), {ssCtrl}, true, u"ToolsMenu", u"ReverbMenu"},
    {"equalizer", TKey('Q'), {ssCtrl}, true, u"ToolsMenu", u"EqualizeMenu"},
    {"loop tuner", TKey('L'), {ssCtrl}, false, u"ToolsMenu", u"LoopToolMenu"},
    {"denoise", TKey('U'), {ssCtrl}, false},
    {"properties", TKey(VK_F2), {}, false, u"FormatMenu", u"WAVPropMenu"},
};

TMenuItem* FindMenuItem(TMenuItem& parent, TStringView name) {
    for (TMenuItem* item : parent.Items()) {
        if (item->Name() == name) return item;
        if (TMenuItem* found = FindMenuItem(*item, name)) return found;
    }
    return nullptr;
}

/// Two seconds of a stereo tone with a tempo and a loop, so that every tool has what it needs.
struct TToolSample : TTestSample {
    TToolSample() : TTestSample(Sine(2 * 88200, 220), 2) {
        SetTempo(120);
        SetLoop(22050, 66149);
    }
};

class ToolsFromTheFrame : public testing::Test {
protected:
    ToolsFromTheFrame() {
        SetEnvEditorDataPath(StageFolder() + u"Data");
        // The denoise tool runs its engine in the loader.
        SetLoaderFolder(StageFolder());
        TBridgedPlugin::ForceLoaderKind(lkLoader64);
        Core.Undo.SetTempPath(FreshFolder());
    }
    ~ToolsFromTheFrame() override {
        TBridgedPlugin::ForceLoaderKind(std::nullopt);
        SetLoaderFolder({});
        SetEnvEditorDataPath(u"");
        NoiseProfile().clear();
    }

    /// Types the shortcut into the frame, with the steps that `inDialog` adds for the dialog it opens; the dialog's
    /// name.
    TString Open(const TShortcutCase& shortcut, const std::function<void(TScript&)>& inDialog) {
        TString opened;
        TScript script;
        // A message box would say why a dialog cannot open; it is closed and the test fails with its text.
        script
            .Until([&] {
                if (const HWND box = ShownSystemDialog()) {
                    wchar_t text[512] = {};
                    GetWindowTextW(box, text, 511);
                    ADD_FAILURE() << shortcut.Name << ": a message box, " << ToUTF8(FromWide(text));
                    PostMessageW(box, WM_CLOSE, 0, 0);
                }
                return ShownTool() != nullptr;
            })
            .Then([&] { opened = ShownTool()->Name(); });
        inDialog(script);
        TypeKey(shortcut.Key, shortcut.Shift);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !ShownTool(); })) << shortcut.Name;
        PumpMessages();
        return opened;
    }

    TToolSample Sample;
    TFrameHarness Frame{Sample};
    TEditorCore& Core = Frame.Editor->Core();
};

// Preview plays a processed copy and the caption's close button then leaves the sample as it was, byte for byte; the
// same shortcut again and Accept make one undo step, with the real mouse on the dialog's buttons.
TEST_F(ToolsFromTheFrame, EachShortcutOpensItsDialogWhosePreviewAndCloseChangeNothing) {
    const TControl& display = *Frame.Editor->EnvVisual;
    ClickMouse(TFrameHarness::Middle(display));
    PumpMessages();
    Core.View.SetSelection(-1, -1);
    std::set<TString> names;
    for (const TShortcutCase& shortcut : ShortcutCases) {
        SCOPED_TRACE(shortcut.Name);
        if (std::string_view(shortcut.Name) == "denoise") {
            // The tool cleans up with a profile of the noise, which its hidden item's shortcut takes first.
            TypeKey(TKey('U'), {ssAlt});
            EXPECT_TRUE(PumpUntil([] { return !NoiseProfile().empty(); }));
        }
        const TSampleBytes before = BytesOf(Sample);
        const int steps = Core.Undo.UndoCount();
        Frame.Played.reset();
        // Closing the dialog stops the preview, so it is caught while it plays.
        bool played = false;
        const TString opened = Open(shortcut, [&](TScript& script) {
            if (shortcut.Previews) {
                script
                    .Then([] {
                        TControl* preview = ButtonTagged(*ShownTool(), TMEBaseModalForm::PreviewTag);
                        ASSERT_TRUE(preview);
                        ClickMouse(TFrameHarness::Middle(*preview));
                    })
                    .Until([&] { return played = Frame.Played != nullptr; });
            }
            script.Then([] { ClickMouse(TFrameHarness::Middle(*ShownTool()->CloseBtn)); });
        });
        EXPECT_FALSE(opened.empty()) << ToUTF8(Frame.Hint);
        names.insert(opened);
        EXPECT_TRUE(!shortcut.Previews || played) << "a preview played";
        EXPECT_EQ(BytesOf(Sample), before);
        EXPECT_EQ(Core.Undo.UndoCount(), steps);
        EXPECT_EQ(Core.Document.EditDepth(), 0);

        Open(shortcut, [&](TScript& script) {
            script.Then([] {
                TControl* accept = ButtonTagged(*ShownTool(), TMEBaseModalForm::AcceptTag);
                ASSERT_TRUE(accept);
                ClickMouse(TFrameHarness::Middle(*accept));
            });
        });
        EXPECT_EQ(Core.Undo.UndoCount(), steps + 1);
        EXPECT_EQ(Core.Document.EditDepth(), 0);
    }
    EXPECT_EQ(names.size(), std::size(ShortcutCases)) << "each shortcut opens a dialog of its own";
}

// Each of those with an item opens from it too: a right click on the waveform, then clicks on the submenu and the
// item, each once the menu shows it.
TEST_F(ToolsFromTheFrame, EachToolOpensFromItsMenuItem) {
    TQuickPopupMenu& menu = *Frame.Editor->WAVOptionsMenu;
    for (const TShortcutCase& tool : ShortcutCases) {
        if (tool.Item.empty()) continue;
        SCOPED_TRACE(tool.Name);
        TMenuItem* submenu = FindMenuItem(menu.Items(), tool.Submenu);
        TMenuItem* item = FindMenuItem(menu.Items(), tool.Item);
        ASSERT_TRUE(submenu && item);
        const auto click = [&](size_t level, const TMenuItem& target) {
            const TQuickPopupMenuWindow& window = *menu.Windows()[level];
            ClickMouse(window.ClientToScreen(window.ItemRect(target).Center()));
        };
        const TSampleBytes before = BytesOf(Sample);
        TString opened;
        TScript script;
        script.Until([&] { return menu.Windows().size() == 1; })
            .Then([&] { click(0, *submenu); })
            .Until([&] { return menu.Windows().size() == 2; })
            .Then([&] { click(1, *item); })
            .Until([] { return ShownTool() != nullptr; })
            .Then([&] {
                opened = ShownTool()->Name();
                ClickMouse(TFrameHarness::Middle(*ShownTool()->CloseBtn));
            });
        ClickMouse(TFrameHarness::Middle(*Frame.Editor->EnvVisual), mbRight);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !ShownTool(); }));
        PumpMessages();
        EXPECT_FALSE(opened.empty());
        EXPECT_EQ(BytesOf(Sample), before);
    }
}

// Escape, or a click on the caption's close button, closes every dialog at once, and its place is still stored. The
// bound is a quarter of the two seconds that Wine waits on hiding a window when it expects a window manager that is not
// there, and far above the few milliseconds that a close takes on a loaded machine.
TEST_F(ToolsFromTheFrame, EveryDialogClosesAtOnceAndItsPlaceIsKept) {
    const TString key = u"Software\\Kestrin Tests\\Tools";
    Core.Settings.RegKey = key;
    const TFinally forget([] { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Kestrin Tests"); });
    ClickMouse(TFrameHarness::Middle(*Frame.Editor->EnvVisual));
    PumpMessages();
    using TClock = std::chrono::steady_clock;
    struct TClose {
        bool ByKey = true;
        TString Name;
        TClock::time_point Pressed;
        std::optional<TClock::duration> Took;
    };
    // Closes the dialog once it has settled, and times it until it no longer shows.
    const auto closeOnce = [](TScript& script, TClose& close) {
        script.Until([] { return ShownTool() != nullptr; })
            .Then([&close] {
                close.Name = ShownTool()->Name();
                PumpMessages();
                close.Pressed = TClock::now();
                if (close.ByKey)
                    TypeKey(VK_ESCAPE);
                else
                    ClickMouse(TFrameHarness::Middle(*ShownTool()->CloseBtn));
            })
            .Until([&close] {
                if (ShownTool()) return false;
                close.Took = TClock::now() - close.Pressed;
                return true;
            });
    };
    const auto expectQuickAndKept = [&](const TClose& close) {
        ASSERT_TRUE(close.Took);
        EXPECT_LT(*close.Took, std::chrono::milliseconds(500))
            << std::chrono::duration<double, std::milli>(*close.Took).count() << " ms";
        EXPECT_NE(TQuickRegIniFile(key).ReadInteger(u"Tools\\" + close.Name, u"Left", MaxInt), MaxInt);
    };
    bool byKey = false;
    for (const TShortcutCase& shortcut : ShortcutCases) {
        SCOPED_TRACE(shortcut.Name);
        if (std::string_view(shortcut.Name) == "denoise") {
            TypeKey(TKey('U'), {ssAlt});
            EXPECT_TRUE(PumpUntil([] { return !NoiseProfile().empty(); }));
        }
        TClose close{.ByKey = byKey = !byKey};
        TScript script;
        closeOnce(script, close);
        TypeKey(shortcut.Key, shortcut.Shift);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !ShownTool(); }));
        expectQuickAndKept(close);
    }
    for (const TSaveKind kind : {TSaveKind::WavPack, TSaveKind::MP3, TSaveKind::Ogg, TSaveKind::FLAC}) {
        SCOPED_TRACE(int(kind));
        TClose close{.ByKey = byKey = !byKey};
        TScript script;
        closeOnce(script, close);
        EXPECT_FALSE(AskExportOptions(Core, kind));
        // The dialog has gone by the time the question returns; the script sees it at the next message.
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
        expectQuickAndKept(close);
    }
}

/// Types the text as keys, each with the Shift that the keyboard needs for it.
void TypeText(TStringView text) {
    for (const char16_t letter : text) {
        const SHORT key = VkKeyScanW(letter);
        TypeKey(TKey(LOBYTE(key)), HIBYTE(key) & 1 ? TShiftState{ssShift} : TShiftState{});
    }
}

TString TextOf(HWND window) {
    wchar_t text[MAX_PATH] = {};
    GetWindowTextW(window, text, MAX_PATH);
    return FromWide(text);
}

TRect WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return ToRect(rect);
}

double Energy(const TSignal& values) {
    double sum = 0;
    for (const float value : values) sum += double(value) * value;
    return sum;
}

/// A script's condition that gives up after a long time: the test then fails with `what`, and the dialogs that show
/// are cancelled, so that a modal loop never waits for ever.
std::function<bool()> Patiently(std::string what, std::function<bool()> condition) {
    constexpr DWORD Patience = 30000;
    return [what = std::move(what), condition = std::move(condition), start = std::optional<DWORD>()]() mutable {
        if (condition()) return true;
        if (!start) start = GetTickCount();
        if (GetTickCount() - *start < Patience) return false;
        ADD_FAILURE() << "still waiting for " << what;
        if (const HWND dialog = ShownSystemDialog()) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        if (TMEBaseModalForm* tool = ShownTool()) tool->SetModalResult(mrCancel);
        return true;
    };
}

/// Opens the dialog's list of types with the mouse and steps down to `type` with the keys, as a user does: the list
/// opens at the first type. False where the dialog lists no such type.
bool ChooseTypeByKeys(HWND dialog, const wchar_t* type) {
    const HWND types = FindTypeBox(dialog, type, true);
    if (!types) return false;
    const auto wanted = SendMessageW(types, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(type));
    ClickMouse(WindowRect(types).Center());
    for (auto i = SendMessageW(types, CB_GETCURSEL, 0, 0); i < wanted; ++i) TypeKey(VK_DOWN);
    TypeKey(VK_RETURN);
    return true;
}

struct TSaveCase {
    TStringView Extension;
    const wchar_t* Type; ///< As the save dialog lists it.
    bool Lossless;
    /// Escape and Enter close the option dialog; otherwise the mouse clicks its close button and Accept.
    bool ByKeys;
};

const TSaveCase SaveCases[] = {
    {u".flac", L"FLAC audio file (*.flac)", true, false},
    {u".wv", L"WavPack audio file (*.wv)", true, true},
    {u".ogg", L"Ogg Vorbis audio file (*.ogg)", false, false},
    {u".mp3", L"MPEG 3 audio file (*.mp3)", false, true},
};

// Ctrl+S shows the save dialog, where the type chosen for the name typed there chooses the format and its option
// dialog: closing that writes nothing and says nothing, and Accept writes the file, which reads back as the sample.
TEST_F(ToolsFromTheFrame, CtrlSSavesEachCompressedFormatThroughItsOptionDialog) {
    const TString folder = FreshFolder();
    EnvEditorDataFolder(edSample) = WithoutTrailingBackslash(folder);
    ClickMouse(TFrameHarness::Middle(*Frame.Editor->EnvVisual));
    PumpMessages();
    Core.View.SetSelection(-1, -1);
    const TSignal original = ValuesOf(Sample);
    const auto fileDialog = [] { return ShownSystemDialog([](HWND window) { return FirstTextBox(window); }); };
    for (const TSaveCase& save : SaveCases) {
        SCOPED_TRACE(ToUTF8(save.Extension));
        const TString name = folder + u"saved" + TString(save.Extension);
        for (const bool accept : {false, true}) {
            Frame.Hint.clear();
            TString opened;
            TScript script;
            std::optional<DWORD> typedAt;
            script.Until(Patiently("the save dialog", [&] { return fileDialog() != nullptr; }))
                .Until(Patiently("the typed name",
                                 [&] {
                                     // The name box offers a name of its own, which the typed one replaces. The dialog
                                     // may still be filling the box in as it settles, so the name is typed again until
                                     // it stands there.
                                     const HWND dialog = fileDialog();
                                     const HWND box = dialog ? FirstTextBox(dialog) : nullptr;
                                     if (!box) return false;
                                     if (TextOf(box) == u"saved") return true;
                                     if (!typedAt || GetTickCount() - *typedAt > 1000) {
                                         typedAt = GetTickCount();
                                         ClickMouse(WindowRect(box).Center());
                                         TypeKey(VK_HOME);
                                         TypeKey(VK_END, {ssShift});
                                         TypeText(u"saved");
                                     }
                                     return false;
                                 }))
                .Then([&] { ASSERT_TRUE(ChooseTypeByKeys(fileDialog(), save.Type)); })
                // The chosen type gives the typed name its extension.
                .Until(Patiently("the chosen type's extension",
                                 [&] {
                                     const HWND dialog = fileDialog();
                                     const HWND types = dialog ? FindTypeBox(dialog, save.Type, true) : nullptr;
                                     return types && !SendMessageW(types, CB_GETDROPPEDSTATE, 0, 0) &&
                                            TextOf(FirstTextBox(dialog)) == u"saved" + TString(save.Extension);
                                 }))
                .Then([&] {
                    if (accept && save.Extension == u".flac" && fileDialog()) {
                        const HWND dialog = fileDialog();
                        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                        PumpMessages();
                        SavePicture(*Screenshot(WindowRect(dialog)), u"SampleSaveDialog");
                    }
                    TypeKey(VK_RETURN);
                })
                .Until(Patiently("the option dialog", [] { return ShownTool() != nullptr && !ShownSystemDialog(); }))
                .Then([&] {
                    if (!ShownTool()) return;
                    TMEBaseModalForm& options = *ShownTool();
                    opened = options.Name();
                    if (accept) SavePicture(*Screenshot(options.Handle()), opened);
                    if (save.ByKeys) return TypeKey(accept ? VK_RETURN : VK_ESCAPE);
                    TControl* button = accept ? ButtonTagged(options, TMEBaseModalForm::AcceptTag) : options.CloseBtn;
                    ASSERT_TRUE(button);
                    ClickMouse(TFrameHarness::Middle(*button));
                });
            TypeKey(TKey('S'), {ssCtrl});
            EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !ShownTool() && !ShownSystemDialog(); }));
            PumpMessages();
            EXPECT_FALSE(opened.empty()) << "an option dialog showed";
            EXPECT_EQ(FileExistsQuiet(name), accept);
            EXPECT_EQ(Frame.Hint, accept ? u"Saved." : u"") << ToUTF8(Frame.Hint);
        }
        TWAVSample loaded;
        ASSERT_EQ(LoadSampleFile(loaded, name), FileOK);
        EXPECT_EQ(loaded.Channels(), Sample.Channels());
        const TSignal values = ValuesOf(loaded);
        if (save.Lossless) {
            EXPECT_LE(LargestError(values, original), 0x1p-15);
        } else {
            // The lossy codecs pad with silence and keep the level within a decibel (the MP3 encoder gives 95% of
            // it, -0.45 dB).
            EXPECT_NEAR(loaded.Length(), Sample.Length(), 2 * 1152);
            EXPECT_NEAR(10 * std::log10(Energy(values) / Energy(original)), 0, 1);
        }
    }
    // What was written is the sample, so it is still the one being edited.
    EXPECT_EQ(ValuesOf(Sample), original);
}

/// The first bytes of each kind of file.
bool HoldsKind(const TString& fileName, TSaveKind kind) {
    const std::optional<TBytes> bytes = ReadFileBytes(fileName);
    if (!bytes || bytes->size() < 22) return false;
    const std::string_view text = AsText(*bytes);
    switch (kind) {
    case TSaveKind::FLAC: return text.starts_with("fLaC");
    case TSaveKind::WavPack: return text.starts_with("wvpk");
    case TSaveKind::Ogg: return text.starts_with("OggS");
    case TSaveKind::MP3:
        return text.starts_with("ID3") || (uint8_t(text[0]) == 0xFF && (uint8_t(text[1]) & 0xE0) == 0xE0);
    case TSaveKind::WAV:
    case TSaveKind::CompressedWAV: {
        // The format tag of the first chunk, "fmt ": neither integer nor float samples when compressed.
        const size_t format = text.find("fmt ");
        if (!text.starts_with("RIFF") || format == std::string_view::npos || format + 10 > text.size()) return false;
        const int tag = uint8_t(text[format + 8]) | uint8_t(text[format + 9]) << 8;
        const bool plain = tag == 1 || tag == 3 || tag == 0xFFFE;
        return plain == (kind == TSaveKind::WAV);
    }
    }
    return false;
}

struct TTypedSaveCase {
    TStringView Typed;
    const wchar_t* Type; ///< Chosen in the list before the name is typed; null leaves the first, plain WAV.
    TStringView Written;
    TSaveKind Kind;
};

const TTypedSaveCase TypedSaveCases[] = {
    {u"x.flac", nullptr, u"x.flac", TSaveKind::FLAC},
    {u"x.wv", nullptr, u"x.wv", TSaveKind::WavPack},
    {u"x.ogg", nullptr, u"x.ogg", TSaveKind::Ogg},
    {u"x.mp3", nullptr, u"x.mp3", TSaveKind::MP3},
    {u"x.wav", L"MPEG 3 audio file (*.mp3)", u"x.wav", TSaveKind::CompressedWAV},
    {u"x", L"FLAC audio file (*.flac)", u"x.flac", TSaveKind::FLAC},
};

// The extension typed into the save dialog chooses the format, whichever type the list shows, and the file keeps the
// name as typed; a name without one gets the type's. Each option dialog, and the system's choice of a codec for the
// compressed WAV, is accepted with Enter.
TEST_F(ToolsFromTheFrame, TheTypedExtensionChoosesTheFormat) {
    const auto fileDialog = [] { return ShownSystemDialog([](HWND window) { return FirstTextBox(window); }); };
    for (const TTypedSaveCase& save : TypedSaveCases) {
        SCOPED_TRACE(ToUTF8(save.Typed));
        // The keys go to the display, which the system's dialogs leave without the focus.
        ClickMouse(TFrameHarness::Middle(*Frame.Editor->EnvVisual));
        PumpMessages();
        Core.View.SetSelection(-1, -1);
        const TString folder = FreshFolder();
        EnvEditorDataFolder(edSample) = WithoutTrailingBackslash(folder);
        // The sample's own name would be suggested beside it.
        Sample.SetFileName(u"");
        Frame.Hint.clear();
        TScript script;
        std::optional<DWORD> typedAt;
        script.Until(Patiently("the save dialog", [&] { return fileDialog() != nullptr; }))
            .Then([&] {
                if (save.Type) {
                    ASSERT_TRUE(ChooseTypeByKeys(fileDialog(), save.Type));
                }
            })
            .Until(Patiently("the typed name",
                             [&] {
                                 // As above: the box may still be settling, so the name is typed until it stands.
                                 const HWND dialog = fileDialog();
                                 const HWND box = dialog ? FirstTextBox(dialog) : nullptr;
                                 if (!box) return false;
                                 if (save.Type) {
                                     const HWND types = FindTypeBox(dialog, save.Type, true);
                                     if (!types || SendMessageW(types, CB_GETDROPPEDSTATE, 0, 0)) return false;
                                 }
                                 if (TextOf(box) == save.Typed) return true;
                                 if (!typedAt || GetTickCount() - *typedAt > 1000) {
                                     typedAt = GetTickCount();
                                     ClickMouse(WindowRect(box).Center());
                                     TypeKey(VK_HOME);
                                     TypeKey(VK_END, {ssShift});
                                     TypeText(save.Typed);
                                 }
                                 return false;
                             }))
            .Then([] { TypeKey(VK_RETURN); })
            // The option dialog, or the system's list of codecs.
            .Until(
                Patiently("the next question",
                          [&] { return !fileDialog() && (ShownTool() != nullptr || ShownSystemDialog() != nullptr); }))
            .Then([] { TypeKey(VK_RETURN); });
        TypeKey(TKey('S'), {ssCtrl});
        EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !ShownTool() && !ShownSystemDialog(); }));
        PumpMessages();
        const TString written = folder + TString(save.Written);
        EXPECT_EQ(Frame.Hint, u"Saved.") << ToUTF8(Frame.Hint);
        EXPECT_FALSE(FileExistsQuiet(written + u".wav"));
        EXPECT_TRUE(HoldsKind(written, save.Kind)) << ToUTF8(written);
        TWAVSample loaded;
        ASSERT_EQ(LoadSampleFile(loaded, written), FileOK);
        // The codec that the system offers first may take fewer channels and a lower rate.
        if (save.Kind == TSaveKind::CompressedWAV) continue;
        EXPECT_EQ(loaded.Channels(), Sample.Channels());
        EXPECT_NEAR(loaded.Length(), Sample.Length(), 2 * 1152);
    }
}

} // namespace
} // namespace kestrin
