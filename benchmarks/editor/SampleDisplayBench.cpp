/*
 * Times repaints of the sample display in two ways: a very long sample against a one-minute one,
 * and a spectrum view against the bare transforms it has to compute. Each test attaches a
 * generated sample to a test editor's core and paints once before timing. The first test thus
 * leaves the building of the overview levels out of its ratio, and the second learns from that
 * paint how many windows it must match.
 */
#include "dsp/fourier/FFT.h"
#include "editor/commands/SampleCommands.h"
#include "support/Benchmark.h"
#include "support/TestEditor.h"

namespace kestrin {

namespace {

/// A stereo sample of that many minutes, with a little noise in it so that no overview level is flat.
std::unique_ptr<TWAVSample> Minutes(double minutes) {
    // An hour gives 60 * 60 * 44100 = 158,760,000 frames, which still fits an int.
    auto sample = std::make_unique<TWAVSample>(2, TSampleFormat::Int16, int(minutes * 60 * 44100));
    // The step is odd, so frames 0, 997, 1994 fall on channels 0, 1, 0 and both channels get their
    // noise.
    for (int frame = 0; frame < sample->Length(); frame += 997) sample->SetValue(frame, frame % 2, 0.5f);
    return sample;
}

} // namespace

TEST(SampleDisplay, AWholeHourCostsAboutWhatAMinuteDoes) {
    const double long_ = IsUntimed() ? 2 : 60;
    const auto hour = Minutes(long_), minute = Minutes(1);
    TTestEditor hourEditor, minuteEditor;
    hourEditor.Core.AttachSample(hour.get());
    minuteEditor.Core.AttachSample(minute.get());
    // Once each first, which builds the overview levels.
    hourEditor.Core.Display.Paint(hourEditor.Screen);
    minuteEditor.Core.Display.Paint(minuteEditor.Screen);
    PrintRatio(
        "repainting all of a 60-minute stereo sample / of a 1-minute one", 2,
        [&] { hourEditor.Core.Display.Paint(hourEditor.Screen); },
        [&] { minuteEditor.Core.Display.Paint(minuteEditor.Screen); });
}

TEST(SampleDisplay, ASpectrumWindowCostsAboutOneTransform) {
    for (const bool reassigned : {false, true}) {
        TTestEditor editor;
        const auto sample = Minutes(0.5);
        editor.Core.AttachSample(sample.get());
        editor.Core.Settings.VisMode = 1;
        editor.Core.Settings.SpecReassigned = reassigned;
        TSampleEditor& mode = *editor.Core.SampleEditor();
        THQWAVScope& scope = mode.Scope();
        scope.SetOptions(0);
        mode.UpdateSpectrumSettings(false);
        editor.Core.Display.Paint(editor.Screen);
        // The counts come from the paint just done, so they must be read after it. The lower bound
        // of 1 keeps the yardstick from being an empty loop.
        const int windows = std::max(scope.LastColumns() * scope.LastWindows(), 1);

        // As many of the bank's transforms, warm, on the sample's own frames, as the paint analyses windows.
        const int size = scope.FFTSize();
        TFFT fft;
        fft.Setup(Log2Ceil(size));
        // The transform gives its buffer size in bytes; the extra float covers a remainder lost in
        // the division.
        std::vector<float> frames(size), values(size), work(fft.GetBufferSize() / sizeof(float) + 1);
        // Both ends of the range are included, hence the - 1: from the middle of the sample it
        // takes exactly size frames.
        sample->ExtractRange(frames.data(), sample->Length() / 2, sample->Length() / 2 + size - 1, 1,
                             TSampleFormat::Float32);
        PrintRatio(reassigned ? "a reassigned spectrum window, on one thread / one transform of its size"
                              : "a spectrum window, on one thread / one transform of its size",
                   reassigned ? 3 : 2,
                   TimeBoth([&] { editor.Core.Display.Paint(editor.Screen); },
                            [&] {
                                for (int i = 0; i < windows; ++i)
                                    fft.Forward(frames.data(), values.data(), work.data());
                                KeepAlive(values);
                            }),
                   reassigned ? "(two transforms a window)" : "");
    }
}

} // namespace kestrin
