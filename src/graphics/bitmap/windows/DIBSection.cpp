/*
 * Supplies the Windows side of bitmap storage: pixel memory that GDI can also draw on, and shared
 * system palettes. A section object owns one memory device context for life and at most one
 * bitmap, which stays selected into it from allocation until it is freed. Palettes are looked up
 * by their exact colours and kept alive by their users alone.
 */
#include "graphics/bitmap/DIBSection.h"

#include "base/windows/Win32.h"

#include <algorithm>

namespace kestrin {
namespace {

class TGDISection final : public TDIBSection {
public:
    ~TGDISection() override {
        // The bitmap must leave the context first, because GDI does not delete a bitmap that is
        // still selected.
        Free();
        DeleteDC(FDC);
    }

    // Replaces any earlier bitmap, so pointers to its pixels end here. Null means that the context
    // or the section could not be made.
    uint8_t* Allocate(const TDIBInfo& info) override {
        Free();
        if (!FDC) return nullptr;
        void* bits = nullptr;
        FBitmap.reset(
            CreateDIBSection(FDC, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!FBitmap) return nullptr;
        FOldBitmap = SelectObject(FDC, FBitmap.get());
        return static_cast<uint8_t*>(bits);
    }

    void Free() override {
        if (FBitmap) SelectObject(FDC, FOldBitmap);
        FBitmap.reset();
    }

    void SetColorTable(const TDIBColorTable& colors) override {
        // GDI changes the table of whichever bitmap is selected, so this needs a successful
        // Allocate first. The entries already have RGBQUAD's byte order.
        SetDIBColorTable(FDC, 0, UINT(colors.size()), reinterpret_cast<const RGBQUAD*>(colors.data()));
    }

    // GDI may queue its drawing, so the queue must be emptied before the pixels are touched
    // directly.
    void Flush() override { GdiFlush(); }
    HDC DC() const override { return FDC; }

private:
    HDC FDC = CreateCompatibleDC(nullptr);
    TGDIHandle<HBITMAP> FBitmap;
    HGDIOBJ FOldBitmap = nullptr;
};

/// Hands out one system palette for each set of colours. A palette goes with its last user.
class TPaletteManager {
public:
    std::shared_ptr<HPALETTE__> AcquirePalette(std::span<const uint32_t> colors) {
        // The list holds weak references only, so entries whose last user has gone are dropped
        // here, before the search.
        std::erase_if(FItems, [](const TPaletteItem& item) { return item.Palette.expired(); });
        for (const TPaletteItem& item : FItems)
            if (std::ranges::equal(item.Colors, colors)) return item.Palette.lock();
        const std::shared_ptr<HPALETTE__> palette(MakePalette(colors), TDeleteGDIObject());
        FItems.push_back({{colors.begin(), colors.end()}, palette});
        return palette;
    }

private:
    struct TPaletteItem {
        std::vector<uint32_t> Colors;
        std::weak_ptr<HPALETTE__> Palette;
    };

    static HPALETTE MakePalette(std::span<const uint32_t> colors) {
        struct {
            WORD Version, Count;
            TDIBColorTable Entries;
        } palette{0x300, WORD(colors.size())};
        // Palette entries store red first and the colour table blue first. The colours must fit
        // into one TDIBColorTable.
        std::ranges::transform(colors, palette.Entries.begin(), SwapRB);
        return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&palette));
    }

    std::vector<TPaletteItem> FItems;
};

} // namespace

std::unique_ptr<TDIBSection> NewDIBSection() {
    return std::make_unique<TGDISection>();
}

std::shared_ptr<HPALETTE__> AcquireSharedPalette(std::span<const uint32_t> colors) {
    static TPaletteManager manager;
    return manager.AcquirePalette(colors);
}

} // namespace kestrin
