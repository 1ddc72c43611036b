#include "forms/StartUp.h"

#include "forms/application/Application.h"
#include "forms/application/Clipboard.h"
#include "forms/application/Screen.h"
#include "forms/controls/WindowProcedure.h"
#include "forms/drawing/Bitmap.h"
#include "forms/drawing/Picture.h"

#include <utility>

namespace kestrin {
namespace {

// Plain pointers: nothing may be torn down by a static destructor.
TApplication* TheApplication = nullptr;
TScreen* TheScreen = nullptr;
TClipboard* TheClipboard = nullptr;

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
}

void ShutDownForms() {
    if (!TheApplication) return;
    TPicture::UnregisterGraphicClass(&MakeGraphic<TBitmap>);
    // The forms that it owns still call on the application as they go.
    while (!TheApplication->Components().empty()) TheApplication->Components().back()->Free();
    TWindowProcedure::ShutDown();
    std::exchange(TheApplication, nullptr)->Free();
    delete std::exchange(TheClipboard, nullptr);
    delete std::exchange(TheScreen, nullptr);
}

} // namespace kestrin
