#pragma once

#include "sarvok/paths/Plane.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kestrin::paths {

class TSpanPainter;

/// Finds the exact share of each pixel that polygons cover, with FreeType's outline rasteriser.
class TRasterizer {
public:
    /// Throws `std::bad_alloc` when FreeType cannot start.
    TRasterizer();
    ~TRasterizer();
    TRasterizer(const TRasterizer&) = delete;
    TRasterizer& operator=(const TRasterizer&) = delete;

    /// Hands the painter the pixels of `clip` that the transformed polygons cover.
    void Fill(const TPolygons& polygons, const TTransform& transform, const TPixelBox& clip, TSpanPainter& painter);

private:
    void FillBox(const TPolygons& polygons, const TTransform& transform, const TPixelBox& box, TSpanPainter& painter);
    /// Puts the polygons' share of the box into the outline. False when it is more than an outline holds.
    bool BuildOutline(const TPolygons& polygons, const TTransform& transform, const TPixelBox& box);
    void ClipFigure(double TVector::*axis, double limit, double inward);

    FT_Library FLibrary = nullptr;
    std::vector<TVector> FFigure;
    std::vector<TVector> FClipped;
    std::vector<FT_Vector> FPoints;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> FTags;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> FContourEnds;
};

} // namespace kestrin::paths
