/*
 * Hands out pointers to a sample's frames, straight from the buffer for a sample in memory and
 * otherwise from one cached view, which is mapped anew when a request leaves it or comes with
 * another mapping.
 */
#include "audio/mapping/WAVMapView.h"

#include "audio/WAVSample.h"

namespace kestrin {

const uint8_t* TWAVMapView::Map(const TWAVSample& sample, int start, int end) {
    if (sample.IsEmpty()) return nullptr;
    sample.ClampRange(start, end);
    if (sample.IsInMemory()) return sample.GetFramePtr(0) ? sample.GetFramePtr(start) : nullptr;

    const auto offsetOf = [&](int frame) { return sample.MapDataOffset() + (int64_t{frame} << sample.FrameShift()); };
    const int64_t first = offsetOf(start), limit = offsetOf(end + 1);
    if (FMapping != sample.Mapping() || first < FOffset || limit > FOffset + std::ssize(FWindow.Bytes())) {
        Unmap();
        // At least two units, so that reads close to each other share a view.
        const int64_t offset = DownToGranularity(first);
        // With a granularity of 65536, frames at bytes 70000 to 70004 give offset 65536 and size
        // 131072, which the next line cuts at the end of the sample's data.
        const int64_t size = std::max(UpToGranularity(limit - offset), 2 * TFileMapping::Granularity());
        FWindow = sample.Mapping()->Map(offset, std::min(size, offsetOf(sample.Length()) - offset));
        if (!FWindow) return nullptr;
        FMapping = sample.Mapping();
        FOffset = offset;
    }
    return &FWindow.Bytes()[first - FOffset];
}

} // namespace kestrin
