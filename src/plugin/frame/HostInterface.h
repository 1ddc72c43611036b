#pragma once

// The host's side of the binary interface: its object, its messages and the records that cross. The layout is fixed.
// Texts are zero-terminated UTF-8.

#include <cstddef>
#include <cstdint>

namespace kestrin {

/// A voice's handle or tag when there is no voice.
inline constexpr int64_t NoVoice = -1;

/// The interface carries pointers in 64-bit integers.
inline int64_t ToHandle(const void* pointer) {
    return reinterpret_cast<intptr_t>(pointer);
}
template <class T>
T* FromHandle(int64_t handle) {
    return reinterpret_cast<T*>(static_cast<intptr_t>(handle));
}

struct TVoiceLevels {
    float Carried0; ///< The carried values mean something only to the host.
    float Level;
    float Pitch; ///< In cents.
    float Carried3;
    float Carried4;
};

/// A note's key is the pitch of the first set.
struct TVoiceParams {
    TVoiceLevels Sets[2];
};
static_assert(sizeof(TVoiceParams) == 40);

enum THostMenuFlag : int32_t { hmfDisabled = 1, hmfChecked = 2 };

struct THostMenuEntry {
    const char* Caption;
    int32_t Flags;
};

/// What the plug-in sends through `HostDispatch`.
enum THostMessage : int32_t {
    hmMenuChoice = 0,   ///< Index: the menu; value: the entry.
    hmNamesChanged = 3, ///< Value: the section of `QueryName`.
    hmCreating = 13,
    hmGetMenuEntry = 18, ///< Index: the menu; value: the entry. Answers a `THostMenuEntry`, or null after the last.
    hmStatusText = 22,   ///< Value: the text.
    hmGetHostText = 29,
    hmCreated = 33, ///< Value: 1.
    hmGetMainWindow = 46,
    hmIdle = 59,
    hmGetPathManager = 71,
    hmSideInputs = 72,
    hmSideOutputs = 73
};

/// What is asked of a voice.
enum TVoiceMessage : int32_t {
    vmGetVelocity = 3, ///< Answers the bits of a float.
    vmGetNoteInfo = 7  ///< Value: a record that begins like `TNoteInfo`.
};

struct TNoteInfo {
    uint8_t Carried[8];
    float Velocity;
};

/// The host's text buffers hold this much, with the zero.
inline constexpr size_t HostTextSize = 256;

/// The host object. The order of the virtual operations is the interface, so it has no virtual destructor; the
/// numbered ones only keep the others in their slots.
class THostInterface {
public:
    virtual int64_t HostDispatch(int64_t tag, int32_t id, int64_t index, int64_t value) = 0;
    virtual void Slot1() {}
    virtual void HostShowHint(int64_t tag, const char* text) = 0;
    virtual void Slot3() {}
    virtual void Slot4() {}
    /// Hands a voice back to the host.
    virtual void HostVoiceDone(int64_t hostVoiceTag, int64_t zero) = 0;
    virtual int64_t HostVoiceQuery(int64_t hostVoiceTag, int64_t id, int64_t value, int64_t flags) = 0;
    /// Between these two the host makes no voice call. They nest, like a recursive lock.
    virtual void HostNotifyEdit() = 0;
    virtual void HostNotifyZones() = 0;
    virtual void Slot9() {}
    virtual void Slot10() {}
    virtual void Slot11() {}
    virtual void Slot12() {}
    virtual void Slot13() {}
    virtual void Slot14() {}
    virtual void Slot15() {}
    virtual void Slot16() {}
    virtual void Slot17() {}
    virtual void Slot18() {}
    virtual void Slot19() {}
    virtual void Slot20() {}
    virtual void Slot21() {}
    virtual void Slot22() {}
    virtual void Slot23() {}
    virtual void Slot24() {}
    virtual void Slot25() {}
    virtual void Slot26() {}
    /// Lets the user edit the `HostTextSize` bytes of `buffer`; nonzero when the user confirmed.
    virtual int32_t HostPromptText(int32_t x, int32_t y, const char* caption, char* buffer, int32_t* color) = 0;
    virtual void Slot28() {}
    virtual void Slot29() {}
    virtual void Slot30() {}
    virtual void Slot31() {}
    virtual void Slot32() {}
    virtual void Slot33() {}
    virtual void Slot34() {}
    virtual void Slot35() {}
    virtual void Slot36() {}
    virtual void Slot37() {}
    /// Answers the host's tag of the new voice, or `NoVoice`. The host reads `params` for as long as it sounds.
    virtual int64_t HostStartOutVoice(TVoiceParams* params, int64_t output, int64_t outVoice) = 0;
    virtual void HostReleaseOutVoice(int64_t hostTag) = 0;
    virtual void HostEndOutVoice(int64_t hostTag) = 0;
    virtual int64_t HostOutVoiceMessage(int64_t hostTag, int64_t id, int64_t value, int64_t flags) = 0;

    int64_t Reserved = 0;
    intptr_t ApplicationWindow = 0;

protected:
    ~THostInterface() = default;
};
static_assert(sizeof(THostInterface) == 24);

} // namespace kestrin
