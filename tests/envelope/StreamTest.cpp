/*
 * Writes envelopes to bytes and files, reads them back and checks that bad input is refused. A
 * stream starts with three 32-bit integers, namely kind, version and point count, followed by the
 * points and the markers. Most tests build good bytes first and then patch a field or cut the end,
 * so their offsets depend on this layout. A failed load must leave the envelope as it was.
 */
#include "base/Files.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "support/Envelopes.h"
#include "support/Folders.h"
#include "support/Test.h"

#include <cstring>

namespace kestrin {
namespace {

bool Load(TCustomMEnvelope& envelope, TByteView bytes) {
    TViewStream stream(bytes);
    return envelope.LoadFromStream(stream);
}

// Takes the bytes by value, so the caller's copy stays good. The type of the value sets how many
// bytes are overwritten, so it must match the field, and the field must lie within the bytes.
template <class T>
TBytes Patched(TBytes bytes, size_t offset, T value) {
    std::memcpy(&bytes[offset], &value, sizeof value);
    return bytes;
}

// Sets points, markers, flags and a setting to distinct values, so that a field lost in the stream
// shows up in a comparison.
TOwned<TMEnvelope> MakeRichEnvelope() {
    auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 1, 0.4f, ckWave}, {2, 0.5f}, {3, 1}, {4, 0}});
    envelope->Points()[2].ArpBreak = abNext;
    envelope->Points()[2].Flags = 9;
    envelope->SetDecayIndex(1);
    envelope->SetModeFlags({emTempoBased, emGlobal});
    envelope->SetSetting(aiRelease, 77);
    envelope->SetLoop(1, 3);
    return envelope;
}

TEST(EnvelopeStream, CarriesEverything) {
    const auto original = MakeRichEnvelope();
    const TBytes bytes = BytesOf(*original);
    EXPECT_EQ(bytes.size(), 12u + 5 * 24 + 20 + 16);
    const auto copy = Make<TMEnvelope>();
    ASSERT_TRUE(Load(*copy, bytes));
    EXPECT_EQ(copy->Points(), original->Points());
    EXPECT_EQ(BytesOf(*copy), bytes);

    const auto lfo = Make<TMLFO>();
    lfo->SetSetting(lsSkew, -5);
    lfo->SetPhase(0.25);
    const auto clone = lfo->Clone();
    EXPECT_EQ(static_cast<TMLFO&>(*clone).GetPhase(), 0.25);
    EXPECT_EQ(static_cast<TMLFO&>(*clone).Setting(lsSkew), -5);
    // Marked as version 2, the stream loads but its phase isn't taken, so the 0.25 set above gives
    // way to 0.
    ASSERT_TRUE(Load(*lfo, Patched(BytesOf(*lfo), 4, 2)));
    EXPECT_EQ(lfo->GetPhase(), 0);
}

TEST(EnvelopeStream, ReadsOldVersions) {
    for (const int version : {0, 1}) {
        TMemoryStream old;
        old.WriteValue<std::array<int32_t, 3>>({ekMap, version, 2});
        for (const float x : {0.0f, 4.0f}) {
            old.WriteValue<std::array<float, 3>>({x, x / 8, -0.25f});
            // Version 0 has no such bytes per point, so its points come out as ckSingleCurve.
            if (version == 1) old.WriteValue<std::array<uint8_t, 4>>({ckHalfSine, abNext, 0, 0});
        }
        old.WriteValue<std::array<int32_t, 5>>({0, -1, 1, 0, 1});

        const auto map = Make<TMMap>();
        ASSERT_TRUE(Load(*map, old.Bytes()));
        // The old map ran to time 4 and is fitted to length 1; the value stays at 4 / 8 = 0.5.
        EXPECT_EQ(map->Points()[1], (TMEnvPoint{1, 0.5f, -0.25f, version == 1 ? ckHalfSine : ckSingleCurve}));
        EXPECT_EQ(map->LoopStartIndex(), -1);
    }
}

TEST(EnvelopeStream, AForeignOrDamagedStreamChangesNothing) {
    const TBytes good = BytesOf(*MakeRichEnvelope());
    // The first point starts at offset 12, with doubles at 12 and 20 and a float at 28. 1e300 is
    // finite as a double but too large for a float.
    std::vector<TBytes> bad = {Patched(good, 0, ekLFO),  Patched(good, 4, 4),   Patched(good, 8, -1),
                               Patched(good, 8, MaxInt), Patched(good, 8, 0),   Patched(good, 12, double(INFINITY)),
                               Patched(good, 20, 1e300), Patched(good, 28, NAN)};
    // Tries each shorter length, from no bytes at all to one byte short.
    for (size_t size = 0; size < good.size(); ++size) bad.emplace_back(good.begin(), good.begin() + size);

    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0.3f}});
    const TBytes before = BytesOf(*envelope);
    for (const TBytes& bytes : bad) {
        EXPECT_FALSE(Load(*envelope, bytes));
        EXPECT_EQ(BytesOf(*envelope), before);
    }

    // A marker out of range doesn't fail the load. Five points end at index 4, so 5 is dropped and
    // reads as -1.
    ASSERT_TRUE(Load(*envelope, Patched(good, 12 + 5 * 24 + 16, 5)));
    EXPECT_EQ(envelope->SustainIndex(), -1);
}

TEST(EnvelopeStream, FilesReportWhetherTheyWorked) {
    const TString folder = FreshFolder();
    const auto map = MakeEnvelope({{0, 0}, {1, 1, 0.5f}});
    // The flag chooses the direction: true saves, false loads.
    ASSERT_TRUE(map->SaveLoadFile(folder + u"ramp.znv", true));
    EXPECT_EQ(ReadFileBytes(folder + u"ramp.znv"), BytesOf(*map));
    EXPECT_FALSE(map->SaveLoadFile(folder + u"no folder\\ramp.znv", true));

    const auto other = Make<TMMap>();
    EXPECT_FALSE(other->SaveLoadFile(folder + u"missing.znv", false));
    EXPECT_TRUE(other->SaveLoadFile(folder + u"ramp.znv", false));
    EXPECT_EQ(other->Points(), map->Points());
    // The file holds a map, so an LFO refuses it by its kind.
    EXPECT_FALSE(Make<TMLFO>()->SaveLoadFile(folder + u"ramp.znv", false));
}

} // namespace
} // namespace kestrin
