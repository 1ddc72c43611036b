#include "ExampleState.h"

#include <utility>

namespace kestrin {

namespace {

constexpr int32_t StateHeader = 0x00100003;
constexpr int ZonesInState = 16;
constexpr int32_t MapKind = 3;
constexpr int32_t MapVersion = 3;
constexpr double KeyWidth = 1.0 / 132;
/// At half tension this curve undoes the plug-in's response, so that two fades add up to about 1.
constexpr uint32_t FadeCurve = 7;

struct TMapPoint {
    double Position;
    double Value;
    float Tension = 0;
    uint32_t Curve = 0;
};
using TMap = std::vector<TMapPoint>;

struct TZone {
    TStringView Name;
    TMap Keys = {{0, 0}, {1, 0}};
    TMap Velocities = {{0, 1}, {1, 1}};
    int32_t KeyOffset = 0;
};

TMap SplitAt(int key, double below, double above) {
    return {{0, below}, {(key - 1) * KeyWidth, below}, {key * KeyWidth, above}, {1, above}};
}

void WriteMap(TStream& stream, const TMap& map) {
    stream.WriteValue<std::array<int32_t, 3>>({MapKind, MapVersion, int32_t(map.size())});
    double previous = 0;
    for (TMapPoint point : map) {
        point.Position -= std::exchange(previous, point.Position);
        stream.WriteValue<TMapPoint>(point);
    }
    stream.WriteValue<std::array<int32_t, 5>>({0, -1, -1, -1, -1}); // No modes, enabled, no markers.
}

void WriteZone(TStream& stream, const TZone& zone) {
    WriteMap(stream, zone.Keys);
    WriteMap(stream, zone.Velocities);
    stream.WriteValue<int32_t>(zone.KeyOffset);
    stream.WriteValue<uint16_t>(0); // Neither absolute nor random.
    stream.WriteValue<uint8_t>(uint8_t(zone.Name.size()));
    stream.WriteBuffer(zone.Name.data(), zone.Name.size() * sizeof(char16_t));
}

} // namespace

TBytes ExampleState() {
    constexpr int splitKey = 60;
    const TZone zones[ZonesInState] = {
        {.Name = u"Bass", .Keys = SplitAt(splitKey, 1, 0), .KeyOffset = -12},
        {.Name = u"Soft strings", .Keys = SplitAt(splitKey, 0, 1), .Velocities = {{0, 1}, {1, 0, -0.5f, FadeCurve}}},
        {.Name = u"Loud brass", .Keys = SplitAt(splitKey, 0, 1), .Velocities = {{0, 0}, {1, 1, 0.5f, FadeCurve}}},
    };

    TMemoryStream stream;
    stream.WriteValue<int32_t>(StateHeader);
    stream.WriteValue<uint8_t>(0); // The editor shows the key map.
    for (const TZone& zone : zones) WriteZone(stream, zone);
    return stream.Bytes();
}

} // namespace kestrin
