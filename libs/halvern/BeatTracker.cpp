// The beat tracker. It hears the input three ways: as a spectral-flux onset curve, which finds every attack; as the
// rise of its loudness, whole and in the bass, which weighs each attack by how loud it is; and as the energy of its
// slope in short blocks. The tempo comes from the loudness curve's autocorrelation, combed over four multiples of the
// period and weighed towards moderate tempi; the beats come from dynamic programming over the same curve (which
// follows a drifting tempo), each then moved to the attack in the slope energy. Each beat's tempo is that of a line
// through its neighbours.

#include "halvern/Buffers.h"
#include "halvern/Fourier.h"
#include "halvern/Halvern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace halvern;

namespace {

constexpr int ReferenceOrder = 10; ///< 1024 points at 44.1 kHz.
constexpr int ReferenceHop = 128;
constexpr int SlopeBlock = 32;
constexpr double FirstEstimateSeconds = 10;
constexpr double MaximumTempo = 240;
/// How strongly the grid keeps to the period against the onsets.
constexpr double Tightness = 100;
constexpr int TempoNeighbours = 4;
/// Loudness grows as this power of a frame's energy: a quiet burst between the beats counts for little beside a kick
/// or a snare, however wide its spectrum.
constexpr double LoudnessPower = 0.4;
/// How much the bass's loudness adds to the whole's: enough that bright hats between the beats do not make beats of
/// their own, little enough that a snare without body still does.
constexpr float BassLoudnessShare = 1.0f / 3;
/// A rise of loudness is heard above the loudest frame of this long before it: longer than the swell of two
/// partials 40 Hz or more apart, shorter than the gap between two hits.
constexpr double RecentLoudnessSeconds = 0.025;
/// How much the comb holds against the lags between its teeth. A kick and a snare of unequal strength correlate more
/// at two beats than at one, so a tempo half the true one must pay well for the beats between its own.
constexpr double BetweenTeeth = 0.4;
/// The spread, in octaves about 120 BPM, of the preference for moderate tempi.
constexpr double PreferenceOctaves = 2;
/// Beats with less than this share of the others' bass are between the beats.
constexpr double SilentBassShare = 0.2;
/// A comb's period whose thirds each hold this share of it has an even pulse under it.
constexpr double EvenPulseShare = 0.5;
/// Two pulses that hold this much more than three make the beat; a triplet feel holds less.
constexpr double BinaryShare = 1.05;

class TBeatTracker final : public IBeatTracker {
public:
    TBeatTracker(int rate, int channels)
        : FRate(rate), FChannels(channels), FScale(rate > 64000   ? 2
                                                   : rate < 30000 ? 0.5
                                                                  : 1),
          FOrder(ReferenceOrder + (rate > 64000 ? 1 : 0) - (rate < 30000 ? 1 : 0)), FSize(1 << FOrder),
          FHop(int(ReferenceHop * FScale)), FFourier(FOrder), FWindow(FSize), FFrame(FSize), FSpectrum(FSize),
          FPrevious(FSize / 2 + 1), FRing(FSize) {
        for (int n = 0; n < FSize; ++n)
            FWindow[size_t(n)] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / FSize));
        FLowBins = std::max(1, int(150.0 * FSize / rate));
        FBassBins = std::max(1, int(500.0 * FSize / rate));
        FRecentFrames =
            std::clamp(int(std::lround(RecentLoudnessSeconds * rate / FHop)), 1, int(FRecentLoudness.size()));
        FPreviousLow.Resize(size_t(FLowBins + 1));
        // A minute of curve and slope energy before anything grows.
        FFlux.reserve(size_t(60 * rate / FHop));
        FLowFlux.reserve(FFlux.capacity());
        FBassFlux.reserve(FFlux.capacity());
        FLoudness.reserve(FFlux.capacity());
        FBassLoudness.reserve(FFlux.capacity());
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
            FEnded = true;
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
            KeepBeatsWithBass();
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
                sum += LowFluxNear(FBeats[i].Frame);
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
        FRingPos = (FRingPos + 1) % FSize;
        if (--FUntilFrame == 0) {
            MakeFrame();
            FUntilFrame = FHop;
        }
    }

    void MakeFrame() {
        for (int n = 0; n < FSize; ++n) FFrame[size_t(n)] = FRing[size_t((FRingPos + n) % FSize)] * FWindow[size_t(n)];
        FFourier.Forward(FFrame.Data(), FSpectrum.Data());
        double flux = 0, low = 0, bass = 0, energy = 0, bassEnergy = 0;
        for (int k = 1; k < FSize / 2; ++k) {
            const float re = FSpectrum[size_t(2 * k - 1)], im = FSpectrum[size_t(2 * k)];
            const double power = double(re) * re + double(im) * im;
            energy += power;
            if (k <= FBassBins) bassEnergy += power;
            // The logarithm hears a quiet attack as well as a loud one: the onsets want both.
            const float level = std::log1p(100 * std::sqrt(re * re + im * im));
            const float rise = std::max(level - FPrevious[size_t(k)], 0.0f);
            FPrevious[size_t(k)] = level;
            flux += rise;
            // The kick stands out by its level, which the logarithm would hide.
            if (k <= FLowBins) {
                const float magnitude = std::sqrt(re * re + im * im);
                low += std::max(magnitude - FPreviousLow[size_t(k)], 0.0f);
                FPreviousLow[size_t(k)] = magnitude;
            }
            if (k <= FBassBins) bass += rise;
        }
        FFlux.push_back(float(flux));
        FLowFlux.push_back(float(low));
        FBassFlux.push_back(float(bass));
        const double loudness = std::pow(energy, LoudnessPower), bassLoudness = std::pow(bassEnergy, LoudnessPower);
        // A rise counts above the loudest of the last frames: where a steady chord plays, partials some tens of hertz
        // apart swell and fade in a frame's energy many times a second.
        double recent = 0, recentBass = 0;
        for (int j = 0; j < FRecentFrames; ++j) {
            recent = std::max(recent, FRecentLoudness[size_t(j)]);
            recentBass = std::max(recentBass, FRecentBassLoudness[size_t(j)]);
        }
        FLoudness.push_back(float(std::max(loudness - recent, 0.0)));
        FBassLoudness.push_back(float(std::max(bassLoudness - recentBass, 0.0)));
        FRecentLoudness[size_t(FRecentHead)] = loudness;
        FRecentBassLoudness[size_t(FRecentHead)] = bassLoudness;
        FRecentHead = (FRecentHead + 1) % FRecentFrames;
    }

    double FramesPerSecond() const { return double(FRate) / FHop; }

    /// The onset curve: the whole spectrum's flux and, as much again, that of the bass, so that a soft kick under
    /// bright hats is an onset too.
    std::vector<float> Normalised() const {
        std::vector<float> curve = Normalised(FFlux);
        const std::vector<float> bass = Normalised(FBassFlux);
        if (curve.empty() || bass.empty()) return curve.empty() ? bass : curve;
        for (size_t i = 0; i < curve.size(); ++i) curve[i] += bass[i];
        return curve;
    }

    /// What the tempo and the beats are heard in: the rise of loudness, where kicks and snares stand above the hats
    /// between them, and a share of the bass's, where the beat lives when the hats are bright. A flux of log
    /// magnitudes would not do: a short burst of noise rises in every bin, the bass's too, as far as a kick does.
    std::vector<float> TempoCurve() const {
        std::vector<float> curve = Normalised(FLoudness);
        const std::vector<float> bass = Normalised(FBassLoudness);
        if (curve.empty() || bass.empty()) return curve.empty() ? bass : curve;
        for (size_t i = 0; i < curve.size(); ++i) curve[i] += BassLoudnessShare * bass[i];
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

    /// The tempo with the strongest comb of autocorrelation, from `minimumTempo` up; 0 for silence.
    double EstimateTempo(double minimumTempo) const {
        const std::vector<float> curve = TempoCurve();
        if (curve.size() < 16) return 0;
        const double fps = FramesPerSecond();
        const int maxLag = std::min(int(4 * 60 * fps / minimumTempo) + 2, int(curve.size()) - 1);
        auto correlation = std::vector<double>(size_t(maxLag + 1));
        for (int lag = 1; lag <= maxLag; ++lag) {
            double sum = 0;
            for (size_t i = size_t(lag); i < curve.size(); ++i) sum += double(curve[i]) * curve[i - size_t(lag)];
            correlation[size_t(lag)] = sum / double(curve.size() - size_t(lag));
        }
        const auto at = [&](double lag) {
            const int whole = int(lag);
            if (whole < 1 || whole + 1 > maxLag) return 0.0;
            const double fraction = lag - whole;
            return correlation[size_t(whole)] * (1 - fraction) + correlation[size_t(whole + 1)] * fraction;
        };
        const auto score = [&](double bpm) {
            const double period = 60 * fps / bpm;
            double comb = 0;
            // Each tooth less a share of the lag halfway before it: a tempo half the true one finds the beats
            // between its own, and is marked down for them.
            for (int m = 1; m <= 4; ++m) comb += (at(m * period) - BetweenTeeth * at((m - 0.5) * period)) / m;
            const double octaves = std::log2(bpm / 120) / PreferenceOctaves;
            return comb * std::exp(-0.5 * octaves * octaves);
        };
        double best = 0, bestScore = -1;
        for (double bpm = minimumTempo; bpm <= MaximumTempo; bpm += 0.25)
            if (const double s = score(bpm); s > bestScore) bestScore = s, best = bpm;
        if (bestScore <= 0) return 0;
        for (double step = 0.1; step > 0.001; step /= 4)
            for (const double bpm : {best - step, best + step})
                if (const double s = score(bpm); s > bestScore) bestScore = s, best = bpm;
        // Off-beats as loud as the beats make an even pulse of half beats. Its third multiple escapes the penalty
        // between the teeth that its second (the true beat) pays for the off-beats, so a tempo two thirds of the
        // true one can win. Where the comb's period holds a pulse of thirds and two of them hold clearly more than
        // three, the beat is two pulses long.
        const double period = 60 * fps / best, third = period / 3;
        const bool pulse = std::min(at(third), at(2 * third)) > EvenPulseShare * at(period);
        if (pulse && at(2 * third) > BinaryShare * at(period) && 1.5 * best <= MaximumTempo) best *= 1.5;
        return best;
    }

    /// Dynamic programming: each frame's best chain of beats ending there, each step near the period.
    void TrackBeats(double tempo) {
        const std::vector<float> curve = TempoCurve();
        const int count = int(curve.size());
        if (count == 0) return;
        const double period = 60 * FramesPerSecond() / tempo;
        auto chain = std::vector<double>(size_t(count));
        std::vector<int> back(size_t(count), -1);
        const int nearest = std::max(1, int(std::lround(period / 2))), farthest = int(std::lround(2 * period));
        auto penalty = std::vector<double>(size_t(farthest + 1));
        for (int d = nearest; d <= farthest; ++d) penalty[size_t(d)] = Tightness * std::pow(std::log(d / period), 2);
        for (int t = 0; t < count; ++t) {
            double bestPrior = 0;
            int from = -1;
            for (int tau = std::max(0, t - farthest); tau <= t - nearest; ++tau) {
                const double value = chain[size_t(tau)] - penalty[size_t(t - tau)];
                if (from < 0 || value > bestPrior) bestPrior = value, from = tau;
            }
            chain[size_t(t)] = curve[size_t(t)] + (from >= 0 ? std::max(bestPrior, 0.0) : 0);
            back[size_t(t)] = from >= 0 && bestPrior > 0 ? from : -1;
        }
        // The last beat is the best chain's end within the last period.
        int last = count - 1;
        for (int t = std::max(0, count - int(period)); t < count; ++t)
            if (chain[size_t(t)] > chain[size_t(last)]) last = t;
        std::vector<int> frames;
        for (int t = last; t >= 0; t = back[size_t(t)]) frames.push_back(t);
        std::reverse(frames.begin(), frames.end());
        // A chain may run on past the last attack, or begin before the first.
        std::vector<float> strengths;
        for (const int frame : frames) strengths.push_back(curve[size_t(frame)]);
        std::nth_element(strengths.begin(), strengths.begin() + strengths.size() / 2, strengths.end());
        const float weak = strengths[strengths.size() / 2] / 4;
        while (!frames.empty() && curve[size_t(frames.back())] < weak) frames.pop_back();
        while (!frames.empty() && curve[size_t(frames.front())] < weak) frames.erase(frames.begin());
        for (const int frame : frames) FBeats.push_back({RefineToAttack(frame), 0});
        // Frames past the input are only the windows running out.
        while (!FBeats.empty() && FBeats.back().Frame >= FInputFrames) FBeats.pop_back();
    }

    /// Moves a beat of the curve to the sharpest rise of slope energy near it.
    int32_t RefineToAttack(int frame) const {
        const int centre = frame * FHop / SlopeBlock;
        const int reach = int(0.03 * FRate / SlopeBlock);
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

    /// A grid at twice the tempo puts every other beat on the hats between kicks and snares, where the bass is
    /// silent: those beats go, and the grid keeps the ones that the bass plays.
    void KeepBeatsWithBass() {
        if (FBeats.size() < 8) return;
        std::array<double, 2> sums{};
        for (size_t i = 0; i < FBeats.size(); ++i) sums[i % 2] += FluxNear(FBassFlux, FBeats[i].Frame);
        const size_t strong = sums[1] > sums[0] ? 1 : 0;
        if (!(sums[1 - strong] < SilentBassShare * sums[strong])) return;
        std::vector<THalvernBeat> kept;
        for (size_t i = strong; i < FBeats.size(); i += 2) kept.push_back(FBeats[i]);
        FBeats = std::move(kept);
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

    double LowFluxNear(int32_t frame) const { return FluxNear(FLowFlux, frame); }

    double FluxNear(const std::vector<float>& flux, int32_t frame) const {
        const int centre = frame / FHop;
        double best = 0;
        for (int i = std::max(0, centre - 3); i <= centre + 6 && i < int(flux.size()); ++i)
            best = std::max<double>(best, flux[size_t(i)]);
        return best;
    }

    /// The curve's peaks well above its neighbourhood, placed at their attacks.
    void FindOnsets() {
        FOnsets.clear();
        const std::vector<float> curve = Normalised();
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

    int FRate, FChannels;
    double FScale;
    int FOrder, FSize, FHop, FLowBins = 1, FBassBins = 1;
    TFourier FFourier;
    TFloats FWindow, FFrame, FSpectrum, FPrevious, FPreviousLow, FRing;
    int FRingPos = 0, FUntilFrame = 0;
    float FLastValue = 0;
    double FBlockEnergy = 0;
    int FBlockFill = 0;
    int64_t FInputFrames = 0;
    bool FReady = false, FEnded = false;
    double FTempo = 0;
    std::vector<float> FFlux, FLowFlux, FBassFlux, FLoudness, FBassLoudness, FSlope;
    /// The last frames' loudness, whole and in the bass: rings of `FRecentFrames`.
    std::array<double, 64> FRecentLoudness{}, FRecentBassLoudness{};
    int FRecentFrames = 1, FRecentHead = 0;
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
