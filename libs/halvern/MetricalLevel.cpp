#include "halvern/MetricalLevel.h"

#include <cmath>
#include <cstddef>

namespace halvern {

namespace {

/// How much the backbeat adds to a level's salience: as much as its beats standing above their subdivisions, since
/// both are means of curves scaled to a unit deviation and neither cue alone tells the beat. Salience alone takes the
/// eighths of a groove whose kick plays on the off-beats; the backbeat alone hears no beat without a snare.
constexpr double BackbeatShare = 1;

/// The curve's mean over the frames `step` apart from `from` on.
double MeanEvery(const std::vector<float>& curve, double from, double step) {
    double sum = 0;
    int count = 0;
    for (double t = from; t < double(curve.size()) - 0.5; t += step, ++count) sum += curve[size_t(std::lround(t))];
    return count > 0 ? sum / count : 0.0;
}

/// A grid of beats laid over the onset curve: where its first beat lies, and its metrical salience.
struct TLevel {
    double Phase, Salience;
};

/// Lays a grid of `period` frames over the curve, at any phase when `below` is negative and otherwise on
/// `below` or half a period after it, where the beats of the grid below it lie; and answers how far its beats
/// stand above its half beats and its quarter beats, the metrical salience of that level. A tempo twice the
/// beat's has the beat's off-beats for its own beats and empty sixteenths for its half beats; one half the
/// beat's has for its half beats the beats themselves. Half beats count half: a groove's eighths fall there, and
/// are rightly weaker than its beats.
///
/// The levels are nested, as Klapuri, Eronen and Astola estimate the beat jointly with its subdivisions and its
/// bar: each grid keeps the beats of a grid below it, and lies at the phase where its beats, half beats and
/// quarter beats together explain the most onset strength, each level weighing half the one above it (a beat 1,
/// a half beat 1/2, each quarter beat 1/4), not where its beats alone are strongest. A grid a bar long would
/// otherwise sit on the bar's strongest hit wherever it falls, a kick off the beat among them, with its half and
/// quarter beats on nothing.
TLevel FitLevel(const std::vector<float>& curve, double period, double below) {
    const auto meanAt = [&](double phase) { return MeanEvery(curve, phase, period); };
    double fit = -INFINITY;
    TLevel level{0, 0};
    const auto consider = [&](double phase) {
        const double beat = meanAt(phase), half = meanAt(phase + period / 2);
        const double quarter = 0.5 * (meanAt(phase + period / 4) + meanAt(phase + 3 * period / 4));
        if (const double f = beat + 0.5 * half + 0.5 * quarter; f > fit)
            fit = f, level = {phase, beat - 0.5 * half - quarter};
    };
    if (below < 0) {
        for (int phase = 0; phase < int(std::ceil(period)); ++phase) consider(phase);
    } else {
        consider(below);
        consider(below + period / 2);
    }
    return level;
}

/// How far the snare curve on a grid's odd beats lies from that on its even ones: the backbeat, high at the level
/// a drummer counts, whose snare falls on 2 and 4. At the level below it the snare falls on every fourth beat and
/// alternates half as much; at the level above it falls on every beat or on none, and does not alternate.
double Backbeat(const std::vector<float>& snare, double period, double phase) {
    if (snare.empty()) return 0;
    return std::abs(MeanEvery(snare, phase, 2 * period) - MeanEvery(snare, phase + period, 2 * period));
}

} // namespace

double CountedPeriod(const std::vector<float>& curve, const std::vector<float>& snare, double found, double shortest,
                     double longest) {
    double level = found;
    while (level / 2 >= shortest) level /= 2;
    double period = level, salience = -INFINITY;
    // The finest grid may lie at any phase; each coarser one keeps every other beat of the one below it.
    for (TLevel grid{-1, 0}; level <= longest; level *= 2) {
        grid = FitLevel(curve, level, grid.Phase);
        const double score = grid.Salience + BackbeatShare * Backbeat(snare, level, grid.Phase);
        if (score > salience) salience = score, period = level;
    }
    return period;
}

} // namespace halvern
