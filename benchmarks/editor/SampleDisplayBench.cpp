#include "dsp/fourier/FFT.h"
#include "editor/commands/SampleCommands.h"
#include "support/Benchmark.h"
#include "support/TestEditor.h"

namespace kestrin {

namespace {

/// A stereo sample of that many minutes, with a little noise in it so that no overview level is flat.
std::unique_ptr<TWAVSample> Minutes(double minutes) {
    auto sample = std::make_unique<TWAVSample>(2, TSampleFormat::Int16, int(minutes * 60 * 44100));
    for (int frame = 0; frame < sample->Length(); frame += 997) sample->SetValue(frame, frame % 2, 0.5f);
    return sample;
}

/// The seconds of a full repaint, once the overview levels are there.
double RepaintSeconds(TTestEditor& editor) {
    editor.Core.Display.Paint(editor.Screen);
    return SecondsPerCall([&] { editor.Core.Display.Paint(editor.Screen); });
}

} // namespace

TEST(SampleDisplay, AWholeHourCostsAboutWhatAMinuteDoes) {
    const double long_ = IsUntimed() ? 2 : 60;
    const auto hour = Minutes(long_), minute = Minutes(1);
    TTestEditor hourEditor, minuteEditor;
    hourEditor.Core.AttachSample(hour.get());
    minuteEditor.Core.AttachSample(minute.get());
    const TTimings timings{RepaintSeconds(hourEditor), RepaintSeconds(minuteEditor)};
    PrintRatio("repainting all of a 60-minute stereo sample / of a 1-minute one", 2, timings);
}

TEST(SampleDisplay, ASpectrumColumnCostsAboutOneTransform) {
    TTestEditor editor;
    const auto sample = Minutes(0.5);
    editor.Core.AttachSample(sample.get());
    editor.Core.Settings.VisMode = 1;
    TSampleEditor& mode = *editor.Core.SampleEditor();
    mode.Scope().SetOptions(0);
    mode.UpdateSpectrumSettings(false);
    const int columns = editor.Screen.Width();
    const double paint = RepaintSeconds(editor) / columns;

    TFFT fft;
    fft.Setup(Log2Ceil(mode.Scope().FFTSize()));
    std::vector<float> in(mode.Scope().FFTSize(), 0.25f), out(mode.Scope().FFTSize() + 2);
    const double transform = SecondsPerCall([&] {
                                 for (int i = 0; i < 16; ++i) fft.Forward(in.data(), out.data());
                                 KeepAlive(out);
                             }) /
                             16;
    PrintRatio("a spectrum column, on one thread / one transform of its size", 2, TTimings{paint, transform},
               "several windows a column when zoomed out");
}

} // namespace kestrin
