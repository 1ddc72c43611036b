// Our stretching and tempo detection against other people's: their speed, and what they make of the same material.

#include "../../../tests/analysis/Drums.h"
#include "../../../tests/analysis/Measures.h"
#include "analysis/TempoDetector.h"
#include "analysis/TimeStretcher.h"
#include "support/Benchmark.h"

#include <aubio/aubio.h>
#include <rubberband/RubberBandStretcher.h>

#include <algorithm>

#include <cstdio>
#include <tuple>

namespace kestrin {

namespace {

// In seconds of sound. An untimed run only has to show that the code works, so it gets by with 2.
const int Seconds = IsUntimed() ? 2 : 60;

/// The whole of a stereo signal through the other library, offline, as its own program would do it.
TSignal RubberBand(const TSignal& left, const TSignal& right, double time, double pitch, int options) {
    RubberBand::RubberBandStretcher stretcher(44100, 2, RubberBand::RubberBandStretcher::OptionProcessOffline | options,
                                              time, pitch);
    const size_t frames = left.size();
    const float* channels[] = {left.data(), right.data()};
    stretcher.setExpectedInputDuration(frames);
    // Offline mode makes two passes: the whole input is studied first, then processed. The flag
    // says that this one call holds the end of the input.
    stretcher.study(channels, frames, true);
    TSignal out[2];
    std::vector<float> block[2];
    const auto take = [&] {
        // available() gives 0 when nothing is ready and -1 once the output is finished; either
        // ends the loop.
        for (int available; (available = stretcher.available()) > 0;) {
            block[0].resize(size_t(available));
            block[1].resize(size_t(available));
            float* targets[] = {block[0].data(), block[1].data()};
            stretcher.retrieve(targets, size_t(available));
            for (int c = 0; c < 2; ++c) out[c].insert(out[c].end(), block[c].begin(), block[c].end());
        }
    };
    for (size_t done = 0; done < frames;) {
        const size_t count = std::min<size_t>(4096, frames - done);
        const float* from[] = {left.data() + done, right.data() + done};
        // Moved on before the call, so that the comparison below marks the block that reaches the
        // end as the final one. Without that mark the library would hold back its tail.
        done += count;
        stretcher.process(from, count, done == frames);
        take();
    }
    take();
    // Both channels are fetched and stored, so the work is that of stereo, but the left one is
    // enough for the measurements.
    return out[0];
}

// Runs our stretcher over interleaved sound in one call and returns the result, interleaved as
// well.
TSignal Ours(const TSignal& interleaved, int channels, double time, double pitch, int method) {
    TTimeStretcher stretcher;
    stretcher.Init(256, channels, 44100, method);
    const int frames = int(interleaved.size()) / channels;
    // The stretch is set by the output's length alone, since `time` goes nowhere else: 44100
    // frames at 1.5 ask for 66150. The rounding is done in frames, before multiplying by the
    // channels, so the buffer holds whole frames.
    TSignal out(size_t(std::lround(frames * time)) * channels);
    stretcher.Process(interleaved.data(), out.data(), frames, int(out.size()) / channels, pitch, channels, true);
    return out;
}

/// The other library's tempo tracking, in this process, as its own tempo tool sets it up: windows of 1024 frames
/// every 512. Answers the tempo that the tool would print, the median of the beats' intervals.
double AubioTempo(const TSignal& mono, double rate = 44100) {
    constexpr uint_t Window = 1024, Hop = 512;
    aubio_tempo_t* const tempo = new_aubio_tempo("default", Window, Hop, uint_t(rate));
    fvec_t *const block = new_fvec(Hop), *const beat = new_fvec(1);
    std::vector<double> beats;
    // Feeds whole hops only; a rest shorter than 512 frames is left out.
    for (size_t start = 0; start + Hop <= mono.size(); start += Hop) {
        std::copy_n(mono.data() + start, Hop, block->data);
        aubio_tempo_do(tempo, block, beat);
        // A nonzero value marks a beat within this hop. Its time is then asked for in seconds,
        // which is finer than the hop's own position.
        if (beat->data[0] != 0) beats.push_back(aubio_tempo_get_last_s(tempo));
    }
    del_fvec(beat), del_fvec(block), del_aubio_tempo(tempo);
    std::vector<double> tempi;
    // The comparison keeps a repeated time from dividing by zero. Beats half a second apart give
    // 60 / 0.5 = 120.
    for (size_t i = 1; i < beats.size(); ++i)
        if (beats[i] > beats[i - 1]) tempi.push_back(60 / (beats[i] - beats[i - 1]));
    // Fewer than two usable beats give no interval, and 0 stands for no tempo.
    if (tempi.empty()) return 0;
    // Only the middle element has to be in its place, so a full sort is not needed. With an even
    // count this is the upper of the two middle values: 118 and 122 give 122.
    std::ranges::nth_element(tempi, tempi.begin() + tempi.size() / 2);
    return tempi[tempi.size() / 2];
}

} // namespace

TEST(TimeStretcher, AgainstRubberBand) {
    const TSignal left = Sine(Seconds * 44100, 440), right = Noise(Seconds * 44100);
    TSignal stereo(2 * left.size());
    // A sine with a little noise on the left and plain noise on the right, so the channels differ
    // and hold both tonal and noisy material.
    for (size_t i = 0; i < left.size(); ++i) stereo[2 * i] = left[i] + 0.1f * right[i], stereo[2 * i + 1] = right[i];
    TSignal l(left.size()), r(left.size());
    // The other library takes its channels apart. They are split here, outside the timed calls,
    // from the very samples ours gets, so neither side pays for a conversion.
    for (size_t i = 0; i < left.size(); ++i) l[i] = stereo[2 * i], r[i] = stereo[2 * i + 1];
    PrintRatio(
        "Stretching 60 s of stereo by 1.5 / the other library's faster engine", 2,
        [&] { KeepAlive(Ours(stereo, 2, 1.5, 1, smV3Generic)); },
        [&] { KeepAlive(RubberBand(l, r, 1.5, 1, RubberBand::RubberBandStretcher::OptionEngineFaster)); });
    PrintRatio(
        "Stretching 60 s of stereo by 1.5 / the other library's finer engine", 2,
        [&] { KeepAlive(Ours(stereo, 2, 1.5, 1, smV3Generic)); },
        [&] { KeepAlive(RubberBand(l, r, 1.5, 1, RubberBand::RubberBandStretcher::OptionEngineFiner)); });
}

TEST(TimeStretcher, AccuracyBesideRubberBand) {
    // What follows prints figures and expects nothing, so an untimed run would learn nothing from
    // it.
    if (IsUntimed()) return;
    const TSignal sine = Sine(44100, 440);
    // The last value is the frequency the result should have: stretching leaves 440 Hz alone, and
    // a pitch of 2 doubles it to 880.
    for (const auto& [time, pitch, hz] : {std::tuple{2.0, 1.0, 440.0}, {1.0, 2.0, 880.0}, {10.0, 1.0, 440.0}}) {
        const TSignal ours = Ours(sine, 1, time, pitch, smV3Generic);
        const TSignal theirs = RubberBand(sine, sine, time, pitch, RubberBand::RubberBandStretcher::OptionEngineFiner);
        // Drops an eighth at either end, where the sound starts and stops, and measures the rest:
        // of 88200 samples, the 66150 from 11025 on. The span points into the signal, which must
        // outlive it.
        const auto middle = [](const TSignal& s) { return std::span(s).subspan(s.size() / 8, s.size() * 3 / 4); };
        std::printf("Sine at time %g, pitch %g: ours %+.4f cents %+.3f dB, the finer engine's %+.4f cents %+.3f dB\n",
                    time, pitch, CentsBetween(FrequencyOf(middle(ours), 44100), hz), LevelDifference(middle(ours), 0.5),
                    CentsBetween(FrequencyOf(middle(theirs), 44100), hz), LevelDifference(middle(theirs), 0.5));
    }

    std::vector<int> clicks;
    const TSignal track = ClickTrack(4 * 44100, clicks);
    for (const double time : {0.5, 1.5, 2.0}) {
        // The largest distance of a peak from where its click belongs, in milliseconds. A click at
        // frame 10000 belongs at 15000 when the time is 1.5.
        const auto worst = [&](const TSignal& out) {
            const std::vector<int> peaks = PeaksOf(out);
            // With a click lost or doubled the pairs would no longer match, so the result is
            // infinite instead of a misleading distance.
            if (peaks.size() != clicks.size()) return double(INFINITY);
            double largest = 0;
            for (size_t i = 0; i < peaks.size(); ++i)
                largest = std::max(largest, std::abs(peaks[i] - clicks[i] * time));
            // 44.1 frames make a millisecond, so an error of 441 frames reads as 10 ms.
            return largest / 44.1;
        };
        const TSignal theirs = RubberBand(track, track, time, 1, RubberBand::RubberBandStretcher::OptionEngineFiner);
        std::printf("Clicks at time %g: ours within %.2f ms, the finer engine's within %.2f ms\n", time,
                    worst(Ours(track, 1, time, 1, smTransient)), worst(theirs));
    }

    constexpr double Formants[] = {700, 1200, 2600};
    const TSignal vowel = Vowel(3 * 44100, 100, Formants);
    // The reference is measured on the vowel itself rather than taken from Formants, so a bias of
    // the measurement affects both sides of the comparison.
    const auto [f1, f2] = FormantPeaks(vowel, 100);
    // Ours has no place for the call to SetRatios, so this case drives the stretcher directly.
    // Input and output have the same length, which leaves the time alone while the pitch rises by
    // 1.5.
    TTimeStretcher stretcher;
    stretcher.Init(256, 1, 44100, smV3Generic);
    stretcher.SetRatios(1.5, 128);
    TSignal ours(vowel.size());
    stretcher.Process(vowel.data(), ours.data(), int(vowel.size()), int(ours.size()), 1.5, 1, true);
    const TSignal theirs = RubberBand(vowel, vowel, 1, 1.5,
                                      RubberBand::RubberBandStretcher::OptionEngineFiner |
                                          RubberBand::RubberBandStretcher::OptionFormantPreserved);
    // The fundamental has risen from 100 to 150 Hz, and the peaks are looked for with that pitch.
    const auto [o1, o2] = FormantPeaks(ours, 150);
    const auto [t1, t2] = FormantPeaks(theirs, 150);
    // Zero means that a formant stayed where it was. One that moved from 700 to 735 Hz reads as
    // +5%, and one that followed the pitch all the way would read as +50%.
    std::printf("Formants at pitch 1.5: ours %+.1f%% %+.1f%%, the finer engine's %+.1f%% %+.1f%%\n",
                100 * (o1 / f1 - 1), 100 * (o2 / f2 - 1), 100 * (t1 / f1 - 1), 100 * (t2 / f2 - 1));
}

TEST(TempoDetector, AgainstAubio) {
    const TSignal drums = DrumLoop(120, Seconds);
    TTestSample loop(drums);
    PrintRatio(
        "Detecting the tempo of 60 s / the other library's tempo tracking, in process", 2,
        [&] {
            // Each run fills a new sample from the loop, so it meets nothing that an earlier
            // detection left behind. The copy counts as part of our time.
            TTestSample sample(DrumLoop(120, 1));
            sample.Assign(loop);
            TTempoDetector(sample).Detect(TTempoMarkers::BarsBeats);
        },
        [&] { KeepAlive(AubioTempo(drums)); });
    if (IsUntimed()) return;
    // Known tempi, so that the printed figures can be judged against the truth and not just
    // against each other.
    for (const double bpm : {90.0, 120.0, 140.0}) {
        const TSignal beats = DrumLoop(bpm, 16);
        TTestSample sample(beats);
        TTempoDetector(sample).Detect(TTempoMarkers::BarsBeats);
        std::printf("Drums at %g BPM: ours %.3f, the other library's %.3f\n", bpm, sample.Tempo(), AubioTempo(beats));
    }
}

} // namespace kestrin
