// An engine library's plain entries, bound by name as any caller finds them.
#pragma once

#include "Engine.h"
#include "base/SharedLibrary.h"

namespace kestrin {

// Holds the library together with its entries, so that it stays loaded as long as they can be
// called. Check Bound() before calling one.
struct TEngineLibrary {
    TSharedLibrary Library;
    // The types come from the declarations in Engine.h, so a changed signature shows up when
    // callers compile. Nothing here links to the functions.
    decltype(&EngineCreate) Create = nullptr;
    decltype(&EngineDestroy) Destroy = nullptr;
    decltype(&EngineInfo) Info = nullptr;
    decltype(&EngineSetParameter) SetParameter = nullptr;
    decltype(&EngineReset) Reset = nullptr;
    decltype(&EngineDispatch) Dispatch = nullptr;
    decltype(&EngineProcess) Process = nullptr;

    explicit TEngineLibrary(TStringView name) : Library(LoadSharedLibrary(name)) {
        // Stops at the first failure, which leaves the entries after it null.
        FBound = Library && Library.Bind(Create, "EngineCreate") && Library.Bind(Destroy, "EngineDestroy") &&
                 Library.Bind(Info, "EngineInfo") && Library.Bind(SetParameter, "EngineSetParameter") &&
                 Library.Bind(Reset, "EngineReset") && Library.Bind(Dispatch, "EngineDispatch") &&
                 Library.Bind(Process, "EngineProcess");
    }
    /// Whether every entry was found.
    bool Bound() const { return FBound; }

private:
    bool FBound = false;
};

} // namespace kestrin
