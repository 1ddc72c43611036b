// The phase vocoder's peaks: which bins hold a partial, and how each partial's bins move to the new pitch and turn
// so that it goes on from where it was heard last.

#include "halvern/HannLobes.h"
#include "halvern/Stretcher.h"

#include <algorithm>
#include <cmath>

namespace halvern {

namespace {

/// A shoulder is a partial of its own only within this many bins of a louder maximum, and no more than 26 dB under it.
constexpr int ShoulderReach = 4;
constexpr float ShoulderFloor = 0.05f;
/// A peak heard this close to its bin's centre holds its partial's main lobe; a side lobe's maximum lies further off.
constexpr float LobeCentreReach = 0.6f;
/// A partial's main lobe and first side lobes, on either side of its frequency, in bins.
constexpr float LobeReach = 3;
/// Within this many bins of a neighbour's frequency a bin lies in that neighbour's main lobe too.
constexpr float MainLobeReach = 2;
/// With noise phases, a region's bins this far under its peak (20 dB) are noise and take a random phase.
constexpr float NoiseFloor = 0.1f;
/// The formants may raise or lower a bin by at most 24 dB, so that a dip of the envelope never turns into a howl.
constexpr float MaximumFormantGain = 16;
/// The envelope's order where none is set: formants some 700 Hz across at 44.1 kHz.
constexpr int DefaultEnvelopeOrder = 64;
/// Keeps the logarithm of a silent bin finite: far under anything a frame of audio holds.
constexpr float LogFloor = 1e-9f;

} // namespace

/// The spectral envelope of the channels together, from its cepstrum, at a resolution of 44100 / order Hz.
void TStretcher::ComputeEnvelope() {
    const int order = FEnvelopeOrder > 0 ? FEnvelopeOrder : DefaultEnvelopeOrder;
    const int lifter = std::clamp(int(float(order) * FRate / 44100.0f), 2, FBins - 1);
    FCepstrum[0] = std::log(FMagnitude[0] + LogFloor);
    FCepstrum[size_t(FSize - 1)] = std::log(FMagnitude[size_t(FBins)] + LogFloor);
    for (int k = 1; k < FBins; ++k) {
        FCepstrum[size_t(2 * k - 1)] = std::log(FMagnitude[size_t(k)] + LogFloor);
        FCepstrum[size_t(2 * k)] = 0;
    }
    FFourier.Inverse(FCepstrum.Data(), FFrameBuffer.Data(), 1.0f / float(FSize));
    for (int n = lifter; n <= FSize - lifter; ++n) FFrameBuffer[size_t(n)] = 0;
    FFourier.Forward(FFrameBuffer.Data(), FCepstrum.Data());
    FEnvelope[0] = std::exp(FCepstrum[0]);
    FEnvelope[size_t(FBins)] = std::exp(FCepstrum[size_t(FSize - 1)]);
    for (int k = 1; k < FBins; ++k) FEnvelope[size_t(k)] = std::exp(FCepstrum[size_t(2 * k - 1)]);
}

/// The bins that hold a partial of their own.
void TStretcher::FindPeaks() {
    FPeaks.clear();
    // Every local maximum of the magnitude is a partial of its own, whether the bins stay or move: its region
    // reaches to the lowest bin between it and the next peak (`PlanRegions`) and moves by its own peak's frequency,
    // with its phase advanced from that frequency. A partial's main lobe has one maximum, so no lobe is torn apart.
    // A peak that must also stand above a second bin on either side swallows a partial 2 to 3 bins from a louder
    // one, as a bass's harmonics lie in a 2048-point frame: that partial then moves and turns with its neighbour
    // and plays at the wrong pitch.
    // A weaker partial close below or above a strong one may make no maximum of its own, only a shoulder on the
    // strong one's lobe; its bin still hears its own frequency, within half a bin of the bin's centre, and so is a
    // peak too. A bin closer than two bins to the louder maximum's frequency lies in its main lobe: there the two
    // share the bins between them, which turn by both.
    const auto heard = [&](int k) { return FOmega[size_t(k)] * float(FSize) / TwoPi; };
    for (int k = 0; k <= FBins; ++k) {
        const float m = FMagnitude[size_t(k)];
        FMaxima[size_t(k)] =
            k >= 1 && k < FBins - 1 && m > SilentBin && m > FMagnitude[size_t(k - 1)] && m >= FMagnitude[size_t(k + 1)];
    }
    const auto isMaximum = [&](int k) { return FMaxima[size_t(k)] != 0; };
    const auto isShoulder = [&](int k) {
        if (!FProfile.Shoulders || FMagnitude[size_t(k)] < SilentBin || std::abs(heard(k) - float(k)) >= 0.5f)
            return false;
        bool beside = false;
        for (int j = std::max(k - ShoulderReach, 1); j <= std::min(k + ShoulderReach, FBins - 2); ++j) {
            if (j == k || FMagnitude[size_t(j)] <= FMagnitude[size_t(k)] || !isMaximum(j)) continue;
            if (std::abs(heard(j) - float(k)) < 2 || FMagnitude[size_t(k)] < ShoulderFloor * FMagnitude[size_t(j)])
                return false;
            beside = true;
        }
        return beside;
    };
    for (int k = 1; k < FBins - 1; ++k)
        if (isMaximum(k) || isShoulder(k)) FPeaks.push_back(k);
}

/// Moves each peak with its region of bins to its new frequency, and turns their phases so that the peak goes on
/// from where it was heard last. An attack's first frame, where the formants stay, takes the input's phases about the
/// frame's centre instead, so that the attack keeps its shape and its place while it takes the new pitch; the frames
/// after it go on from there.
void TStretcher::ShiftPeaks() {
    FindPeaks();
    if (FFormantFactor != 1) ComputeEnvelope();
    PlanRegions();
    MoveLobesOutOfNeighbours();
    MoveRegions();
    for (int c = 0; c < FChannels; ++c) std::swap(FSpectra[c], FShifted[c]);
    std::swap(FSynthPhase, FNewSynthPhase);
}

/// Each peak's region, its shift and its turn, and the peak's bin as heard, before any bin moves.
void TStretcher::PlanRegions() {
    const float advance = FPitch * float(FHop);
    const int64_t attackOffset = std::clamp<int64_t>(FAttackAt - FPreviousStart, 0, FSize);
    const auto attackTurn = [&](int shift) {
        const int64_t cycles = (int64_t(shift) * attackOffset) % FSize;
        return PrincipalArgument(-TwoPi * float(cycles) / float(FSize));
    };

    for (int c = 0; c < FChannels; ++c) FShifted[c].Zero();
    std::fill(FNewTargets.begin(), FNewTargets.end(), -1);
    for (int k = 0; k <= FBins; ++k)
        FNewSynthPhase[size_t(k)] = PrincipalArgument(FSynthPhase[size_t(k)] + FOmega[size_t(k)] * advance);

    // All regions first, so that a bin between two close peaks can take both into account.
    FRegions.clear();
    int from = 1;
    for (size_t i = 0; i < FPeaks.size(); ++i) {
        const int peak = FPeaks[i];
        // The region ends at the lowest bin before the next peak.
        int to = FBins - 1;
        if (i + 1 < FPeaks.size()) {
            to = peak;
            for (int k = peak + 1; k < FPeaks[i + 1]; ++k)
                if (FMagnitude[size_t(k)] < FMagnitude[size_t(to)]) to = k;
        }
        // The whole region moves so that the peak's measured frequency, not its bin, lands on the new one.
        const float frequencyBin = FOmega[size_t(peak)] * float(FSize) / TwoPi;
        const int shift = int(std::lround(frequencyBin * (FPitch - 1)));
        const int target = peak + shift;
        TRegion region{peak, from, to, shift, 0, frequencyBin, target >= 1 && target < FBins};
        if (region.Valid) {
            // An attack t frames into the frame turns bin k by -2 pi k t / N: moving its bins by `shift` turns them
            // by -2 pi shift t / N more, which keeps the attack at t.
            const float phase = PrincipalArgument(PartialPhase(peak, target) + FOmega[size_t(peak)] * advance);
            region.Turn = FAttackStart ? attackTurn(shift) : phase - FPhase[size_t(peak)];
            FNewTargets[size_t(peak)] = target;
        }
        FRegions.push_back(region);
        from = to + 1;
    }
    std::swap(FTargets, FNewTargets);
    FTargetsFrame = FFrame;
    // Each peak's bin as heard, before a neighbour's lobe is taken out of it.
    FPeakValues.clear();
    for (const TRegion& region : FRegions)
        for (int c = 0; c < FChannels; ++c) {
            FPeakValues.push_back(FSpectra[c][size_t(2 * region.Peak - 1)]);
            FPeakValues.push_back(FSpectra[c][size_t(2 * region.Peak)]);
        }
}

float TStretcher::PartialPhase(int peak, int target) const {
    // A partial keeps its phase whichever bin it is written to. Where its frequency times Pitch - 1 lies near half a
    // bin, its whole-bin shift rounds either way as a neighbour's side lobe moves its measured frequency, and the bin
    // that it moves to held another bin of its lobe last frame, with what the neighbours left in it: the phase that
    // it goes on from is that of the bin where it was written then. A partial's bins lie pi (N - 1) / N apart about
    // the frame's start, falling as the bins rise, so that the phase at one bin gives it at the next. A peak at a bin
    // that held none last frame starts a partial of its own.
    const int before = FTargetsFrame == FFrame - 1 ? FTargets[size_t(peak)] : -1;
    if (before < 0 || before == target) return FSynthPhase[size_t(target)];
    const float apart = Pi * float(FSize - 1) / float(FSize);
    return PrincipalArgument(FSynthPhase[size_t(before)] - apart * float(target - before));
}

bool TStretcher::HoldsLobe(const TRegion& region) const {
    return region.Valid && !FAttackStart && std::abs(float(region.Peak) - region.Frequency) < LobeCentreReach;
}

float TStretcher::FormantGain(int bin, int k) const {
    if (FFormantFactor == 1) return 1.0f;
    const float source = float(bin) * FFormantFactor / FPitch;
    const int lower = std::min(int(source), FBins - 1);
    const float fraction = std::min(source - float(lower), 1.0f);
    const float wanted = FEnvelope[size_t(lower)] * (1 - fraction) + FEnvelope[size_t(lower + 1)] * fraction;
    return std::clamp(wanted / FEnvelope[size_t(k)], 1.0f / MaximumFormantGain, MaximumFormantGain);
}

void TStretcher::MoveLobesOutOfNeighbours() {
    // A partial's lobe reaches past its region into the neighbours', which turn by their own angles and, where the
    // bins move, by their own shifts, and would carry that part of it off its phase and pitch: it is taken out of
    // their bins and put in around the partial's new frequency, turned with the partial.
    for (size_t i = 0; i < FRegions.size(); ++i) {
        const TRegion& region = FRegions[i];
        if (!HoldsLobe(region)) continue;
        const float scale = 1 / SignedHannLobe(float(region.Peak) - region.Frequency);
        const float share = BandShare(region.Frequency * FRate / float(FSize));
        const float cosTurn = std::cos(region.Turn), sinTurn = std::sin(region.Turn);
        const int first = std::max(1, int(std::ceil(region.Frequency - LobeReach)));
        const int last = std::min(FBins - 1, int(std::floor(region.Frequency + LobeReach)));
        for (int k = first; k <= last; ++k) {
            if (k >= region.From && k <= region.To) continue;
            const float sign = (k - region.Peak) % 2 ? -scale : scale;
            const float heard = sign * SignedHannLobe(float(k) - region.Frequency);
            const int bin = k + region.Shift;
            const bool lands = bin >= 1 && bin < FBins;
            const float shape = FPitch == 1 ? heard : sign * SignedHannLobe(float(bin) - region.Frequency * FPitch);
            const float moved = lands ? shape * share * FormantGain(bin, k) : 0;
            for (int c = 0; c < FChannels; ++c) {
                const float re = PeakValue(i, c, 0), im = PeakValue(i, c, 1);
                FSpectra[c][size_t(2 * k - 1)] -= heard * re;
                FSpectra[c][size_t(2 * k)] -= heard * im;
                if (!lands) continue;
                FShifted[c][size_t(2 * bin - 1)] += moved * (re * cosTurn - im * sinTurn);
                FShifted[c][size_t(2 * bin)] += moved * (re * sinTurn + im * cosTurn);
            }
        }
    }
}

void TStretcher::MoveRegions() {
    for (size_t i = 0; i < FRegions.size(); ++i) {
        const TRegion& region = FRegions[i];
        if (!region.Valid) continue;
        const int shift = region.Shift;
        const float floor = FMagnitude[size_t(region.Peak)] * NoiseFloor;
        const float share = BandShare(region.Frequency * FRate / float(FSize));
        for (int k = region.From; k <= region.To; ++k) {
            const int bin = k + shift;
            if (bin < 1 || bin >= FBins) continue;
            float binTurn = region.Turn;
            bool shared = false;
            // A bin within the main lobes of two peaks holds both partials: unless the neighbour's lobe has been
            // taken out of it above, it turns by their sum, each weighed by its lobe, so that neither partial's share
            // is turned out of phase with the rest of it.
            const float offset = float(k) - region.Frequency;
            const size_t other = offset > 0 ? i + 1 : i - 1;
            if (!FAttackStart && other < FRegions.size() && FRegions[other].Valid && FRegions[other].Shift == shift &&
                !HoldsLobe(FRegions[other])) {
                const TRegion& near = FRegions[other];
                const float nearOffset = float(k) - near.Frequency;
                if (std::abs(nearOffset) < MainLobeReach) {
                    shared = true;
                    const float own = FMagnitude[size_t(region.Peak)] * HannLobe(offset);
                    const float theirs = FMagnitude[size_t(near.Peak)] * HannLobe(nearOffset);
                    binTurn = std::atan2(own * std::sin(region.Turn) + theirs * std::sin(near.Turn),
                                         own * std::cos(region.Turn) + theirs * std::cos(near.Turn));
                }
            }
            float cosBin = std::cos(binTurn), sinBin = std::sin(binTurn);
            if (FNoisePhases && !FLocked && FMagnitude[size_t(k)] < floor) {
                FNoiseSeed = FNoiseSeed * 1664525u + 1013904223u;
                binTurn = TwoPi * float(FNoiseSeed >> 8) * 0x1p-24f;
                cosBin = std::cos(binTurn);
                sinBin = std::sin(binTurn);
            }
            // A region moves by whole bins, but its partial must sound at its own new frequency within the frame
            // too, or overlapping frames drift apart away from their centres and cancel in part. So the partial's
            // lobe, as the peak's bin implies it, is taken out where it was heard and put in around the new
            // frequency, and what else the bins hold moves with them.
            // Only a peak heard at its own frequency holds a partial's main lobe; a side lobe's maximum does not.
            float lobe = 0;
            if (shift != 0 && !shared && HoldsLobe(region) && std::abs(offset) < LobeReach) {
                const float moved = float(bin) - region.Frequency * FPitch;
                const float sign = (k - region.Peak) % 2 ? -1.0f : 1.0f;
                lobe = sign * (SignedHannLobe(moved) - SignedHannLobe(offset)) /
                       SignedHannLobe(float(region.Peak) - region.Frequency);
            }
            const float gain = share * FormantGain(bin, k);
            cosBin *= gain;
            sinBin *= gain;
            for (int c = 0; c < FChannels; ++c) {
                const float re = FSpectra[c][size_t(2 * k - 1)] + lobe * PeakValue(i, c, 0);
                const float im = FSpectra[c][size_t(2 * k)] + lobe * PeakValue(i, c, 1);
                FShifted[c][size_t(2 * bin - 1)] += re * cosBin - im * sinBin;
                FShifted[c][size_t(2 * bin)] += re * sinBin + im * cosBin;
            }
            FNewSynthPhase[size_t(bin)] = PrincipalArgument(FPhase[size_t(k)] + binTurn);
        }
    }
}

} // namespace halvern
