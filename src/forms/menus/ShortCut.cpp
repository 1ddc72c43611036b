/*
 * Packs a key and its modifiers into 16 bits and turns them into text and back. The low byte holds
 * the key and the top three bits Shift, Ctrl and Alt, so Shift+Ctrl+Del is 0x2000 + 0x4000 + 0x2E
 * = 0x602E. Writing and reading text share `Modifiers` and `NameOfKey`, which keeps the two
 * directions in step.
 */
#include "forms/menus/ShortCut.h"

namespace kestrin {
namespace {

struct TModifier {
    TShiftKey Key;
    TShortCut Bit;
    TStringView Prefix;
};

// The order here is the order in which `ShortCutToText` writes the prefixes.
constexpr TModifier Modifiers[] = {{ssShift, 0x2000, u"Shift+"}, {ssCtrl, 0x4000, u"Ctrl+"}, {ssAlt, 0x8000, u"Alt+"}};

constexpr TKey LastKey = 0xFF;
constexpr TKey NumPad0 = 0x60;
constexpr TKey F1 = 0x70;
constexpr int FunctionKeyCount = 24;

constexpr std::pair<TKey, TStringView> KeyNames[] = {
    {0x08, u"BkSp"},  {0x09, u"Tab"},   {0x0D, u"Enter"}, {0x13, u"Pause"}, {0x1B, u"Esc"},   {0x20, u"Space"},
    {0x21, u"PgUp"},  {0x22, u"PgDn"},  {0x23, u"End"},   {0x24, u"Home"},  {0x25, u"Left"},  {0x26, u"Up"},
    {0x27, u"Right"}, {0x28, u"Down"},  {0x2D, u"Ins"},   {0x2E, u"Del"},   {0x6A, u"Num *"}, {0x6B, u"Num +"},
    {0x6D, u"Num -"}, {0x6E, u"Num ."}, {0x6F, u"Num /"}, {0xBA, u";"},     {0xBB, u"="},     {0xBC, u","},
    {0xBD, u"-"},     {0xBE, u"."},     {0xBF, u"/"},     {0xC0, u"`"},     {0xDB, u"["},     {0xDC, u"\\"},
    {0xDD, u"]"},     {0xDE, u"'"},
};

// Ranges are worked out and the rest looked up: 0x65 gives "Num 5", and 0x7B gives F12, as 0x7B -
// 0x70 + 1 = 12.
TString NameOfKey(TKey key) {
    if (IsDigit(key) || (key >= u'A' && key <= u'Z')) return TString(1, key);
    if (key >= NumPad0 && key < NumPad0 + 10) return u"Num " + IntToStr(key - NumPad0);
    if (key >= F1 && key < F1 + FunctionKeyCount) return u"F" + IntToStr(key - F1 + 1);
    for (const auto& [code, name] : KeyNames)
        if (code == key) return TString(name);
    return {};
}

/// Takes one modifier off the front of the text; 0 when none stands there.
TShortCut TakeModifier(TStringView& text) {
    for (const TModifier& modifier : Modifiers) {
        // `substr` stops at the end of a short text, which then simply does not match.
        if (!SameText(text.substr(0, modifier.Prefix.size()), modifier.Prefix)) continue;
        text.remove_prefix(modifier.Prefix.size());
        return modifier.Bit;
    }
    return 0;
}

} // namespace

TShortCut ShortCut(TKey key, TShiftState shift) {
    // A larger key would spill out of the low byte; modifiers without a key make no shortcut.
    if (key == 0 || key > LastKey) return 0;
    TShortCut shortCut = key;
    for (const TModifier& modifier : Modifiers)
        if (shift.Has(modifier.Key)) shortCut |= modifier.Bit;
    return shortCut;
}

TKey ShortCutKey(TShortCut shortCut) {
    return shortCut & LastKey;
}

TShiftState ShortCutShift(TShortCut shortCut) {
    TShiftState shift;
    for (const TModifier& modifier : Modifiers) shift.Set(modifier.Key, shortCut & modifier.Bit);
    return shift;
}

TString ShortCutToText(TShortCut shortCut) {
    const TString name = NameOfKey(ShortCutKey(shortCut));
    TString text;
    for (const TModifier& modifier : Modifiers)
        if (shortCut & modifier.Bit) text += modifier.Prefix;
    // Without a key name the modifiers are dropped too, rather than leaving a bare "Ctrl+".
    return name.empty() ? name : text + name;
}

TShortCut TextToShortCut(TStringView text) {
    TShortCut modifiers = 0;
    while (const TShortCut bit = TakeModifier(text)) modifiers |= bit;
    // Searches by naming each key in turn. The check for empty text matters, as keys without a
    // name give an empty string and would match it.
    for (TKey key = 1; key <= LastKey && !text.empty(); ++key)
        if (SameText(NameOfKey(key), text)) return modifiers | key;
    return 0;
}

} // namespace kestrin
