#include "support/PlugFixture.h"
#include "support/Test.h"

#include <limits>

namespace kestrin {
namespace {

class Notes : public testing::Test {
protected:
    Notes() { Host.Plug = Instance.get(); }

    TKeyPart& Zone(int index) { return Instance->Model().Zones[index]; }
    void SetMap(TMMap& map, std::initializer_list<TPlacedPoint> points) {
        Instance->BeginEdit();
        SetPoints(map, points);
        Instance->EndEdit();
    }
    float LevelOf(float cents, float velocity) { return Host.Play(cents, 1, velocity).at(0).Level; }

    TTestHost Host;
    TOwnedPlug Instance{new TTestPlug(7, Host)};
};

TEST_F(Notes, KeysAndVelocitiesBeyondTheMapsPlayAtTheirEnds) {
    SetMap(*Zone(0).KeyMap, {{0, 0.1f}, {0.5, 0.5f}, {0.5, 0.9f}, {1, 0.7f, 0.3f}});
    SetMap(*Zone(0).VelocityMap, {{0, 0.2f}, {1, 0.8f, -0.4f}});
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float lowKey = LevelOf(0, 0.5f), highKey = LevelOf(13200, 0.5f);
    for (const float cents : {nan, -infinity, -1e30f, -13201.0f, -13200.5f})
        EXPECT_EQ(LevelOf(cents, 0.5f), lowKey) << cents;
    for (const float cents : {13200.5f, 13201.0f, 1e30f, infinity}) EXPECT_EQ(LevelOf(cents, 0.5f), highKey) << cents;

    const float soft = LevelOf(6000, 0), loud = LevelOf(6000, 1);
    for (const float velocity : {nan, -infinity, -1e30f, -1.0001f, -1.0f}) EXPECT_EQ(LevelOf(6000, velocity), soft);
    for (const float velocity : {1.0001f, 1e30f, infinity}) EXPECT_EQ(LevelOf(6000, velocity), loud) << velocity;
}

} // namespace
} // namespace kestrin
