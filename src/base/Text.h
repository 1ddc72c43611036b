#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

/// Text is UTF-16 everywhere. Nothing here depends on the process's locale, and all of it may run on any thread.
using TString = std::u16string;
using TStringView = std::u16string_view;

// Encodings. What cannot be decoded becomes U+FFFD.

TString FromUTF8(std::string_view bytes);
std::string ToUTF8(TStringView text);
bool IsValidUTF8(std::string_view bytes);

/// UTF-8 of at most `maxBytes`, cut between characters.
std::string ToUTF8(TStringView text, size_t maxBytes);

/// One character a byte. What does not fit becomes "?".
TString FromLatin1(std::string_view bytes);
std::string ToLatin1(TStringView text);

/// The text in a field of `size` bytes, up to its first zero if it has one.
std::string_view BoundedText(const void* field, size_t size);

constexpr bool IsHighSurrogate(char16_t unit) {
    return (unit & 0xFC00) == 0xD800;
}
constexpr bool IsLowSurrogate(char16_t unit) {
    return (unit & 0xFC00) == 0xDC00;
}
constexpr bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// Case, for the Latin, Greek and Cyrillic letters.

char16_t UpperCase(char16_t unit);
char16_t LowerCase(char16_t unit);
TString UpperCase(TStringView text);
TString LowerCase(TStringView text);

/// Orders two texts by their code units in upper case: negative, 0 or positive.
int CompareText(TStringView a, TStringView b);
inline bool SameText(TStringView a, TStringView b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

/// Orders names that both begin with a digit by that number, and others as `CompareText` does.
int CompareNatural(TStringView a, TStringView b);

/// Lowers the first letter of "Volume", but not of "EQ".
TString LowerCaseInitial(TStringView text);

// Taking apart and putting together.

/// Without blanks and control characters at either end.
TString Trim(TStringView text);
TString ReplaceAll(TStringView text, TStringView from, TStringView to);

/// Removes and returns the text before the first comma, or all of it.
TString NextCommaToken(TString& text);

/// The place of an exact match, or -1.
int IndexOfText(TStringView text, std::span<const TStringView> texts);

/// The text before its first " #".
TString StripHashSuffix(TStringView text);

/// The halves of "short|long"; a text without a bar is both.
TString GetShortHint(TStringView hint);
TString GetLongHint(TStringView hint);

// Numbers, always with "." as the decimal separator.

TString IntToStr(int64_t value);
TString IntToHex(uint64_t value, int digits);

/// Pads the digits on the left to `width`; a minus sign goes in front of the padding.
TString IntToStrPad(int64_t value, int width, char16_t padding = u'0');

/// The shortest text with at most `digits` significant digits; very large and very small values get an exponent.
TString FloatToStr(double value, int digits = 15);

/// With exactly that many decimals. A value that rounds to zero has no sign.
TString FloatToFixed(double value, int decimals);

/// A whole decimal number, with blanks allowed around it.
std::optional<int> TryStrToInt(TStringView text);

/// A finite decimal number, with blanks allowed around it; never "nan", "inf" or hexadecimal.
std::optional<double> TryStrToFloat(TStringView text);

inline int StrToIntDef(TStringView text, int fallback) {
    return TryStrToInt(text).value_or(fallback);
}
inline double StrToFloatDef(TStringView text, double fallback) {
    return TryStrToFloat(text).value_or(fallback);
}

/// Reads what users type into value fields: "0.5", "50%" or "1/2". With `asPercent` a plain number above 1 is a
/// percentage too. Sets `value` only when it answers true.
bool ParseNumberText(TStringView text, double& value, bool asPercent);

/// "s:mmm" below a minute, else "m:ss:mmm".
TString SecondsToTimeText(double seconds);

// Notes.

inline constexpr std::array<TStringView, 12> NoteNames = {u"C",  u"C#", u"D",  u"D#", u"E",  u"F",
                                                          u"F#", u"G",  u"G#", u"A",  u"A#", u"B"};

/// 0 for any C, up to 11 for any B.
constexpr int PitchClass(int note) {
    return (note % 12 + 12) % 12;
}

constexpr bool IsBlackKey(int note) {
    return NoteNames[PitchClass(note)].size() > 1;
}

/// The name with its octave: key 60 is "C5".
TString KeyName(int key);

} // namespace kestrin
