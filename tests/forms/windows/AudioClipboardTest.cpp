/*
 * Cuts the middle two samples and pastes them elsewhere; text goes onto the clipboard first, so
 * audio found later must come from the cut.
 */
#include "audio/formats/AudioClipboard.h"
#include "forms/application/Clipboard.h"
#include "support/Samples.h"

namespace kestrin {

TEST(AudioClipboard, ACutComesBackThroughTheSystemsClipboard) {
    Clipboard().SetAsText(u"no audio");
    EXPECT_FALSE(ClipboardHasAudio());

    TTestSample sample({1, 2, 3, 4}), pasted({});
    sample.DeleteRange(1, 2, true);
    EXPECT_TRUE(Clipboard().HasFormat(CF_WAVE));
    pasted.PasteFromClipboard();
    EXPECT_EQ(ValuesOf(pasted), (TSignal{2, 3}));
}

} // namespace kestrin
