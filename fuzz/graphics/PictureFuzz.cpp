// Every input goes to the BMP, PNG and TGA readers. What one accepts must survive being written and read again.

#include "graphics/GraphicErrors.h"
#include "graphics/formats/BMPFormat.h"
#include "graphics/formats/PNGFormat.h"
#include "graphics/formats/TGAFormat.h"

#include <cstdlib>
#include <zlib.h>

using namespace kestrin;

namespace {

using TInput = std::span<const uint8_t>;

TDIBStore ReadBMP(TInput bytes) {
    SkipBMPFileHeader(bytes);
    return DecodeDIBData(bytes, true);
}

/// With the checksums put right, or no mutation would get past them.
TDIBStore ReadPNG(TInput bytes) {
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = size_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        if (length > file.size() - at - 12) break;
        const auto sum = crc32_z(0, &file[at + 4], length + 4);
        at += length + 8;
        for (const int shift : {24, 16, 8, 0}) file[at++] = uint8_t(sum >> shift);
    }
    return DecodePNG(file).Image;
}

void CheckRoundTrip(const TDIBSharedImage& image) {
    if (image.Size() > 1 << 20) return;
    const std::vector<uint8_t> written = EncodeDIBData(image);
    TInput bytes = written;
    if (EncodeDIBData(*DecodeDIBData(bytes, true)) != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto read : {ReadBMP, ReadPNG, DecodeTGA}) {
        TDIBStore image;
        try {
            image = read({data, size});
        } catch (const EInvalidGraphic&) {
            continue;
        }
        CheckRoundTrip(*image);
    }
    return 0;
}
