/*
 * Answers as a system without any codec would: opening a stream fails with `CannotOpen`, and the
 * codec search, the suggestion and the dialog come back empty.
 */
#include "audio/formats/codecs/CodecManager.h"

namespace kestrin {

std::unique_ptr<TCodecStream> OpenCodecStream(const TWaveFormat&, const TWaveFormat&, const TCodecDriver&,
                                              TConversionResult& failure) {
    failure = TConversionResult::CannotOpen;
    return nullptr;
}

std::optional<TWaveFormat> SuggestPCMFormat(const TWaveFormat&) {
    return {};
}

TCodecDriver FindMP3Codec(bool, bool) {
    return {};
}

std::optional<TWaveFormat> ChooseACMFormat(const TString&, const TWaveFormat*) {
    return {};
}

void ShutDownCodecManager() {}

} // namespace kestrin
