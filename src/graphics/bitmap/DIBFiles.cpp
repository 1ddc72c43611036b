/*
 * Loads and saves bitmaps as DIB, PNG and TGA data, choosing the format by file extension and not
 * by content. Loaders decode into a store, install it with SetImage and then call Changed; the
 * stream writers for DIB data work from a Snapshot and write nothing for an empty bitmap.
 */
#include "base/Files.h"
#include "forms/drawing/Picture.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/formats/BMPFormat.h"
#include "graphics/formats/PNGFormat.h"
#include "graphics/formats/TGAFormat.h"

namespace kestrin {
namespace {

constexpr double InchesPerMetre = 39.37007874015748;
// Lower limit in both directions: a PNG that gives 0 pixels per metre loads as 96, and a smaller
// FDPI is saved as 96.
constexpr int LowestDPI = 96;

bool HasExtension(TStringView fileName, TStringView extension) {
    return SameText(ExtractFileExt(fileName), extension);
}

/// Decodes DIB data and hands back to the stream what lies beyond it.
TDIBStore DecodeFromStream(TByteView bytes, TStream& stream, bool heapOnly) {
    TDIBStore image = DecodeDIBData(bytes, heapOnly);
    // Decoding leaves the unread rest in `bytes`; with 300 bytes left the stream steps back 300.
    // This relies on the stream standing at the end of what was read.
    stream.Seek(-int64_t(bytes.size()), soCurrent);
    return image;
}

} // namespace

void TDIB::LoadFromFile(const TString& fileName) {
    if (HasExtension(fileName, u".BMP") || HasExtension(fileName, u".DIB")) return TGraphic::LoadFromFile(fileName);
    if (HasExtension(fileName, u".PNG")) return LoadPNGFile(fileName);
    if (HasExtension(fileName, u".TGA")) return LoadTGA(fileName);
    TPicture picture;
    picture.LoadFromFile(fileName);
    Assign(picture.Graphic());
    MakeHeapOnly();
}

void TDIB::SaveToFile(const TString& fileName) {
    if (HasExtension(fileName, u".PNG"))
        SavePNGToFile(fileName);
    else
        TGraphic::SaveToFile(fileName);
}

void TDIB::LoadFromStream(TStream& stream) {
    const TBytes file = stream.ReadToEnd();
    // An empty stream leaves the present image in place and reports no change.
    if (file.empty()) return;
    TByteView bytes = file;
    SkipBMPFileHeader(bytes);
    SetImage(DecodeFromStream(bytes, stream, FImage->HeapOnly()));
    Changed();
}

void TDIB::SaveToStream(TStream& stream) {
    if (Empty()) return;
    stream.WriteBytes(EncodeBMPFileHeader(*Snapshot()));
    WriteData(stream);
}

void TDIB::ReadData(TStream& stream) {
    SetImage(DecodeFromStream(stream.ReadToEnd(), stream, FImage->HeapOnly()));
    Changed();
}

void TDIB::WriteData(TStream& stream) const {
    if (!Empty()) stream.WriteBytes(EncodeDIBData(*Snapshot()));
}

void TDIB::LoadPNG(TStream& stream) {
    const TPNGPicture picture = DecodePNG(stream.ReadToEnd());
    SetImage(picture.Image);
    // Has to follow SetImage, because both the rectangle and the pixels must be those of the new
    // image.
    if (FPremultiplied) PremultiplyRect(StoreRect());
    FDPI = std::max(Round(picture.PixelsPerMetre / InchesPerMetre), LowestDPI);
    Changed();
}

void TDIB::LoadPNGFile(const TString& fileName) {
    TFileStream file(fileName, fmOpenRead);
    LoadPNG(file);
}

void TDIB::SavePNG(TStream& stream, bool uncompressed) const {
    const int pixelsPerMetre = Round(std::max(FDPI, LowestDPI) * InchesPerMetre);
    // The encoder reads the pixels directly, so pending drawing has to arrive first.
    Flush();
    stream.WriteBytes(EncodePNG(FFirstPixel, FWidth, FHeight, FStride, Format(), pixelsPerMetre, !uncompressed));
}

void TDIB::SavePNGToFile(const TString& fileName, bool uncompressed) const {
    SaveFileSafely(fileName, [&](TStream& file) { SavePNG(file, uncompressed); });
}

void TDIB::LoadTGA(const TString& fileName) {
    SetImage(DecodeTGA(TFileStream(fileName, fmOpenRead).ReadToEnd()));
    Changed();
}

} // namespace kestrin
