#include "base/Numbers.h"
#include "base/Text.h"

#include <charconv>

namespace kestrin {
namespace {

template <class T, class... TFormat>
TString ToChars(T value, TFormat... format) {
    std::array<char, 400> buffer; // Room for the largest double with all its decimals.
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format...).ptr;
    return FromLatin1({buffer.data(), end});
}

template <class T>
std::optional<T> FromChars(TStringView text) {
    const std::string trimmed = ToLatin1(Trim(text));
    std::string_view digits = trimmed;
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return {};
    return value;
}

TString PadLeft(TString digits, int width, char16_t padding) {
    if (std::ssize(digits) < width) digits.insert(0, width - digits.size(), padding);
    return digits;
}

} // namespace

TString IntToStr(int64_t value) {
    return ToChars(value);
}

TString IntToHex(uint64_t value, int digits) {
    return PadLeft(UpperCase(ToChars(value, 16)), digits, u'0');
}

TString IntToStrPad(int64_t value, int width, char16_t padding) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    return (value < 0 ? u"-" : u"") + PadLeft(ToChars(magnitude), width, padding);
}

TString FloatToStr(double value, int digits) {
    if (value == 0) return u"0";
    const TString text = UpperCase(ToChars(value, std::chars_format::general, Clamp(digits, 1, 17)));
    const size_t mark = text.find(u'E');
    if (mark == text.npos) return text;
    // "1E-05" and "1E+20" read better as "1E-5" and "1E20".
    return text.substr(0, mark + 1) + IntToStr(StrToIntDef(text.substr(mark + 1), 0));
}

TString FloatToFixed(double value, int decimals) {
    TString text = UpperCase(ToChars(value, std::chars_format::fixed, Clamp(decimals, 0, 30)));
    if (text[0] == u'-' && text.find_first_not_of(u"-0.") == text.npos) text.erase(0, 1);
    return text;
}

std::optional<int> TryStrToInt(TStringView text) {
    return FromChars<int>(text);
}

std::optional<double> TryStrToFloat(TStringView text) {
    const std::optional<double> value = FromChars<double>(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

bool ParseNumberText(TStringView text, double& value, bool asPercent) {
    constexpr size_t MaxLength = 63;
    constexpr double NotANumber = -2147483647;
    if (text.empty() || text.size() > MaxLength) return false;

    const size_t slash = text.find(u'/');
    const bool isFraction = slash != text.npos;
    const bool isPercentage = !isFraction && text.ends_with(u'%');
    double number = StrToFloatDef(text.substr(0, isPercentage ? text.size() - 1 : slash), NotANumber);
    if (number == NotANumber) return false;

    if (isFraction) {
        if (const double divisor = StrToFloatDef(text.substr(slash + 1), 0); divisor != 0) number /= divisor;
    } else if (isPercentage || (asPercent && number > 1)) {
        number /= 100;
    }
    if (!std::isfinite(number)) return false;
    value = number;
    return true;
}

TString SecondsToTimeText(double seconds) {
    const double magnitude = std::isfinite(seconds) ? std::abs(seconds) : 0;
    const int64_t whole = Trunc64(magnitude);
    const TString clock = whole < 60 ? IntToStr(whole) : IntToStr(whole / 60) + u":" + IntToStrPad(whole % 60, 2);
    return (seconds < 0 ? u"-" : u"") + clock + u":" + IntToStrPad(Trunc(Frac(magnitude) * 1000), 3);
}

} // namespace kestrin
