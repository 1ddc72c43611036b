/*
 * Finds a zero crossing near an origin and answers its offset in frames. One search object scans
 * backwards and then forwards, holding the closest crossing of all channels, the closest of at
 * least one, and the quietest frame visited. The answer is the first of these that exists, so a
 * full crossing wins over a nearer partial one.
 */
#include "dsp/buffers/ZeroCrossing.h"

#include "dsp/Constants.h"

#include <array>
#include <cmath>
#include <optional>

namespace kestrin {

namespace {

float ToFloat(float value) {
    return value;
}
float ToFloat(int16_t value) {
    return value * Int16ToFloatScale;
}

int CrossingSign(float value) {
    constexpr float AsGoodAsZero = 0x1p-14f;
    return std::abs(value) < AsGoodAsZero ? 0 : value < 0 ? -1 : 1;
}

template <class T, int Channels>
class TCrossingSearch {
public:
    explicit TCrossingSearch(const T* origin) : FOrigin(origin) {}

    int Find(int back, int forward) {
        // `back` is an offset of 0 or less: -100 scans 100 frames backwards, reading down to frame
        // -100.
        Scan(-1, -back);
        Scan(1, forward);
        return FAllCross.value_or(FOneCrosses.value_or(FQuietest));
    }

private:
    using TSigns = std::array<int, Channels>;

    TSigns Visit(int offset) {
        TSigns signs;
        double power = 0;
        for (int c = 0; c < Channels; ++c) {
            const float value = ToFloat(FOrigin[std::ptrdiff_t{offset} * Channels + c]);
            signs[c] = CrossingSign(value);
            power += double(value) * value / Channels;
        }
        if (power < FLowestPower) {
            FLowestPower = power;
            FQuietest = offset;
        }
        return signs;
    }

    void Scan(int direction, int steps) {
        TSigns before = Visit(0);
        for (int step = 0; step < steps; ++step) {
            const TSigns after = Visit((step + 1) * direction);
            int crossed = 0;
            // Opposite signs add up to 0. A channel that arrives at zero counts one step later,
            // when that frame is `before`, so the offset names the zero frame itself.
            for (int c = 0; c < Channels; ++c) crossed += before[c] == 0 || before[c] + after[c] == 0;
            // Further crossings in this direction would only be farther away, so the scan ends.
            if (crossed == Channels) return Offer(FAllCross, step * direction);
            if (crossed > 0) Offer(FOneCrosses, step * direction);
            before = after;
        }
    }

    static void Offer(std::optional<int>& held, int offset) {
        // On equal distances the one held stays, which favours the backward scan.
        if (!held || std::abs(offset) < std::abs(*held)) held = offset;
    }

    const T* FOrigin;
    std::optional<int> FAllCross, FOneCrosses;
    int FQuietest = 0;
    double FLowestPower = 0x1p62;
};

} // namespace

int FindZeroCrossingMono(const float* origin, int back, int forward) {
    return TCrossingSearch<float, 1>(origin).Find(back, forward);
}

int FindZeroCrossingMono(const int16_t* origin, int back, int forward) {
    return TCrossingSearch<int16_t, 1>(origin).Find(back, forward);
}

int FindZeroCrossingStereo(const float* origin, int back, int forward) {
    return TCrossingSearch<float, 2>(origin).Find(back, forward);
}

int FindZeroCrossingStereo(const int16_t* origin, int back, int forward) {
    return TCrossingSearch<int16_t, 2>(origin).Find(back, forward);
}

} // namespace kestrin
