// The beat tracker. It follows one method, that of Ellis, "Beat tracking by dynamic programming" (Journal of New
// Music Research, 2007), in three steps:
// - an onset-strength curve: the rise of each band of a mel spectrum up to 4 kHz, summed over the bands, its slow
//   drift taken away, smoothed over some 20 ms and scaled to a unit deviation;
// - the tempo: the curve's autocorrelation, weighed by a log-normal preference for periods near half a second
//   (120 BPM), and scored together with the metrical level above the beat, its duple or its triple multiple, so that a
//   tempo must agree with its bar; then, since a bar and its eighths repeat as exactly as the beat, the level is
//   chosen among the octaves of that period by its metrical salience, how far its beats stand above its half and
//   quarter beats, with the octaves' grids nested one in another, in the manner of the multi-level analysis of
//   Klapuri, Eronen and Astola ("Analysis of the meter of acoustic musical signals", IEEE Transactions on Audio,
//   Speech and Language Processing, 2006), together with its backbeat, how strongly a snare alternates from beat to
//   beat, which Goto's tracker takes for the sign of the beat among the levels of a drummer's pattern ("An
//   audio-based real-time beat tracking system for music with or without drum-sounds", Journal of New Music
//   Research, 2001): a kick on the off-beats makes the eighths stand out as much as the beats, the snare on 2 and 4
//   does not;
// - the beats: dynamic programming over the curve that trades each beat's onset strength against how far its step
//   from the last beat lies from the local period, that of the curve's autocorrelation over two bars around it, so
//   that a drifting tempo is followed from its first beat.
// Each beat lies at the curve's peak, placed between frames by a parabola, and its tempo is that of a line through
// its neighbours. Where the method is departed from, the constant below says so and why.
//
// Where two metrical levels are both defensible, the method takes the one whose beats most outweigh their half and
// quarter beats and whose snare falls on every other beat: a half-time feel (the snare on 3 alone) is counted at the
// kick and the snare's pulse, half the written tempo, and a double-time feel (the snare on every off-beat) at the kick
// and the snare's pulse too, twice the written tempo, wherever that pulse lies within the tempi the tracker considers.
// A half-time feel whose pulse lies below them is heard at its eighths.
//
// The onsets that callers may ask for are a separate matter: the peaks of a spectral flux, each at the sharpest rise
// of the input's slope near it.

#include "halvern/Buffers.h"
#include "halvern/Fourier.h"
#include "halvern/Halvern.h"
#include "halvern/MetricalLevel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using namespace halvern;

namespace {

/// The onset curve's frames lie this far apart: fine enough to place a beat, as the method has it.
constexpr double FrameSeconds = 0.004;
/// The spectral frames are the power of two at least this long: some 23 ms at 44.1 and 48 kHz, near the method's
/// 32 ms, long enough to resolve a kick's fundamental, short enough to keep two hits a sixteenth apart at 200 BPM.
constexpr double WindowSeconds = 0.02;
/// The mel bands and their top: the method hears the input resampled to 8 kHz, and so up to 4 kHz, where kicks,
/// snares and the body of every instrument are, and cymbals are quiet.
constexpr int MelBands = 40;
constexpr double MelTop = 4000;
/// Each band is heard by its magnitude, this power of its energy. Here the method departs from its source, which
/// takes decibels: a rise in decibels out of silence counts the same however quiet the sound it ends in, so quiet hats
/// between the beats would count as much as the kick and the snare; a rise of magnitude counts each hit as strong as
/// it is.
constexpr double LoudnessPower = 0.5;
/// The backbeat is heard in the mel bands from here up: above the kick, the body of the snare and the fundamentals of a
/// bass and of chords, where what rises at once is the snare's noise, as Goto tells the snare from the kick by the
/// noise it spreads over the middle of the spectrum; the curve's top, 4 kHz, keeps the hats, which are as loud on
/// every beat, out of it.
constexpr double SnareBottom = 1000;
/// The curve loses its drift below this frequency, as the method's high-pass does, so that a long swell is no beat.
constexpr double DriftHz = 0.4;
/// The curve is smoothed by a Gaussian of this deviation: some 20 ms across at half height, as in the method.
constexpr double SmoothingSeconds = 0.008;
/// The log-normal tempo preference: periods near half a second (120 BPM), with a deviation of this many octaves, the
/// values the method takes from listeners' tapping.
constexpr double PreferredPeriod = 0.5;
constexpr double PreferenceOctaves = 1.4;
/// How much the bar (the duple or triple multiple of the period) adds to a period's score. The method's source gives
/// the duple level as much weight as the beat; at half as much, the bar confirms a beat but does not outvote it, so
/// that a groove whose bar repeats exactly is not counted at its half or its quarter tempo.
constexpr double BarShare = 0.5;
/// The local period is heard over this many beats, two bars: enough for its autocorrelation to hear the beat through
/// a syncopation, few enough that a drift of a fifth over 16 beats moves it by some 5% within them.
constexpr double LocalBeats = 8;
/// A drift moves the local period at most this factor from the whole input's period, as a drift of ±20% does; the
/// nearest other levels, 3/4 and 4/3 of the beat, lie beyond it.
constexpr double DriftReach = 1.25;
/// How strongly the chain keeps to the period against the onsets: a beat one deviation of the curve strong pays for a
/// step 10% off the period.
constexpr double Tightness = 100;
/// The tempi that the tracker considers, from the caller's minimum up.
constexpr double MaximumTempo = 240;
/// The first estimate comes after this much input.
constexpr double FirstEstimateSeconds = 10;
/// Beats at either end whose onset is below this share of the beats' root mean square are the chain running on
/// through silence, before the first hit or after the last.
constexpr double WeakEndShare = 0.5;
/// A beat of the chain moves to the curve's highest frame this many frames near it: the smoothing's own deviation.
constexpr int PeakReach = 2;
/// An onset moves to the sharpest rise of the input's slope energy, measured in blocks of this many frames, within
/// this reach: the flux frames' smearing and more, far less than a sixteenth at 200 BPM.
constexpr int SlopeBlock = 32;
constexpr double AttackReachSeconds = 0.02;
constexpr int TempoNeighbours = 4;

/// The natural logarithm of a finite `x` of at least 1, to some 1e-5: from its exponent and a short series in its
/// mantissa. The onset flux takes one for every bin of every frame, and wants the logarithm's shape, not its last
/// digits.
float LogOfAtLeastOne(float x) {
    const auto bits = std::bit_cast<uint32_t>(x);
    const int exponent = int(bits >> 23) - 127;
    const float mantissa = std::bit_cast<float>((bits & 0x7FFFFFu) | 0x3F800000u); // [1, 2)
    const float t = (mantissa - 1) / (mantissa + 1), t2 = t * t;
    return float(exponent) * std::numbers::ln2_v<float> + 2 * t * (1 + t2 * (1.0f / 3 + t2 * (1.0f / 5 + t2 / 7)));
}

double HzToMel(double hz) {
    return 2595 * std::log10(1 + hz / 700);
}
double MelToHz(double mel) {
    return 700 * (std::pow(10, mel / 2595) - 1);
}

class TBeatTracker final : public IBeatTracker {
public:
    TBeatTracker(int rate, int channels)
        : FRate(rate), FChannels(channels), FOrder(OrderFor(rate)), FSize(1 << FOrder),
          FHop(std::max(1, int(std::lround(FrameSeconds * rate)))), FFourier(FOrder), FWindow(FSize), FFrame(FSize),
          FSpectrum(FSize), FPrevious(FSize / 2 + 1), FRing(FSize) {
        for (int n = 0; n < FSize; ++n)
            FWindow[size_t(n)] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / FSize));
        FLowBins = std::max(1, int(150.0 * FSize / rate));
        FBassBins = std::max(1, int(500.0 * FSize / rate));
        FPreviousLow.Resize(size_t(FLowBins + 1));
        MakeMelBands();
        // A minute of curves before anything grows.
        FFlux.reserve(size_t(60 * rate / FHop));
        FLowFlux.reserve(FFlux.capacity());
        FBassFlux.reserve(FFlux.capacity());
        FStrength.reserve(FFlux.capacity());
        FSnareStrength.reserve(FFlux.capacity());
        FSlope.reserve(size_t(60 * rate / SlopeBlock));
        // The first frame is centred on the first input frame.
        FUntilFrame = FSize / 2;
    }

    void Release() override { delete this; }

    void Process(float** channels, int32_t frames) override {
        if (!channels || frames <= 0) return;
        try {
            for (int i = 0; i < frames; ++i) {
                float mono = 0;
                for (int c = 0; c < FChannels; ++c) mono += SafeInput(channels[c][i]);
                mono /= float(FChannels);
                Take(mono);
            }
            FInputFrames += frames;
            if (!FReady && FInputFrames >= FirstEstimateSeconds * FRate) {
                FTempo = EstimateTempo(40);
                FReady = true;
            }
        } catch (...) {}
    }

    void EndOfInput(int32_t) override {
        try {
            // Let the last frames' windows run out.
            for (int i = 0; i < FSize / 2; ++i) Take(0);
            FindOnsets();
        } catch (...) {}
    }

    int32_t FirstEstimateReady() override { return FReady ? 1 : 0; }
    float Tempo() override { return float(FTempo); }

    void GetOnsets(THalvernOnset** onsets, int32_t* count) override {
        if (onsets) *onsets = FOnsets.empty() ? nullptr : FOnsets.data();
        if (count) *count = int32_t(FOnsets.size());
    }

    void ComputeGrid(float minimumTempo, int32_t, int32_t, int32_t) override {
        try {
            FBeats.clear();
            const double tempo = EstimateTempo(std::clamp<double>(minimumTempo, 20, 200));
            if (tempo <= 0) return;
            TrackBeats(tempo);
            FTempo = LocalTempi();
        } catch (...) {
            FBeats.clear();
        }
    }

    int32_t BeatCount() override { return int32_t(FBeats.size()); }

    int32_t FirstBarStart(int32_t beatsPerBar) override {
        if (beatsPerBar < 1 || FBeats.empty()) return 0;
        // The bar starts on the beats with the most low-frequency attack: the kick.
        int best = 0;
        double bestSum = -1;
        for (int phase = 0; phase < beatsPerBar; ++phase) {
            double sum = 0;
            int count = 0;
            for (size_t i = size_t(phase); i < FBeats.size(); i += size_t(beatsPerBar), ++count)
                sum += FluxNear(FLowFlux, FBeats[i].Frame);
            if (count > 0 && sum / count > bestSum) {
                bestSum = sum / count;
                best = phase;
            }
        }
        return best;
    }

    void GetBeat(int32_t index, THalvernBeat* beat) override {
        if (!beat) return;
        *beat = index >= 0 && size_t(index) < FBeats.size() ? FBeats[size_t(index)] : THalvernBeat{0, 0};
    }

private:
    static int OrderFor(int rate) {
        int order = 7;
        while ((1 << order) < WindowSeconds * rate && order < 14) ++order;
        return order;
    }

    /// Triangular bands, evenly spaced in mel up to `MelTop`, each as its first bin and a weight for each bin.
    void MakeMelBands() {
        const double top = HzToMel(std::min(MelTop, FRate / 2.0));
        const double binHz = double(FRate) / FSize;
        for (int b = 0; b < MelBands; ++b) {
            const double low = MelToHz(top * b / (MelBands + 1)), centre = MelToHz(top * (b + 1) / (MelBands + 1)),
                         high = MelToHz(top * (b + 2) / (MelBands + 1));
            TBand band;
            band.First = std::max(1, int(std::ceil(low / binHz)));
            for (int k = band.First; k * binHz < high && k < FSize / 2; ++k) {
                const double hz = k * binHz;
                band.Weights.push_back(
                    float(hz < centre ? (hz - low) / (centre - low) : (high - hz) / (high - centre)));
            }
            // A band narrower than a bin hears the bin nearest its centre.
            if (band.Weights.empty()) {
                band.First = std::clamp(int(std::lround(centre / binHz)), 1, FSize / 2 - 1);
                band.Weights.push_back(1);
            }
            FBands.push_back(std::move(band));
        }
        FBandLevels.assign(FBands.size(), 0.0f);
        FSnareBand = size_t(std::find_if(FBands.begin(), FBands.end(),
                                         [&](const TBand& band) { return band.First * binHz >= SnareBottom; }) -
                            FBands.begin());
    }

    /// One input value: into the slope blocks, and into the ring that feeds the spectral frames.
    void Take(float value) {
        const float slope = value - FLastValue;
        FLastValue = value;
        FBlockEnergy += double(slope) * slope;
        if (++FBlockFill == SlopeBlock) {
            FSlope.push_back(float(FBlockEnergy));
            FBlockEnergy = 0;
            FBlockFill = 0;
        }
        FRing[size_t(FRingPos)] = value;
        if (++FRingPos == FSize) FRingPos = 0;
        if (--FUntilFrame == 0) {
            MakeFrame();
            FUntilFrame = FHop;
        }
    }

    void MakeFrame() {
        // The ring's oldest value is at its write position: two runs, without a division for each value.
        const int older = FSize - FRingPos;
        for (int n = 0; n < older; ++n) FFrame[size_t(n)] = FRing[size_t(FRingPos + n)] * FWindow[size_t(n)];
        for (int n = older; n < FSize; ++n) FFrame[size_t(n)] = FRing[size_t(n - older)] * FWindow[size_t(n)];
        FFourier.Forward(FFrame.Data(), FSpectrum.Data());
        // Magnitudes in place of the packed spectrum's first half.
        double flux = 0, low = 0, bass = 0;
        for (int k = 1; k < FSize / 2; ++k) {
            const float re = FSpectrum[size_t(2 * k - 1)], im = FSpectrum[size_t(2 * k)];
            const float magnitude = std::sqrt(re * re + im * im);
            // The logarithm hears a quiet attack as well as a loud one: the onsets want both.
            const float level = LogOfAtLeastOne(1 + 100 * magnitude);
            const float rise = std::max(level - FPrevious[size_t(k)], 0.0f);
            FPrevious[size_t(k)] = level;
            flux += rise;
            // The kick stands out by its level, which the logarithm would hide.
            if (k <= FLowBins) {
                low += std::max(magnitude - FPreviousLow[size_t(k)], 0.0f);
                FPreviousLow[size_t(k)] = magnitude;
            }
            if (k <= FBassBins) bass += rise;
            FSpectrum[size_t(k)] = magnitude;
        }
        FFlux.push_back(float(flux));
        FLowFlux.push_back(float(low));
        FBassFlux.push_back(float(bass));
        // The onset strength: each mel band's rise of magnitude, summed; and that of the snare's bands alone.
        double strength = 0, snare = 0;
        for (size_t b = 0; b < FBands.size(); ++b) {
            const TBand& band = FBands[b];
            double power = 0;
            for (size_t j = 0; j < band.Weights.size(); ++j) {
                const double m = FSpectrum[size_t(band.First) + j];
                power += band.Weights[j] * m * m;
            }
            const float loudness = float(std::pow(power, LoudnessPower));
            const float rise = std::max(loudness - FBandLevels[b], 0.0f);
            strength += rise;
            if (b >= FSnareBand) snare += rise;
            FBandLevels[b] = loudness;
        }
        FStrength.push_back(float(strength));
        FSnareStrength.push_back(float(snare));
    }

    double FramesPerSecond() const { return double(FRate) / FHop; }

    /// The method's onset curve: the strength less its drift, smoothed, and scaled to a unit deviation.
    std::vector<float> OnsetCurve() const { return CurveOf(FStrength); }

    /// A strength less its drift, smoothed, and scaled to a unit deviation; empty for silence.
    std::vector<float> CurveOf(const std::vector<float>& strengths) const {
        const int count = int(strengths.size());
        if (count == 0) return {};
        const double fps = FramesPerSecond();
        auto passed = std::vector<double>(size_t(count));
        const double pole = std::exp(-2 * std::numbers::pi * DriftHz / fps);
        double previousIn = 0, previousOut = 0;
        for (int i = 0; i < count; ++i) {
            const double in = strengths[size_t(i)];
            previousOut = in - previousIn + pole * previousOut;
            previousIn = in;
            passed[size_t(i)] = previousOut;
        }
        const double sigma = SmoothingSeconds * fps;
        const int reach = std::max(1, int(std::ceil(3 * sigma)));
        auto kernel = std::vector<double>(size_t(2 * reach + 1));
        for (int j = -reach; j <= reach; ++j) kernel[size_t(j + reach)] = std::exp(-0.5 * j * j / (sigma * sigma));
        auto curve = std::vector<float>(size_t(count));
        double square = 0;
        for (int i = 0; i < count; ++i) {
            double sum = 0;
            for (int j = std::max(-reach, -i); j <= reach && i + j < count; ++j)
                sum += kernel[size_t(j + reach)] * passed[size_t(i + j)];
            curve[size_t(i)] = float(sum);
            square += sum * sum;
        }
        const double deviation = std::sqrt(square / count);
        if (deviation < 1e-9) return {};
        for (float& v : curve) v = float(v / deviation);
        return curve;
    }

    /// The tempo whose period, with its duple or triple multiple, best explains the curve's autocorrelation under the
    /// tempo preference; 0 for silence.
    double EstimateTempo(double minimumTempo) const {
        const std::vector<float> curve = OnsetCurve();
        const double fps = FramesPerSecond();
        const int shortest = std::max(2, int(std::floor(60 * fps / MaximumTempo)));
        const int longest = int(std::ceil(60 * fps / minimumTempo));
        const int maxLag = std::min(3 * longest + 1, int(curve.size()) - 1);
        if (maxLag <= 3 * shortest) return 0;
        // The preference-weighed autocorrelation, the method's "tempo period strength".
        auto strength = std::vector<double>(size_t(maxLag + 1));
        for (int lag = 1; lag <= maxLag; ++lag) {
            double sum = 0;
            for (size_t i = size_t(lag); i < curve.size(); ++i) sum += double(curve[i]) * curve[i - size_t(lag)];
            const double octaves = std::log2(lag / fps / PreferredPeriod) / PreferenceOctaves;
            strength[size_t(lag)] = sum / double(curve.size() - size_t(lag)) * std::exp(-0.5 * octaves * octaves);
        }
        const auto at = [&](int lag) { return lag >= 1 && lag <= maxLag ? strength[size_t(lag)] : 0.0; };
        // The period and its bar: twice it, or three times it, each lag with its neighbours, as the method scores them.
        const auto duple = [&](int lag) {
            return at(lag) + BarShare * (0.5 * at(2 * lag) + 0.25 * at(2 * lag - 1) + 0.25 * at(2 * lag + 1));
        };
        const auto triple = [&](int lag) { return at(lag) + (at(3 * lag) + at(3 * lag - 1) + at(3 * lag + 1)) / 3; };
        int best = 0;
        double bestScore = 0;
        for (int lag = shortest; lag <= std::min(longest, maxLag); ++lag)
            if (const double s = std::max(duple(lag), triple(lag)); s > bestScore) bestScore = s, best = lag;
        if (best == 0) return 0;
        // Between frames, by a parabola through the peak.
        const double left = duple(best - 1), centre = duple(best), right = duple(best + 1);
        const double bend = left - 2 * centre + right;
        const double shift = bend < 0 ? std::clamp(0.5 * (left - right) / bend, -0.5, 0.5) : 0;
        // The preference and the autocorrelation hear how regular each level is, but not which level is the beat:
        // a groove's bar and its eighths repeat as exactly as its beat does. The beat is the level that stands
        // above the levels beneath it and whose snare falls on every other beat, so the curve is folded onto the grid
        // of each octave of the period found within the tempi considered, and the octave that stands out most, with
        // its backbeat, is the beat.
        return 60 * fps / CountedPeriod(curve, CurveOf(FSnareStrength), best + shift, shortest, longest);
    }

    /// The method's dynamic programming: each frame's best chain of beats ending there, each step near the period.
    void TrackBeats(double tempo) {
        const std::vector<float> curve = OnsetCurve();
        const int count = int(curve.size());
        if (count == 0) return;
        const double period = 60 * FramesPerSecond() / tempo;
        const std::vector<double> local = LocalPeriods(curve, period);
        auto chain = std::vector<double>(size_t(count));
        std::vector<int> back(size_t(count), -1);
        const auto [shortestLocal, longestLocal] = std::minmax_element(local.begin(), local.end());
        const int nearest = std::max(1, int(std::lround(*shortestLocal / 2)));
        const int farthest = int(std::lround(2 * *longestLocal));
        // The step's logarithm once for each length, so that the loop below takes none.
        auto logStep = std::vector<double>(size_t(farthest + 1));
        for (int d = nearest; d <= farthest; ++d) logStep[size_t(d)] = std::log(double(d));
        for (int t = 0; t < count; ++t) {
            const double logPeriod = std::log(local[size_t(t)]);
            double bestPrior = 0;
            int from = -1;
            for (int tau = std::max(0, t - farthest); tau <= t - nearest; ++tau) {
                const double off = logStep[size_t(t - tau)] - logPeriod;
                const double value = chain[size_t(tau)] - Tightness * off * off;
                if (from < 0 || value > bestPrior) bestPrior = value, from = tau;
            }
            chain[size_t(t)] = curve[size_t(t)] + (from >= 0 ? bestPrior : 0);
            back[size_t(t)] = from;
        }
        // The last beat is the best chain's end within the last period.
        int last = count - 1;
        for (int t = std::max(0, count - int(period)); t < count; ++t)
            if (chain[size_t(t)] > chain[size_t(last)]) last = t;
        std::vector<int> frames;
        for (int t = last; t >= 0; t = back[size_t(t)]) frames.push_back(t);
        std::reverse(frames.begin(), frames.end());
        double square = 0;
        for (const int frame : frames) square += double(curve[size_t(frame)]) * curve[size_t(frame)];
        const double weak = WeakEndShare * std::sqrt(square / double(std::max<size_t>(frames.size(), 1)));
        // A weak beat that an onset of the whole spectrum marks (a hat alone, which the onset curve barely hears) is
        // still a beat; only one that no onset marks, within an onset's own reach, is the chain running on.
        const auto silent = [&](int frame) {
            const double at = double(frame) * FHop, reach = AttackReachSeconds * FRate;
            return std::none_of(FOnsets.begin(), FOnsets.end(),
                                [&](const THalvernOnset& onset) { return std::abs(onset.Frame - at) <= reach; });
        };
        const auto idle = [&](int frame) { return curve[size_t(frame)] < weak && silent(frame); };
        while (!frames.empty() && idle(frames.back())) frames.pop_back();
        while (!frames.empty() && idle(frames.front())) frames.erase(frames.begin());
        for (const int frame : frames) FBeats.push_back({PeakNear(curve, frame), 0});
        // Frames past the input are only the windows running out.
        while (!FBeats.empty() && FBeats.back().Frame >= FInputFrames) FBeats.pop_back();
    }

    /// The period near each frame: the peak of the curve's autocorrelation over a few bars around it, sought within
    /// a drift's reach of the whole input's period, and smoothed over three windows. The chain follows it, and so
    /// holds a tempo that moves from its first beat on.
    std::vector<double> LocalPeriods(const std::vector<float>& curve, double period) const {
        const int count = int(curve.size());
        const int reach = int(std::lround(LocalBeats * period / 2)), step = std::max(1, int(std::lround(period)));
        const int shortest = std::max(2, int(std::floor(period / DriftReach)));
        const int longest = int(std::ceil(period * DriftReach));
        std::vector<double> centres, periods;
        auto strength = std::vector<double>(size_t(longest + 2));
        for (int centre = 0; centre < count; centre += step) {
            // Near either end the window keeps its length and moves inside the curve: a window cut short hears
            // too few beats for its autocorrelation to find their period.
            const int from = std::max(0, std::min(centre - reach, count - 2 * reach)),
                      to = std::min(count, from + 2 * reach);
            centres.push_back(centre);
            if (to - from < 2 * longest + 2) {
                periods.push_back(period);
                continue;
            }
            for (int lag = shortest - 1; lag <= longest + 1; ++lag) {
                double sum = 0;
                for (int i = from + lag; i < to; ++i) sum += double(curve[size_t(i)]) * curve[size_t(i - lag)];
                strength[size_t(lag)] = sum / (to - from - lag);
            }
            int best = shortest;
            for (int lag = shortest; lag <= longest; ++lag)
                if (strength[size_t(lag)] > strength[size_t(best)]) best = lag;
            const double left = strength[size_t(best - 1)], centreValue = strength[size_t(best)],
                         right = strength[size_t(best + 1)];
            const double bend = left - 2 * centreValue + right;
            periods.push_back(best + (bend < 0 ? std::clamp(0.5 * (left - right) / bend, -0.5, 0.5) : 0));
        }
        // A window whose beats a fill or a break hides is outvoted by its neighbours.
        std::vector<double> smoothed = periods;
        for (size_t i = 1; i + 1 < periods.size(); ++i) {
            double three[] = {periods[i - 1], periods[i], periods[i + 1]};
            std::sort(std::begin(three), std::end(three));
            smoothed[i] = three[1];
        }
        auto local = std::vector<double>(size_t(count));
        for (int t = 0; t < count; ++t) {
            const size_t k = std::min(size_t(t / step), centres.size() - 1);
            const double next = k + 1 < centres.size() ? smoothed[k + 1] : smoothed[k];
            local[size_t(t)] = smoothed[k] + (next - smoothed[k]) * double(t - centres[k]) / step;
        }
        return local;
    }

    /// The input frame of the curve's peak nearest a beat of the chain, which may sit a frame or two beside it where
    /// the spacing pulls, placed between the curve's frames by a parabola through the peak.
    int32_t PeakNear(const std::vector<float>& curve, int frame) const {
        const int count = int(curve.size());
        int peak = frame;
        for (int i = std::max(1, frame - PeakReach); i <= std::min(count - 2, frame + PeakReach); ++i)
            if (curve[size_t(i)] > curve[size_t(peak)]) peak = i;
        // Highest at the reach's edge is a slope, not a peak: a beat that no onset marks, where the chain's spacing
        // alone has put it, stays there.
        if (peak >= 1 && peak + 1 < count && curve[size_t(peak + (peak > frame ? 1 : -1))] > curve[size_t(peak)])
            peak = frame;
        double shift = 0;
        if (peak >= 1 && peak + 1 < count) {
            const double left = curve[size_t(peak - 1)], centre = curve[size_t(peak)], right = curve[size_t(peak + 1)];
            const double bend = left - 2 * centre + right;
            if (bend < 0) shift = std::clamp(0.5 * (left - right) / bend, -0.5, 0.5);
        }
        return int32_t(std::lround((peak + shift) * FHop));
    }

    /// Moves an onset of the flux to the sharpest rise of slope energy near it.
    int32_t RefineToAttack(int frame) const {
        const int centre = int(int64_t(frame) * FHop / SlopeBlock);
        const int reach = std::max(1, int(AttackReachSeconds * FRate / SlopeBlock));
        int best = -1;
        double bestRise = 0;
        for (int b = std::max(0, centre - reach); b <= centre + reach && b < int(FSlope.size()); ++b) {
            double before = 0;
            for (int j = 1; j <= 4; ++j) before += b - j >= 0 ? FSlope[size_t(b - j)] : 0;
            const double rise = FSlope[size_t(b)] / (before / 4 + 1e-9);
            if (FSlope[size_t(b)] > 1e-9 && rise > bestRise) bestRise = rise, best = b;
        }
        return best >= 0 ? best * SlopeBlock : frame * FHop;
    }

    /// Gives each beat the tempo of a line through its neighbours, and answers their mean.
    double LocalTempi() {
        const int count = int(FBeats.size());
        if (count < 2) return count == 1 ? FTempo : 0;
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            const int from = std::max(0, i - TempoNeighbours), to = std::min(count - 1, i + TempoNeighbours);
            double meanIndex = 0, meanFrame = 0;
            for (int j = from; j <= to; ++j) meanIndex += j, meanFrame += FBeats[size_t(j)].Frame;
            meanIndex /= to - from + 1;
            meanFrame /= to - from + 1;
            double covariance = 0, variance = 0;
            for (int j = from; j <= to; ++j) {
                covariance += (j - meanIndex) * (FBeats[size_t(j)].Frame - meanFrame);
                variance += (j - meanIndex) * (j - meanIndex);
            }
            const double framesPerBeat = covariance / variance;
            FBeats[size_t(i)].Tempo = framesPerBeat > 0 ? float(60.0 * FRate / framesPerBeat) : 0;
            sum += FBeats[size_t(i)].Tempo;
        }
        return sum / count;
    }

    double FluxNear(const std::vector<float>& flux, int32_t frame) const {
        const int centre = frame / FHop;
        double best = 0;
        for (int i = std::max(0, centre - 3); i <= centre + 6 && i < int(flux.size()); ++i)
            best = std::max<double>(best, flux[size_t(i)]);
        return best;
    }

    /// What the onsets are found in: the whole spectrum's flux and, as much again, that of the bass, so that a soft
    /// kick under bright hats is an onset too.
    std::vector<float> OnsetPeaksCurve() const {
        std::vector<float> curve = Normalised(FFlux);
        const std::vector<float> bass = Normalised(FBassFlux);
        if (curve.empty() || bass.empty()) return curve.empty() ? bass : curve;
        for (size_t i = 0; i < curve.size(); ++i) curve[i] += bass[i];
        return curve;
    }

    /// A curve less its local mean, without its negative part, and scaled to a unit deviation.
    std::vector<float> Normalised(const std::vector<float>& flux) const {
        const int count = int(flux.size());
        auto values = std::vector<float>(size_t(count));
        const int reach = int(FramesPerSecond() / 4);
        double sum = 0;
        int in = 0;
        for (int i = 0; i < count + reach; ++i) {
            if (i < count) sum += flux[size_t(i)], ++in;
            if (i - 2 * reach - 1 >= 0) sum -= flux[size_t(i - 2 * reach - 1)], --in;
            const int at = i - reach;
            if (at >= 0 && at < count) values[size_t(at)] = std::max(flux[size_t(at)] - float(sum / in), 0.0f);
        }
        double square = 0;
        for (float v : values) square += double(v) * v;
        const double deviation = std::sqrt(square / std::max(count, 1));
        if (deviation < 1e-6) return {};
        for (float& v : values) v = float(v / deviation);
        return values;
    }

    /// The curve's peaks well above its neighbourhood, placed at their attacks.
    void FindOnsets() {
        FOnsets.clear();
        const std::vector<float> curve = OnsetPeaksCurve();
        const int gap = int(0.05 * FramesPerSecond());
        int lastPeak = -gap;
        for (int i = 0; i < int(curve.size()); ++i) {
            const float v = curve[size_t(i)];
            if (v < 1.5f || i - lastPeak < gap) continue;
            bool highest = true;
            for (int j = std::max(0, i - gap); j <= std::min(int(curve.size()) - 1, i + gap) && highest; ++j)
                highest = curve[size_t(j)] < v || (curve[size_t(j)] == v && j >= i);
            if (!highest) continue;
            const int32_t frame = RefineToAttack(i);
            if (frame >= FInputFrames) break;
            FOnsets.push_back({frame, v, {0, 0}});
            lastPeak = i;
        }
    }

    struct TBand {
        int First = 1;
        std::vector<float> Weights;
    };

    int FRate, FChannels;
    int FOrder, FSize, FHop, FLowBins = 1, FBassBins = 1;
    TFourier FFourier;
    TFloats FWindow, FFrame, FSpectrum, FPrevious, FPreviousLow, FRing;
    std::vector<TBand> FBands;
    std::vector<float> FBandLevels;
    int FRingPos = 0, FUntilFrame = 0;
    float FLastValue = 0;
    double FBlockEnergy = 0;
    int FBlockFill = 0;
    int64_t FInputFrames = 0;
    bool FReady = false;
    double FTempo = 0;
    /// Per frame: the spectral flux, the low and bass flux, the method's onset strength and the snare's; per block, the
    /// slope.
    std::vector<float> FFlux, FLowFlux, FBassFlux, FStrength, FSnareStrength, FSlope;
    /// The first mel band of the snare's strength.
    size_t FSnareBand = 0;
    std::vector<THalvernOnset> FOnsets;
    std::vector<THalvernBeat> FBeats;
};

} // namespace

IBeatTracker* Auftakt_CreateInstance(uint32_t rate, uint32_t channels) {
    if (rate < 4000 || rate > 768000 || channels < 1 || channels > 8) return nullptr;
    try {
        return new TBeatTracker(int(rate), int(channels));
    } catch (...) {
        return nullptr;
    }
}
