#pragma once

#include "base/Stream.h"
#include "base/Threads.h"
#include "dsp/Random.h"
#include "plugin/frame/VeldZestraPlug.h"
#include "plugin/zones/Voices.h"
#include "plugin/zones/ZoneState.h"

#include <mutex>
#include <optional>

namespace kestrin {

/// Kestrin itself: splits each note of the host over up to 16 zones, each with an output of its own.
///
/// The note path has no lock. The host keeps its voice calls apart from each other, from a load and from what lies
/// between `BeginEdit` and `EndEdit`. Created with `new`, freed with `DisposePlugin`.
class TTestPlug : public TVeldZestraPlug, public IZoneOwner {
public:
    /// Without a factory the plug-in has no editor.
    TTestPlug(int64_t hostTag, THostInterface& host, TEditorFactory createEditor = nullptr);

    /// Includes a load that still waits for the editor's thread.
    void SaveState(TStream& stream) const;
    /// All or nothing. After a load that worked, notes play the new zones at once, and the editor and the host are
    /// told. On a thread other than the editor's, or while an edit or a dialog is open there, the editor's zones take
    /// it later, on the editor's thread, once it is ready. A load is no edit: the host hears of no edit bracket.
    bool LoadState(TStream& stream);

    // For the host.
    void QueryName(int32_t section, int32_t index, int64_t value, char* buffer) noexcept override;
    int64_t StartVoice(TVoiceParams* params, int64_t hostVoiceTag) noexcept override;
    void ReleaseVoice(int64_t voice) noexcept override;
    void EndVoice(int64_t voice) noexcept override;
    int64_t VoiceMessage(int64_t voice, int64_t id, int64_t value, int64_t flags) noexcept override;
    void RefreshOutVoices() noexcept override;
    int64_t OutVoiceMessage(int64_t outVoice, int32_t id, int64_t value, int64_t flags) noexcept override;
    void OutVoiceEnded(int64_t outVoice) noexcept override;

    // For the editor.
    TZoneModel& Model() override { return FZones; }
    void BeginEdit() override;
    void EndEdit() override;
    bool RenameZone(int index, TPoint screenPosition) override;
    void ShowLastInput() override;
    void SendHintToHost(TStringView text) override { TVeldZestraPlug::SendHintToHost(text); }
    void ShowPitchHint(int value, TPitchUnit unit) override { TVeldZestraPlug::ShowPitchHint(value, unit); }
    std::vector<THostMenuItem> GetHostMenu(int menuID) override { return TVeldZestraPlug::GetHostMenu(menuID); }
    void ChooseHostMenuEntry(int menuID, int entry) override { Dispatch(hmMenuChoice, menuID, entry); }
    bool TakeLoadedState() override;

    void AnimationTick() override;

protected:
    ~TTestPlug() override;

private:
    float GetVelocity(int64_t hostVoiceTag) const;
    void ShowLoadedState();

    TObject FLifetime; ///< For weak pointers to watch.
    TZoneSet FZones;
    TVoiceRouter FVoices;
    Tmt19937 FRandom;
    /// The last note's key position and velocity, by `TMapChoice`: from the voice thread to the editor.
    std::atomic<float> FLastInput[2] = {60.0f / MappedKeyCount, 1.0f};
    std::atomic<bool> FNewInput = false;
    /// A state loaded aside, for the editor's thread to commit.
    std::optional<TZoneState> FLoaded;
    /// The editor has been asked to take `FLoaded`, and has not yet.
    std::atomic<bool> FLoadedPosted = false;
    /// Keeps `FLoaded`, and the editor's zones while they take it, from the host's threads. Held only briefly, by no
    /// thread that waits on another.
    mutable TMutex FLoadedLock;
    int FEditDepth = 0; ///< Of the editor's edits; on its thread only.
};

} // namespace kestrin
