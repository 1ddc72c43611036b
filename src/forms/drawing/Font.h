#pragma once

#include "base/Color.h"
#include "base/Delegate.h"
#include "base/Flags.h"
#include "base/Text.h"
#include "forms/drawing/DeviceContext.h"

namespace kestrin {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TFlags<TFontStyle>;

/// A system font with a colour. It holds a system handle only from the first time it is drawn with.
class TFont {
public:
    TDelegate<void()> OnChange;

    const TString& Name() const { return FName; }
    void SetName(const TString& name);
    /// In pixels; negative for the height of the characters, positive for that of the cell.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    /// Copies name, height, style and colour, with one notification if any of them differs.
    void Assign(const TFont& source);

    HFONT Handle() const;

private:
    template <class T>
    void Change(T& field, const T& value);
    void Changed();

    TString FName = u"Tahoma";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    mutable TGDIHandle<HFONT> FHandle;
};

} // namespace kestrin
