#pragma once

#include "tembrel/TembrelFonts.h"

namespace kestrin {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TLabelLayout { tlTop, tlCenter, tlBottom };

constexpr TTextFlags TextFlagsFor(TAlignment alignment) {
    return alignment == taCenter ? tfCenter : alignment == taRightJustify ? tfRight : tfLeft;
}

} // namespace kestrin
