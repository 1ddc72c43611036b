// A menu level's opening, placing, highlight and painting.
#include "controls/menus/QuickPopupMenuWindow.h"

#include "base/windows/WinTools.h"
#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintEngine.h"
#include "controls/menus/MenuDefaults.h"
#include "controls/menus/MenuTracker.h"
#include "controls/scrollers/QuickScroller.h"
#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "forms/controls/Mouse.h"
#include "graphics/display/DisplayScaling.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

/// What a menu leaves free of the work area.
constexpr TMargins ScreenMargins{1, 1, 1, 12};
constexpr int ScrollLine = 50;
constexpr int LongestKnob = 128;

TWeak<TQuickPopupMenuWindow>& CurrentWindow() {
    static TWeak<TQuickPopupMenuWindow> window;
    return window;
}

int OddSize(int size, float scale) {
    return Round(static_cast<float>(size) * scale) | 1;
}

} // namespace

TQuickPopupMenuWindow* CurrentMenuWindow() {
    return CurrentWindow();
}

TQuickPopupMenuWindow::TQuickPopupMenuWindow(TComponent* menu, TMenuItem& item, int level)
    : TBaseGlassForm(menu), FMenu(static_cast<TQuickPopupMenu*>(menu)), FItem(&item), FLevel(level) {}

void TQuickPopupMenuWindow::Build() {
    SetFormStyle(fsStayOnTop);
    Options.Include({wpNoGlass, wpNoBorderAnimOnShow});
    ControlStyle().Exclude(csCaptureMouse);
    Touch().InteractiveGestureOptions = {};
    Touch().SetTabletOptions(toTouchUIForceOff);
    SetMetricsTree(*this, PopupMetrics());

    FScrollBar = Add<TNumBar>(this, u"ScrollBar", {0, 0, 171, 17});
    FScrollBar->Hide();
    FScrollBar->SetTabStop(false);
    FScrollBar->SetOptions({nbElastic, nbAutoElastic, nbSlideKnob, nbUpdateOnChange, nbPaint_Arrows, nbPaint_Handle});
    FScrollBar->SetLineSize(ScrollLine);
    FScrollBar->SetPageSize(4 * ScrollLine);
    FScrollBar->SetMoveSpeed(32);
    FScrollBar->SetSmoothingTime(350);
    FScrollBar->SetInertiaTime(1500);
    FScrollBar->SetBtnStyle(FS_VectorTransparent);
    FScrollBar->SetStyle(ssSimpleOpaque);
    FScrollBar->NeedQuickFont().SetName(u"P_Normal");
    FScrollBar->Touch().SetTabletOptions({toTouchUIForceOff, toFlickFallbackKeys});
    FScrollBar->OnChange = Method<&TQuickPopupMenuWindow::ScrollBarChange>(this);
    // The knob takes a quarter of the track plus 2, up to the limit: a track of 200 gives 52, and
    // from 504 on it stays at 128.
    FScrollBar->OnSetKnobWidth = [this](TObject*, int& length) {
        length = std::min(FScrollBar->TrackLength() / 4 + 2, LongestKnob);
    };
}

void TQuickPopupMenuWindow::CreateParams(TCreateParams& params) {
    TBaseGlassForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
}

void TQuickPopupMenuWindow::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEACTIVATE: message.Result = MA_NOACTIVATE; break;
    // A closed level has no menu any more. While it is still on the screen, the mouse passes
    // through it to the thread's windows below.
    case WM_NCHITTEST: message.Result = FMenu ? HTCLIENT : HTTRANSPARENT; break;
    default: TBaseGlassForm::Dispatch(message);
    }
}

// Opening and closing

void TQuickPopupMenuWindow::Open(TPoint at) {
    // Measuring and selecting can run handlers that close the menu or destroy this window, so the
    // weak reference and FMenu are tested again before it is shown.
    const TWeak<TQuickPopupMenuWindow> alive(this);
    SetColor(Props.BackColor);
    FScrollBar->SetColor(BlendColors(Props.LabelBackColor, Props.BackColor, 128));
    FScrollBar->QuickFont()->SetColor(Props.HotBackColor);
    const TRect area = AvailableArea();
    Arrange(area);
    if (!FMenu) return;

    // A submenu goes beside its row in the level above. ItemRect is in the parent's client
    // coordinates, so the parent's client origin is added to get screen ones. A first level, or
    // one whose item is gone, is placed at the point instead.
    if (TQuickPopupMenuWindow* parent = FLevel > 0 ? FMenu->Windows()[FLevel - 1] : nullptr; parent && FItem) {
        parent->FOpenItem = FItem;
        PlaceBeside(parent->ItemRect(*FItem).Moved(parent->ClientOrigin()), at, area);
    } else {
        // The window's own size is taken off, so its right or bottom edge meets the point: X 500
        // with a width of 200 becomes 300. This needs the size that Arrange has set.
        if (FMenu->PopupAlign == Popup_Left) at.X -= Width();
        if (FMenu->PopupAlign == Popup_Top) at.Y -= Height();
        Place(at, FItem == &FMenu->Items() ? FMenu->Alignment() : paLeft, area);
    }

    FAppear = FancyAnimations() >= 3 && StartTicking() ? 1 : 0;
    SetAlphaBlend(MenuAlphaMode() != amOpaque);
    SetAlphaBlendValue(Props.Alpha);
    FMenu->UpdateAlphas();
    SetHotRow(FLayout.InitialRow(), true, false);
    if (alive && FMenu) ShowNoActivate();
}

void TQuickPopupMenuWindow::CloseLevel() {
    // A null FMenu marks the level as closed, so a second call does nothing, and an Open or
    // SetHotRow that is still running stops at its next test.
    if (!std::exchange(FMenu, nullptr)) return;
    Release();
    Hide();
}

TRect TQuickPopupMenuWindow::AvailableArea() const {
    const TPoint inside = FMenu->PopupPoint() + TPoint{Props.Border, Props.Border};
    TRect area = ScreenMargins.Inside(Screen().MonitorFromPoint(inside).WorkareaRect);
    area.Bottom -= 2 * Props.Border;
    if (const TWinControl* bar = ActiveMenuBar(); bar && bar == FMenu->PopupComponent()) {
        if (FMenu->PopupAlign == Popup_Top)
            area.Bottom -= bar->Height();
        else
            area.Top += bar->Height();
    }
    return area;
}

void TQuickPopupMenuWindow::Arrange(const TRect& area) {
    const TQuickPopupOptions options = FMenu->Options();
    const int barHeight = OddSize(17, Props.Scale);
    // Set before the layout is built, since handlers that measure items find this level's Props
    // through CurrentMenuWindow.
    CurrentWindow() = this;
    // Room is kept for the border and the scroll bar.
    const int columnHeight = area.Height() - barHeight + 1;
    if (FItem)
        FLayout.Build(*FItem,
                      {FLevel, columnHeight, options.Has(poHideGutter), options.Has(poHideSubArrows), Canvas()});
    if (FLayout.Columns.empty()) return;

    const TSize size = FLayout.Size;
    const int width = options.Has(poSingleColumn) ? FLayout.SingleColumnWidth() : std::min(size.Width, area.Width());
    const bool scrolls = FLayout.ColumnCount() > 1 && width < size.Width;
    // The bar shares one line of pixels with the area of the rows, so a bar of 17 adds 16.
    // InnerRect takes off the same 16.
    SetSize(width, size.Height + (scrolls ? barHeight - 1 : 0));
    if (!scrolls) return;

    FScrollBar->SetArrowsWidth(OddSize(23, Props.Scale));
    FScrollBar->SetBounds(Props.Border, Height() - barHeight - Props.Border, width - 2 * Props.Border, barHeight);
    FScrollBar->SetRange(0, size.Width - width);
    FScrollBar->Show();
    Touch().InteractiveGestures = igPan;
    Touch().InteractiveGestureOptions = igoPanSingleFingerHorizontal;
}

void TQuickPopupMenuWindow::Place(TPoint at, TPopupAlignment alignment, const TRect& area) {
    // The 1 puts the last pixel column on the point: X 500 and a width of 200 give 301, so the
    // window covers 301 to 500.
    if (alignment == paRight) at.X += 1 - Width();
    if (alignment == paCenter) at.X -= Width() / 2;
    // The left and top limits are applied last, so a window larger than the area keeps its top
    // left corner in view and runs out at the other side.
    SetBounds(std::max(area.Left, std::min(at.X, area.Right - Width())),
              std::max(area.Top, std::min(at.Y, area.Bottom - Height())), Width(), Height());
}

void TQuickPopupMenuWindow::PlaceBeside(const TRect& parentRow, TPoint at, const TRect& area) {
    const auto placeAtLeft = [&] { Place({parentRow.Left, at.Y}, paRight, area); };
    Props.OpenLeft ? placeAtLeft() : Place(at, paLeft, area);
    // An overlap no wider than the border is accepted. If more of the row is covered, the side is
    // switched and the window placed once more, without another test. The side is kept in Props,
    // so submenus that start from them try the same side first.
    if (!BoundsRect().Inflated(-Props.Border).Intersects(parentRow)) return;
    // The screen's edge has pushed it back over its own item.
    Props.OpenLeft = !Props.OpenLeft;
    Props.OpenLeft ? placeAtLeft() : Place({parentRow.Right, at.Y}, paLeft, area);
}

// Rows

TRect TQuickPopupMenuWindow::InnerRect() const {
    TRect inner = GetLocalRect(*this).Inflated(-Props.Border);
    if (FScrollBar->Visible()) inner.Bottom -= FScrollBar->Height() - 1;
    return inner;
}

TRect TQuickPopupMenuWindow::RowRect(int row) const {
    // Layout rectangles are in content coordinates: with a scroll position of 100, a row at 250 is
    // shown at 150.
    return row == TMenuLayout::NoRow ? TRect{} : FLayout.Infos[row].Rect.Moved(-FScrollPos, 0);
}

TMenuItem* TQuickPopupMenuWindow::ItemAt(TPoint point) const {
    return InnerRect().Contains(point) ? FLayout.ItemOf(FLayout.RowAt({point.X + FScrollPos, point.Y})) : nullptr;
}

void TQuickPopupMenuWindow::SetHotItem(TMenuItem* item, bool scrollIntoView, bool notify) {
    SetHotRow(FLayout.RowOf(item), scrollIntoView, notify);
}

void TQuickPopupMenuWindow::SetHotRow(int row, bool scrollIntoView, bool notify) {
    const TWeak<TQuickPopupMenuWindow> alive(this);
    if (row != FHotRow) {
        SetMenuClickPoint(MaxInt, MaxInt);
        // The list is filled from left to right, so it holds the old row and then the new one, and
        // FHotRow is already the new one when the body repaints both.
        for (const int changed : {std::exchange(FHotRow, row), row}) {
            AddToAnim(changed);
            InvalidateRect(RowRect(changed));
        }
        if (scrollIntoView && row != TMenuLayout::NoRow && FScrollBar->Visible()) ScrollIntoView(row);
        // What these calls set off may close or destroy the level, hence a fresh test before each
        // step.
        if (alive && FMenu && notify) FMenu->FTracker->SetHotWindow(*this);
        if (alive && FMenu) Update();
        if (alive && FMenu) FMenu->OnSelectItem(FMenu, HotItem());
    }
    if (alive && FMenu) ShowHotHint();
}

void TQuickPopupMenuWindow::ShowHotHint() {
    if (!HotItem() || Hint() == HotItem()->Hint()) return;
    SetHint(GetLongHint(HotItem()->Hint()));
    if (!Visible()) return;
    Application().SetMouseControl(dynamic_cast<TControl*>(FMenu->PopupComponent()));
    Application().SetHint(Hint());
}

// Scrolling

void TQuickPopupMenuWindow::ScrollIntoView(int row) {
    const TRect& r = FLayout.Infos[row].Rect;
    // The scroll position that brings the row to the left end; the next line has the one for the
    // right end. For a row from 300 to 400, PadLeft 10, Border 2 and an inner width of 250 they
    // are 308 and 168. A position between them stays; from 0 the bar goes to 168, from 400 to 308.
    const int atLeft = r.Left + Props.PadLeft - Props.Border;
    const int atRight = r.Right + 2 * Props.PadLeft - Props.Border - InnerRect().Width();
    if (FScrollPos < atLeft && FScrollPos > atRight) return;
    FScrollBar->SetPosition(
        Clamp(FScrollPos >= atLeft ? atLeft : atRight, FScrollBar->MoveMin(), FScrollBar->MoveMax()));
    ScrollBarChange(FScrollBar);
}

void TQuickPopupMenuWindow::ScrollBarChange(TObject*) {
    const int old = std::exchange(FScrollPos, FScrollBar->GetViewPosition());
    if (old == FScrollPos || !FMenu) return;
    // From 100 to 130 the pixels move by -30. Deeper levels are then closed, because they were
    // placed beside a row that has moved.
    ScrollQuickRect(*this, InnerRect(), old - FScrollPos, 0, soMovePending);
    FMenu->CloseDeeperThan(*this);
}

void TQuickPopupMenuWindow::DoGesture(const TGestureEventInfo& info, bool& handled) {
    if (info.GestureID != igiPan) return;
    handled = true;
    // The origin is the content X under the finger: position 50 and finger 300 give 350, so moving
    // the finger to 280 scrolls to 70.
    if (info.Flags.Has(gfBegin))
        FPanOrigin = FScrollBar->Position() + info.Location.X;
    else
        FScrollBar->SetPositionEx(FPanOrigin - info.Location.X, true,
                                  TScrollFlags{sfSmooth, sfTrack}.With(sfEndMove, info.Flags.Has(gfEnd)));
}

// Painting

void TQuickPopupMenuWindow::Paint() {
    if (!DIB()) return;
    TDIB& dib = *DIB();
    if (FSnapshot) return FSnapshot->CopyRectTo(dib, FSnapshotRect.Left, FSnapshotRect.Top, FSnapshot->GetBoundsRect());

    dib.FrameRect(GetLocalRect(*this), ToARGB(Props.FrameColor), FullOpacity, Props.Border);
    // Set after the frame is drawn, so that rows and separators cannot paint over the border or
    // the scroll bar.
    const TClipScope inner(dib, InnerRect());
    const TRect clip = dib.GetClipRect();
    dib.FillRect(clip, ToARGB(Props.BackColor));

    const TMenuRowPainter::TLevel level{dib, Props, FLayout, FScrollPos, FAppear};
    for (int i = 0; i < FLayout.ColumnCount(); ++i) {
        const TColumnInfo& column = FLayout.Columns[i];
        const int left = column.Left - FScrollPos;
        const int right = left + column.Width;
        // Columns run from left to right, so nothing after the first one beyond the clip is
        // needed. The test below includes the gap, as a separator may need painting when its
        // column does not.
        if (left >= clip.Right) break;
        if (right + column.Gap <= clip.Left) continue;
        dib.FillRect({right + Props.PadRight, clip.Top, right + column.Gap - Props.PadLeft, clip.Bottom},
                     ToARGB(Props.FrameColor));
        for (const TMenuInfo& row : FLayout.RowsOf(i))
            if (row.IsShown() && row.Rect.Moved(-FScrollPos, 0).Intersects(clip)) PaintRow(level, row);
    }
}

void TQuickPopupMenuWindow::PaintRow(const TMenuRowPainter::TLevel& level, const TMenuInfo& row) {
    TMenuItem& item = *row.Item;
    const bool hot = &item == HotItem();
    const TMenuRowPainter painter(level, row, hot);
    painter.PaintBackground();
    // Must precede the handlers: they find this window through CurrentMenuWindow and the usual
    // colours in CurBack and CurText.
    CurrentWindow() = this;
    FCurBack = painter.BackColor();
    FCurText = painter.TextColor();
    // A drawing handler replaces only the content; background and marks are painted around it. The
    // advanced one wins if both are set.
    if (item.OnAdvancedDrawItem)
        item.OnAdvancedDrawItem(
            &item, *Canvas(), painter.TextRect(),
            TOwnerDrawState().With(odSelected, hot).With(odDefault, item.Default()).With(odDisabled, !item.Enabled()));
    else if (item.OnDrawItem)
        item.OnDrawItem(&item, *Canvas(), painter.TextRect(), hot);
    else
        painter.PaintContent();
    if (row.Item) painter.PaintMarks();
}

TOwned<TDIB> TQuickPopupMenuWindow::PictureOf(const TMenuItem& item) {
    const TRect row = ItemRect(item);
    TOwned<TDIB> picture = TDIB::CreateSized(row.Width(), row.Height(), 32, true);
    picture->FillRect(picture->GetBoundsRect(), ToARGB(Props.BackColor));
    // The offset brings the row to the picture's corner: a row at 4, 60 is painted at 0, 0.
    // Painting by way of the window includes what the item's own handlers draw.
    PaintWindowToDIB(*this, *picture, -row.Left, -row.Top);
    return picture;
}

} // namespace kestrin
