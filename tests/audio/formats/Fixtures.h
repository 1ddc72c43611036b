/*
 * Shared helpers for the tests of audio file formats. Some find, read, damage and write fixture
 * files, so that a test can take a good file, change one field and load the outcome.
 * ExpectLoadsAsFFmpegDecodes loads fixtures and compares them with stored reference floats.
 * TRichSample fills a sample with known facts, and its ExpectSurvivedIn compares them with those
 * of a copy.
 */
#pragma once

#include "audio/formats/ByteReader.h"
#include "audio/formats/SampleLoader.h"
#include "base/Files.h"
#include "support/Folders.h"
#include "support/Samples.h"

#include <cstring>

namespace kestrin {

/// One of the files of make_fixtures.py, as "WAV/pcm16.wav".
inline TString FixtureName(TStringView name) {
    return BuildFolder() + u"seeds\\" + ReplaceAll(name, u"/", u"\\");
}
inline TBytes FixtureBytes(TStringView name) {
    return ReadFileBytes(FixtureName(name)).value();
}

inline void WriteFile(TStringView fileName, TByteView bytes) {
    // The stream is a temporary that ends with the statement, so the file can be read as soon as
    // the function returns.
    TFileStream(fileName, fmCreate).WriteBytes(bytes);
}

/// Overwrites a field that lies `offset` bytes after the first place where `landmark` stands.
template <class T>
TBytes Patched(TBytes bytes, std::string_view landmark, size_t offset, T value) {
    // The type of the value sets how many bytes are replaced: a plain -1 fills four, int16_t{0}
    // two. With a chunk's id as the landmark, offset 4 is its size and 8 the first byte of its
    // payload. A negative offset wraps round in size_t and so lands before the landmark. The bytes
    // come by value, so the caller's file stays as it was.
    std::memcpy(&bytes.at(AsText(bytes).find(landmark) + offset), &value, sizeof value);
    return bytes;
}

struct TDecodingCase {
    TStringView Name;
    TSampleFormat Format;
    // Left out, it demands that the values match exactly.
    double Tolerance = 0;
};

inline void ExpectLoadsAsFFmpegDecodes(std::initializer_list<TDecodingCase> cases) {
    for (const auto& [name, format, tolerance] : cases) {
        SCOPED_TRACE(ToUTF8(name));
        // The extension is part of the reference's name, which keeps pcm16.wav and pcm16.aiff
        // apart.
        const TBytes reference =
            ReadFileBytes(BuildFolder() + u"references\\" + ExtractFileName(name) + u".f32").value();
        TSignal expected(reference.size() / sizeof(float));
        std::memcpy(expected.data(), reference.data(), reference.size());

        TWAVSample sample;
        EXPECT_EQ(LoadSampleFile(sample, FixtureName(name)), FileOK);
        EXPECT_EQ(sample.Format(), format);
        EXPECT_EQ(sample.FileName(), FixtureName(name));
        EXPECT_EQ(ValuesOf(sample).size(), expected.size());
        EXPECT_LE(LargestError(ValuesOf(sample), expected), tolerance);
    }
}

/// A sample that uses everything a WAV file can hold.
struct TRichSample : TTestSample {
    explicit TRichSample(TSampleFormat format = TSampleFormat::Int16, int frames = 3000)
        : TTestSample(Noise(2 * frames), 2, format) {
        SetTitle(u"Tromm\u00E9l \u266B");
        SetComment(u"odd");
        SetTempo(97.5);
        SetLooped(true);
        SetRootNote(48);
        SetFineTune(25);
        SetNoteRange(36, 72);
        SetLoop(1000, 1999);
        SetLoopMode(TLoopMode::PingPong);
        Loop().Name = "hold";
        // The regions differ on purpose: a downbeat, a range with text and a key, and a bare
        // marker that leaves its other fields at their defaults.
        Regions() = {
            {.Start = 0, .Name = "Downbeat", .Kind = TRegionKind::Downbeat},
            {.Start = 500, .End = 900, .Name = "sn\u00E4re", .Text = "a note", .Key = 38, .Kind = TRegionKind::Region},
            {.Start = 2900}};
    }

    void ExpectSurvivedIn(const TWAVSample& copy) const {
        const auto facts = [](const TWAVSample& s) {
            return std::tuple(s.Format(), s.Channels(), s.SampleRate(), ToUTF8(s.Title()), ToUTF8(s.Comment()),
                              s.Tempo(), s.Looped(), s.RootNote(), s.FineTune(), s.HighNote(), s.Loop().Start,
                              s.Loop().End, s.LoopMode(), s.Loop().Name);
        };
        EXPECT_EQ(facts(copy), facts(*this));
        EXPECT_EQ(LargestError(ValuesOf(copy), ValuesOf(*this)), 0);
        // Has to stop here on a difference, because the loop below indexes both lists with the
        // same count.
        ASSERT_EQ(ExtentsOf(copy), ExtentsOf(*this));
        for (int i = 0; i < RegionCount(); ++i) {
            const TWAVRegion &a = copy.Regions()[i], &b = Regions()[i];
            EXPECT_EQ(std::tie(a.Name, a.Text, a.Key, a.Kind), std::tie(b.Name, b.Text, b.Key, b.Kind));
        }
    }
};

} // namespace kestrin
