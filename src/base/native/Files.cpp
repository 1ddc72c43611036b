/*
 * Implements the file stream and the folder functions on POSIX calls and std::filesystem. Names
 * arrive with backslashes and go through NativePath before the system sees them. Queries about a
 * file's status turn errors into a plain false, while opening and flushing a stream throw.
 */
#include "base/Files.h"

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

fs::path NativePath(TStringView name) {
    return ToUTF8(ReplaceAll(name, u"\\", u"/"));
}

fs::file_status StatusOf(TStringView name) {
    std::error_code ignored;
    return fs::status(NativePath(name), ignored);
}

template <class TByte, class TTransfer>
size_t TransferAll(intptr_t file, TByte* bytes, size_t count, TTransfer transfer) {
    // One call may move less than was asked: with 100 bytes wanted and 60 moved, the next call
    // asks for 40 at offset 60. Zero or an error ends the loop, and the caller sees a total below
    // count.
    size_t total = 0;
    while (total < count) {
        const ssize_t moved = transfer(static_cast<int>(file), bytes + total, count - total);
        if (moved <= 0) break;
        total += static_cast<size_t>(moved);
    }
    return total;
}

} // namespace

TFileStream::TFileStream(TStringView fileName, TFileMode mode) {
    constexpr int Flags[] = {O_RDONLY, O_RDWR, O_RDWR | O_CREAT | O_TRUNC, O_RDWR | O_CREAT | O_EXCL};
    // Folders are refused first because open accepts one for reading. Flags is indexed by the
    // mode, so its order must follow that of TFileMode.
    FHandle = FolderExists(fileName) ? -1 : open(NativePath(fileName).c_str(), Flags[mode] | O_CLOEXEC, 0666);
    if (FHandle < 0) throw EStreamError(u"Cannot open \"" + TString(fileName) + u"\".");
}

TFileStream::~TFileStream() {
    close(static_cast<int>(FHandle));
}

size_t TFileStream::Read(void* buffer, size_t count) {
    return TransferAll(FHandle, static_cast<char*>(buffer), count, read);
}

size_t TFileStream::Write(const void* buffer, size_t count) {
    return TransferAll(FHandle, static_cast<const char*>(buffer), count, write);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    constexpr int Methods[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const off_t position = lseek(static_cast<int>(FHandle), offset, Methods[origin]);
    // A failed lseek leaves the position alone, so the second call, which moves nothing, reports
    // where the file still is.
    return position >= 0 ? position : lseek(static_cast<int>(FHandle), 0, SEEK_CUR);
}

void TFileStream::Flush() {
    if (fsync(static_cast<int>(FHandle)) != 0) throw EStreamError(u"The file could not be written to the disk.");
}

bool FileExistsQuiet(TStringView fileName) {
    return fs::is_regular_file(StatusOf(fileName));
}

bool FolderExists(TStringView folder) {
    return fs::is_directory(StatusOf(folder));
}

bool RemoveFile(TStringView fileName) {
    return unlink(NativePath(fileName).c_str()) == 0;
}

bool RenameFileOver(TStringView from, TStringView to) {
    return rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool ForceFolder(TStringView folder) {
    std::error_code ignored;
    fs::create_directories(NativePath(folder), ignored);
    // Asks for the outcome, since create_directories also returns false for a folder that was
    // there before.
    return FolderExists(folder);
}

TString GetTempFolder() {
    return WithTrailingBackslash(FromUTF8(fs::temp_directory_path().string()));
}

TString NewGUIDString() {
    std::random_device random;
    // Only the X characters are drawn at random. The fixed 4 and 8 are the version and variant
    // digits of a random GUID.
    TString text = u"{XXXXXXXX-XXXX-4XXX-8XXX-XXXXXXXXXXXX}";
    for (char16_t& digit : text)
        if (digit == u'X') digit = IntToHex(random() % 16, 1).front();
    return text;
}

std::vector<TFolderEntry> ReadFolder(TStringView folder) {
    std::vector<TFolderEntry> entries;
    std::error_code ignored;
    // A folder that cannot be opened gives the end iterator, and so an empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(NativePath(folder), ignored)) {
        const TString name = FromUTF8(entry.path().filename().string());
        // A link to a folder counts as both a folder and a link, because is_directory follows
        // links. Hidden means a leading dot.
        entries.push_back({name, entry.is_directory(ignored), entry.is_symlink(ignored), name.starts_with(u'.')});
    }
    return entries;
}

} // namespace kestrin
