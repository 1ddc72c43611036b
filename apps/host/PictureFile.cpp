/*
 * Encodes a picture as a PNG in a memory stream and then writes the stream to a file. The file is
 * not touched until the frame and the encoder have both been committed, so a failed encoding
 * leaves an existing picture as it was. Each COM call goes through Check, which turns a failure
 * into an EError.
 */
#include "PictureFile.h"

#include "Com.h"

#include <wincodec.h>

namespace kestrin {

namespace {

void Check(HRESULT result) {
    if (FAILED(result)) throw EError(u"The picture cannot be encoded (error " + IntToHex(uint32_t(result), 8) + u").");
}

void WriteFrame(IWICBitmapFrameEncode& frame, const TPicture& picture) {
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    Check(frame.Initialize(nullptr));
    Check(frame.SetSize(picture.Size.X, picture.Size.Y));
    Check(frame.SetPixelFormat(&format));
    const UINT rowBytes = 3 * picture.Size.X;
    // WritePixels appends rows from the top down, while the picture keeps its bottom row first, so
    // the rows go in backwards. They lie 3 * width bytes apart, without padding.
    for (int row = picture.Size.Y - 1; row >= 0; --row)
        Check(frame.WritePixels(1, rowBytes, rowBytes, const_cast<BYTE*>(&picture.Pixels[size_t{rowBytes} * row])));
    Check(frame.Commit());
}

} // namespace

void SavePNG(const TPicture& picture, const TString& fileName) {
    IWICBitmapEncoder* newEncoder = nullptr;
    Check(CoCreateInstance(CLSID_WICPngEncoder, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&newEncoder)));
    const TComOwner<IWICBitmapEncoder> encoder(newEncoder);
    const TComOwner<IStream> stream = MakeMemoryStream();
    Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache));

    IWICBitmapFrameEncode* newFrame = nullptr;
    Check(encoder->CreateNewFrame(&newFrame, nullptr));
    const TComOwner<IWICBitmapFrameEncode> frame(newFrame);
    WriteFrame(*frame, picture);
    Check(encoder->Commit());
    SaveStreamToFile(*stream, fileName);
}

} // namespace kestrin
