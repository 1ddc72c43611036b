/*
 * Reads and rewrites the fixed 128-byte record that may end an MP3 file. Reading takes the last
 * 128 bytes, cuts them into fields and remembers where the tag lies or would go; saving builds the
 * whole record anew and writes it at that place. One list of fields and widths serves both
 * directions, so the two cannot drift apart. A save leaves the file alone until a setter has
 * changed a text.
 */
#include "audio/formats/mp3/ID3v1.h"

#include "audio/formats/ByteReader.h"
#include "audio/formats/mp3/ID3v2.h"
#include "base/Files.h"

namespace kestrin {

namespace {

constexpr int TagSize = 128;
// Genre numbers are indexes into the table below, so its order must not change. Its 126 entries
// keep them clear of this value.
constexpr uint8_t NoGenre = 255;

// clang-format off
constexpr std::string_view Genres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal", "New Age",
    "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska",
    "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion",
    "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock",
    "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult",
    "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychedelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro",
    "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebop",
    "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson",
    "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A cappella", "Euro-House", "Dance Hall"};
// clang-format on
static_assert(std::size(Genres) == 126);

uint8_t GenreNumber(std::string_view name) {
    const auto found =
        std::ranges::find_if(Genres, [&](auto genre) { return SameText(FromLatin1(genre), FromLatin1(name)); });
    // A name outside the table, such as the "Unknown" that reading gives, becomes 255.
    return found != std::end(Genres) ? uint8_t(found - Genres) : NoGenre;
}

} // namespace

// The widths add up to 124 bytes: with "TAG" in front and the genre byte behind, the record has
// its 128.
void TID3Tag::ForEachText(auto visit) {
    visit(FTitle, 30);
    visit(FArtist, 30);
    visit(FAlbum, 30);
    visit(FYear, 4);
    visit(FComment, 30);
}

void TID3Tag::SetFileName(TStringView fileName) {
    if (fileName == FFileName) return;
    FFileName = fileName;
    ReadFromFile();
}

void TID3Tag::ReadFromFile() {
    // Reading no bytes empties the texts, so those of an earlier file do not survive a failure. It
    // also sets the position to 0, which must go back to -1, or a save could write over the start
    // of a file that was never read.
    ReadFromMemory({});
    FTagPosition = -1;
    Guarded([&] {
        TFileStream file(FFileName, fmOpenRead);
        ReadFrom(file);
    });
}

void TID3Tag::ReadFromMemory(TByteView file) {
    TViewStream stream(file);
    ReadFrom(stream);
}

void TID3Tag::ReadFrom(TStream& file) {
    const int64_t size = file.Size();
    // A file of under 128 bytes is read from its start and fails the length test below.
    file.SetPosition(std::max<int64_t>(size - TagSize, 0));
    const TBytes tail = file.ReadToEnd();
    const bool tagged = tail.size() == TagSize && AsText(tail).starts_with("TAG");
    FTagPosition = tagged ? size - TagSize : size;
    FModified = false;

    TByteReader record(tagged ? TByteView(tail).subspan(3) : TByteView());
    ForEachText([&](std::string& text, int width) { text = TrimTagText(UpToZero(record.Take(width))); });
    const uint8_t genre = record.Byte();
    FGenre = !tagged ? "" : genre < std::size(Genres) ? Genres[genre] : "Unknown";
}

bool TID3Tag::SaveToFile() {
    if (!FModified) return true;
    std::string record = "TAG";
    ForEachText([&](std::string text, int width) {
        // The text is a copy, so the padding and cutting do not reach the field.
        text.resize(width, ' ');
        record += text;
    });
    record += char(GenreNumber(FGenre));

    // A failed write leaves the tag modified, so a later call tries again.
    FModified = FTagPosition < 0 || !Guarded([&] {
                    TFileStream file(FFileName, fmOpenReadWrite);
                    file.SetPosition(FTagPosition);
                    file.WriteBytes(AsBytes(record));
                });
    return !FModified;
}

void TID3Tag::Modify(std::string& field, std::string_view text) {
    // Compare before assigning. A change once noted stays noted, even when the old text is set
    // again.
    FModified |= field != text;
    field = text;
}

} // namespace kestrin
