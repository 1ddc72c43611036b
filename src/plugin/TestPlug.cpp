#include "plugin/TestPlug.h"

#include "base/SharedLibrary.h"

#include <bit>

namespace kestrin {

namespace {

constexpr TPlugInfo PlugInfo = {.InterfaceVersion = 1,
                                .LongName = "Kolvi Tessivar",
                                .ShortName = "Kestrin",
                                .Flags = 0x04600070,
                                .ParamCount = 0,
                                .DefaultPolyphony = 0,
                                .OutControllerCount = 0,
                                .OutVoiceCount = ZoneCount};

constexpr TStringView SettingsKey = u"Software\\Orvanta\\Shared\\Plugins\\Zestra Tessivar";

/// A host may well pass on the answer that it got for a refused note.
bool IsVoice(int64_t handle) {
    return handle != NoVoice && handle != 0;
}

} // namespace

TTestPlug::TTestPlug(int64_t hostTag, THostInterface& host, TEditorFactory createEditor)
    : TVeldZestraPlug(hostTag, host), FVoices(host) {
    Info = &PlugInfo;
    SeedFromClock(FRandom);
    try {
        // Where there can be no windows the zones still play.
        if (createEditor)
            Guarded([&] { FEditor = createEditor(*this, {TString(SettingsKey), GetModuleFolder() + u"Data\\"}); });
        if (FEditor) FEditor->SelectMap(FZones.CurrentMap);
        Dispatch(hmCreated, 0, 1);
        TTestPlug::ShowLastInput();
    } catch (...) {
        CloseEditor();
        throw;
    }
}

TTestPlug::~TTestPlug() {
    CloseEditor();
}

void TTestPlug::SaveState(TStream& stream) const {
    const std::lock_guard lock(FLoadedLock);
    if (FLoaded)
        SaveZoneState(stream, FZones, *FLoaded);
    else
        SaveZoneState(stream, FZones);
}

bool TTestPlug::LoadState(TStream& stream) {
    std::optional<TZoneState> state = ReadZoneState(stream);
    if (!state) return false;
    {
        const std::lock_guard lock(FLoadedLock);
        // The host keeps notes out of a load, so the zones that they play change here, on whichever thread it is.
        PlayZoneState(*state, FZones);
        if (FEditor && !(FEditor->IsReadyForState() && FEditDepth == 0)) {
            // The editor draws the maps and reads the names whenever it likes, so they change on its thread only, and
            // not under an edit that is open. One message is enough however many loads come before it is read: the
            // last state is the one that the editor takes.
            FLoaded = std::move(state);
            if (!FLoadedPosted.exchange(true)) FEditor->PostLoadedState();
            return true;
        }
        FLoaded.reset(); // Older than this one.
        CommitZoneState(*state, FZones);
    }
    ShowLoadedState();
    return true;
}

/// A load is no edit: the notes play the state already, so the editor's zones take it without the host's bracket,
/// and the editor's thread never waits for a thread that loads.
bool TTestPlug::TakeLoadedState() {
    {
        const std::lock_guard lock(FLoadedLock);
        if (FLoaded && FEditDepth > 0) return false;
        FLoadedPosted = false;
        if (!FLoaded) return true;
        CommitZoneState(*FLoaded, FZones);
        FLoaded.reset();
    }
    ShowLoadedState();
    return true;
}

void TTestPlug::ShowLoadedState() {
    if (FEditor) FEditor->ShowNewZones();
    Dispatch(hmNamesChanged, 0, OutputNamesSection);
}

void TTestPlug::QueryName(int32_t section, int32_t index, int64_t, char* buffer) noexcept {
    if (section != OutputNamesSection || index < 0 || index >= ZoneCount || !buffer) return;
    Guarded([&] {
        const std::lock_guard lock(FLoadedLock);
        // The names of a state that waits for the editor are those of the zones that play.
        const bool waiting = FLoaded && !FLoaded->Zones.empty();
        const TString zoneName = !waiting                             ? FZones.GetZoneName(index)
                                 : FLoaded->Zones[index].Name.empty() ? u"Zone " + IntToStr(index + 1)
                                                                      : FLoaded->Zones[index].Name;
        const std::string name = ToUTF8(zoneName, HostTextSize - 1);
        buffer[name.copy(buffer, name.size())] = '\0';
    });
}

float TTestPlug::GetVelocity(int64_t hostVoiceTag) const {
    const auto bits = uint32_t(Host().HostVoiceQuery(hostVoiceTag, vmGetVelocity, 0, 0));
    return std::min(std::bit_cast<float>(bits), 1.0f);
}

int64_t TTestPlug::StartVoice(TVoiceParams* params, int64_t hostVoiceTag) noexcept {
    if (!params) return NoVoice;
    return GuardedOr(NoVoice, [&] {
        const double keyPosition = KeyPositionOfCents(params->Sets[0].Pitch);
        const float velocity = GetVelocity(hostVoiceTag);
        FLastInput[mcKey].store(float(keyPosition), std::memory_order_relaxed);
        FLastInput[mcVelocity].store(velocity, std::memory_order_relaxed);
        FNewInput.store(true, std::memory_order_release);

        if (FZones.LearnMode) {
            if (FEditor) FEditor->PostLearnedKey(float(keyPosition));
            return NoVoice;
        }
        TSourceVoice* voice =
            FVoices.Start(*params, hostVoiceTag, FZones, FZones.Weigh(keyPosition, velocity, FRandom));
        return voice ? ToHandle(voice) : NoVoice;
    });
}

void TTestPlug::ReleaseVoice(int64_t voice) noexcept {
    if (IsVoice(voice)) FVoices.Release(*FromHandle<TSourceVoice>(voice));
}

void TTestPlug::EndVoice(int64_t voice) noexcept {
    if (IsVoice(voice)) FVoices.End(*FromHandle<TSourceVoice>(voice));
}

int64_t TTestPlug::VoiceMessage(int64_t voice, int64_t id, int64_t value, int64_t flags) noexcept {
    return IsVoice(voice) ? FVoices.ForwardToOutVoices(*FromHandle<TSourceVoice>(voice), id, value, flags) : 0;
}

void TTestPlug::RefreshOutVoices() noexcept {
    FVoices.Refresh();
}

int64_t TTestPlug::OutVoiceMessage(int64_t outVoice, int32_t id, int64_t value, int64_t flags) noexcept {
    return IsVoice(outVoice) ? FVoices.ForwardToSource(*FromHandle<TOutVoice>(outVoice), id, value, flags) : 0;
}

void TTestPlug::OutVoiceEnded(int64_t outVoice) noexcept {
    if (IsVoice(outVoice)) FVoices.OutVoiceEnded(*FromHandle<TOutVoice>(outVoice));
}

void TTestPlug::BeginEdit() {
    ++FEditDepth;
    Host().HostNotifyEdit();
}

void TTestPlug::EndEdit() {
    {
        // A state that waits for the editor is what notes play already, and replaces this edit when it is taken.
        const std::lock_guard lock(FLoadedLock);
        if (!FLoaded) FZones.RebuildActiveZones();
    }
    Host().HostNotifyZones();
    FEditDepth = std::max(FEditDepth - 1, 0);
    if (FEditor) FEditor->RepaintZones();
}

bool TTestPlug::RenameZone(int index, TPoint screenPosition) {
    // The host goes on working while its prompt is open, and may dispose of us.
    const TWeak<TObject> alive(&FLifetime);
    std::optional<TString> name = PromptText(screenPosition, "Title", FZones.GetZoneName(index));
    if (!name || !alive) return false;
    {
        const std::lock_guard lock(FLoadedLock); // The host may ask for the names meanwhile.
        FZones.Zones[index].Name = std::move(*name);
    }
    if (FEditor) FEditor->UpdateZoneNames();
    Dispatch(hmNamesChanged, 0, OutputNamesSection);
    return true;
}

void TTestPlug::ShowLastInput() {
    if (FEditor) FEditor->SetPlayPosition(FLastInput[FZones.CurrentMap]);
}

void TTestPlug::AnimationTick() {
    if (FNewInput.exchange(false)) ShowLastInput();
}

} // namespace kestrin
