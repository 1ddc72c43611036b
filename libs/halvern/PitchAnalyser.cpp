// The pitch analyser. Each frame's period comes from the cumulative mean normalised difference of the signal with
// itself (its correlation taken by FFT), refined by a parabola; runs of voiced frames that keep within half a
// semitone of their median become note segments.

#include "halvern/Buffers.h"
#include "halvern/Fourier.h"
#include "halvern/Halvern.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace halvern;

namespace {

constexpr double LowestHz = 30, HighestHz = 4000;
// A dip below the first value is taken at once as the period; failing that, the deepest dip still
// counts if it is below the second.
constexpr float VoicedThreshold = 0.15f, UnvoicedThreshold = 0.35f;
/// Quieter frames are silence.
constexpr float SilenceRms = 1e-3f;
constexpr float NoteTolerance = 0.5f;
constexpr double ShortestNoteSeconds = 0.06;
/// Unvoiced frames that a note may span, such as a glitch.
constexpr int AllowedGap = 2;

// Carries the caller's block length to the creation of an analyser, which copies the number and
// keeps no pointer to the marks.
class TPitchMarks final : public IPitchMarks {
public:
    void Release() override { delete this; }
    void SetBlockLength(int32_t frames) override { BlockLength = std::clamp(frames, 256, 1 << 20); }

    int BlockLength = 8192;
};

struct TPitchFrame {
    float Pitch = 0; ///< MIDI number; 0 when unvoiced.
    float Strength = 0;
};

// `Process` gathers mono samples and turns each stretch of two windows into one pitch frame;
// `Finish` groups the frames so far into notes, which `GetSegments` and `TuningOffset` then read.
// Before `Finish` there are no segments and the tuning is 0. No call takes a lock, so calls on one
// analyser must not overlap.
class TPitchAnalyser final : public IPitchAnalyser {
public:
    TPitchAnalyser(int blockLength, float rate, int channels)
        : FRate(rate), FChannels(channels), FBlockLength(blockLength) {
        // A power of two that holds a whole period of the lowest pitch. At a rate of 48000 that
        // period is 1600 samples, so the window is 2048, the hop 512 and the longest lag 1601.
        FWindow = 1;
        while (FWindow < rate / LowestHz + 2) FWindow *= 2;
        // Kept two below the window so that a lag's right-hand neighbour, which the parabolas
        // read, still lies inside the arrays of `FWindow` entries.
        FLongestPeriod = std::min(int(std::ceil(rate / LowestHz)) + 1, FWindow - 2);
        FShortestPeriod = std::max(2, int(rate / HighestHz));
        FHop = FWindow / 4;
        // The transform is circular. A sample of the first window meets one up to a lag later,
        // still inside the two windows of signal, so with four windows of room no product wraps
        // round into a lag that is used.
        int order = 0;
        while ((1 << order) < 4 * FWindow) ++order;
        FFourier = std::make_unique<TFourier>(order);
        FSize = 1 << order;
        // A frame needs two windows, and `AnalyseReady` leaves less than that behind, so `Process`
        // finds room on every turn and its loop ends however long the caller's block is.
        FBuffer.Resize(size_t(2 * FWindow + std::max(blockLength, FHop)));
        FSignal.Resize(size_t(FSize));
        FHead.Resize(size_t(FSize));
        FSpectrum.Resize(size_t(FSize));
        FHeadSpectrum.Resize(size_t(FSize));
        FDifference.resize(size_t(FWindow));
        FRaw.resize(size_t(FWindow));
        FSquares.resize(size_t(2 * FWindow + 1));
        // Holds the frames of ten minutes of input before the list has to grow.
        FFrames.reserve(size_t(600 * rate / FHop));
    }

    void Release() override { delete this; }

    void Process(float** channels, int32_t frames) override {
        if (!channels || frames <= 0) return;
        try {
            for (int done = 0; done < frames;) {
                const int room = int(FBuffer.Size()) - FFilled;
                const int count = std::min(frames - done, room);
                for (int i = 0; i < count; ++i) {
                    float mono = 0;
                    for (int c = 0; c < FChannels; ++c) mono += SafeInput(channels[c][done + i]);
                    FBuffer[size_t(FFilled + i)] = mono / float(FChannels);
                }
                FFilled += count;
                done += count;
                AnalyseReady();
            }
        } catch (...) {}
    }

    // Answers 0 on success and 1 on failure. Samples short of a last pair of windows give no
    // frame. The frames are kept, so calling this again after more input segments everything from
    // the start.
    int32_t Finish() override {
        try {
            MakeSegments();
            return 0;
        } catch (...) {
            return 1;
        }
    }

    // The array stays the analyser's own: the pointer holds until the next `Finish` or `Release`.
    int32_t GetSegments(THalvernSegment** segments) override {
        if (segments) *segments = FSegments.empty() ? nullptr : FSegments.data();
        return int32_t(FSegments.size());
    }

    float TuningOffset() override { return FTuning; }

private:
    /// Analyses every frame whose samples are all there, and drops what no frame needs any more.
    void AnalyseReady() {
        int first = 0;
        while (first + 2 * FWindow <= FFilled) {
            FFrames.push_back(AnalyseFrame(FBuffer.Data() + first));
            first += FHop;
        }
        // The ranges may overlap; copying from the front is right here because the target lies
        // before the source.
        std::copy(FBuffer.Data() + first, FBuffer.Data() + FFilled, FBuffer.Data());
        FFilled -= first;
    }

    // Reads two windows of samples from `x`. Silence, a signal without a clear enough dip and a
    // pitch out of range all answer an empty frame, whose pitch of 0 means unvoiced.
    TPitchFrame AnalyseFrame(const float* x) {
        // Correlation of the first window with the signal, for every lag below the window.
        std::fill_n(FSignal.Data(), FSize, 0.0f);
        std::fill_n(FHead.Data(), FSize, 0.0f);
        std::copy_n(x, 2 * FWindow, FSignal.Data());
        std::copy_n(x, FWindow, FHead.Data());
        FFourier->Forward(FSignal.Data(), FSpectrum.Data());
        FFourier->Forward(FHead.Data(), FHeadSpectrum.Data());
        // The spectrum is packed as reals: the first and last entries are the purely real ends,
        // with each bin between them a real and imaginary pair at 2k - 1 and 2k. The ends
        // therefore multiply as plain numbers.
        FSpectrum[0] *= FHeadSpectrum[0];
        FSpectrum[size_t(FSize - 1)] *= FHeadSpectrum[size_t(FSize - 1)];
        for (int k = 1; k < FSize / 2; ++k) {
            const float re = FSpectrum[size_t(2 * k - 1)], im = FSpectrum[size_t(2 * k)];
            // The head's imaginary part is negated because multiplying by the conjugate gives a
            // correlation; without the sign it would be a convolution.
            const float hr = FHeadSpectrum[size_t(2 * k - 1)], hi = -FHeadSpectrum[size_t(2 * k)];
            FSpectrum[size_t(2 * k - 1)] = re * hr - im * hi;
            FSpectrum[size_t(2 * k)] = re * hi + im * hr;
        }
        FFourier->Inverse(FSpectrum.Data(), FSignal.Data(), 1.0f / float(FSize));

        FSquares[0] = 0;
        // Running sums give the energy of any stretch by one subtraction: samples 3 to 7 hold
        // `FSquares[8] - FSquares[3]`. They are doubles so that small differences of large sums
        // survive.
        for (int i = 0; i < 2 * FWindow; ++i) FSquares[size_t(i + 1)] = FSquares[size_t(i)] + double(x[i]) * x[i];
        const double energy = FSquares[size_t(FWindow)];
        if (std::sqrt(energy / FWindow) < SilenceRms) return {};

        // The cumulative mean normalised difference.
        double sum = 0;
        FDifference[0] = 1;
        for (int lag = 1; lag <= FLongestPeriod; ++lag) {
            const double shifted = FSquares[size_t(lag + FWindow)] - FSquares[size_t(lag)];
            // The sum of (x[i] - x[i + lag])² over the window, multiplied out into two energies
            // and the correlation. Rounding can take it just below 0, hence the floor.
            const double d = std::max(energy + shifted - 2 * double(FSignal[size_t(lag)]), 0.0);
            sum += d;
            FRaw[size_t(lag)] = d;
            // The difference over its own mean for lags 1 to this one. It starts at 1, so small
            // lags, where any signal resembles itself, do not pass for a period. While nothing has
            // differed the sum is 0 and the value stays 1.
            FDifference[size_t(lag)] = float(sum > 0 ? d * lag / sum : 1);
        }
        int best = -1;
        // The first dip that is deep enough wins, followed down to its bottom, and not the deepest
        // one: multiples of the period dip as well, and taking one of those would answer an octave
        // or more too low.
        for (int lag = FShortestPeriod; lag < FLongestPeriod; ++lag)
            if (FDifference[size_t(lag)] < VoicedThreshold) {
                while (lag + 1 < FLongestPeriod && FDifference[size_t(lag + 1)] < FDifference[size_t(lag)]) ++lag;
                best = lag;
                break;
            }
        if (best < 0) {
            best = FShortestPeriod;
            for (int lag = FShortestPeriod; lag < FLongestPeriod; ++lag)
                if (FDifference[size_t(lag)] < FDifference[size_t(best)]) best = lag;
            if (FDifference[size_t(best)] >= UnvoicedThreshold) return {};
        }
        // A parabola through the dip and its neighbours.
        double period = best;
        if (best > 1 && best + 1 <= FLongestPeriod) {
            const double a = FDifference[size_t(best - 1)], b = FDifference[size_t(best)],
                         c = FDifference[size_t(best + 1)];
            // Neighbours of 0.2 and 0.16 about a dip of 0.1 give a curvature of 0.16 and an offset
            // of 0.125, so lag 100 becomes 100.125. A flat or inverted curve leaves the lag as it
            // is.
            const double curvature = a - 2 * b + c;
            if (curvature > 0) period += std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5);
        }
        // Many periods on, the same error in the lag is a smaller part of one period.
        if (const int periods = int(FLongestPeriod / period); periods >= 2) {
            // With a longest lag of 1601, a period of 100.125 fits 15 times and the centre is
            // 1502. The dip is sought two lags either way, and an error of 0.1 there is under
            // 0.007 of a lag once divided by 15.
            const int centre = int(std::lround(periods * period));
            int lag = centre;
            for (int l = std::max(centre - 2, 2); l <= std::min(centre + 2, FLongestPeriod - 1); ++l)
                if (FRaw[size_t(l)] < FRaw[size_t(lag)]) lag = l;
            // At the longest lag itself there is no right-hand neighbour, so the first estimate of
            // the period stands.
            if (lag > 1 && lag < FLongestPeriod) {
                const double a = FRaw[size_t(lag - 1)], b = FRaw[size_t(lag)], c = FRaw[size_t(lag + 1)];
                const double curvature = a - 2 * b + c;
                const double offset = curvature > 0 ? std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5) : 0;
                period = (lag + offset) / periods;
            }
        }
        const double hz = FRate / period;
        // The lags searched reach a little past the range: at 44100 the shortest is 11, which
        // would be 4009 Hz.
        if (hz < LowestHz || hz > HighestHz) return {};
        // 440 Hz is 69, and the lowest pitch let through is about 22.5, so a voiced frame cannot
        // be mistaken for the unvoiced 0. The strength is the level, lowered as the dip gets
        // shallower.
        return {float(69 + 12 * std::log2(hz / 440)),
                float(std::sqrt(energy / FWindow) * (1 - FDifference[size_t(best)]))};
    }

    /// The frame's place in the input: the middle of its first window.
    int32_t FrameToInput(size_t frame) const { return int32_t(frame * size_t(FHop) + size_t(FWindow / 2)); }

    // Walks the frames once with one open note: `pitches` holds its accepted frames, `start` its
    // first and `lastVoiced` its latest. An empty `pitches` means that no note is open.
    void MakeSegments() {
        FSegments.clear();
        // At 48000 a hop is 512, so 0.06 seconds are 5.625 hops and a note needs 6 accepted
        // frames. Gaps and strays it spans do not count.
        const size_t shortest = size_t(std::ceil(ShortestNoteSeconds * FRate / FHop));
        size_t start = 0;
        std::vector<float> pitches;
        const auto close = [&](size_t end) {
            // `end` is one past the last voiced frame.
            if (end > start && pitches.size() >= shortest) {
                std::vector<float> sorted = pitches;
                std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
                double strength = 0;
                // Spanned frames are averaged in too, so unvoiced ones, with a strength of 0,
                // weaken the note.
                for (size_t i = start; i < end; ++i) strength += FFrames[i].Strength;
                strength /= double(end - start);
                THalvernSegment segment{};
                segment.Pitch = sorted[sorted.size() / 2];
                segment.Strength = float(strength);
                // Half a hop either side of the frames' centres, so that notes on adjacent frames
                // meet without overlapping: with a window of 2048, frame 10 covers 5888 to 6399
                // and frame 11 starts at 6400.
                segment.Start = FrameToInput(start) - FHop / 2;
                segment.End = FrameToInput(end - 1) + FHop / 2 - 1;
                segment.Start = std::max(segment.Start, 0);
                // Length times strength: 24000 samples at 0.1 weigh 2400000. The cap keeps the
                // product within 32 bits.
                segment.Weight = int32_t(std::min((segment.End - segment.Start + 1) * strength * 1000, 2e9));
                FSegments.push_back(segment);
            }
            pitches.clear();
        };
        int gap = 0;
        size_t lastVoiced = 0;
        for (size_t i = 0; i < FFrames.size(); ++i) {
            const TPitchFrame& frame = FFrames[i];
            if (frame.Pitch == 0) {
                // The third unvoiced frame in a row ends the note, at its last voiced frame and
                // not after the gap.
                if (!pitches.empty() && ++gap > AllowedGap) close(lastVoiced + 1), gap = 0;
                continue;
            }
            gap = 0;
            if (!pitches.empty()) {
                std::vector<float> sorted = pitches;
                std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
                const bool jumps = std::abs(frame.Pitch - sorted[sorted.size() / 2]) > NoteTolerance;
                // A single stray frame does not end a note; two in a row do.
                const bool nextJumps = i + 1 < FFrames.size() && FFrames[i + 1].Pitch != 0 &&
                                       std::abs(FFrames[i + 1].Pitch - sorted[sorted.size() / 2]) > NoteTolerance;
                // With a median of 60, a frame at 60.7 followed by 60.1 is skipped, but followed
                // by 62 it ends the note. `close` empties `pitches`, so the same frame then opens
                // the next note below.
                if (jumps && (nextJumps || i + 1 == FFrames.size()))
                    close(lastVoiced + 1);
                else if (jumps)
                    continue;
            }
            if (pitches.empty()) start = i;
            pitches.push_back(frame.Pitch);
            lastVoiced = i;
        }
        if (!pitches.empty()) close(lastVoiced + 1);

        // How far the notes lie from the tempered scale, weighed by their weights.
        double offset = 0, weights = 0;
        for (const THalvernSegment& segment : FSegments) {
            offset += (segment.Pitch - std::round(segment.Pitch)) * double(segment.Weight);
            weights += segment.Weight;
        }
        // Pitches of 60.2 and 64.9 with weights 3 and 1 lie 0.2 above and 0.1 below their notes,
        // which gives (0.6 - 0.1) / 4 = 0.125 semitones.
        FTuning = weights > 0 ? float(offset / weights) : 0;
    }

    float FRate;
    int FChannels, FBlockLength;
    int FWindow, FLongestPeriod, FShortestPeriod, FHop, FSize;
    std::unique_ptr<TFourier> FFourier;
    TFloats FBuffer, FSignal, FHead, FSpectrum, FHeadSpectrum;
    // Samples waiting in `FBuffer`, which starts at the first sample of the next frame.
    int FFilled = 0;
    std::vector<float> FDifference;
    std::vector<double> FSquares, FRaw;
    std::vector<TPitchFrame> FFrames;
    std::vector<THalvernSegment> FSegments;
    float FTuning = 0;
};

} // namespace

IPitchMarks* SolPitchAn_CreatePitchMarks() {
    try {
        return new TPitchMarks;
    } catch (...) {
        return nullptr;
    }
}

IPitchAnalyser* SolPitchAn_CreateInstance(IPitchMarks* marks, float rate, uint32_t channels) {
    // Written as a negation so that a rate that is not a number is refused too.
    if (!(rate >= 4000 && rate <= 768000) || channels < 1 || channels > 8) return nullptr;
    try {
        // Null marks, or marks of another class, fall back to the default length.
        const auto* own = dynamic_cast<TPitchMarks*>(marks);
        const int blockLength = own ? own->BlockLength : 8192;
        return new TPitchAnalyser(blockLength, rate, int(channels));
    } catch (...) {
        return nullptr;
    }
}
