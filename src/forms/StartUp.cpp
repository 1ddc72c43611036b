#include "forms/StartUp.h"

#include "audio/Hooks.h"
#include "forms/application/Application.h"
#include "forms/application/Clipboard.h"
#include "forms/application/ClipboardTools.h"
#include "forms/application/Screen.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/WindowProcedure.h"
#include "forms/dialogs/CommonDialogs.h"
#include "forms/drawing/Bitmap.h"
#include "forms/drawing/Picture.h"

#include <utility>

namespace kestrin {
namespace {

// Plain pointers: nothing may be torn down by a static destructor.
TApplication* TheApplication = nullptr;
TScreen* TheScreen = nullptr;
TClipboard* TheClipboard = nullptr;

void ConnectAudioLayer() {
    AudioHooks.ShowError = [](const TString& text) { MessageBoxFromHint(text, MB_ICONERROR); };
    AudioHooks.ShowDebugMessage = [](const TString& text) { DebugMessageBox(text); };
    AudioHooks.ApplicationWindow = []() -> void* { return Application().Handle(); };
    AudioHooks.ClipboardHasFormat = [](unsigned format) { return Clipboard().HasFormat(format); };
    AudioHooks.ReadClipboard = [](unsigned format, TMemoryStream& data) { ClipboardToStream(format, data); };
    AudioHooks.WriteClipboard = [](unsigned format, const TMemoryStream& data) {
        return StreamToClipboard(format, data);
    };
}

} // namespace

TApplication& Application() {
    return *TheApplication;
}
TScreen& Screen() {
    return *TheScreen;
}
TClipboard& Clipboard() {
    return *TheClipboard;
}

void StartUpForms() {
    if (TheApplication) return;
    TheScreen = new TScreen;
    TheClipboard = new TClipboard;
    TheApplication = Make<TApplication>(nullptr).release();
    TPicture::RegisterFileFormat(u"bmp", u"Bitmaps", &MakeGraphic<TBitmap>);
    TPicture::RegisterClipboardFormat(CF_BITMAP, &MakeGraphic<TBitmap>);
    ConnectAudioLayer();
}

void ShutDownForms() {
    if (!TheApplication) return;
    TPicture::UnregisterGraphicClass(&MakeGraphic<TBitmap>);
    // The forms that it owns still call on the application as they go.
    while (!TheApplication->Components().empty()) TheApplication->Components().back()->Free();
    TWindowProcedure::ShutDown();
    AudioHooks = {};
    std::exchange(TheApplication, nullptr)->Free();
    delete std::exchange(TheClipboard, nullptr);
    delete std::exchange(TheScreen, nullptr);
    ReleaseCommonDialogs();
}

} // namespace kestrin
