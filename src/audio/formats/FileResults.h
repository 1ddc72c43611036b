#pragma once

namespace kestrin {

/// What loaders and savers answer. After a failed load the sample holds nothing that should be used.
enum TFileResult : int {
    FileUnknownKind = -1, ///< No loader takes the extension.
    FileOK = 0,
    FileCannotOpen = 1, ///< Also: no frames were found, or the decoding library is missing.
    FileBadStructure = 2,
    FileBadAudio = 3, ///< The audio has a layout that cannot be converted.
    FileNoMemory = 4, ///< Also: the file cannot be mapped.
    FileLibraryFailed = 5,
    FileEmpty = 6,
    FileNotOnClipboard = 7,
};

/// Decoders stop after this many seconds; 0 for no limit. Set it before any thread loads a file.
inline constinit float MaxDecodeSeconds = 0;

/// Whether a file that tells its length in beats is taken to be a loop that follows the tempo.
inline constexpr bool DefaultLooped = true;

} // namespace kestrin
