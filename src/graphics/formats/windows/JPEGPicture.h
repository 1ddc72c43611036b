#pragma once

#include "base/Stream.h"
#include "forms/drawing/Graphic.h"

#include <memory>

struct IPicture;

namespace kestrin {

/// A picture that the system's OLE picture object decodes and draws.
class TOleGraphic : public TGraphic {
public:
    bool Empty() const override { return !FPicture; }
    /// In hundredths of a millimetre.
    TSize MetricSize() const;
    /// The size cannot be changed: these throw.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;

    /// Throws EInvalidGraphic, and then keeps the old picture.
    void LoadFromStream(TStream& stream) override;
    /// Writes the bytes that were loaded.
    void SaveToStream(TStream& stream) override { stream.WriteBytes(FFile); }

private:
    std::shared_ptr<IPicture> FPicture;
    TBytes FFile;
};

/// The class for JPEG files in the format registry.
class TTinyGifImage : public TOleGraphic {
public:
    int Width() const override;
    int Height() const override;
    /// Sizes a `TBitmap` to the picture and draws on it.
    void AssignTo(TPersistent& dest) override;
};

} // namespace kestrin
