#include "base/windows/Win32.h"

#include "base/Errors.h"
#include "base/Processor.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace kestrin {

HINSTANCE ThisModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

TString GetModulePath(HMODULE module) {
    constexpr DWORD LongestPath = 32768;
    TString path(LongestPath, 0);
    return path.substr(0, GetModuleFileNameW(module, WideBuffer(path), LongestPath));
}

void DebugOutput(TStringView line) noexcept {
    // On the stack, since this also reports that memory has run out.
    std::array<char16_t, 1024> text{};
    text[line.copy(text.data(), text.size() - 2)] = u'\n';
    OutputDebugStringW(Wide(text.data()));
}

double GetSecondsNow() {
    LARGE_INTEGER counter, frequency;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0 || !QueryPerformanceCounter(&counter))
        return 0;
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace kestrin
