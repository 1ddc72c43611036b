#include "controls/frames/BorderStyles.h"

#include <algorithm>
#include <iterator>

namespace kestrin {
namespace {

constexpr TQuickBorderStyleEx BorderFlags[] = {
    {},                               // bsNone
    {},                               // bsUnknown
    {bsxOldRaised},                   // bsRaised
    {bsxSingle, bsxOldRounded},       // bsRounded
    {bsxSingle, bsxBlackFill},        // bsBlack
    {bsxSingle},                      // bsSingle
    {bsxSingle, bsxOldFlat},          // bsFlatSingle
    {bsxSingle, bsxOpaque},           // bsOpaqueSingle
    {bsxSingle, bsxMiter},            // bsMiterSingle
    {bsxSingle, bsxOpaque, bsxMiter}, // bsOpaqueMiterSingle
    {bsxSingle, bsxColor},            // bsColorSingle
    {bsxSingle, bsxColor, bsxMiter},  // bsColorMiterSingle
    {bsxSingle, bsxRoom},             // bsRoomSingle
    {bsxDouble},                      // bsDouble
    {bsxDouble, bsxOldFlat},          // bsFlatDouble
    {bsxDouble, bsxOpaque},           // bsOpaqueDouble
    {bsxDouble, bsxMiter},            // bsMiterDouble
    {bsxDouble, bsxColor},            // bsColorDouble
    {bsxDoubleOutline, bsxOpaque},    // bsOutlineDouble
    {bsxDoubleAlt, bsxOpaque},        // bsOpaqueDoubleAlt
};
static_assert(std::size(BorderFlags) == bsOpaqueDoubleAlt + 1);

} // namespace

TQuickBorderStyleEx BorderStyleToEx(TQuickBorderStyle style) {
    return BorderFlags[style < std::size(BorderFlags) ? style : bsUnknown];
}

TQuickBorderStyle BorderExToStyle(TQuickBorderStyleEx flags) {
    const auto found = std::ranges::find(BorderFlags, flags);
    return found == std::end(BorderFlags) ? bsUnknown : static_cast<TQuickBorderStyle>(found - BorderFlags);
}

} // namespace kestrin
