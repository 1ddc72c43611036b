#pragma once

#include "base/Stream.h"

namespace kestrin {

/// The old tag in the last 128 bytes of an MP3 file. Its texts are in the system's code page, and empty when the file
/// has no tag or cannot be read.
class TID3Tag {
public:
    const TString& FileName() const { return FFileName; }
    /// Reads the file, when the name is a new one.
    void SetFileName(TStringView fileName);
    void Reread() { ReadFromFile(); }
    void ReadFromFile();
    void ReadFromMemory(TByteView file);

    /// Writes a modified tag over the old one, or after the audio. False when that fails.
    bool SaveToFile();
    bool Modified() const { return FModified; }

    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string_view text) { Modify(FTitle, text); }
    const std::string& Comment() const { return FComment; }
    void SetComment(std::string_view text) { Modify(FComment, text); }
    const std::string& Artist() const { return FArtist; }
    const std::string& Album() const { return FAlbum; }
    const std::string& Year() const { return FYear; }
    const std::string& Genre() const { return FGenre; }

private:
    void Modify(std::string& field, std::string_view text);
    void ReadFrom(TStream& file);
    /// Calls `visit(text, width)` in the order of the record.
    void ForEachText(auto visit);

    TString FFileName;
    std::string FTitle, FArtist, FAlbum, FYear, FComment, FGenre;
    int64_t FTagPosition = -1; ///< Negative until a file has been read.
    bool FModified = false;
};

} // namespace kestrin
