#pragma once

#include "controls/core/QuickCustomControl.h"
#include "controls/forms/CaptionStyle.h"
#include "forms/menus/Menu.h"

namespace kestrin {

/// Only `CS_Transparent` looks different from the others.
using TNewMenuStyle = TNewCaptionStyle;

struct TNewMenuItem {
    TWeak<TMenuItem> Item;
    TString Caption;
    int Left = 0;
    int Right = 0;

    bool IsLine() const { return !Item || Item->IsLine(); }
};

/// A menu bar: the first level of a `TQuickPopupMenu`, spread over its width.
class TNewMenu : public TQuickCustomControl {
public:
    /// Posted with an entry's index, to open its menu.
    static constexpr UINT OpenMenuMessage = WM_USER + 333;

    TColor ExtraColor = clBlack; ///< Of the highlighted caption.
    TNotifyEvent OnPopup;        ///< The bar is pressed, and a menu may be about to open.

    explicit TNewMenu(TComponent* owner);

    TMenu* MirrorMenu() const { return FMirrorMenu; }
    /// Takes over the items that are visible now.
    void SetMirrorMenu(TMenu* menu);
    const std::vector<TNewMenuItem>& Items() const { return FItems; }
    TNewMenuStyle Style() const { return FStyle; }
    void SetStyle(TNewMenuStyle style);

    /// Gives each entry its width and an equal share of what is left. A negative `fixedWidth` measures the captions.
    void Relayout(int fixedWidth = -1, int lineWidth = 0);

    /// Negative for none.
    int HotIndex() const { return FHotIndex; }
    /// False for the entry that is highlighted already, and for a separator.
    bool SetHot(int index);
    /// Returns when the menu has closed.
    void OpenHotMenu();

    void Paint() override;
    void Dispatch(TMessage& message) override;
    void Resize() override;
    void Loaded() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    void RunMenu(int index);
    bool SwitchTo(int index);
    void SwitchBy(int direction);
    void PaintGlow(TDIB& dib, const TRect& rect) const;
    void PaintPressed(TDIB& dib, const TRect& rect) const;

    TWeak<TMenu> FMirrorMenu;
    std::vector<TNewMenuItem> FItems;
    TNewMenuStyle FStyle = CS_Normal;
    int FHotIndex = -1;
    bool FOpening = false;
};

} // namespace kestrin
