/*
 * Paints knobs and sliders straight into bitmaps, with no controls or windows. KnobSamples and
 * SliderSamples build rows in which one enumeration varies over a fixed base, and SceneFor
 * supplies the size, resolution, position and highlight. The two Paint overloads join a sample to
 * its scene, draw it and return the claimed rectangle, so the templates for sheets, claims and
 * repaints serve both kinds. Two tests build styles of their own, for the symmetry of a gear and
 * for a cached handle.
 */
#include "controls/knobs/KnobStyle.h"
#include "controls/sliders/SliderStyle.h"
#include "graphics/bitmap/DIB.h"
#include "support/Ink.h"
#include "support/Pictures.h"
#include "support/Test.h"

namespace kestrin {
namespace {

constexpr TColor Background{0x5E5850};

/// A style, and the size and options that it is shown with.
template <class TStyle>
struct TSample {
    TStyle Style;
    TVectorWheelOptions Options;
    // Read for sliders only; Paint ignores it for a knob.
    TTrackBarOrientation Orientation = trVertical;
};

template <class TStyle>
using TSampleRows = std::vector<std::vector<TSample<TStyle>>>;

/// One sample for each member of an enumeration.
template <class TStyle, class TEnum>
std::vector<TSample<TStyle>> Family(TSample<TStyle> base, TEnum TStyle::*member, TEnum first, TEnum last) {
    std::vector<TSample<TStyle>> row;
    // emplace_back copies the base and returns the copy, so each sample differs from it in this
    // one member. Both ends are included, and the cast back from int asks that the enumerators
    // follow one another without gaps.
    for (int i = first; i <= last; ++i) row.emplace_back(base).Style.*member = TEnum(i);
    return row;
}

TSampleRows<TKnobStyle> KnobSamples() {
    using S = TKnobStyle;
    const TColor grey{0x78726A};
    const TSample<S> plain{{.CapColor = grey}}, ruled{{.CapColor = grey, .GearSize = 0.7f}, vwFillRuler};
    const TSample<S> geared{
        {.RailStyle = VWR_Line, .GearStyle = VWG_Smooth, .GearSize = 1, .CapSize = 0.8f, .DentSize = 0.15f}};
    TSample<S> lined = plain, cog = geared, dented = geared, round = ruled;
    lined.Style.PointerStyle = VWP_LongLine;
    // Assigning a whole style drops what geared had set, such as its GearSize of 1, while the
    // sample keeps its options.
    cog.Style = {
        .RailStyle = VWR_None, .GearStyle = VWG_Cog, .CapSize = 0.7f, .DentSize = 0.25f, .PointerDentSize = 0.5f};
    dented.Style = {
        .GearStyle = VWG_Dented, .GearTexture = VWGT_Plain, .GearColor = grey, .DentSize = 0.2f, .DentGap = -0.4f};
    round.Style.StartAngle = round.Style.EndAngle = float(1.5 * Pi);
    // SaveSheet draws 13 columns, and a longer row would fall off its right edge. The cap styles
    // take two rows.
    return {Family(ruled, &S::RailStyle, VWR_None, VWR_Line),
            Family(round, &S::RailStyle, VWR_None, VWR_Line),
            Family(plain, &S::PauseStepStyle, VWPS_InRuler, VWPS_Ruler),
            Family(lined, &S::CapStyle, VWC_None, VWC_GearGlass),
            Family(lined, &S::CapStyle, VWC_GearOutline, VWC_Flat),
            Family(geared, &S::CapStyle, VWC_None, VWC_GearGlass),
            Family(dented, &S::CapStyle, VWC_GearOutline, VWC_Flat),
            Family(geared, &S::GearTexture, VWGT_Glossy, VWGT_BevelledGlossy),
            Family(plain, &S::PointerStyle, VWP_None, VWP_LongLineDravik),
            Family(cog, &S::PointerStyle, VWP_None, VWP_LongLineDravik)};
}

TSampleRows<TSliderStyle> SliderSamples(TTrackBarOrientation orientation) {
    using S = TSliderStyle;
    // The sizes here are pixels at 96 ppi, which Paint scales for other resolutions.
    const TSample<S> cap{{.FillColor = TColor(0x30A8FF),
                          .FillPressedColor = TColor(0x80D8FF),
                          .HandleSize = 31,
                          .RailSize = 3,
                          .RailPressedSize = 5,
                          .HandlePinch = 0.12f,
                          .HandleCornerSize = 0.1f},
                         {vwSnapRuler, vwSnapHandle, vwFillRail, vwReflection},
                         orientation};
    TSample<S> round = cap, block = cap, small = cap, panned;
    round.Style.HandleStyle = VSH_ChromeKnob;
    round.Style.HandleSize = 23;
    block.Style.HandleStyle = VSH_Mixer;
    block.Style.HandleMiddle = 0.4f;
    small.Style.HandleStyle = VSH_SoftBumpKnob;
    small.Style.HandleSize = 13;
    small.Options.Include(vwFillRuler);
    panned = small;
    panned.Style.RulerPan = 1;
    TSampleRows<S> rows = {Family(cap, &S::HandleStyle, VSH_None, VSH_PointUp),
                           Family(cap, &S::PointerStyle, VSP_None, VSP_ColorDots),
                           Family(round, &S::PointerStyle, VSP_None, VSP_ColorDots),
                           Family(block, &S::PointerStyle, VSP_None, VSP_ColorDots),
                           Family(small, &S::RailStyle, VSR_None, VSR_GaugeDarkCenterAlt),
                           Family(small, &S::RulerStyle, VSRU_None, VSRU_InterFill)};
    // These rows are reached by index: 4 holds the rail styles and 5 the ruler styles, so a row
    // put in before them would send the extra samples elsewhere.
    std::ranges::copy(Family(small, &S::PauseStepStyle, VSPS_InRuler, VSPS_HorseShoe), std::back_inserter(rows[4]));
    std::ranges::copy(Family(panned, &S::RulerStyle, VSRU_None, VSRU_InterFill), std::back_inserter(rows[5]));
    return rows;
}

TWheelScene SceneFor(TSize size, int ppi, float highlight, TVectorWheelOptions options) {
    static const TRuler ruler = MakeRuler(4, 2);
    const TDispMetrics metrics(ppi);
    // The size arrives in pixels at 96 ppi and is scaled here, so 45 becomes 90 at 192.
    return {.Width = metrics.Scale(float(size.Width)),
            .Height = metrics.Scale(float(size.Height)),
            .Metrics = metrics,
            .VectorOptions = options,
            .RailColor = TColor(0x4A453E),
            .RailRingColor = TColor(0x4D483F),
            .Ruler = ruler,
            .Pauses = {0.25f, 0.5f},
            .SmoothPos = 0.625,
            .ValuePos = 0.625f,
            .FXLevel = highlight};
}

/// These two paint a sample, and answer the area that it claims.
TRect Paint(TDIB& bitmap, const TSample<TKnobStyle>& sample, TSize size, int ppi, float highlight) {
    // One scene goes to both calls, since the claim has to describe what was painted.
    const TKnobScene scene{SceneFor(size, ppi, highlight, sample.Options), TColor(0x302C26)};
    PaintKnob(bitmap, sample.Style, scene);
    return MeasureKnob(sample.Style, scene);
}

TRect Paint(TDIB& bitmap, TSample<TSliderStyle> sample, TSize size, int ppi, float highlight) {
    TSliderScene scene{SceneFor(size, ppi, highlight, sample.Options)};
    // The style's lengths are pixels at 96 ppi too, so a handle of 31 becomes 62 at 192. This
    // changes the function's own copy of the sample and must come before the geometry, which is
    // built from the style.
    for (int* length : {&sample.Style.HandleSize, &sample.Style.RailSize, &sample.Style.RailPressedSize})
        *length = scene.Metrics.Scale(float(*length));
    scene.Geometry = {sample.Style, scene, sample.Orientation};
    PaintSlider(bitmap, sample.Style, scene);
    return scene.Geometry.OutsideRect;
}

template <class TStyle>
void SaveSheet(const TString& name, const TSampleRows<TStyle>& rows, TSize size, int ppi, float highlight) {
    const TDispMetrics metrics(ppi);
    // Each cell leaves 8 pixels around its sample: a knob of 45 takes 61, or 122 at 192 ppi.
    const int across = metrics.Scale(float(size.Width + 16)), down = metrics.Scale(float(size.Height + 16));
    TDIB sheet(across * 13, down * int(rows.size()));
    sheet.FillRect(sheet.GetBoundsRect(), ToARGB(Background));
    for (int row = 0; row < std::ssize(rows); ++row) {
        for (int column = 0; column < std::ssize(rows[row]); ++column) {
            // MoveOrigin is relative, so the current origin is subtracted first: from 8 to 69, the
            // second column of knobs moves it by 61.
            const TPoint move =
                TPoint{column * across + metrics.Scale(8), row * down + metrics.Scale(8)} - sheet.Origin();
            sheet.MoveOrigin(move.X, move.Y);
            Paint(sheet, rows[row][column], size, ppi, highlight);
        }
    }
    SavePicture(sheet, name, ppi == 96 ? 2 : 1);
}

template <class TStyle>
void ExpectInsideClaims(const TSampleRows<TStyle>& rows, TSize size) {
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            for (const auto& [ppi, highlight] : {std::pair{96, 1.0f}, {144, 0.0f}, {192, 0.5f}}) {
                // A margin of 15 on each side keeps paint that strays beyond the sample's size, so
                // that it can be found rather than clipped.
                TDIB bitmap(size.Width * ppi / 96 + 30, size.Height * ppi / 96 + 30);
                bitmap.MoveOrigin(15, 15);
                const TRect claim = Paint(bitmap, rows[row][column], size, ppi, highlight);
                // At a tenth of its strength very faint ink vanishes, while a real spill still
                // counts.
                bitmap.MultiplyRect(bitmap.StoreRect(), 0.1f); // Curves are followed only so finely.
                // The union equals the claim only if no ink lies outside it; the claim may be
                // larger than the ink.
                EXPECT_EQ(claim.United(InkBounds(bitmap)), claim) << row << ", " << column << " at " << ppi;
            }
            // Too small to mean anything, but harmless.
            TDIB bitmap(8, 8);
            // The claim is ignored here; the painters only have to cope with sides down to 0.
            for (const int side : {0, 1, 2, 5}) Paint(bitmap, rows[row][column], {side, side}, 96, 0.5f);
        }
    }
}

/// A repaint goes through a scratch bitmap, which others have used and whose origin depends on what was invalid.
template <class TStyle>
void ExpectTheSameAnywhere(const TSampleRows<TStyle>& rows, TSize size) {
    // Puts the sample in the far corner of the used bitmap, touching its right and lower edges.
    constexpr TPoint Far{317, 61};
    const TRect area{0, 0, size.Width, size.Height};
    // used lives through all the samples, so each one meets the leftovers of those before it,
    // whereas fresh is new every time.
    TDIB used(Far.X + size.Width, Far.Y + size.Height), moved(size.Width, size.Height);
    used.MoveOrigin(Far.X, Far.Y);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            TDIB fresh(size.Width, size.Height);
            for (TDIB* bitmap : {&fresh, &used}) {
                // Only the sample's own area is cleared, to the same background in both; paint
                // beyond it stays in used.
                bitmap->FillRect(area, ToARGB(Background));
                Paint(*bitmap, rows[row][column], size, 96, 0.5f);
            }
            // Brings the area back to 0, 0, where it can be compared with fresh pixel by pixel.
            used.CopyRectTo(moved, 0, 0, area);
            EXPECT_EQ(CountDifferences(fresh, moved), 0) << row << ", " << column;
        }
    }
}

constexpr TSize KnobSize{45, 45}, Upright{37, 79}, Lying{63, 35};

TEST(PaintersGallery, Sheets) {
    SaveSheet(u"Knobs", KnobSamples(), KnobSize, 96, 0);
    SaveSheet(u"KnobsLit2x", KnobSamples(), KnobSize, 192, 1);
    SaveSheet(u"Sliders", SliderSamples(trVertical), Upright, 96, 0);
    SaveSheet(u"SlidersLit2x", SliderSamples(trVertical), Upright, 192, 1);
    SaveSheet(u"SlidersLying", SliderSamples(trHorizontal), Lying, 96, 0);
}

TEST(Painters, EveryStyleStaysInsideWhatItClaims) {
    ExpectInsideClaims(KnobSamples(), KnobSize);
    ExpectInsideClaims(SliderSamples(trVertical), Upright);
    ExpectInsideClaims(SliderSamples(trHorizontal), Lying);
}

TEST(Painters, EveryStyleLooksTheSameAnywhereInAUsedBitmap) {
    ExpectTheSameAnywhere(KnobSamples(), KnobSize);
    ExpectTheSameAnywhere(SliderSamples(trVertical), Upright);
    ExpectTheSameAnywhere(SliderSamples(trHorizontal), Lying);
}

/// A smooth gear's larger tooth at the pointer also lifts the valley that follows it, so that the wheel leans.
TEST(Painters, ASmoothGearsPointerToothLiftsTheNextValley) {
    const auto lopsidedness = [](float pointerDent) {
        // Cap, pointer, rail and shadows are switched off, so that only the gear's outline can
        // break the symmetry.
        const TKnobStyle style{.RailStyle = VWR_None,
                               .GearStyle = VWG_Smooth,
                               .GearTexture = VWGT_Plain,
                               .CapStyle = VWC_Nothing,
                               .PointerStyle = VWP_None,
                               .GearColor = clWhite,
                               .GearSize = 1,
                               .DentSize = 0.3f,
                               .PointerDentSize = pointerDent,
                               .GearShadowSize = 0,
                               .CapShadowSize = 0,
                               .DentCount = 4};
        TKnobScene scene{SceneFor(KnobSize, 96, 0, {}), TColor(0x302C26)};
        scene.SmoothPos = 0.5; // The pointer stands straight up.
        scene.ValuePos = 0.5f;
        TDIB bitmap(KnobSize.Width, KnobSize.Height);
        PaintKnob(bitmap, style, scene);
        // Sums how much the left half differs from its mirror image, column x against 44 - x; the
        // middle column, 22, has no partner and is left out.
        int difference = 0;
        for (int y = 0; y < KnobSize.Height; ++y)
            for (int x = 0; x < KnobSize.Width / 2; ++x)
                difference += std::abs(bitmap.GetPixel(x, y).G() - bitmap.GetPixel(KnobSize.Width - 1 - x, y).G());
        return difference;
    };
    // With no larger tooth, this is the unevenness that drawing itself leaves. The lean must
    // exceed four times that by the worth of eight full pixels, 255 * 8 = 2040.
    const int even = lopsidedness(0);
    EXPECT_GT(lopsidedness(1), 4 * even + 255 * 8);
}

TEST(Painters, RedStaysRed) {
    // The rows are taken by value, since paintRed recolours their styles.
    const auto expectNoBlue = [](auto rows, TSize size, auto paintRed) {
        for (auto& row : rows) {
            for (auto& sample : row) {
                paintRed(sample.Style);
                TDIB bitmap(size.Width, size.Height);
                Paint(bitmap, sample, size, 96, 1);
                // Grey has as much blue as red and counts as 0. The rail's colour passes too: its
                // outer parts, 0x4A and 0x3E, differ by 12, well below 64. Swapping red and blue
                // in a pure red would give 255.
                int mostBlue = 0;
                for (int y = 0; y < size.Height; ++y)
                    for (int x = 0; x < size.Width; ++x)
                        mostBlue = std::max(mostBlue, bitmap.GetPixel(x, y).B() - bitmap.GetPixel(x, y).R());
                EXPECT_LT(mostBlue, 64) << &row - rows.data() << ", " << &sample - row.data();
            }
        }
    };
    expectNoBlue(KnobSamples(), KnobSize,
                 [](TKnobStyle& s) { s.FillColor = s.FillPressedColor = s.GearColor = s.CapColor = clRed; });
    expectNoBlue(SliderSamples(trVertical), Upright,
                 [](TSliderStyle& s) { s.FillPressedColor = s.HandleColor = clRed; });
}

TEST(Painters, ACachedHandleLooksLikeADrawnOneAnywhereOnTheTravel) {
    for (const TTrackBarOrientation orientation : {trVertical, trHorizontal}) {
        const TSliderStyle style{
            .RulerStyle = VSRU_None, .RailStyle = VSR_None, .HandleStyle = VSH_SoftBumpKnob, .HandleSize = 15};
        TSliderScene scene{SceneFor({41, 41}, 96, 0, vwSnapHandle)};
        scene.Geometry = {style, scene, orientation};
        // The cache is made at the scene's 0.625 and used at 0.2, so it must not depend on the
        // position.
        const TOwned<TDIB> cache = RenderSliderHandle(style, scene);
        scene.SmoothPos = 0.2;
        TDIB drawn(41, 41), copied(41, 41);
        // Drawn before HandleCache is set; the second painting has the cache to use, and no pixel
        // may differ.
        PaintSlider(drawn, style, scene);
        scene.HandleCache = cache.get();
        PaintSlider(copied, style, scene);
        EXPECT_EQ(CountDifferences(drawn, copied), 0);
    }
}

} // namespace
} // namespace kestrin
