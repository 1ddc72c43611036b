// An envelope's stream, which is also all that a .znv file holds:
//
//   kind, version, point count (32 bits each); the points; the trailer; the subclass's settings.

#include "base/Files.h"
#include "envelope/CustomMEnvelope.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace kestrin {

namespace {

// Version 0 has no shapes, version 1 adds them, and from version 2 a point is stored as one
// TStoredPoint. The number also goes to LoadSettings. Raise it when the layout changes.
constexpr int32_t CurrentVersion = 3;
constexpr int32_t FirstVersionWithCurveKinds = 1;
constexpr int32_t FirstVersionWithDoubles = 2;

// Stored byte for byte, so the order and size of the fields are part of the format. The defaults
// stand in for points from version 0.
struct TStoredShape {
    TCurveKind Kind = ckSingleCurve;
    TArpBreak ArpBreak = abNone;
    uint8_t Flags = 0;
    int8_t Sign = 0; ///< Written, but derived anew on reading.
};

struct TStoredPoint {
    double Delta = 0;
    double Value = 0;
    float Tension = 0;
    TStoredShape Shape;
};
// The fields fill 8 + 8 + 4 + 4 bytes without padding. Another size would make existing data
// unreadable.
static_assert(sizeof(TStoredPoint) == 24);

// Written as a whole after the points. Reserved takes the three bytes that alignment would
// otherwise leave undefined, and is written as zeros.
struct TStoredTrailer {
    uint8_t ModeFlags;
    uint8_t Reserved[3];
    int32_t Enabled;
    int32_t DecayIndex;
    int32_t LoopStartIndex;
    int32_t SustainIndex;
};
static_assert(sizeof(TStoredTrailer) == 20);

[[noreturn]] void Reject() {
    throw EStreamError(u"The envelope is damaged.");
}

float ToFiniteSingle(double value) {
    // Written as a negated test so that NaN fails too. A double such as 1e39 is refused before the
    // conversion, which could not represent it.
    if (!(std::abs(value) <= FLT_MAX)) Reject();
    return float(value);
}

TStoredPoint ReadStoredPoint(TStream& stream, int version, TEnvelopeKind kind) {
    if (version >= FirstVersionWithDoubles) return stream.ReadValue<TStoredPoint>();

    TStoredPoint point;
    // Before version 2 the width of Delta depended on the kind, so the wrong kind would shift
    // everything read after it.
    point.Delta = kind == ekVolMap ? stream.ReadValue<double>() : stream.ReadValue<float>();
    point.Value = stream.ReadValue<float>();
    point.Tension = stream.ReadValue<float>();
    if (version >= FirstVersionWithCurveKinds) point.Shape = stream.ReadValue<TStoredShape>();
    return point;
}

/// The count is not trusted: the list grows only as points arrive.
TMEnvPoints ReadPoints(TStream& stream, int version, TEnvelopeKind kind) {
    const auto count = stream.ReadValue<int32_t>();
    if (count < 0) Reject();

    TMEnvPoints points;
    for (int i = 0; i < count; ++i) {
        const TStoredPoint stored = ReadStoredPoint(stream, version, kind);
        // A negative Delta becomes 0, since time must not run backwards between points. A Delta
        // that is not finite rejects the whole stream.
        points.push_back({.Delta = std::max(ToFiniteSingle(stored.Delta), 0.0f),
                          .Value = ToFiniteSingle(stored.Value),
                          .Tension = ToFiniteSingle(stored.Tension),
                          .Kind = stored.Shape.Kind == ckRemoved ? ckHold : stored.Shape.Kind, // The same shape.
                          .ArpBreak = stored.Shape.ArpBreak,
                          .Flags = stored.Shape.Flags});
    }
    return points;
}

} // namespace

// LoadFromStream reads in exactly this order, so the two must change together. The stored kind and
// version let it refuse what it cannot read.
void TCustomMEnvelope::SaveToStream(TStream& stream) const {
    stream.WriteValue<int32_t>(FKind);
    stream.WriteValue<int32_t>(CurrentVersion);
    stream.WriteValue<int32_t>(PointCount());
    for (const TMEnvPoint& point : FPoints) {
        stream.WriteValue<TStoredPoint>(
            {point.Delta, point.Value, point.Tension, {point.Kind, point.ArpBreak, point.Flags, point.Sign}});
    }
    stream.WriteValue<TStoredTrailer>({FModeFlags.Bits(), {}, FEnabled, FDecayIndex, FLoopStartIndex, FSustainIndex});
    SaveSettings(stream);
}

// Points and trailer go to local variables first. When reading fails, the result is false and the
// present points, markers and modes stay as they were.
bool TCustomMEnvelope::LoadFromStream(TStream& stream) {
    TMEnvPoints points;
    TStoredTrailer trailer;
    try {
        if (stream.ReadValue<int32_t>() != FKind) return false;
        const auto version = stream.ReadValue<int32_t>();
        if (version < 0 || version > CurrentVersion) return false;
        points = ReadPoints(stream, version, FKind);
        if (points.empty() && IsUnlimited()) return false; // Nothing would supply a point.
        trailer = stream.ReadValue<TStoredTrailer>();
        LoadSettings(stream, version);
    } catch (const EStreamError&) {
        return false;
    }

    FPoints = std::move(points);
    // An index outside the list becomes -1. The check needs the new points, so they have to be in
    // place before the markers are set.
    const auto marker = [this](int32_t index) { return HasPoint(index) ? index : -1; };
    FModeFlags = TEnvelopeModes::FromBits(trailer.ModeFlags);
    FEnabled = trailer.Enabled;
    FDecayIndex = marker(trailer.DecayIndex);
    FLoopStartIndex = marker(trailer.LoopStartIndex);
    FSustainIndex = marker(trailer.SustainIndex);
    DropWhatCapsForbid();
    // Runs after the markers are set, so that points inserted here shift them correctly. It also
    // gives an empty limited envelope its points.
    FitToLength();
    Changed();
    return true;
}

// The capabilities are those of this envelope, not of the one that was saved, so data from a more
// capable one loads without what this one lacks.
void TCustomMEnvelope::DropWhatCapsForbid() {
    if (!FCaps.Has(ecArpBreaks))
        for (TMEnvPoint& point : FPoints) point.ArpBreak = abNone;
    if (!FCaps.Has(ecLoop)) ClearMarkers();
    if (!FCaps.Has(ecDecay)) FDecayIndex = -1;
}

bool TCustomMEnvelope::StreamData(TStream& stream, bool save) {
    if (!save) return LoadFromStream(stream);
    SaveToStream(stream);
    return true;
}

bool TCustomMEnvelope::SaveLoadFile(const TString& fileName, bool save) {
    try {
        if (save) {
            // The envelope is written to memory first, so an error while producing the data comes
            // up before the file is touched.
            TMemoryStream memory;
            SaveToStream(memory);
            SaveFileSafely(fileName, [&](TStream& file) { file.WriteBytes(memory.Bytes()); });
            return true;
        }
        TFileStream file(fileName, fmOpenRead);
        return LoadFromStream(file);
    } catch (const std::exception&) {
        return false;
    }
}

// Copying goes through the stream and so follows the rules of loading: a source of another kind
// changes nothing, and the times are scaled to this envelope's length. A source of length 4 is
// halved for an FMaxLength of 2.
void TCustomMEnvelope::Assign(const TCustomMEnvelope& source) {
    TMemoryStream stream;
    source.SaveToStream(stream);
    // Writing leaves the position at the end, where there would be nothing to read.
    stream.SetPosition(0);
    LoadFromStream(stream);
}

} // namespace kestrin
