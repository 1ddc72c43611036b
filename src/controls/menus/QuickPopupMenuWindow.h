#pragma once

#include "controls/forms/ChildVectorForm.h"
#include "controls/menus/MenuRowPainter.h"
#include "controls/menus/QuickPopupMenu.h"

namespace kestrin {

class TNumBar;

/// One open level of a popup menu. It never takes the activation; its input comes from the menu's loop.
///
/// It is a layered window with one opacity, which looks the same with and without the desktop's glass.
class TQuickPopupMenuWindow : public TBaseGlassForm {
public:
    /// This level's own copy, which its submenus start from.
    TQuickMenuProp Props;

    TQuickPopupMenuWindow(TComponent* menu, TMenuItem& item, int level);

    /// Null once the level has closed.
    TQuickPopupMenu* Menu() const { return FMenu; }
    /// The item whose sub-items it shows.
    TMenuItem* Item() const { return FItem; }
    /// 0 for the first.
    int Level() const { return FLevel; }
    const TMenuLayout& Layout() const { return FLayout; }
    TNumBar& ScrollBar() const { return *FScrollBar; }
    int ScrollPos() const { return FScrollPos; }

    TMenuItem* HotItem() const { return FLayout.ItemOf(FHotRow); }
    /// With `notify` the level also becomes the one that the user is in.
    void SetHotItem(TMenuItem* item, bool scrollIntoView, bool notify);
    /// The item whose submenu is open.
    TMenuItem* OpenItem() const { return FOpenItem; }

    /// In client coordinates, as scrolled.
    TMenuItem* ItemAt(TPoint point) const;
    TRect ItemRect(const TMenuItem& item) const { return RowRect(FLayout.RowOf(&item)); }
    /// Without the border and the scroll bar.
    TRect InnerRect() const;
    void InvalidateItem(const TMenuItem& item) { InvalidateRect(ItemRect(item)); }
    /// The row as it looks now.
    TOwned<TDIB> PictureOf(const TMenuItem& item);

    /// For an item that draws itself, into `DIB()`: the colours that it would have had.
    TColor CurBack() const { return FCurBack; }
    TColor CurText() const { return FCurText; }

    void Paint() override;
    void Dispatch(TMessage& message) override;
    void DoGesture(const TGestureEventInfo& info, bool& handled) override;

protected:
    void Build() override;
    void CreateParams(TCreateParams& params) override;

private:
    friend class TMenuTracker;
    friend class TQuickPopupMenu;

    void Open(TPoint at);
    void CloseLevel();
    TRect AvailableArea() const;
    void Arrange(const TRect& area);
    void Place(TPoint at, TPopupAlignment alignment, const TRect& area);
    void PlaceBeside(const TRect& parentRow, TPoint at, const TRect& area);

    TRect RowRect(int row) const;
    void SetHotRow(int row, bool scrollIntoView, bool notify);
    void ShowHotHint();
    void ScrollIntoView(int row);
    void ScrollBarChange(TObject*);
    void PaintRow(const TMenuRowPainter::TLevel& level, const TMenuInfo& row);

    /// False when rows are not animated.
    bool AddToAnim(int row);
    void Nudge(const TMenuItem& item);
    void Flash(const TMenuItem& item);
    void SetTargetAlpha(int alpha);
    /// Leaves the menu, to stay on the screen as that one row until it has faded.
    void StartClickFade(const TMenuItem& item);
    bool StartTicking();
    void Tick();
    /// True when the row has come to rest.
    bool StepRow(int row);
    void StepFade();

    TQuickPopupMenu* FMenu;
    TWeak<TMenuItem> FItem;
    TWeak<TMenuItem> FOpenItem;
    int FLevel;
    bool FClosing = false;
    TMenuLayout FLayout{Props};
    int FHotRow = TMenuLayout::NoRow;
    TColor FCurBack;
    TColor FCurText;

    TNumBar* FScrollBar = nullptr;
    int FScrollPos = 0;
    int FPanOrigin = 0;

    std::vector<int> FAnimRows;
    float FAppear = 0;
    float FAlphaNow = 255;
    int FAlphaTarget = 255;
    TOwned<TDIB> FSnapshot; ///< Of the clicked row, while it fades.
    TRect FSnapshotRect;
    int FFadeFrames = 0;
};

/// The level that is being measured or painted: where `OnMeasureItem` and `OnDrawItem` find its `Props` and bitmap.
TQuickPopupMenuWindow* CurrentMenuWindow();

} // namespace kestrin
