#pragma once

// The texts of the binary interface: fixed UTF-16 fields and 8-bit fields of the modules.

#include "base/Text.h"
#include "tembrel/VST3Interfaces.h"

#include <algorithm>

namespace kestrin::vst3 {

/// A zero-terminated UTF-16 field of `size` units, read no further than its end.
template <size_t Size>
TString FieldText(const char16 (&field)[Size]) {
    return TString(field, std::find(field, field + Size, u'\0'));
}

/// Copies into a field, cut to leave room for its terminating zero.
template <size_t Size>
void SetField(char16 (&field)[Size], TStringView text) {
    const size_t count = std::min(text.size(), Size - 1);
    std::copy_n(text.begin(), count, field);
    std::fill(field + count, field + Size, u'\0');
}

/// An 8-bit field: UTF-8 where it is valid, else each byte one character.
TString ByteFieldText(const char* field, size_t size);

template <size_t Size>
TString ByteFieldText(const char (&field)[Size]) {
    return ByteFieldText(field, Size);
}

} // namespace kestrin::vst3
