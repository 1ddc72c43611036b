#include "controls/menus/NewMenu.h"

#include "controls/menus/MenuDefaults.h"
#include "controls/menus/QuickPopupMenu.h"

namespace kestrin {
namespace {

constexpr int FrameShade = -72;
constexpr int PressedShade = -88;
constexpr int TextOpacity = 272;
constexpr int OuterEntryExtra = 3;

struct TRamp {
    TABGR From;
    TABGR To;
    float Curve;
    TGradientShape Shape;
};

/// Fills a rectangle with a ramp that rises from its bottom and ends at `endY`.
void FillUpwards(TDIB& dib, const TRect& r, double endY, const TRamp& ramp) {
    TPathRenderer& renderer = dib.GetRenderer();
    dib.SetRendererGradient(ramp.From, ramp.To, ramp.Curve, ramp.Shape, ptFill);
    renderer.SetMode(bmNormal);
    renderer.SetLinearGradient(r.Left, r.Bottom, r.Left, endY, ptFill);
    renderer.NoLine();
    renderer.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

} // namespace

TNewMenu::TNewMenu(TComponent* owner) : TQuickCustomControl(owner) {
    SetQuickFlags(QuickFlags().With({qfNoFlicker, qfKeepDC}));
    NeedQuickFont();
    ControlStyle().Exclude(csDoubleClicks);
}

// The entries

void TNewMenu::SetMirrorMenu(TMenu* menu) {
    FMirrorMenu = menu;
    FItems.clear();
    FHotIndex = -1;
    if (menu)
        for (TMenuItem* item : menu->Items().Items())
            if (item->Visible()) FItems.push_back({item, UpperCase(ReplaceAll(item->Caption(), u"&", u""))});
    Relayout();
}

void TNewMenu::Relayout(int fixedWidth, int lineWidth) {
    const auto widthOf = [&](const TNewMenuItem& entry) {
        return entry.IsLine()    ? lineWidth
               : fixedWidth >= 0 ? fixedWidth
                                 : QuickFont()->MeasureText(entry.Caption).Width;
    };
    double spare = Width();
    for (const TNewMenuItem& entry : FItems) spare -= widthOf(entry);

    double edge = 0;
    const size_t count = FItems.size();
    for (size_t i = 0; i < count; ++i) {
        edge += widthOf(FItems[i]) + spare / static_cast<double>(count);
        FItems[i].Left = i == 0 ? 0 : FItems[i - 1].Right;
        FItems[i].Right = Round(edge) + Metrics().Scale(OuterEntryExtra) * ((i == 0) - (i + 2 == count));
    }
    Invalidate();
}

void TNewMenu::Resize() {
    Relayout();
    TQuickCustomControl::Resize();
}

void TNewMenu::Loaded() {
    TQuickCustomControl::Loaded();
    Relayout();
}

void TNewMenu::SetStyle(TNewMenuStyle style) {
    FStyle = style;
    SetTransparent(style == CS_Transparent);
    Invalidate();
}

bool TNewMenu::SetHot(int index) {
    if (index == FHotIndex || index >= std::ssize(FItems) || (index >= 0 && FItems[index].IsLine())) return false;
    FHotIndex = index;
    Invalidate();
    return true;
}

// Opening menus

void TNewMenu::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case OpenMenuMessage: return RunMenu(static_cast<int>(message.WParam));
    case WM_KEYDOWN:
        if (message.CharCode() == VK_LEFT) SwitchBy(-1);
        if (message.CharCode() == VK_RIGHT) SwitchBy(1);
        return;
    case CM_FONTCHANGED: Relayout(); break;
    }
    TQuickCustomControl::Dispatch(message);
}

void TNewMenu::RunMenu(int index) {
    if (std::exchange(FOpening, true)) return;
    const TWeak<TNewMenu> alive(this);
    SetActiveMenuBar(this);
    const TFinally done([&] {
        SetActiveMenuBar(nullptr);
        if (!alive) return;
        FOpening = false;
        SetHot(-1);
    });
    SetHot(index);
    OpenHotMenu();
}

void TNewMenu::OpenHotMenu() {
    auto* menu = dynamic_cast<TQuickPopupMenu*>(FMirrorMenu.Get());
    if (!menu || FHotIndex < 0 || !FItems[FHotIndex].Item) return;
    const int line = Metrics().LineWidth();
    const TPoint at = ClientToScreen({FItems[FHotIndex].Left, menu->PopupAlign == Popup_Top ? line : Height() - line});
    PopupQuickMenu(*menu, at.X, at.Y, this, FItems[FHotIndex].Item);
}

// The next menu opens from the message loop, once that of the present one has returned.
bool TNewMenu::SwitchTo(int index) {
    if (!SetHot(index)) return false;
    const HWND window = Handle();
    CloseQuickMenu();
    PostMessageW(window, OpenMenuMessage, static_cast<WPARAM>(index), 0);
    return true;
}

void TNewMenu::SwitchBy(int direction) {
    const int count = static_cast<int>(FItems.size());
    for (int step = 1; FHotIndex >= 0 && step < count; ++step)
        if (SwitchTo((FHotIndex + count + step * direction) % count)) return;
}

void TNewMenu::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TNewMenu> alive(this);
    TQuickCustomControl::MouseDown(button, shift, x, y);
    if (alive) MouseMove(shift, x, y);
}

void TNewMenu::MouseMove(TShiftState shift, int x, int y) {
    if (!FOpening && !MouseCapture()) return;
    const TWeak<TNewMenu> alive(this);
    if (MouseCapture()) OnPopup(this);
    if (alive && x >= 0 && x < Width() && y < Height()) {
        const auto after = std::ranges::find_if(FItems, [x](const TNewMenuItem& entry) { return entry.Left > x; });
        if (after != FItems.begin()) SwitchTo(static_cast<int>(after - FItems.begin()) - 1);
    }
    if (alive) TQuickCustomControl::MouseMove(shift, x, y);
}

// Painting

void TNewMenu::Paint() {
    if (!DIB()) return;
    TDIB& dib = *DIB();
    const TARGB dark = ToARGB(ColorAddLuma(Color(), FrameShade));
    if (FStyle != CS_Transparent)
        dib.FrameAndFill(GetLocalRect(*this), dark, ToARGB(Color()), FullOpacity, Metrics().LineWidth());

    for (int i = 0; i < std::ssize(FItems); ++i) {
        const TRect r{FItems[i].Left, 0, FItems[i].Right, Height()};
        if (FItems[i].IsLine()) {
            const int inset = Round(Height() / 3.0);
            dib.FillRect({r.Center().X, inset, r.Center().X + 1, Height() - inset}, dark);
            continue;
        }
        if (i == FHotIndex) FStyle == CS_Transparent ? PaintGlow(dib, r) : PaintPressed(dib, r);
        dib.DrawText(*QuickFont(), FItems[i].Caption, r, tfCenter | tfVCenterCapitals,
                     i == FHotIndex ? ToARGB(ExtraColor) : QuickFont()->GetColorARGB(), TextOpacity);
    }
}

void TNewMenu::PaintGlow(TDIB& dib, const TRect& r) const {
    const TABGR accent = ToABGR(DefaultMenuProps().FrameColor);
    const TGradientShape shape = gsEased | gsExponential;
    FillUpwards(dib, r, r.Center().Y, {accent.WithAlpha(175), accent.WithAlpha(0), -0.25f, shape});
    for (const int x : {r.Left, r.Right - 1})
        FillUpwards(dib, {x, r.Top, x + 1, r.Bottom}, r.Top, {accent, accent.WithAlpha(0), -1.5f, shape});
}

// The entry looks like the top of its menu, whose frame climbs its sides.
void TNewMenu::PaintPressed(TDIB& dib, const TRect& r) const {
    const TColor accent = DefaultMenuProps().FrameColor;
    const TColor fill = ColorAddLuma(Color(), PressedShade);
    const TColor topBand = BlendColors(accent, fill, 128);
    const int line = Metrics().LineWidth();
    dib.FillRect(r, ToARGB(fill));
    dib.FillRect({r.Left, r.Top, r.Right, r.Top + line}, ToARGB(topBand));
    dib.FillRect({r.Left, r.Bottom - line, r.Right, r.Bottom}, ToARGB(accent));

    const int edge = DefaultMenuProps().Border;
    const bool first = FHotIndex == 0;
    const bool last = FHotIndex + 1 == std::ssize(FItems);
    FillUpwards(dib, {r.Left, r.Top + line, r.Left + edge, r.Bottom}, first ? r.Top : r.Top - r.Height() / 2.0,
                {ToABGR(accent), ToABGR(first ? topBand : fill), 0, gsPlain});
    FillUpwards(dib, {r.Right - edge, r.Top + line, r.Right, r.Bottom}, r.Top,
                {ToABGR(accent), ToABGR(last ? topBand : fill), -1, gsExponential});
}

} // namespace kestrin
