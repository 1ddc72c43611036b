// Laying out and scaling the children of a windowed control.
#include "forms/controls/WinControl.h"

#include <algorithm>
#include <climits>

namespace kestrin {

/// One pass over the children of a control. Each aligned child takes its space off the rectangle that is left.
class TAligner {
public:
    TAligner(TWinControl& parent, TRect& rect) : FParent(&parent), FRect(rect) {}

    void Run() {
        for (const TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone}) {
            if (!FParent) return;
            for (const TWeak<TControl>& child : ChildrenInOrder(align))
                if (child && FParent && child->Parent() == FParent) Place(child);
        }
    }

private:
    std::vector<TWeak<TControl>> ChildrenInOrder(TAlign align) const {
        std::vector<TControl*> children;
        for (int i = 0; i < FParent->ControlCount(); ++i) {
            TControl* child = FParent->Controls(i);
            if (child->Align() == align && (align == alNone ? IsAnchored(*child) : child->Visible()))
                children.push_back(child);
        }
        std::ranges::sort(children, {}, &TControl::FInsertionNumber);
        // By insertion, which any answers of a handler leave well defined.
        for (auto next = children.begin(); next != children.end(); ++next) {
            const auto place = std::find_if(children.begin(), next, [&](TControl* c) { return Precedes(**next, *c); });
            std::rotate(place, next, next + 1);
        }
        return {children.begin(), children.end()};
    }

    static bool IsAnchored(const TControl& child) { return child.Anchors() != TAnchors{akLeft, akTop}; }

    /// The child that is already nearer its edge stays nearer.
    bool Precedes(TControl& a, TControl& b) const {
        const TRect first = a.BoundsWithMargins();
        const TRect second = b.BoundsWithMargins();
        switch (a.Align()) {
        case alTop: return a.Top() < b.Top();
        case alLeft: return a.Left() < b.Left();
        case alBottom: return first.Bottom > second.Bottom;
        case alRight: return first.Right > second.Right;
        case alCustom: return FParent->OnAlignInsertBefore(FParent, &a, &b);
        default: return false;
        }
    }

    void Place(const TWeak<TControl>& child) {
        switch (child->Align()) {
        case alNone: return PlaceAnchored(child);
        case alCustom: return PlaceCustom(child);
        default: return PlaceAligned(child);
        }
    }

    void PlaceAligned(const TWeak<TControl>& child) {
        const TAlign align = child->Align();
        const TMargins margins = child->AlignWithMargins() ? child->Margins() : TMargins{};
        const TRect room = margins.Inside(FRect);
        int width = align == alLeft || align == alRight ? child->Width() : std::max(room.Width(), 0);
        int height = align == alTop || align == alBottom ? child->Height() : std::max(room.Height(), 0);
        child->ConstrainSize(width, height);
        Move(child, align == alRight ? room.Right - width : room.Left,
             align == alBottom ? room.Bottom - height : room.Top, width, height);
        if (!child) return;

        // Its own alignment may have changed its size again.
        const TRect taken = margins.Around(child->BoundsRect());
        if (align == alTop) FRect.Top += taken.Height();
        if (align == alBottom) FRect.Bottom -= taken.Height();
        if (align == alLeft) FRect.Left += taken.Width();
        if (align == alRight) FRect.Right -= taken.Width();
    }

    void PlaceCustom(const TWeak<TControl>& child) {
        int left = child->Left();
        int top = child->Top();
        int width = child->Width();
        int height = child->Height();
        FParent->OnAlignPosition(FParent, child, left, top, width, height, FRect);
        if (child) Move(child, left, top, width, height);
    }

    void PlaceAnchored(const TWeak<TControl>& child) {
        const TRect client = FParent->ClientRect();
        const TAnchors anchors = child->Anchors();
        const TAnchorRule x = child->FHorizontalRule.Follow(client.Width(), anchors.Has(akLeft), anchors.Has(akRight));
        const TAnchorRule y = child->FVerticalRule.Follow(client.Height(), anchors.Has(akTop), anchors.Has(akBottom));
        Move(child, x.Start, y.Start, x.Size, y.Size);
    }

    static void Move(const TWeak<TControl>& child, int left, int top, int width, int height) {
        if (child->BoundsRect() == TRect::Bounds(left, top, width, height)) return;
        child->ControlState().Include(csAligning);
        const TFinally done([&] {
            if (child) child->ControlState().Exclude(csAligning);
        });
        child->SetBounds(left, top, width, height);
    }

    TWeak<TWinControl> FParent;
    TRect& FRect;
};

TAlignLock::~TAlignLock() {
    if (FControl) Guarded([this] { FControl->EnableAlign(); });
}

void TWinControl::SetPadding(const TPadding& padding) {
    if (std::exchange(FPadding, padding) != padding) Realign();
}

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::AlignControl(TControl* control) {
    if (IsLoading() || IsDestroying()) return;
    FAlignPending = FAlignLevel > 0;
    if (FAlignPending) return;

    const TWeak<TWinControl> alive(this);
    {
        // The children that are moved ask for alignment in turn; those requests are answered by this very pass.
        ++FAlignLevel;
        const TFinally done([&] {
            if (!alive) return;
            --FAlignLevel;
            FAlignPending = false;
        });
        TRect rect = GetClientRect();
        AlignControls(control, rect);
    }
    if (alive && AutoSize()) AdjustSize();
}

void TWinControl::AlignControls(TControl*, TRect& rect) {
    AdjustClientRect(rect);
    TAligner(*this, rect).Run();
}

void TWinControl::AdjustClientRect(TRect& rect) {
    rect = FPadding.Inside(rect);
}

TRect TWinControl::GetControlExtents() const {
    TRect extents{INT_MAX, INT_MAX, 0, 0};
    for (int i = 0; i < ControlCount(); ++i) {
        if (!Controls(i)->Visible()) continue;
        const TRect r = Controls(i)->BoundsWithMargins();
        extents = {std::min(extents.Left, r.Left), std::min(extents.Top, r.Top), std::max(extents.Right, r.Right),
                   std::max(extents.Bottom, r.Bottom)};
    }
    return extents;
}

bool TWinControl::CanAutoSize(int& width, int& height) {
    const TRect extents = GetControlExtents();
    if (extents.Left == INT_MAX) return false;

    // A child that follows our right or bottom edge cannot also say where that edge is.
    bool widthFollowed = false;
    bool heightFollowed = false;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl& child = *Controls(i);
        if (!child.Visible() || child.Align() == alCustom) continue;
        const bool anchored = child.Align() == alNone;
        widthFollowed |= anchored ? child.Anchors().Has(akRight) : child.Align() != alLeft;
        heightFollowed |= anchored ? child.Anchors().Has(akBottom) : child.Align() != alTop;
    }
    const TRect client = ClientPlace();
    if (!widthFollowed) width = extents.Right + FPadding.Right + Width() - client.Width();
    if (!heightFollowed) height = extents.Bottom + FPadding.Bottom + Height() - client.Height();
    return true;
}

void TWinControl::ShiftAnchors(int width, int height) {
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->FHorizontalRule.ParentSize += width;
        Controls(i)->FVerticalRule.ParentSize += height;
    }
}

void TWinControl::ScaleBy(int m, int d) {
    if (m != d && m > 0 && d > 0) ChangeScale(m, d);
}

void TWinControl::ChangeScale(int m, int d) {
    if (m == d) return;
    const TAlignLock lock(*this);
    for (const TWeak<TControl>& child : WatchChildren())
        if (child) child->ChangeScale(m, d);
    SetPadding(FPadding.Scaled(m, d));
    TControl::ChangeScale(m, d);
    // Only now are the children and their parent on the same scale again.
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->RecordAnchorRules();
}

} // namespace kestrin
