#include "forms/dialogs/CommonDialogs.h"

#include "base/SharedLibrary.h"

#include <utility>

namespace kestrin {
namespace {

// Plain pointers: nothing may be torn down by a static destructor.
TSharedLibrary* Library = nullptr;
TCommonDialogFunctions Functions;

} // namespace

const TCommonDialogFunctions& CommonDialogs() {
    if (!Library) {
        Library = new TSharedLibrary(TSharedLibrary::Load(u"comdlg32.dll"));
        Library->Bind(Functions.ChooseColorW, "ChooseColorW");
        Library->Bind(Functions.GetOpenFileNameW, "GetOpenFileNameW");
        Library->Bind(Functions.GetSaveFileNameW, "GetSaveFileNameW");
    }
    return Functions;
}

void ReleaseCommonDialogs() {
    Functions = {};
    delete std::exchange(Library, nullptr);
}

} // namespace kestrin
