#include "graphics/cursors/windows/QuickCursors.h"

#include "forms/application/Screen.h"
#include "graphics/cursors/CursorImage.h"
#include "graphics/display/DispMetrics.h"
#include "graphics/display/DisplaySettings.h"
#include "graphics/text/Glyphs.h"
#include "graphics/text/QuickFont.h"

namespace kestrin {
namespace {

struct TCursorGlyph {
    TCursor Index;
    TCursorChar Glyph;
    TColor Color = clWhite;
};

constexpr TCursorGlyph Cursors[] = {
    {crLeftEdge, ccLeftEdge}, {crRightEdge, ccRightEdge}, {crTopEdge, ccTopEdge},   {crBottomEdge, ccBottomEdge},
    {crZoom, ccZoom},         {crPicker, ccPicker},       {crCollapse, ccCollapse}, {crDown, ccDownArrow},
    {crQuestion, ccHelp},     {crUp, ccUpArrow},          {crText, ccText},         {crTouch, ccTouch},
    {crWait, ccWait},         {crSizeAll, ccSizeAll},     {crHandPoint, ccHand},    {crHelp, ccHelp},
    {crNo, ccForbidden},      {crMultiDrag, ccDragMany},  {crVSplit, ccVSplit},     {crHSplit, ccHSplit},
    {crNoDrop, ccNoDrop},     {crDrag, ccDragMove},       {crUpArrow, ccUpArrow},   {crSizeWE, ccSizeWE},
    {crSizeNWSE, ccSizeNWSE}, {crSizeNS, ccSizeNS},       {crSizeNESW, ccSizeNESW}, {crCross, ccCross},
    {crArrow, ccArrow},       {crDefault, ccArrow},
};

constexpr TCursorGlyph DragCursors[] = {{crDragCopy, ccDragCopy},
                                        {crDragMove, ccDragMove},
                                        {crDragLink, ccDragLink},
                                        {crDragRefused, ccNoDrop, TColor::FromRGB(255, 123, 0)}};

constinit bool HasDragCursors = false;

int CursorSize() {
    constexpr int DesignedSize = 32;
    if (CursorsPPI() >= TDispMetrics::BasePPI) return MulDiv(CursorsPPI(), DesignedSize, TDispMetrics::BasePPI);
    return std::min(GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR));
}

bool CursorsHaveShadows() {
    BOOL shadow = false;
    return SystemParametersInfoW(SPI_GETCURSORSHADOW, 0, &shadow, 0) && shadow;
}

} // namespace

HCURSOR CreateFontCursor(char16_t glyph, TCursor index, TColor color, TQuickFont* font) {
    TQuickFont cursorFont;
    ChooseCursorFont(cursorFont);
    const auto [bitmap, hotSpot] =
        DrawCursorImage(font ? *font : cursorFont, glyph, color, CursorSize(), CursorsHaveShadows());
    bitmap->UnpremultiplyRect(bitmap->GetBoundsRect());
    const HCURSOR cursor = CursorFromDIB(*bitmap, bitmap->Width(), bitmap->Height(), hotSpot);
    if (index != DoNotInstall) Screen().SetCursors(index, cursor);
    return cursor;
}

HCURSOR CursorFromDIB(const TDIB& bitmap, int width, int height, TPoint hotSpot) {
    // The mask is for displays that cannot blend: a set bit leaves the screen as it is.
    const int maskStride = (width + 15) / 16 * 2;
    std::vector<uint8_t> maskBits(maskStride * height);
    std::vector<TARGB> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(bitmap.GetPixel(x, y));
            if (pixels.back().A() == 0) maskBits[y * maskStride + x / 8] |= 0x80 >> x % 8;
        }
    }
    const TGDIHandle<HBITMAP> mask(CreateBitmap(width, height, 1, 1, maskBits.data()));
    const TGDIHandle<HBITMAP> colors(CreateBitmap(width, height, 1, 32, pixels.data()));
    ICONINFO info{false, static_cast<DWORD>(hotSpot.X), static_cast<DWORD>(hotSpot.Y), mask.get(), colors.get()};
    return CreateIconIndirect(&info);
}

void ApplyCursors() {
    for (const TCursorGlyph& cursor : Cursors)
        CreateFontCursor(cursor.Index == crDefault && InputMode() != imMouse ? ccTouch : cursor.Glyph, cursor.Index);
}

void RemoveCursors() {
    for (const TCursorGlyph& cursor : Cursors) Screen().SetCursors(cursor.Index, nullptr);
    for (const TCursorGlyph& cursor : DragCursors) Screen().SetCursors(cursor.Index, nullptr);
    HasDragCursors = false;
}

void NeedDragCursors() {
    if (std::exchange(HasDragCursors, true)) return;
    for (const TCursorGlyph& cursor : DragCursors) CreateFontCursor(cursor.Glyph, cursor.Index, cursor.Color);
}

void InitCursors() {
    DisplayHooks.RebuildCursors = [] { ApplyCursors(); };
    ApplyCursors();
}

void DoneCursors() {
    DisplayHooks.RebuildCursors = nullptr;
    RemoveCursors();
}

} // namespace kestrin
