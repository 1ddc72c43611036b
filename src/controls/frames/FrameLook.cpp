/*
 * Works out the colours, widths and shades of a vector frame from its style, level and border
 * flags, without drawing anything. The constructor starts from the face colour and the line width,
 * then takes one branch: pad, title bar, outline, fully faded frame, or the common route. On that
 * route `ChooseShades` must run before `ChooseBorder`, which derives the border from the face, rim
 * shades and contrasts left by the first. Shades are mostly offsets multiplied by `Factor`, so a
 * change of face or factor has to come before the values that use it.
 */
#include "controls/frames/FrameLook.h"

#include "graphics/paths/VectorRenderer.h"

namespace kestrin {
namespace {

/// The tray that the two pads of `FS_Pad2Color` lie in.
constexpr TABGR PadTray{0xFF47423A};

/// Black that is just opaque enough to turn `back` into the border's shade.
TABGR TranslucentBorder(TABGR back, TABGR face, int backContrast, int faceContrast) {
    // The weights add up to 16384, so white has a luma of 255 * 16384. Even multiplied by 256 that
    // still fits an `int`, but larger weights soon would not.
    const auto luma = [](TABGR color) { return 4899 * color.R() + 9617 * color.G() + 1868 * color.B(); };
    // The darker of the two targets wins, so the border keeps its distance from both colours.
    const int wanted = std::min(luma(face) * (256 - faceContrast), luma(back) * (256 - backContrast));
    // With equal colours and contrasts of 60 this is (256 - 196) / 1, an alpha of 60. On a black
    // background the numerator is 0, and the 1 avoids a division by zero.
    return TABGR{}.WithAlpha((luma(back) * 256 - wanted) / std::max(luma(back), 1));
}

} // namespace

float ShadeFactor(TABGR color) {
    // White gives about 3.84, a middle grey of 128 about 1.93 and black 0, so shades multiplied by
    // it vanish on a black face.
    return static_cast<float>(3.85 * (0.299 * color.R() + 0.587 * color.G() + 0.114 * color.B()) / 256);
}

// Members are initialised in the order of their declaration, which puts `Face` before `Factor` and
// `Inset` before `RimWidth`, as the initialisers need.
TFrameLook::TFrameLook(const TBtnFrameShape& shape)
    : Face(shape.Style == FS_Pad2Color ? PadTray : ToABGR(shape.Color)), Factor(ShadeFactor(Face)),
      Inset(shape.Metrics->LineWidthF()), RimWidth(Inset) {
    if (shape.Style == FS_Pad) {
        ChoosePad(shape);
    } else if (shape.Style == FS_TitleBar) {
        // A rim width of 0 is what makes the painter fill the bare face.
        RimWidth = Inset = 0;
    } else if (IsOutlineStyle(shape.Style)) {
        ChooseOutline(shape);
    } else if (shape.Style == FS_SoberPlainFadeIn && shape.Level == 0) {
        Visible = false;
        Inset = 0;
    } else {
        ChooseShades(shape);
        ChooseBorder(shape);
    }
}

void TFrameLook::ChoosePad(const TBtnFrameShape& shape) {
    const float level = shape.Level, line = shape.Metrics->LineWidthF();
    // Black as second colour means that there is none, and the face keeps the first. Otherwise a
    // flash takes precedence over the blend by level; a flash of 0.5 lightens the second colour by
    // 48.
    if (shape.Color2 != clBlack) {
        const auto mix = [level](double lit, double unlit) { return Round(lit * level + unlit * (1 - level)); };
        Face = ToABGR(shape.Flash > 0 ? ColorAddValue(shape.Color2, Round(shape.Flash * 96))
                                      : CombineChannels(shape.Color, shape.Color2, 0, mix));
        Factor = ShadeFactor(Face);
    }

    const bool isDouble = shape.BorderStyleEx.HasAny(DoubleBorders);
    const auto reach = static_cast<float>(Round(0.8 * line));
    const float size = std::max(shape.Rect.Width(), shape.Rect.Height());
    // With a line of 3, `reach` is 2 and a single rim grows from 3.15 to 4.15 with the level. A
    // double rim ignores the level and takes 4% of the longer side: 7 for a side of 103.
    RimWidth = isDouble ? line + Round((size - line) * 0.04) : line + Round(line - reach) * level + 0.15f;
    // A lit pad has a darkness of 24 either way, but an unlit one has 6 if double and 20 if not.
    const float darkness = isDouble ? 18 * level + 6 : 4 * level + 20;
    Border = {ColorAddValue(Face, -Round(Factor * darkness)), {}, ToABGR(shape.BackColor), reach};
}

void TFrameLook::ChooseOutline(const TBtnFrameShape& shape) {
    Inset = 0;
    // The painter adds `SeamOverlap` back when it strokes the line, so it is taken off here to
    // keep the visible width.
    RimWidth = static_cast<float>(shape.BorderStyleEx.Has(bsxDouble) ? shape.Metrics->ScaleF(1.6f) - SeamOverlap
                                                                     : RimWidth + 0.3 - SeamOverlap);
    if (shape.Style == FS_SoberOutline) {
        // This outline fades as the level rises, from an alpha of 255 to 95. The others below fade
        // in from nothing, except `FS_SoberOutlineColor`, which keeps its alpha.
        Face = Face.WithAlpha(255 - Round(160 * shape.Level));
    } else if (shape.Style != FS_SoberOutlineColor) {
        Face = Face.WithAlpha(Round(255 * shape.Level));
        Visible = shape.Level != 0;
    }
}

void TFrameLook::SetRim(double top, double bottom) {
    // Applies `Factor` as it is at the time of the call. `FillShade` stays unscaled, because the
    // painter multiplies that one itself.
    RimTop = static_cast<float>(top * Factor);
    RimBottom = static_cast<float>(bottom * Factor);
}

void TFrameLook::ChooseShades(const TBtnFrameShape& shape) {
    const float level = shape.Level, line = shape.Metrics->LineWidthF();
    const bool pressed = level > 0;
    // Raised frames have a fill slightly darker than the face; sunken ones get a thicker rim
    // instead, by a share of the line width.
    const auto raise = [&](double top, double bottom) {
        FillShade = -5;
        SetRim(top, bottom);
    };
    const auto sink = [&](double top, double bottom, float thickening) {
        SetRim(top, bottom);
        RimWidth += thickening * line;
    };

    switch (shape.Style) {
    case FS_SoberCombo:
    case FS_DistinctArrow:
        FBackContrast = FFaceContrast = 50;
        FillShade = 16 * level;
        SetRim(FillShade + 43.44, FillShade + 19.7);
        break;
    case FS_SoberDarkBottom:
    case FS_Pad2Color:
        FFaceContrast = shape.BorderStyleEx.Has(bsxGradient) ? 85 : 35;
        // Only the first of these two styles sinks. `FS_Pad2Color` goes on to look raised at every
        // level.
        if (pressed && shape.Style == FS_SoberDarkBottom) return sink(-18, -26, 0.2f);
        raise(18.4, -22);
        RimWidth = std::max(RimWidth, 1.1f);
        break;
    case FS_SoberFlat:
        SetRim(0, pressed ? -14 : 14.4);
        if (!pressed) break;
        Face = ColorAddValue(Face, -Round(5 * Factor));
        FFaceContrast = 35;
        break;
    case FS_SoberLight:
        Face = ColorAddValue(Face, Round(10 * Factor * level));
        // Set after the face was lightened with the old factor, and before `SetRim` uses the new
        // one. At level 1 it grows by half.
        Factor *= 1 + level / 2;
        SetRim(0, 14.4);
        break;
    case FS_SoberLightFill:
        Face = ColorScaleARGB(Face, Round(128 * level) + 256);
        RimWidth = 0;
        break;
    case FS_SoberGlass:
        Face = ColorAddValue(Face, Round(20 * level));
        RimWidth = static_cast<float>(line + 0.1 - SeamOverlap);
        SetRim(0, 14.4);
        break;
    case FS_SoberPlain:
        Face = ColorAddValue(Face, Round(-5 * level * Factor));
        RimWidth = 0;
        break;
    case FS_DigiWheel:
    case FS_SoberSunken: SetRim(0, -20); break;
    case FS_SoberPlainFadeIn:
        Face = Face.WithAlpha(Round(255 * level));
        RimWidth = 0;
        break;
    case FS_Channel:
        FBackContrast = 70;
        pressed ? sink(-20.4, -23.6, 0.2f) : raise(11.2, -19.4);
        break;
    case FS_PanelTab:
        RimWidth = 0;
        if (!pressed) FFaceContrast = 43;
        break;
    case FS_ColorBtn: SetRim(0, 14.4); break;
    default:
        if (pressed) FFaceContrast = 35;
        pressed ? sink(-18, -22, 0.1f) : raise(18.4, -6);
        break;
    }
}

void TFrameLook::ChooseBorder(const TBtnFrameShape& shape) {
    const TQuickBorderStyleEx flags = shape.BorderStyleEx;
    // Without flags there is no room for a border. With `bsxRoom` or `bsxBlackFill` the room
    // stays, though no border is drawn in it.
    if (flags.IsEmpty()) Inset = 0;
    if (flags.IsEmpty() || flags.HasAny({bsxRoom, bsxBlackFill})) return;

    // The border is a shade of the first, and must stand out against the second.
    const auto sides = [&](float rimShade) {
        // A coloured border is a shade of the rim and is checked against the background; for any
        // other the roles are swapped.
        const TABGR back = ToABGR(shape.BackColor), rim = ColorAddValue(Face, Round(rimShade));
        return flags.Has(bsxColor) ? std::pair(rim, back) : std::pair(back, rim);
    };
    const auto color = [&](float rimShade) {
        const auto [base, other] = sides(rimShade);
        return flags.HasAny({bsxOpaque, bsxColor}) ? ShadeColorAgainst(base, other, FBackContrast, FFaceContrast)
                                                   : TranslucentBorder(base, other, FBackContrast, FFaceContrast);
    };
    const float line = shape.Metrics->LineWidthF();
    Border = {color(RimBottom), {}, sides(RimBottom).first, line};
    // A translucent border gets no gradient, as its colour is black throughout.
    if (flags.Has(bsxGradient) && flags.HasAny({bsxOpaque, bsxColor})) Border->TopColor = color(RimTop);
    if (!flags.HasAny(DoubleBorders)) return;

    // Room for two lines is kept even if the pressed frame below gets no shadow, so that pressing
    // does not move the face.
    Inset = 2 * line;
    const bool staysRaised =
        shape.Style == FS_SoberCombo || shape.Style == FS_DistinctArrow || shape.Style == FS_Pad2Color;
    if (flags.Has(bsxDoubleOutline)) {
        Border->Reach = 2 * line;
    } else if (shape.Level == 0 || staysRaised) {
        // Shadow and reach always add up to two lines, which is just the inset: 0.25 and 1.75 for
        // a line of 1, or 0.8 and 1.2 with `bsxDoubleAlt`.
        Border->Shadow = (flags.Has(bsxDoubleAlt) ? 0.8f : 0.25f) * line;
        Border->Reach = 2 * line - Border->Shadow;
    }
}

} // namespace kestrin
