#include "forms/application/Clipboard.h"

#include "forms/application/Application.h"
#include "forms/drawing/Picture.h"

#include <cstring>

namespace kestrin {
namespace {

// Programs that watch the clipboard hold it for a moment after each change.
constexpr int OpenAttempts = 10;
constexpr DWORD MillisecondsBetweenAttempts = 10;

TGraphic* GraphicOf(TPersistent* source) {
    if (auto* picture = dynamic_cast<TPicture*>(source)) return picture->Graphic();
    return dynamic_cast<TGraphic*>(source);
}

} // namespace

void TClipboard::Open() {
    if (FOpenCount == 0) {
        for (int attempt = 1; !OpenClipboard(Application().UtilityWindow()); ++attempt) {
            if (attempt == OpenAttempts) throw EError(u"Cannot open the clipboard");
            Sleep(MillisecondsBetweenAttempts);
        }
        FEmptied = false;
    }
    ++FOpenCount;
}

void TClipboard::Close() {
    if (FOpenCount > 0 && --FOpenCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
    const TClipboardLock lock;
    FEmptied = EmptyClipboard();
}

bool TClipboard::HasFormat(UINT format) const {
    return IsClipboardFormatAvailable(format);
}

TString TClipboard::AsText() {
    const TClipboardLock lock;
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* units = data ? static_cast<const char16_t*>(GlobalLock(data)) : nullptr;
    if (!units) return {};
    const TFinally unlock([data] { GlobalUnlock(data); });
    const TStringView block(units, GlobalSize(data) / sizeof *units);
    return TString(block.substr(0, block.find(u'\0')));
}

void TClipboard::SetAsText(const TString& text) {
    const size_t size = (text.size() + 1) * sizeof(char16_t);
    const HANDLE data = MakeGlobalBlock(size, [&](void* bytes) { std::memcpy(bytes, text.c_str(), size); });
    if (!data) throw std::bad_alloc();
    SetAsHandle(CF_UNICODETEXT, data);
}

HANDLE TClipboard::GetAsHandle(UINT format) {
    const TClipboardLock lock;
    return GetClipboardData(format);
}

void TClipboard::SetAsHandle(UINT format, HANDLE data) {
    const TFinally freeIfRefused([&] {
        if (data && (format == CF_BITMAP || format == CF_PALETTE))
            DeleteObject(data);
        else if (data)
            GlobalFree(data);
    });
    const TClipboardLock lock;
    if (!FEmptied) Clear();
    if (!SetClipboardData(format, data)) throw EError(u"Cannot write to the clipboard");
    data = nullptr;
}

void TClipboard::Assign(TPersistent* source) {
    TGraphic* graphic = GraphicOf(source);
    if (!graphic) return TPersistent::Assign(source);
    const TClipboardLock lock;
    const TClipboardPicture picture = graphic->SaveToClipboardFormat();
    SetAsHandle(picture.Format, picture.Data);
    if (picture.Palette) SetAsHandle(CF_PALETTE, picture.Palette);
}

void TClipboard::AssignTo(TPersistent& dest) {
    const TClipboardLock lock;
    const auto contents = [](UINT format) {
        return TClipboardPicture{format, GetClipboardData(format), static_cast<HPALETTE>(GetClipboardData(CF_PALETTE))};
    };
    if (auto* graphic = dynamic_cast<TGraphic*>(&dest)) return graphic->LoadFromClipboardFormat(contents(CF_BITMAP));
    auto* picture = dynamic_cast<TPicture*>(&dest);
    if (!picture) return TPersistent::AssignTo(dest);
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
        if (TPicture::SupportsClipboardFormat(format)) return picture->LoadFromClipboardFormat(contents(format));
    throw EInvalidGraphic(u"The clipboard holds no picture");
}

} // namespace kestrin
