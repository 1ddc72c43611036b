/*
 * Registers one maker function under both extensions; unregistering passes that same function
 * instead of the extensions.
 */
#include "graphics/formats/SystemFormats.h"

#include "forms/drawing/Picture.h"
#include "graphics/formats/windows/JPEGPicture.h"

namespace kestrin {

void RegisterSystemFormats() {
    for (const char16_t* extension : {u"JPG", u"JPEG"})
        TPicture::RegisterFileFormat(extension, u"JPEG Image", &MakeGraphic<TTinyGifImage>);
}

void UnregisterSystemFormats() {
    TPicture::UnregisterGraphicClass(&MakeGraphic<TTinyGifImage>);
}

} // namespace kestrin
