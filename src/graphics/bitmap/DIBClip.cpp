/*
 * Cuts blits and rectangles down to the clip rectangle and the pixels that exist. Rectangles are
 * in drawing coordinates, and adding FOrigin gives the position in the store, so origin, clip and
 * renderer have to stay in step. Results are written back through references even when nothing
 * remains, so the returned bool decides whether they can be used.
 */
#include "graphics/bitmap/PixelArea.h"
#include "sarvok/SarvokPaths.h"

#include <utility>

namespace kestrin {
namespace {

/// Cuts the source range `from`..`to`, which lands at `place`, down to `low`..`high` of the source.
bool LimitRange(int& place, int& from, int& to, int64_t low, int64_t high) {
    // Place 10, range 0..50 and limits 5..30 give place 15 and range 5..30. The place is moved
    // while `from` still holds its old value.
    const int start = SaturateToInt(std::max<int64_t>(from, low));
    place = SaturateToInt(int64_t{place} + start - from);
    from = start;
    to = SaturateToInt(std::min<int64_t>(to, high));
    return from < to;
}

} // namespace

bool TBlit::LimitSource(const TRect& bounds) {
    return LimitRange(X, Source.Left, Source.Right, bounds.Left, bounds.Right) &&
           LimitRange(Y, Source.Top, Source.Bottom, bounds.Top, bounds.Bottom);
}

bool TBlit::LimitTarget(const TRect& bounds) {
    // Shifts target limits into source coordinates: X 100 and Source.Left 20 give dx -80, so
    // target 110..200 becomes source 30..120.
    const int64_t dx = int64_t{Source.Left} - X, dy = int64_t{Source.Top} - Y;
    return LimitRange(X, Source.Left, Source.Right, bounds.Left + dx, bounds.Right + dx) &&
           LimitRange(Y, Source.Top, Source.Bottom, bounds.Top + dy, bounds.Bottom + dy);
}

bool TBlit::Limit(const TDIB& from, const TDIB& to) {
    from.Flush();
    to.Flush();
    return LimitSource(from.StoreRect()) && LimitTarget(to.StoreRect());
}

bool ClipBlitRect(const TDIB& dest, int& x, int& y, TRect& source) {
    TBlit blit{x, y, source};
    const bool anyLeft = blit.LimitTarget(dest.GetClipRect());
    x = blit.X;
    y = blit.Y;
    source = blit.Source;
    return anyLeft;
}

TRect TDIB::StoreRect() const {
    return FFirstPixel ? GetBoundsRect().Moved(-FOrigin) : TRect{};
}

bool TDIB::ClipRect(TRect& rect) const {
    rect = rect.Clipped(FClipRect);
    return !rect.IsEmpty() && LimitToPixels(*this, rect);
}

void TDIB::SetClipRect(const TRect& rect, bool syncRenderer) {
    // The rectangle is kept as given; the renderer's box alone is cut to the store.
    FClipRect = rect;
    if (!syncRenderer || !FRenderer) return;
    const TRect box = rect.Clipped(StoreRect());
    const TRect inStore = box.IsEmpty() ? TRect{} : box.Moved(FOrigin);
    FRenderer->ClipBox(inStore.Left, inStore.Top, inStore.Right, inStore.Bottom);
}

bool TDIB::IntersectClip(const TRect& rect, bool syncRenderer) {
    return IntersectClipWith(rect, FClipRect, syncRenderer);
}

bool TDIB::IntersectClipWith(const TRect& rect, const TRect& other, bool syncRenderer) {
    const TRect common = rect.Clipped(other);
    SetClipRect(common.IsEmpty() ? TRect{} : common, syncRenderer);
    return !common.IsEmpty();
}

void TDIB::MoveOrigin(int dx, int dy, bool syncRenderer) {
    FOrigin = FOrigin + TPoint{dx, dy};
    // Moves against the origin to cover the same stored pixels: origin 0 to 10 turns edge 30 into
    // 20.
    FClipRect = FClipRect.Moved(-dx, -dy);
    if (syncRenderer) SyncRendererOrigin();
}

void TDIB::SyncRendererOrigin() {
    if (!FRenderer) return;
    FRenderer->ResetTransform();
    FRenderer->Translate(FOrigin.X, FOrigin.Y);
}

void TDIB::AttachRenderer() {
    if (FRenderer) FRenderer->AttachBuffer(FFirstPixel, FBitCount == 32 ? FWidth : 0, FHeight, int(FStride));
}

void TDIB::FreeRenderer() {
    // The member is null before Free runs, so a second call does nothing.
    if (FRenderer) std::exchange(FRenderer, nullptr)->Free();
}

} // namespace kestrin
