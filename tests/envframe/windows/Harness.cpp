// Opens an editor frame with a note envelope or an LFO in a window of its own, to be tried by hand:
//
//     envframe_harness [lfo] [200] [sample.wav]
//
// The plug-in never shows either kind, so this is where their side panels and dropped files can be seen at work. Given
// an audio file, it shows that in sample mode instead, with every tool that the plug-in's menus reach.

#include "analysis/StartUp.h"
#include "audio/Hooks.h"
#include "audio/StartUp.h"
#include "audio/formats/FileResults.h"
#include "audio/formats/SampleLoader.h"
#include "base/StartUp.h"
#include "controls/StartUp.h"
#include "editor/StartUp.h"
#include "forms/StartUp.h"
#include "graphics/StartUp.h"
#include "graphics/cursors/windows/WaitCursor.h"
#include "hosting/StartUp.h"
#include "support/Base.h"
#include "support/windows/FrameHarness.h"
#include "tools/StartUp.h"

#include <iterator>

#include <optional>
#include <string_view>

namespace kestrin {
namespace {

WNDPROC HostProcedure = nullptr;

/// Closing ends the loop and leaves the window to the harness, which takes its controls down first.
LRESULT CALLBACK CloseToQuit(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_CLOSE) return CallWindowProcW(HostProcedure, window, msg, wParam, lParam);
    PostQuitMessage(0);
    return 0;
}

void Run(bool lfo, int ppi, const TString& sampleFile) {
    TOwned<TCustomMEnvelope> envelope;
    if (lfo)
        envelope = MakeEnvelope<TMLFO>({{0, 0.5f}, {1, 1}});
    else
        envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {0.25, 1}, {1, 0.6f}, {2, 0}});
    TWAVSample sample;
    if (!sampleFile.empty() && LoadSampleFile(sample, sampleFile) != FileOK) {
        MessageBoxW(nullptr, L"The audio file could not be read.", L"Editor frame", MB_OK);
        return;
    }
    std::optional<TFrameHarness> harness;
    sampleFile.empty() ? harness.emplace(*envelope, ppi) : harness.emplace(sample, ppi);
    TFrameHarness& frame = *harness;
    const HWND window = frame.Sheet.Host().Handle();
    // A window that the user can move and close.
    SetWindowLongPtrW(window, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE);
    SetWindowTextW(window, !sampleFile.empty() ? L"Editor frame: sample"
                           : lfo               ? L"Editor frame: LFO"
                                               : L"Editor frame: envelope");
    RECT bounds{0, 0, frame.Editor->Width(), frame.Editor->Height()};
    AdjustWindowRect(&bounds, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(window, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    HostProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CloseToQuit)));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace
} // namespace kestrin

int main(int argc, char** argv) {
    using namespace kestrin;
    bool lfo = false;
    int ppi = 96;
    TString sampleFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "lfo")
            lfo = true;
        else if (argument == "200")
            ppi = 192;
        else
            sampleFile = FromUTF8(argument);
    }
    // The plug-in's layers in the plug-in's order, so that every menu item of the frame works here as it does there.
    struct TLayer {
        void (*StartUp)();
        void (*ShutDown)();
    };
    const TLayer layers[] = {
        {StartUpStagedBase, ShutDownBase}, {StartUpAudio, ShutDownAudio},       {StartUpAnalysis, ShutDownAnalysis},
        {StartUpForms, ShutDownForms},     {StartUpGraphics, ShutDownGraphics}, {StartUpControls, ShutDownControls},
        {StartUpEditor, ShutDownEditor},   {StartUpHosting, ShutDownHosting},   {StartUpTools, ShutDownTools},
    };
    for (const TLayer& layer : layers) layer.StartUp();
    // The host's hooks belong to the plug-in; here the wait cursor is the toolkit's own.
    AudioHooks.BeginWaitCursor = [] { BeginWaitCursor(); };
    AudioHooks.EndWaitCursor = [] { EndWaitCursor(); };
    AudioHooks.WaitCursorDepth = [] { return WaitCursorDepth(); };
    Run(lfo, ppi, sampleFile);
    AudioHooks.BeginWaitCursor = AudioHooks.EndWaitCursor = nullptr;
    AudioHooks.WaitCursorDepth = nullptr;
    for (auto layer = std::rbegin(layers); layer != std::rend(layers); ++layer) layer->ShutDown();
    return 0;
}
