#include "controls/forms/WallPaperPainter.h"

#include "controls/frames/windows/CanvasFrames.h"

namespace kestrin {
namespace {

constexpr int BevelAmount = 86;

/// A strip of the bitmap and the place where it goes, along one axis.
struct TSlice {
    int Target;
    int Source;
    int Size;
};

/// One axis of the tiling.
struct TTiling {
    int Length; ///< Of the area.
    int BitmapLength;
    int NearEdge;
    int FarEdge;
    int Offset;

    std::vector<TSlice> SlicesUpTo(int limit) const {
        const int farStart = Length - FarEdge;
        std::vector<TSlice> slices;
        TSlice slice{0, -Offset, std::max(std::min(Length, BitmapLength + Offset) - FarEdge, 0)};
        while (slice.Target < std::min(Length, limit)) {
            slices.push_back(slice);
            const int next = slice.Target + slice.Size;
            const int middle = std::min(farStart - next, BitmapLength - FarEdge - NearEdge);
            // Where the edges leave no middle to repeat, the far edge still goes to its place.
            slice = next < farStart && middle > 0 ? TSlice{next, NearEdge, middle}
                                                  : TSlice{std::max(next, farStart), BitmapLength - FarEdge, FarEdge};
            if (slice.Size <= 0) break;
        }
        return slices;
    }
};

/// Calls `draw(x, y, source)` for each tile, with the source's width and height in its Right and Bottom.
void ForEachTile(const TWallPaperPainter& painter, int width, int height, const TRect& clip, auto draw) {
    const TRect& border = painter.Border;
    const TTiling across{width, painter.Bmp->Width(), border.Left, border.Right, painter.Offset.X};
    const TTiling down{height, painter.Bmp->Height(), border.Top, border.Bottom, painter.Offset.Y};
    const std::vector<TSlice> columns = across.SlicesUpTo(clip.Right);
    for (const TSlice& row : down.SlicesUpTo(clip.Bottom))
        for (const TSlice& column : columns)
            draw(column.Target, row.Target, TRect{column.Source, row.Source, column.Size, row.Size});
}

void PaintPlainBorder(HDC dc, TRect rect, int frameCount, TColor color) {
    for (int i = 0; i < frameCount; ++i, rect = rect.Inflated(-1)) Frame3DDC(dc, rect, clBlack, clBlack);
    if (rect.IsEmpty()) return;
    TShadeColors shades;
    shades.Init(color, BevelAmount);
    Frame3DDC(dc, rect, shades.Light, shades.Dark);
    FillRectColor(dc, rect.Inflated(-1), color);
}

} // namespace

void TWallPaperPainter::PaintToDIB(TDIB& target, int width, int height, int opacity) const {
    if (HasBitmap())
        ForEachTile(*this, width, height, target.GetClipRect(),
                    [&](int x, int y, const TRect& source) { Bmp->CopyRectToWH(target, x, y, source); });
    else if (opacity > 0)
        target.FillRect(target.GetClipRect(), ToARGB(Control->Color()), opacity);
}

void TWallPaperPainter::PaintToDC(HDC dc, int width, int height) const {
    RECT clip{};
    GetClipBox(dc, &clip);
    if (HasBitmap())
        ForEachTile(*this, width, height, ToRect(clip),
                    [&](int x, int y, const TRect& source) { Bmp->DrawToDC(dc, x, y, source); });
    else
        FillRect(dc, &clip, Control->Brush().Handle());
}

void TWallPaperPainter::PaintNCBorder(HRGN updateRegion, int frameCount, TColor bevelColor) const {
    const HWND window = Control->WindowHandle();
    RECT onScreen;
    if (!GetWindowRect(window, &onScreen)) return;
    const TRect whole = ToRect(onScreen);
    const HDC dc = GetWindowDC(window);
    const TFinally release([&] { ReleaseDC(window, dc); });
    const TSavedDC saved(dc);

    if (reinterpret_cast<uintptr_t>(updateRegion) > 1) { // 1 stands for the whole frame.
        SelectClipRgn(dc, updateRegion);
        OffsetClipRgn(dc, -whole.Left, -whole.Top);
    }
    const TRect client = Control->ClientRect().Moved(Control->ClientOrigin() - whole.TopLeft());
    if (ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom) == NULLREGION) return;

    if (HasBitmap())
        TWallPaperPainter{Control, Bmp, Border}.PaintToDC(dc, whole.Width(), whole.Height());
    else
        PaintPlainBorder(dc, {0, 0, whole.Width(), whole.Height()}, frameCount, bevelColor);
}

} // namespace kestrin
