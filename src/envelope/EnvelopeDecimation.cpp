// Thins out an envelope by removing the points that lie on straight lines.

#include "base/Numbers.h"
#include "base/Progress.h"
#include "envelope/Curves.h"
#include "envelope/CustomMEnvelope.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

constexpr double ExactTolerance = 1.0 / (1 << 20);
/// Turns the area of an error into a height, so that a long shallow one counts as much as a short deep one.
constexpr double AreaWeight = 200;

/// One sweep over the points that marks those it can spare. It tries big blocks first: a line over n points then
/// costs about n * sqrt(n) comparisons instead of n * n.
class TDecimationPass {
public:
    TDecimationPass(TCustomMEnvelope& envelope, double tolerance, double areaWeight, double start, double end)
        : FEnvelope(envelope), FPoints(envelope.Points()), FTolerance(tolerance), FAreaWeight(areaWeight),
          FStart(start), FEnd(end) {
        FTimes.reserve(FPoints.size());
        double time = 0;
        for (const TMEnvPoint& point : FPoints) FTimes.push_back(time += point.Delta);
    }

    void Run() {
        const int block = std::max(Round(std::sqrt(double(FPoints.size()))), 16);
        const int subBlock = Round(std::sqrt(double(block)));
        for (int i = 1; i < FEnvelope.LastPointIndex();) {
            if (TryRemove(i, block))
                i += block;
            else if (TryRemove(i, subBlock))
                i += subBlock;
            else if (TryRemove(i, 1))
                ++i;
            else
                FAnchor = i++;
        }
        FEnvelope.CompactPoints();
    }

private:
    bool TryRemove(int first, int count) {
        const int next = first + count;
        if (next > FirstNeededFrom(first) || !LineFits(next)) return false;
        for (int i = first; i < next; ++i) FPoints[i].Kind = ckRemoved;
        return true;
    }

    /// The first point from `index` on that has to stay. The sweep only moves forward, so each point is tested once.
    int FirstNeededFrom(int index) {
        if (FFirstNeeded >= index) return FFirstNeeded;
        FFirstNeeded = index;
        while (MayRemove(FFirstNeeded)) ++FFirstNeeded;
        return FFirstNeeded;
    }

    bool MayRemove(int index) const {
        return index < FEnvelope.LastPointIndex() && FTimes[index] >= FStart && FTimes[index] <= FEnd &&
               !FEnvelope.IsPointFixed(index) && IsStraightSegment(FPoints[index + 1]);
    }

    /// Whether a line from the anchor to `next` passes close enough to every point between them.
    bool LineFits(int next) const {
        const double duration = FTimes[next] - FTimes[FAnchor];
        if (duration <= 0) return true;
        const double from = FPoints[FAnchor].Value;
        const double slope = (FPoints[next].Value - from) / duration;
        for (int i = next - 1; i > FAnchor; --i) {
            const double error = std::abs(from + (FTimes[i] - FTimes[FAnchor]) * slope - FPoints[i].Value);
            const double area = error * (FTimes[i + 1] - FTimes[i - 1]);
            if (!(error < FTolerance && area * FAreaWeight < FTolerance)) return false;
        }
        return true;
    }

    TCustomMEnvelope& FEnvelope;
    TMEnvPoints& FPoints;
    std::vector<double> FTimes;
    double FTolerance;
    double FAreaWeight;
    double FStart;
    double FEnd;
    int FAnchor = 0; ///< The last point kept.
    int FFirstNeeded = 0;
};

} // namespace

void TCustomMEnvelope::Decimate(double threshold, double start, double end) {
    if (PointCount() < 2) return;
    RemoveRedundantPoints();
    if (start < 0) {
        start = 0;
        end = UnlimitedLength;
    }

    ThreadProgress().SetStatusText(u"Decimating envelope points...");
    ReportProgress(this, 0, 1);
    TDecimationPass(*this, ExactTolerance, 0, start, end).Run();
    if (threshold <= ExactTolerance) return;
    ReportProgress(this, 1, 1);
    TDecimationPass(*this, threshold, AreaWeight, start, end).Run();
}

} // namespace kestrin
