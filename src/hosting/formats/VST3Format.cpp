#include "hosting/formats/VST3Format.h"

#include "base/ExecutableFiles.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "hosting/CrashGuard.h"
#include "hosting/vst3/PresetFile.h"
#include "hosting/vst3/RefCounted.h"
#include "hosting/vst3/Texts.h"
#include "hosting/vst3/VST3Plugin.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

using namespace vst3;

void TPluginFormatVST3::AddDefaultSearchPaths(std::vector<TDefaultPluginSearchPathInfo>& list) {
    for (TString& folder : DefaultVST3Folders()) list.push_back({std::move(folder), pkVST3});
}

bool TPluginFormatVST3::CanMatchKind(int32_t kind) const {
    return kind == 0 || kind == 4 || ClaimsKind(kind);
}

bool TPluginFormatVST3::Matches(const TPluginFileInfo& a, const TPluginFileInfo& b, int32_t options) const {
    const bool allowOther =
        (options & moAllowOther) || ((options & moAllowOtherOfVendor) && SameText(b.Vendor, u"waves"));
    if ((a.Flags & pffClassIdKnown) && (b.Flags & pffClassIdKnown)) {
        if (ClaimsKind(b.Kind) || (allowOther && (b.Kind == 0 || b.Kind == 4))) return a.GetClassId() == b.GetClassId();
        return false;
    }
    return ClaimsKind(b.Kind) && a.CleanName == b.CleanName;
}

void TPluginFormatVST3::Scan(TStringView folder, int32_t kind, std::vector<TPluginFileInfo>& list) {
    if (Trim(folder).empty()) return;
    std::vector<TFoundPluginFile> files;
    FindPluginFiles(folder, {u".VST3"}, files, fpSubFolders | fpHidden);
    for (const TFoundPluginFile& file : files) {
        if (!FileExistsQuiet(file.Name)) continue;
        TPluginFileInfo info;
        info.Name = ExtractFileNameNoExt(file.Name);
        info.FileName = file.Name;
        info.Kind = kind;
        info.Bitness = IsPE64File(file.Name) ? bc64 : bc32;
        info.FileDate = FileDate(info);
        info.FileSize = file.Size;
        info.CleanName = ExtractFileNameNoExt(StripBitnessSuffix(file.Name));
        list.push_back(std::move(info));
    }
}

TOwned<TBaseAudioPlugin> TPluginFormatVST3::CreatePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                                                         const TAudioPluginSetup& setup) {
    return Make<TVST3Plugin>(host, &info, setup);
}

TString TPluginFormatVST3::ClassIdText(const TPluginFileInfo& info) const {
    if (info.ClassId.IsZero()) return {};
    const std::string hex = FUID{info.ClassId}.ToString();
    return FromLatin1("{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                      hex.substr(16, 4) + "-" + hex.substr(20) + "}");
}

TString TPluginFormatVST3::FindPluginFile(const std::vector<TString>& searchPaths, const TPluginFileInfo& info,
                                          TPluginSearchResult& result) {
    result = {};
    const bool want64 = info.Bitness == bc64;
    TString found;
    if (!FLastFolder.empty()) {
        const TString candidate = FLastFolder + info.FileName;
        if (FileExistsQuiet(candidate) && IsPE64File(candidate) == want64) found = candidate;
    }
    if (found.empty()) {
        TString name = info.FileName;
        if (ExtractFileExt(name).empty()) name += u".VST3";
        for (const TString& path : searchPaths) {
            found = FindFileInTree(name, path, {}, want64 ? if64BitImages : if32BitImages);
            if (!found.empty()) break;
        }
    }
    if (found.empty()) return {};
    result.Kind = pkVST3;
    const TMachineKind machine = GetPEMachineKind(found);
    result.Bitness = machine == mk64Bit ? bc64 : machine == mk32Bit ? bc32 : 0;
    FLastFolder = ExtractFilePath(found);
    return found;
}

bool IsInstrumentCategory(TStringView subCategories) {
    bool instrument = false;
    for (size_t start = 0; start <= subCategories.size();) {
        const size_t bar = std::min(subCategories.find(u'|', start), subCategories.size());
        const TStringView part = subCategories.substr(start, bar - start);
        if (SameText(part, u"Fx")) return false;
        instrument = instrument || SameText(part, u"Instrument");
        start = bar + 1;
    }
    return instrument;
}

int32_t FactoryClassCount(IPluginFactory& factory, const std::function<void(TStringView)>& log) {
    const int32_t count = PluginCall("IPluginFactory::countClasses", [&] { return factory.countClasses(); });
    if (count > MaxFactoryClasses && log)
        log(u"The module claims " + IntToStr(count) + u" classes; only the first " + IntToStr(MaxFactoryClasses) +
            u" are looked at.");
    return std::clamp(count, 0, MaxFactoryClasses);
}

bool EnumerateFactoryClasses(IPluginFactory& factory, TStringView fileName, std::vector<TPluginFileInfo>& list,
                             bool is64Bit, const std::function<void(TStringView)>& log) {
    TRef<IPluginFactory2> second;
    PluginCall("IPluginFactory::queryInterface",
               [&] { return factory.queryInterface(IPluginFactory2_iid.Bytes, second.Out()); });
    PFactoryInfo factoryInfo{};
    const bool haveFactoryInfo =
        PluginCall("IPluginFactory::getFactoryInfo", [&] { return factory.getFactoryInfo(&factoryInfo); }) == kResultOk;
    const int32_t count = FactoryClassCount(factory, log);
    bool added = false;
    for (int32_t index = 0; index < count; ++index) {
        PClassInfo info{};
        // The first index that the factory refuses ends its table, whatever its count said.
        if (PluginCall("IPluginFactory::getClassInfo", [&] { return factory.getClassInfo(index, &info); }) != kResultOk)
            break;
        if (BoundedText(info.category, sizeof info.category) != kAudioModuleClass) continue;
        TPluginFileInfo entry;
        entry.Name = ByteFieldText(info.name);
        entry.FileName = TString(fileName);
        entry.Bitness = is64Bit ? bc64 : bc32;
        entry.ClassId = TUID::From(info.cid);
        entry.Kind = pkVST3;
        entry.SubKind = skPlain;
        if (haveFactoryInfo) entry.Vendor = ByteFieldText(factoryInfo.vendor);
        PClassInfo2 info2{};
        if (second &&
            PluginCall("IPluginFactory2::getClassInfo2", [&] { return second->getClassInfo2(index, &info2); }) ==
                kResultOk &&
            BoundedText(info2.category, sizeof info2.category) == kAudioModuleClass) {
            entry.SubKind = skExtended;
            if (IsInstrumentCategory(ByteFieldText(info2.subCategories))) {
                entry.Kind = pkVST3Instrument;
                entry.SubKind = skInstrument;
            }
        }
        entry.Flags |= pffClassIdKnown;
        list.push_back(std::move(entry));
        added = true;
    }
    return added;
}

} // namespace kestrin
