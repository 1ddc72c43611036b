/*
 * Implements the file stream and the folder functions on the Win32 API. The stream keeps its
 * HANDLE as an integer, which AsHandle turns back for each call. Reads and writes share one loop
 * that splits large counts, and the questions whether a file or folder exists share one attribute
 * query. Opening and flushing throw on failure; the other functions report it in their result.
 */
#include "base/Files.h"

#include "base/Object.h"
#include "base/windows/Win32.h"

#include <rpc.h>

#include <objbase.h>

namespace kestrin {
namespace {

// Keeps each request within the DWORD that the API counts in: 5 GiB are moved in at least five
// calls of up to 1 GiB.
constexpr size_t LargestTransfer = 1 << 30;

HANDLE AsHandle(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

HANDLE OpenFileHandle(const TString& name, TFileMode mode) {
    const bool readOnly = mode == fmOpenRead;
    const DWORD access = readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // A reader lets others write, rename and delete the file meanwhile; a writer lets them do no
    // more than read it. Opening fails when another open handle conflicts with this.
    const DWORD sharing = readOnly ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
    // CREATE_ALWAYS empties a file that exists, CREATE_NEW fails on one, and the remaining modes
    // need the file to be there.
    const DWORD disposition = mode == fmCreate ? CREATE_ALWAYS : mode == fmCreateNew ? CREATE_NEW : OPEN_EXISTING;
    return CreateFileW(Wide(name), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// Repeats a read or a write, which counts in 32 bits, until all is moved or it stops.
template <class TByte, class TTransfer>
size_t TransferAll(HANDLE file, TByte* bytes, size_t count, TTransfer transfer) {
    size_t total = 0;
    while (total < count) {
        DWORD moved = 0;
        const auto wanted = static_cast<DWORD>(std::min(count - total, LargestTransfer));
        // At the end of a file ReadFile succeeds with nothing moved, so without the test for zero
        // the loop would never end.
        if (!transfer(file, bytes + total, wanted, &moved, nullptr) || moved == 0) break;
        total += moved;
    }
    return total;
}

DWORD AttributesOf(TStringView name) {
    const TQuietErrors quiet;
    return GetFileAttributesW(Wide(TString(name)));
}

} // namespace

TFileStream::TFileStream(TStringView fileName, TFileMode mode)
    : FHandle(reinterpret_cast<intptr_t>(OpenFileHandle(TString(fileName), mode))) {
    // A constructor that throws gets no destructor call, so the invalid handle is never closed.
    if (AsHandle(FHandle) == INVALID_HANDLE_VALUE) throw EStreamError(u"Cannot open \"" + TString(fileName) + u"\".");
}

TFileStream::~TFileStream() {
    CloseHandle(AsHandle(FHandle));
}

size_t TFileStream::Read(void* buffer, size_t count) {
    return TransferAll(AsHandle(FHandle), static_cast<char*>(buffer), count, ReadFile);
}

size_t TFileStream::Write(const void* buffer, size_t count) {
    return TransferAll(AsHandle(FHandle), static_cast<const char*>(buffer), count, WriteFile);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    constexpr DWORD Methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER position{};
    // On failure the second call moves by zero from the current position, which reads where the
    // file still is.
    if (!SetFilePointerEx(AsHandle(FHandle), {.QuadPart = offset}, &position, Methods[origin]))
        SetFilePointerEx(AsHandle(FHandle), {}, &position, FILE_CURRENT);
    return position.QuadPart;
}

void TFileStream::Flush() {
    // FlushFileBuffers needs write access, so this throws on a stream opened with fmOpenRead.
    if (!FlushFileBuffers(AsHandle(FHandle))) throw EStreamError(u"The file could not be written to the disk.");
}

bool FileExistsQuiet(TStringView fileName) {
    const DWORD attributes = AttributesOf(fileName);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(TStringView folder) {
    const DWORD attributes = AttributesOf(folder);
    // The invalid value has all bits set, the directory bit among them. Without the first test a
    // missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(TStringView fileName) {
    return DeleteFileW(Wide(TString(fileName)));
}

bool RenameFileOver(TStringView from, TStringView to) {
    // Write-through makes the call return after the move has reached the disk. Copying is not
    // allowed for, so a move to another volume fails.
    return MoveFileExW(Wide(TString(from)), Wide(TString(to)), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool ForceFolder(TStringView folder) {
    // An empty name gives false and an existing folder true, both without creating anything.
    if (folder.empty() || FolderExists(folder)) return !folder.empty();
    const TString path = WithoutTrailingBackslash(folder);
    // Works from the top down: for c:\a\b the folder c:\a is made first. The size test ends the
    // recursion once there is no shorter parent. The inner result can be ignored, since without
    // its parent the folder below cannot be created either.
    if (const TString parent = ExtractFileDir(path); parent.size() < path.size()) ForceFolder(parent);
    // The last check also accepts a folder that another process made in the meantime.
    return CreateDirectoryW(Wide(path), nullptr) || FolderExists(path);
}

TString GetTempFolder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(std::size(path), path);
    // When the buffer is too small GetTempPathW returns the size it needs, so a length that is not
    // below the buffer's size means there is no usable path.
    return length > 0 && length < std::size(path) ? WithTrailingBackslash(FromWide(path)) : u"c:\\Temp\\";
}

TString NewGUIDString() {
    UUID id{};
    UuidCreate(&id);
    wchar_t text[40] = {};
    StringFromGUID2(id, text, std::size(text));
    return FromWide(text);
}

std::vector<TFolderEntry> ReadFolder(TStringView folder) {
    const TQuietErrors quiet;
    std::vector<TFolderEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Wide(WithTrailingBackslash(folder) + u"*.*"), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    // Set up after the check above, so an invalid handle is never closed, and the search is closed
    // even if adding an entry throws.
    const TFinally close = [search] { FindClose(search); };
    do {
        const auto has = [&](DWORD attribute) { return (found.dwFileAttributes & attribute) != 0; };
        // The reserved field holds a reparse tag only if the reparse attribute is set, so that is
        // tested first. Name surrogates are tags that stand for another place, such as symbolic
        // links and junctions; other reparse points are not reported as links.
        if (TString name = FromWide(found.cFileName); IsRealFolderName(name))
            entries.push_back(
                {.Name = std::move(name),
                 .IsFolder = has(FILE_ATTRIBUTE_DIRECTORY),
                 .IsLink = has(FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(found.dwReserved0),
                 .IsHidden = has(FILE_ATTRIBUTE_HIDDEN),
                 .IsSystem = has(FILE_ATTRIBUTE_SYSTEM)});
    } while (FindNextFileW(search, &found));
    return entries;
}

} // namespace kestrin
