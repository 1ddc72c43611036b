/*
 * Holds what fonts share in one object that lives from `InitFontClient` to `DoneFontClient`.
 * Start-up binds the library, lists the folders, reads the installed fonts, names the fallbacks
 * and builds the presets, and later steps lean on earlier ones. Outside that span the lookups give
 * empty spans, null or -1 instead of failing. A counter that changes at both ends tells a font
 * whether its glyph object still belongs to the library in use.
 */
#include "graphics/text/FontClient.h"

#include "base/Files.h"
#include "base/SharedLibrary.h"
#include "graphics/text/FontTable.h"
#include "graphics/text/QuickFont.h"
#include "graphics/text/SystemFonts.h"

namespace kestrin {
namespace {

constexpr TStringView LibraryName = u"Tembrel.dll";

/// Where characters that a font lacks are looked for, in this order: first what Windows brings for each script, then
/// what Wine tends to find on its host. The library opens a file only when it gets that far.
constexpr TStringView FallbackFaces[] = {
    u"Segoe UI",
    u"Segoe UI Symbol",
    u"Arial",
    u"Tahoma",
    u"Microsoft YaHei",
    u"Yu Gothic Regular",
    u"Meiryo",
    u"MS Gothic",
    u"Malgun Gothic",
    u"Microsoft JhengHei",
    u"SimSun",
    u"Nirmala UI",
    u"Leelawadee UI",
    u"Ebrima",
    u"Segoe UI Emoji",
    u"DejaVu Sans",
    u"Noto Sans CJK JP",
    u"Noto Sans CJK SC",
    u"WenQuanYi Micro Hei",
    u"Droid Sans Fallback",
};

struct TFontClient {
    TSharedLibrary Library;
    decltype(&FontCache_AcquireFont) AcquireFont = nullptr;
    decltype(&FontCache_AddFallback) AddFallback = nullptr;
    decltype(&FontCache_CleanUp) CleanUp = nullptr;
    std::vector<TString> Folders;
    std::vector<std::unique_ptr<TQuickFont>> Presets;
};

constinit TFontClient* Client = nullptr;
// Kept outside the client so that it goes on counting after a shutdown. If it started again, an
// old font object could match a new library.
constinit int Epoch = 0;

// When loading fails, the entry points stay null, which is what their callers test for.
void BindLibrary() {
    Client->Library = LoadSharedLibrary(LibraryName);
    if (!Client->Library) return ReportMissingFontLibrary();
    Client->Library.Bind(Client->AcquireFont, "FontCache_AcquireFont");
    Client->Library.Bind(Client->AddFallback, "FontCache_AddFallback");
    Client->Library.Bind(Client->CleanUp, "FontCache_CleanUp");
}

/// Our fonts lie below the shared libraries or, where nothing is installed, below the plug-in itself.
TString FindArtworkFolder() {
    constexpr char16_t Below[] = u"Artwork\\Fonts\\";
    // An empty home is passed over, since the bare relative path would be looked for in the
    // current directory.
    for (const TString& home : {SharedFolders().SharedDLLs, ExtractFilePath(ResolveSharedLibraryPath(LibraryName))})
        if (!home.empty() && FolderExists(home + Below)) return home + Below;
    return GetModuleFolder() + Below;
}

// Needs the font table, and skips faces that are not installed.
void NameFallbacks() {
    if (!Client->AddFallback) return;
    for (const TStringView face : FallbackFaces)
        if (const TFontRecord* font = FindFontFile(face, {}).Font)
            Client->AddFallback(ToLibraryPath(ResolveFontFile(font->FileName)).c_str());
}

} // namespace

void InitFontClient() {
    if (Client) return;
    Client = new TFontClient;
    ++Epoch;
    BindLibrary();
    // Must precede the presets, which take the front folder without checking that there is one.
    Client->Folders = {GetSystemFontsFolder(), FindArtworkFolder()};
    BuildFontTable();
    NameFallbacks();
    BuildFontPresets();
}

void DoneFontClient() {
    if (!Client) return;
    // The presets go while the epoch still matches, so that their destructors release their glyph
    // objects before the library cleans up. After the increment, surviving fonts just forget
    // theirs.
    Client->Presets.clear();
    if (Client->CleanUp) Client->CleanUp();
    ++Epoch;
    delete std::exchange(Client, nullptr);
    InstalledFonts() = TFontArray();
}

std::span<const TString> FontFolders() {
    return Client ? std::span(Client->Folders) : std::span<TString>();
}

TString ResolveFontFile(TStringView name) {
    TString path(name);
    if (ExtractFileExt(path).empty()) path += u".ttf";
    const auto folders = FontFolders();
    if (folders.empty()) return path;

    const TString bareName = ExtractFileName(path);
    if (path == bareName) path = folders.front() + bareName;
    // Runs from our folder back to the system's. For a missing "D:\a.ttf" it tries our "a.ttf",
    // then ends on the system's without testing it.
    for (auto folder = folders.rbegin(); folder != folders.rend() && !FileExistsQuiet(path); ++folder)
        path = *folder + bareName;
    return path;
}

std::span<const std::unique_ptr<TQuickFont>> FontPresets() {
    return Client ? std::span(Client->Presets) : std::span<std::unique_ptr<TQuickFont>>();
}

int FindFontPreset(TStringView name) {
    const auto presets = FontPresets();
    const auto found = std::ranges::find_if(presets, [&](const auto& font) { return SameText(font->Name(), name); });
    return found == presets.end() ? -1 : static_cast<int>(found - presets.begin());
}

void RegisterFontPreset(std::unique_ptr<TQuickFont> preset) {
    // A replacement keeps its index, but the old object is destroyed, and references to it die
    // with it.
    if (const int index = FindFontPreset(preset->Name()); index >= 0)
        Client->Presets[index] = std::move(preset);
    else if (Client)
        Client->Presets.push_back(std::move(preset));
}

TFontObject* AcquireFontObject(TStringView fileName, const TQFFontParams& params) {
    return Client && Client->AcquireFont ? Client->AcquireFont(ToLibraryPath(fileName).c_str(), &params) : nullptr;
}

int FontLibraryEpoch() {
    return Epoch;
}

} // namespace kestrin
