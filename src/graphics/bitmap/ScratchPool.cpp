/*
 * Keeps bitmaps for reuse in one static list, where each entry records whether it is lent out and
 * whether its pixels are heap memory. Acquiring takes a fitting free entry or adds one, and
 * enlarges it if needed; releasing finds the entry again by the bitmap's address.
 */
#include "graphics/bitmap/ScratchPool.h"

#include <algorithm>

namespace kestrin {
namespace {

struct TScratchEntry {
    TOwned<TDIB> Bitmap;
    bool HeapOnly;
    bool Taken = false;
    bool Retired = false; ///< The pool was freed while this was taken.
};

std::vector<TScratchEntry>& ScratchPool() {
    static std::vector<TScratchEntry> pool;
    return pool;
}

TScratchEntry& FreeEntry(bool heapOnly) {
    auto& pool = ScratchPool();
    // A heap request accepts any free entry, but a request for a section passes over heap entries.
    const auto fits = [=](const TScratchEntry& entry) { return !entry.Taken && (heapOnly || !entry.HeapOnly); };
    const auto found = std::ranges::find_if(pool, fits);
    return found != pool.end() ? *found : pool.emplace_back(TScratchEntry{Make<TDIB>(), heapOnly});
}

void DropRetiredEntries() {
    std::erase_if(ScratchPool(), [](const TScratchEntry& entry) { return entry.Retired && !entry.Taken; });
}

} // namespace

TDIB* AcquireScratchDIB(int width, int height, bool heapOnly) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    TScratchEntry& entry = FreeEntry(heapOnly);
    TDIB& bitmap = *entry.Bitmap;
    if (bitmap.Width() < width || bitmap.Height() < height || bitmap.BitCount() != 32)
        bitmap.SetImage(TDIBSharedImage::NewImage(width, height, {32}, entry.HeapOnly));
    bitmap.SetClipRect({0, 0, width, height});
    // Marked only after the image is ready, so an exception while making it leaves the entry free.
    entry.Taken = true;
    return &bitmap;
}

void ReleaseScratchDIB(TDIB* bitmap) {
    for (TScratchEntry& entry : ScratchPool()) {
        if (entry.Bitmap.get() != bitmap) continue;
        entry.Taken = false;
        // Read again from the image, which may have changed its kind while it was lent out. Only
        // sections keep their pixels for the next user.
        entry.HeapOnly = bitmap->Image()->HeapOnly();
        if (entry.HeapOnly) bitmap->Clear();
    }
    DropRetiredEntries();
}

void FreeScratchPool() {
    for (TScratchEntry& entry : ScratchPool()) entry.Retired = true;
    DropRetiredEntries();
    ScratchPool().shrink_to_fit();
}

} // namespace kestrin
