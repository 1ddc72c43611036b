#include "hosting/bridge/LoaderQueue.h"

#include "base/SharedLibrary.h"

namespace kestrin {

namespace {

TString& ChosenLoaderFolder() {
    static TString folder;
    return folder;
}

} // namespace

TString LoaderFolder() {
    return ChosenLoaderFolder().empty() ? GetModuleFolder() : ChosenLoaderFolder();
}

void SetLoaderFolder(TStringView folder) {
    ChosenLoaderFolder() = TString(folder);
}

TString QuoteArgument(TStringView argument) {
    if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == TStringView::npos) return TString(argument);
    // Backslashes are literal except before a quote, where each pair becomes one.
    TString quoted = u"\"";
    size_t backslashes = 0;
    for (const char16_t unit : argument) {
        if (unit == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(unit == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += unit;
    }
    quoted.append(2 * backslashes, u'\\');
    return quoted + u"\"";
}

TString LoaderArguments(TStringView bridgeName, uint32_t processId, bool dpiAware) {
    // The name is always quoted, as the loader has always read it.
    TString arguments = u" -wrapper -address ";
    arguments += bridgeName.find_first_of(u" \t\"") == TStringView::npos ? u"\"" + TString(bridgeName) + u"\""
                                                                         : QuoteArgument(bridgeName);
    arguments += u" -processid " + IntToStr(processId);
    if (dpiAware) arguments += u" -dpiaware";
    return arguments;
}

TString LoaderCommandLine(TStringView exePath, TStringView arguments) {
    return u"\"" + TString(exePath) + u"\" " + TString(arguments);
}

TBridgeLoaderQueue& LoaderQueue() {
    static TBridgeLoaderQueue queue;
    return queue;
}

} // namespace kestrin
