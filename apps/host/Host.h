#pragma once

#include "Options.h"
#include "base/Delegate.h"
#include "base/SharedLibrary.h"
#include "base/Stream.h"
#include "base/windows/Win32.h"
#include "plugin/frame/ZestraPlug.h"

#include <list>
#include <mutex>

namespace kestrin {

/// An output voice as the user reads it.
struct TVoiceRow {
    TString Zone;
    TString Key;
    TString Level;
};

/// 24-bit pixels as the plug-in draws them: blue first, bottom row first, no padding.
struct TPicture {
    TPoint Size;
    TBytes Pixels;
};

/// One instance of the plug-in and the host object that it talks to. Failures throw EError with a message for the user.
class THost final : private THostInterface {
public:
    TDelegate<void(TStringView text)> OnHint;
    /// The output voices, or the names of their zones, have changed.
    TDelegate<void()> OnVoicesChanged;

    /// `mainWindow` may be null.
    THost(const TString& libraryFile, HWND mainWindow);
    ~THost();
    THost(const THost&) = delete;
    THost& operator=(const THost&) = delete;

    TString PlugName() const;

    void NoteOn(TNote note);
    void NoteOff(int key);
    void AllNotesOff();
    std::vector<TVoiceRow> Voices() const;

    /// False when the plug-in did not take it.
    bool LoadState(TByteView state);
    void LoadStateFile(const TString& fileName);
    void SaveStateFile(const TString& fileName);

    /// Has the editor placed in the window, or with null taken back. Returns its window: null when there is no editor.
    HWND ShowEditor(HWND parent);
    /// Nothing when the plug-in does not say.
    std::optional<TSizeLimits> EditorLimits() const;
    /// Nothing without an editor that has been shown.
    std::optional<TPicture> EditorPicture() const;

private:
    struct TInVoice {
        TNote Note;
        TVoiceParams Params;
        int64_t Handle = NoVoice;
    };
    struct TOutVoice {
        const TVoiceParams* Params;
        int Output;
        int64_t Handle;
        bool Released = false;
    };

    int64_t HostDispatch(int64_t tag, int32_t id, int64_t index, int64_t value) override;
    void HostShowHint(int64_t tag, const char* text) override;
    void HostVoiceDone(int64_t hostVoiceTag, int64_t) override;
    int64_t HostVoiceQuery(int64_t hostVoiceTag, int64_t id, int64_t value, int64_t flags) override;
    void HostNotifyEdit() override { FVoiceLock.lock(); }
    void HostNotifyZones() override { FVoiceLock.unlock(); }
    int32_t HostPromptText(int32_t x, int32_t y, const char* caption, char* buffer, int32_t* color) override;
    int64_t HostStartOutVoice(TVoiceParams* params, int64_t output, int64_t outVoice) override;
    void HostReleaseOutVoice(int64_t hostTag) override;
    void HostEndOutVoice(int64_t hostTag) override;
    int64_t HostOutVoiceMessage(int64_t, int64_t, int64_t, int64_t) override { return 0; }

    void EndReleasedVoices();
    TString OutputName(int output) const;

    TSharedLibrary FLibrary;
    TZestraPlug* FPlug = nullptr;
    std::recursive_mutex FVoiceLock;
    // Lists, because a voice's address is its tag.
    std::list<TInVoice> FInVoices;
    std::list<TOutVoice> FOutVoices;
    bool FNamesChanged = false;
};

} // namespace kestrin
