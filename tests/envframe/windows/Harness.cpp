// Opens an editor frame with a note envelope or an LFO in a window of its own, to be tried by hand:
//
//     envframe_harness [lfo] [200] [sample.wav]
//
// The plug-in never shows either kind, so this is where their side panels and dropped files can be seen at work. Given
// an audio file, it shows that in sample mode instead.

#include "audio/StartUp.h"
#include "audio/formats/FileResults.h"
#include "audio/formats/SampleLoader.h"
#include "base/StartUp.h"
#include "controls/StartUp.h"
#include "editor/StartUp.h"
#include "forms/StartUp.h"
#include "graphics/StartUp.h"
#include "support/Base.h"
#include "support/windows/FrameHarness.h"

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
    StartUpStagedBase();
    StartUpGraphics();
    StartUpForms();
    StartUpControls();
    StartUpAudio();
    StartUpEditor();
    Run(lfo, ppi, sampleFile);
    ShutDownEditor();
    ShutDownAudio();
    ShutDownControls();
    ShutDownForms();
    ShutDownGraphics();
    ShutDownBase();
    return 0;
}
