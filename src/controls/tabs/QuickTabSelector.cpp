/*
 * Keeps a row of buttons in step with a list of captions and an active index. A change of
 * captions, style or font makes the buttons anew, while other changes just arrange them: the row
 * and each tab are described as plain data, `LayOutTabs` computes the places, and these are
 * written back to the buttons. The state of each tab, active or not, is applied after its bounds,
 * since it adjusts them. Clicks, the wheel and code all change the index through `SetTabIndex`.
 * Handlers may free the selector, so nothing may touch it after one has run without a check that
 * it is alive.
 */
#include "controls/tabs/QuickTabSelector.h"

#include "controls/core/ControlRoutines.h"

namespace kestrin {
namespace {

/// The pressed look of a tab in a classic frame style is darker by this much.
constexpr int PlainPressedShade = -32;
constexpr int VectorPressedShade = -8;
constexpr int VectorPressedTextShade = 24;

} // namespace

TQuickCustomTabSelector::TQuickCustomTabSelector(TComponent* owner) : TQuickBorderedControl(owner) {
    SetNoFlicker(true);
    NeedQuickFont();
}

void TQuickCustomTabSelector::SetOptions(TTabSelectorOptions options) {
    // The new value is stored even while loading; just the arranging is left out then, as `Loaded`
    // builds and arranges the row.
    if (std::exchange(FOptions, options) != options && !IsLoading()) Arrange();
}

void TQuickCustomTabSelector::SetTextSpacing(int spacing) {
    if (std::exchange(FTextSpacing, spacing) != spacing && !IsLoading()) Arrange();
}

void TQuickCustomTabSelector::SetMaxWidth(int width) {
    if (std::exchange(FMaxWidth, width) != width) Arrange();
}

void TQuickCustomTabSelector::SetBtnStyle(TBtnFrameStyle style) {
    if (std::exchange(FBtnStyle, style) == style) return;
    Arrange();
    SetTransparent(IsVectorStyle(style));
}

// The row is a line higher when it connects to a panel, so that the active tab can reach over the
// panel's edge. `ApplyTabState` takes that line away again from the inactive tabs.
TTabRow TQuickCustomTabSelector::DescribeRow() const {
    const TDispMetrics& metrics = Metrics();
    const int lineWidth = metrics.LineWidth();
    TTabRow row;
    row.Style = FStyle;
    row.Options = FOptions;
    row.Height = ClientHeight() + (Has(tsConnectToPanel) ? lineWidth : 0);
    row.TextSpacing = FTextSpacing;
    // Vector tabs overlap by their border.
    row.Gap = (IsVectorStyle(FBtnStyle) ? -BorderWidth(FBtnBorderStyle) * lineWidth : 1) + FBtnGap;
    // Tabs that stand close together get the sharp joint, for which 5 scaled pixels is the limit.
    row.Sharp = FBtnGap < metrics.Scale(5);
    row.ClientWidth = ClientWidth();
    row.MaxWidth = FMaxWidth;
    return row;
}

void TQuickCustomTabSelector::Arrange() {
    TTabRow row = DescribeRow();
    // Hidden tabs keep their entry, so that an index means the same tab in `places`, in `FButtons`
    // and for `GetTab`.
    std::vector<TTabPlace> places(FButtons.size());
    for (size_t i = 0; i < FButtons.size(); ++i) {
        const TQuickBtn& tab = *FButtons[i];
        TTabPlace& place = places[i];
        place.Visible = tab.Visible();
        int border = 0;
        if (tab.Options().Has(tbBorder)) {
            border = BorderExWidth(tab.BorderStyleEx());
            // A vector border counts in line widths, so it is turned into pixels here; a classic
            // one is in pixels already.
            if (IsVectorStyle(tab.Style())) border *= tab.Metrics().LineWidth();
        }
        place.Border = border;
        place.CaptionWidth = tab.QuickFont() ? tab.QuickFont()->MeasureText(tab.Caption()).Width : 0;
        place.Corners = tab.Corners();
        if (place.Visible) row.LineWidth = tab.Metrics().LineWidthF();
    }
    const std::optional<int> rowWidth = LayOutTabs(row, places);
    // With no visible tab there is nothing to place, and `OnArrange` does not fire.
    if (!rowWidth) return;

    for (size_t i = 0; i < FButtons.size(); ++i) {
        TQuickBtn& tab = *FButtons[i];
        const TTabPlace& place = places[i];
        tab.SetCorners(place.Corners);
        if (!place.Visible) continue;
        tab.SetBounds(place.Left, 0, place.Width, row.Height);
        tab.SetPreciseHitTest(place.Shaped && !Has(tsRoughHitTest));
    }
    // `OnArrange` may free the selector. After it, the weak reference is tested before any member
    // is used.
    const TWeak<TQuickCustomTabSelector> alive(this);
    // This must follow the loop above: `ApplyTabState` keeps the left and the width set there and
    // replaces the top and the height.
    for (size_t i = 0; i < FButtons.size(); ++i)
        ApplyTabState(static_cast<int>(i), static_cast<int>(i) == GetTabIndex());
    OnArrange(this);
    if (alive && *rowWidth + row.Gap > 0) FitWidthTo(*rowWidth);
}

void TQuickCustomTabSelector::FitWidthTo(int rowWidth) {
    const bool free = Align() == alNone || Align() == alLeft || Align() == alRight || Align() == alCustom;
    // A selector stretched by its alignment gets its width from outside. One that fills its client
    // width is left alone too, since there the row follows the selector and not the other way
    // round.
    if (!free || (FMaxWidth <= 0 && Has(tsFillWidth))) return;
    // The row lies inside the border, so a row of 200 with a border of 1 and a line width of 2
    // needs 204.
    const int width = rowWidth + 2 * BorderWidth(BorderStyle()) * Metrics().LineWidth();
    SetBoundsKeepAnchors(*this, Left(), Top(), width, Height());
}

TQuickBtn* TQuickCustomTabSelector::CreateTabButton(const TString& caption) {
    TQuickBtn* tab = Make<TQuickBtn>(this).release();
    if (QuickFont()) tab->SetQuickFont(*QuickFont());
    tab->SetQuickFlag(qfDesignHitTest, true);
    // Keeps the new tab out of sight until `Arrange` gives it a place, and therefore comes before
    // the parent is set.
    tab->SetLeft(-1000);
    tab->SetParent(this);
    tab->SetHeight(ClientHeight());
    tab->SetStyle(FBtnStyle);
    tab->SetCaption(caption);

    TTransBtnOptions options = tab->Options() | TTransBtnOptions{tbDirectClick, tbNoRelease, tbNoLostFocus};
    if (Has(tsActiveUp)) options.Exclude(tbNoRelease);
    if (Has(tsShowPressed)) options.Include(tbShowPressed);
    tab->SetOptions2(tab->Options2().With(tbStayDown, Has(tsStayDown)));

    tab->SetBorderStyle(FBtnBorderStyle);
    tab->SetTransparent(IsVectorStyle(FBtnStyle));
    // Reads the border style back from the tab, so it must come after `SetBorderStyle` and before
    // the options are handed over.
    if (tab->BorderStyle() != bsNone) options.Include(tbBorder);
    tab->SetOptions(options);

    if (Has(tsLeftAlign) || Has(tsRightAlign)) {
        // An aligned caption stands off its side by half the text spacing, and a negative spacing
        // counts as 0.
        tab->SetSpacing(std::max(0, FTextSpacing / 2));
        tab->SetTextAlign(Has(tsLeftAlign) ? ttaLeft : ttaRight);
    } else {
        tab->SetSpacing(0);
    }
    tab->OnClick = Method<&TQuickCustomTabSelector::TabClick>(this);
    tab->OnMouseMove = OnMouseMove;
    return tab;
}

void TQuickCustomTabSelector::TabClick(TObject* tab) {
    // A button that is not to stay down, or that is up when active, is let go after the click.
    if (!Has(tsStayDown) || Has(tsActiveUp))
        if (auto* button = dynamic_cast<TQuickBtn*>(tab)) button->SetDown(false);
}

void TQuickCustomTabSelector::ColorTab(TQuickBtn& tab, bool active) const {
    const TQuickFont* own = QuickFont();
    if (!active) {
        tab.SetColor(FBtnColor != AutoTabColor ? FBtnColor : Color());
        // The colours are compared first, so that a tab whose font already fits is left alone.
        if (own && tab.QuickFont() && tab.QuickFont()->Color() != own->Color())
            tab.NeedQuickFont().SetColor(own->Color());
        return;
    }
    // A colour set by the user comes first. Otherwise it is derived from the selector's own: 32
    // darker for `FS_Plain`, unchanged for other classic styles, 8 darker for vector ones.
    if (FBtnPressedColor != AutoTabColor)
        tab.SetColor(FBtnPressedColor);
    else if (FBtnStyle == FS_Plain)
        tab.SetColor(ColorAddValue(Color(), PlainPressedShade));
    else if (!IsVectorStyle(FBtnStyle))
        tab.SetColor(Color());
    else
        tab.SetColor(ColorAddValue(Color(), VectorPressedShade));
    if (FTextPressedColor != AutoTabColor)
        tab.NeedQuickFont().SetColor(FTextPressedColor);
    else if (IsVectorStyle(FBtnStyle) && own)
        tab.NeedQuickFont().SetColor(ColorAddValue(own->Color(), VectorPressedTextShade));
}

void TQuickCustomTabSelector::ApplyTabState(int index, bool active) {
    TQuickBtn* tab = GetTab(index);
    if (!tab) return;
    const int lineWidth = Metrics().LineWidth();
    // With `tsActiveUp` the sense is reversed: the active tab is up and all the others are down.
    if (Has(tsStayDown)) tab->SetDown(active != Has(tsActiveUp));
    // A tab without a border gets `bsRoomSingle`. If only the opposite state goes without one, the
    // border is put back, because the tab may just have left that state. With neither option the
    // border is not touched.
    if (Has(active ? tsActiveNoBorder : tsInactiveNoBorder))
        tab->SetBorderStyle(bsRoomSingle);
    else if (Has(active ? tsInactiveNoBorder : tsActiveNoBorder))
        tab->SetBorderStyle(FBtnBorderStyle);
    ColorTab(*tab, active);
    if (active) {
        tab->SetBounds(tab->Left(), 0, tab->Width(), Height() + (Has(tsConnectToPanel) ? lineWidth : 0));
        tab->BringToFront();
        return;
    }
    // An inactive tab starts two line widths lower and keeps its bottom: at a height of 30 and a
    // line of 1 it runs from 2 to 30.
    if (Has(tsEnlargeActive))
        tab->SetBounds(tab->Left(), 2 * lineWidth, tab->Width(), Height() - 2 * lineWidth);
    else
        tab->SetBounds(tab->Left(), 0, tab->Width(), Height());
    const int count = static_cast<int>(FButtons.size());
    const auto found = std::ranges::find(FButtons, tab);
    const int position = static_cast<int>(found - FButtons.begin());
    // The order falls from left to right, or rises with `tsAltZOrder`: the second of five tabs
    // gets 3, or 1. It decides which neighbour lies on top where tabs overlap.
    SetChildOrder(*tab, Has(tsAltZOrder) ? position : count - 1 - position);
}

void TQuickCustomTabSelector::Paint() {
    TDIB* bitmap = DIB();
    if (Transparent() || !bitmap) return;
    bitmap->FillRect(GetClientRect(), IsVectorStyle(FBtnStyle) ? ToARGB(Color()) : ToARGB(clBlack), FullOpacity);
}

TColor TQuickCustomTabSelector::GetBackColor() const {
    if (Transparent() && Parent()) return Parent()->GetBackColor();
    return TQuickBorderedControl::GetBackColor();
}

void TQuickCustomTabSelector::ChangeScale(int m, int d) {
    if (m != d && d != 0) {
        // The product is taken in 64 bits so that it cannot overflow, and the result is cut to a
        // whole number: 10 from 96 to 120 gives 12. The fields change before the base class is
        // called, so an arrangement that it sets off sees the new values.
        FTextSpacing = static_cast<int>(int64_t{FTextSpacing} * m / d);
        FMaxWidth = static_cast<int>(int64_t{FMaxWidth} * m / d);
        FBtnGap = static_cast<int>(int64_t{FBtnGap} * m / d);
    }
    TQuickBorderedControl::ChangeScale(m, d);
}

bool TQuickCustomTabSelector::DoMouseWheel(TShiftState, int delta, TPoint) {
    // A turn towards the user goes to the next tab.
    if (delta != 0) StepTabIndex(delta > 0 ? -1 : 1);
    return true;
}

void TQuickCustomTabSelector::Resize() {
    TQuickBorderedControl::Resize();
    if (!IsLoading()) Arrange();
}

void TQuickCustomTabSelector::Dispatch(TMessage& message) {
    if (message.Msg == WM_NCHITTEST) {
        // The window below takes the mouse wherever no tab does.
        message.Result = HTTRANSPARENT;
        return;
    }
    TQuickBorderedControl::Dispatch(message);
}

void TQuickTabSelector::SetTabs(std::vector<TString> captions) {
    FTabs = std::move(captions);
    RebuildTabs();
}

TQuickBtn* TQuickTabSelector::GetTab(int index) const {
    return index >= 0 && index < static_cast<int>(FButtons.size()) ? FButtons[index] : nullptr;
}

void TQuickTabSelector::SetTabIndex(int index) {
    if (index == FTabIndex) return;
    // The old tab loses its look while `FTabIndex` still names it. An index outside the row is
    // accepted, and `ApplyTabState` skips it. `OnChange` comes last because it may free the
    // selector.
    ApplyTabState(FTabIndex, false);
    FTabIndex = index;
    ApplyTabState(FTabIndex, true);
    if (!IsLoading()) OnChange(this);
}

void TQuickTabSelector::StepTabIndex(int delta) {
    const int count = static_cast<int>(FTabs.size());
    if (count == 0) return;
    // The remainder can be negative in C++, so the count is added before the second one: from 0
    // back by 1 with four tabs gives -1, then 3.
    SetTabIndex(((FTabIndex + delta) % count + count) % count);
}

void TQuickTabSelector::SetBtnStyle(TBtnFrameStyle style) {
    if (style == BtnStyle()) return;
    TQuickCustomTabSelector::SetBtnStyle(style);
    // A button gets its frame style when it is made, so a new style needs new buttons.
    RebuildTabs();
}

void TQuickTabSelector::TabClick(TObject* tab) {
    const TWeak<TQuickTabSelector> alive(this);
    TQuickCustomTabSelector::TabClick(tab);
    if (!alive) return;
    const auto found = std::ranges::find(FButtons, tab);
    // Must stay the last step, since `OnChange` may free the selector. A sender that is not in the
    // row changes nothing.
    if (found != FButtons.end()) SetTabIndex(static_cast<int>(found - FButtons.begin()));
}

void TQuickTabSelector::FreeButtons() {
    // The row is emptied before the first button is freed, so that code which runs meanwhile finds
    // no pointer to a freed one.
    std::vector<TQuickBtn*> buttons = std::move(FButtons);
    FButtons.clear();
    for (TQuickBtn* button : buttons) button->Free();
}

void TQuickTabSelector::RebuildTabs() {
    // A loading selector is built once, by `Loaded`, so that the index that it loads survives.
    if (IsLoading()) return;
    FreeButtons();
    for (const TString& caption : FTabs) {
        FButtons.push_back(CreateTabButton(caption));
        ApplyTabState(static_cast<int>(FButtons.size()) - 1, false);
    }
    if (IsDestroying()) return;
    Arrange();
    // The surviving index gets the active look again, without a change to tell.
    const int old = std::exchange(FTabIndex, -1);
    // `FTabIndex` is -1 at this point so that `SetTabIndex` does not return early on an equal
    // index. The handler is set aside meanwhile and put back below.
    const TNotifyEvent onChange = std::exchange(OnChange, nullptr);
    // An old index of 5 with three tabs becomes 2, -1 stays -1, and an empty list gives -1.
    SetTabIndex(std::min(static_cast<int>(FTabs.size()) - 1, std::max(old, -1)));
    OnChange = onChange;
}

void TQuickTabSelector::Dispatch(TMessage& message) {
    TQuickCustomTabSelector::Dispatch(message);
    // The tabs take their font from the selector when they are made, so they are made again once
    // the base class has handled the change.
    if (message.Msg == CM_FONTCHANGED && !IsDestroying()) RebuildTabs();
}

void TQuickTabSelector::Loaded() {
    TQuickCustomTabSelector::Loaded();
    // Follows the base call because `RebuildTabs` does nothing while the selector is still
    // loading.
    RebuildTabs();
}

void TQuickTabSelector::BeforeDestruction() {
    // The buttons go first, while the selector is still whole.
    FreeButtons();
    TQuickCustomTabSelector::BeforeDestruction();
}

} // namespace kestrin
