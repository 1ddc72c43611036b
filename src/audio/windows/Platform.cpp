/*
 * Converts between UTF-16 and the ANSI code page by allocating for the worst case and shrinking to
 * the length the API returns, and wraps Win32 calls for clipboard formats and thread priority.
 */
#include "audio/Platform.h"

#include "base/windows/Win32.h"

namespace kestrin {

TString FromANSI(std::string_view bytes) {
    TString text(bytes.size(), 0);
    // A byte never yields more than one UTF-16 unit, so the buffer suffices. Empty input makes the
    // call return 0, which leaves the text empty.
    text.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), WideBuffer(text), int(text.size())));
    return text;
}

std::string ToANSI(TStringView text) {
    constexpr size_t MostBytesPerUnit = 3; // The code page may be UTF-8.
    std::string bytes(text.size() * MostBytesPerUnit, 0);
    bytes.resize(WideCharToMultiByte(CP_ACP, 0, Wide(text.data()), int(text.size()), bytes.data(), int(bytes.size()),
                                     nullptr, nullptr));
    return bytes;
}

unsigned RegisteredClipboardFormat(const TString& name) {
    return RegisterClipboardFormatW(Wide(name));
}

void LowerThreadPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

} // namespace kestrin
