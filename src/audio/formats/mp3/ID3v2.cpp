/*
 * Parses the tag at the start of an MP3 file into plain texts and builds a new one from them.
 * Reading checks the header, walks the frames and hands each body to one method that picks the
 * field by the frame's id. Writing goes the other way, from the fields to frames to a header that
 * needs their total size. The size found in the header also tells where the audio begins, which
 * both loading and saving depend on.
 */
#include "audio/formats/mp3/ID3v2.h"

#include "audio/formats/ByteReader.h"
#include "base/Files.h"

namespace kestrin {

namespace {

constexpr size_t HeaderSize = 10, MaxFrameBytes = 250;
constexpr uint8_t ExtendedHeaderFlag = 0x40, ExperimentalFlag = 0x20, UTF16Encoding = 1;

/// With the header; 0 when there is no tag, or it claims to be larger than its file.
size_t TagSize(TByteView file) {
    if (file.size() < HeaderSize || !AsText(file).starts_with("ID3")) return 0;
    size_t size = 0;
    // Each size byte carries seven bits, the highest first: 0, 0, 2, 1 is 2 * 128 + 1 = 257, and
    // 267 with the header.
    for (const uint8_t sevenBits : file.subspan(6, 4)) size = size * 128 + sevenBits;
    return size + HeaderSize <= file.size() ? size + HeaderSize : 0;
}

/// Of UTF-16 only the low bytes are kept.
std::string FrameText(TByteView body, bool hasDescription) {
    TByteReader reader(body);
    // From here `wide` is also the number of bytes to skip after each character: 1 for UTF-16, 0
    // for 8-bit text.
    bool wide = reader.Byte() == UTF16Encoding;
    if (hasDescription) {
        reader.Skip(3); // The language.
        while (reader.Byte() != 0) reader.Skip(wide);
        reader.Skip(wide);
    }
    // A byte order mark makes the text wide whatever the encoding byte said. After a big-endian
    // mark the first high byte is skipped as well, so that the loop starts on a low byte: FE FF 00
    // 41 00 42 gives "AB".
    const bool bigEndian = AsText(reader.Rest()).starts_with("\xFE\xFF");
    if (bigEndian || AsText(reader.Rest()).starts_with("\xFF\xFE")) {
        wide = true;
        reader.Skip(bigEndian ? 3 : 2);
    }
    std::string text;
    for (; const uint8_t character = reader.Byte(); reader.Skip(wide)) text += char(character);
    return text;
}

uint8_t TrackNumber(std::string_view text) {
    text = TrimTagText(text);
    // "3/12" is track 3 of 12. Without a slash the whole text is taken, and what is no number
    // gives 0.
    return uint8_t(StrToIntDef(FromLatin1(text.substr(0, text.find('/'))), 0));
}

void AppendNumber(std::string& bytes, size_t value, int bitsPerByte) {
    // The highest byte comes first. 257 becomes 0, 0, 1, 1 with 8 bits a byte and 0, 0, 2, 1 with
    // 7.
    for (int i = 3; i >= 0; --i) bytes += char(value >> (i * bitsPerByte) & ((1 << bitsPerByte) - 1));
}

} // namespace

// The result points into `text`, which must outlive it. The casts matter where char is signed:
// accented letters would be negative there and be trimmed like control characters.
std::string_view TrimTagText(std::string_view text, bool alsoAtStart) {
    while (!text.empty() && uint8_t(text.back()) <= ' ') text.remove_suffix(1);
    while (alsoAtStart && !text.empty() && uint8_t(text.front()) <= ' ') text.remove_prefix(1);
    return text;
}

TByteView WithoutID3v2(TByteView file) {
    // With no usable tag the size is 0 and the whole file comes back.
    return file.size() < HeaderSize ? TByteView() : file.subspan(TagSize(file));
}

void TID3v2::SetTitle(std::string_view text) {
    FTitle = TrimTagText(text, false);
}
void TID3v2::SetArtist(std::string_view text) {
    FArtist = TrimTagText(text, false);
}
void TID3v2::SetYear(std::string_view text) {
    FYear = TrimTagText(text, false);
}
void TID3v2::SetGenre(std::string_view text) {
    FGenre = TrimTagText(text, false);
}
void TID3v2::SetComment(std::string_view text) {
    FComment = TrimTagText(text, false);
}
void TID3v2::SetLink(std::string_view text) {
    FLink = TrimTagText(text);
}
void TID3v2::SetEncoder(std::string_view text) {
    FEncoder = TrimTagText(text);
}
void TID3v2::SetTempo(std::string_view text) {
    FTempo = TrimTagText(text);
}

bool TID3v2::ReadFromMemory(TByteView file) {
    ResetData();
    if (file.size() < HeaderSize) return false;
    // A tag with one of these flags is treated as absent: the answer is true, but Exists() stays
    // false.
    if (!AsText(file).starts_with("ID3") || (file[5] & (ExtendedHeaderFlag | ExperimentalFlag))) return true;
    FExists = true;
    FVersion = file[3];
    FSize = int(TagSize(file));
    // A size of 0 means that the tag claims more than the file holds. It then exists without
    // texts.
    if (FSize > 0 && (FVersion == 2 || FVersion == 3)) ReadFrames(file.first(FSize).subspan(HeaderSize));
    return true;
}

bool TID3v2::ReadFromFile(TStringView fileName) {
    // A file that cannot be read counts as an empty one, so the answer is false and the fields are
    // reset.
    return ReadFromMemory(ReadFileBytes(fileName).value_or(TBytes()));
}

void TID3v2::ReadFrames(TByteView frames) {
    // A frame header is 3 + 3 bytes in version 2.2, and 4 + 4 and two bytes of flags in 2.3.
    const size_t fieldSize = FVersion == 2 ? 3 : 4, flagsSize = FVersion == 2 ? 0 : 2;
    for (TByteReader reader(frames); reader.Remaining() >= 2 * fieldSize + flagsSize;) {
        const std::string_view id = reader.Text(fieldSize);
        if (id[0] < 'A' || id[0] > 'Z') return; // The padding.
        uint32_t size = 0;
        for (const uint8_t byte : reader.Take(fieldSize)) size = size << 8 | byte;
        // The outer Take moves past the whole body and the inner one limits what is parsed, so a
        // long frame does not upset the reading of the next.
        TakeFrame(id, TByteReader(reader.Skip(flagsSize).Take(size)).Take(MaxFrameBytes));
    }
}

// When an id occurs twice, the later frame wins.
void TID3v2::TakeFrame(std::string_view id, TByteView body) {
    const std::string text = FrameText(body, id.starts_with("COM"));
    const std::string_view trimmed = TrimTagText(text);
    if (id == "TIT2" || id == "TT2") FTitle = trimmed;
    if (id == "TPE1" || id == "TP1") FArtist = trimmed;
    if (id == "TALB" || id == "TAL") FAlbum = trimmed;
    // TRCK is parsed from the raw body. Its encoding byte 0 is trimmed away as a control
    // character, so a body that lacks this byte gives its number too.
    if (id == "TRCK" || id == "TRK") FTrack = TrackNumber(id == "TRCK" ? AsText(body) : text);
    if (id == "TYER" || id == "TYE") FYear = trimmed;
    // "(17)Rock" becomes "Rock". Without a bracket rfind gives npos, and adding 1 wraps to 0,
    // which keeps the whole text.
    if (id == "TCON" || id == "TCO") FGenre = trimmed.substr(trimmed.rfind(')') + 1);
    if (id == "COMM" || id == "COM") FComment = text;
    if (id == "WXXX") FLink = text;
    if (id == "TENC" || id == "TEN") FEncoder = text;
    if (id == "TBPM" || id == "TBP") FTempo = text;
}

TBytes TID3v2::ToBytes() const {
    using namespace std::string_literals;
    // The language and an empty description. An empty text must stay empty, or the loop below
    // would write a frame for it.
    const auto inEnglish = [](const std::string& text) { return text.empty() ? text : "eng\0"s + text; };
    const std::pair<std::string_view, std::string> fields[] = {{"TIT2", FTitle},
                                                               {"TPE1", FArtist},
                                                               {"TALB", FAlbum},
                                                               {"TRCK", FTrack > 0 ? std::to_string(FTrack) : ""},
                                                               {"TYER", FYear},
                                                               {"TCON", FGenre},
                                                               {"COMM", inEnglish(FComment)},
                                                               {"WXXX", inEnglish(FLink)},
                                                               {"TENC", FEncoder},
                                                               {"TBPM", FTempo}};

    std::string frames;
    for (const auto& [id, text] : fields) {
        if (text.empty()) continue;
        frames += id;
        // The size counts the encoding byte but not the frame's header: "Song" has size 5 and
        // takes 15 bytes in all.
        AppendNumber(frames, text.size() + 1, 8);
        frames += "\0\0\0"s + text; // No flags, and the 8-bit encoding.
    }
    if (frames.empty()) return {};
    // The `s` suffix keeps the zero bytes, at which a plain literal would end.
    std::string tag = "ID3\3\0\0"s;
    // Like TagSize, this leaves the ten header bytes out of the stored size.
    AppendNumber(tag, frames.size(), 7);
    tag += frames;
    return {tag.begin(), tag.end()};
}

bool TID3v2::SaveToFile(TStringView fileName) const {
    return GuardedOr(false, [&] {
        // Opening it for writing is what spares a read-only file.
        const TBytes file = TFileStream(fileName, fmOpenReadWrite).ReadToEnd(), tag = ToBytes();
        // An empty tag is still worth saving when there is an old one to remove; with neither
        // there is nothing to do.
        if (file.size() < HeaderSize || (tag.empty() && TagSize(file) == 0)) return false;
        // The stream that read the file was a temporary and is gone by now, so it does not stand
        // in the way of the new contents.
        SaveFileSafely(fileName, [&](TStream& stream) {
            stream.WriteBytes(tag);
            stream.WriteBytes(WithoutID3v2(file));
        });
        return true;
    });
}

} // namespace kestrin
