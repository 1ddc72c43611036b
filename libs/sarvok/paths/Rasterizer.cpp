#include "sarvok/paths/Rasterizer.h"

#include "sarvok/paths/SpanPainter.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <new>

namespace kestrin::paths {
namespace {

/// FreeType counts points in 16 bits.
constexpr int OutlineLimit = 32000;
/// Where `long` has 32 bits, FreeType never reaches the end of a line of 32768 pixels. A box and its margins are less.
constexpr int LargestBox = 16384;
constexpr int UncutMargin = 4096;
constexpr double UnitsPerPixel = 64;
/// Beyond this a coordinate is taken for the result of a division by zero.
constexpr double Farthest = 1e30;

struct TSpanTarget {
    TSpanPainter& Painter;
    const TPixelBox& Box;
};

void PaintSpans(int y, int count, const FT_Span* spans, void* user) {
    const auto& target = *static_cast<const TSpanTarget*>(user);
    for (const FT_Span& span : std::span(spans, count))
        target.Painter.Paint(target.Box.Left + span.x, target.Box.Top + y, span.len, span.coverage);
}

/// The pixels of `clip` that the points reach; none when a point is not finite.
TPixelBox Reach(std::span<const TVector> points, const TTransform& transform, const TPixelBox& clip) {
    TVector low{Farthest, Farthest}, high{-Farthest, -Farthest};
    for (const TVector point : points) {
        const TVector p = transform.Apply(point);
        if (!(std::fabs(p.X) < Farthest && std::fabs(p.Y) < Farthest)) return {};
        low = {std::min(low.X, p.X), std::min(low.Y, p.Y)};
        high = {std::max(high.X, p.X), std::max(high.Y, p.Y)};
    }
    const auto column = [&](double x) { return static_cast<int>(std::clamp<double>(x, clip.Left, clip.Right)); };
    const auto row = [&](double y) { return static_cast<int>(std::clamp<double>(y, clip.Top, clip.Bottom)); };
    return {column(low.X), row(low.Y), column(high.X + 1), row(high.Y + 1)};
}

} // namespace

TRasterizer::TRasterizer() {
    if (FT_Init_FreeType(&FLibrary) != 0) throw std::bad_alloc();
}

TRasterizer::~TRasterizer() {
    FT_Done_FreeType(FLibrary);
}

void TRasterizer::Fill(const TPolygons& polygons, const TTransform& transform, const TPixelBox& clip,
                       TSpanPainter& painter) {
    if (clip.IsEmpty()) return;
    const TPixelBox box = Reach(polygons.Points(), transform, clip);
    if (!box.IsEmpty()) FillBox(polygons, transform, box, painter);
}

void TRasterizer::FillBox(const TPolygons& polygons, const TTransform& transform, const TPixelBox& box,
                          TSpanPainter& painter) {
    const int width = box.Right - box.Left, height = box.Bottom - box.Top;
    if (std::max(width, height) > LargestBox || !BuildOutline(polygons, transform, box)) {
        // Each half has less of the polygons in it.
        if (width == 1 && height == 1) return;
        TPixelBox first = box, second = box;
        if (width >= height)
            first.Right = second.Left = box.Left + width / 2;
        else
            first.Bottom = second.Top = box.Top + height / 2;
        FillBox(polygons, transform, first, painter);
        FillBox(polygons, transform, second, painter);
        return;
    }
    if (FPoints.empty()) return;
    if (FTags.size() < FPoints.size()) FTags.resize(FPoints.size(), FT_CURVE_TAG_ON);

    FT_Outline outline{};
    outline.n_contours = static_cast<short>(FContourEnds.size());
    outline.n_points = static_cast<short>(FPoints.size());
    outline.points = FPoints.data();
    outline.tags = FTags.data();
    outline.contours = FContourEnds.data();

    TSpanTarget target{painter, box};
    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = PaintSpans;
    params.user = &target;
    params.clip_box = {0, 0, width, height};
    FT_Outline_Render(FLibrary, &outline, &params);
}

bool TRasterizer::BuildOutline(const TPolygons& polygons, const TTransform& transform, const TPixelBox& box) {
    const TVector corner{static_cast<double>(box.Left), static_cast<double>(box.Top)};
    const TVector size{static_cast<double>(box.Right - box.Left), static_cast<double>(box.Bottom - box.Top)};
    // Cutting a line moves it by a rounding error, so that a repaint under another clip could differ from its
    // surroundings. A small outline is therefore cut only where its coordinates would overflow.
    const double margin = polygons.Points().size() <= OutlineLimit / 2 ? UncutMargin : 0;
    const TVector low{-margin, -margin}, high = size + TVector{margin, margin};
    const auto toUnits = [&](double value, double limit) {
        return static_cast<FT_Pos>((std::clamp(value, -margin, limit) + margin) * UnitsPerPixel + 0.5) -
               static_cast<FT_Pos>(margin * UnitsPerPixel);
    };

    FPoints.clear();
    FContourEnds.clear();
    for (std::size_t i = 0; i < polygons.FigureCount(); ++i) {
        FFigure.clear();
        bool inside = true;
        for (const TVector point : polygons.Figure(i)) {
            const TVector p = FFigure.emplace_back(transform.Apply(point) - corner);
            inside = inside && p.X >= low.X && p.X <= high.X && p.Y >= low.Y && p.Y <= high.Y;
        }
        if (!inside) {
            for (const auto axis : {&TVector::X, &TVector::Y}) {
                ClipFigure(axis, low.*axis, 1);
                ClipFigure(axis, high.*axis, -1);
            }
        }
        if (FFigure.size() < 3) continue;
        if (FPoints.size() + FFigure.size() > OutlineLimit) return false;
        for (const TVector p : FFigure) FPoints.push_back({toUnits(p.X, high.X), toUnits(p.Y, high.Y)});
        FContourEnds.push_back(static_cast<short>(FPoints.size() - 1));
    }
    return true;
}

/// Keeps the part of the figure on the `inward` side of `limit` (Sutherland and Hodgman).
void TRasterizer::ClipFigure(double TVector::*axis, double limit, double inward) {
    if (FFigure.empty()) return;
    FClipped.clear();
    TVector from = FFigure.back();
    for (const TVector to : FFigure) {
        const double depthFrom = (from.*axis - limit) * inward, depthTo = (to.*axis - limit) * inward;
        if ((depthFrom < 0) != (depthTo < 0)) {
            TVector crossing = from + (to - from) * (depthFrom / (depthFrom - depthTo));
            crossing.*axis = limit;
            FClipped.push_back(crossing);
        }
        if (depthTo >= 0) FClipped.push_back(to);
        from = to;
    }
    FFigure.swap(FClipped);
}

} // namespace kestrin::paths
