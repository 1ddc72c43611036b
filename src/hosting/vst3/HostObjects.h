#pragma once

// The objects that the host hands to a hosted VST3 plug-in so that it can call back, and the stream and message that
// carry its state and its component's talk with its controller.

#include "base/AbcStringlist.h"
#include "base/Stream.h"
#include "hosting/vst3/RefCounted.h"

#include <string>

namespace kestrin {

class TVST3Plugin;

namespace vst3 {

/// A stream in memory, for every state transfer. The host reaches its bytes directly.
class TVST3BStream final : public TRefCounted<IBStream, IBStream_iid> {
public:
    static TRef<TVST3BStream> Make() { return TRef<TVST3BStream>::Adopt(new TVST3BStream); }

    tresult read(void* buffer, int32_t numBytes, int32_t* numRead) override;
    tresult write(void* buffer, int32_t numBytes, int32_t* numWritten) override;
    /// A place before the start is refused and leaves the position.
    tresult seek(int64_t pos, int32_t mode, int64_t* result) override;
    tresult tell(int64_t* pos) override;

    TMemoryStream& Memory() { return FMemory; }

private:
    TVST3BStream() = default;
    TMemoryStream FMemory;
};

/// Attributes of a message by their exact ids.
class TVST3AttributeList final : public TRefCounted<IAttributeList, IAttributeList_iid> {
public:
    static TRef<TVST3AttributeList> Make() { return TRef<TVST3AttributeList>::Adopt(new TVST3AttributeList); }

    tresult setInt(const char* id, int64_t value) override;
    tresult getInt(const char* id, int64_t* value) override;
    tresult setFloat(const char* id, double value) override;
    tresult getFloat(const char* id, double* value) override;
    tresult setString(const char* id, const char16* text) override;
    /// The text is cut to the buffer and always terminated.
    tresult getString(const char* id, char16* text, uint32_t sizeInBytes) override;
    tresult setBinary(const char* id, const void* data, uint32_t size) override;
    /// The list keeps the bytes.
    tresult getBinary(const char* id, const void** data, uint32_t* size) override;

    int Count() const { return FEntries.Count(); }

private:
    enum TKind : uint8_t { akInteger, akFloat, akString, akBinary };
    struct TEntry : TObject {
        TKind Kind = akInteger;
        int64_t Integer = 0;
        double Float = 0;
        std::u16string Text;
        TBytes Binary;
    };

    TVST3AttributeList() = default;
    ~TVST3AttributeList() override;
    /// The entry of that kind; one of another kind is replaced when `replace`, else ignored.
    TEntry* Find(const char* id, TKind kind, bool replace);
    TEntry& Need(const char* id, TKind kind);

    TAbcStringlist FEntries{false, false};
};

/// A message between a plug-in's component and its controller.
class TVST3Message final : public TRefCounted<IMessage, IMessage_iid> {
public:
    static TRef<TVST3Message> Make() { return TRef<TVST3Message>::Adopt(new TVST3Message); }

    const char* getMessageID() override { return FId.c_str(); }
    void setMessageID(const char* id) override { FId = id != nullptr ? id : ""; }
    /// Borrowed: no reference is added.
    IAttributeList* getAttributes() override { return FAttributes.Get(); }

private:
    TVST3Message() = default;
    std::string FId;
    TRef<TVST3AttributeList> FAttributes = TVST3AttributeList::Make();
};

/// The base of the objects that answer for the host as a whole: any of them hands out any of the host's interfaces.
template <class TInterface, const TUID& InterfaceId>
class THostPart : public TRefCounted<TInterface, InterfaceId> {
public:
    tresult queryInterface(const uint8_t* iid, void** obj) override;

    /// The plug-in is gone. A hosted plug-in may hold its host's objects for longer than the plug-in object lives.
    void Detach() { FPlugin = nullptr; }

protected:
    explicit THostPart(TVST3Plugin& plugin) : FPlugin(&plugin) {}
    TVST3Plugin* FPlugin;
};

class TVST3HostInstance final : public THostPart<IHostApplication, IHostApplication_iid> {
public:
    explicit TVST3HostInstance(TVST3Plugin& plugin) : THostPart(plugin) {}

    /// The host's name, which stays empty.
    tresult getName(char16* out) override;
    /// Makes messages, and nothing else.
    tresult createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) override;
};

/// Answers nothing until the plug-in has loaded.
class TVST3ComponentHandler final : public THostPart<IComponentHandler, IComponentHandler_iid> {
public:
    explicit TVST3ComponentHandler(TVST3Plugin& plugin) : THostPart(plugin) {}

    tresult beginEdit(ParamID) override { return kResultOk; }
    tresult performEdit(ParamID id, ParamValue value) override;
    tresult endEdit(ParamID) override { return kResultOk; }
    tresult restartComponent(int32_t flags) override;

    void Enable() { FEnabled = true; }

private:
    bool FEnabled = false;
};

class TVST3UnitHandler final : public THostPart<IUnitHandler, IUnitHandler_iid> {
public:
    explicit TVST3UnitHandler(TVST3Plugin& plugin) : THostPart(plugin) {}

    tresult notifyUnitSelection(UnitID) override { return kResultOk; }
    tresult notifyProgramListChange(ProgramListID listId, int32_t programIndex) override;
};

} // namespace vst3
} // namespace kestrin
