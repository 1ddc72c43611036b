/*
 * Times the forward real transform against FFTW on one shared signal, for sizes from 1024 to
 * 65,536 points.
 */
#include "dsp/fourier/FFT.h"
#include "support/Benchmark.h"

#include <fftw3.h>

namespace kestrin {

TEST(RealFFT, AgainstFFTW) {
    for (const int order : {10, 12, 14, 16}) {
        const int size = 1 << order;
        float* const signal = fftwf_alloc_real(size);
        // A real signal of n points has n / 2 + 1 complex bins, 513 for 1024.
        fftwf_complex* const spectrum = fftwf_alloc_complex(size / 2 + 1);
        // FFTW_MEASURE overwrites the arrays while planning, so the signal is filled afterwards.
        const fftwf_plan plan =
            fftwf_plan_dft_r2c_1d(size, signal, spectrum, IsUntimed() ? FFTW_ESTIMATE : FFTW_MEASURE);
        for (int i = 0; i < size; ++i) signal[i] = float(i % 17);

        TFFT fft;
        fft.Setup(order);
        PrintRatio(
            "Real FFT of " + std::to_string(size) + " points / FFTW", 2, [&] { fft.Forward(signal, *spectrum); },
            [&] { fftwf_execute(plan); });
        fftwf_destroy_plan(plan);
        fftwf_free(spectrum);
        fftwf_free(signal);
    }
}

} // namespace kestrin
