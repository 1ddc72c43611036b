#pragma once

// The published VST3 preset file (.vstpreset), read only, and the stream through which its chunks reach a plug-in.

#include "base/Stream.h"
#include "base/Text.h"
#include "hosting/vst3/RefCounted.h"

#include <vector>

namespace kestrin::vst3 {

/// A class id with its text form: 32 hexadecimal digits, the four words written out.
struct FUID {
    TUID Id;

    /// False, leaving the id, unless the text has 32 characters. A group that is not hexadecimal gives 0.
    bool FromString(std::string_view text);
    std::string ToString() const;
    bool IsEqual(const TUID& other) const { return Id == other; }
};

/// An IBStream over a TStream: the whole stream, or read-only a window of it.
class TBStream final : public TRefCounted<IBStream, IBStream_iid> {
public:
    static TRef<TBStream> Plain(TStream& stream);
    static TRef<TBStream> Window(TStream& stream, int64_t offset, int64_t size);

    tresult read(void* buffer, int32_t numBytes, int32_t* numRead) override;
    tresult write(void* buffer, int32_t numBytes, int32_t* numWritten) override;
    /// Clamped to the window.
    tresult seek(int64_t pos, int32_t mode, int64_t* result) override;
    tresult tell(int64_t* pos) override;

private:
    TBStream(TStream& stream, int64_t offset, int64_t size, bool window)
        : FStream(&stream), FOffset(offset), FSize(size), FWindow(window) {}
    int64_t Size() const { return FWindow ? FSize : FStream->Size(); }

    TStream* FStream;
    int64_t FOffset;
    int64_t FSize;
    int64_t FPosition = 0;
    bool FWindow;
};

/// The chunk ids, by index.
enum TPresetChunk { pcHeader, pcComponentState, pcControllerState, pcProgramData, pcMetaInfo, pcChunkList };

/// A preset file, read whole and checked before anything of it is used.
class TVSTPresetFile {
public:
    static constexpr int MaxEntries = 128;
    static constexpr int64_t HeaderSize = 48;

    struct TEntry {
        char Id[4];
        int64_t Offset;
        int64_t Size;
    };

    explicit TVSTPresetFile(TStream& stream) : FStream(&stream) {}

    /// False for a file that is cut short, has wrong tags, or whose list or chunks lie outside it.
    bool Read();
    /// Null when the file has no such chunk.
    const TEntry* FindEntry(TPresetChunk chunk) const;
    const FUID& ClassId() const { return FClassId; }
    const std::vector<TEntry>& Entries() const { return FEntries; }

    bool RestoreComponentState(IComponent& component);
    bool RestoreControllerComponentState(IEditController& controller);
    bool RestoreControllerState(IEditController& controller);

private:
    template <class TCall>
    bool Restore(TPresetChunk chunk, TCall call);

    TStream* FStream;
    FUID FClassId;
    std::vector<TEntry> FEntries;
};

/// Applies a preset file to a plug-in of that class: the component's state, and with a controller also the
/// controller's copy of it and the controller's own state when the file has one. False at the first step that fails.
bool LoadVSTPreset(TStream& stream, const TUID& classId, IComponent& component, IEditController* controller);

/// The four characters of a chunk id.
const char* PresetChunkId(TPresetChunk chunk);

} // namespace kestrin::vst3
