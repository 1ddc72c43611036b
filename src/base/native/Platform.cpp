// What the native build has in place of the rest of Windows.

#include "base/Platform.h"
#include "base/Animation.h"
#include "base/Errors.h"
#include "base/FileNames.h"
#include "base/Processor.h"
#include "base/SharedLibrary.h"
#include "base/Threads.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>

namespace kestrin {

void StartUpPlatform() {}
void ShutDownPlatform() {}

void ShowStartUpError(TStringView, TStringView text) {
    std::fprintf(stderr, "%s\n", ToUTF8(text).c_str());
}

void* CreateAutoResetEvent() {
    // The caller holds an untyped pointer to a TEvent and must give it back to
    // CloseAutoResetEvent, which casts it to that type again.
    return new TEvent(false);
}

void CloseAutoResetEvent(void* event) {
    delete static_cast<TEvent*>(event);
}

void DebugOutput(TStringView) noexcept {}

double GetSecondsNow() {
    // The steady clock does not jump when the system time is set. Its starting point is arbitrary,
    // so use differences between two results.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int GetAnimFramePeriod(int frames) {
    // The zeros are what the Windows version passes when the system tells no refresh rate.
    return AnimFramePeriodFor(frames, 0, 0, 0);
}

TSharedLibrary TSharedLibrary::Load(TStringView) {
    // The library's name is ignored. A null file name opens the running program itself, so
    // FindEntry searches the program and the libraries loaded with it.
    return TSharedLibrary(dlopen(nullptr, RTLD_NOW));
}

void* TSharedLibrary::FindEntry(const char* name) const {
    return FModule ? dlsym(Handle(), name) : nullptr;
}

void TSharedLibrary::TUnload::operator()(void* module) const {
    dlclose(module);
}

TString GetExecutableFolder() {
    return ExtractFilePath(FromUTF8(std::filesystem::read_symlink("/proc/self/exe").string()));
}

TString GetModuleFolder() {
    return GetExecutableFolder();
}

} // namespace kestrin
