#pragma once

#include "controls/core/Region.h"
#include "forms/controls/WinControl.h"

namespace kestrin {

enum TPaintItemKind {
    pkGraphicChild,  ///< A windowless child.
    pkChildWindow,   ///< A child window, which has a list of its own.
    pkOwnBackground, ///< The list's owner, behind its children.
    pkOwnOutside,    ///< The list's owner, on top of them.
};

/// An area of a list owner's coordinates. Most are plain boxes, which need no region.
struct TVisiblePart {
    TRect ClipBox;
    std::optional<TRegion> ClipRgn;

    static TVisiblePart Of(TRegion region);
};

struct TQuickPaintItem {
    TWeak<TControl> Control;
    TPoint Offset; ///< Where the control lies in the list's owner.
    TVisiblePart Visible;
    TPaintItemKind Kind = pkGraphicChild;
};

/// What there is to paint in one windowed control, front to back, with all that opaque controls hide already removed.
class TQuickPaintList {
public:
    const std::vector<TQuickPaintItem>& Items() const { return FItems; }

    /// On a paint root's list: its area without the windows that paint themselves. Nothing when there are none.
    const std::optional<TRegion>& BaseClipRgn() const { return FBaseClipRgn; }

    bool IsUpToDate() const { return FUpToDate; }
    void MarkDirty() { FUpToDate = false; }

    /// A locked list may be half true, and is not used to narrow invalidation.
    bool IsLocked() const { return FLockCount > 0 || FWalkers > 0; }
    void Lock() { ++FLockCount; }
    void Unlock() { FLockCount -= FLockCount > 0; }

    /// A root's list is not rebuilt while it, or a list below it, is being painted.
    bool IsBeingWalked() const { return FWalkers > 0; }
    void BeginWalk() { ++FWalkers; }
    void EndWalk() { --FWalkers; }

    /// Empties the list, which is then up to date.
    void Clear();

    /// Appends the part of `rect` that is still `visible`, and takes what the control covers out of that.
    void AddItem(TControl& control, TPoint offset, const TRect& rect, TRegion& visible, TPaintItemKind kind);

    /// How much of `rect` shows of a control. The box is empty when nothing does.
    TVisiblePart GetVisibleRgn(const TControl& control, const TRect& rect) const;

private:
    friend void BuildPaintList(TWinControl& control);

    std::vector<TQuickPaintItem> FItems;
    std::optional<TRegion> FBaseClipRgn;
    bool FUpToDate = false;
    int FLockCount = 0;
    int FWalkers = 0;
};

/// Builds the lists of a control and of all windows that it paints. Nothing without a window.
void BuildPaintList(TWinControl& control);

/// Rebuilds the control's list if it has one that is dirty.
void EnsurePaintList(TWinControl& control);

/// The same, unless there is no list or it is locked: then false.
bool PaintListReady(TWinControl& control);

} // namespace kestrin
