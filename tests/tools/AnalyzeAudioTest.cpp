/*
 * Runs the same fade-in expectation over five audio file extensions, one after another.
 */
#include "tools/FadeAnalysis.h"

namespace kestrin {
namespace {

TEST(AnalyzeAudioFile, FollowsAFadeInInEveryFormat) {
    for (const TStringView extension : {u"wav", u"aiff", u"flac", u"ogg", u"wv"}) ExpectFadeFollowed(extension);
}

} // namespace
} // namespace kestrin
