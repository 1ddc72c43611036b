#include "forms/drawing/Bitmap.h"

#include "base/Stream.h"

#include <cstring>

namespace kestrin {
namespace {

constexpr WORD FileSignature = 'B' | 'M' << 8;
constexpr int64_t MaxPixels = 1 << 28;
constexpr uint32_t White = 0xFFFFFFFF;

BITMAPINFO Describe(int width, int height) {
    return {{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB}};
}

[[noreturn]] void ThrowDamaged() {
    throw EInvalidGraphic(u"Bitmap image is not valid");
}

/// Whether the header and `pixelBytes` bytes hold all that the system will read for this picture.
bool IsComplete(const BITMAPINFOHEADER& header, uint64_t headerBytes, uint64_t pixelBytes) {
    const int bits = header.biBitCount;
    const int64_t height = std::abs(int64_t{header.biHeight});
    if (header.biWidth <= 0 || height == 0 || header.biWidth * height > MaxPixels) return false;
    if (header.biSize < sizeof header || bits < 1 || bits > 32 || header.biClrUsed > 256) return false;

    const uint64_t colors = header.biClrUsed == 0 && bits <= 8 ? 1u << bits : header.biClrUsed;
    const uint64_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof header ? 3 : 0;
    if (header.biSize + 4 * (colors + masks) > headerBytes) return false;
    switch (header.biCompression) {
    case BI_RGB:
    case BI_BITFIELDS:
        return static_cast<uint64_t>((int64_t{header.biWidth} * bits + 31) / 32 * 4 * height) <= pixelBytes;
    case BI_RLE4:
    case BI_RLE8: return header.biSizeImage <= pixelBytes;
    default: return false;
    }
}

} // namespace

void TBitmap::TBitmapCanvas::CreateHandle() {
    if (FOwner.Empty()) return;
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, FOwner.FBitmap.get());
    SetHandle(dc);
}

void TBitmap::TBitmapCanvas::Release() {
    if (!HandleAllocated()) return;
    GdiFlush();
    DeleteDC(Handle());
    SetHandle(nullptr);
}

TBitmap::~TBitmap() {
    FCanvas.Release();
}

HBITMAP TBitmap::Handle() {
    FCanvas.Release(); // A bitmap can be in one context only, and the caller has its own.
    return FBitmap.get();
}

TGDIHandle<HBITMAP> TBitmap::Allocate(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    TGDIHandle<HBITMAP> bitmap;
    void* pixels = nullptr;
    if (width > 0 && height > 0) {
        const BITMAPINFO info = Describe(width, height);
        if (int64_t{width} * height <= MaxPixels)
            bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
        if (!bitmap) throw EInvalidGraphic(u"Not enough memory for the bitmap");
    }
    FCanvas.Release();
    FPixels = static_cast<uint32_t*>(pixels);
    FWidth = width;
    FHeight = height;
    std::fill_n(FPixels, PixelCount(), White);
    return std::exchange(FBitmap, std::move(bitmap));
}

void TBitmap::SetSize(int width, int height) {
    if (width == FWidth && height == FHeight) return;
    const uint32_t* oldPixels = FPixels;
    const ptrdiff_t oldWidth = FWidth;
    const ptrdiff_t oldHeight = FHeight;
    const TGDIHandle<HBITMAP> old = Allocate(width, height);
    for (ptrdiff_t y = 1; old && FBitmap && y <= std::min<ptrdiff_t>(oldHeight, FHeight); ++y)
        std::copy_n(oldPixels + (oldHeight - y) * oldWidth, std::min<ptrdiff_t>(oldWidth, FWidth),
                    FPixels + (FHeight - y) * FWidth);
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
    const TSavedDC saved(canvas.Handle());
    SetStretchBltMode(canvas.Handle(), COLORONCOLOR);
    StretchBlt(canvas.Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), FCanvas.Handle(), 0, 0, FWidth,
               FHeight, canvas.CopyMode());
}

void TBitmap::Assign(TPersistent* source) {
    if (source == this) return;
    auto* graphic = dynamic_cast<TGraphic*>(source);
    if (source && !graphic) return TGraphic::Assign(source);
    Allocate(graphic ? graphic->Width() : 0, graphic ? graphic->Height() : 0);
    if (graphic) FCanvas.Draw(0, 0, *graphic);
    Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
    const auto file = stream.ReadValue<BITMAPFILEHEADER>();
    const TBytes bytes = stream.ReadToEnd();
    if (file.bfType != FileSignature || file.bfOffBits < sizeof file + sizeof(BITMAPINFOHEADER)) ThrowDamaged();
    const size_t headerBytes = file.bfOffBits - sizeof file;
    if (headerBytes > bytes.size()) ThrowDamaged();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data());
    if (!IsComplete(info->bmiHeader, headerBytes, bytes.size() - headerBytes)) ThrowDamaged();

    TBitmap loaded;
    loaded.Allocate(info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight));
    if (!SetDIBits(loaded.FCanvas.Handle(), loaded.FBitmap.get(), 0, static_cast<UINT>(loaded.FHeight),
                   bytes.data() + headerBytes, info, DIB_RGB_COLORS))
        ThrowDamaged();
    Assign(&loaded);
}

void TBitmap::SaveToStream(TStream& stream) {
    constexpr DWORD HeaderBytes = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const auto pixelBytes = static_cast<DWORD>(PixelCount() * sizeof *FPixels);
    GdiFlush();
    stream.WriteValue<BITMAPFILEHEADER>({FileSignature, HeaderBytes + pixelBytes, 0, 0, HeaderBytes});
    stream.WriteValue<BITMAPINFOHEADER>(Describe(FWidth, FHeight).bmiHeader);
    stream.WriteBuffer(FPixels, pixelBytes);
}

void TBitmap::LoadFromClipboardFormat(const TClipboardPicture& picture) {
    BITMAP source{};
    if (picture.Format != CF_BITMAP || !GetObjectW(picture.Data, sizeof source, &source)) ThrowDamaged();
    Allocate(source.bmWidth, source.bmHeight);
    BITMAPINFO info = Describe(FWidth, FHeight);
    GetDIBits(FCanvas.Handle(), static_cast<HBITMAP>(picture.Data), 0, static_cast<UINT>(FHeight), FPixels, &info,
              DIB_RGB_COLORS);
    Changed();
}

TClipboardPicture TBitmap::SaveToClipboardFormat() {
    // The clipboard wants a device bitmap: it cannot hand a section to other programs.
    const BITMAPINFO info = Describe(FWidth, FHeight);
    GdiFlush();
    const HDC screen = GetDC(nullptr);
    const HBITMAP copy =
        Empty() ? nullptr : CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, FPixels, &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (!copy) ThrowDamaged();
    return {CF_BITMAP, copy};
}

} // namespace kestrin
