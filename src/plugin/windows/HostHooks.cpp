/*
 * Installs the callbacks that tie the application object, the shared helper and the audio layer
 * together, and clears them at shutdown. Hints travel from the application to one plug-in instance
 * and on to its host, while idle turns reach a host through the helper. The helper outlives the
 * shutdown, so a callback left in it would still be called.
 */
#include "plugin/windows/HostHooks.h"

#include "audio/Hooks.h"
#include "forms/application/Application.h"
#include "forms/controls/Control.h"
#include "forms/controls/Mouse.h"
#include "graphics/cursors/windows/WaitCursor.h"
#include "plugin/frame/PlugHelper.h"
#include "plugin/frame/VeldZestraPlug.h"

#include <ranges>

namespace kestrin {

namespace {

void PlugHelperTrackHint() {
    // No hint is looked up while a control holds the mouse capture.
    if (!GetCaptureControl()) Application().TrackMouseHint();
}

/// A hint goes to the instance whose control it is about.
void PlugHelperShowHint() {
    const std::vector<TVeldZestraPlug*>& shown = PlugHelper().ShownEditors();
    if (shown.empty()) return;
    const TControl* control = Application().MouseControl();
    const auto newestFirst = std::views::reverse(shown);
    // The editor shown last is asked first. When no control is under the mouse, or no editor owns
    // it, the hint goes to the editor that has been shown longest.
    const auto owner = std::ranges::find_if(
        newestFirst, [control](const TVeldZestraPlug* plug) { return control && plug->OwnsControl(*control); });
    (owner != newestFirst.end() ? *owner : shown.front())->SendHintToHost(GetLongHint(Application().Hint()));
}

} // namespace

void StartUpHostHooks() {
    TApplication& application = Application();
    application.SetMainFormOnTaskBar(true);
    application.SetSkipIdleHintTracking(true);
    application.OnGetMainFormHandle = [](HWND& window) { window = reinterpret_cast<HWND>(PlugHelper().MainWindow); };
    application.OnHint = [](TObject*) { PlugHelperShowHint(); };
    application.OnIdle = [](TObject*, bool&) { PlugHelperHostQuery(); };
    PlugHelper().OnTrackHint = [] { PlugHelperTrackHint(); };
    AudioHooks.BeginWaitCursor = [] { BeginWaitCursor(); };
    AudioHooks.EndWaitCursor = [] { EndWaitCursor(); };
    AudioHooks.WaitCursorDepth = [] { return WaitCursorDepth(); };
}

void ShutDownHostHooks() {
    AudioHooks.BeginWaitCursor = AudioHooks.EndWaitCursor = nullptr;
    AudioHooks.WaitCursorDepth = nullptr;
    PlugHelper().OnTrackHint = nullptr;
    TApplication& application = Application();
    application.OnIdle = nullptr;
    application.OnHint = nullptr;
    application.OnGetMainFormHandle = nullptr;
    application.SetHandle(nullptr);
}

} // namespace kestrin
