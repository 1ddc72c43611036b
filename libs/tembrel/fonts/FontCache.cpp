// The font objects that the library hands out, the cache that shares them, and the library's font entries.
#include "base/Threads.h"
#include "tembrel/TembrelFonts.h"
#include "tembrel/fonts/TextPainter.h"

#include <algorithm>
#include <list>
#include <mutex>

namespace kestrin::fonts {
namespace {

/// How many fonts are kept after their last user has gone: controls come and go, and ask for the same few.
constexpr std::ptrdiff_t MostIdleFonts = 24;

/// Every plug-in in the process shares the cache, and FreeType's faces take one caller at a time.
std::mutex& CacheLock() {
    static kestrin::TMutex lock;
    return lock;
}

/// Runs one call of a client. No exception may cross into the client's module.
void Serve(const auto& action) noexcept {
    const std::lock_guard lock(CacheLock());
    try {
        action();
    } catch (const std::exception&) {
        // Out of memory: the text goes undrawn.
    }
}

class TFont final : public TFontObject {
public:
    TFont(TFaceCache& faces, TTextLayout& layout, const std::string& path, const TQFFontParams& params)
        : FPath(path), FParams(params), FGlyphs(faces, path, params), FLayout(layout) {}

    bool Is(const std::string& path, const TQFFontParams& params) const { return FParams == params && FPath == path; }
    bool IsIdle() const { return FUsers == 0; }
    int GlyphCount() const { return FGlyphs.Count(); }
    void AddUser() { ++FUsers; }

    void Release() override {
        Serve([this] { --FUsers; });
    }

    void Render(TQFTextJob* job) override {
        if (!job) return;
        Serve([&] {
            FGlyphs.Trim();
            FLayout.Arrange(FGlyphs, *job);
            if (!(job->Flags & tfNoDraw)) PaintText(FLayout, FGlyphs, *job);
            if ((job->Flags & tfPositions) && job->Positions) FLayout.GetPositions(job->Positions);
            if (job->Flags & tfBoundsMask) ReturnBounds(*job);
        });
    }

    void GetMetrics(TQFMetrics* metrics) override {
        if (metrics) *metrics = FGlyphs.Metrics();
    }

private:
    void ReturnBounds(TQFTextJob& job) const {
        TBox box = job.Flags & tfLayoutBox ? FLayout.LayoutBox() : FLayout.InkBox();
        if ((job.Flags & tfBoundsMask) == tfBoundsMask) box = box.United(FLayout.InkBox());
        job.Left = box.Left;
        job.Top = box.Top;
        job.Right = box.Right;
        job.Bottom = box.Bottom;
    }

    std::string FPath;
    TQFFontParams FParams;
    TGlyphSet FGlyphs;
    TTextLayout& FLayout;
    int FUsers = 0;
};

class TFontCache {
public:
    TFont& Acquire(const std::string& path, const TQFFontParams& params) {
        const auto known = std::ranges::find_if(FFonts, [&](const TFont& font) { return font.Is(path, params); });
        if (known != FFonts.end())
            FFonts.splice(FFonts.begin(), FFonts, known);
        else
            FFonts.emplace_front(FFaces, FLayout, path, params);
        FFonts.front().AddUser();
        DropIdleFonts(MostIdleFonts);
        return FFonts.front();
    }

    /// Keeps the `keep` idle fonts that were asked for last.
    void DropIdleFonts(std::ptrdiff_t keep) {
        FFonts.remove_if([&](const TFont& font) { return font.IsIdle() && --keep < 0; });
    }

    void AddFallback(const std::string& path) { FFaces.AddFallback(path); }
    bool IsEmpty() const { return FFonts.empty(); }

    TFontCacheStats Stats() const {
        TFontCacheStats stats{.Faces = FFaces.OpenCount()};
        for (const TFont& font : FFonts) {
            ++stats.Fonts;
            stats.FontsInUse += !font.IsIdle();
            stats.Glyphs += font.GlyphCount();
        }
        return stats;
    }

private:
    TFaceCache FFaces;
    TTextLayout FLayout;
    std::list<TFont> FFonts; // The one asked for last comes first.
};

/// Made by the first call that needs it and freed by `FontCache_CleanUp`, never while the library loads or unloads.
constinit TFontCache* SharedCache = nullptr;

TFontCache& Cache() {
    if (!SharedCache) SharedCache = new TFontCache;
    return *SharedCache;
}

} // namespace
} // namespace kestrin::fonts

using namespace kestrin;
using namespace kestrin::fonts;

TFontObject* FontCache_AcquireFont(const char* path, const TQFFontParams* params) {
    TFontObject* font = nullptr;
    Serve([&] { font = &Cache().Acquire(path ? path : "", params ? *params : TQFFontParams{}); });
    return font;
}

void FontCache_AddFallback(const char* path) {
    if (path) Serve([&] { Cache().AddFallback(path); });
}

void FontCache_CleanUp() {
    Serve([] {
        if (!SharedCache) return;
        SharedCache->DropIdleFonts(0);
        if (!SharedCache->IsEmpty()) return;
        delete SharedCache;
        SharedCache = nullptr;
    });
}

void FontCache_GetStats(TFontCacheStats* stats) {
    if (stats) Serve([&] { *stats = SharedCache ? SharedCache->Stats() : TFontCacheStats{}; });
}
