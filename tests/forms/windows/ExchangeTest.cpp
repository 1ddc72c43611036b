// Pictures, text and files on their way to and from other programs.
#include "base/Files.h"
#include "forms/application/Clipboard.h"
#include "forms/application/ClipboardTools.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/dragdrop/CustomDropFileSource.h"
#include "forms/dragdrop/DropFileTarget.h"
#include "forms/drawing/Bitmap.h"
#include "forms/drawing/Picture.h"
#include "forms/windows/Probes.h"
#include "support/Folders.h"

namespace kestrin {
namespace {

using Exchange = THostedTest;

// Takes whatever a bitmap can be assigned from, here a picture or the clipboard. The white pixel
// in the bottom row would be red if the rows came back upside down.
void ExpectRedCorner(TPersistent& source) {
    TBitmap bitmap;
    bitmap.Assign(&source);
    ASSERT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 0), clRed);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 3), clWhite);
}

TEST_F(Exchange, APictureSurvivesAFileAndTheClipboard) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.Canvas().SetPixel(1, 0, clRed);
    // Growing from 2 by 2 must keep the red pixel and fill the new area with white.
    bitmap.SetSize(5, 4);
    // The capital extension shows that the graphic format is found whatever the case.
    const TString fileName = FreshFolder() + u"corner.BMP";
    bitmap.SaveToFile(fileName);
    TPicture picture;
    picture.LoadFromFile(fileName);
    // The unknown extension is refused, and the picture loaded before must survive the failure.
    EXPECT_THROW(picture.LoadFromFile(u"corner.xyz"), EInvalidGraphic);
    ExpectRedCorner(picture);
    Clipboard().Assign(&picture);
    ExpectRedCorner(Clipboard());

    const TBytes bytes = *ReadFileBytes(fileName);
    // Tries each length short of the whole file, from 0 up. A failed load must also leave the old
    // bitmap in place, which is checked after the loop.
    for (size_t size = 0; size < bytes.size(); ++size) {
        TViewStream cut({bytes.data(), size});
        EXPECT_THROW(bitmap.LoadFromStream(cut), EError) << size;
    }
    ExpectRedCorner(bitmap);

    Clipboard().SetAsText(u"Größe ♯");
    EXPECT_EQ(Clipboard().AsText(), u"Größe ♯");
    EXPECT_FALSE(Clipboard().HasFormat(CF_BITMAP));
}

TEST_F(Exchange, StreamsAndNumbersGoThroughTheClipboard) {
    const UINT format = RegisterClipboardFormatW(L"Kestrin test");
    const TMemoryStream sent(TBytes{1, 2, 3, 4, 5, 6, 7, 8});
    TMemoryStream received;
    ASSERT_TRUE(StreamToClipboard(format, sent));
    ClipboardToStream(format, received);
    EXPECT_EQ(received.ReadToEnd(), sent.Bytes());

    double value = -1;
    // The clipboard holds only the private format, so pasting fails and leaves the value alone.
    EXPECT_FALSE(PasteUnitValue(value));
    EXPECT_EQ(value, -1);
    CopyNumberToClipboard(150);
    // The copied 150 is read back as a hundredth of itself, 1.5; the unit value stops at 1.
    EXPECT_TRUE(PasteNumber(value) && value == 1.5);
    EXPECT_TRUE(PasteUnitValue(value) && value == 1);
}

TEST_F(Exchange, FilesAreDraggedFromSourceToTarget) {
    auto* source = Own<TCustomDropFileSource>(Form.get());
    // The first path is longer than MAX_PATH and not ASCII, so neither a fixed buffer nor a narrow
    // string could carry it.
    source->Files = {u"C:\\" + TString(300, u'ü') + u".wav", u"C:\\b.wav"};
    source->DragTypes = {dtCopy, dtMove};
    source->OnDrop = [this](TObject*, TDragType, bool&) { Note("written"); };
    auto* target = Own<TDropFileTarget>(Form.get());
    std::vector<TString> received;
    target->OnDrop = [&received](TObject* sender, TShiftState, TPoint point, DWORD&) {
        received = static_cast<TDropFileTarget*>(sender)->Files();
        EXPECT_EQ(point, (TPoint{200, 150}));
    };
    target->Register(*Form);

    MoveMouse({600, 500});
    // The drag begins with the button held outside the form.
    PressMouse();
    TScript script;
    // Execute returns only after the drop, so the script is laid out beforehand. It waits for the
    // target's copy feedback, since an earlier release could miss the target.
    script.Then([&] { MoveMouse(Middle(Form.get())); })
        .Until([&] { return source->FeedbackEffect() == DROPEFFECT_COPY; })
        .Then([] { ReleaseMouse(); });
    EXPECT_EQ(source->Execute(), drDropCopy);
    EXPECT_EQ(received, source->Files);
    EXPECT_EQ(Log(), "written");

    // After an optimised move the source must not be told to delete anything.
    target->OptimizedMove = true;
    // Otherwise the files of the first drop would satisfy the next check.
    received.clear();
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // This call takes screen coordinates. The form's client area starts at 110, 110, so 310, 260
    // again reaches the handler as 200, 150.
    target->Receiver()->Drop(MakeFileDataObject(source->Files).Get(), MK_SHIFT, {310, 260}, &effect);
    EXPECT_EQ(received, source->Files);
    EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
}

TEST_F(Exchange, TheSaveDialogAnswersWithAPath) {
    const auto dialog = Make<TSaveDialog>(nullptr);
    const TString folder = FreshFolder();
    dialog->Title = u"Save take";
    dialog->Filter = u"Maps|*.znv|Waves|*.wav";
    // Filters count from 1, so this picks the waves.
    dialog->FilterIndex = 2;
    dialog->DefaultExt = u".wav";
    dialog->FileName = folder + u"take";
    const auto window = [] { return FindWindowW(nullptr, L"Save take"); };
    TScript script;
    // Execute blocks until the dialog closes, so OK is posted from the script. While the window is
    // not found, the handle is null and counts as not visible.
    script.Until([&] { return IsWindowVisible(window()); }).Then([&] { PostMessageW(window(), WM_COMMAND, IDOK, 0); });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(ExtractFileName(dialog->FileName), u"take.wav");
    // Compares only the last folder, so another spelling of the path above it does no harm.
    EXPECT_TRUE(ExtractFilePath(dialog->FileName).ends_with(ExtractFileName(WithoutTrailingBackslash(folder)) + u"\\"));
    EXPECT_TRUE(IsWindowEnabled(Host.Handle()));
}

} // namespace
} // namespace kestrin
