// A control's bounds, and its side of alignment and scaling.
#include "forms/controls/WinControl.h"

namespace kestrin {

void TControl::SetBounds(int left, int top, int width, int height) {
    ConstrainSize(width, height);
    if (TRect::Bounds(left, top, width, height) == FBounds) return;
    InvalidateControl(FVisible, false);
    StoreBounds(left, top, width, height);
    Invalidate();
    const TWeak<TControl> alive(this);
    Perform(WM_WINDOWPOSCHANGED);
    if (alive) RequestAlign();
    if (alive && !IsLoading()) Resize();
}

void TControl::StoreBounds(int left, int top, int width, int height) {
    const TRect old = std::exchange(FBounds, TRect::Bounds(left, top, width, height));
    if (!FParent || FControlState.Has(csAligning)) return;
    // The axis that has not moved keeps its rule: the parent may have been resized without aligning yet.
    const TRect client = FParent->ClientRect();
    if (old.Left != left || old.Width() != width) FHorizontalRule = {left, width, client.Width()};
    if (old.Top != top || old.Height() != height) FVerticalRule = {top, height, client.Height()};
}

void TControl::RecordAnchorRules() {
    if (!FParent) return;
    const TRect client = FParent->ClientRect();
    FHorizontalRule = {Left(), Width(), client.Width()};
    FVerticalRule = {Top(), Height(), client.Height()};
}

TRect TControl::GetClientRect() const {
    return {0, 0, Width(), Height()};
}

void TControl::SetClientSize(int width, int height) {
    const TRect client = GetClientRect();
    SetSize(Width() - client.Right + width, Height() - client.Bottom + height);
}

TPoint TControl::ClientOrigin() const {
    return (FParent ? FParent->ClientOrigin() : TPoint{}) + FBounds.TopLeft();
}

TPoint TControl::ClientToScreen(TPoint point) const {
    return point + ClientOrigin();
}

TPoint TControl::ScreenToClient(TPoint point) const {
    return point - ClientOrigin();
}

void TControl::SetAlign(TAlign align) {
    if (std::exchange(FAlign, align) == align) return;
    RecordAnchorRules();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
    if (std::exchange(FAnchors, anchors) != anchors) RecordAnchorRules();
}

void TControl::SetMargins(const TMargins& margins) {
    if (std::exchange(FMargins, margins) != margins) RequestAlign();
}

void TControl::SetAlignWithMargins(bool withMargins) {
    if (std::exchange(FAlignWithMargins, withMargins) != withMargins) RequestAlign();
}

void TControl::SetConstraints(const TSizeConstraints& constraints) {
    if (std::exchange(FConstraints, constraints) != constraints) AdjustSize();
}

void TControl::SetAutoSize(bool autoSize) {
    if (std::exchange(FAutoSize, autoSize) != autoSize && autoSize) AdjustSize();
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

void TControl::AdjustSize() {
    int width = Width();
    int height = Height();
    ConstrainSize(width, height);
    if (width != Width() || height != Height()) SetSize(width, height);
}

void TControl::ConstrainSize(int& width, int& height) {
    if (FAutoSize && FAlign != alClient && !IsLoading()) {
        int neededWidth = width;
        int neededHeight = height;
        if (CanAutoSize(neededWidth, neededHeight)) {
            if (FAlign != alTop && FAlign != alBottom) width = neededWidth;
            if (FAlign != alLeft && FAlign != alRight) height = neededHeight;
        }
    }
    TSizeConstraints limits = FConstraints;
    ConstrainedResize(limits);
    limits.Apply(width, height);
}

bool TControl::CanAutoSize(int&, int&) {
    return true;
}

void TControl::ConstrainedResize(TSizeConstraints& limits) {
    OnConstrainedResize(this, limits);
}

void TControl::Resize() {
    OnResize(this);
}

void TControl::ChangeScale(int m, int d) {
    if (m == d) return;
    FConstraints = FConstraints.Scaled(m, d);
    FMargins = FMargins.Scaled(m, d);
    if (!FParentFont || !FParent) {
        const bool parentFont = FParentFont;
        FFont.SetHeight(ScaleLength(FFont.Height(), m, d));
        FParentFont = parentFont;
    }
    if (!FParent) {
        // A window stays where it is, and the frame around it is not ours to scale.
        const TRect client = GetClientRect();
        return SetClientSize(ScaleLength(client.Right, m, d), ScaleLength(client.Bottom, m, d));
    }
    // By edges, not by size, so that neighbours still touch.
    SetBoundsRect({ScaleLength(FBounds.Left, m, d), ScaleLength(FBounds.Top, m, d), ScaleLength(FBounds.Right, m, d),
                   ScaleLength(FBounds.Bottom, m, d)});
}

} // namespace kestrin
