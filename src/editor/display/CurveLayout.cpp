#include "editor/display/CurveLayout.h"

#include "envelope/Curves.h"
#include "envelope/MEnvelope.h"

namespace kestrin {

namespace {

/// How far a point, with its glow or its flag, reaches from its place.
constexpr int PointReach = 13;

/// How a held ADSR knob stretches the segment that ends at a point, and how far it lifts the point.
struct TPreview {
    float TimeFactor = 1;
    float Lift = 0;
};

TPreview PreviewOf(const TMEnvelope& envelope, int index, TADSRIndex wheel) {
    if (index <= envelope.DecayIndex()) return {wheel == aiAttack ? envelope.Factor(aiAttack) : 1};
    const bool released = envelope.SustainIndex() >= 0 && index > envelope.SustainIndex();
    if (wheel == aiDecay || (wheel == aiRelease && released)) return {envelope.Factor(wheel)};
    return {1, wheel == aiSustain ? envelope.Points()[index].LevelWeight * envelope.SustainOffset() : 0};
}

/// Up to four close neighbours leave a point opaque, and 32 hide it.
void FadeCrowds(TMEnvVisPoints& points) {
    constexpr int close = 3, tolerated = 4, hiding = 32;
    const int count = int(points.size());
    for (int i = 0, first = 0, last = 0; i < count; ++i) {
        while (first < i && points[first].X < points[i].X - close) ++first;
        while (last + 1 < count && points[last + 1].X <= points[i].X + close) ++last;
        points[i].Alpha = Clamp(1 - float(last - first - tolerated) / (hiding - tolerated), 0, 1);
    }
}

/// Curves that are symmetrical or stepped carry their handle on the straight line between the points.
bool HandleLiesOnCurve(TCurveKind kind) {
    return kind != ckDoubleCurve && kind != ckDoubleCurve2 && kind != ckDoubleCurve3 &&
           (kind < ckStairs || kind > ckWave);
}

bool LooksTheSame(const TMEnvPoint& a, const TMEnvPoint& b) {
    return a.Kind == b.Kind && a.Tension == b.Tension && a.Sign == b.Sign && a.ParamA == b.ParamA &&
           a.ParamB == b.ParamB && a.ParamC == b.ParamC;
}

} // namespace

std::optional<TPoint> TMEnvVisPoint::HandlePixel() const {
    if (!Handle) return std::nullopt;
    return TPoint{TViewport::ToPixel(Handle->X), TViewport::ToPixel(Handle->Y)};
}

bool IsNearDisplay(const TViewport& viewport, double x) {
    const int reach = std::max(viewport.Scale(PointReach), 32);
    return x >= -reach && x < viewport.Size.Width + reach;
}

TMEnvVisPoints LayOutPoints(const TEditorState& editor, const TCustomMEnvelope& envelope) {
    const TViewport& viewport = editor.Viewport;
    const auto* previewed = editor.Pointer.HeldWheel ? dynamic_cast<const TMEnvelope*>(&envelope) : nullptr;
    TMEnvVisPoints places(envelope.PointCount());
    double time = 0;
    for (int i = 0; i < envelope.PointCount(); ++i) {
        const TMEnvPoint& point = envelope.Points()[i];
        const TPreview preview = previewed ? PreviewOf(*previewed, i, *editor.Pointer.HeldWheel) : TPreview{};
        time += double(point.Delta) * preview.TimeFactor;
        TMEnvVisPoint& place = places[i];
        place.X = viewport.TimeToColumn(time);
        place.Y =
            viewport.LevelToRow(Clamp<double>(point.Value + preview.Lift, envelope.MinValue(), envelope.MaxValue()));

        if (i == 0 || point.Kind == ckHold) continue;
        const TMEnvVisPoint& from = places[i - 1];
        if (const double middle = (from.X + place.X) / 2; IsNearDisplay(viewport, middle)) {
            const double share = HandleLiesOnCurve(point.Kind) ? SegmentShape(point, 0.5) : 0.5;
            place.Handle = {middle, from.Y + share * (place.Y - from.Y)};
        }
    }
    FadeCrowds(places);
    return places;
}

bool InHeldStage(const TCustomMEnvelope& envelope, int index, std::optional<TADSRIndex> heldWheel) {
    if (index <= envelope.DecayIndex()) return heldWheel == aiAttack;
    const bool sustains = envelope.SustainIndex() >= 0;
    if (heldWheel == aiSustain) return sustains;
    return heldWheel == (sustains && index > envelope.SustainIndex() ? aiRelease : aiDecay);
}

std::optional<TPoint> CrosshairPosition(const TEditorState& editor) {
    const int index = editor.Pointer.Dragged(hkPoint);
    if (!editor.Document.HasPoint(index) || (editor.Settings.SnapToGrid && editor.Grids[axLevel].HasStep))
        return std::nullopt;
    const TCustomMEnvelope& envelope = *editor.Document.Envelope();
    return TPoint{editor.Viewport.TimeToPixel(envelope.GetPointTime(index)),
                  editor.Viewport.LevelToPixel(envelope.Points()[index].Value)};
}

TRepaintChanges::TRepaintChanges(TEditorState& editor) : FEditor(editor) {
    if (ChangesAreLocal()) FBefore = TakePicture();
}

TRepaintChanges::~TRepaintChanges() {
    Guarded([this] { ChangesAreLocal() ? InvalidateDifference(TakePicture()) : FEditor.Document.Redraw(); });
}

/// Flags stack, a loop tints and a wave runs on far from the point that moved, and an owner may paint anything.
bool TRepaintChanges::ChangesAreLocal() const {
    const TEditorDocument& document = FEditor.Document;
    return document.HasEnvelope() && document.EnvKind() == edMap &&
           !document.Envelope()->Caps().HasAny({ecLoop, ecArpBreaks}) && !document.Events().OnPaintGrid &&
           !document.Events().OnAdjustColumn;
}

TRepaintChanges::TPicture TRepaintChanges::TakePicture() const {
    const TCustomMEnvelope& envelope = *FEditor.Document.Envelope();
    return {envelope.Points(), LayOutPoints(FEditor, envelope), CrosshairPosition(FEditor)};
}

void TRepaintChanges::InvalidateDifference(const TPicture& after) {
    const TRect display = FEditor.Viewport.Bounds();
    if (FBefore.Crosshair != after.Crosshair) {
        for (const std::optional<TPoint>& cross : {FBefore.Crosshair, after.Crosshair})
            if (cross) FEditor.Surface.InvalidateDisplay({0, cross->Y, display.Right, cross->Y + 1});
    }

    const int oldCount = int(FBefore.Points.size()), newCount = int(after.Points.size());
    const auto same = [&](int oldIndex, int newIndex) {
        return FBefore.Places[oldIndex] == after.Places[newIndex] &&
               LooksTheSame(FBefore.Points[oldIndex], after.Points[newIndex]);
    };
    const int shared = std::min(oldCount, newCount);
    int head = 0, tail = 0;
    while (head < shared && same(head, head)) ++head;
    if (head == oldCount && head == newCount) return;
    while (head + tail < shared && same(oldCount - 1 - tail, newCount - 1 - tail)) ++tail;
    // The segment that ends at a point, with its handle, lies to the point's left. So the first point on the right
    // that stayed in its place bounds the change, whatever its segment has become.
    const auto samePlace = [](const TMEnvVisPoint& a, const TMEnvVisPoint& b) {
        return a.X == b.X && a.Y == b.Y && a.Alpha == b.Alpha;
    };
    if (head + tail < shared && samePlace(FBefore.Places[oldCount - 1 - tail], after.Places[newCount - 1 - tail]))
        ++tail;

    // From the last point that stayed on the left to the first that stayed on the right.
    const int reach = FEditor.Viewport.Scale(PointReach) + 1;
    FEditor.Surface.InvalidateDisplay({head > 0 ? after.Places[head - 1].Pixel().X - reach : 0, 0,
                                       tail > 0 ? after.Places[newCount - tail].Pixel().X + reach : display.Right,
                                       display.Bottom});
}

} // namespace kestrin
