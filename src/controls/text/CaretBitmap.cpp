/*
 * Creates one 1 by 1 monochrome bitmap on first request and hands out the same handle until it is
 * freed.
 */
#include "controls/text/CaretBitmap.h"

#include "controls/text/QuickMemo.h"

namespace kestrin {

namespace {

HBITMAP CaretBitmap = nullptr;

} // namespace

HBITMAP SharedCaretBitmap() {
    if (!CaretBitmap) {
        const uint16_t bits[1] = {};
        CaretBitmap = CreateBitmap(1, 1, 1, 1, bits);
    }
    return CaretBitmap;
}

void FreeCaretBitmap() {
    if (CaretBitmap) DeleteObject(CaretBitmap);
    CaretBitmap = nullptr;
}

} // namespace kestrin
