#pragma once

// The vector library's entries for one-dimensional signals. Any thread may call any of them.
//
// A name ends in the element type (8u, 16s, 32f; 32fc is complex) and these marks:
//   _I    in place: `values` is both read and written
//   _Sfs  the result is multiplied by 2^-scale; an integer result is rounded, halves to even, and saturated
//   _Ann  at least nn bits of the result are right
// Buffers need no special alignment, and a target may be the same buffer as a source of its type. A length below 1
// or a null pointer is refused, and nothing is written.

#include "sarvok/SarvokCore.h"

#include <cstdint>

struct TComplex32 {
    float re, im;
};

enum TVectorRounding : int { vrTowardsZero, vrNearest, vrHalvesAwayFromZero };
enum TVectorHint : int { vhNone, vhFast, vhAccurate };

/// Where a pair of transforms of N points divides by N.
enum TFFTScaling : int { fsDivideForward = 1, fsDivideInverse = 2, fsDivideBothByRoot = 4, fsNoDivision = 8 };

inline constexpr int MaxFFTOrder = 26;

template <class T>
struct TFFTSpec;

// Copying and filling

/// `Move` allows the two ranges to overlap.
KESTRIN_EXPORT TVectorStatus ippsCopy_8u(const uint8_t* source, uint8_t* target, int length);
KESTRIN_EXPORT TVectorStatus ippsCopy_32s(const int32_t* source, int32_t* target, int length);
KESTRIN_EXPORT TVectorStatus ippsCopy_32f(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsMove_8u(const uint8_t* source, uint8_t* target, int length);
KESTRIN_EXPORT TVectorStatus ippsMove_32f(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsZero_8u(uint8_t* target, int length);
KESTRIN_EXPORT TVectorStatus ippsZero_32s(int32_t* target, int length);
KESTRIN_EXPORT TVectorStatus ippsZero_32f(float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsSet_32s(int32_t value, int32_t* target, int length);
KESTRIN_EXPORT TVectorStatus ippsSet_64s(int64_t value, int64_t* target, int length);
KESTRIN_EXPORT TVectorStatus ippsSet_32f(float value, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsSet_64f(double value, double* target, int length);

/// Reverses the order of the elements.
KESTRIN_EXPORT TVectorStatus ippsFlip_16u_I(uint16_t* values, int length);
KESTRIN_EXPORT TVectorStatus ippsFlip_32f_I(float* values, int length);
KESTRIN_EXPORT TVectorStatus ippsFlip_32fc_I(TComplex32* values, int length);

/// Between one buffer a channel and `length` interleaved frames.
KESTRIN_EXPORT TVectorStatus ippsInterleave_16s(const int16_t* const* channels, int channelCount, int length,
                                                int16_t* frames);
KESTRIN_EXPORT TVectorStatus ippsInterleave_32f(const float* const* channels, int channelCount, int length,
                                                float* frames);
KESTRIN_EXPORT TVectorStatus ippsDeinterleave_16s(const int16_t* frames, int channelCount, int length,
                                                  int16_t* const* channels);
KESTRIN_EXPORT TVectorStatus ippsDeinterleave_32f(const float* frames, int channelCount, int length,
                                                  float* const* channels);
KESTRIN_EXPORT TVectorStatus ippsCplxToReal_32fc(const TComplex32* source, float* re, float* im, int length);

/// One of the two parts may be null, for zeros.
KESTRIN_EXPORT TVectorStatus ippsRealToCplx_32f(const float* re, const float* im, TComplex32* target, int length);

// Conversions

KESTRIN_EXPORT TVectorStatus ippsConvert_16s32f(const int16_t* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsConvert_16s32f_Sfs(const int16_t* source, float* target, int length, int scale);
KESTRIN_EXPORT TVectorStatus ippsConvert_32s32f_Sfs(const int32_t* source, float* target, int length, int scale);
KESTRIN_EXPORT TVectorStatus ippsConvert_16s32s(const int16_t* source, int32_t* target, int length);
KESTRIN_EXPORT TVectorStatus ippsConvert_32s16s_Sfs(const int32_t* source, int16_t* target, int length, int scale);
KESTRIN_EXPORT TVectorStatus ippsConvert_32f32s_Sfs(const float* source, int32_t* target, int length,
                                                    TVectorRounding rounding, int scale);

/// A 24-bit value is three bytes, the lowest first.
KESTRIN_EXPORT TVectorStatus ippsConvert_24s32f(const uint8_t* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsConvert_32f24s_Sfs(const float* source, uint8_t* target, int length, int scale);

/// To whole numbers, halves away from zero.
KESTRIN_EXPORT TVectorStatus ippsRound_32f(const float* source, float* target, int length);

// Arithmetic

KESTRIN_EXPORT TVectorStatus ippsAdd_32f_I(const float* source, float* values, int length);
KESTRIN_EXPORT TVectorStatus ippsAddC_32f(const float* source, float constant, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsAddC_32f_I(float constant, float* values, int length);
KESTRIN_EXPORT TVectorStatus ippsMul_32f(const float* a, const float* b, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsMul_32f_I(const float* source, float* values, int length);
KESTRIN_EXPORT TVectorStatus ippsMulC_32f(const float* source, float constant, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsMulC_32f_I(float constant, float* values, int length);
KESTRIN_EXPORT TVectorStatus ippsSqr_32f(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsSqr_32f_I(float* values, int length);
KESTRIN_EXPORT TVectorStatus ippsAbs_32f(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsOrC_32u_I(uint32_t bits, uint32_t* values, int length);

/// values - source.
KESTRIN_EXPORT TVectorStatus ippsSub_32f_I(const float* source, float* values, int length);

/// The constant minus each element.
KESTRIN_EXPORT TVectorStatus ippsSubCRev_32f(const float* source, float constant, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsSubCRev_32f_I(float constant, float* values, int length);

/// values + source * constant.
KESTRIN_EXPORT TVectorStatus ippsAddProductC_32f(const float* source, float constant, float* values, int length);

/// `LT` raises what is less than the level to it, `GT` lowers what is greater.
KESTRIN_EXPORT TVectorStatus ippsThreshold_LT_32f_I(float* values, int length, float level);
KESTRIN_EXPORT TVectorStatus ippsThreshold_LT_64f_I(double* values, int length, double level);
KESTRIN_EXPORT TVectorStatus ippsThreshold_LT_32s_I(int32_t* values, int length, int32_t level);
KESTRIN_EXPORT TVectorStatus ippsThreshold_GT_32f(const float* source, float* target, int length, float level);
KESTRIN_EXPORT TVectorStatus ippsThreshold_GT_32f_I(float* values, int length, float level);
KESTRIN_EXPORT TVectorStatus ippsThreshold_GT_32s_I(int32_t* values, int length, int32_t level);

/// The full convolution: `lengthA + lengthB - 1` values.
KESTRIN_EXPORT TVectorStatus ippsConv_32f(const float* a, int lengthA, const float* b, int lengthB, float* target);

// Elementary functions

KESTRIN_EXPORT TVectorStatus ippsSqrt_32f_A11(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsSqrt_32f_A21(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsExp_32f_I(float* values, int length);
KESTRIN_EXPORT TVectorStatus ippsExp_32f_A11(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsLn_32f_A11(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsLog10_32f_A11(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsSin_64f_A50(const double* source, double* target, int length);
KESTRIN_EXPORT TVectorStatus ippsAtan_32f_A11(const float* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsAtan2_32f_A21(const float* y, const float* x, float* target, int length);

// Statistics

KESTRIN_EXPORT TVectorStatus ippsMin_16s(const int16_t* source, int length, int16_t* minimum);
KESTRIN_EXPORT TVectorStatus ippsMax_16s(const int16_t* source, int length, int16_t* maximum);
KESTRIN_EXPORT TVectorStatus ippsMax_32f(const float* source, int length, float* maximum);
KESTRIN_EXPORT TVectorStatus ippsMinMax_16s(const int16_t* source, int length, int16_t* minimum, int16_t* maximum);
KESTRIN_EXPORT TVectorStatus ippsMinMax_32f(const float* source, int length, float* minimum, float* maximum);

/// The largest magnitude. A NaN among the values answers NaN.
KESTRIN_EXPORT TVectorStatus ippsMaxAbs_32f(const float* source, int length, float* maximum);

/// Adds in double precision, whatever the hint.
KESTRIN_EXPORT TVectorStatus ippsSum_32f(const float* source, int length, float* sum, TVectorHint hint);

// Generators

/// target[i] = offset + slope * i.
KESTRIN_EXPORT TVectorStatus ippsVectorSlope_32f(float* target, int length, float offset, float slope);
KESTRIN_EXPORT TVectorStatus ippsVectorSlope_64f(double* target, int length, double offset, double slope);

/// Noise. The seed is advanced, so that the next call goes on with new values.
KESTRIN_EXPORT TVectorStatus ippsRandUniform_Direct_32f(float* target, int length, float low, float high,
                                                        uint32_t* seed);
KESTRIN_EXPORT TVectorStatus ippsRandGauss_Direct_32f(float* target, int length, float mean, float deviation,
                                                      uint32_t* seed);

/// Multiplies by the Kaiser window whose beta is alpha * (length - 1) / 2.
KESTRIN_EXPORT TVectorStatus ippsWinKaiser_32f_I(float* values, int length, float alpha);

// Spectra. The packed layout of N points is R0, R1, I1, ... R(N/2-1), I(N/2-1), R(N/2).

/// The bytes that a real FFT of 2^order points needs: for its tables, while they are made, and for each transform.
KESTRIN_EXPORT TVectorStatus ippsFFTGetSize_R_32f(int order, TFFTScaling scaling, TVectorHint hint, int* specSize,
                                                  int* initSize, int* workSize);
KESTRIN_EXPORT TVectorStatus ippsFFTGetSize_R_64f(int order, TFFTScaling scaling, TVectorHint hint, int* specSize,
                                                  int* initSize, int* workSize);

/// Builds the tables inside `specMemory`. Any number of threads may then share `*spec`.
KESTRIN_EXPORT TVectorStatus ippsFFTInit_R_32f(TFFTSpec<float>** spec, int order, TFFTScaling scaling, TVectorHint hint,
                                               uint8_t* specMemory, uint8_t* initMemory);
KESTRIN_EXPORT TVectorStatus ippsFFTInit_R_64f(TFFTSpec<double>** spec, int order, TFFTScaling scaling,
                                               TVectorHint hint, uint8_t* specMemory, uint8_t* initMemory);

/// The transforms. With a null `work` they allocate their own.
KESTRIN_EXPORT TVectorStatus ippsFFTFwd_RToPack_32f(const float* source, float* target, const TFFTSpec<float>* spec,
                                                    uint8_t* work);
KESTRIN_EXPORT TVectorStatus ippsFFTFwd_RToPack_64f(const double* source, double* target, const TFFTSpec<double>* spec,
                                                    uint8_t* work);
KESTRIN_EXPORT TVectorStatus ippsFFTFwd_RToPack_32f_I(float* values, const TFFTSpec<float>* spec, uint8_t* work);
KESTRIN_EXPORT TVectorStatus ippsFFTFwd_RToPack_64f_I(double* values, const TFFTSpec<double>* spec, uint8_t* work);
KESTRIN_EXPORT TVectorStatus ippsFFTInv_PackToR_32f(const float* source, float* target, const TFFTSpec<float>* spec,
                                                    uint8_t* work);
KESTRIN_EXPORT TVectorStatus ippsFFTInv_PackToR_64f(const double* source, double* target, const TFFTSpec<double>* spec,
                                                    uint8_t* work);
KESTRIN_EXPORT TVectorStatus ippsFFTInv_PackToR_32f_I(float* values, const TFFTSpec<float>* spec, uint8_t* work);
KESTRIN_EXPORT TVectorStatus ippsFFTInv_PackToR_64f_I(double* values, const TFFTSpec<double>* spec, uint8_t* work);

/// The product of two packed spectra.
KESTRIN_EXPORT TVectorStatus ippsMulPack_32f(const float* a, const float* b, float* target, int length);

/// values * conj(source), both packed spectra.
KESTRIN_EXPORT TVectorStatus ippsMulPackConj_32f_I(const float* source, float* values, int length);

/// The magnitude of each complex value, and its square.
KESTRIN_EXPORT TVectorStatus ippsMagnitude_32fc(const TComplex32* source, float* target, int length);
KESTRIN_EXPORT TVectorStatus ippsPowerSpectr_32fc(const TComplex32* source, float* target, int length);

/// Applies `X` to the name of every entry above.
// clang-format off
#define SARVOK_SIGNAL_ENTRIES(X) \
    X(ippsCopy_8u) X(ippsCopy_32s) X(ippsCopy_32f) X(ippsMove_8u) X(ippsMove_32f) X(ippsZero_8u) X(ippsZero_32s) \
    X(ippsZero_32f) X(ippsSet_32s) X(ippsSet_64s) X(ippsSet_32f) X(ippsSet_64f) X(ippsFlip_16u_I) X(ippsFlip_32f_I) \
    X(ippsFlip_32fc_I) X(ippsInterleave_16s) X(ippsInterleave_32f) X(ippsDeinterleave_16s) X(ippsDeinterleave_32f) \
    X(ippsCplxToReal_32fc) X(ippsRealToCplx_32f) X(ippsConvert_16s32f) X(ippsConvert_16s32f_Sfs) \
    X(ippsConvert_32s32f_Sfs) X(ippsConvert_16s32s) X(ippsConvert_32s16s_Sfs) X(ippsConvert_32f32s_Sfs) \
    X(ippsConvert_24s32f) X(ippsConvert_32f24s_Sfs) X(ippsRound_32f) X(ippsAdd_32f_I) X(ippsAddC_32f) \
    X(ippsAddC_32f_I) X(ippsMul_32f) X(ippsMul_32f_I) X(ippsMulC_32f) X(ippsMulC_32f_I) X(ippsSqr_32f) \
    X(ippsSqr_32f_I) X(ippsAbs_32f) X(ippsOrC_32u_I) X(ippsSub_32f_I) X(ippsSubCRev_32f) X(ippsSubCRev_32f_I) \
    X(ippsAddProductC_32f) X(ippsThreshold_LT_32f_I) X(ippsThreshold_LT_64f_I) X(ippsThreshold_LT_32s_I) \
    X(ippsThreshold_GT_32f) X(ippsThreshold_GT_32f_I) X(ippsThreshold_GT_32s_I) X(ippsConv_32f) X(ippsSqrt_32f_A11) \
    X(ippsSqrt_32f_A21) X(ippsExp_32f_I) X(ippsExp_32f_A11) X(ippsLn_32f_A11) X(ippsLog10_32f_A11) \
    X(ippsSin_64f_A50) X(ippsAtan_32f_A11) X(ippsAtan2_32f_A21) X(ippsMin_16s) X(ippsMax_16s) X(ippsMax_32f) \
    X(ippsMinMax_16s) X(ippsMinMax_32f) X(ippsMaxAbs_32f) X(ippsSum_32f) X(ippsVectorSlope_32f) X(ippsVectorSlope_64f) \
    X(ippsRandUniform_Direct_32f) X(ippsRandGauss_Direct_32f) X(ippsWinKaiser_32f_I) X(ippsFFTGetSize_R_32f) \
    X(ippsFFTGetSize_R_64f) X(ippsFFTInit_R_32f) X(ippsFFTInit_R_64f) X(ippsFFTFwd_RToPack_32f) \
    X(ippsFFTFwd_RToPack_64f) X(ippsFFTFwd_RToPack_32f_I) X(ippsFFTFwd_RToPack_64f_I) X(ippsFFTInv_PackToR_32f) \
    X(ippsFFTInv_PackToR_64f) X(ippsFFTInv_PackToR_32f_I) X(ippsFFTInv_PackToR_64f_I) X(ippsMulPack_32f) \
    X(ippsMulPackConj_32f_I) X(ippsMagnitude_32fc) X(ippsPowerSpectr_32fc)
// clang-format on
