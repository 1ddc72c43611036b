#include "tools/FadeAnalysis.h"

namespace kestrin {
namespace {

// Only the system decodes MP3.
TEST(AnalyzeAudioFile, FollowsAFadeInInAnMP3) {
    ExpectFadeFollowed(u"mp3");
}

} // namespace
} // namespace kestrin
