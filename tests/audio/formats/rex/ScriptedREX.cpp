// A stand-in for the REX library. Its "files" are 32-bit numbers: the channels, then the length of each slice. Slice n
// starts on beat n and holds the value n + 1, negated on the right. A slice of 13 frames cannot be rendered.

#include "Export.h"
#include "audio/formats/rex/REXLibrary.h"

#include <algorithm>
#include <cstring>
#include <vector>

struct kestrin::TREXLoop {
    std::vector<int32_t> Numbers;
};

using namespace kestrin;

constexpr TREXResult OK = TREXResult::OK, Corrupt = TREXResult{201};

KESTRIN_EXPORT TREXResult REXCreate(TREXLoop** loop, const void* file, int32_t size, void*, void*) {
    if (size < 4 || size % 4 != 0) return Corrupt;
    *loop = new TREXLoop{std::vector<int32_t>(size / 4)};
    std::memcpy((*loop)->Numbers.data(), file, size);
    return OK;
}

KESTRIN_EXPORT void REXDelete(TREXLoop** loop) {
    delete *loop;
}

KESTRIN_EXPORT TREXResult REXGetInfo(TREXLoop* loop, int32_t size, TREXInfo* info) {
    *info = {.Channels = loop->Numbers[0],
             .SampleRate = 8000,
             .SliceCount = int(loop->Numbers.size()) - 1,
             .PPQLength = 61440};
    return size == 36 ? OK : Corrupt;
}

KESTRIN_EXPORT TREXResult REXGetCreatorInfo(TREXLoop*, int32_t size, TREXCreatorInfo* info) {
    *info = {"Ann", "hers", "web", "mail", "Enjoy."};
    return size == 1280 ? OK : Corrupt;
}

KESTRIN_EXPORT TREXResult REXGetSliceInfo(TREXLoop* loop, int32_t slice, int32_t size, TREXSliceInfo* info) {
    *info = {slice * 15360, loop->Numbers[slice + 1]};
    return size == 8 ? OK : Corrupt;
}

KESTRIN_EXPORT TREXResult REXRenderSlice(TREXLoop*, int32_t slice, int32_t frames, float** buffers) {
    std::fill_n(buffers[0], frames, float(slice + 1));
    if (buffers[1]) std::fill_n(buffers[1], frames, -float(slice + 1));
    return frames == 13 ? Corrupt : OK;
}

KESTRIN_EXPORT void Open() {}
KESTRIN_EXPORT void Close() {}
KESTRIN_EXPORT void REXGetInfoFromBuffer() {}
KESTRIN_EXPORT void REXSetOutputSampleRate() {}
KESTRIN_EXPORT void REXStartPreview() {}
KESTRIN_EXPORT void REXStopPreview() {}
KESTRIN_EXPORT void REXRenderPreviewBatch() {}
KESTRIN_EXPORT void REXSetPreviewTempo() {}
