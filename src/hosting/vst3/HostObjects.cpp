/*
 * Serves the calls that a hosted plug-in makes on its host. State passes through a stream in
 * memory, messages carry typed attributes, and edits, restarts and program changes go on to
 * TVST3Plugin. The attribute list keeps its entries in a string list under their ids; setters and
 * getters alike go through Find, so one id has one value of one kind at a time. The host parts
 * hold a plain pointer to the plug-in object, which Detach clears, so they test it before each
 * use.
 */
#include "hosting/vst3/HostObjects.h"

#include "hosting/vst3/VST3Plugin.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kestrin::vst3 {

// ---- The stream ----

tresult TVST3BStream::read(void* buffer, int32_t numBytes, int32_t* numRead) {
    if (numRead != nullptr) *numRead = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    const size_t read = FMemory.Read(buffer, static_cast<size_t>(numBytes));
    // The count fits in 32 bits because no more than numBytes were asked for. A short read still
    // answers kResultOk, so a caller learns of it only through numRead.
    if (numRead != nullptr) *numRead = static_cast<int32_t>(read);
    return kResultOk;
}

tresult TVST3BStream::write(void* buffer, int32_t numBytes, int32_t* numWritten) {
    if (numWritten != nullptr) *numWritten = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    // Growing the memory can throw, and the exception must not pass into the plug-in that called.
    // It becomes a result code, with numWritten still 0.
    try {
        const size_t written = FMemory.Write(buffer, static_cast<size_t>(numBytes));
        if (numWritten != nullptr) *numWritten = static_cast<int32_t>(written);
        return kResultOk;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (const std::length_error&) {
        return kOutOfMemory;
    }
}

tresult TVST3BStream::seek(int64_t pos, int32_t mode, int64_t* result) {
    const TSeekOrigin origin = mode == kIBSeekSet ? soBeginning : mode == kIBSeekCur ? soCurrent : soEnd;
    const int64_t before = FMemory.Position();
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? before : FMemory.Size();
    tresult answer = kResultOk;
    int64_t target;
    // The mode is tested first, since base means nothing for an unknown one. With 100 bytes,
    // kIBSeekEnd and -120 give a target of -20, which is refused.
    if (mode < kIBSeekSet || mode > kIBSeekEnd || __builtin_add_overflow(base, pos, &target) || target < 0)
        answer = kInvalidArgument;
    else
        FMemory.SetPosition(target);
    // Filled in after a refusal too, with the position that still holds.
    if (result != nullptr) *result = FMemory.Position();
    return answer;
}

tresult TVST3BStream::tell(int64_t* pos) {
    if (pos == nullptr) return kInvalidArgument;
    *pos = FMemory.Position();
    return kResultOk;
}

// ---- Attributes ----

TVST3AttributeList::~TVST3AttributeList() {
    // The entries belong to this class, not to the string list, so they are freed here, or in Find
    // when one is replaced.
    for (int i = 0; i < FEntries.Count(); ++i) FEntries.Object(i)->Free();
}

TVST3AttributeList::TEntry* TVST3AttributeList::Find(const char* id, TKind kind, bool replace) {
    const int line = FEntries.Find(FromLatin1(id));
    if (line < 0) return nullptr;
    auto* entry = static_cast<TEntry*>(FEntries.Object(line));
    if (entry->Kind == kind) return entry;
    // Only setters replace. A getter that asks for the wrong kind must leave the stored value
    // alone, so it just gets null.
    if (replace) {
        entry->Free();
        FEntries.Delete(line);
    }
    return nullptr;
}

TVST3AttributeList::TEntry& TVST3AttributeList::Need(const char* id, TKind kind) {
    if (TEntry* entry = Find(id, kind, true)) return *entry;
    auto made = kestrin::Make<TEntry>();
    made->Kind = kind;
    // The list takes the bare pointer while made still owns the entry, so an exception in adding
    // it frees it. Only then is ownership let go.
    FEntries.AddSortedObject(FromLatin1(id), made.get());
    return *made.release();
}

tresult TVST3AttributeList::setInt(const char* id, int64_t value) {
    if (id == nullptr || *id == 0) return kInvalidArgument;
    Need(id, akInteger).Integer = value;
    return kResultOk;
}

tresult TVST3AttributeList::getInt(const char* id, int64_t* value) {
    TEntry* entry = id != nullptr ? Find(id, akInteger, false) : nullptr;
    if (entry == nullptr || value == nullptr) return kResultFalse;
    *value = entry->Integer;
    return kResultOk;
}

tresult TVST3AttributeList::setFloat(const char* id, double value) {
    if (id == nullptr || *id == 0) return kInvalidArgument;
    Need(id, akFloat).Float = value;
    return kResultOk;
}

tresult TVST3AttributeList::getFloat(const char* id, double* value) {
    TEntry* entry = id != nullptr ? Find(id, akFloat, false) : nullptr;
    if (entry == nullptr || value == nullptr) return kResultFalse;
    *value = entry->Float;
    return kResultOk;
}

tresult TVST3AttributeList::setString(const char* id, const char16* text) {
    if (id == nullptr || *id == 0) return kInvalidArgument;
    // Null text is stored as an empty string, so the id exists afterwards and getString succeeds
    // for it.
    Need(id, akString).Text = text != nullptr ? std::u16string(text) : std::u16string();
    return kResultOk;
}

tresult TVST3AttributeList::getString(const char* id, char16* text, uint32_t sizeInBytes) {
    TEntry* entry = id != nullptr ? Find(id, akString, false) : nullptr;
    if (entry == nullptr || text == nullptr || sizeInBytes < sizeof(char16)) return kResultFalse;
    // The size is in bytes, the room in characters without the terminator. For 9 bytes that is 9 /
    // 2 - 1 = 3, so "Hello" comes out as "Hel" and a zero.
    const size_t room = sizeInBytes / sizeof(char16) - 1;
    const size_t count = std::min(room, entry->Text.size());
    // Zeroes the terminator and the unused tail before the copy, which writes at most room
    // characters and so leaves the last zero standing.
    std::fill_n(text, room + 1, u'\0');
    std::copy_n(entry->Text.begin(), count, text);
    return kResultOk;
}

tresult TVST3AttributeList::setBinary(const char* id, const void* data, uint32_t size) {
    // Null data is allowed only with size 0, which stores an empty block.
    if (id == nullptr || *id == 0 || (data == nullptr && size != 0)) return kInvalidArgument;
    TBytes& bytes = Need(id, akBinary).Binary;
    const auto* from = static_cast<const uint8_t*>(data);
    bytes.assign(from, from + size);
    return kResultOk;
}

// The pointer handed out leads into the entry itself. It holds only until that id is set again or
// the list is freed.
tresult TVST3AttributeList::getBinary(const char* id, const void** data, uint32_t* size) {
    TEntry* entry = id != nullptr ? Find(id, akBinary, false) : nullptr;
    if (entry == nullptr || data == nullptr || size == nullptr) return kResultFalse;
    *data = entry->Binary.data();
    *size = static_cast<uint32_t>(entry->Binary.size());
    return kResultOk;
}

// ---- The host's own objects ----

template <class TInterface, const TUID& InterfaceId>
tresult THostPart<TInterface, InterfaceId>::queryInterface(const uint8_t* iid, void** obj) {
    // While attached, the plug-in object decides, which lets one part lead to the others. After
    // Detach the part still answers for FUnknown and its own interface.
    if (FPlugin != nullptr) return FPlugin->QueryHostInterface(iid, obj);
    return TRefCounted<TInterface, InterfaceId>::queryInterface(iid, obj);
}

// The member template is defined in this source file, so each interface that a part is built on
// needs its instantiation here, or linking fails.
template class THostPart<IHostApplication, IHostApplication_iid>;
template class THostPart<IComponentHandler, IComponentHandler_iid>;
template class THostPart<IUnitHandler, IUnitHandler_iid>;
template class THostPart<IComponentHandler3, IComponentHandler3_iid>;
template class THostPart<IHostCommandHandler, IHostCommandHandler_iid>;

tresult TVST3HostInstance::getName(char16* out) {
    if (out == nullptr) return kInvalidArgument;
    // Writes all 128 characters of a VST3 name, so the caller's buffer must have room for that
    // many.
    std::fill_n(out, 128, u'\0');
    return kResultOk;
}

tresult TVST3HostInstance::createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (!SameId(cid, IMessage_iid)) return kResultFalse;
    TRef<TVST3Message> message = TVST3Message::Make();
    // Make gives one reference and a successful query adds another. The local one is dropped on
    // return, leaving the caller's; when the query fails, that drop frees the message.
    const tresult answer = message->queryInterface(iid != nullptr ? iid : cid, obj);
    return answer;
}

tresult TVST3ComponentHandler::performEdit(ParamID id, ParamValue value) {
    // An edit that comes before Enable or after Detach is dropped, yet the plug-in is still told
    // kResultOk.
    if (FEnabled && FPlugin != nullptr) FPlugin->PerformEdit(id, value);
    return kResultOk;
}

tresult TVST3ComponentHandler::restartComponent(int32_t flags) {
    if (FEnabled && FPlugin != nullptr) FPlugin->RestartComponent(flags);
    return kResultOk;
}

tresult TVST3UnitHandler::notifyProgramListChange(ProgramListID, int32_t) {
    // The list id and index are ignored: whatever changed, ReadPrograms is called.
    if (FPlugin != nullptr) FPlugin->ReadPrograms();
    return kResultOk;
}

} // namespace kestrin::vst3
