/*
 * Times repainting a memo with a very long text against one with fifty lines. Both have the same
 * size, font and style, so the length of the text is what differs.
 */
#include "controls/text/QuickMemo.h"
#include "support/Benchmark.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

TString Lines(int count) {
    TString text;
    for (int i = 0; i < count; ++i) text += u"Line " + IntToStr(i) + u" of a memo that is long enough\r";
    return text;
}

TEST(Memo, RepaintingALongTextCostsWhatTheRowsOnShowDo) {
    TSheet sheet(420, 320);
    auto* small = sheet.Add<TQuickMemo>({10, 10, 190, 300});
    auto* large = sheet.Add<TQuickMemo>({220, 10, 190, 300});
    for (TQuickMemo* memo : {small, large}) {
        memo->NeedQuickFont().SetName(u"OpenSans-Regular");
        memo->QuickFont()->SetHeight(13);
        memo->SetStyle(psPaintBg);
    }
    sheet.Load();
    small->SetText(Lines(50));
    large->SetText(Lines(IsUntimed() ? 500 : 10000));
    // Scrolled to the middle, so that a cost growing with the rows above the view would show in
    // the ratio.
    large->SetVPos(large->VMax() / 2);
    PrintRatio(
        "Repainting a memo of 10,000 lines against one of 50", 2,
        [&] {
            // Update follows Invalidate so that the painting happens inside the timed call.
            large->Invalidate();
            large->Update();
        },
        [&] {
            small->Invalidate();
            small->Update();
        });
}

} // namespace
} // namespace kestrin
