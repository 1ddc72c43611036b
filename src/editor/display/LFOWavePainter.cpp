/*
 * Draws a running LFO wave as antialiased vertical spans whose swing follows the depth curve. The
 * constructor works out the phase at the first drawn column, and `DrawLFOColumns` then carries the
 * shared phase and half-pixel position onwards. Calls must come with rising columns, since a
 * column already passed is not drawn again.
 */
#include "editor/display/LFOWavePainter.h"

namespace kestrin {

namespace {

constexpr int WaveOpacity = 200;
/// The wave keeps this far from the curve.
constexpr double Clearance = 2;

} // namespace

TLFOWavePainter::TLFOWavePainter(const TPaintContext& context, const TMLFO& lfo)
    : FBuffer(context.Buffer), FWave(lfo.Wave()), FColor(context.Editor.Colors.BackColor()),
      FCentre(context.Viewport().LevelToPixel(0.5)), FStep(lfo.SpeedToStep(context.Viewport().TimePerPixel() / 2)) {
    const TPointerState& pointer = context.Editor.Pointer;
    if (pointer.Dragging && pointer.HotKind == hkLFOPhase) FColor = ColorAddValue(FColor, 48);

    const double start = context.Viewport().TimeToColumn(lfo.GetPointTime(0));
    const double firstDrawn = std::max(start, context.Clip().Left - 2.0);
    FHalfPixel = 2 * TViewport::ToPixel(firstDrawn);
    // The half-pixel steps left of the clip still count towards the phase, so a partial repaint
    // shows the same wave.
    FPhase = FWave.MidPhase() + lfo.PhaseOffset() + FStep * WrapPhase(2 * (firstDrawn - start));
    FLastPhase = FPhase - 1;
}

void TLFOWavePainter::DrawLFOColumns(int x, double depthY) {
    const double room = FCentre - depthY;
    // Two pixels come off towards the centre on either side: a room of 10 gives a depth of 8, and
    // one of -1 gives 0.
    const double depth = room - Clamp(room, -Clearance, Clearance);
    for (; FHalfPixel < 2 * x; ++FHalfPixel) {
        const auto [a, b] = NextExtremes();
        FSpan.Advance(float(FCentre - a * depth), float(FCentre - b * depth), 0, std::exchange(FSpanOptions, {}));

        const int column = FHalfPixel >> 1;
        // An odd half pixel straddles two columns: step 7 puts 100 on column 3 and 100 on column
        // 4.
        const int spill = FHalfPixel & 1 ? WaveOpacity / 2 : 0;
        DrawSpan(column, WaveOpacity - spill);
        if (spill) DrawSpan(column + 1, spill);
    }
}

/// The values between which the next step runs. One that passes a turn of the wave reaches the turn's full height, so
/// that a fast wave keeps its outline.
std::pair<float, float> TLFOWavePainter::NextExtremes() {
    const uint32_t from = std::exchange(FLastPhase, FPhase), to = FPhase, turn = FWave.FallStart;
    FPhase += FStep;
    const auto between = [this](uint32_t a, uint32_t b) { return std::pair(FWave.ValueAt(a), FWave.ValueAt(b)); };
    // The unsigned phase wraps, so a smaller `to` means that the cycle's start was passed and
    // phase 0 becomes one end.
    if (to >= from) return between(from < turn && turn <= to ? turn : to, to);
    return between(to >= turn || from < turn ? turn : 0, 0);
}

void TLFOWavePainter::DrawSpan(int x, int opacity) {
    DrawAAVSpan(FBuffer, x, FSpan.PrevLow, FSpan.Low, FSpan.PrevHigh, FSpan.High, FColor, 0, opacity);
}

} // namespace kestrin
