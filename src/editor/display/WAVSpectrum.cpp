// The spectrogram of `THQWAVScope`: one column per time position, one row per band, each painted independently of the
// others, so that the columns can be shared out among worker threads.

#include "editor/display/WAVScope.h"
#include "graphics/bitmap/DIBmp.h"

#include <atomic>
#include <cmath>

namespace kestrin {

namespace {

constexpr float SilentPower = 1e-14f;
/// Power is scaled as if at 44100 Hz with a window of 256.
constexpr float PowerReference = 172.265625f;
constexpr int LevelsWithoutGradient = 200;

/// Keeps the strongest bin that lands on a row, and lets it bleed into the two beside it.
void SpreadPeak4(float* rows, float power, float fraction) {
    const auto eighth = [](float x) {
        x *= x;
        x *= x;
        return x * x;
    };
    rows[0] = std::max(rows[0], power * eighth(1 - fraction));
    rows[1] = std::max(rows[1], power);
    rows[2] = std::max(rows[2], power * eighth(fraction));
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
    double FramesPerPixel = 1;
    float LevelScale = 1;
    float GradScale = 1;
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
    void* Work = nullptr;
    TWAVMapView View;

    /// Rows of `size` floats, then `workBytes` for the bank.
    void Allocate(size_t size, size_t workBytes) {
        size = (size + 15) & ~size_t{15};
        Block.resize(4 * size + workBytes / sizeof(float) + Alignment);
        const auto address = reinterpret_cast<uintptr_t>(Block.data());
        float* base = reinterpret_cast<float*>((address + Alignment - 1) & ~uintptr_t{Alignment - 1});
        Buf0 = base, Buf1 = base + size, Buf2 = base + 2 * size, Window = base + 3 * size, Work = base + 4 * size;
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

    int workers = 1;
    if (FJob) workers = std::min(std::max(1, shared.Columns >> 1), FJob->Bank()->ThreadCount());
    std::vector<TWorker> pool(workers);
    const TFFTBankFFT& first = FFFTBank->Member(0);
    const int extra = FFFTBank->PhaseMode() ? 1 : 0;
    const int size = std::max<int>(int(FBandMap.size()) + 12, 2 * (first.Size() + extra) + 8);
    for (TWorker& worker : pool) worker.Allocate(size_t(size), size_t(FFFTBank->GetBufferSize()));
    // Workers write the pixels directly; the clip lies inside the store.
    if (dest.BitCount() != 32 || !dest.StoreRect().Encloses(clip)) return;
    dest.Flush();
    shared.Workers = &pool;
    shared.Remaining = shared.Columns;
    FLastWorkers = workers;
    FLastWindows = windows;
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

/// Fills the worker's window with the frames round `pos`, zero beyond the sample, and analyses it into `out`. True
/// when it is silent.
bool THQWAVScope::AnalyzeAt(int pos, float* out, TWorker& worker) const {
    float* const work = worker.Window;
    const TFFTBankFFT& first = FFFTBank->Member(0);
    const int window = first.WindowLength();
    const int extra = FFFTBank->PhaseMode() ? 1 : 0;
    int64_t start = int64_t{pos} - (window >> 1);
    int64_t count = window + extra;
    float* target = work;
    std::fill_n(work, first.Size() + extra, 0.0f);
    if (start < 0) target -= start, count += start, start = 0;
    count = std::min<int64_t>(count, FSample->Length() - start);
    if (count > 0)
        FSample->ExtractRangeMapped(worker.View, target, int(start), int(start + count - 1), 1, TSampleFormat::Float32);
    return FFFTBank->Analyze(work, out, worker.Work);
}

void THQWAVScope::RenderSpectrumColumn(TShared& shared, int index, TWorker& worker) const {
    const int column = shared.Columns - index - 1;
    const int x = shared.FirstX + column;
    const int64_t frame =
        std::llround(std::nearbyint((double(shared.SkipCols + column) + 0.49999999999999994) * shared.FramesPerPixel));
    const int bins = FFFTSize / 2 + 1, half = FFFTSize / 2;
    const int rows = int(FBandMap.size());
    const int firstRow = shared.TopRow - shared.Top, lastRow = shared.BottomRow - shared.Top;
    const auto at = [&](int offset) { return int(Clamp<int64_t>(frame + offset, INT32_MIN, INT32_MAX)); };
    const auto weigh = [&](float* power) {
        if (!FWeights.empty())
            for (int k = 0; k < bins; ++k) power[k] *= FWeights[k];
    };

    float* values = worker.Buf0;
    bool silent = true;
    if (!FFFTBank->PhaseMode()) {
        silent = AnalyzeAt(at(shared.Offsets[0]), worker.Buf1, worker);
        for (size_t i = 1; i < shared.Offsets.size(); ++i) {
            if (AnalyzeAt(at(shared.Offsets[i]), worker.Buf2, worker)) continue;
            for (int k = 0; k < bins; ++k) worker.Buf1[k] += worker.Buf2[k];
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
        for (const int offset : shared.Offsets) {
            // The bank writes the frequencies after the powers.
            if (AnalyzeAt(at(offset), worker.Buf1, worker)) continue;
            silent = false;
            weigh(worker.Buf1);
            // The bank leaves each bin's own frequency, in bins, after the powers: these become rows.
            const std::span<float> positions{worker.Buf1 + bins, size_t(bins)};
            if (FFreqScale)
                FFreqScale->FromHzArray(positions, {worker.Buf2, positions.size()}, {worker.Window, positions.size()},
                                        float(FFreqScale->MaxHz / half), float(rows - 1));
            else
                for (float& position : positions) position *= float(rows - 1) / float(half);
            for (int k = 1; k <= half; ++k) {
                const double position = positions[k];
                const double q = Clamp((rows + 2) - (std::isfinite(position) ? position : 0.0), 0.0, rows + 4.0);
                const int c = int(q);
                SpreadPeak4(worker.Buf0 + std::min(c, rows + 4), worker.Buf1[k], float(q - c));
            }
        }
    }

    TDIB& dest = *shared.Dest;
    for (int r = firstRow; r <= lastRow; ++r) {
        const float value = silent ? 0 : values[r];
        // A NaN in the data gives a NaN power: the lowest level, never an index outside the gradient.
        float v = value * shared.LevelScale;
        v = std::isnan(v) ? SilentPower : std::max(v, SilentPower);
        int level =
            silent ? 0
                   : std::max(0, Round(Clamp(std::log10(v) * shared.GradScale + float(shared.GradMax), -1e9f, 1e9f)));
        const int y = shared.Top + r;
        // The rows and columns lie inside the clip, and each worker writes its own column.
        auto* pixel = reinterpret_cast<TARGB*>(dest.PixelAddress(x, y));
        if (shared.HasGradient)
            *pixel = FGradient[std::min(level, shared.GradMax)];
        else
            *pixel = ColorScaleRGB(BlendColors(FLineARGB, *pixel, std::min(level, 256)), level + 256);
    }
}

} // namespace kestrin
