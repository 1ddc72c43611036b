#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kestrin::fonts {

/// The font file that is compiled into the library, so that there is always something to write with.
std::span<const unsigned char> BuiltInFontFile();

/// One open font file. Measures are fractions of the em.
class TFace {
public:
    /// Null when the file is missing or holds no outline font. The file is read as needed: some are very large.
    static std::shared_ptr<TFace> Open(FT_Library library, const std::string& path);
    static std::shared_ptr<TFace> Open(FT_Library library, std::span<const unsigned char> bytes);

    TFace() = default;
    ~TFace();
    TFace(const TFace&) = delete;
    TFace& operator=(const TFace&) = delete;

    FT_Face Handle() const { return FFace; }
    /// 0 when the face lacks the character.
    unsigned GlyphIndex(char32_t character) const;
    /// Whether the file says that it holds pictures instead of letters.
    bool IsPictorial() const;
    /// Whether the file brings its own way of fitting glyphs to the pixels.
    bool HasInstructions() const;

    double Ascent() const { return ToEm(FFace->ascender); }
    double Descent() const { return -ToEm(FFace->descender); }
    double LineHeight() const { return ToEm(FFace->height); }
    double CapitalHeight() const;
    double Advance(unsigned glyph) const;
    double Kerning(unsigned left, unsigned right) const;

private:
    bool Load(FT_Library library, const FT_Open_Args& source);
    double ToEm(double units) const { return units / FFace->units_per_EM; }

    std::ifstream FFile;
    FT_StreamRec FStream{};
    FT_Face FFace = nullptr;
};

/// A glyph, and the face that has it.
struct TGlyphSource {
    TFace* Face = nullptr;
    unsigned Index = 0;
};

/// The faces in use, each opened once, and the places to look for a character that a face lacks.
class TFaceCache {
public:
    /// Throws `std::bad_alloc` when FreeType cannot start.
    TFaceCache();

    FT_Library Library() const { return FLibrary.get(); }
    /// The built-in face when the file cannot be read.
    std::shared_ptr<TFace> Acquire(const std::string& path);
    void AddFallback(const std::string& path);
    /// Looks in `preferred`, the built-in face and the fallbacks; the last resort is the built-in face's box.
    TGlyphSource Find(TFace& preferred, char32_t character);
    int OpenCount() const;

private:
    struct TFallback {
        std::string Path;
        bool Tried = false;
        std::shared_ptr<TFace> Face;
    };

    std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> FLibrary{nullptr, FT_Done_FreeType};
    std::shared_ptr<TFace> FBuiltIn;
    std::map<std::string, std::weak_ptr<TFace>> FFiles;
    std::vector<TFallback> FFallbacks;
};

} // namespace kestrin::fonts
