#include "base/Text.h"

#include <algorithm>

namespace kestrin {
namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t FirstSupplementary = 0x10000;

/// Takes one character off the front. A malformed sequence gives nothing and loses its first byte alone.
std::optional<char32_t> TakeUTF8(std::string_view& bytes) {
    const std::string_view sequence = bytes;
    const auto lead = static_cast<uint8_t>(sequence[0]);
    bytes.remove_prefix(1);
    if (lead < 0x80) return lead;

    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC0 || lead > 0xF4 || sequence.size() < length) return {};
    char32_t code = lead & (0x7F >> length);
    for (const char byte : sequence.substr(1, length - 1)) {
        if ((byte & 0xC0) != 0x80) return {};
        code = code << 6 | (byte & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, FirstSupplementary};
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    bytes.remove_prefix(length - 1);
    return code;
}

char32_t TakeUTF16(TStringView& text) {
    const char16_t first = text[0];
    text.remove_prefix(1);
    if (!IsHighSurrogate(first)) return IsLowSurrogate(first) ? Replacement : first;
    if (text.empty() || !IsLowSurrogate(text[0])) return Replacement;
    const char16_t second = text[0];
    text.remove_prefix(1);
    return FirstSupplementary + ((first & 0x3FF) << 10 | (second & 0x3FF));
}

/// A run of capitals, every `Step`th code from `First` to `Last`, whose small letters lie `Distance` further on.
struct TCapitals {
    char16_t First, Last;
    int Step, Distance;

    bool Has(int unit) const { return unit >= First && unit <= Last && (unit - First) % Step == 0; }
};

constexpr TCapitals Capitals[] = {
    {u'A', u'Z', 1, 32},    {0xC0, 0xD6, 1, 32},   {0xD8, 0xDE, 1, 32},   {0x100, 0x12E, 2, 1},
    {0x132, 0x136, 2, 1},   {0x139, 0x147, 2, 1},  {0x14A, 0x176, 2, 1},  {0x178, 0x178, 1, -121},
    {0x179, 0x17D, 2, 1},   {0x391, 0x3A1, 1, 32}, {0x3A3, 0x3AB, 1, 32}, {0x400, 0x40F, 1, 80},
    {0x410, 0x42F, 1, 32},  {0x460, 0x480, 2, 1},  {0x48A, 0x4BE, 2, 1},  {0x1E00, 0x1E94, 2, 1},
    {0x1EA0, 0x1EFE, 2, 1},
};

TString MapUnits(TStringView text, char16_t (*map)(char16_t)) {
    TString result(text);
    for (char16_t& unit : result) unit = map(unit);
    return result;
}

int LeadingNumber(TStringView text) {
    constexpr size_t MaxDigits = 9;
    int number = 0;
    for (const char16_t unit : text.substr(0, MaxDigits)) {
        if (!IsDigit(unit)) break;
        number = number * 10 + (unit - u'0');
    }
    return number;
}

} // namespace

TString FromUTF8(std::string_view bytes) {
    TString text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const char32_t code = TakeUTF8(bytes).value_or(Replacement);
        if (code < FirstSupplementary) {
            text += static_cast<char16_t>(code);
        } else {
            text += static_cast<char16_t>(0xD800 | (code - FirstSupplementary) >> 10);
            text += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
        }
    }
    return text;
}

std::string ToUTF8(TStringView text) {
    return ToUTF8(text, SIZE_MAX);
}

std::string ToUTF8(TStringView text, size_t maxBytes) {
    constexpr uint8_t LeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    std::string bytes;
    while (!text.empty()) {
        const char32_t code = TakeUTF16(text);
        const int tail = (code >= 0x80) + (code >= 0x800) + (code >= FirstSupplementary);
        if (bytes.size() + tail >= maxBytes) break;
        bytes += static_cast<char>(LeadMarks[tail] | code >> 6 * tail);
        for (int i = tail - 1; i >= 0; --i) bytes += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
    }
    return bytes;
}

bool IsValidUTF8(std::string_view bytes) {
    while (!bytes.empty())
        if (!TakeUTF8(bytes)) return false;
    return true;
}

TString FromLatin1(std::string_view bytes) {
    TString text(bytes.size(), 0);
    std::transform(bytes.begin(), bytes.end(), text.begin(), [](char byte) { return static_cast<uint8_t>(byte); });
    return text;
}

std::string ToLatin1(TStringView text) {
    std::string bytes;
    while (!text.empty()) {
        const char32_t code = TakeUTF16(text);
        bytes += code <= 0xFF ? static_cast<char>(code) : '?';
    }
    return bytes;
}

std::string_view BoundedText(const void* field, size_t size) {
    const std::string_view whole(static_cast<const char*>(field), size);
    return whole.substr(0, whole.find('\0'));
}

char16_t UpperCase(char16_t unit) {
    for (const TCapitals& run : Capitals)
        if (run.Has(unit - run.Distance)) return static_cast<char16_t>(unit - run.Distance);
    return unit;
}

char16_t LowerCase(char16_t unit) {
    for (const TCapitals& run : Capitals)
        if (run.Has(unit)) return static_cast<char16_t>(unit + run.Distance);
    return unit;
}

TString UpperCase(TStringView text) {
    return MapUnits(text, UpperCase);
}

TString LowerCase(TStringView text) {
    return MapUnits(text, LowerCase);
}

int CompareText(TStringView a, TStringView b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            if (const int difference = UpperCase(a[i]) - UpperCase(b[i])) return difference;
    return (a.size() > b.size()) - (a.size() < b.size());
}

int CompareNatural(TStringView a, TStringView b) {
    const bool numbered = !a.empty() && !b.empty() && IsDigit(a[0]) && IsDigit(b[0]);
    return numbered ? LeadingNumber(a) - LeadingNumber(b) : CompareText(a, b);
}

TString LowerCaseInitial(TStringView text) {
    TString result(text);
    if (result.size() >= 2 && result[1] == LowerCase(result[1])) result[0] = LowerCase(result[0]);
    return result;
}

TString Trim(TStringView text) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return TString(text);
}

TString ReplaceAll(TStringView text, TStringView from, TStringView to) {
    TString result;
    for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size()))
        result.append(text.substr(0, at)).append(to);
    return result.append(text);
}

TString NextCommaToken(TString& text) {
    TString token = text.substr(0, text.find(u','));
    text.erase(0, token.size() + 1);
    return token;
}

int IndexOfText(TStringView text, std::span<const TStringView> texts) {
    const auto found = std::find(texts.begin(), texts.end(), text);
    return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

TString StripHashSuffix(TStringView text) {
    return TString(text.substr(0, text.find(u" #")));
}

TString GetShortHint(TStringView hint) {
    return TString(hint.substr(0, hint.find(u'|')));
}

TString GetLongHint(TStringView hint) {
    const size_t bar = hint.find(u'|');
    return TString(bar == hint.npos ? hint : hint.substr(bar + 1));
}

TString KeyName(int key) {
    return TString(NoteNames[PitchClass(key)]) + IntToStr((int64_t{key} - PitchClass(key)) / 12);
}

} // namespace kestrin
