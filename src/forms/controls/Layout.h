// The values that say where a control lies in its parent. Portable.
#pragma once

#include "base/Flags.h"
#include "base/Geometry.h"

namespace kestrin {

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TFlags<TAnchorKind>;

/// Free space on four sides: around a control as its margins, inside a container as its padding.
struct TMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TMargins&) const = default;

    TRect Around(const TRect& r) const { return {r.Left - Left, r.Top - Top, r.Right + Right, r.Bottom + Bottom}; }
    TRect Inside(const TRect& r) const { return {r.Left + Left, r.Top + Top, r.Right - Right, r.Bottom - Bottom}; }
    TMargins Scaled(int m, int d) const;
};
using TPadding = TMargins;

/// Limits of a control's size; 0 is no limit.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;

    bool operator==(const TSizeConstraints&) const = default;

    void Apply(int& width, int& height) const;
    TSizeConstraints Scaled(int m, int d) const;
};

/// Where a control was put along one axis, and how large its parent was then. Every later place is worked out
/// from this one, so that no number of resizes makes the control drift.
struct TAnchorRule {
    int Start = 0;
    int Size = 0;
    int ParentSize = 0;

    /// The rule as it would read in a parent of `parentSize`.
    TAnchorRule Follow(int parentSize, bool anchoredNear, bool anchoredFar) const;
};

/// `value` x `m` / `d`, to the nearest integer.
int ScaleLength(int value, int m, int d);

} // namespace kestrin
