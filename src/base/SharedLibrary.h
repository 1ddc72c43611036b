#pragma once

#include "base/Text.h"

#include <memory>

namespace kestrin {

/// A library loaded at run time, unloaded with this object. The native build links the libraries directly and looks
/// their entries up in the program itself.
class TSharedLibrary {
public:
    TSharedLibrary() = default;
    explicit TSharedLibrary(void* module) : FModule(module) {}

    /// Loads the file without an error box and without disturbing the floating-point state; its own dependencies are
    /// looked for beside it. Empty on failure.
    static TSharedLibrary Load(TStringView path);

    explicit operator bool() const { return FModule != nullptr; }
    void* Handle() const { return FModule.get(); }
    void Unload() { FModule.reset(); }

    /// Null when the entry or the library is missing.
    void* FindEntry(const char* name) const;

    /// Points `slot` at the entry. False when it is missing.
    template <class TFunction>
    bool Bind(TFunction*& slot, const char* name) const {
        slot = reinterpret_cast<TFunction*>(FindEntry(name));
        return slot != nullptr;
    }

private:
    struct TUnload {
        void operator()(void* module) const;
    };
    std::unique_ptr<void, TUnload> FModule;
};

/// Where the shared libraries are looked for, in this order. Each ends in a backslash or is empty.
struct TSharedFolders {
    TString SharedDLLs;
    TString HostEngine;
    TString Executable;
};

/// Main thread, at start-up; after that the folders are only read.
void InitSharedFolders();
TSharedFolders& SharedFolders();

/// The full name of the first match in the shared folders, or else the bare name. With `is64`, "Name" and "Name.dll"
/// both mean "Name_x64.dll".
TString ResolveSharedLibraryPath(TStringView name, bool is64 = true);

/// Resolves the name and loads the library. Empty on failure.
TSharedLibrary LoadSharedLibrary(TStringView name, bool is64 = true);

/// The folder of the module that holds this code, with a trailing backslash.
TString GetModuleFolder();

/// The folder of the running program, likewise.
TString GetExecutableFolder();

// What the installer left in the registry; empty where it left nothing.

TString GetHostEnginePath();
TString GetHostEngineFolder();
TString GetSharedDllFolder();

} // namespace kestrin
