#include "halvern/Stretcher.h"

#include "halvern/HannLobes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace halvern {

namespace {

/// Higher rates take one more order, lower ones one less.
int RateOrder(float rate) {
    return (rate > 64000 ? 1 : 0) - (rate < 30000 ? 1 : 0);
}

/// The input's slope is measured in blocks of this many frames.
constexpr int OnsetBlock = TOnsetFinder::Block;
/// How far past an attack a locked frame's window must have moved before the vocoder takes over again.
constexpr int AttackLength = 2 * OnsetBlock;
constexpr double MinimumTime = 0.05, MaximumTime = 200;
/// The taps a side of the reader that plays an attack at a new pitch, and its fractional positions.
constexpr int ReaderTaps = 16, ReaderPhases = 256;

} // namespace

TStretchProfile ProfileOfMode(int mode) {
    switch (mode) {
    case hmTransient: return {10, true, 4, false, false, 11, 1500};
    case hmMono:
    case hmMonoV3: return {12, false, 0, true, false};
    case hmSpeech: return {10, true, 12, true, false};
    default: return {11, true, 12, false, true};
    }
}

TStretcher::TStretcher(int maxFrames, int channels, float rate, int mode)
    : FChannels(channels), FBlock(std::clamp(maxFrames, 1, 8192)), FOrder(ProfileOfMode(mode).Order + RateOrder(rate)),
      FSize(1 << FOrder), FHop(FSize / 4), FBins(FSize / 2), FRate(rate), FProfile(ProfileOfMode(mode)),
      FFourier(FOrder), FWindow(FSize),
      FReach(FProfile.LongOrder > 0 ? 1 << (FProfile.LongOrder + RateOrder(rate)) : FSize),
      // The largest need: what is kept behind the schedule, what an attack read at the highest pitch reaches back
      // and ahead, the look-ahead, and the input of every frame whose window reaches into the next block, at the
      // smallest time ratio, twice over for a need not yet taken.
      FInput(channels, int(8 * FReach + 16 * FSize + 2 * (FBlock + FReach) / MinimumTime + 4 * OnsetBlock)) {
    Allocate();
    if (FProfile.LongOrder > 0) FLong.reset(new TStretcher(*this, FProfile.LongOrder + RateOrder(rate)));
    Reset();
}

// The long frame finds peaks as the generic mode does, a weak partial's shoulder on a strong one's lobe included.
TStretcher::TStretcher(const TStretcher& master, int order)
    : FChannels(master.FChannels), FBlock(master.FBlock), FOrder(order), FSize(1 << order), FHop(master.FHop),
      FBins(FSize / 2), FRate(master.FRate), FProfile{order, false, 0, false, true}, FFourier(order), FWindow(FSize),
      FMaster(&master), FReach(FSize), FInput(master.FChannels, master.FInput.Capacity()) {
    Allocate();
    Reset();
}

void TStretcher::Allocate() {
    for (int n = 0; n < FSize; ++n) FWindow[n] = 0.5f - 0.5f * std::cos(TwoPi * float(n) / float(FSize));
    // A Hann window for analysis and synthesis sums to 3/8 of the frames that overlap; the inverse transform divides
    // by N.
    FSynthesisScale = 1.0f / (float(FSize) * 0.375f * float(FSize) / float(FHop));

    FOutput.resize(FChannels);
    FAttacks.Prepare(FChannels, FRate);
    FAlignment.resize(size_t(FChannels));
    for (TFloats& signs : FAlignment) signs.Resize(FBins + 1);
    FSpectra.resize(FChannels);
    FShifted.resize(FChannels);
    for (int c = 0; c < FChannels; ++c) {
        FOutput[c].Resize(FReach + FSize + 2 * FBlock + FHop);
        FSpectra[c].Resize(FSize);
        FShifted[c].Resize(FSize);
    }
    for (TFloats* bins : {&FMagnitude, &FPhase, &FPreviousPhase, &FOmega, &FSynthPhase, &FNewSynthPhase, &FEnvelope})
        bins->Resize(FBins + 1);
    FFrameBuffer.Resize(FSize);
    FCepstrum.Resize(FSize);
    FPeaks.reserve(FBins);
    FRegions.reserve(FBins);
    FPeakValues.reserve(size_t(2 * FChannels * FBins));
    FMaxima.resize(size_t(FBins + 1));
    FTargets.assign(size_t(FBins + 1), -1);
    FNewTargets.assign(size_t(FBins + 1), -1);
    FillSincKernel(FKernel, ReaderTaps, ReaderPhases, 0.97);
}

void TStretcher::Reset() {
    FInput.Clear();
    for (int c = 0; c < FChannels; ++c) FOutput[c].Zero();
    FAttacks.Reset();
    FOutputPos = 0;
    // The first frame whose window reaches into the output's first frames.
    FFrame = 1 - FReach / 2 / FHop;
    FLastAttack = INT64_MIN / 2;
    FLongShare = 0;
    if (FLong) FLong->Reset();
    FNominal = double(FrameCentre(FFrame)) / FTime;
    FActual = -1e300;
    FLockFrames = 0;
    FLocked = FAttackStart = false;
    FHasPrevious = false;
    FTargetsFrame = INT64_MIN;
    FSynthPhase.Zero();
    FPreviousPhase.Zero();
    for (TFloats& signs : FAlignment) signs.Zero();
    for (int k = 0; k <= FBins; ++k) FOmega[k] = TwoPi * float(k) / float(FSize);
}

void TStretcher::SetFormantFactor(float factor) {
    FFormantFactor = factor > 0 ? factor : 1;
    if (FLong) FLong->SetFormantFactor(factor);
}

void TStretcher::SetEnvelopeOrder(int order) {
    FEnvelopeOrder = order;
    if (FLong) FLong->SetEnvelopeOrder(order);
}

void TStretcher::SetNoisePhases(bool on) {
    FNoisePhases = on;
    if (FLong) FLong->SetNoisePhases(on);
}

void TStretcher::SetStretchPitch(float time, float pitch) {
    if (FLong) FLong->SetStretchPitch(time, pitch);
    if (std::isfinite(time)) FTime = std::clamp<double>(time, MinimumTime, MaximumTime);
    if (!FHasPrevious) FNominal = double(FrameCentre(FFrame)) / FTime;
    if (!std::isfinite(pitch)) return;
    const float cutoff = 0.97f / std::max(1.0f, std::clamp(pitch, 0.125f, 8.0f));
    // Below the lower of the two Nyquist frequencies.
    if (std::abs(cutoff * std::max(1.0f, FPitch) / 0.97f - 1) > 0.01f)
        FillSincKernel(FKernel, ReaderTaps, ReaderPhases, cutoff);
    FPitch = std::clamp(pitch, 0.125f, 8.0f);
}

int TStretcher::FramesNeeded() const {
    // Where the schedule puts the input of the next block's last frames, taken as a line rather than frame by
    // frame, so that each block asks for about a block over Time.
    const double reach = double(FOutputPos + FBlock + FReach / 2 - FrameCentre(FFrame));
    const double nominal = FNominal + std::max(reach, 0.0) / FTime;
    // Attacks are found that far ahead of the frames' windows, and further for the long frame to make way for them.
    const double lookahead = FProfile.Transients ? FReach / 2 + 2 * OnsetBlock + (FLong ? FReach / 2 : 0) : 0;
    // An attack read at a higher pitch runs ahead of the input that playing it 1:1 would take, by Pitch - 1 times the
    // attack's frames (at most the attack and two windows), from a first frame that may start up to half a window
    // and a block early.
    const double pitch = FPitch;
    const double ahead = FProfile.Transients && ReadsAtPitch() && pitch > 1
                             ? (pitch - 1) * 2 * FSize + FSize / 2 + pitch * (OnsetBlock + 1) + ReaderTaps
                             : 0;
    const double needed = std::max(nominal, FActual) + FReach / 2 + lookahead + ahead;
    return int(std::clamp<double>(std::ceil(needed) - double(FInput.End()), 0, FInput.Capacity() / 2));
}

void TStretcher::Process(float* const* inputs, int frames, float* const* outputs) {
    Append(inputs, std::max(frames, 0));
    MakeFrames(false);
    Emit(outputs, FBlock, false);
    if (FLong) FLong->Emit(outputs, FBlock, true);
}

int TStretcher::Flush(float* const* outputs) {
    // Where the nominal schedule puts the end of the input, less the padding that ends the last call.
    const double end =
        double(FrameCentre(FFrame)) + (double(FInput.End() - FInput.TrailingSilence()) - FNominal) * FTime;
    const int64_t remaining = int64_t(std::ceil(end)) - FOutputPos;
    if (remaining <= 0) return 0;
    const int frames = int(std::min<int64_t>(remaining, FBlock));
    MakeFrames(true);
    Emit(outputs, frames, false);
    if (FLong) FLong->Emit(outputs, frames, true);
    return frames;
}

void TStretcher::Append(float* const* inputs, int frames) {
    if (FLong) FLong->Append(inputs, frames);
    // No frame reads again what lies well before both schedules; an attack read at a higher pitch reaches back
    // further.
    FInput.DropBefore((FActual < -1e299 ? FNominal : std::min(FActual, FNominal)) -
                      double(FSize) * (1 + std::max(1.0f, FPitch)));
    FInput.Append(inputs, frames);
    if (FProfile.Transients) FAttacks.Scan(FInput, FProfile.OnsetRatio, FSize / 4);
}

int64_t TStretcher::AttackStart(int64_t onset) const {
    // The block in which the slope jumps may hold only the attack's steepest part, and the block before it its
    // first frames: the quiet is the block before both.
    float quiet = SilentBin;
    for (int c = 0; c < FChannels; ++c)
        for (int64_t i = onset - 2 * OnsetBlock; i < onset - OnsetBlock; ++i)
            quiet = std::max(quiet, std::abs(FInput.At(c, i) - FInput.At(c, i - 1)));
    for (int64_t i = onset - OnsetBlock; i < onset + OnsetBlock; ++i)
        for (int c = 0; c < FChannels; ++c)
            if (std::abs(FInput.At(c, i) - FInput.At(c, i - 1)) > quiet) return i - 1;
    return onset;
}

double TStretcher::AttackReadCentre() const {
    return double(FAttackAt) + (double(FrameCentre(FFrame)) - FAttackOut) * FPitch;
}

/// The analysis centre of the next frame.
double TStretcher::PlanFrame(bool flushing) {
    const double step = FHop / FTime;
    FLocked = FAttackStart = false;
    if (FLockFrames > 0) {
        --FLockFrames;
        FLocked = true;
        return FActual + FHop;
    }
    // Catch up with the nominal schedule, never going back.
    double next = FActual < -1e299 ? FNominal : std::max(FActual, 0.75 * (FActual + step) + 0.25 * FNominal);
    if (FAttacks.Pending()) {
        const int64_t onset = FAttacks.Next();
        const double lead = double(onset) - FNominal;
        if (lead * FTime <= FSize / 2) {
            // Play the attack from here at the input's own pace, so that it lands where the schedule puts it.
            double start = double(onset) - lead * FTime;
            if (!flushing) start = std::min(start, double(FInput.End() - FSize / 2));
            next = std::max(start, FActual < -1e299 ? start : FActual);
            FAttacks.Take();
            FLastAttack = onset;
            FLocked = FAttackStart = true;
            FAttackAt = AttackStart(onset);
            // Until the window has left the attack: it moves Pitch times as fast through the input when it reads
            // the attack at the new pitch.
            const double pace = ReadsAtPitch() ? FPitch : 1;
            // An attack that the frames have passed already is read on from this frame's centre, never ahead of it.
            const double behind = std::max(next - double(FAttackAt), 0.0);
            FAttackOut = double(FrameCentre(FFrame)) + (double(FAttackAt) - next) + behind * (1 - 1 / pace);
            FLockFrames =
                std::max(int(std::ceil((AttackLength / pace + FSize / 2 + (double(onset) - next)) / FHop)), 0);
        } else if (onset < next + FSize / 2) {
            // Wait before the attack rather than smear it into frames that stretch.
            next = std::max(FActual, double(onset - FSize / 2));
        }
    }
    return next;
}

void TStretcher::MakeFrames(bool flushing) {
    while (FrameCentre(FFrame) - FReach / 2 < FOutputPos + FBlock) {
        const double saved = FActual;
        const int lockFrames = FLockFrames;
        const TOnsetFinder::TMark attacks = FAttacks.Mark();
        const double centre = PlanFrame(flushing);
        const int64_t start = int64_t(std::llround(centre)) - FSize / 2;
        // Through an attack read at a new pitch the schedule takes the nearer of the read and of playing it 1:1,
        // so that the frames after it play on from there and no input is lost to a read faster or slower than 1:1.
        FResampled = FLocked && ReadsAtPitch();
        FReadCentre = FResampled ? AttackReadCentre() : centre;
        const double reach = FResampled ? double(FPitch) * (FSize / 2) + ReaderTaps : FReach / 2.0;
        if (!flushing &&
            std::max(double(start + FSize / 2) + FReach / 2, std::round(FReadCentre) + reach) > double(FInput.End())) {
            // Not enough input yet: plan this frame again next time.
            FActual = saved;
            FLockFrames = lockFrames;
            FAttacks.Restore(attacks);
            break;
        }
        FActual = std::min(centre, FReadCentre);
        if (FLong) FLongShare = LongShare(centre);
        AnalyseFrame(start);
        // An attack is played as it was heard, at a new pitch from the input read that much faster; where the
        // formants stay, its peaks move too.
        if (!FLocked || FFormantFactor != 1)
            ShiftPeaks();
        else if (FLong)
            ApplyBand();
        SynthesiseFrame();
        if (FLong) {
            FLong->FollowFrame(*this);
            // Where both frames play a partial, the short frame goes on from the long frame's phase, so that the two
            // never cancel and it can take the partial back in phase before an attack.
            if (FLongShare > 0)
                TakePhases(*FLong, std::min(FBins + 1, int(std::ceil(1.1f * SplitHz() * float(FSize) / FRate)) + 1));
        }
        ++FFrame;
        FNominal += FHop / FTime;
    }
}

void TStretcher::FollowFrame(const TStretcher& master) {
    FLocked = master.FLocked;
    FAttackStart = master.FAttackStart;
    FAttackAt = master.FAttackAt;
    FLongShare = master.FLongShare;
    FActual = master.FActual;
    AnalyseFrame(int64_t(std::llround(FActual)) - FSize / 2);
    if (FLongShare == 0) {
        // While the short frames play the low partials, the long frame goes on from their phases, so that it takes
        // them over in phase: its own windows have heard the attack that the short frames played whole.
        TakePhases(master, FBins + 1);
    } else {
        if (!FLocked || FPitch != 1 || FFormantFactor != 1)
            ShiftPeaks();
        else
            ApplyBand();
        SynthesiseFrame();
    }
    ++FFrame;
    FNominal += FHop / FTime;
}

void TStretcher::TakePhases(const TStretcher& other, int bins) {
    // A bin's phase is taken about the frame's start: about its centre it is pi x bin more, on either grid.
    for (int own = 0; own < bins; ++own) {
        const int theirs = std::min(int((int64_t(own) * other.FSize + FSize / 2) / FSize), other.FBins);
        FSynthPhase[size_t(own)] =
            PrincipalArgument(other.FSynthPhase[size_t(theirs)] + ((theirs - own) % 2 != 0 ? Pi : 0.0f));
    }
}

float TStretcher::LongShare(double centre) const {
    // The long window must not reach an attack, which the short frames play whole; it hands the low partials over
    // to them across another half window.
    const double clear = double(FReach / 2 + AttackLength);
    double distance = std::abs(centre - double(FLastAttack));
    if (FAttacks.Pending()) distance = std::min(distance, std::abs(double(FAttacks.Next()) - centre));
    return float(std::clamp((distance - clear) / double(FReach / 2), 0.0, 1.0));
}

float TStretcher::SplitHz() const {
    const TStretcher& master = FMaster ? *FMaster : *this;
    // At the old pitch the short frame plays the high partials as it heard them. Where the bins move, a partial must
    // be told from its neighbours to move by its own shift, and the short frame takes two partials of a voice less
    // than three of its bins apart for one: away from attacks the long frame then plays them all.
    return master.FPitch == 1 ? master.FProfile.SplitHz : master.FRate;
}

float TStretcher::BandShare(float hz) const {
    if (!FLong && !FMaster) return 1;
    // From one frame to the other across a fifth of the split, where both play a partial in phase.
    const float split = SplitHz();
    const float low = std::clamp((1.1f * split - hz) / (0.2f * split), 0.0f, 1.0f);
    return FMaster ? low * FLongShare : 1 - low * FLongShare;
}

/// A frame that is played as it was heard keeps only its share of each bin.
void TStretcher::ApplyBand() {
    const float binHz = FRate / float(FSize);
    for (int c = 0; c < FChannels; ++c) {
        FSpectra[c][0] *= BandShare(0);
        FSpectra[c][size_t(FSize - 1)] *= BandShare(float(FBins) * binHz);
        for (int k = 1; k < FBins; ++k) {
            const float share = BandShare(float(k) * binHz);
            FSpectra[c][size_t(2 * k - 1)] *= share;
            FSpectra[c][size_t(2 * k)] *= share;
        }
    }
}

/// Windows and transforms every channel. A bin's magnitude is the root of the channels' powers, so that what lies
/// only in their difference is heard; its phase is that of the channels summed each with the sign that agrees with
/// the sum so far, which keeps opposite channels from cancelling and turns every channel alike.
void TStretcher::AnalyseFrame(int64_t start) {
    for (int c = 0; c < FChannels; ++c) {
        if (FResampled)
            for (int n = 0; n < FSize; ++n)
                FFrameBuffer[size_t(n)] =
                    InputBetween(c, FReadCentre + double(n - FSize / 2) * FPitch) * FWindow[size_t(n)];
        else
            for (int n = 0; n < FSize; ++n) FFrameBuffer[size_t(n)] = FInput.At(c, start + n) * FWindow[size_t(n)];
        FFourier.Forward(FFrameBuffer.Data(), FSpectra[c].Data());
    }
    const auto edge = [&](int bin, size_t at) {
        float power = 0;
        for (int c = 0; c < FChannels; ++c) power += FSpectra[c][at] * FSpectra[c][at];
        FMagnitude[size_t(bin)] = std::sqrt(power);
        FPhase[size_t(bin)] = 0;
    };
    edge(0, 0);
    edge(FBins, size_t(FSize - 1));
    for (int k = 1; k < FBins; ++k) {
        float re = FSpectra[0][size_t(2 * k - 1)], im = FSpectra[0][size_t(2 * k)];
        float power = re * re + im * im;
        for (int c = 1; c < FChannels; ++c) {
            const float cre = FSpectra[c][size_t(2 * k - 1)], cim = FSpectra[c][size_t(2 * k)];
            // A sign taken before holds until the channel clearly disagrees with it: a channel a quarter turn from
            // the others would otherwise flip from frame to frame, and with it the phase that the bin is heard at.
            const float agreement = cre * re + cim * im, before = FAlignment[size_t(c)][size_t(k)];
            const float margin = 0.25f * std::sqrt((cre * cre + cim * cim) * (re * re + im * im));
            const float sign = before * agreement > -margin && before != 0 ? before : agreement >= 0 ? 1.0f : -1.0f;
            FAlignment[size_t(c)][size_t(k)] = sign;
            re += sign * cre;
            im += sign * cim;
            power += cre * cre + cim * cim;
        }
        FMagnitude[size_t(k)] = std::sqrt(power);
        FPhase[size_t(k)] = std::atan2(im, re);
    }
    // A frame read at the new pitch holds no phases of the input to compare against.
    if (!FResampled) EstimateFrequencies(start);
    std::copy_n(FPhase.Data(), FBins + 1, FPreviousPhase.Data());
    FPreviousStart = start;
    FPreviousResampled = FResampled;
    FHasPrevious = true;
}

float TStretcher::InputBetween(int channel, double position) const {
    const double whole = std::floor(position);
    const int phase = int(std::lround((position - whole) * ReaderPhases));
    const float* kernel = FKernel.data() + size_t(phase) * size_t(2 * ReaderTaps);
    const int64_t first = int64_t(whole) - ReaderTaps + 1;
    float sum = 0;
    if (first >= FInput.Base() && first + 2 * ReaderTaps <= FInput.End()) {
        const float* frames = FInput.Frames(channel, first);
        for (int tap = 0; tap < 2 * ReaderTaps; ++tap) sum += frames[tap] * kernel[tap];
    } else {
        for (int tap = 0; tap < 2 * ReaderTaps; ++tap) sum += FInput.At(channel, first + tap) * kernel[tap];
    }
    return sum;
}

/// The frequency of each bin, in radians a frame, from its phase against the last frame's or, where that hop is too
/// long to unwrap, against a frame a little earlier, and then across the whole hop.
void TStretcher::EstimateFrequencies(int64_t start) {
    const int64_t hop = start - FPreviousStart;
    if (FHasPrevious && !FPreviousResampled && hop == 0) return;
    int lag = int(hop);
    const float* earlier = FPreviousPhase.Data();
    if (!FHasPrevious || FPreviousResampled || hop < 0 || hop > FSize / 4) {
        // The earlier frame's channels, summed with this frame's signs; the shifted spectra are free until later.
        lag = FSize / 8;
        for (int c = 0; c < FChannels; ++c) {
            for (int n = 0; n < FSize; ++n)
                FFrameBuffer[size_t(n)] = FInput.At(c, start - lag + n) * FWindow[size_t(n)];
            FFourier.Forward(FFrameBuffer.Data(), FShifted[c].Data());
        }
        for (int k = 1; k < FBins; ++k) {
            float re = FShifted[0][size_t(2 * k - 1)], im = FShifted[0][size_t(2 * k)];
            for (int c = 1; c < FChannels; ++c) {
                re += FAlignment[size_t(c)][size_t(k)] * FShifted[c][size_t(2 * k - 1)];
                im += FAlignment[size_t(c)][size_t(k)] * FShifted[c][size_t(2 * k)];
            }
            FNewSynthPhase[size_t(k)] = std::atan2(im, re);
        }
        earlier = FNewSynthPhase.Data();
    }
    for (int k = 1; k < FBins; ++k) {
        const float centre = TwoPi * float(k) / float(FSize);
        const float deviation = PrincipalArgument(FPhase[size_t(k)] - earlier[k] - centre * float(lag));
        FOmega[size_t(k)] = centre + deviation / float(lag);
    }
    // The short lag only unwraps the phase where the last frame lies further back but still overlaps this one: the
    // phase across the whole hop, unwrapped about the frequency that the short lag gives, measures a partial as many
    // times more finely as the hop is longer. Read over the short lag alone, each frame of a stretch that compresses
    // adds an error of its own that the next does not take back, and a partial wavers in pitch between attacks.
    if (lag == hop || !FHasPrevious || FPreviousResampled || hop <= 0 || hop >= FSize) return;
    for (int k = 1; k < FBins; ++k) {
        const float deviation =
            PrincipalArgument(FPhase[size_t(k)] - FPreviousPhase[size_t(k)] - FOmega[size_t(k)] * float(hop));
        FOmega[size_t(k)] += deviation / float(hop);
    }
}

void TStretcher::SynthesiseFrame() {
    // An attack whose formants stay has left its phases already.
    if (FLocked && FFormantFactor == 1) std::copy_n(FPhase.Data(), FBins + 1, FSynthPhase.Data());
    const int64_t first = FrameCentre(FFrame) - FSize / 2;
    for (int c = 0; c < FChannels; ++c) {
        FFourier.Inverse(FSpectra[c].Data(), FFrameBuffer.Data(), FSynthesisScale);
        float* const output = FOutput[c].Data();
        for (int n = 0; n < FSize; ++n) {
            const int64_t at = first + n - FOutputPos;
            if (at >= 0) output[at] += FFrameBuffer[size_t(n)] * FWindow[size_t(n)];
        }
    }
}

void TStretcher::Emit(float* const* outputs, int frames, bool adding) {
    const size_t length = FOutput[0].Size();
    for (int c = 0; c < FChannels; ++c) {
        float* const output = FOutput[c].Data();
        if (adding)
            std::transform(output, output + frames, outputs[c], outputs[c], std::plus<>());
        else
            std::copy_n(output, frames, outputs[c]);
        SilenceNonFinite(outputs[c], frames);
        std::copy(output + frames, output + length, output);
        std::fill(output + length - size_t(frames), output + length, 0.0f);
    }
    FOutputPos += frames;
}

} // namespace halvern
