/*
 * Reads a .vstpreset file and feeds its chunks to a plug-in's component and controller.
 * LoadVSTPreset drives it: Read checks the header and fills the entry table, the class id is
 * compared, and then each Restore method looks up its chunk and hands the plug-in a read-only
 * window on it. The windows and the file reader share one TStream, which they do not own and which
 * must outlive them. Class ids are also turned to text and back here.
 */
#include "hosting/vst3/PresetFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kestrin::vst3 {

namespace {

// Six tags of four characters without separators, in the order of TPresetChunk. pcControllerState
// is 2, so its tag starts at character 8, "Cont". The pointer from PresetChunkId has no terminator
// after its tag; compare exactly four bytes.
constexpr char ChunkIds[] = "VST3CompContProgInfoList";
// The size of an entry in the file: 4 bytes of id, 8 of offset and 8 of size. TEntry may be padded
// in memory, so its fields are read one by one.
constexpr int64_t EntrySize = 20;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// 0 when any digit is not hexadecimal.
uint32_t ReadHex(std::string_view digits) {
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return 0;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31.
        // More than eight digits would push the first ones out.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// Copies raw bytes in the machine's own byte order, so T must be a plain value or array.
template <class T>
bool ReadExactly(TStream& stream, T& value) {
    return stream.Read(&value, sizeof value) == sizeof value;
}

} // namespace

const char* PresetChunkId(TPresetChunk chunk) {
    return ChunkIds + 4 * chunk;
}

bool FUID::FromString(std::string_view text) {
    // Every character a hex digit: a text with others is no class id, rather than one with zeros in their places.
    if (text.size() != 32 ||
        !std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    const uint32_t w1 = ReadHex(text.substr(0, 8));
    const uint32_t high = ReadHex(text.substr(8, 4)), low = ReadHex(text.substr(12, 4));
    // The two zero words are placeholders. The loop below overwrites bytes 8 to 15 in text order,
    // characters 16 and 17 going to byte 8.
    Id = TUID::FromWords(w1, high << 16 | low, 0, 0);
    for (int i = 0; i < 8; ++i) Id.Bytes[8 + i] = static_cast<uint8_t>(ReadHex(text.substr(16 + 2 * i, 2)));
    return true;
}

std::string FUID::ToString() const {
    static constexpr char Digits[] = "0123456789ABCDEF";
    // The first word and the two half-words after it are written from their highest byte down, the
    // rest as stored. Bytes 78 56 34 12 at the front thus read "12345678".
    const uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string text;
    for (uint8_t i : order) {
        text += Digits[Id.Bytes[i] >> 4];
        text += Digits[Id.Bytes[i] & 15];
    }
    return text;
}

// ---- The stream ----

TRef<TBStream> TBStream::Plain(TStream& stream) {
    return TRef<TBStream>::Adopt(new TBStream(stream, 0, 0, false));
}

TRef<TBStream> TBStream::Window(TStream& stream, int64_t offset, int64_t size) {
    return TRef<TBStream>::Adopt(new TBStream(stream, offset, size, true));
}

tresult TBStream::read(void* buffer, int32_t numBytes, int32_t* numRead) {
    if (numRead != nullptr) *numRead = 0;
    if (buffer == nullptr) return kInvalidArgument;
    // Cuts the request to what is left: at 90 of 100 bytes, a request for 20 reads 10 and still
    // answers kResultOk. At the end, or for a negative numBytes, nothing is read and that is no
    // error.
    const int64_t count = std::min<int64_t>(numBytes, Size() - FPosition);
    if (count <= 0) return kResultOk;
    // Seeks before every read because others may have moved the shared stream. FPosition counts
    // from the window's start, so FOffset is added.
    if (FStream->Seek(FOffset + FPosition, soBeginning) != FOffset + FPosition) return kResultFalse;
    const auto read = static_cast<int64_t>(FStream->Read(buffer, static_cast<size_t>(count)));
    FPosition += read;
    if (numRead != nullptr) *numRead = static_cast<int32_t>(read);
    return read == count ? kResultOk : kResultFalse;
}

tresult TBStream::write(void* buffer, int32_t numBytes, int32_t* numWritten) {
    if (numWritten != nullptr) *numWritten = 0;
    if (FWindow) return kNotImplemented;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    FStream->SetPosition(FPosition);
    const auto written = static_cast<int32_t>(FStream->Write(buffer, static_cast<size_t>(numBytes)));
    if (numWritten != nullptr) *numWritten = written;
    FPosition = FStream->Position();
    return kResultOk;
}

tresult TBStream::seek(int64_t pos, int32_t mode, int64_t* result) {
    const int64_t size = Size();
    // -1 marks an unknown mode; a real base is never negative.
    const int64_t base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? FPosition : mode == kIBSeekEnd ? size : -1;
    if (base < 0) return kInvalidArgument;
    int64_t target;
    if (__builtin_add_overflow(base, pos, &target)) target = pos < 0 ? 0 : size;
    // A target outside is moved to the nearest end and reported as success: from 90 of 100 bytes,
    // 20 forward lands on 100.
    FPosition = std::clamp<int64_t>(target, 0, size);
    if (result != nullptr) *result = FPosition;
    return kResultOk;
}

tresult TBStream::tell(int64_t* pos) {
    if (pos == nullptr) return kInvalidArgument;
    *pos = FPosition;
    return kResultOk;
}

// ---- The file ----

bool TVSTPresetFile::Read() {
    // Entries of an earlier read must not survive. A failure further down can leave part of the
    // new table, so use the entries only after true.
    FEntries.clear();
    TStream& stream = *FStream;
    const int64_t size = stream.Size();
    if (stream.Seek(0, soBeginning) != 0 || size < HeaderSize) return false;
    char tag[4];
    int32_t version;
    char classText[32];
    int64_t listOffset;
    if (!ReadExactly(stream, tag) || std::memcmp(tag, PresetChunkId(pcHeader), 4) != 0) return false;
    // The version is read only to step over it; no value is refused.
    if (!ReadExactly(stream, version) || !ReadExactly(stream, classText) || !ReadExactly(stream, listOffset))
        return false;
    // The list lies after the header, wholly inside the file, and so does every chunk that it names.
    if (listOffset < HeaderSize || listOffset > size - 8 || stream.Seek(listOffset, soBeginning) != listOffset)
        return false;
    // Cleared first because FromString leaves the id alone when the text is malformed, and an id
    // from an earlier read would then stand.
    FClassId = {};
    FClassId.FromString(std::string_view(classText, sizeof classText));

    int32_t count;
    if (!ReadExactly(stream, tag) || std::memcmp(tag, PresetChunkId(pcChunkList), 4) != 0) return false;
    if (!ReadExactly(stream, count) || count < 0) return false;
    // Entries past MaxEntries are ignored rather than making the file fail.
    const int wanted = std::min(count, MaxEntries);
    // Refuses a count that the rest of the file cannot hold: 105 bytes have room for 105 / 20 = 5
    // entries, so 6 fail.
    if ((size - stream.Position()) / EntrySize < wanted) return false;
    for (int i = 0; i < wanted; ++i) {
        TEntry entry;
        if (!ReadExactly(stream, entry.Id) || !ReadExactly(stream, entry.Offset) || !ReadExactly(stream, entry.Size))
            return false;
        // Subtracting instead of adding offset and size avoids overflow, and the offset test
        // before it keeps the difference from going negative. In a file of 1000 bytes, offset 900
        // allows a size of 100 but not 101.
        if (entry.Offset < 0 || entry.Size < 0 || entry.Offset > size || entry.Size > size - entry.Offset) return false;
        FEntries.push_back(entry);
    }
    return !FEntries.empty();
}

// The first of several entries with the same id wins. The pointer leads into FEntries and is good
// until the next Read.
const TVSTPresetFile::TEntry* TVSTPresetFile::FindEntry(TPresetChunk chunk) const {
    const auto found = std::find_if(FEntries.begin(), FEntries.end(),
                                    [&](const TEntry& e) { return std::memcmp(e.Id, PresetChunkId(chunk), 4) == 0; });
    return found != FEntries.end() ? &*found : nullptr;
}

template <class TCall>
bool TVSTPresetFile::Restore(TPresetChunk chunk, TCall call) {
    const TEntry* entry = FindEntry(chunk);
    if (entry == nullptr) return false;
    // Every call gets a new window at position 0, so the component's chunk can be read once by the
    // component and again by the controller.
    TRef<TBStream> window = TBStream::Window(*FStream, entry->Offset, entry->Size);
    const tresult result = PluginCall("setState", [&] { return call(window.Get()); });
    // A plug-in that does not implement the call has nothing to restore, so that counts as
    // success.
    return result == kResultOk || result == kNotImplemented;
}

bool TVSTPresetFile::RestoreComponentState(IComponent& component) {
    return Restore(pcComponentState, [&](IBStream* s) { return component.setState(s); });
}

bool TVSTPresetFile::RestoreControllerComponentState(IEditController& controller) {
    return Restore(pcComponentState, [&](IBStream* s) { return controller.setComponentState(s); });
}

bool TVSTPresetFile::RestoreControllerState(IEditController& controller) {
    return Restore(pcControllerState, [&](IBStream* s) { return controller.setState(s); });
}

bool LoadVSTPreset(TStream& stream, const TUID& classId, IComponent& component, IEditController* controller) {
    TVSTPresetFile file(stream);
    // The class is compared before any state is passed on, so a preset of another class leaves the
    // plug-in untouched. Later failures undo nothing: the component keeps its new state if the
    // controller then refuses.
    if (!file.Read() || !file.ClassId().IsEqual(classId) || !file.RestoreComponentState(component)) return false;
    if (controller == nullptr) return true;
    if (!file.RestoreControllerComponentState(*controller)) return false;
    return file.FindEntry(pcControllerState) == nullptr || file.RestoreControllerState(*controller);
}

} // namespace kestrin::vst3
