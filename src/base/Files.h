#pragma once

#include "base/Delegate.h"
#include "base/FileNames.h"
#include "base/Flags.h"
#include "base/Stream.h"

#include <functional>
#include <iosfwd>
#include <optional>

namespace kestrin {

// Files and folders, on any thread. The native build has the same operations for its tests.

enum TFileMode {
    fmOpenRead,      ///< Others may go on reading and writing.
    fmOpenReadWrite, ///< The file must exist.
    fmCreate,        ///< Empties an existing file: to save something, use `SaveFileSafely`.
    fmCreateNew,     ///< The file must not exist.
};

class TFileStream : public TStream {
public:
    /// Throws EStreamError when the file cannot be opened.
    TFileStream(TStringView fileName, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    /// Returns once all that was written is on the disk, or throws.
    void Flush();

    /// The system's handle or descriptor, for mapping the file.
    intptr_t Handle() const { return FHandle; }

private:
    intptr_t FHandle;
};

/// All of a file, or nothing when it cannot be read.
std::optional<TBytes> ReadFileBytes(TStringView fileName);

/// Lets `write` fill a fresh file beside the target, which then takes the target's place. When anything fails the
/// target is as it was, nothing is left behind, and the exception (EStreamError, or whatever `write` threw) passes on.
void SaveFileSafely(TStringView fileName, const std::function<void(TStream&)>& write);

/// Opens a text file, for reading with std::getline. False when it cannot be read.
bool OpenTextForRead(std::istringstream& text, TStringView fileName);

/// Tests without the system's "no disk" boxes. A folder is not a file.
bool FileExistsQuiet(TStringView fileName);
bool FolderExists(TStringView folder);

/// 0 when the file cannot be opened.
int64_t GetFileSizeByName(TStringView fileName);

bool RemoveFile(TStringView fileName);

/// Gives a file another name in one step, replacing any file of that name.
bool RenameFileOver(TStringView from, TStringView to);

/// Creates the folder with every missing parent. True when it exists afterwards.
bool ForceFolder(TStringView folder);

/// The name itself when it is free, else "name_2.ext", "name_3.ext" and so on, counting on from a number it has.
TString MakeUniqueFileName(TStringView fileName);

/// With a trailing backslash.
TString GetTempFolder();

/// A new UUID in braces.
TString NewGUIDString();

struct TFolderEntry {
    TString Name;
    bool IsFolder = false;
    bool IsLink = false;
    bool IsHidden = false;
    bool IsSystem = false;
};

/// What a folder holds, without "." and "..", in the system's order.
std::vector<TFolderEntry> ReadFolder(TStringView folder);

enum TImageFilter { ifAnyFile, if32BitImages, if64BitImages };

/// Looks for a file in a folder and then below it. `shouldStop` is asked in every folder. Empty when not found.
TString FindFileInTree(TStringView fileName, TStringView folder, TDelegate<bool()> shouldStop = {},
                       TImageFilter filter = ifAnyFile);

enum TListFilesOption { lfRelativeNames, lfNoExtensions, lfSubFolders, lfOnlyTest, lfHiddenFiles };

/// Adds the files with one of the extensions (in upper case, with the dot; none means any) to `list`, in natural
/// order, those of sub-folders first. True when there was one.
bool ListFilesByExtension(TStringView folder, std::span<const TStringView> extensions, std::vector<TString>& list,
                          TFlags<TListFilesOption> options = {});

} // namespace kestrin
