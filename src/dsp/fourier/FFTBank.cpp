/*
 * Analyses one stretch of signal with transforms of falling size and merges their powers into one
 * row with the first member's resolution. Analyze starts at the smallest selected member and works
 * up to the first, spreading each result over the next member's bins and merging it there. Setup
 * comes first, then SetWindow; band limits and the selection then decide how much the smaller
 * members contribute. Analyze changes no member state, as all its rows lie in the caller's work
 * memory.
 */
#include "dsp/fourier/FFTBank.h"

#include "base/VectorTable.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr float SilenceLevel = 1e-6f;
constexpr float LowestLimitingLevel = 3.5f;

/// Whether every value is within the silence level. A NaN is not.
bool IsSilent(const float* values, int count) {
    float largest = 0;
    // A count below 1 is silent without a look at the values.
    return count < 1 || (IPPFunctions.ippsMaxAbs_32f(values, count, &largest) == vsOK && largest <= SilenceLevel);
}

/// Below the band limit a bin keeps the lesser of its own power and twice the coarser one; above, the coarser one.
/// The coarser row is spent.
void MergeCoarser(const TFFTBankFFT& member, float* coarser, float* power) {
    const int limit = std::clamp(member.BandLimit(), 0, member.BinCount());
    if (limit > 0) {
        IPPFunctions.ippsMulC_32f_I(2, coarser, limit);
        IPPFunctions.ippsMinEvery_32f_I(coarser, power, limit);
    }
    if (limit < member.BinCount()) IPPFunctions.ippsCopy_32f(coarser + limit, power + limit, member.BinCount() - limit);
}

/// Spreads the bins over those of a transform of twice the size: each but the first fills two.
void ExpandBins(const float* power, int count, float* expanded) {
    expanded[0] = power[0];
    if (count > 1)
        IPPFunctions.ippsRealToCplx_32f(power + 1, power + 1, reinterpret_cast<TComplex32*>(expanded + 1), count - 1);
}

} // namespace

bool TFFTBank::Setup(int maxOrder, int minOrder, TPrecision precision, TVectorHint hint, TFFTScaling scaling) {
    Clear();
    if (maxOrder <= 0) return true;
    // With 12 and 10 the members have orders 12, 11 and 10. A minimum above the maximum still
    // gives one member.
    for (int order = maxOrder; order >= std::clamp(minOrder, 1, maxOrder); --order) {
        FMembers.push_back(std::make_unique<TFFTBankFFT>());
        if (FMembers.back()->Setup(order, precision, hint, scaling)) continue;
        Clear();
        return false;
    }
    FSelected = MemberCount() - 1;
    ResetBandLimits();
    // The members are new, so the mode chosen earlier is applied again. It must follow their
    // setup, because SetPhaseHop sizes its tables by the transform.
    SetPhaseMode(FPhaseMode);
    return true;
}

void TFFTBank::Clear() {
    FMembers.clear();
    FSelected = 0;
}

void TFFTBank::SetWindow(int length, TWindowFunction function, double parameter) {
    if (FMembers.empty() || length == Member(0).WindowLength()) return;
    for (int i = 0; i < MemberCount(); ++i) FMembers[i]->SetWindow(length >> i, function, parameter);
}

void TFFTBank::ClearWindows() {
    for (const auto& member : FMembers) member->ClearWindow();
}

void TFFTBank::LimitBands(int bins, float level) {
    for (const auto& member : FMembers) {
        // A limit of 9 bins at level 10 gives the first member 9 and the second 5 at level 5; the
        // third, at 2.5, stays unlimited. Bins and level move on even past a member that keeps an
        // earlier limit.
        if (member->BandLimit() == member->BinCount() && level > LowestLimitingLevel)
            member->SetBandLimit(std::min(member->BinCount(), bins));
        if (bins > 0) bins = (bins - 1) / 2 + 1;
        level /= 2;
    }
}

void TFFTBank::ResetBandLimits() {
    for (const auto& member : FMembers) member->SetBandLimit(member->BinCount());
}

void TFFTBank::SelectForLength(int length) {
    FSelected = 0;
    while (FSelected < MemberCount() - 1 && Member(FSelected).WindowLength() > length) ++FSelected;
}

void TFFTBank::SetPhaseMode(bool on) {
    FPhaseMode = on;
    // Only the first member gets a hop, as Analyze asks no other for frequencies.
    if (!FMembers.empty()) FMembers.front()->SetPhaseHop(on ? 1 : 0);
}

int TFFTBank::GetBufferSize() const {
    if (FMembers.empty()) return 0;
    const TFFTBankFFT& largest = Member(0);
    const int row = largest.Size() * int(largest.Precision() == TPrecision::Double ? sizeof(double) : sizeof(float));
    // Two rows carry the merge, and two hold the member's spectrum and the later one. The last
    // serves AnalyzeBlock both as the transform's work memory and as a row of scratch values,
    // hence the larger of the two sizes.
    return 4 * row + std::max(row, largest.GetBufferSize());
}

bool TFFTBank::Analyze(const float* source, float* out, void* work) const {
    if (FMembers.empty()) return true;
    const TFFTBankFFT& largest = Member(0);
    if (IsSilent(source, largest.WindowLength())) {
        std::fill_n(out, largest.BinCount(), 0.0f);
        return true;
    }

    float* const row = static_cast<float*>(work);
    float* const coarser = row + largest.Size();
    float* const memberWork = coarser + largest.Size();
    for (int i = FSelected; i >= 0; --i) {
        const TFFTBankFFT& member = Member(i);
        // Centres the shorter windows on the longest: with lengths 1000 and 500 the second starts
        // at value 250.
        const float* const centred = source + largest.WindowLength() / 2 - member.WindowLength() / 2;
        float* const power = i == 0 ? out : row;
        member.AnalyzeBlock(centred, power, i == 0 && FPhaseMode ? out + member.BinCount() : nullptr, memberWork,
                            FSelected == 0 && FRefinementFloors.size() == size_t(member.BinCount())
                                ? FRefinementFloors.data()
                                : nullptr);
        // The smallest selected member has nothing coarser to merge yet. Merging comes before
        // expanding, so what is passed up already holds the smaller members' share.
        if (i < FSelected) MergeCoarser(member, coarser, power);
        if (i > 0) ExpandBins(power, member.BinCount(), coarser);
    }
    return false;
}

} // namespace kestrin
