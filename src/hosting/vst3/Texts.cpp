/*
 * Turns a bounded 8-bit field into text; one invalid byte makes it all Latin-1.
 */
#include "hosting/vst3/Texts.h"

namespace kestrin::vst3 {

TString ByteFieldText(const char* field, size_t size) {
    const std::string_view bytes = BoundedText(field, size);
    return IsValidUTF8(bytes) ? FromUTF8(bytes) : FromLatin1(bytes);
}

} // namespace kestrin::vst3
