/*
 * Stores UTF-16 text behind a length that takes one byte, or five for longer texts, and reads it
 * back the same way.
 */
#include "plugin/frame/StreamStrings.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr uint8_t LongLengthMark = 255;

} // namespace

void IStreamWriteString(TStream& stream, TStringView text) {
    stream.WriteValue<uint8_t>(uint8_t(std::min<size_t>(text.size(), LongLengthMark)));
    // A text of exactly 255 units takes the long form too, because that byte value tells the
    // reader that 32 bits follow.
    if (text.size() >= LongLengthMark) stream.WriteValue<int32_t>(int32_t(text.size()));
    stream.WriteBuffer(text.data(), text.size() * sizeof(char16_t));
}

TString IStreamReadString(TStream& stream) {
    int32_t length = stream.ReadValue<uint8_t>();
    if (length == LongLengthMark) length = stream.ReadValue<int32_t>();
    if (length < 0) throw EStreamError(u"A text has a negative length.");

    const TBytes bytes = stream.ReadBytes(size_t(length) * sizeof(char16_t));
    TString text(length, u'\0');
    std::ranges::copy(bytes, reinterpret_cast<uint8_t*>(text.data()));
    return text;
}

} // namespace kestrin
