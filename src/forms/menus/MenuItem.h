#pragma once

#include <span>
#include <vector>

#include "base/Component.h"
#include "base/Delegate.h"
#include "forms/menus/ShortCut.h"

namespace kestrin {

class TCanvas;
class TMenu;

/// Whether an item starts a new column, with or without a bar before it.
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };

/// Whether hot keys are handed out, or spare lines hidden, for an item's children.
enum TMenuAutoFlag { maAutomatic, maManual, maParent };

enum TOwnerDrawFlag { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight };
using TOwnerDrawState = TFlags<TOwnerDrawFlag>;

/// One entry of a menu, with its sub-items. An item frees the sub-items it still has when it goes. Portable.
class TMenuItem : public TComponent {
public:
    TNotifyEvent OnClick;
    TDelegate<void(TObject* sender, TCanvas& canvas, int& width, int& height)> OnMeasureItem;
    TDelegate<void(TObject* sender, TCanvas& canvas, const TRect& rect, bool selected)> OnDrawItem;
    TDelegate<void(TObject* sender, TCanvas& canvas, const TRect& rect, TOwnerDrawState state)> OnAdvancedDrawItem;

    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // The tree

    TMenuItem* Parent() const { return FParent; }
    /// The menu at the root of the item's tree, if any.
    TMenu* GetParentMenu() const;
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Item(int index) const { return FItems.at(static_cast<size_t>(index)); }
    std::span<TMenuItem* const> Items() const { return FItems; }
    /// -1 when it is not a sub-item of this one.
    int IndexOf(const TMenuItem* item) const;
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
    void SetMenuIndex(int index);

    /// Takes `item` from its present parent. An index beyond the end appends.
    void Insert(int index, TMenuItem* item);
    void Add(TMenuItem* item) { Insert(Count(), item); }
    /// Appends a new item of the menu's own class, owned by this one.
    TMenuItem* Add(const TString& caption, TNotifyEvent onClick = {});
    /// Takes a sub-item out without freeing it.
    void Remove(TMenuItem* item);
    /// Frees a sub-item.
    void Delete(int index);
    void Clear();
    /// Moves the item into another one; with `changeOwner` it passes to that item's owner.
    void MoveTo(TMenuItem& newParent, int index, bool changeOwner);

    // What the item shows

    /// "&" marks the hot key.
    const TString& Caption() const { return FCaption; }
    void SetCaption(const TString& caption) { FCaption = caption; }
    /// Whether the item is a separator: its caption begins with "-".
    virtual bool IsLine() const { return FCaption.starts_with(u'-'); }
    const TString& Hint() const { return FHint; }
    void SetHint(const TString& hint) { FHint = hint; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    /// At most one sub-item of an item is the default.
    bool Default() const { return FDefault; }
    void SetDefault(bool isDefault);
    TMenuBreak Break() const { return FBreak; }
    void SetBreak(TMenuBreak kind) { FBreak = kind; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index) { FImageIndex = index; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int context) { FHelpContext = context; }

    // Check marks

    bool Checked() const { return FChecked; }
    /// Checking a radio item clears the sibling radio items of its `GroupIndex`.
    void SetChecked(bool checked);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool radioItem);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int group);
    /// Whether a click toggles `Checked` before `OnClick` fires.
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool autoCheck) { FAutoCheck = autoCheck; }

    // Running it

    /// Does nothing for a disabled item.
    virtual void Click();
    /// A number, not 0, that no other living item has.
    uint16_t Command() const { return FCommand; }
    static TMenuItem* FromCommand(uint16_t command);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut shortCut) { FShortCut = shortCut; }
    /// Whether the shortcut works now: the item and all its parents are visible and enabled.
    virtual bool IsShortCutLive() const;

    // Tidying the sub-items

    TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuAutoFlag flag) { FAutoHotkeys = flag; }
    /// Gives each sub-item without a hot key of its own the first free letter or digit of its caption.
    void RethinkHotkeys();
    TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuAutoFlag flag) { FAutoLineReduction = flag; }
    /// Hides leading, doubled and trailing lines, and shows again those it hid that are needed now.
    void RethinkLines();

protected:
    void BeforeDestruction() override;

private:
    friend class TMenu;

    bool IsAutomatic(TMenuAutoFlag TMenuItem::*flag) const;
    void ClearRadioSiblings();

    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; ///< Set on a menu's root item only.
    std::vector<TMenuItem*> FItems;
    TString FCaption;
    TString FHint;
    int FImageIndex = -1;
    int FHelpContext = 0;
    int FGroupIndex = 0;
    TMenuBreak FBreak = mbNone;
    TMenuAutoFlag FAutoHotkeys = maParent;
    TMenuAutoFlag FAutoLineReduction = maParent;
    uint16_t FCommand;
    TShortCut FShortCut = 0;
    bool FEnabled = true;
    bool FVisible = true;
    bool FReduced = false; ///< Hidden by `RethinkLines`, not by its owner.
    bool FDefault = false;
    bool FChecked = false;
    bool FRadioItem = false;
    bool FAutoCheck = false;
};

} // namespace kestrin
