#pragma once

#include "forms/menus/MenuItem.h"

namespace kestrin {

enum TQuickMenuItemFlag {
    qmfNormalCaption, ///< The caption is literal: "-" makes no separator and "&" no hot key.
    qmfStartEllipsis, ///< These two shorten a title to the width that the other items need.
    qmfEndEllipsis,
    qmfClickIfInvisible, ///< The shortcut works also while the item is hidden.
    qmfNoAnim,           ///< The row does not fade out after a click.
    qmfHideIfChild,      ///< Shown only while its level is the first.
    qmfDraggable,        ///< Can be dragged out of the menu, which clicks it.
    qmfNoClick,          ///< A click does nothing.
    qmfNoClose,          ///< A click by the right button, touch or pen leaves the menu open.
};
using TQuickMenuItemFlags = TFlags<TQuickMenuItemFlag, uint16_t>;

enum TSeparatorKind : uint8_t {
    skNone,
    skLine,  ///< The caption "-".
    skLabel, ///< A title: "-" and its text.
};

/// How `AddFromList` shows the groups that names lie in.
enum TGroupStyle : int { gsSubmenus, gsAlternating, gsLabels };

/// What `AddFromList` makes items of.
struct TMenuList {
    std::span<const TString> Names;
    TGroupStyle GroupStyle = gsSubmenus;
    TStringView GroupSeparator = u"\\"; ///< Empty for no groups.
    intptr_t TagBase = 0;
    std::span<const intptr_t> Values; ///< Added to `TagBase` for each name; without them, its index is.
    TNotifyEvent OnClick;
    TDelegate<void(TMenuItem& item)> OnCreate;
};

/// An item of the toolkit's menus. Portable.
///
/// `ImageIndex` holds two characters of the glyph font, each `NoGlyph` if there is none. The low word goes in the
/// gutter, where a negative index picks one of the built-in glyphs with 0 to 11; the high word is an icon before the
/// caption.
class TQuickMenuItem : public TMenuItem {
public:
    static constexpr uint16_t NoGlyph = 0xFFFF;

    TQuickMenuItemFlags Flags;

    using TMenuItem::TMenuItem;

    /// Adds an item for each name. "Group\Name" goes into that group; the name "Default" becomes the default item.
    void AddFromList(const TMenuList& list);

    bool IsLine() const override { return !Flags.Has(qmfNormalCaption) && TMenuItem::IsLine(); }
    /// Does nothing for a radio item that is checked already.
    void Click() override;
    bool IsShortCutLive() const override { return Flags.Has(qmfClickIfInvisible) || TMenuItem::IsShortCutLive(); }
};

/// Inserts an item that `parent` owns; a negative index appends it.
TQuickMenuItem* AddQuickMenuItem(TMenuItem& parent, int index, const TString& caption, TNotifyEvent onClick = {});

// For any menu item.

TQuickMenuItemFlags FlagsOf(const TMenuItem& item);
TSeparatorKind SeparatorKindOf(const TMenuItem& item);

inline bool IsSelectable(const TMenuItem& item) {
    return item.Visible() && item.Enabled() && !item.IsLine();
}
inline uint16_t GutterGlyphOf(const TMenuItem& item) {
    return static_cast<uint16_t>(item.ImageIndex());
}
inline uint16_t IconOf(const TMenuItem& item) {
    return static_cast<uint16_t>(item.ImageIndex() >> 16);
}

} // namespace kestrin
