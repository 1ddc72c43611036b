/*
 * Loads a picture by copying its bytes into a memory stream, from which OLE builds a picture
 * object. That object answers for size and drawing, while the bytes are kept for saving.
 */
#include "graphics/formats/windows/JPEGPicture.h"

#include "forms/drawing/Bitmap.h"

#include <olectl.h>

namespace kestrin {
namespace {

constexpr int MetricUnitsPerInch = 2540;

template <class TInterface>
std::shared_ptr<TInterface> Adopt(TInterface* object) {
    // Takes over the reference the caller already holds, without adding one; the last owner
    // releases it.
    return {object, [](TInterface* released) { released->Release(); }};
}

std::shared_ptr<IPicture> DecodePicture(TByteView file) {
    IStream* stream = nullptr;
    // The size must fit the signed LONG of OleLoadPicture. TRUE makes the stream free its memory
    // when it is released.
    if (file.empty() || file.size() > MaxInt || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return nullptr;
    const auto streamOwner = Adopt(stream);
    void* picture = nullptr;
    // Writing leaves the position at the end, so the stream must be rewound before the picture is
    // loaded from it.
    if (FAILED(stream->Write(file.data(), ULONG(file.size()), nullptr)) ||
        FAILED(stream->Seek({}, STREAM_SEEK_SET, nullptr)) ||
        FAILED(OleLoadPicture(stream, LONG(file.size()), FALSE, IID_IPicture, &picture)) || !picture)
        return nullptr;
    return Adopt(static_cast<IPicture*>(picture));
}

int ToScreenPixels(int metric, int axis) {
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, axis);
    ReleaseDC(nullptr, screen);
    // At 96 pixels per inch, 2540 units give 96 pixels.
    return MulDivNearest(metric, pixelsPerInch, MetricUnitsPerInch);
}

[[noreturn]] void ThrowFixedSize() {
    throw EInvalidGraphic(u"The size of this picture cannot be changed");
}

} // namespace

TSize TOleGraphic::MetricSize() const {
    // Without a picture the size stays 0 x 0.
    LONG width = 0, height = 0;
    if (FPicture) {
        FPicture->get_Width(&width);
        FPicture->get_Height(&height);
    }
    return {width, height};
}

void TOleGraphic::SetWidth(int) {
    ThrowFixedSize();
}

void TOleGraphic::SetHeight(int) {
    ThrowFixedSize();
}

void TOleGraphic::Draw(TCanvas& canvas, const TRect& rect) {
    if (!FPicture) return;
    const auto [width, height] = MetricSize(); // The picture's own y axis runs upwards.
    FPicture->Render(canvas.Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), 0, height, width, -height,
                     nullptr);
}

void TOleGraphic::LoadFromStream(TStream& stream) {
    TBytes file = stream.ReadToEnd();
    // Decoding comes before either field is touched, so picture and bytes change together.
    auto picture = DecodePicture(file);
    if (!picture) throw EInvalidGraphic(u"The picture is invalid");
    FPicture = std::move(picture);
    FFile = std::move(file);
    Changed();
}

int TTinyGifImage::Width() const {
    return ToScreenPixels(MetricSize().Width, LOGPIXELSX);
}

int TTinyGifImage::Height() const {
    return ToScreenPixels(MetricSize().Height, LOGPIXELSY);
}

void TTinyGifImage::AssignTo(TPersistent& dest) {
    auto* bitmap = dynamic_cast<TBitmap*>(&dest);
    if (!bitmap) return TOleGraphic::AssignTo(dest);
    bitmap->SetSize(Width(), Height());
    // A picture of no size leaves nothing to draw on.
    if (!bitmap->Empty()) bitmap->Canvas().Draw(0, 0, *this);
}

} // namespace kestrin
