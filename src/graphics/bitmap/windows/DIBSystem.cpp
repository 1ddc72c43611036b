// Where the bitmap meets device contexts, the system's bitmaps and the clipboard.

#include "base/windows/Win32.h"
#include "forms/application/Clipboard.h"
#include "forms/drawing/Bitmap.h"
#include "forms/drawing/DeviceContext.h"
#include "graphics/GraphicErrors.h"
#include "graphics/bitmap/PixelArea.h"

#include <cstring>

namespace kestrin {
namespace {

/// Copies a part of a store to a device context.
void BlitStore(TDIBSharedImage& image, HDC dc, TBlit blit, DWORD operation) {
    // Without pixels, or with a source wholly outside the image, the device context is left
    // untouched.
    if (!image.Bits() || !blit.LimitSource({0, 0, image.Width(), image.Height()})) return;
    const int width = blit.Source.Width(), height = blit.Source.Height();
    if (!image.HeapOnly()) {
        BitBlt(dc, blit.X, blit.Y, width, height, image.DC(), blit.Source.Left, blit.Source.Top, operation);
        return;
    }
    // Described as an image of just these rows, since drivers disagree on where a top-down source starts.
    TDIBInfo info = image.BitmapInfo();
    // A negative height marks the rows as top-down. For source rows 10 to 29 the pointer starts at
    // row 10, the height is -20 and the source's top is 0.
    info.Header.Height = -height;
    info.Header.ImageSize = 0;
    StretchDIBits(dc, blit.X, blit.Y, width, height, blit.Source.Left, 0, width, height, image.Row(blit.Source.Top),
                  reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, operation);
}

/// A graphic of any class as a store of its own.
TDIBStore RenderGraphic(TGraphic& graphic) {
    // A graphic without area gets the empty image, as there is nothing to draw it on.
    if (graphic.Width() < 1 || graphic.Height() < 1) return EmptySharedImage();
    TDIB bitmap(graphic.Width(), graphic.Height(), dynamic_cast<TBitmap*>(&graphic) ? 32 : 24, false);
    bitmap.GetCanvas().Draw(0, 0, graphic);
    return bitmap.Image();
}

/// Reads a block of global memory, which it keeps locked and does not own.
class TGlobalMemoryStream : public TViewStream {
public:
    explicit TGlobalMemoryStream(HGLOBAL memory) : TViewStream(Lock(memory)), FMemory(memory) {}
    ~TGlobalMemoryStream() override { GlobalUnlock(FMemory); }

private:
    // Static because it runs for the base class, before FMemory is set. If it throws, the
    // destructor does not run, so a lock that failed is not undone. GlobalSize may exceed the size
    // once asked for, so bytes can follow the picture.
    static TByteView Lock(HGLOBAL memory) {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(memory));
        if (!bytes) ThrowInvalidDIB();
        return {bytes, GlobalSize(memory)};
    }

    HGLOBAL FMemory;
};

} // namespace

/// Stays unbound until it is drawn on, and then first gives the bitmap a DIB section that nobody shares.
class TDIB::TSectionCanvas : public TCanvas {
public:
    explicit TSectionCanvas(TDIB& bitmap) : FBitmap(bitmap) {}

private:
    void CreateHandle() override {
        // Comes before GetDC, because it can replace the image and with it the device context.
        FBitmap.CanvasChanging();
        SetHandle(FBitmap.GetDC());
    }

    TDIB& FBitmap;
};

TCanvas& TDIB::GetCanvas() {
    // Runs on each call, even when the canvas exists already, since the bitmap may have gone back
    // to heap memory in between.
    MakeDIBSection();
    if (!FCanvas) FCanvas = std::make_shared<TSectionCanvas>(*this);
    return *FCanvas;
}

void TDIB::UnbindCanvas() {
    // The canvas object stays, so references to it remain valid; it binds again when next drawn
    // on.
    if (FCanvas) FCanvas->SetHandle(nullptr);
}

// Takes over the palette and deletes it once its entries are read. Entries beyond the palette's
// own stay 0, and red and blue are swapped into the table's order.
void TDIB::SetPalette(HPALETTE palette) {
    TDIBColorTable colors{};
    GetPaletteEntries(palette, 0, UINT(colors.size()), reinterpret_cast<PALETTEENTRY*>(colors.data()));
    DeleteObject(palette);
    std::ranges::transform(colors, colors.begin(), SwapRB);
    SetColorTable(colors);
}

void TDIB::Draw(TCanvas& canvas, const TRect& rect) {
    if (Empty()) return;
    const HDC dc = canvas.Handle();
    // The palette and stretch mode set below are meant for this drawing alone.
    const TSavedDC saved(dc);
    if (const HPALETTE palette = Palette()) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    // The rectangle crops and does not stretch: a bitmap 100 pixels wide in a rectangle of 60
    // shows its left 60, and in one of 150 it leaves the last 50 untouched.
    BlitStore(*Snapshot(), dc, {rect.Left, rect.Top, {0, 0, rect.Width(), rect.Height()}}, canvas.CopyMode());
}

void TDIB::DrawToDC(HDC dc, int x, int y, const TRect& source) const {
    BlitStore(*Snapshot(), dc, {x, y, source}, SRCCOPY);
}

// The sign of the opacity switches the pixels' own alpha: at 32 bits, 128 combines it with a
// constant 128, while -128 uses the constant alone. Values beyond 255 either way are clamped, and
// 0 draws nothing. GDI expects colours already multiplied by their alpha.
void TDIB::AlphaBlendToDC(HDC dc, int x, int y, const TRect& source, int opacity) {
    TBlit blit{x, y, source};
    // GDI refuses to blend from a source that reaches outside its bitmap, so the rectangle is cut
    // down first.
    if (opacity == 0 || !blit.LimitSource(GetBoundsRect())) return;
    if (!FOnBits) MakeDIBSection();
    // The blend needs a source with a device context. With FOnBits set, a section duplicate
    // provides it and lives until the call ends; otherwise FImage is read only after
    // MakeDIBSection, which can replace it.
    const TDIBStore image = FOnBits ? Snapshot()->Duplicate(false) : FImage;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(std::abs(Clamp(opacity, -255, 255))),
                              BYTE(FBitCount == 32 && opacity > 0 ? AC_SRC_ALPHA : 0)};
    const TRect& from = blit.Source;
    GdiAlphaBlend(dc, blit.X, blit.Y, from.Width(), from.Height(), image->DC(), from.Left, from.Top, from.Width(),
                  from.Height(), blend);
}

bool TDIB::AssignForeign(TPersistent& source) {
    // Tested before TGraphic, since a TBitmap is one too and would otherwise be rendered like any
    // other graphic.
    if (auto* bitmap = dynamic_cast<TBitmap*>(&source)) {
        TakeSystemBitmap(*bitmap);
        return true;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(&source)) {
        SetImage(RenderGraphic(*graphic));
        return true;
    }
    auto* clipboard = dynamic_cast<TClipboard*>(&source);
    if (!clipboard) return false;
    // Held until the return, so that the content cannot change between the test for a format and
    // its reading.
    const TClipboardLock lock;
    if (clipboard->HasFormat(CF_DIB)) {
        LoadFromClipboardFormat({CF_DIB, clipboard->GetAsHandle(CF_DIB)});
    } else {
        // Without CF_DIB, TBitmap reads what the clipboard has, and its result is rendered into a
        // new image.
        TBitmap bitmap;
        bitmap.Assign(clipboard);
        SetImage(RenderGraphic(bitmap));
    }
    return true;
}

void TDIB::TakeSystemBitmap(TBitmap& bitmap) {
    const HBITMAP handle = bitmap.Handle();
    if (!handle) return Clear();
    DIBSECTION facts{};
    // The number of bytes filled in tells the kind: a whole DIBSECTION for a section, just a
    // BITMAP for a device-dependent bitmap.
    const int answer = GetObjectW(handle, sizeof facts, &facts);
    const BITMAP& header = facts.dsBm;
    // Its colours, where it has a table, become the table.
    TDIBColorTable colors{};
    if (answer == sizeof(DIBSECTION) && header.bmBitsPixel <= 8) {
        const HDC dc = CreateCompatibleDC(nullptr);
        // The table can be read only through a context that has the bitmap selected. The old
        // object goes back in before the context is deleted, which releases the caller's bitmap.
        const HGDIOBJ old = SelectObject(dc, handle);
        GetDIBColorTable(dc, 0, UINT(colors.size()), reinterpret_cast<RGBQUAD*>(colors.data()));
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    SetColorTable(colors);
    if (answer == sizeof(BITMAP))
        SetMasks(MasksOfSystemBitmap(TSystemBitmapKind::DeviceDependent, header.bmBitsPixel, 0, 0, 0));
    else if (answer == sizeof(DIBSECTION))
        SetMasks(MasksOfSystemBitmap(TSystemBitmapKind::Section, header.bmBitsPixel, facts.dsBitfields[0],
                                     facts.dsBitfields[1], facts.dsBitfields[2]));
    else
        return;
    SetSizeAndDepth(header.bmWidth, std::abs(header.bmHeight), header.bmBitsPixel);
    if (Empty()) return;
    // Cleared row by row with the absolute stride, which works whether rows run up or down in
    // memory.
    for (int y = 0; y < Height(); ++y) std::memset(ScanLine(y), 0, size_t(std::abs(Stride())));
    // Drawing through GDI, not copying bytes, also serves bitmaps whose pixels cannot be
    // addressed.
    GetCanvas().Draw(0, 0, bitmap);
}

void TDIB::AssignTo(TPersistent& dest) {
    // Only the clipboard is served here, by way of a temporary TBitmap that does the publishing.
    if (!dynamic_cast<TClipboard*>(&dest)) return TGraphic::AssignTo(dest);
    TBitmap bitmap;
    bitmap.Assign(this);
    dest.Assign(&bitmap);
}

void TDIB::LoadFromClipboardFormat(const TClipboardPicture& picture) {
    // The stream only locks the block and unlocks it at the end; the handle stays with whoever
    // passed it in.
    TGlobalMemoryStream stream(picture.Data);
    ReadData(stream);
}

TClipboardPicture TDIB::SaveToClipboardFormat() {
    // The size is known only after writing, so the data is collected first and then copied into a
    // block of that size. The block passes to the caller.
    TMemoryStream stream;
    WriteData(stream);
    const TBytes& bytes = stream.Bytes();
    // A block that cannot be locked would reach the clipboard as a picture of zeros.
    const HGLOBAL memory =
        MakeGlobalBlock(bytes.size(), [&](void* block) { std::memcpy(block, bytes.data(), bytes.size()); });
    if (!memory) throw std::bad_alloc();
    return {CF_DIB, memory};
}

} // namespace kestrin
