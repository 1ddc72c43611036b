#include "tools/audio/PeriodCutter.h"

#include "audio/WAVSample.h"
#include "base/Progress.h"

#include <cmath>

namespace kestrin {

namespace {

constexpr double DefaultTempo = 120, CrossfadeMs = 15;

/// The sample being cut: what is already built, followed by the rest of the original frames. Positions are those of
/// the sample as if each cut had been deleted when it was made.
class TCutStream {
public:
    TCutStream(const TWAVSample& source)
        : FSource(source), FOutput(source.Channels(), TSampleFormat::Float32, source.Length(), false),
          FChannels(source.Channels()) {}

    /// Builds the frames up to `pos`.
    void BuildTo(int pos) {
        const int64_t count = std::min<int64_t>(int64_t{pos} + 1 - FBuilt, FSource.Length() - (FBuilt + FRemoved));
        if (count <= 0) return;
        std::copy_n(FSource.GetFramePtr(int(FBuilt + FRemoved)), count * FChannels * sizeof(float),
                    FOutput.GetFramePtr(int(FBuilt)));
        FBuilt += count;
    }

    /// Frames `first`..`first + count - 1` as they stand now, into `target`; builds nothing.
    void Read(int first, int count, TWAVSample& target) {
        const size_t frameBytes = size_t(FChannels) * sizeof(float);
        for (int i = 0; i < count; ++i) {
            const int64_t pos = int64_t{first} + i;
            const uint8_t* frame =
                pos < FBuilt ? FOutput.GetFramePtr(int(pos)) : FSource.GetFramePtr(int(pos + FRemoved));
            std::copy_n(frame, frameBytes, target.GetFramePtr(i));
        }
        target.DataChanged();
    }

    /// Drops `first`..`last`, of which none is built yet.
    void Cut(int first, int last) {
        BuildTo(first - 1);
        FRemoved += int64_t{last} - first + 1;
    }

    TWAVSample& Output() { return FOutput; }
    int64_t Length() const { return FSource.Length() - FRemoved; }

    /// The built sample, to be adopted by the source.
    TSampleBuffer Finish(int& frames) {
        BuildTo(int(Length()) - 1);
        frames = int(FBuilt);
        return FOutput.DetachData();
    }

private:
    const TWAVSample& FSource;
    TWAVSample FOutput;
    int FChannels;
    int64_t FBuilt = 0, FRemoved = 0;
};

/// The start of the region nearest to `pos`, closer than `radius`; or `pos`.
int SnapToRegion(const TWAVSample& sample, int pos, int radius) {
    int best = pos;
    int64_t bestDistance = radius;
    for (const TWAVRegion& region : sample.Regions()) {
        if (region.IsEmpty()) continue;
        const int64_t distance = std::abs(int64_t{region.Start} - pos);
        if (distance < bestDistance) best = region.Start, bestDistance = distance;
    }
    return best;
}

/// Moves the regions as a deletion of `count` frames at `pos` does.
void CloseRegions(TWAVSample& sample, int pos, int count) {
    if (sample.RegionsFixed()) return;
    const int after = pos + count;
    const auto move = [&](TWAVRegion& region) {
        if (region.IsEmpty()) return;
        if (region.Start >= pos) region.Start = region.Start < after ? -1 : region.Start - count;
        if (!region.IsMarker() && region.End >= pos) region.End = std::max(region.End - count, pos);
    };
    if (sample.HasLoop()) move(sample.Loop());
    for (TWAVRegion& region : sample.Regions()) move(region);
}

} // namespace

TPeriodCut CutPeriods(TWAVSample& sample, int start, int end, const TPeriodCutterSettings& settings,
                      const TPeriodGrid& grid, bool fadeEdges) {
    if (sample.IsEmpty()) return {};
    sample.ClampRange(start, end);
    const bool whole = start == 0 && end == sample.Length() - 1;
    if (!sample.LoadIntoMemory()) throw std::bad_alloc();
    sample.ConvertFormat(sample.Channels(), TSampleFormat::Float32);

    const double period = TPeriodCutterSettings::UnitBeats[Clamp(settings.UnitSelect, 0, 6)];
    const auto [blocks, following] = TPeriodCutterSettings::Trashes[Clamp(settings.TrashSelect, 0, 8)];
    const double block = period / blocks;
    const auto frames = [&](double beats) { return sample.BeatsToFrames(beats, DefaultTempo); };

    // A block under a frame cuts nothing a musician could hear, and would take forever to walk through.
    if (!(frames(block) >= 1)) return {end};

    double l = grid.DownbeatOffset - following * block - grid.PreviewStart;
    l -= std::ceil(float(l / period)) * period;
    const double compensation = double(blocks) / (blocks - 1);
    const int radius = settings.SnapBox ? Round(frames(block / 2)) : -1;
    const int fade = std::max(0, Round(sample.MsToFrames(CrossfadeMs)));
    const int total = std::max(1, Round((end - start + 1) / frames(period)));
    ReportProgressText(nullptr, u"Warping...", 0, total);

    TCutStream stream(sample);
    TWAVSample removedEnd(sample.Channels(), TSampleFormat::Float32, std::max(fade, 1), false);
    removedEnd.Assign(sample, {TSamplePart::Rates});
    // Each pass moves on by at least a period less a block, less what snapping takes back; twice that many passes
    // and a few more cover the range.
    const double passes = 8 + 2 * (double(end) - start + 1) / std::max(1.0, frames(period - block));
    for (int counter = 0; counter < passes; ++counter) {
        int u = Round(frames(l - block)), d = Round(frames(l));
        if (radius > 0) {
            const int snapped = SnapToRegion(sample, d, radius);
            u += snapped - d, d = snapped;
        }
        u = std::max(u, start);
        d = std::min(d - 1, end);
        const bool last = d >= end;
        if (d >= u) {
            // The last frames of the block continue seamlessly into what follows it.
            const int kept = std::min<int>(fade, d + 1);
            if (kept > 0) stream.Read(d - kept + 1, kept, removedEnd);
            stream.Cut(u, d);
            const int length = d - u + 1;
            CloseRegions(sample, u, length);
            end -= length;
            l -= sample.FramesToBeats(length, DefaultTempo);
            const int from = std::max(u - kept, start), to = std::max(u - 1, start);
            if (kept > 0 && to < stream.Length()) {
                stream.BuildTo(to);
                stream.Output().CrossFade(&removedEnd, 0, from, std::min(to, from + kept - 1), 1, 0,
                                          TFadeKind::RaisedCosine);
            }
            ReportProgress(nullptr, counter, total);
        }
        l += period;
        if (last) break;
    }

    int length = 0;
    TSampleBuffer built = stream.Finish(length);
    TWAVRegions regions = sample.Regions();
    const TWAVRegion loop = sample.Loop();
    sample.SetData(std::move(built), length);
    sample.Regions() = std::move(regions);
    sample.Loop() = loop;
    sample.ValidateRegions(false, false);
    if (whole && sample.Tempo() > 0) sample.SetTempo(sample.Tempo() * compensation);

    TPeriodCut result{end};
    if (settings.TimeMulWheel > 0) {
        const TStretchRequest request{
            .Method = StretchMethodOfItem[size_t(Clamp(settings.StretchModeSelect, 0, 6))],
            .Time = (compensation - 1) * settings.TimeMulWheel / 1000 + 1,
            .FadeEdges = fadeEdges,
        };
        const TStretchOutcome stretched = StretchRange(sample, start, end, request);
        result.Compensation = stretched.Result;
        if (stretched.Result == TStretchResult::Done) result.End = stretched.End;
    }
    return result;
}

} // namespace kestrin
