/*
 * Opens font files through FreeType, measures them in fractions of the em and finds a face that
 * can draw a given character. Both Open methods describe their source in an FT_Open_Args and leave
 * the checks to Load, so a TFace that is handed out has a scalable FFace. TFaceCache owns the
 * FreeType library and the built-in face, and remembers opened files by weak pointer, so their
 * holders decide how long they stay open. FreeType closes the faces it still has when the library
 * goes, so no TFace may outlive it.
 */
#include "tembrel/fonts/Face.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <filesystem>
#include <new>
#include <utility>

namespace kestrin::fonts {
namespace {

constexpr FT_Byte PanosePictorial = 5;
/// Old symbol fonts keep their characters here.
constexpr char32_t SymbolPage = 0xF000;
constexpr std::streamoff LargestFile = 0x7FFFFFFF;

unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset > stream->size; // A seek, which answers with an error code.
    auto& file = *static_cast<std::ifstream*>(stream->descriptor.pointer);
    // A read that came up short leaves failbit set, and seekg would then do nothing.
    file.clear();
    file.seekg(offset);
    file.read(reinterpret_cast<char*>(buffer), count);
    return static_cast<unsigned long>(file.gcount());
}

const TT_OS2* Os2Table(FT_Face face) {
    return static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
}

} // namespace

std::shared_ptr<TFace> TFace::Open(FT_Library library, const std::string& path) {
    auto face = std::make_shared<TFace>();
    try {
        face->FFile.open(std::filesystem::path(std::u8string(path.begin(), path.end())),
                         std::ios::binary | std::ios::ate);
    } catch (const std::filesystem::filesystem_error&) {
        return nullptr; // The path is not UTF-8.
    }
    // The file was opened at its end, so the position is the size; it is -1 when the opening
    // failed.
    const std::streamoff size = face->FFile.tellg();
    if (size <= 0 || size > LargestFile) return nullptr;

    face->FStream.size = static_cast<unsigned long>(size);
    // FreeType keeps a pointer to FStream, which points on to FFile, so both live in the face and
    // must not move.
    face->FStream.descriptor.pointer = &face->FFile;
    face->FStream.read = ReadStream;
    FT_Open_Args source{};
    source.flags = FT_OPEN_STREAM;
    source.stream = &face->FStream;
    return face->Load(library, source) ? face : nullptr;
}

std::shared_ptr<TFace> TFace::Open(FT_Library library, std::span<const unsigned char> bytes) {
    auto face = std::make_shared<TFace>();
    FT_Open_Args source{};
    source.flags = FT_OPEN_MEMORY;
    // FreeType does not copy the bytes: they must outlive the face.
    source.memory_base = bytes.data();
    source.memory_size = static_cast<FT_Long>(bytes.size());
    return face->Load(library, source) ? face : nullptr;
}

bool TFace::Load(FT_Library library, const FT_Open_Args& source) {
    if (FT_Open_Face(library, &source, 0, &FFace) != 0) return false;
    // FreeType selects a Unicode charmap by itself, so only a font without one needs this.
    if (!FFace->charmap) FT_Select_Charmap(FFace, FT_ENCODING_MS_SYMBOL);
    return FT_IS_SCALABLE(FFace) && FFace->units_per_EM > 0;
}

TFace::~TFace() {
    // Runs before FStream and FFile are destroyed, as FreeType may use them until the face is
    // closed.
    if (FFace) FT_Done_Face(FFace);
}

unsigned TFace::GlyphIndex(char32_t character) const {
    const unsigned index = FT_Get_Char_Index(FFace, character);
    const bool onSymbolPage = FFace->charmap && FFace->charmap->encoding == FT_ENCODING_MS_SYMBOL && character <= 0xFF;
    // In a symbol font 'A' (0x41) is looked up as it is, then as 0xF041.
    return index == 0 && onSymbolPage ? FT_Get_Char_Index(FFace, SymbolPage + character) : index;
}

bool TFace::IsPictorial() const {
    const TT_OS2* table = Os2Table(FFace);
    return table && table->panose[0] == PanosePictorial;
}

bool TFace::HasInstructions() const {
    // Only TrueType outlines count their instructions; PostScript outlines always have hints.
    const auto* profile = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_MAXP));
    constexpr FT_Fixed TrueTypeProfile = 0x10000;
    return !profile || profile->version < TrueTypeProfile || profile->maxStackElements > 0;
}

double TFace::CapitalHeight() const {
    const TT_OS2* table = Os2Table(FFace);
    // Older tables lack sCapHeight. With 2048 units to the em, 1434 gives about 0.7.
    if (table && table->version >= 2 && table->sCapHeight > 0) return ToEm(table->sCapHeight);
    const unsigned capital = GlyphIndex(U'H');
    if (capital != 0 && FT_Load_Glyph(FFace, capital, FT_LOAD_NO_SCALE) == 0)
        return ToEm(FFace->glyph->metrics.horiBearingY);
    constexpr double UsualCapitalHeight = 0.7;
    return UsualCapitalHeight;
}

double TFace::Advance(unsigned glyph) const {
    FT_Fixed units = 0;
    FT_Get_Advance(FFace, glyph, FT_LOAD_NO_SCALE, &units);
    return ToEm(units);
}

double TFace::Kerning(unsigned left, unsigned right) const {
    FT_Vector units{};
    if (FT_HAS_KERNING(FFace)) FT_Get_Kerning(FFace, left, right, FT_KERNING_UNSCALED, &units);
    return ToEm(units.x);
}

TFaceCache::TFaceCache() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::bad_alloc();
    // Owned before the next step can throw, so a failing constructor still frees the library.
    FLibrary.reset(library);
    FBuiltIn = TFace::Open(library, BuiltInFontFile());
    if (!FBuiltIn) throw std::bad_alloc();
}

std::shared_ptr<TFace> TFaceCache::Acquire(const std::string& path) {
    // With the expired entries gone, lock() below cannot return null.
    std::erase_if(FFiles, [](const auto& entry) { return entry.second.expired(); });
    if (const auto open = FFiles.find(path); open != FFiles.end()) return open->second.lock();
    auto face = TFace::Open(Library(), path);
    if (!face) return FBuiltIn;
    FFiles[path] = face;
    return face;
}

void TFaceCache::AddFallback(const std::string& path) {
    if (std::ranges::find(FFallbacks, path, &TFallback::Path) == FFallbacks.end())
        FFallbacks.push_back({path, false, nullptr});
}

// The result holds a bare pointer: the caller keeps `preferred` alive, while the cache holds the
// built-in face and the opened fallbacks until it is destroyed.
TGlyphSource TFaceCache::Find(TFace& preferred, char32_t character) {
    for (TFace* face : {&preferred, FBuiltIn.get()})
        if (const unsigned index = face->GlyphIndex(character)) return {face, index};

    for (TFallback& fallback : FFallbacks) {
        // Tried is set before the opening, so if Acquire throws, Face stays null and the fallback
        // is skipped from then on.
        if (!std::exchange(fallback.Tried, true)) fallback.Face = Acquire(fallback.Path);
        if (!fallback.Face) continue;
        if (const unsigned index = fallback.Face->GlyphIndex(character)) return {fallback.Face.get(), index};
    }
    return {FBuiltIn.get(), 0};
}

int TFaceCache::OpenCount() const {
    // The built-in face never enters FFiles, hence the 1.
    return 1 +
           static_cast<int>(std::ranges::count_if(FFiles, [](const auto& entry) { return !entry.second.expired(); }));
}

} // namespace kestrin::fonts
