#pragma once

#include <cstdint>

#include "base/Delegate.h"
#include "base/Geometry.h"
#include "base/Text.h"
#include "forms/Persistent.h"

struct HPALETTE__;

namespace kestrin {

class TCanvas;
class TStream;

/// A picture's data is damaged, or of a format that nobody has registered.
class EInvalidGraphic : public EError {
    using EError::EError;
};

/// A picture as the clipboard holds it.
struct TClipboardPicture {
    uint32_t Format = 0;
    void* Data = nullptr; ///< The system's handle.
    HPALETTE__* Palette = nullptr;
};

/// The base of every kind of picture. Portable.
class TGraphic : public TPersistent {
public:
    TNotifyEvent OnChange;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual HPALETTE__* Palette() { return nullptr; }
    virtual void SetPalette(HPALETTE__*) {}

    /// Paints the picture into `rect`.
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    virtual void LoadFromFile(const TString& fileName);
    /// Leaves an existing file as it was when saving fails.
    virtual void SaveToFile(const TString& fileName);

    /// Copies the data, which stays the clipboard's. Throws for a class that has no clipboard format.
    virtual void LoadFromClipboardFormat(const TClipboardPicture& picture);
    /// Makes data that the caller owns. Throws for a class that has no clipboard format.
    virtual TClipboardPicture SaveToClipboardFormat();

    bool Modified() const { return FModified; }
    bool PaletteModified() const { return FPaletteModified; }
    void SetPaletteModified(bool modified) { FPaletteModified = modified; }

    /// Marks the picture as modified and fires `OnChange`.
    virtual void Changed();

private:
    bool FModified = false;
    bool FPaletteModified = false;
};

} // namespace kestrin
