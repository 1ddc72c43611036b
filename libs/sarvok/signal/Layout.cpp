// Entries that move values about without changing them.

#include "sarvok/signal/Loops.h"

#include <algorithm>
#include <cstring>

using namespace kestrin::sarvok;

namespace {

// The Copy and the Move entries both end here, so a Copy may overlap its source just as a Move
// may.
template <class T>
TVectorStatus Move(const T* source, T* target, int length) {
    const TVectorStatus status = Check(length, source, target);
    // Check has refused lengths of 0 or less, so the cast can't turn a negative count into a huge
    // one. memmove allows overlap, such as shifting a buffer by one element; memcpy would not.
    if (status == vsOK) std::memmove(target, source, sizeof(T) * static_cast<std::size_t>(length));
    return status;
}

template <class T>
TVectorStatus Zero(T* target, int length) {
    const TVectorStatus status = Check(length, target);
    // Clearing bytes gives the value 0 for integers and for floats alike, since an IEEE float with
    // all bits clear is +0.
    if (status == vsOK) std::memset(target, 0, sizeof(T) * static_cast<std::size_t>(length));
    return status;
}

// Map without sources: the operation takes no argument and yields the captured value for each
// element.
template <class T>
TVectorStatus Set(T value, T* target, int length) {
    return Map(target, length, [=] { return value; });
}

// Swaps whole elements in place, so a complex number keeps its re before its im. With an odd
// length the middle element stays where it is.
template <class T>
TVectorStatus Flip(T* values, int length) {
    return RunChecked([=] { std::reverse(values, values + length); }, length, values);
}

// The order of the tests matters: the channel table must be known to be non-null, and the count
// positive, before the search reads the table. A null entry in the table is therefore reported
// only when length and count are valid.
template <class T>
TVectorStatus CheckChannels(const T* const* channels, int channelCount, int length, const T* frames) {
    if (const TVectorStatus status = Check(length, channels, frames); status != vsOK) return status;
    if (channelCount < 1) return vsBadSize;
    return std::find(channels, channels + channelCount, nullptr) == channels + channelCount ? vsOK : vsNullPointer;
}

// Sample i of channel c goes to frames[i * channelCount + c]: left {1, 2} and right {3, 4} become
// {1, 3, 2, 4}. The frames must not overlap the channels. If left started at frames, writing
// right[0] to frames[1] would destroy left[1] before it is read.
template <class T>
TVectorStatus Interleave(const T* const* channels, int channelCount, int length, T* frames) {
    if (const TVectorStatus status = CheckChannels(channels, channelCount, length, frames); status != vsOK)
        return status;
    RunVectorised([=] {
        if (channelCount == 2) {
            const T *left = channels[0], *right = channels[1];
            // A ptrdiff_t index keeps 2 * i from overflowing an int once length passes 2^30.
            for (std::ptrdiff_t i = 0; i < length; ++i) {
                frames[2 * i] = left[i];
                frames[2 * i + 1] = right[i];
            }
            // Leaves only the lambda; the entry still goes on to answer vsOK.
            return;
        }
        for (int c = 0; c < channelCount; ++c)
            for (std::ptrdiff_t i = 0; i < length; ++i) frames[i * channelCount + c] = channels[c][i];
    });
    return vsOK;
}

// The inverse of Interleave, with the same checks. Beyond two channels it makes one full pass over
// the frames per channel, so a channel must not share their memory: with three channels and
// channels[0] equal to frames, the first pass puts frames[3] into frames[1], which the second pass
// still needs.
template <class T>
TVectorStatus Deinterleave(const T* frames, int channelCount, int length, T* const* channels) {
    if (const TVectorStatus status = CheckChannels<T>(channels, channelCount, length, frames); status != vsOK)
        return status;
    RunVectorised([=] {
        if (channelCount == 2) {
            T *left = channels[0], *right = channels[1];
            for (std::ptrdiff_t i = 0; i < length; ++i) {
                left[i] = frames[2 * i];
                right[i] = frames[2 * i + 1];
            }
            return;
        }
        for (int c = 0; c < channelCount; ++c)
            for (std::ptrdiff_t i = 0; i < length; ++i) channels[c][i] = frames[i * channelCount + c];
    });
    return vsOK;
}

} // namespace

TVectorStatus ippsCopy_8u(const uint8_t* source, uint8_t* target, int length) {
    return Move(source, target, length);
}
TVectorStatus ippsCopy_32s(const int32_t* source, int32_t* target, int length) {
    return Move(source, target, length);
}
TVectorStatus ippsCopy_32f(const float* source, float* target, int length) {
    return Move(source, target, length);
}
TVectorStatus ippsMove_8u(const uint8_t* source, uint8_t* target, int length) {
    return Move(source, target, length);
}
TVectorStatus ippsMove_32f(const float* source, float* target, int length) {
    return Move(source, target, length);
}

TVectorStatus ippsZero_8u(uint8_t* target, int length) {
    return Zero(target, length);
}
TVectorStatus ippsZero_32s(int32_t* target, int length) {
    return Zero(target, length);
}
TVectorStatus ippsZero_32f(float* target, int length) {
    return Zero(target, length);
}

TVectorStatus ippsSet_32s(int32_t value, int32_t* target, int length) {
    return Set(value, target, length);
}
TVectorStatus ippsSet_64s(int64_t value, int64_t* target, int length) {
    return Set(value, target, length);
}
TVectorStatus ippsSet_32f(float value, float* target, int length) {
    return Set(value, target, length);
}
TVectorStatus ippsSet_64f(double value, double* target, int length) {
    return Set(value, target, length);
}

TVectorStatus ippsFlip_16u_I(uint16_t* values, int length) {
    return Flip(values, length);
}
TVectorStatus ippsFlip_32f_I(float* values, int length) {
    return Flip(values, length);
}
TVectorStatus ippsFlip_32fc_I(TComplex32* values, int length) {
    return Flip(values, length);
}

TVectorStatus ippsInterleave_16s(const int16_t* const* channels, int channelCount, int length, int16_t* frames) {
    return Interleave(channels, channelCount, length, frames);
}

TVectorStatus ippsInterleave_32f(const float* const* channels, int channelCount, int length, float* frames) {
    return Interleave(channels, channelCount, length, frames);
}

TVectorStatus ippsDeinterleave_16s(const int16_t* frames, int channelCount, int length, int16_t* const* channels) {
    return Deinterleave(frames, channelCount, length, channels);
}

TVectorStatus ippsDeinterleave_32f(const float* frames, int channelCount, int length, float* const* channels) {
    return Deinterleave(frames, channelCount, length, channels);
}

// Treats the complex numbers as two-channel frames, which relies on TComplex32 being exactly two
// floats, re first. Both outputs are required; a null one is found by CheckChannels.
TVectorStatus ippsCplxToReal_32fc(const TComplex32* source, float* re, float* im, int length) {
    float* const parts[] = {re, im};
    return Deinterleave(reinterpret_cast<const float*>(source), 2, length, parts);
}

// Either part may be null and then counts as 0, but not both: with both null the first branch
// hands the null re to Map, whose check answers vsNullPointer.
TVectorStatus ippsRealToCplx_32f(const float* re, const float* im, TComplex32* target, int length) {
    if (!im)
        return Map(
            target, length,
            [](float x) {
                return TComplex32{x, 0};
            },
            re);
    if (!re)
        return Map(
            target, length,
            [](float x) {
                return TComplex32{0, x};
            },
            im);
    const float* const parts[] = {re, im};
    return Interleave(parts, 2, length, reinterpret_cast<float*>(target));
}
