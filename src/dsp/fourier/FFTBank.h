#pragma once

#include "dsp/fourier/FFTBankFFT.h"

#include <memory>
#include <vector>

namespace kestrin {

/// A spectrum analyser of several resolutions. Each member is half the size of the one before; merged, they give low
/// bins the frequency resolution of the large transforms and high bins the time resolution of the small ones.
class TFFTBank {
public:
    /// One member for each order from `maxOrder` down to `minOrder`, all selected. None for a `maxOrder` below 1.
    bool Setup(int maxOrder, int minOrder, TPrecision precision = TPrecision::Single, TVectorHint hint = vhAccurate,
               TFFTScaling scaling = fsDivideInverse);
    void Clear();

    int MemberCount() const { return int(FMembers.size()); }
    const TFFTBankFFT& Member(int index) const { return *FMembers[index]; }

    /// Gives the first member a window of `length`, the next one half of that, and so on. It does nothing when the
    /// first already has that length: to change only the function, call `ClearWindows` first.
    void SetWindow(int length, TWindowFunction function, double parameter);
    void ClearWindows();

    /// From `bins` upwards, hands over to the next smaller member, as long as `level`, which halves from member to
    /// member, is above 3.5. A member's first limit stays.
    void LimitBands(int bins, float level);
    void ResetBandLimits();

    /// The smallest member that takes part.
    int Selected() const { return FSelected; }
    /// Selects the first member whose window is no longer than `length`, or else the last.
    void SelectForLength(int length);

    /// Whether `Analyze` also refines the frequency of each bin.
    bool PhaseMode() const { return FPhaseMode; }
    void SetPhaseMode(bool on);

    /// In phase mode, a bin whose power is below its floor, one a bin of the first member, keeps its own frequency,
    /// which saves refining bins that a caller does not show. Where smaller members take part, whose power may stand
    /// in for a bin's own, all bins are refined; and all are without floors, as at first. Set before analysing, not
    /// while.
    void SetRefinementFloors(std::vector<float> floors) { FRefinementFloors = std::move(floors); }

    /// The bytes of work memory that `Analyze` needs.
    int GetBufferSize() const;

    /// Writes the power of each bin of the first member and, in phase mode, as many frequencies after them. `source`
    /// holds the first window's length of values, in phase mode one more. True when they are silent, in which case the
    /// frequencies are not written. It allocates nothing, and several threads may run it at once.
    bool Analyze(const float* source, float* out, void* work) const;

private:
    std::vector<std::unique_ptr<TFFTBankFFT>> FMembers;
    int FSelected = 0;
    bool FPhaseMode = false;
    std::vector<float> FRefinementFloors;
};

} // namespace kestrin
