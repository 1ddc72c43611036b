/*
 * Loads the library by name and accepts it when it has the `REXCreate` entry; no version is
 * checked here.
 */
#include "audio/formats/rex/REXLibrary.h"

namespace kestrin {

TREXResult LoadREXModule(TStringView name, TSharedLibrary& library) {
    library = LoadSharedLibrary(name);
    return library.FindEntry("REXCreate") ? TREXResult::OK : TREXResult::NotFound;
}

} // namespace kestrin
