// The staged library, loaded into the test as a host loads it.
#pragma once

#include "base/Object.h"
#include "base/windows/IStreamToStream.h"
#include "graphics/bitmap/DIB.h"
#include "plugin/zones/ZoneState.h"
#include "support/Envelopes.h"
#include "support/Folders.h"
#include "support/Test.h"
#include "support/TestHost.h"
#include "support/windows/Desktop.h"

#include <algorithm>
#include <objbase.h>
#include <vector>

namespace kestrin {

/// The host's navigation commands, which it passes on while a menu is open.
constexpr int NavigateUp = 40, NavigateDown = 41, NavigateEnter = 10, NavigateEscape = 11;

inline constexpr TStringView SettingsKey = u"Software\\Orvanta\\Shared\\Plugins\\Zestra Tessivar";

// Where a user finds things on the panel at 96 PPI, as the form lays it out.
constexpr TPoint ZoneCell(int zone) {
    return {22 + 32 * zone, 27};
}
inline constexpr TPoint VelocityCell{899, 27};
inline constexpr TPoint ManualMapButton{855, 360};
inline constexpr TPoint MenuButton{25, 311};
inline constexpr TPoint UndoButton{55, 311};
inline constexpr TPoint StepButton{855, 311};
inline constexpr TPoint FreezeButton{826, 311};
inline constexpr TPoint ZoneName{570, 27};
inline constexpr TPoint TransposeSlider{478, 360};
inline constexpr TPoint AbsoluteBox{701, 360};

/// The display's inside, where a map's ends are drawn.
inline constexpr TRect MapArea{15, 61, 926, 272};

/// Where a time and a level of the map lie in the panel.
constexpr TPoint MapPoint(double time, double level) {
    return {MapArea.Left + int(time * MapArea.Width()), MapArea.Bottom - int(level * MapArea.Height())};
}

/// Our visible windows: with `topmost` the menus, which are windows of their own above all others, otherwise the
/// dialogs (and whatever else floats).
inline HWND ShownWindow(bool topmost, HWND except) {
    struct TSearch {
        bool Topmost;
        HWND Except;
        HWND Found = nullptr;
    } search{topmost, except};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<TSearch*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            const bool isTopmost = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST;
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && window != search.Except &&
                isTopmost == search.Topmost)
                search.Found = window;
            return !search.Found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

inline bool MenuIsOpen() {
    return ShownWindow(true, nullptr) != nullptr;
}

/// The plug-in's panel, clicked with the system's own mouse at places given in the panel.
struct TPanelMouse {
    TPoint OnScreen(TPoint panelPoint) const {
        POINT point{panelPoint.X, panelPoint.Y};
        ClientToScreen(Panel, &point);
        return {point.x, point.y};
    }
    void Click(TPoint panelPoint, TMouseButton button = mbLeft) {
        ClickMouse(OnScreen(panelPoint), button);
        PumpMessages();
    }

    HWND Panel = nullptr;
};

/// A song's state in which only `zone` plays, under that name, through a curved velocity map, with `map` shown.
inline TBytes SongState(int zone, TStringView name, TMapChoice map) {
    TZoneSet zones;
    zones.Zones[0].KeyMap->Reset();
    SetPoints(*zones.Zones[zone].KeyMap, {{0, 1}, {0.5, 1, 0.4f}, {1, 0.8f}});
    SetPoints(*zones.Zones[zone].VelocityMap, {{0, 0.2f}, {0.3, 0.6f, -0.3f}, {1, 0.9f, 0.3f}});
    zones.Zones[zone].Name = name;
    zones.CurrentMap = map;
    TMemoryStream stream;
    SaveZoneState(stream, zones);
    // As the plug-in writes it back.
    stream.SetPosition(0);
    EXPECT_TRUE(LoadZoneState(stream, zones));
    TMemoryStream again;
    SaveZoneState(again, zones);
    return again.Bytes();
}

/// Hands a state to the plug-in, or takes one from it, through a COM stream as a host does.
inline TBytes StreamState(TZestraPlug& plug, const TBytes& state = {}) {
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, true, &stream), S_OK);
    if (!stream) return {};
    TIStreamToStream bytes(stream);
    stream->Release();
    bytes.WriteBytes(state);
    bytes.SetPosition(0);
    plug.StreamState(stream, state.empty());
    bytes.SetPosition(0);
    return state.empty() ? bytes.ReadBytes(size_t(bytes.Size())) : TBytes{};
}

/// The library loaded as a host loads it, once for each of these.
class TStagedPlug {
public:
    /// Without `create`, the instance waits for `Create`.
    explicit TStagedPlug(bool create = true) {
        if (create) Create();
    }
    ~TStagedPlug() {
        Dispose();
        FreeLibrary(FModule);
    }
    TStagedPlug(const TStagedPlug&) = delete;
    TStagedPlug& operator=(const TStagedPlug&) = delete;

    void Create() {
        const auto create = reinterpret_cast<TZestraPlug* (*)(THostInterface*, int64_t)>(
            reinterpret_cast<void*>(GetProcAddress(FModule, "CreatePlugInstance")));
        Host.Plug = create ? create(&Host, 7) : nullptr;
    }
    TZestraPlug* Plug() const { return Host.Plug; }
    /// Passes one of the host's navigation commands to an open menu, `times` over.
    void Navigate(int command, int times = 1) {
        for (int i = 0; i < times; ++i) Plug()->HandleHostMessage(pmNavigate, command, 1);
    }
    void Dispose() {
        if (Plug()) std::exchange(Host.Plug, nullptr)->DisposePlugin();
    }

    /// Puts the editor into the window, and answers the panel's.
    HWND Show(HWND parent) {
        Plug()->HandleHostMessage(pmShowEditor, 0, ToHandle(parent));
        PumpMessages();
        return reinterpret_cast<HWND>(Plug()->EditorHandle);
    }

    /// What message 35 draws, into a buffer with room to spare that must stay untouched.
    TOwned<TDIB> Picture(int maxWidth = 2000, int maxHeight = 1200) {
        constexpr uint8_t untouched = 0xA5;
        constexpr size_t spare = 4096;
        std::vector<uint8_t> bytes(size_t(3) * maxWidth * maxHeight + spare, untouched);
        TEditorPicture record{bytes.data(), maxWidth, maxHeight, 0, 0, 0};
        Plug()->HandleHostMessage(pmGetEditorPicture, 0, ToHandle(&record));
        const size_t drawn = size_t(3) * record.Width * record.Height;
        EXPECT_LE(drawn + spare, bytes.size());
        EXPECT_TRUE(std::all_of(bytes.begin() + std::ptrdiff_t(drawn), bytes.end(),
                                [](uint8_t byte) { return byte == untouched; }));
        TOwned<TDIB> picture = TDIB::CreateSized(std::max(record.Width, 1), std::max(record.Height, 1), 32, true);
        for (int y = 0; y < record.Height; ++y)
            for (int x = 0; x < record.Width; ++x) {
                const uint8_t* pixel = &bytes[3 * (size_t(record.Height - 1 - y) * record.Width + x)];
                picture->SetPixel(x, y, TARGB(0xFF000000u | pixel[2] << 16 | pixel[1] << 8 | pixel[0]));
            }
        return picture;
    }

    TTestHost Host;

private:
    HMODULE FModule = LoadLibraryW(Wide(StageFolder() + u"ZestraPlug_x64.dll"));
};

} // namespace kestrin
