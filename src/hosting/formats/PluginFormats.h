#pragma once

// Plug-in formats: which kinds each loads, where its plug-ins lie, how to find and describe them, and how to create a
// hosted plug-in for a description. Formats are registered at start-up in one list keyed by format id.

#include "base/Text.h"
#include "hosting/model/AudioPlugin.h"

#include <map>
#include <memory>
#include <vector>

namespace kestrin {

/// What a scanner found of one plug-in.
struct TPluginFileInfo {
    TString Name;
    TString FileName;
    int32_t Kind = 0;
    uint16_t SubKind = 0; ///< 0 plain, 1 extended class information was read, 2 the class is an instrument.
    uint8_t Bitness = 0;  ///< 2: 32-bit, 3: 64-bit.
    int32_t UniqueId = 0;
    TGUID ClassId;
    double FileDate = 0;
    int64_t FileSize = 0;
    TString CleanName;
    uint8_t Flags = 0; ///< Bit 0: the class id is known.
    TString Vendor;
    TString Extra;

    /// The class id, or for the kinds with a unique id one made from it.
    TGUID GetClassId() const;
};
enum TPluginFileFlag : uint8_t { pffClassIdKnown = 1 };
enum TPluginSubKind : uint16_t { skPlain = 0, skExtended = 1, skInstrument = 2 };
enum TBitnessCode : uint8_t { bc32 = 2, bc64 = 3 };

struct TDefaultPluginSearchPathInfo {
    TString Path;
    int32_t Kind = 0;
};

/// What a search found: at least its kind and bitness.
struct TPluginSearchResult {
    int32_t Kind = -1;
    uint8_t Bitness = 0;
};

enum TPluginFormatFlag : uint16_t { ffOnDisk = 2, ffFolder = 0x100 };
enum TMatchOption : int32_t { moAllowOther = 2, moAllowOtherOfVendor = 4 };

class TPluginFormat {
public:
    TPluginFormat(TStringView name, int32_t id, uint16_t flags) : FName(name), FId(id), FFlags(flags) {}
    virtual ~TPluginFormat() = default;

    virtual bool ClaimsKind(int32_t kind) const = 0;
    virtual void AddDefaultSearchPaths(std::vector<TDefaultPluginSearchPathInfo>& list) = 0;
    virtual bool Matches(const TPluginFileInfo& a, const TPluginFileInfo& b, int32_t options) const = 0;
    virtual bool CanMatchKind(int32_t) const { return false; }
    virtual void Scan(TStringView folder, int32_t kind, std::vector<TPluginFileInfo>& list) = 0;
    /// The file name without folder and extension.
    virtual TString DisplayName(TStringView fileName) const;
    virtual TOwned<TBaseAudioPlugin> CreatePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                                                  const TAudioPluginSetup& setup);
    virtual bool FileExists(const TPluginFileInfo& info) const;
    virtual TString ClassIdText(const TPluginFileInfo&) const { return {}; }
    /// The full path of the plug-in in one of the search paths, or empty.
    virtual TString FindPluginFile(const std::vector<TString>& searchPaths, const TPluginFileInfo& info,
                                   TPluginSearchResult& result) = 0;
    /// Last write time as a date, 0 when there is none.
    virtual double FileDate(const TPluginFileInfo& info) const;
    virtual int64_t FileSize(const TPluginFileInfo& info) const;
    virtual bool SameFile(const TPluginFileInfo& a, const TPluginFileInfo& b) const;

    const TString& Name() const { return FName; }
    int32_t Id() const { return FId; }
    uint16_t Flags() const { return FFlags; }

protected:
    TString FName;
    int32_t FId = -1;
    TString FExtra;
    uint16_t FFlags = 0;
};

/// The formats of the process, by id. The main thread registers them at start-up; afterwards they are only read.
class TPluginFormatList {
public:
    void Register(std::unique_ptr<TPluginFormat> format);
    void Remove(int32_t id);
    void Clear() { FFormats.clear(); }
    /// The first format that claims the kind; null for -1 or when none does.
    TPluginFormat* FindFormatByKind(int32_t kind) const;
    TPluginFormat* Find(int32_t id) const;

private:
    std::map<int32_t, std::unique_ptr<TPluginFormat>> FFormats;
};

TPluginFormatList& PluginFormats();

// ---- File routines ----

/// Removes a bitness tag such as " (x64)" or "_64bit" from the end of the base name.
TString StripBitnessSuffix(TStringView fileName);
/// The family of a kind.
int32_t NormalizeKind(int32_t kind);
/// A class id made from a unique id and a name; the zero id when the text it makes is not one.
TGUID MakeVST2ClassId(TStringView name, int32_t uniqueId, bool forController);

enum TFindPluginOption : int32_t {
    fpRelative = 1,
    fpNoExtension = 2,
    fpSubFolders = 4,
    fpOnlyTest = 8,
    fpHidden = 0x10,
};
struct TFoundPluginFile {
    TString Name;
    int64_t Size = 0;
};
/// Adds the files with one of the extensions (upper case, with the dot; none accepts every file). True when one
/// matched.
bool FindPluginFiles(TStringView folder, const std::vector<TString>& extensions, std::vector<TFoundPluginFile>& list,
                     int32_t options);

/// A date from a file's last write time; 0 when it has none.
double FileDateOf(TStringView path);

} // namespace kestrin
