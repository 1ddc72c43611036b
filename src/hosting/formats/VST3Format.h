#pragma once

#include "hosting/formats/PluginFormats.h"
#include "tembrel/VST3Interfaces.h"

#include <functional>

namespace kestrin {

/// VST3 modules: files or bundle folders named *.vst3.
class TPluginFormatVST3 final : public TPluginFormat {
public:
    static constexpr int32_t FormatId = 7;
    static constexpr uint16_t FormatFlags = 147;

    TPluginFormatVST3() : TPluginFormat(u"VST3", FormatId, FormatFlags) {}

    bool ClaimsKind(int32_t kind) const override { return kind == pkVST3 || kind == pkVST3Instrument; }
    void AddDefaultSearchPaths(std::vector<TDefaultPluginSearchPathInfo>& list) override;
    bool Matches(const TPluginFileInfo& a, const TPluginFileInfo& b, int32_t options) const override;
    bool CanMatchKind(int32_t kind) const override;
    void Scan(TStringView folder, int32_t kind, std::vector<TPluginFileInfo>& list) override;
    TOwned<TBaseAudioPlugin> CreatePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                                          const TAudioPluginSetup& setup) override;
    TString ClassIdText(const TPluginFileInfo& info) const override;
    TString FindPluginFile(const std::vector<TString>& searchPaths, const TPluginFileInfo& info,
                           TPluginSearchResult& result) override;

private:
    TString FLastFolder;
};

/// Whether a class's sub-categories make it an instrument: one of its parts is "Instrument" and none is "Fx". An
/// effect that may also be played as an instrument ("Fx|Instrument") stays an effect, so that it keeps its audio.
bool IsInstrumentCategory(TStringView subCategories);

/// The most classes that one factory is asked about: a module's count is not believed beyond it.
constexpr int32_t MaxFactoryClasses = 1024;

/// Adds one description for each processor class of a factory. True when it added one. A crash of the module's code
/// throws an EPluginCrash. The classes are asked for up to the first index that the factory refuses, and no further
/// than `MaxFactoryClasses`; where its count said more, `log` hears of it.
bool EnumerateFactoryClasses(vst3::IPluginFactory& factory, TStringView fileName, std::vector<TPluginFileInfo>& list,
                             bool is64Bit, const std::function<void(TStringView)>& log = {});

/// How many of a factory's classes to ask about: its count, bounded.
int32_t FactoryClassCount(vst3::IPluginFactory& factory, const std::function<void(TStringView)>& log);

/// The folders where VST3 plug-ins are installed, those that exist.
std::vector<TString> DefaultVST3Folders();

} // namespace kestrin
