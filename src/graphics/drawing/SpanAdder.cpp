/*
 * Gathers equal neighbouring spans into a run and draws the run when a different one starts or
 * Flush is called. EndRun blends the soft rows at both ends straight away, but of the solid rows
 * it only notes where an amount starts and where it stops. Flush then goes down the rows with one
 * running sum per column and adds the sums to the pixels. Solid parts therefore do not show in the
 * bitmap before Flush, which the destructor calls too.
 */
#include "graphics/drawing/SpanAdder.h"

#include "graphics/drawing/PixelWriter.h"

namespace kestrin {

namespace {

// Marks a row without changes as well as the end of a row's list.
constexpr int NoChange = -1;

void AddLanes(uint8_t* pixels, const uint64_t* lanes, int count) {
    const auto load = [](const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); };
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        // Packing limits a 16-bit sum to a byte, so 300 counts as 255, and the addition stops at
        // 255 as well.
        const __m128i sum = _mm_adds_epu8(load(pixels + 4 * x), _mm_packus_epi16(load(lanes + x), load(lanes + x + 2)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 4 * x), sum);
    }
    // The last one to three pixels go singly, so that nothing past the end of the row is read or
    // written.
    for (; x < count; ++x) {
        const __m128i amount = _mm_cvtsi64_si128(int64_t(lanes[x]));
        _mm_storeu_si32(pixels + 4 * x,
                        _mm_adds_epu8(_mm_loadu_si32(pixels + 4 * x), _mm_packus_epi16(amount, amount)));
    }
}

} // namespace

TSpanAdder::TSpanAdder(TDIB& bitmap, int curve) : FBitmap(bitmap), FCurve(curve), FClip(bitmap.GetClipRect()) {
    if (!bitmap.ClipRect(FClip)) FClip = {};
    // One row more than the clip has, for spans that reach its bottom: in a clip of 10 rows they
    // stop at index 10.
    FFirstInRow.assign(FClip.Height() + 1, NoChange);
    bitmap.Flush();
}

void TSpanAdder::StartRun(int x, const TSpanEdges& edges, TARGB color) {
    EndRun();
    FRun = {x, x, edges, color};
}

void TSpanAdder::EndRun() {
    const TSpanCoverage span(FRun.Edges, FCurve);
    // Moving Left up to Right empties the run, so ending it twice adds nothing, yet Add can still
    // extend it with the next column.
    const TRect all = TRect{std::exchange(FRun.Left, FRun.Right), span.Top(), FRun.Right, span.Bottom()}.Clipped(FClip);
    if (all.IsEmpty() || FBitmap.BitCount() < 24) return;
    TRect solid = TRect{all.Left, span.SolidTop(), all.Right, span.SolidBottom()}.Clipped(all);
    // Without a solid part all rows are blended as soft ones: the first call below then covers
    // everything and the second nothing. AddLanes steps four bytes a pixel, so other depths go
    // this way too.
    if (solid.IsEmpty() || FBitmap.BitCount() != 32) solid.Top = solid.Bottom = all.Bottom;

    // Has to come before the writer, which takes the bitmap's operation when it is made.
    const TPixelOpScope adding(FBitmap, pxAdd);
    const TPixelWriter writer(FBitmap, FRun.Color);
    const auto addSoftRows = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = all.Left, weight = span.WeightAt(y); x < all.Right; ++x)
                writer.Blend(FBitmap.PixelAddress(x, y), weight);
    };
    addSoftRows(all.Top, solid.Top);
    addSoftRows(solid.Bottom, all.Bottom);
    if (solid.IsEmpty()) return;

    const uint64_t amount = ColorMulToWords(FRun.Color, 1);
    NoteChange(solid.Top, solid.Left, solid.Right, amount);
    // Subtracting may borrow across lanes, but the whole 64-bit sum returns exactly to what it was
    // before the span.
    NoteChange(solid.Bottom, solid.Left, solid.Right, -amount);
    FSolidBounds = FSolidBounds.United(solid);
}

void TSpanAdder::NoteChange(int y, int left, int right, uint64_t amount) {
    // Only the newest change of a row is tried for merging, which suits spans that arrive from
    // left to right. Otherwise the new change becomes the head of the row's list and points to the
    // old one.
    int& newest = FFirstInRow[y - FClip.Top];
    if (newest != NoChange && FChanges[newest].Right == left && FChanges[newest].Amount == amount)
        FChanges[newest].Right = right;
    else
        FChanges.push_back({left, right, amount, std::exchange(newest, int(FChanges.size()))});
}

void TSpanAdder::Flush() {
    EndRun();
    if (FChanges.empty()) return;
    const TRect area = std::exchange(FSolidBounds, {});
    // The sums are carried from row to row and not cleared. Starting at the top of the united
    // bounds misses no change, and those noted at its bottom row are not needed.
    std::vector<uint64_t> sums(area.Width());
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int i = FFirstInRow[y - FClip.Top]; i != NoChange; i = FChanges[i].NextInRow)
            for (int x = FChanges[i].Left; x < FChanges[i].Right; ++x) sums[x - area.Left] += FChanges[i].Amount;
        AddLanes(FBitmap.PixelAddress(area.Left, y), sums.data(), area.Width());
    }
    FChanges.clear();
    std::ranges::fill(FFirstInRow, NoChange);
}

} // namespace kestrin
