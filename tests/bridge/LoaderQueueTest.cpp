/*
 * Pins down the exact text of the loader's command line and checks that starting a missing
 * executable fails without calling back.
 */
#include "hosting/bridge/LoaderQueue.h"
#include "support/Test.h"

namespace kestrin {

TEST(LoaderQueue, TheCommandLineQuotesItsPathsAndNamesTheBridge) {
    EXPECT_EQ(LoaderArguments(u"{GUID}1", 4242, false), u" -wrapper -address \"{GUID}1\" -processid 4242");
    EXPECT_EQ(LoaderArguments(u"N", 7, true), u" -wrapper -address \"N\" -processid 7 -dpiaware");
    // The arguments bring their own leading space and the join adds another, hence the two spaces
    // after the closing quote.
    EXPECT_EQ(LoaderCommandLine(u"C:\\Program Files\\64bit\\ovbridge.exe", u" -wrapper"),
              u"\"C:\\Program Files\\64bit\\ovbridge.exe\"  -wrapper");
    EXPECT_EQ(QuoteArgument(u"plain"), u"plain");
    EXPECT_EQ(QuoteArgument(u""), u"\"\"");
    // A single backslash before the closing quote would escape it, so the last one is doubled.
    EXPECT_EQ(QuoteArgument(u"C:\\My Plugins\\"), u"\"C:\\My Plugins\\\\\"");
    EXPECT_EQ(QuoteArgument(u"say \"hi\""), u"\"say \\\"hi\\\"\"");
    EXPECT_TRUE(LoaderFolder().ends_with(u"\\") || LoaderFolder().ends_with(u"/"));
}

TEST(LoaderQueue, AMissingLoaderStartsNothing) {
    bool told = false;
    EXPECT_FALSE(LoaderQueue().Start(LoaderFolder() + TString(Loader32Name), LoaderArguments(u"N", 1, false),
                                     [&told](TStringView, void*) { told = true; }));
    EXPECT_FALSE(told);
}

} // namespace kestrin
