/*
 * Loads the REX shared library at run time and forwards calls to it. One global pointer holds the
 * library with its entry points; it is set only once all of them are bound, and while it is null
 * the forwarding functions answer NotInitialized. So REXInitialize comes first, and loops are to
 * be deleted before REXUninitialize, since afterwards nothing can reach them.
 */
#include "audio/formats/rex/REXLibrary.h"

#include "base/Errors.h"

#include <algorithm>
#include <utility>

namespace kestrin {

namespace {

struct TREXEntries {
    TSharedLibrary Library;
    void (*Close)();
    TREXResult (*Create)(TREXLoop**, const void* file, int32_t size, void* callback, void* context);
    void (*Delete)(TREXLoop**);
    TREXResult (*GetInfo)(TREXLoop*, int32_t size, TREXInfo*);
    TREXResult (*GetCreatorInfo)(TREXLoop*, int32_t size, TREXCreatorInfo*);
    TREXResult (*GetSliceInfo)(TREXLoop*, int32_t slice, int32_t size, TREXSliceInfo*);
    TREXResult (*RenderSlice)(TREXLoop*, int32_t slice, int32_t frames, float** buffers);

    bool Bind() {
        // We do not call these, but a library without them is not the one we know.
        constexpr const char* Others[] = {
            "Open",           "REXGetInfoFromBuffer",  "REXSetOutputSampleRate", "REXStartPreview",
            "REXStopPreview", "REXRenderPreviewBatch", "REXSetPreviewTempo"};
        return std::ranges::all_of(Others, [&](const char* name) { return Library.FindEntry(name) != nullptr; }) &&
               Library.Bind(Close, "Close") && Library.Bind(Create, "REXCreate") && Library.Bind(Delete, "REXDelete") &&
               Library.Bind(GetInfo, "REXGetInfo") && Library.Bind(GetCreatorInfo, "REXGetCreatorInfo") &&
               Library.Bind(GetSliceInfo, "REXGetSliceInfo") && Library.Bind(RenderSlice, "REXRenderSlice");
    }
};

// Null means not initialized.
constinit TREXEntries* REX = nullptr;

using enum TREXResult;

} // namespace

TREXResult CheckREXVersion(int major, int minor, int release) {
    if (major > 1) return TooNew;
    // Version 1.1.1 gives 1001 and passes; 1.1.0 gives 1000 and is too old, as is a major version
    // of 0.
    return major == 1 && minor * 1000 + release > 1000 ? OK : TooOld;
}

TREXResult REXInitialize() {
    // Calls are not counted: a second one changes nothing, and a single REXUninitialize ends the
    // use for all.
    if (REX) return OK;
    return GuardedOr(NotEnoughMemory, [] {
        auto entries = std::make_unique<TREXEntries>();
        if (const TREXResult loaded = LoadREXModule(u"REX Shared Library_x64.dll", entries->Library); loaded != OK)
            return loaded;
        if (!entries->Bind()) return CannotLoad;
        // Until this point the unique_ptr owns the entries, so an early return destroys them and
        // leaves REX null.
        REX = entries.release();
        return OK;
    });
}

void REXUninitialize() {
    // Close lies in the library, so it has to run before the entries that hold the library are
    // deleted. The exchange makes a repeated call harmless.
    if (REX) REX->Close();
    delete std::exchange(REX, nullptr);
}

TREXResult REXCreate(TREXLoop*& loop, const void* file, int size) {
    // The library stores the new loop through the pointer; no callback is passed.
    return REX ? REX->Create(&loop, file, size, nullptr, nullptr) : NotInitialized;
}

TREXResult REXDelete(TREXLoop*& loop) {
    if (!REX) return NotInitialized;
    REX->Delete(&loop);
    // The library's own function returns nothing, so there is no failure to report.
    return OK;
}

TREXResult REXGetInfo(TREXLoop* loop, TREXInfo& info) {
    // The size tells the library which structure it is to fill, so TREXInfo must keep the layout
    // that the library knows.
    return REX ? REX->GetInfo(loop, sizeof info, &info) : NotInitialized;
}

TREXResult REXGetCreatorInfo(TREXLoop* loop, TREXCreatorInfo& info) {
    return REX ? REX->GetCreatorInfo(loop, sizeof info, &info) : NotInitialized;
}

TREXResult REXGetSliceInfo(TREXLoop* loop, int slice, TREXSliceInfo& info) {
    return REX ? REX->GetSliceInfo(loop, slice, sizeof info, &info) : NotInitialized;
}

TREXResult REXRenderSlice(TREXLoop* loop, int slice, int frames, float* left, float* right) {
    // The library takes its output channels as an array of pointers, left first.
    float* buffers[] = {left, right};
    return REX ? REX->RenderSlice(loop, slice, frames, buffers) : NotInitialized;
}

} // namespace kestrin
