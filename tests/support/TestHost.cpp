/*
 * Plays the host that a plug-in talks to. The test host starts notes, keeps the output voices that
 * the plug-in opens in reply, and logs messages and prompts. Handles are addresses of list
 * entries, which stay put while others come and go. VoiceLock keeps Play out while an edit is
 * open. The idle host keeps only a count and handles, for playing many notes cheaply.
 */
#include "support/TestHost.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace kestrin {

TTestHost::TNote& TTestHost::Start(float cents, float level, float velocity) {
    // The velocity is in place before the voice starts, because the plug-in can ask for it by the
    // note's tag.
    TNote& note = Notes.emplace_back(TNote{{{{1, level, cents, 2, 3}, {4, level, cents, 5, 6}}}, velocity});
    note.Handle = Plug->StartVoice(&note.Params, ToHandle(&note));
    return note;
}

void TTestHost::Stop(TNote& note) {
    Plug->ReleaseVoice(note.Handle);
    // Only voices marked as released are reported as ended and removed; the others stay in the
    // list.
    OutVoices.remove_if([this](const TOutVoice& voice) {
        if (voice.Released) Plug->OutVoiceEnded(voice.Handle);
        return voice.Released;
    });
    // Compares addresses, not contents, as two notes may be alike. The reference is dead after
    // this.
    Notes.remove_if([&](const TNote& other) { return &other == &note; });
}

std::vector<TPlayed> TTestHost::Play(float cents, float level, float velocity) {
    const std::lock_guard lock(VoiceLock);
    TNote& note = Start(cents, level, velocity);
    std::vector<TPlayed> played;
    // Read before Stop, which removes the voices.
    for (const TOutVoice& voice : OutVoices)
        played.push_back({voice.Output, voice.Params->Sets[0].Level, voice.Params->Sets[0].Pitch});
    Stop(note);
    return played;
}

std::vector<int> TTestHost::OutputsOfKey(int key) {
    std::vector<int> outputs;
    // A key is 100 cents, so key 60 plays at 6000.
    for (const TPlayed& played : Play(float(key * 100))) outputs.push_back(played.Output);
    return outputs;
}

std::string TTestHost::OutputName(int output) {
    std::vector<char> name(HostTextSize);
    Plug->QueryName(OutputNamesSection, output, 0, name.data());
    return name.data();
}

int64_t TTestHost::HostDispatch(int64_t, int32_t id, int64_t, int64_t value) {
    Messages.push_back(id);
    if (id == hmStatusText) StatusTexts.push_back(FromHandle<const char>(value));
    // An index past the end of the menu falls through to 0.
    if (id == hmGetMenuEntry && value < std::ssize(Menu)) return ToHandle(&Menu[value]);
    return id == hmGetMainWindow ? ApplicationWindow : 0;
}

int64_t TTestHost::HostVoiceQuery(int64_t tag, int64_t id, int64_t, int64_t) {
    // Passes the float's bits, not its value. Going through an unsigned type keeps the upper half
    // zero. Other queries get -1.
    return id == vmGetVelocity ? int64_t{std::bit_cast<uint32_t>(FromHandle<TNote>(tag)->Velocity)} : -1;
}

// Takes the lock that HostNotifyZones gives back, so the two calls must come in pairs on one
// thread.
void TTestHost::HostNotifyEdit() {
    VoiceLock.lock();
    ++EditDepth;
    ++EditCount;
}

void TTestHost::HostNotifyZones() {
    if (--EditDepth >= 0) VoiceLock.unlock();
}

int32_t TTestHost::HostPromptText(int32_t, int32_t, const char*, char* buffer, int32_t*) {
    // Keeps the text offered before an answer overwrites it.
    PromptedText = buffer;
    if (DuringPrompt) DuringPrompt();
    if (PromptAnswer) std::strncpy(buffer, PromptAnswer->c_str(), HostTextSize);
    return PromptAnswer.has_value();
}

int64_t TTestHost::HostStartOutVoice(TVoiceParams* params, int64_t output, int64_t outVoice) {
    if (output == RefusedOutput) return NoVoice;
    return ToHandle(&OutVoices.emplace_back(TOutVoice{params, int(output), outVoice}));
}

void TTestHost::HostEndOutVoice(int64_t tag) {
    OutVoices.remove_if([tag](const TOutVoice& voice) { return ToHandle(&voice) == tag; });
}

int64_t TTestHost::HostOutVoiceMessage(int64_t tag, int64_t, int64_t value, int64_t) {
    // Adding the output shows which voice answered: 5 sent to output 3 comes back as 8.
    return value + FromHandle<TOutVoice>(tag)->Output;
}

int TIdleHost::Play(TZestraPlug& plug, float cents, float velocity) {
    FVelocity = velocity;
    TVoiceParams params{{{.Level = 1, .Pitch = cents}, {.Level = 1, .Pitch = cents}}};
    FOutCount = 0;
    // Releases the note as soon as it has started; its output voices are ended afterwards, from
    // the handles gathered meanwhile.
    plug.ReleaseVoice(plug.StartVoice(&params, 1));
    for (int i = 0; i < FOutCount; ++i) plug.OutVoiceEnded(FOutVoices[i]);
    return FOutCount;
}

int64_t TIdleHost::HostVoiceQuery(int64_t, int64_t, int64_t, int64_t) {
    return std::bit_cast<uint32_t>(FVelocity);
}

int64_t TIdleHost::HostStartOutVoice(TVoiceParams* params, int64_t output, int64_t outVoice) {
    // One infinite or NaN value makes this false for all later notes too.
    AllFinite &= std::isfinite(params->Sets[0].Level) && std::isfinite(params->Sets[0].Pitch);
    FOutVoices[FOutCount++] = outVoice;
    return output;
}

} // namespace kestrin
