// The spectrogram of `THQWAVScope`: one column per time position, one row per band, each painted independently of the
// others, so that the columns can be shared out among worker threads.

#include "base/Processor.h"
#include "base/VectorTable.h"
#include "editor/display/WAVScope.h"
#include "graphics/bitmap/DIBmp.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <limits>
#include <type_traits>

namespace kestrin {

namespace {

constexpr float SilentPower = 1e-14f;
/// Power is scaled as if at 44100 Hz with a window of 256.
constexpr float PowerReference = 172.265625f;
constexpr int LevelsWithoutGradient = 200;

/// Where a bin at `position` rows from the bottom lands, `top` being two rows above the highest, and the shares of its
/// power that bleed into the rows below and above it: the eighth powers of the distances to them, by squaring thrice.
/// Outside the rows it lands at the nearest end, and a NaN at the bottom; its shares then carry the NaN, which no row
/// keeps. `T` is a float or a vector of them, `TRow` the integers of the same shape.
template <class T, class TRow>
[[gnu::always_inline]] inline void RowsOfBins(T position, T power, float top, TRow& row, T& below, T& above) {
    T fraction = top - position;
    fraction = fraction < 0 ? T{} : fraction;
    fraction = fraction > top + 2 ? T{} + (top + 2) : fraction;
    const T number = fraction == fraction ? fraction : T{};
    if constexpr (std::is_same_v<T, float>)
        row = int32_t(number);
    else
        row = __builtin_convertvector(number, TRow);
    if constexpr (std::is_same_v<T, float>)
        fraction -= float(row);
    else
        fraction -= __builtin_convertvector(row, T);
    below = 1 - fraction;
    for (int i = 0; i < 3; ++i) below *= below, fraction *= fraction;
    below *= power, above = fraction * power;
}

using TFloats8 = float __attribute__((vector_size(32)));
using TInts8 = int32_t __attribute__((vector_size(32)));

/// Whether every lane of a comparison holds.
[[gnu::target("avx2"), gnu::always_inline]] inline bool IsAll(const TInts8& holds) {
    TFloats8 signs;
    std::memcpy(&signs, &holds, sizeof signs);
    return __builtin_ia32_movmskps256(signs) == 0xFF;
}

/// Weighs the power of each bin from `k`, one weight a bin unless `weights` is null, and keeps those bins, with their
/// frequencies, whose weighed power is not below `unseen`: these move down to `kept` and on over those left out.
/// Answers how many are kept in all.
[[gnu::always_inline]] inline int KeepSeenFrom(float* power, float* frequencies, int k, int kept, int count,
                                               const float* weights, float unseen) {
    for (; k < count; ++k) {
        const float weighed = weights ? power[k] * weights[k] : power[k];
        if (weighed < unseen) continue;
        power[kept] = weighed, frequencies[kept] = frequencies[k];
        ++kept;
    }
    return kept;
}

/// The same, eight bins at a time, which are kept together unless all are left out, then the rest.
[[gnu::target("avx2"), gnu::flatten]] int KeepSeenWithAvx2(float* power, float* frequencies, int count,
                                                           const float* weights, float unseen) {
    int kept = 0, k = 0;
    for (; k + 8 <= count; k += 8) {
        TFloats8 powers, frequency;
        std::memcpy(&powers, power + k, sizeof powers);
        if (weights) {
            TFloats8 weight;
            std::memcpy(&weight, weights + k, sizeof weight);
            powers *= weight;
        }
        if (IsAll(powers < unseen)) continue;
        // Until a group is left out, the frequencies are where they belong.
        if (kept != k) {
            std::memcpy(&frequency, frequencies + k, sizeof frequency);
            std::memcpy(frequencies + kept, &frequency, sizeof frequency);
        }
        if (weights || kept != k) std::memcpy(power + kept, &powers, sizeof powers);
        kept += 8;
    }
    return KeepSeenFrom(power, frequencies, k, kept, count, weights, unseen);
}

int KeepSeen(float* power, float* frequencies, int count, const float* weights, float unseen) {
    if (ProcessorFeatures().AVX2) return KeepSeenWithAvx2(power, frequencies, count, weights, unseen);
    return KeepSeenFrom(power, frequencies, 0, 0, count, weights, unseen);
}

/// Bins this far apart in the order are placed one after the other where they lie apart, so that none of them waits
/// for the rows of another to reach memory; a bin's neighbour comes a pass later, long after its rows have.
constexpr int PlacingInterleave = 32;
/// The rows that one bin's shares reach at once: its own, the two after it, and one that keeps what it has.
constexpr int PlacedRows = 4;

/// Lays the shares of the first `count` bins on their rows, taking each bin's rows together; their rows lie apart.
[[gnu::target("avx2")]] void PlaceApart(const float* power, const float* below, const float* above, const int32_t* row,
                                        int count, float* target) {
    for (int pass = 0; pass < PlacingInterleave; ++pass)
        for (int k = pass; k < count; k += PlacingInterleave) {
            __m128 values = _mm_load_ss(below + k);
            values = _mm_insert_ps(values, _mm_load_ss(power + k), 0x10);
            values = _mm_insert_ps(values, _mm_load_ss(above + k), 0x20);
            float* const at = target + row[k];
            // A NaN share is the first operand, which the maximum drops.
            _mm_storeu_ps(at, _mm_max_ps(values, _mm_loadu_ps(at)));
        }
}

/// Lays the power of each bin on the row that its position falls on, keeping the strongest bin a row gets, and lets
/// it bleed into the rows on either side the nearer it lies to them. Positions are rows counted upwards from 0 once
/// scaled by `rowsPerPosition`, which the same pass does; they are spent. `target` has four rows of room beyond each
/// end, `above` room for a value a bin and `row` for an index. The rows and shares come in one pass, eight bins at a
/// time where `Lanes` says so; the rows then take the strongest of their bins, several of which may meet in one row.
template <int Lanes>
[[gnu::always_inline]] inline void SpreadPeaksIn(const float* power, float* positions, int count, int rows,
                                                 float rowsPerPosition, float* target, float* above, int32_t* row) {
    const float top = float(rows + 2);
    float* const below = positions;
    int k = 0;
    if constexpr (Lanes == 8) {
        for (; k + 8 <= count; k += 8) {
            TFloats8 position, powers, lower, upper;
            TInts8 rowsOf;
            std::memcpy(&position, positions + k, sizeof position);
            std::memcpy(&powers, power + k, sizeof powers);
            position *= rowsPerPosition;
            RowsOfBins(position, powers, top, rowsOf, lower, upper);
            std::memcpy(row + k, &rowsOf, sizeof rowsOf);
            std::memcpy(below + k, &lower, sizeof lower);
            std::memcpy(above + k, &upper, sizeof upper);
        }
    }
    for (; k < count; ++k) RowsOfBins(positions[k] * rowsPerPosition, power[k], top, row[k], below[k], above[k]);

    int first = 0;
    if constexpr (Lanes == 8) {
        // Bins lie several rows apart up to where the rows grow narrower than the bins: up to there each bin's rows
        // take its shares at once. Beyond it bins crowd into the same rows, and each would wait for the store of the
        // one before.
        while (first + PlacingInterleave < count && row[first] - row[first + PlacingInterleave] >= PlacedRows)
            first += PlacingInterleave;
        PlaceApart(power, below, above, row, first, target);
    }
    const auto place = [&](int bin) {
        float* const at = target + row[bin];
        at[0] = std::max(at[0], below[bin]);
        at[1] = std::max(at[1], power[bin]);
        at[2] = std::max(at[2], above[bin]);
    };
    // Neighbouring bins share rows, and each would wait for the one before it: the bins are taken from four stretches
    // in turn instead, which seldom meet.
    const int stretch = (count - first) / 4;
    for (k = first; k < first + stretch; ++k)
        place(k), place(k + stretch), place(k + 2 * stretch), place(k + 3 * stretch);
    for (k = first + 4 * stretch; k < count; ++k) place(k);
}

[[gnu::target("avx2"), gnu::flatten]] void SpreadPeaksWithAvx2(const float* power, float* positions, int count,
                                                               int rows, float rowsPerPosition, float* target,
                                                               float* above, int32_t* row) {
    SpreadPeaksIn<8>(power, positions, count, rows, rowsPerPosition, target, above, row);
}

void SpreadPeaks(const float* power, float* positions, int count, int rows, float rowsPerPosition, float* target,
                 float* above, int32_t* row) {
    if (ProcessorFeatures().AVX2)
        SpreadPeaksWithAvx2(power, positions, count, rows, rowsPerPosition, target, above, row);
    else
        SpreadPeaksIn<1>(power, positions, count, rows, rowsPerPosition, target, above, row);
}

} // namespace

/// What the workers of one `PaintSpectrum` share. Only `Remaining` is written by them.
struct THQWAVScope::TShared {
    std::atomic<int> Remaining{0};
    std::vector<TWorker>* Workers = nullptr;
    TDIB* Dest = nullptr;
    std::vector<int> Offsets;
    int TopRow = 0, BottomRow = 0, Top = 0;
    int GradMax = LevelsWithoutGradient;
    int Columns = 0;
    int FirstX = 0;
    int64_t SkipCols = 0;
    /// The frames a window reads, and whether a column reads those of all its windows at once, which it does when
    /// they overlap.
    int WindowFrames = 0;
    bool ReadTogether = false;
    double FramesPerPixel = 1;
    float LevelScale = 1;
    float GradScale = 1;
    /// A weighed power below this is drawn at level 0 on every row it reaches.
    float Unseen = 0;
    bool HasGradient = false;
};

/// One worker's buffers, each aligned for the transforms, and its own view into a mapped file.
struct THQWAVScope::TWorker {
    static constexpr size_t Alignment = 64;

    std::vector<float> Block;
    float* Buf0 = nullptr;
    float* Buf1 = nullptr;
    float* Buf2 = nullptr;
    float* Window = nullptr;
    /// The frames of a column, or of one of its windows.
    float* Frames = nullptr;
    void* Work = nullptr;
    /// The row of each bin, or the level of each row.
    std::vector<int32_t> Indices;
    /// Without a gradient, the line colour over the last pixel that each level met: most of a column lies over one
    /// background.
    struct TBlend {
        TARGB Under, Over;
        bool Known = false;
    };
    std::vector<TBlend> Blends = std::vector<TBlend>(512);
    TWAVMapView View;

    /// Four rows of `size` floats, then `frames` floats and `workBytes` for the bank.
    void Allocate(size_t size, size_t frames, size_t workBytes) {
        const auto rounded = [](size_t count) { return (count + 15) & ~size_t{15}; };
        size = rounded(size), frames = rounded(frames);
        Block.resize(4 * size + frames + workBytes / sizeof(float) + Alignment);
        const auto address = reinterpret_cast<uintptr_t>(Block.data());
        float* base = reinterpret_cast<float*>((address + Alignment - 1) & ~uintptr_t{Alignment - 1});
        Buf0 = base, Buf1 = base + size, Buf2 = base + 2 * size, Window = base + 3 * size, Frames = base + 4 * size;
        Work = Frames + frames;
        Indices.resize(size);
    }
};

void THQWAVScope::SetFFTSize(int rows, int rows2) {
    if (rows2 == 0) rows2 = rows;
    if (rows != FBands || rows2 != FBands2 || (rows != 0 && !FFFTBank)) {
        FFFTBank.reset();
        FBands = rows, FBands2 = rows2, FFFTSize = 0;
        FBandMap.clear();
        FWeights.clear();
        if (rows != 0) {
            FBands = Clamp(rows, 8, 65536);
            auto bank = std::make_unique<TFFTBank>();
            const int order = Log2Ceil(2 * FBands);
            if (bank->Setup(order, std::min(order, Log2Ceil(2 * std::max(rows2, 1))))) {
                FFFTBank = std::move(bank);
                FFFTSize = 1 << order;
            }
        }
    }
    if (FFFTBank) {
        FFFTBank->ClearWindows();
        FFFTBank->SetPhaseMode(FReassigned);
    }
}

void THQWAVScope::SetBandMap(int rows, std::span<const float> positions) {
    FWeights.clear();
    if (!FFFTBank || rows <= 0) return FBandMap.clear();
    FBandMap.assign(rows, {});
    const float half = float(FFFTSize / 2);
    float prev = 0;
    FFFTBank->ResetBandLimits();
    for (int i = 0; i < rows; ++i) {
        const float f = positions.size() == size_t(rows) ? positions[i] : rows > 1 ? float(i) / float(rows - 1) : 0;
        const float edge = std::min(f * half, half + 1) + 1;
        TSpecLineProp& line = FBandMap[rows - 1 - i];
        line.Edge = edge;
        prev = std::min(prev, edge - 1);
        line.Lo = int(prev);
        const float wLo = 1 - (prev - float(line.Lo));
        line.Hi = int(edge);
        const float wHi = edge - float(line.Hi);
        line.Count = std::max(0, line.Hi - line.Lo - 1);
        line.Norm = 1 / (wLo + wHi + float(line.Count));
        line.WLo = wLo * line.Norm;
        line.WHi = wHi * line.Norm;
        FFFTBank->LimitBands(line.Lo, edge - prev);
        prev = edge;
    }
    if (FNatWeight && FSample) {
        const double c = FSample->SampleRate() * 32 / 44100 / FFFTSize;
        FWeights.resize(FFFTSize / 2 + 1);
        for (size_t k = 0; k < FWeights.size(); ++k) FWeights[k] = float(c * double(k + 1));
    }
}

void THQWAVScope::SetFreqScale(int rows, const TFreqScale* scale) {
    FFreqScale = scale;
    if (!scale || rows <= 0) return SetBandMap(rows, {});
    std::vector<float> positions(rows);
    for (int i = 0; i < rows; ++i)
        positions[i] = float(scale->ToHz(rows > 1 ? double(i) / (rows - 1) : 0) / scale->MaxHz);
    SetBandMap(rows, positions);
}

bool THQWAVScope::LoadGradient(TStringView fileName) {
    const TOwned<TDIBmp> picture = Make<TDIBmp>();
    if (!Guarded([&] { picture->LoadFromFile(TString(fileName)); }) || picture->Width() <= 0) return false;
    FGradient.resize(picture->Width());
    for (int x = 0; x < picture->Width(); ++x)
        FGradient[x] = picture->BitCount() == 32   ? picture->GetPixel(x, 0)
                       : picture->BitCount() == 24 ? picture->GetPixel(x, 0).WithAlpha(255)
                                                   : ToARGB(picture->GetPixelColor(x, 0));
    return true;
}

void THQWAVScope::SetOptions(uint8_t options) {
    FOptions = options;
    if ((options & soThreadBank) && !FJob) {
        auto job = std::make_unique<TThreadBankWork>();
        if (job->AcquireThreadBankJob(-1, 0, Method<&THQWAVScope::SpectrumJob>(this))) FJob = std::move(job);
    } else if (!(options & soThreadBank)) {
        FJob.reset();
    }
}

namespace {

/// The power, scaled by `levelScale` to become a level, below which a row is drawn at level 0, halved so that no
/// rounding on the way to the level can lift it to 1. 0 where silence itself is drawn above level 0, or the scales
/// make no sense.
float UnseenPower(float levelScale, float gradScale, int gradMax) {
    // Levels are rounded to the nearest whole one, so below this one a row is drawn at 0.
    constexpr double HighestUnseenLevel = -0.5;
    // The share of that power below which a bin is left out, to spare it every rounding on the way.
    constexpr double UnseenMargin = 0.5;
    const double silence = std::log10(double(SilentPower)) * gradScale + gradMax;
    if (!(levelScale > 0) || !(gradScale > 0) || !(silence < HighestUnseenLevel)) return 0;
    const double power = UnseenMargin * std::pow(10.0, (HighestUnseenLevel - gradMax) / gradScale) / levelScale;
    return std::isfinite(power) && power < std::numeric_limits<float>::max() ? float(power) : 0;
}

} // namespace

void THQWAVScope::PaintSpectrum(TDIB& dest, int64_t x, double framesPerPixel, int top, int rows) {
    if (FBandMap.size() != size_t(rows)) SetBandMap(rows, {});
    if (!FFFTBank || !FSample || FSample->IsEmpty() || FBandMap.empty() || !(framesPerPixel > 0)) return;
    TShared shared;
    FShared = &shared;
    const TFinally done([this] { FShared = nullptr; });
    shared.Dest = &dest;
    shared.Top = top;
    shared.HasGradient = !FGradient.empty();
    shared.GradMax = shared.HasGradient ? int(FGradient.size()) - 1 : LevelsWithoutGradient;
    shared.GradScale = float(shared.GradMax) * 10 / FRangeDB;
    shared.FramesPerPixel = framesPerPixel;

    int windows = FMaxSpan / FFFTSize;
    windows = windows > 1 ? std::min(windows, std::max(1, Round(framesPerPixel * 3 / FFFTSize + 0.5))) : 1;
    for (int i = 1; i <= windows; ++i)
        shared.Offsets.push_back(Round(float(i) * float(framesPerPixel / (windows + 1)) - float(framesPerPixel * 0.5)));

    const int length = std::min(FFFTSize, std::max(16, std::max(2 * FBands, Round(2 * framesPerPixel))));
    if (FReassigned)
        FFFTBank->SetWindow(length, TWindowFunction::BlackmanHarris, 0);
    else
        FFFTBank->SetWindow(length, TWindowFunction::Kaiser, 16);
    FFFTBank->SelectForLength(Round(4 * framesPerPixel));

    const TRect clip = dest.GetClipRect();
    if (x < clip.Left) shared.SkipCols = clip.Left - x, x = clip.Left;
    shared.TopRow = std::max(top, clip.Top);
    shared.BottomRow = std::min(top + rows - 1, clip.Bottom - 1);
    shared.FirstX = int(std::min<int64_t>(x, MaxInt));
    shared.Columns = int(std::min<int64_t>(clip.Right - x, MaxInt));
    if (shared.Columns <= 0 || shared.TopRow > shared.BottomRow) return;
    shared.LevelScale = float(FGain * PowerReference / (windows * FSample->SampleRate()));
    if (FFFTBank->PhaseMode()) LeaveOutUnseen(shared);

    int workers = 1;
    if (FJob) workers = std::min(std::max(1, shared.Columns >> 1), FJob->Bank()->ThreadCount());
    std::vector<TWorker> pool(workers);
    const TFFTBankFFT& first = FFFTBank->Member(0);
    const int extra = FFFTBank->PhaseMode() ? 1 : 0;
    const int size = std::max<int>(int(FBandMap.size()) + 12, 2 * (first.Size() + extra) + 8);
    shared.WindowFrames = std::max(first.WindowLength(), 0) + extra;
    const int64_t together = int64_t{shared.Offsets.back()} - shared.Offsets.front() + shared.WindowFrames;
    shared.ReadTogether = windows > 1 && together <= int64_t{windows} * shared.WindowFrames;
    const size_t frames = size_t(shared.ReadTogether ? together : shared.WindowFrames);
    for (TWorker& worker : pool) worker.Allocate(size_t(size), frames, size_t(FFFTBank->GetBufferSize()));
    // Workers write the pixels directly; the clip lies inside the store.
    if (dest.BitCount() != 32 || !dest.StoreRect().Encloses(clip)) return;
    dest.Flush();
    shared.Workers = &pool;
    shared.Remaining = shared.Columns;
    FLastWorkers = workers;
    FLastWindows = windows;
    FLastColumns = shared.Columns;
    if (workers > 1) {
        FJob->InitThreadBankJob(workers, 0, Method<&THQWAVScope::SpectrumJob>(this));
        FJob->RunThreadBankJob();
    } else {
        for (int i = 0; i < shared.Columns; ++i) RenderSpectrumColumn(shared, i, pool[0]);
    }
}

void THQWAVScope::SpectrumJob(const TThreadBankSlot& slot) {
    TShared& shared = *FShared;
    TWorker& worker = (*shared.Workers)[size_t(slot.Index)];
    for (int i; (i = --shared.Remaining) >= 0;) RenderSpectrumColumn(shared, i, worker);
}

void THQWAVScope::LeaveOutUnseen(TShared& shared) const {
    shared.Unseen = UnseenPower(shared.LevelScale, shared.GradScale, shared.GradMax);
    // The bank sees the powers before they are weighed.
    std::vector<float> floors(size_t(FFFTBank->Member(0).BinCount()), shared.Unseen);
    if (FWeights.size() == floors.size())
        for (size_t k = 0; k < floors.size(); ++k) floors[k] = FWeights[k] > 0 ? shared.Unseen / FWeights[k] : 0;
    FFFTBank->SetRefinementFloors(std::move(floors));
}

/// Reads `count` frames from `start` as mono floats into `target`, zero where they lie outside the sample.
void THQWAVScope::ReadFrames(int64_t start, int count, float* target, TWAVMapView& view) const {
    const int64_t first = std::min(std::max<int64_t>(start, 0), start + count);
    const int64_t end = std::max(std::min<int64_t>(start + count, FSample->Length()), first);
    const auto lead = size_t(first - start), read = size_t(end - first);
    std::fill_n(target, lead, 0.0f);
    if (read > 0) FSample->ExtractRangeMapped(view, target + lead, int(first), int(end - 1), 1, TSampleFormat::Float32);
    std::fill(target + lead + read, target + count, 0.0f);
}

namespace {

/// Turns powers into colour levels, 0 dB at the top of the scale and `FRangeDB` below it at 0. A NaN gives 0.
void ToLevels(float* values, int32_t* levels, int count, float levelScale, float gradScale, int gradMax) {
    const TVectorTable& v = IPPFunctions;
    v.ippsMulC_32f_I(levelScale, values, count);
    v.ippsThreshold_LT_32f_I(values, count, SilentPower);
    v.ippsLog10_32f_A11(values, values, count);
    v.ippsMulC_32f_I(gradScale, values, count);
    v.ippsAddC_32f_I(float(gradMax), values, count);
    v.ippsConvert_32f32s_Sfs(values, levels, count, vrNearest, 0);
    v.ippsThreshold_LT_32s_I(levels, count, 0);
}

} // namespace

TARGB THQWAVScope::Blend(TWorker& worker, TARGB under, int level) const {
    const TARGB over = ColorScaleRGB(BlendColors(FLineARGB, under, std::min(level, 256)), level + 256);
    if (size_t(level) < worker.Blends.size()) worker.Blends[size_t(level)] = {under, over, true};
    return over;
}

void THQWAVScope::RenderSpectrumColumn(TShared& shared, int index, TWorker& worker) const {
    const TVectorTable& v = IPPFunctions;
    const int column = shared.Columns - index - 1;
    const int x = shared.FirstX + column;
    const int64_t frame =
        std::llround(std::nearbyint((double(shared.SkipCols + column) + 0.49999999999999994) * shared.FramesPerPixel));
    const int bins = FFFTSize / 2 + 1, half = FFFTSize / 2;
    const int rows = int(FBandMap.size());
    const int firstRow = shared.TopRow - shared.Top, lastRow = shared.BottomRow - shared.Top;
    const int window = FFFTBank->Member(0).WindowLength();
    const auto start = [&](size_t i) { return frame + shared.Offsets[i] - (window >> 1); };
    if (shared.ReadTogether)
        ReadFrames(start(0), int(start(shared.Offsets.size() - 1) - start(0)) + shared.WindowFrames, worker.Frames,
                   worker.View);
    // Analyses window i into `out`; true when it is silent.
    const auto analyze = [&](size_t i, float* out) {
        const float* frames = worker.Frames;
        if (shared.ReadTogether)
            frames += start(i) - start(0);
        else
            ReadFrames(start(i), shared.WindowFrames, worker.Frames, worker.View);
        return FFFTBank->Analyze(frames, out, worker.Work);
    };
    const auto weigh = [&](float* power) {
        if (!FWeights.empty()) v.ippsMul_32f_I(FWeights.data(), power, bins);
    };

    float* values = worker.Buf0;
    bool silent = true;
    if (!FFFTBank->PhaseMode()) {
        silent = analyze(0, worker.Buf1);
        for (size_t i = 1; i < shared.Offsets.size(); ++i) {
            if (analyze(i, worker.Buf2)) continue;
            v.ippsAdd_32f_I(worker.Buf2, worker.Buf1, bins);
            silent = false;
        }
        if (!silent) {
            weigh(worker.Buf1);
            worker.Buf1[bins] = worker.Buf1[bins + 1] = 0;
            for (int r = firstRow; r <= lastRow; ++r) {
                const TSpecLineProp& line = FBandMap[r];
                float value = worker.Buf1[line.Lo] * line.WLo + worker.Buf1[std::min(line.Hi, bins + 1)] * line.WHi;
                if (line.Count > 0) {
                    float sum = 0;
                    for (int k = line.Lo + 1; k <= std::min(line.Lo + line.Count, bins + 1); ++k) sum += worker.Buf1[k];
                    value += line.Norm * sum;
                }
                values[r] = value;
            }
        }
    } else {
        values = worker.Buf0 + 4;
        std::fill(worker.Buf0, worker.Buf0 + rows + 8, 0.0f);
        for (size_t i = 0; i < shared.Offsets.size(); ++i) {
            if (analyze(i, worker.Buf1)) continue;
            silent = false;
            // The bank leaves each bin's own frequency, in bins, after the powers: these become rows, of the bins
            // strong enough to be seen. The first bin lies at 0 Hz and lights no row.
            const int kept = KeepSeen(worker.Buf1 + 1, worker.Buf1 + bins + 1, half,
                                      FWeights.empty() ? nullptr : FWeights.data() + 1, shared.Unseen);
            const std::span<float> positions{worker.Buf1 + bins + 1, size_t(kept)};
            float rowsPerPosition = 1;
            if (FFreqScale)
                FFreqScale->FromHzArray(positions, {worker.Buf2, positions.size()}, {worker.Window, positions.size()},
                                        float(FFreqScale->MaxHz / half), float(rows - 1));
            else
                rowsPerPosition = float(rows - 1) / float(half);
            SpreadPeaks(worker.Buf1 + 1, positions.data(), kept, rows, rowsPerPosition, worker.Buf0, worker.Buf2,
                        worker.Indices.data());
        }
    }

    const int drawn = lastRow - firstRow + 1;
    int32_t* const levels = worker.Indices.data();
    if (silent)
        v.ippsZero_32s(levels, drawn);
    else
        ToLevels(values + firstRow, levels, drawn, shared.LevelScale, shared.GradScale, shared.GradMax);
    // The rows and columns lie inside the clip, and each worker writes its own column.
    TDIB& dest = *shared.Dest;
    auto* pixel = dest.PixelAddress(x, shared.TopRow);
    const ptrdiff_t stride = drawn > 1 ? dest.PixelAddress(x, shared.TopRow + 1) - pixel : 0;
    if (shared.HasGradient) {
        for (int i = 0; i < drawn; ++i, pixel += stride)
            *reinterpret_cast<TARGB*>(pixel) = FGradient[size_t(std::min(levels[i], shared.GradMax))];
    } else {
        for (int i = 0; i < drawn; ++i, pixel += stride) {
            auto& at = *reinterpret_cast<TARGB*>(pixel);
            const auto level = size_t(levels[i]);
            const bool known =
                level < worker.Blends.size() && worker.Blends[level].Known && worker.Blends[level].Under == at;
            at = known ? worker.Blends[level].Over : Blend(worker, at, levels[i]);
        }
    }
}

} // namespace kestrin
