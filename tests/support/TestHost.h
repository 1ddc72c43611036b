#pragma once

#include "plugin/frame/ZestraPlug.h"

#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {

/// What one output was given.
struct TPlayed {
    int Output;
    float Level;
    float Pitch;
};

/// A host that writes down what its plug-in does. Like a real one it keeps notes out of edit brackets.
class TTestHost : public THostInterface {
public:
    struct TNote {
        TVoiceParams Params;
        float Velocity;
        int64_t Handle = NoVoice;
        int TimesHandedBack = 0;
    };
    struct TOutVoice {
        const TVoiceParams* Params;
        int Output;
        int64_t Handle;
        bool Released = false;
    };

    virtual ~TTestHost() = default;

    /// The note stays in `Notes` until `Stop`.
    TNote& Start(float cents, float level = 1, float velocity = 1);
    /// Releases the note and ends its output voices.
    void Stop(TNote& note);
    /// A note's whole life; answers where it went. Any thread.
    std::vector<TPlayed> Play(float cents, float level = 1, float velocity = 1);
    std::vector<int> OutputsOfKey(int key);
    std::string OutputName(int output);

    TZestraPlug* Plug = nullptr;
    std::list<TNote> Notes;
    std::list<TOutVoice> OutVoices;
    std::vector<int> Messages;
    std::vector<std::string> StatusTexts;
    std::string Hint;
    int EditDepth = 0;
    int EditCount = 0;
    int RefusedOutput = -1;
    /// What the user types at a prompt; nothing cancels it.
    std::optional<std::string> PromptAnswer;
    std::string PromptedText;
    /// Runs while the prompt is open.
    std::function<void()> DuringPrompt;
    std::vector<THostMenuEntry> Menu;
    std::recursive_mutex VoiceLock;

    int64_t HostDispatch(int64_t tag, int32_t id, int64_t index, int64_t value) override;
    void HostShowHint(int64_t, const char* text) override { Hint = text; }
    void HostVoiceDone(int64_t tag, int64_t) override { ++FromHandle<TNote>(tag)->TimesHandedBack; }
    int64_t HostVoiceQuery(int64_t tag, int64_t id, int64_t value, int64_t flags) override;
    void HostNotifyEdit() override;
    void HostNotifyZones() override;
    int32_t HostPromptText(int32_t x, int32_t y, const char* caption, char* buffer, int32_t* color) override;
    int64_t HostStartOutVoice(TVoiceParams* params, int64_t output, int64_t outVoice) override;
    void HostReleaseOutVoice(int64_t tag) override { FromHandle<TOutVoice>(tag)->Released = true; }
    void HostEndOutVoice(int64_t tag) override;
    int64_t HostOutVoiceMessage(int64_t tag, int64_t, int64_t value, int64_t) override;
};

/// A host that does as little as it can and allocates nothing, for measuring the plug-in alone.
class TIdleHost final : public THostInterface {
public:
    /// A note's whole life. Answers the number of its output voices.
    int Play(TZestraPlug& plug, float cents, float velocity = 0.7f);

    int64_t HostDispatch(int64_t, int32_t, int64_t, int64_t) override { return 0; }
    void HostShowHint(int64_t, const char*) override {}
    void HostVoiceDone(int64_t, int64_t) override {}
    int64_t HostVoiceQuery(int64_t, int64_t, int64_t, int64_t) override;
    void HostNotifyEdit() override {}
    void HostNotifyZones() override {}
    int32_t HostPromptText(int32_t, int32_t, const char*, char*, int32_t*) override { return 0; }
    int64_t HostStartOutVoice(TVoiceParams* params, int64_t output, int64_t outVoice) override;
    void HostReleaseOutVoice(int64_t) override {}
    void HostEndOutVoice(int64_t) override {}
    int64_t HostOutVoiceMessage(int64_t, int64_t, int64_t, int64_t) override { return 0; }

    /// No output voice so far had a level or a pitch that was not finite.
    bool AllFinite = true;

private:
    int64_t FOutVoices[16] = {};
    float FVelocity = 0;
    int FOutCount = 0;
};

struct TDisposePlug {
    void operator()(TZestraPlug* plug) const { plug->DisposePlugin(); }
};

} // namespace kestrin
