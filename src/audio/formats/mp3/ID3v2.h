#pragma once

#include "base/Stream.h"

namespace kestrin {

/// The tag at the start of an MP3 file. It reads versions 2.2 and 2.3 and writes 2.3; one of version 2.4 exists, but
/// has no texts. The texts are in the system's code page, and at most 250 bytes of a frame are read.
class TID3v2 {
public:
    bool Exists() const { return FExists; }
    int Version() const { return FVersion; }
    /// With the header.
    int Size() const { return FSize; }

    // The setters trim the texts at the end, the last three also at the start.
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string_view text);
    const std::string& Artist() const { return FArtist; }
    void SetArtist(std::string_view text);
    const std::string& Album() const { return FAlbum; }
    uint8_t Track() const { return FTrack; }
    const std::string& Year() const { return FYear; }
    void SetYear(std::string_view text);
    const std::string& Genre() const { return FGenre; }
    void SetGenre(std::string_view text);
    const std::string& Comment() const { return FComment; }
    void SetComment(std::string_view text);
    const std::string& Link() const { return FLink; }
    void SetLink(std::string_view text);
    const std::string& Encoder() const { return FEncoder; }
    void SetEncoder(std::string_view text);
    const std::string& Tempo() const { return FTempo; }
    void SetTempo(std::string_view text);

    void ResetData() { *this = {}; }

    /// Both take a whole file, and are false when it is too short to tell whether it has a tag.
    bool ReadFromMemory(TByteView file);
    bool ReadFromFile(TStringView fileName);

    /// Nothing when all fields are empty.
    TBytes ToBytes() const;
    /// Puts the tag in front of the file's audio, in place of an old one. After a failure the file is as it was.
    bool SaveToFile(TStringView fileName) const;

private:
    void ReadFrames(TByteView frames);
    void TakeFrame(std::string_view id, TByteView body);

    bool FExists = false;
    int FVersion = 0, FSize = 0;
    uint8_t FTrack = 0;
    std::string FTitle, FArtist, FAlbum, FYear, FGenre, FComment, FLink, FEncoder, FTempo;
};

/// What follows the tag of a file; nothing of a file that is shorter than a tag's header.
TByteView WithoutID3v2(TByteView file);

/// Without spaces and control characters at the ends.
std::string_view TrimTagText(std::string_view text, bool alsoAtStart = true);

} // namespace kestrin
