/*
 * Works out extensions from a dialog's filter string and reconciles them with the name that the
 * user gave. FilterExtension is the lookup that FixExtension builds on; the latter answers a name
 * and may also move the caller's filter index to the type which that name fits. WithTypedExtension
 * works without the filter, comparing only the typed and the answered name.
 */
#include "controls/dialogs/FileTypes.h"

#include "base/FileNames.h"

#include <algorithm>

namespace kestrin {
namespace {

TString WithDot(TStringView extension) {
    return extension.empty() || extension.front() == u'.' ? TString(extension) : u"." + TString(extension);
}

int TypeCount(TStringView filter) {
    // There is one field more than there are bars, and two fields make a type: three bars give 2.
    // A last description without a mask is not counted, and an empty filter gives 0.
    return static_cast<int>((std::ranges::count(filter, u'|') + 1) / 2);
}

} // namespace

TString FilterExtension(TStringView filter, int index) {
    if (index <= 0) return {};
    // The mask is field 2 * index, counting the fields from 1.
    size_t start = 0;
    // For index 2 this passes three bars and leaves `start` at the fourth field.
    for (int field = 1; field < 2 * index; ++field) {
        const size_t bar = filter.find(u'|', start);
        if (bar == TStringView::npos) return {};
        start = bar + 1;
    }
    // When no bar follows, the length comes out far too large and substr cuts it at the end of the
    // text.
    const TStringView mask = filter.substr(start, filter.find(u'|', start) - start);
    if (mask.find(u';') != TStringView::npos) return {};
    const TString extension = ExtractFileExt(mask);
    // "*.*" takes any file, so it names no extension to add.
    if (extension.find_first_of(u"*?") != TString::npos) return {};
    return extension;
}

TString FixExtension(TStringView name, TExtensionRule rule, TStringView filter, int& filterIndex,
                     TStringView defaultExt) {
    TString current = FilterExtension(filter, filterIndex);
    if (current.empty()) current = WithDot(defaultExt);
    const TString extension = LowerCase(ExtractFileExt(name));
    if (current == extension) return TString(name);

    TString result(name);
    if (rule == erOpen) {
        if (extension.empty() && !result.empty()) result += current;
        return result;
    }

    for (int index = 1; index <= TypeCount(filter); ++index) {
        const TString known = LowerCase(FilterExtension(filter, index));
        if (known.empty() || known != extension) continue;
        // Take "take.mp3" with type 1 as *.wav and type 2 as *.mp3. erChangeType strips the name
        // and ends with "take.wav"; otherwise the cleared `current` keeps "take.mp3", and the last
        // loop sets the index to 2.
        if (rule == erChangeType)
            result = ChangeFileExt(result, u"");
        else
            current.clear();
        break;
    }
    // An extension that belongs to no type counts as part of the name, so "take.2" becomes
    // "take.2.wav".
    if (extension != current && !current.empty() && !result.empty()) result += WithDot(current);

    // The chosen type stays when it already fits, so that one of several types with the same extension is kept.
    const TString resultExt = LowerCase(ExtractFileExt(result));
    if (LowerCase(FilterExtension(filter, filterIndex)) == resultExt) return result;
    for (int index = 1; index <= TypeCount(filter); ++index) {
        if (!resultExt.empty() && LowerCase(FilterExtension(filter, index)) == resultExt) {
            filterIndex = index;
            break;
        }
    }
    return result;
}

TString WithTypedExtension(TStringView answered, TStringView typed) {
    const TString typedName = ExtractFileName(typed), answeredName = ExtractFileName(answered);
    if (ExtractFileExt(typedName).empty() || answeredName.size() <= typedName.size() ||
        !SameText(TStringView(answeredName).substr(0, typedName.size()), typedName))
        return TString(answered);
    // Only one extension more than what was typed, and nothing else.
    const TStringView added = TStringView(answeredName).substr(typedName.size());
    // Typed "take.mp3" and answered "take.mp3.wav" leave ".wav", which is cut. Typed "take.b" and
    // answered "take.bak" leave "ak", which is not the whole extension, so the answer stands.
    if (added != ExtractFileExt(answeredName) || added.size() < 2) return TString(answered);
    return TString(answered.substr(0, answered.size() - added.size()));
}

} // namespace kestrin
