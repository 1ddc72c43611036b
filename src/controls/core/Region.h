#pragma once

#include "base/windows/Win32.h"

#include <vector>

namespace kestrin {

/// An area of any shape, as a value.
class TRegion {
public:
    TRegion() : TRegion(TRect{}) {}
    explicit TRegion(const TRect& rect);
    /// Takes the handle over.
    explicit TRegion(HRGN handle) : FHandle(handle) {}

    TRegion(const TRegion& other);
    TRegion(TRegion&&) = default;
    TRegion& operator=(TRegion&&) = default;

    /// What is waiting to be painted in a window.
    static TRegion UpdateRegionOf(HWND window);

    HRGN Handle() const { return FHandle.get(); }
    TRect Bounds() const;
    bool IsEmpty() const { return Bounds().IsEmpty(); }
    bool IsRectangle() const;
    bool Touches(const TRect& rect) const;

    /// Rectangles that make up the area and do not overlap.
    std::vector<TRect> Rects() const;

    TRegion& Move(TPoint by);
    TRegion& Intersect(const TRegion& other) { return Combine(other, RGN_AND); }
    TRegion& Subtract(const TRegion& other) { return Combine(other, RGN_DIFF); }
    TRegion& Unite(const TRegion& other) { return Combine(other, RGN_OR); }

private:
    TRegion& Combine(const TRegion& other, int mode);

    TGDIHandle<HRGN> FHandle;
};

/// A device context's clip in its logical coordinates, less `origin`; with `systemRegion`, what the system lets it draw
/// on. Nothing when it has none.
std::optional<TRegion> GetDCClipRgn(HDC dc, TPoint origin, bool systemRegion);

} // namespace kestrin
