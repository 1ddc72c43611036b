/*
 * Brings the graphics layer up and takes it down in reverse order, so that a part is closed before
 * those started ahead of it. The loaded display settings have no closing step here.
 */
#include "graphics/StartUp.h"

#include "forms/drawing/Picture.h"
#include "graphics/bitmap/DIBmp.h"
#include "graphics/bitmap/ScratchPool.h"
#include "graphics/display/DisplaySettings.h"
#include "graphics/drawing/ColumnSpans.h"
#include "graphics/drawing/PixelRows.h"
#include "graphics/formats/SystemFormats.h"
#include "graphics/paths/VectorRenderer.h"
#include "graphics/text/FontClient.h"

namespace kestrin {
namespace {

constexpr uint32_t DIBClipboardFormat = 8;

void DIBmpInit() {
    BindVectorRenderer();
    BuildCoverageCurves();
    TPicture::RegisterClipboardFormat(DIBClipboardFormat, &MakeGraphic<TDIBmp>);
    TPicture::RegisterFileFormat(u"dib", u"Device Independent Bitmap", &MakeGraphic<TDIBmp>);
}

void DIBmpDone() {
    // One call covers both the clipboard and the file registration, as they were made with the
    // same factory function.
    TPicture::UnregisterGraphicClass(&MakeGraphic<TDIBmp>);
    FreeScratchPool();
    ReleaseVectorRenderer();
}

} // namespace

void StartUpGraphics() {
    DIBmpGFXInit();
    DIBmpInit();
    RegisterSystemFormats();
    LoadDisplaySettings();
    InitFontClient();
}

void ShutDownGraphics() {
    DoneFontClient();
    UnregisterSystemFormats();
    DIBmpDone();
    DIBmpGFXDone();
}

} // namespace kestrin
