/*
 * Reads, saves, names and finds files on top of `TFileStream` and `ReadFolder`. Saving goes
 * through a temporary file that is renamed over the target at the end. There are two walks through
 * folders: `TFileLister` recurses and collects names in sorted order, while `FindFileInTree` keeps
 * its own stack and ends at the first hit. Neither follows links to folders.
 */
#include "base/Files.h"

#include "base/ExecutableFiles.h"
#include "base/Object.h"

#include <algorithm>
#include <sstream>

namespace kestrin {
namespace {

bool PassesFilter(const TString& fileName, TImageFilter filter) {
    // With ifAnyFile the file is never opened.
    return filter == ifAnyFile || IsPE64File(fileName) == (filter == if64BitImages);
}

/// Links are not followed: they can lead in a circle.
bool IsSubFolder(const TFolderEntry& entry) {
    return entry.IsFolder && !entry.IsLink;
}

void SortNaturally(std::vector<TString>& names) {
    std::ranges::stable_sort(names, [](const TString& a, const TString& b) { return CompareNatural(a, b) < 0; });
}

// Works through one listing. It refers to the caller's extensions and list, so it must not outlive
// the call.
struct TFileLister {
    TString Root;
    std::span<const TStringView> Extensions;
    std::vector<TString>& List;
    TFlags<TListFilesOption> Options;

    bool Accepts(const TFolderEntry& file) const {
        return Extensions.empty() || IndexOfText(UpperCase(ExtractFileExt(file.Name)), Extensions) >= 0;
    }

    // Lists one folder, given relative to `Root` and either empty or ending in a backslash.
    // Sub-folders are visited before this folder's own files are added, which puts their files
    // first in the list.
    bool Visit(const TString& relativeFolder) {
        std::vector<TString> files, folders;
        for (const TFolderEntry& entry : ReadFolder(Root + relativeFolder)) {
            // System entries are skipped whatever the options, and a hidden folder is skipped with
            // all it holds.
            if (entry.IsSystem || (entry.IsHidden && !Options.Has(lfHiddenFiles))) continue;
            if (IsSubFolder(entry) && Options.Has(lfSubFolders)) folders.push_back(entry.Name);
            if (!entry.IsFolder && Accepts(entry)) files.push_back(entry.Name);
        }

        bool found = !files.empty();
        SortNaturally(folders);
        for (const TString& folder : folders) {
            // For a mere test one hit is enough, so no more folders are read.
            if (found && Options.Has(lfOnlyTest)) break;
            found |= Visit(relativeFolder + folder + u"\\");
        }
        // A test leaves the list untouched.
        if (Options.Has(lfOnlyTest)) return found;

        SortNaturally(files);
        // For "x.txt" in "b\" under the root "C:\a\" this gives "b\x.txt" or "C:\a\b\x.txt".
        const TString prefix = Options.Has(lfRelativeNames) ? relativeFolder : Root + relativeFolder;
        for (const TString& file : files)
            List.push_back(prefix + (Options.Has(lfNoExtensions) ? ChangeFileExt(file, {}) : file));
        return found;
    }
};

} // namespace

std::optional<TBytes> ReadFileBytes(TStringView fileName) {
    try {
        TFileStream file(fileName, fmOpenRead);
        TBytes bytes(static_cast<size_t>(file.Remaining()));
        file.ReadBuffer(bytes.data(), bytes.size());
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SaveFileSafely(TStringView fileName, const std::function<void(TStream&)>& write) {
    // Short, so that a target that just fits the longest path can still be saved.
    const TString temporary = ExtractFilePath(fileName) + u"~" + NewGUIDString().substr(1, 8) + u".tmp";
    auto file = std::make_unique<TFileStream>(temporary, fmCreateNew);
    // Set up only after the file was created, so a failure there removes nobody else's file. The
    // stream is closed before its file is removed.
    const TFinally leaveNothing = [&] {
        file.reset();
        RemoveFile(temporary);
    };
    write(*file);
    // Written out and closed before the rename, so that the target is not replaced by a file whose
    // data may still fail to reach the disk.
    file->Flush();
    file.reset();
    if (!RenameFileOver(temporary, fileName)) throw EStreamError(u"Cannot replace \"" + TString(fileName) + u"\".");
}

bool OpenTextForRead(std::istringstream& text, TStringView fileName) {
    const auto bytes = ReadFileBytes(fileName);
    if (!bytes) return false;
    std::string lines(bytes->begin(), bytes->end());
    // Every carriage return goes, not only those at line ends, since std::getline would leave them
    // in the lines.
    std::erase(lines, '\r');
    text = std::istringstream(lines);
    return true;
}

int64_t GetFileSizeByName(TStringView fileName) {
    try {
        return TFileStream(fileName, fmOpenRead).Size();
    } catch (const EStreamError&) {
        return 0;
    }
}

TString MakeUniqueFileName(TStringView fileName) {
    TString candidate(fileName);
    TString base = ChangeFileExt(fileName, {});
    int64_t number = 1;
    // Finds the end of what precedes the trailing digits. "a_7.txt" has its underscore there, so
    // counting goes on from 7 and the next try is "a_8.txt". "a.txt" has no number, so it starts
    // from 1 and tries "a_2.txt".
    const size_t mark = base.find_last_not_of(u"0123456789");
    if (mark != TString::npos && base[mark] == u'_') {
        if (const auto present = TryStrToInt(base.substr(mark + 1))) {
            number = *present;
            base.resize(mark);
        }
    }
    while (FileExistsQuiet(candidate)) candidate = base + u"_" + IntToStr(++number) + ExtractFileExt(fileName);
    return candidate;
}

TString FindFileInTree(TStringView fileName, TStringView folder, TDelegate<bool()> shouldStop, TImageFilter filter) {
    std::vector<TString> waiting = {WithTrailingBackslash(folder)};
    while (!waiting.empty()) {
        const TString current = std::move(waiting.back());
        waiting.pop_back();
        // Asked before the look-up but obeyed after it, so the folder at hand is still checked. An
        // empty delegate answers false.
        const bool stop = shouldStop();
        const TString candidate = current + TString(fileName);
        if (FileExistsQuiet(candidate) && PassesFilter(candidate, filter)) return candidate;
        if (stop) break;

        // Pushed in reverse, so that folders come off the stack in the order `ReadFolder` gave
        // them.
        const auto entries = ReadFolder(current);
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
            if (IsSubFolder(*entry)) waiting.push_back(current + entry->Name + u"\\");
    }
    return {};
}

bool ListFilesByExtension(TStringView folder, std::span<const TStringView> extensions, std::vector<TString>& list,
                          TFlags<TListFilesOption> options) {
    return !folder.empty() && TFileLister{WithTrailingBackslash(folder), extensions, list, options}.Visit({});
}

} // namespace kestrin
