#include "controls/dialogs/ClassicDialogArt.h"

#include <array>
#include <string_view>

namespace kestrin {
namespace {

// A dialog template is a row of 16-bit words. This one is a child dialog of 222 x 73 units whose only control is the
// hidden frame with the id that tells the file dialog where its own controls go: the upper 48 units.
constexpr WORD Low(DWORD value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD High(DWORD value) {
    return static_cast<WORD>(value >> 16);
}
constexpr DWORD PanelStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT;
constexpr DWORD PlaceholderStyle = WS_CHILD | WS_GROUP | SS_BLACKFRAME;
constexpr WORD StandardControlsId = 1119; // stc32
constexpr WORD StaticClass = 0x0082;

alignas(DWORD) constexpr WORD Template[] = {
    Low(PanelStyle),
    High(PanelStyle),
    0,
    0, // style, extended style
    1, // one control
    1,
    0,
    222,
    73, // place and size
    0,
    0,
    0, // no menu, the standard class, no title
    8,
    u'M',
    u'S',
    u' ',
    u'S',
    u'a',
    u'n',
    u's',
    u' ',
    u'S',
    u'e',
    u'r',
    u'i',
    u'f',
    0, // the font
    0, // to a double word
    Low(PlaceholderStyle),
    High(PlaceholderStyle),
    0,
    0, // the placeholder's style, extended style
    0,
    0,
    222,
    48,
    StandardControlsId, // place, size, id
    0xFFFF,
    StaticClass,
    0, // a static control without text
    0, // no creation data
};
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18);

// The two button pictures, 21 x 14: a folder with a plus to add it, and with a cross to remove it.
using TPicture = std::array<std::string_view, 14>;
constexpr TPicture AddPicture = {
    "................gg...", "................gg...", "..............gggggg.", "kkkkk.........gggggg.",
    "kyyyk...........gg...", "kyyyykkkkkkkkk..gg...", "kyyyyyyyyyyyyyk......", "kywwwwwwwwwwwyk......",
    "kyyyyyyyyyyyyyk......", "kyyyyyyyyyyyyyk......", "kyyyyyyyyyyyyyk......", "kyyyyyyyyyyyyyk......",
    "koooooooooooook......", "kkkkkkkkkkkkkkk......",
};
constexpr TPicture RemovePicture = {
    "..............rr..rr.", "...............rrrr..", "................rr...", "kkkkk..........rrrr..",
    "kyyyk.........rr..rr.", "kyyyykkkkkkkkk.......", "kyyyyyyyyyyyyyk......", "kywwwwwwwwwwwyk......",
    "kyyyyyyyyyyyyyk......", "kyyyyyyyyyyyyyk......", "kyyyyyyyyyyyyyk......", "kyyyyyyyyyyyyyk......",
    "koooooooooooook......", "kkkkkkkkkkkkkkk......",
};
constexpr int PictureWidth = 21;
constexpr int PictureHeight = 14;

COLORREF InkOf(char code, bool enabled) {
    if (!enabled) return code == 'w' ? RGB(255, 255, 255) : RGB(128, 128, 128);
    switch (code) {
    case 'k': return RGB(64, 48, 16);
    case 'y': return RGB(248, 216, 96);
    case 'o': return RGB(200, 152, 40);
    case 'w': return RGB(255, 244, 200);
    case 'g': return RGB(0, 150, 40);
    default: return RGB(210, 20, 20);
    }
}

void DrawPicture(HDC dc, const TPicture& picture, int left, int top, bool enabled) {
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            if (const char code = picture[y][x]; code != '.') SetPixel(dc, left + x, top + y, InkOf(code, enabled));
}

} // namespace

const void* FavoritesDialogTemplate() {
    return Template;
}

size_t FavoritesDialogTemplateSize() {
    return sizeof Template;
}

void DrawFavoriteButton(const DRAWITEMSTRUCT& item, TFavoriteButton button) {
    RECT face = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool enabled = !(item.itemState & ODS_DISABLED);
    DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    const int shift = pressed ? 1 : 0;
    const int left = (item.rcItem.left + item.rcItem.right - PictureWidth) / 2 + shift;
    const int top = (item.rcItem.top + item.rcItem.bottom - PictureHeight) / 2 + shift;
    DrawPicture(item.hDC, button == fbAdd ? AddPicture : RemovePicture, left, top, enabled);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(item.hDC, &focus);
    }
}

} // namespace kestrin
