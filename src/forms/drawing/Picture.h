#pragma once

#include <cstdint>

#include "forms/drawing/Graphic.h"

namespace kestrin {

/// Makes an empty graphic of one class; `&MakeGraphic<T>` stands for the class in the format registry.
using TGraphicClass = TOwned<TGraphic> (*)();

template <class T>
TOwned<TGraphic> MakeGraphic() {
    return Make<T>();
}

/// Holds a graphic of whichever class a file or the clipboard calls for. Portable.
class TPicture : public TPersistent {
public:
    TNotifyEvent OnChange;

    /// Null while the picture is empty.
    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(TOwned<TGraphic> graphic);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    /// Loads with the class registered for the file's extension. On failure it throws and keeps the old graphic.
    void LoadFromFile(const TString& fileName);
    void LoadFromClipboardFormat(const TClipboardPicture& picture);
    /// Gives the graphic to another graphic.
    void AssignTo(TPersistent& dest) override;

    /// `extension` has no dot and is matched ignoring case. The latest registration wins.
    static void RegisterFileFormat(const TString& extension, const TString& description, TGraphicClass graphicClass);
    static void RegisterClipboardFormat(uint32_t format, TGraphicClass graphicClass);
    static void UnregisterGraphicClass(TGraphicClass graphicClass);
    static bool SupportsClipboardFormat(uint32_t format);

private:
    TOwned<TGraphic> FGraphic;
};

} // namespace kestrin
