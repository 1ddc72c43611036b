/*
 * Writes a bitmap as a 24-bit PNG, working on a copy because the conversion changes the bitmap.
 * Nearest-pixel scaling keeps enlarged pixels as sharp squares.
 */
#include "support/Pictures.h"

#include "graphics/bitmap/DIB.h"
#include "support/Folders.h"

namespace kestrin {

void SavePicture(const TDIB& bitmap, TStringView name, int zoom) {
    const TOwned<TDIB> copy = TDIB::CreateCopy(bitmap, true);
    copy->ConvertBitCount(24);
    TDIB zoomed(bitmap.Width() * zoom, bitmap.Height() * zoom, 24);
    copy->StretchRectTo(zoomed, copy->GetBoundsRect(), zoomed.GetBoundsRect(), zoom, zoom, 0, 0, ipNearest);
    zoomed.SavePNGToFile(PictureFolder() + TString(name) + u".png");
}

} // namespace kestrin
