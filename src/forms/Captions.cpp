/*
 * Both scans read "&" together with the character after it, so they agree on pairs.
 */
#include "forms/Captions.h"

namespace kestrin {

char16_t GetHotkey(TStringView caption) {
    // The inner increment skips the second sign of a pair: "A && &B" gives B.
    for (size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == u'&' && caption[++i] != u'&') return caption[i];
    return 0;
}

TString StripHotkey(TStringView caption) {
    TString text;
    for (size_t i = 0; i < caption.size(); ++i) {
        // A lone "&" at the very end stays as text.
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        text += caption[i];
    }
    return text;
}

bool IsAccel(char16_t character, TStringView caption) {
    return character != 0 && UpperCase(GetHotkey(caption)) == UpperCase(character);
}

} // namespace kestrin
