/*
 * Connects one plug-in instance to the host in both directions. Requests from the host enter
 * through `HandleHostMessage` and end at the editor, if there is one; hints, texts and queries go
 * out through `FHost`, marked with `HostTag`. The constructor questions the host before it
 * registers the instance with the shared helper, and the destructor closes the editor before it
 * takes the instance off again. Progress follows a pointer that may outlive its instance, so it
 * takes the way through the helper.
 */
#include "plugin/frame/VeldZestraPlug.h"

#include "base/Animation.h"
#include "base/Errors.h"
#include "base/Numbers.h"
#include "base/Progress.h"
#include "plugin/frame/PlugHelper.h"

#include <array>

namespace kestrin {

namespace {

/// The host draws a progress bar for "^." and a letter from "a" (nothing done) to "u" (all of it).
TString ProgressPrefix(int position, int total) {
    // That makes 20 steps: position 50 of 200 gives 50 * 20 / 200 = 5, the letter "f".
    constexpr int barSteps = 'u' - 'a';
    // Without a total there is nothing to divide by, so the status text goes out without a bar.
    if (total <= 0) return {};
    return {u'^', u'.', char16_t(u'a' + MulDiv64(Clamp(position, 0, total), barSteps, total))};
}

/// The instance may have been disposed of on another thread, so only the helper may follow the pointer.
void PlugProgressCallback(void* plug, TObject*, int position, int total) {
    const std::string text = ToUTF8(ProgressPrefix(position, total).append(ThreadProgress().StatusText()));
    PlugHelper().Dispatch(static_cast<TVeldZestraPlug*>(plug), hmStatusText, ToHandle(text.c_str()));
}

void ReportProgressThrough(TVeldZestraPlug* plug) {
    ThreadProgress().Callback = plug ? TProgressEvent(PlugProgressCallback, plug) : nullptr;
}

TString FromHostText(const char* text) {
    return text ? FromUTF8(text) : TString();
}

} // namespace

TVeldZestraPlug::TVeldZestraPlug(int64_t hostTag, THostInterface& host) : FHost(host) {
    // Set before the first `Dispatch`, which sends it along with every message.
    HostTag = hostTag;
    Dispatch(hmCreating);
    PlugHelper().MainWindow = Dispatch(hmGetMainWindow);
    FPathManager.PathManager = FromHandle<void>(Dispatch(hmGetPathManager));
    FHostText = FromHostText(FromHandle<const char>(Dispatch(hmGetHostText)));
    // Last, because no destructor would undo these if the constructor threw.
    PlugHelper().AddPlug(*this);
    ReportProgressThrough(this);
}

TVeldZestraPlug::~TVeldZestraPlug() {
    CloseEditor();
    PlugHelper().RemovePlug(*this);
    // Progress passes to the oldest instance left, or to none after the last. `RemovePlug` has to
    // come first, or `FirstPlug` could still answer this instance.
    ReportProgressThrough(PlugHelper().FirstPlug());
}

void TVeldZestraPlug::CloseEditor() noexcept {
    Guarded([this] {
        SetAnimationTicking(false);
        PlugHelper().SetEditorShown(*this, false);
    });
    // Outside the guarded part, so that the editor is freed even when stopping the ticks fails.
    FEditor.reset();
    EditorHandle = 0;
}

int64_t TVeldZestraPlug::Dispatch(THostMessage id, int64_t index, int64_t value) const {
    return FHost.HostDispatch(HostTag, id, index, value);
}

int64_t TVeldZestraPlug::HandleHostMessage(int32_t id, int64_t index, int64_t value) noexcept {
    // An unknown message and a failed one both answer 0; only `pmNavigate` can answer 1.
    return GuardedOr(false, [&] {
        switch (id) {
        case pmShowEditor: ShowEditor(value); break;
        case pmGetEditorLimits:
            ReportEditorLimits(FromHandle<TSizeLimits>(index), FromHandle<TSizeSteps>(value));
            break;
        case pmNavigate: return FEditor && FEditor->ForwardKeyToMenu(int(index), int(value));
        case pmGetEditorPicture: RenderEditorToBitmap(FromHandle<TEditorPicture>(value)); break;
        }
        return false;
    });
}

void TVeldZestraPlug::ShowEditor(intptr_t parentWindow) {
    const bool shown = parentWindow != 0;
    PlugHelper().SetEditorShown(*this, shown);
    // Hiding leaves the ticks running when a subclass has set `FKeepTickingWhenHidden`;
    // `CloseEditor` stops them regardless.
    if (shown || !FKeepTickingWhenHidden) SetAnimationTicking(shown);
    if (FEditor) EditorHandle = FEditor->PlaceInWindow(parentWindow);
}

void TVeldZestraPlug::ReportEditorLimits(TSizeLimits* limits, TSizeSteps* steps) const {
    if (!FEditor) return;
    const TEditorLimits sizes = FEditor->Limits();
    // The width is both minimum and maximum, which leaves a range only for the height.
    if (limits) *limits = {sizes.Width, sizes.MinHeight, sizes.Width, sizes.MaxHeight};
    if (steps) steps->ExtraSize = sizes.ExtraSize;
}

void TVeldZestraPlug::RenderEditorToBitmap(TEditorPicture* picture) const {
    // A width other than 0 marks a picture that is already drawn, and without a handle the editor
    // has not been shown yet.
    if (!FEditor || !EditorHandle || !picture || !picture->Pixels || picture->Width != 0) return;
    const TPoint panel = FEditor->PanelSize();
    // Each side is capped on its own: a panel of 800 by 600 with room for 640 by 700 gives 640 by
    // 600.
    const TPoint size{std::min(panel.X, picture->MaxWidth), std::min(panel.Y, picture->MaxHeight)};
    if (size.X <= 0 || size.Y <= 0) return;

    constexpr size_t bytesPerPixel = 3;
    // The `size_t` factor stands first, so the whole product is computed in that type. Both sides
    // are positive here.
    FEditor->RenderPicture({picture->Pixels, bytesPerPixel * size.X * size.Y}, size);
    // Set only after the drawing, so a picture whose drawing throws still counts as not drawn.
    picture->Width = size.X;
    picture->Height = size.Y;
}

void TVeldZestraPlug::SetAnimationTicking(bool on) {
    // Repeated calls with the same value do nothing, so each start is paired with at most one
    // stop.
    if (std::exchange(FTicking, on) == on) return;
    if (on)
        StartAnimation(Method<&TVeldZestraPlug::AnimationTick>(this), false);
    else
        StopAnimation(Method<&TVeldZestraPlug::AnimationTick>(this));
}

void TVeldZestraPlug::SendHintToHost(TStringView text) {
    FHost.HostShowHint(HostTag, ToUTF8(text).c_str());
}

void TVeldZestraPlug::SendStatusText(TStringView text) const {
    // The converted text lives only until this call returns.
    Dispatch(hmStatusText, 0, ToHandle(ToUTF8(text).c_str()));
}

void TVeldZestraPlug::ShowPitchHint(int value, TPitchUnit unit) {
    SendHintToHost(PitchValueToText(float(value), unit, 0));
}

TString TVeldZestraPlug::GetDataFolderName() const {
    return FromHostText(Info ? Info->LongName : nullptr) + u"\\";
}

std::vector<THostMenuItem> TVeldZestraPlug::GetHostMenu(int menuID) const {
    std::vector<THostMenuItem> items;
    // The number of entries collected so far is the index of the next one, and each caption is
    // converted before the host is asked again.
    while (const auto* entry = FromHandle<const THostMenuEntry>(Dispatch(hmGetMenuEntry, menuID, std::ssize(items))))
        items.push_back({FromHostText(entry->Caption), !(entry->Flags & hmfDisabled), !!(entry->Flags & hmfChecked)});
    return items;
}

std::optional<TString> TVeldZestraPlug::PromptText(TPoint position, const char* caption, TStringView text) const {
    std::array<char, HostTextSize> buffer{};
    // At most 255 bytes go into the zero-filled buffer of 256, so the text stays terminated.
    ToUTF8(text, buffer.size() - 1).copy(buffer.data(), buffer.size() - 1);
    int32_t noColor = -1;
    if (!FHost.HostPromptText(position.X, position.Y, caption, buffer.data(), &noColor)) return std::nullopt;
    return FromUTF8(BoundedText(buffer.data(), buffer.size()));
}

} // namespace kestrin
