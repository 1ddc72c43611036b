#include "hosting/formats/PluginFormats.h"

#include "base/FileNames.h"
#include "base/Files.h"

#include <algorithm>
#include <cstdio>

namespace kestrin {

namespace {

constexpr TStringView BitnessTags[] = {u"X64", u"64BIT", u"64", u"X86", u"32BIT", u"X32", u"32"};
constexpr TStringView BitnessPatterns[][2] = {{u" (", u")"}, {u"(", u")"}, {u" [", u"]"}, {u"[", u"]"},
                                              {u"_", u""},   {u"-", u""},  {u" ", u""},   {u"", u""}};

bool IsZero(const TGUID& id) {
    return id.IsZero();
}

} // namespace

TGUID TPluginFileInfo::GetClassId() const {
    if ((Kind == 0 || Kind == 4) && UniqueId != 0 && IsZero(ClassId) && !Name.empty())
        return MakeVST2ClassId(Name, UniqueId, false);
    return ClassId;
}

// ---- Formats ----

TString TPluginFormat::DisplayName(TStringView fileName) const {
    return ExtractFileNameNoExt(fileName);
}

TOwned<TBaseAudioPlugin> TPluginFormat::CreatePlugin(TAudioPluginHostIf*, const TAudioPluginInfo&,
                                                     const TAudioPluginSetup&) {
    return nullptr;
}

bool TPluginFormat::FileExists(const TPluginFileInfo& info) const {
    if (!(FFlags & ffOnDisk)) return true;
    return FFlags & ffFolder ? FolderExists(info.FileName) : FileExistsQuiet(info.FileName);
}

double TPluginFormat::FileDate(const TPluginFileInfo& info) const {
    if (!(FFlags & ffOnDisk)) return 0;
    return FileDateOf(info.FileName);
}

int64_t TPluginFormat::FileSize(const TPluginFileInfo& info) const {
    if (!(FFlags & ffOnDisk) || (FFlags & ffFolder)) return 0;
    return GetFileSizeByName(info.FileName);
}

bool TPluginFormat::SameFile(const TPluginFileInfo& a, const TPluginFileInfo& b) const {
    bool equal = NormalizeKind(a.Kind) == NormalizeKind(b.Kind);
    if (equal && !a.FileName.empty() && !b.FileName.empty()) equal = SameText(a.FileName, b.FileName);
    if (equal && a.UniqueId != 0 && b.UniqueId != 0) equal = a.UniqueId == b.UniqueId;
    if (equal && !IsZero(a.ClassId) && !IsZero(b.ClassId)) equal = a.ClassId == b.ClassId;
    return equal;
}

void TPluginFormatList::Register(std::unique_ptr<TPluginFormat> format) {
    const int32_t id = format->Id();
    FFormats[id] = std::move(format);
}

void TPluginFormatList::Remove(int32_t id) {
    FFormats.erase(id);
}

TPluginFormat* TPluginFormatList::FindFormatByKind(int32_t kind) const {
    if (kind == -1) return nullptr;
    for (const auto& [id, format] : FFormats)
        if (format->ClaimsKind(kind)) return format.get();
    return nullptr;
}

TPluginFormat* TPluginFormatList::Find(int32_t id) const {
    const auto found = FFormats.find(id);
    return found != FFormats.end() ? found->second.get() : nullptr;
}

TPluginFormatList& PluginFormats() {
    static TPluginFormatList list;
    return list;
}

// ---- File routines ----

TString StripBitnessSuffix(TStringView fileName) {
    const TString folder = ExtractFilePath(fileName);
    const TString extension = ExtractFileExt(fileName);
    const TString base(fileName.substr(folder.size(), fileName.size() - folder.size() - extension.size()));
    const TString upper = UpperCase(base);
    for (TStringView tag : BitnessTags) {
        if (upper.find(tag) == TString::npos) continue;
        for (const auto& pattern : BitnessPatterns) {
            const TString text = TString(pattern[0]) + TString(tag) + TString(pattern[1]);
            const size_t at = upper.find(text);
            if (at != TString::npos && at + text.size() == upper.size()) return folder + base.substr(0, at) + extension;
        }
    }
    return TString(fileName);
}

int32_t NormalizeKind(int32_t kind) {
    switch (kind) {
    case 3: return 2;
    case 4: return 0;
    case 5: return 1;
    case 8: return 7;
    case 10: return 9;
    default: return kind;
    }
}

TGUID MakeVST2ClassId(TStringView name, int32_t uniqueId, bool forController) {
    char text[33];
    std::snprintf(text, 15, "%.6X%.8X", forController ? 0x565345u : 0x565354u, static_cast<uint32_t>(uniqueId));
    const TString lower = LowerCase(name);
    for (size_t i = 0; i < 9; ++i)
        std::snprintf(text + 14 + 2 * i, 3, "%.2X", i < lower.size() ? static_cast<unsigned>(lower[i] & 0xFF) : 0u);
    uint32_t words[4] = {};
    for (int w = 0; w < 4; ++w) {
        unsigned value = 0;
        if (std::sscanf(text + 8 * w, "%8x", &value) != 1) return {};
        words[w] = value;
    }
    // The text reads as a GUID: word 1, then word 2 as two halves, then bytes 8 to 15 in order.
    return TGUID::FromWords(words[0], words[1], words[2], words[3]);
}

bool FindPluginFiles(TStringView folder, const std::vector<TString>& extensions, std::vector<TFoundPluginFile>& list,
                     int32_t options) {
    const TString root = WithTrailingBackslash(folder);
    bool found = false;
    const auto search = [&](auto& self, const TString& path, const TString& relative) -> bool {
        for (const TFolderEntry& entry : ReadFolder(path)) {
            if (entry.IsHidden && !(options & fpHidden)) continue;
            const TString full = path + entry.Name;
            const TString ext = UpperCase(ExtractFileExt(entry.Name));
            const bool accepted =
                extensions.empty() || std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
            if (accepted && !entry.IsFolder) {
                found = true;
                if (options & fpOnlyTest) return true;
                TString name = options & fpRelative ? relative + entry.Name : full;
                if (options & fpNoExtension) name = ChangeFileExt(name, u"");
                list.push_back({std::move(name), entry.IsFolder ? 0 : GetFileSizeByName(full)});
            }
            if (entry.IsFolder && (options & fpSubFolders) && !entry.IsLink)
                if (self(self, full + u"\\", relative + entry.Name + u"\\") && (options & fpOnlyTest)) return true;
        }
        return false;
    };
    search(search, root, {});
    return found;
}

} // namespace kestrin
