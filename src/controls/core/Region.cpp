#include "controls/core/Region.h"

namespace kestrin {

TRegion::TRegion(const TRect& rect)
    : FHandle(rect.IsEmpty() ? CreateRectRgn(0, 0, 0, 0)
                             : CreateRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom)) {}

TRegion::TRegion(const TRegion& other) : TRegion() {
    Unite(other);
}

TRegion TRegion::UpdateRegionOf(HWND window) {
    TRegion region;
    GetUpdateRgn(window, region.Handle(), false);
    return region;
}

TRect TRegion::Bounds() const {
    RECT box{};
    GetRgnBox(Handle(), &box);
    return ToRect(box);
}

bool TRegion::IsRectangle() const {
    RECT box;
    return GetRgnBox(Handle(), &box) != COMPLEXREGION;
}

bool TRegion::Touches(const TRect& rect) const {
    const RECT probe = ToRECT(rect);
    return !rect.IsEmpty() && RectInRegion(Handle(), &probe);
}

std::vector<TRect> TRegion::Rects() const {
    static_assert(sizeof(RGNDATAHEADER) % sizeof(TRect) == 0 && sizeof(RECT) == sizeof(TRect));
    const DWORD size = GetRegionData(Handle(), 0, nullptr);
    std::vector<TRect> rects(size / sizeof(TRect));
    if (size == 0 || !GetRegionData(Handle(), size, reinterpret_cast<RGNDATA*>(rects.data()))) return {};
    rects.erase(rects.begin(), rects.begin() + sizeof(RGNDATAHEADER) / sizeof(TRect));
    return rects;
}

TRegion& TRegion::Move(TPoint by) {
    OffsetRgn(Handle(), by.X, by.Y);
    return *this;
}

TRegion& TRegion::Combine(const TRegion& other, int mode) {
    CombineRgn(Handle(), Handle(), other.Handle(), mode);
    return *this;
}

std::optional<TRegion> GetDCClipRgn(HDC dc, TPoint origin, bool systemRegion) {
    TRegion region;
    if ((systemRegion ? GetRandomRgn(dc, region.Handle(), SYSRGN) : GetClipRgn(dc, region.Handle())) != 1)
        return std::nullopt;
    POINT screenOrigin{}, logicalOrigin = ToPOINT(origin);
    if (systemRegion) GetDCOrgEx(dc, &screenOrigin);
    LPtoDP(dc, &logicalOrigin, 1);
    region.Move(-(ToPoint(screenOrigin) + ToPoint(logicalOrigin)));
    return region;
}

} // namespace kestrin
