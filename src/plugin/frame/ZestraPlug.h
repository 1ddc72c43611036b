#pragma once

// The plug-in's side of the binary interface. The layout is fixed.

#include "plugin/frame/HostInterface.h"

struct IStream;

namespace kestrin {

#pragma pack(push, 4)
struct TPlugInfo {
    int32_t InterfaceVersion;
    const char* LongName;
    const char* ShortName;
    uint32_t Flags; ///< For the host alone.
    int32_t ParamCount;
    int32_t DefaultPolyphony;
    int32_t OutControllerCount;
    int32_t OutVoiceCount;
};
#pragma pack(pop)
static_assert(sizeof(TPlugInfo) == 40 && offsetof(TPlugInfo, LongName) == 4 && offsetof(TPlugInfo, Flags) == 20);

/// What the host sends through `HandleHostMessage`.
enum TPlugMessage : int32_t {
    pmShowEditor = 0,       ///< Value: the parent window, or 0 to hide.
    pmGetEditorLimits = 5,  ///< Index: a `TSizeLimits`; value: a `TSizeSteps`.
    pmNavigate = 23,        ///< Index: the command; value: its amount. Answers 1 when a popup menu took it.
    pmGetEditorPicture = 35 ///< Value: a `TEditorPicture`.
};

/// The section of `QueryName` that names the outputs.
inline constexpr int32_t OutputNamesSection = 9;

struct TSizeLimits {
    int32_t MinWidth, MinHeight, MaxWidth, MaxHeight;
};

struct TSizeSteps {
    int32_t Untouched;
    int32_t ExtraSize;
};

struct TEditorPicture {
    uint8_t* Pixels; ///< `Height` rows of `Width` blue, green and red bytes, bottom row first, no padding.
    int32_t MaxWidth;
    int32_t MaxHeight;
    int32_t Unused;
    int32_t Width; ///< 0 until the picture is drawn.
    int32_t Height;
};
static_assert(offsetof(TEditorPicture, Width) == 20);

/// The object that the host holds. The order of the virtual operations is the interface, so it has no virtual
/// destructor. No exception may leave any of them.
class TZestraPlug {
public:
    /// Frees the plug-in, and with it every handle that it gave out.
    virtual void DisposePlugin() noexcept = 0;
    virtual int64_t HandleHostMessage(int32_t id, int64_t index, int64_t value) noexcept = 0;
    virtual void HostHook2() noexcept {}
    virtual void StreamState(IStream* /*stream*/, int32_t /*save*/) noexcept {}
    virtual void QueryName(int32_t /*section*/, int32_t /*index*/, int64_t /*value*/, char* /*buffer*/) noexcept {}
    virtual int64_t NotifyHostEvent(int32_t /*id*/, int64_t /*value*/) noexcept { return 0; }
    virtual int32_t AdjustParam(int32_t /*index*/, int32_t value) noexcept { return value; }
    // The hooks answer 0, in case the host looks at the result.
    virtual int64_t HostHook7() noexcept { return 0; }
    virtual int64_t HostHook8() noexcept { return 0; }
    /// Answers the voice's handle, or `NoVoice`. The host keeps `params` valid while the voice lives.
    virtual int64_t StartVoice(TVoiceParams* /*params*/, int64_t /*hostVoiceTag*/) noexcept { return NoVoice; }
    virtual void ReleaseVoice(int64_t /*voice*/) noexcept {}
    virtual void EndVoice(int64_t /*voice*/) noexcept {}
    virtual int64_t VoiceMessage(int64_t /*voice*/, int64_t /*id*/, int64_t /*value*/, int64_t /*flags*/) noexcept {
        return 0;
    }
    virtual int64_t HostHook13() noexcept { return 0; }
    /// The host has changed the parameters of sounding voices.
    virtual void RefreshOutVoices() noexcept {}
    virtual int64_t HostHook15() noexcept { return 0; }
    virtual int64_t HostHook16() noexcept { return 0; }
    virtual int64_t HostHook17() noexcept { return 0; }
    /// Answers 32 bits, zero-extended.
    virtual int64_t OutVoiceMessage(int64_t /*outVoice*/, int32_t /*id*/, int64_t /*value*/,
                                    int64_t /*flags*/) noexcept {
        return 0;
    }
    virtual void OutVoiceEnded(int64_t /*outVoice*/) noexcept {}

    int64_t HostTag = 0;
    const TPlugInfo* Info = nullptr;
    intptr_t EditorHandle = 0; ///< 0 until the editor is first shown.
    uint8_t FurtherFields[136] = {};

protected:
    ~TZestraPlug() = default;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TZestraPlug, HostTag) == 8 && offsetof(TZestraPlug, Info) == 16 &&
              offsetof(TZestraPlug, EditorHandle) == 24 && sizeof(TZestraPlug) == 168);
#pragma GCC diagnostic pop

} // namespace kestrin
