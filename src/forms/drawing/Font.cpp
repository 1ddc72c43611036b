#include "forms/drawing/Font.h"

namespace kestrin {

template <class T>
void TFont::Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
}

void TFont::Changed() {
    FHandle.reset();
    OnChange();
}

void TFont::SetName(const TString& name) {
    Change(FName, name);
}

void TFont::SetHeight(int height) {
    Change(FHeight, height);
}

void TFont::SetStyle(TFontStyles style) {
    Change(FStyle, style);
}

void TFont::SetColor(TColor color) {
    Change(FColor, color);
}

void TFont::Assign(const TFont& source) {
    if (FName == source.FName && FHeight == source.FHeight && FStyle == source.FStyle && FColor == source.FColor)
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FColor = source.FColor;
    Changed();
}

HFONT TFont::Handle() const {
    if (FHandle) return FHandle.get();
    LOGFONTW font{};
    font.lfHeight = FHeight;
    font.lfWeight = FStyle.Has(fsBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = FStyle.Has(fsItalic);
    font.lfUnderline = FStyle.Has(fsUnderline);
    font.lfStrikeOut = FStyle.Has(fsStrikeOut);
    font.lfCharSet = DEFAULT_CHARSET;
    std::copy_n(FName.begin(), std::min<size_t>(FName.size(), LF_FACESIZE - 1), font.lfFaceName);
    FHandle.reset(CreateFontIndirectW(&font));
    return FHandle.get();
}

} // namespace kestrin
