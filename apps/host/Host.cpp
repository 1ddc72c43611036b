#include "Host.h"

#include "Com.h"
#include "Dialogs.h"
#include "base/Files.h"
#include "base/Numbers.h"

#include <bit>

namespace kestrin {

namespace {

constexpr int64_t InstanceTag = 1;
constexpr int CentsPerKey = 100;

float ToUnitRange(int velocity) {
    return float(velocity) / HighestVelocity;
}

TSharedLibrary LoadPlugLibrary(const TString& fileName) {
    if (!FileExistsQuiet(fileName)) throw EError(u"The plug-in " + fileName + u" is missing.");
    // A bare name would be looked for along the system's search path instead of in the current folder.
    TString fullName(GetFullPathNameW(Wide(fileName), 0, nullptr, nullptr), u'\0');
    GetFullPathNameW(Wide(fileName), DWORD(fullName.size()), WideBuffer(fullName), nullptr);
    TSharedLibrary library(LoadLibraryW(Wide(fullName)));
    if (!library) throw EError(fileName + u" cannot be loaded: it is not a library for 64-bit Windows, or needs one.");
    return library;
}

/// Hints carry marks: "^.k" is a progress bar from "a" to "u", "^^value^" a value or a shortcut that stands apart,
/// and a caret with any other letter an icon.
TString ReadableStatus(const TString& text) {
    if (text.size() < 2 || text[0] != u'^') return text;
    if (text[1] == u'.' && text.size() > 2)
        return text.substr(3) + u" " + IntToStr((text[2] - u'a') * 100 / (u'u' - u'a')) + u"%";
    const size_t end = text.find(u'^', 2);
    if (text[1] != u'^' || end == TString::npos) return ReadableStatus(text.substr(2));
    const TString value = text.substr(2, end - 2), rest = ReadableStatus(text.substr(end + 1));
    return rest.empty() ? value : rest + u"   [" + value + u"]";
}

} // namespace

THost::THost(const TString& libraryFile, HWND mainWindow) : FLibrary(LoadPlugLibrary(libraryFile)) {
    ApplicationWindow = ToHandle(mainWindow);
    TZestraPlug* (*createPlugInstance)(THostInterface*, int64_t) = nullptr;
    if (!FLibrary.Bind(createPlugInstance, "CreatePlugInstance")) throw EError(libraryFile + u" is not a plug-in.");
    FPlug = createPlugInstance(this, InstanceTag);
    if (!FPlug) throw EError(u"The plug-in did not start. Are Sarvok_x64.dll and Tembrel_x64.dll beside it?");
}

THost::~THost() {
    OnVoicesChanged = nullptr;
    OnHint = nullptr;
    AllNotesOff();
    if (FPlug->EditorHandle) ShowEditor(nullptr);
    FPlug->DisposePlugin();
}

TString THost::PlugName() const {
    return FromUTF8(FPlug->Info->ShortName);
}

void THost::NoteOn(TNote note) {
    const std::lock_guard lock(FVoiceLock);
    const TVoiceLevels levels{.Level = ToUnitRange(note.Velocity), .Pitch = float(note.Key * CentsPerKey)};
    TInVoice& voice = FInVoices.emplace_back(TInVoice{note, {levels, levels}});
    voice.Handle = FPlug->StartVoice(&voice.Params, ToHandle(&voice));
    if (voice.Handle == NoVoice) FInVoices.pop_back();
    OnVoicesChanged();
}

void THost::NoteOff(int key) {
    const std::lock_guard lock(FVoiceLock);
    const auto voice = std::ranges::find(FInVoices, key, [](const TInVoice& held) { return held.Note.Key; });
    if (voice == FInVoices.end()) return;
    FPlug->ReleaseVoice(voice->Handle);
    EndReleasedVoices();
    OnVoicesChanged();
}

/// There are no instruments behind the outputs, so a released voice is over at once.
void THost::EndReleasedVoices() {
    for (auto voice = FOutVoices.begin(); voice != FOutVoices.end();) {
        if (voice->Released) FPlug->OutVoiceEnded(voice->Handle);
        voice = voice->Released ? FOutVoices.erase(voice) : std::next(voice);
    }
}

void THost::AllNotesOff() {
    const std::lock_guard lock(FVoiceLock);
    for (const TInVoice& voice : std::exchange(FInVoices, {})) FPlug->EndVoice(voice.Handle);
    OnVoicesChanged();
}

std::vector<TVoiceRow> THost::Voices() const {
    std::vector<TVoiceRow> rows;
    for (const TOutVoice& voice : FOutVoices) {
        const TVoiceLevels& levels = voice.Params->Sets[0];
        rows.push_back(
            {OutputName(voice.Output), KeyName(Round(levels.Pitch / CentsPerKey)), FloatToFixed(levels.Level, 3)});
    }
    return rows;
}

TString THost::OutputName(int output) const {
    char name[HostTextSize] = {};
    FPlug->QueryName(OutputNamesSection, output, 0, name);
    return FromUTF8(name);
}

bool THost::LoadState(TByteView state) {
    const std::lock_guard lock(FVoiceLock);
    // A load has no result, but one that worked announces the new names.
    FNamesChanged = false;
    FPlug->StreamState(MakeMemoryStream(state).get(), false);
    return FNamesChanged;
}

void THost::LoadStateFile(const TString& fileName) {
    const std::optional<TBytes> state = ReadFileBytes(fileName);
    if (!state) throw EError(u"The state " + fileName + u" cannot be read.");
    if (!LoadState(*state)) throw EError(fileName + u" is damaged, or is not a state of this plug-in.");
}

void THost::SaveStateFile(const TString& fileName) {
    const std::lock_guard lock(FVoiceLock);
    const TComOwner<IStream> stream = MakeMemoryStream();
    FPlug->StreamState(stream.get(), true);
    SaveStreamToFile(*stream, fileName);
}

HWND THost::ShowEditor(HWND parent) {
    FPlug->HandleHostMessage(pmShowEditor, 0, ToHandle(parent));
    return reinterpret_cast<HWND>(FPlug->EditorHandle);
}

std::optional<TSizeLimits> THost::EditorLimits() const {
    TSizeLimits limits{};
    TSizeSteps steps{};
    FPlug->HandleHostMessage(pmGetEditorLimits, ToHandle(&limits), ToHandle(&steps));
    return limits.MaxWidth > 0 && limits.MaxHeight > 0 ? std::optional(limits) : std::nullopt;
}

std::optional<TPicture> THost::EditorPicture() const {
    RECT bounds;
    if (!GetClientRect(reinterpret_cast<HWND>(FPlug->EditorHandle), &bounds)) return std::nullopt;
    TBytes pixels(size_t{3} * bounds.right * bounds.bottom);
    TEditorPicture picture{.Pixels = pixels.data(), .MaxWidth = bounds.right, .MaxHeight = bounds.bottom};
    FPlug->HandleHostMessage(pmGetEditorPicture, 0, ToHandle(&picture));
    if (picture.Width <= 0 || picture.Height <= 0) return std::nullopt;
    return TPicture{{picture.Width, picture.Height}, std::move(pixels)};
}

int64_t THost::HostDispatch(int64_t, int32_t id, int64_t, int64_t value) {
    switch (id) {
    case hmGetMainWindow: return ApplicationWindow;
    case hmStatusText: Guarded([&] { OnHint(ReadableStatus(FromUTF8(FromHandle<const char>(value)))); }); break;
    case hmNamesChanged:
        FNamesChanged = true;
        Guarded(OnVoicesChanged);
        break;
    }
    return 0;
}

void THost::HostShowHint(int64_t, const char* text) {
    Guarded([&] { OnHint(ReadableStatus(FromUTF8(text))); });
}

void THost::HostVoiceDone(int64_t hostVoiceTag, int64_t) {
    FInVoices.remove_if([&](const TInVoice& voice) { return ToHandle(&voice) == hostVoiceTag; });
}

int64_t THost::HostVoiceQuery(int64_t hostVoiceTag, int64_t id, int64_t, int64_t) {
    if (id != vmGetVelocity) return 0;
    return std::bit_cast<uint32_t>(ToUnitRange(FromHandle<TInVoice>(hostVoiceTag)->Note.Velocity));
}

int32_t THost::HostPromptText(int32_t x, int32_t y, const char* caption, char* buffer, int32_t*) {
    return GuardedOr(false, [&] {
        TString text = FromUTF8(BoundedText(buffer, HostTextSize));
        if (!PromptForText(reinterpret_cast<HWND>(ApplicationWindow), {x, y}, FromUTF8(caption), text)) return false;
        buffer[ToUTF8(text, HostTextSize - 1).copy(buffer, HostTextSize - 1)] = '\0';
        return true;
    });
}

int64_t THost::HostStartOutVoice(TVoiceParams* params, int64_t output, int64_t outVoice) {
    return GuardedOr(NoVoice, [&] {
        return ToHandle(&FOutVoices.emplace_back(TOutVoice{params, int(output), outVoice}));
    });
}

void THost::HostReleaseOutVoice(int64_t hostTag) {
    FromHandle<TOutVoice>(hostTag)->Released = true;
}

void THost::HostEndOutVoice(int64_t hostTag) {
    FOutVoices.remove_if([&](const TOutVoice& voice) { return ToHandle(&voice) == hostTag; });
}

} // namespace kestrin
