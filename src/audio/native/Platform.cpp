/*
 * Passes text through Latin-1, and hashes a clipboard format name to a number from 0xC000 to
 * 0xFFFF.
 */
#include "audio/Platform.h"

namespace kestrin {

TString FromANSI(std::string_view bytes) {
    return FromLatin1(bytes);
}

std::string ToANSI(TStringView text) {
    return ToLatin1(text);
}

unsigned RegisteredClipboardFormat(const TString& name) {
    constexpr unsigned FirstRegistered = 0xC000;
    return FirstRegistered | (std::hash<TString>()(name) & 0x3FFF);
}

void LowerThreadPriority() {}

} // namespace kestrin
