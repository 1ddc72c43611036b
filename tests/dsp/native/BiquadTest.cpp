/*
 * Runs the same noise through each filter response and through the matching sox effect, and
 * requires the samples to agree within 1e-5.
 */
#include "dsp/filters/Biquad.h"
#include "support/native/Programs.h"

namespace kestrin {

TEST(Biquad, EveryResponseMatchesSox) {
    using enum TBiquadType;
    // The -R switch makes sox repeat its random numbers, so each call filters the same 3000
    // samples of noise.
    const auto sox = [](const std::string& effect) {
        return FloatsFrom("sox -R -V1 -r 44100 -n -t f32 - synth 3000s whitenoise vol 0.1 " + effect);
    };
    const std::vector<float> noise = sox("");
    const double w0 = 2 * Pi * 1000 / 44100, a = std::pow(10, 6.0 / 40);
    const std::pair<TBiquadType, const char*> cases[] = {
        {LowPass, "lowpass 1000 2q"},     {BandPass, "bandpass 1000 2q"}, {Notch, "bandreject 1000 2q"},
        {HighPass, "highpass 1000 2q"},   {AllPass, "allpass 1000 2q"},   {LowShelf, "bass 6 1000 2q"},
        {Peaking, "equalizer 1000 2q 6"}, {HighShelf, "treble 6 1000 2q"}};
    for (const auto& [type, effect] : cases) {
        TBiquad filter{.FilterType = type};
        // With a Q of 2, sin(w0) / (2 * Q) is sin(w0) / 4.
        DesignBiquad(filter, a, std::sin(w0) / 4, 2 * std::sqrt(a), std::cos(w0));
        std::vector<float> ours = noise;
        // Splitting at 1001 shows that filter.State carries the filter across blocks.
        for (const std::span block : {std::span(ours).first(1001), std::span(ours).subspan(1001)})
            BiquadBlock(filter, filter.State, block, block);

        const std::vector<float> theirs = sox(effect);
        ASSERT_EQ(theirs.size(), 3000u);
        for (size_t i = 0; i < theirs.size(); ++i) ASSERT_NEAR(ours[i], theirs[i], 1e-5) << effect << " at " << i;
    }
}

} // namespace kestrin
