/*
 * Saves or loads an envelope through a COM stream by wrapping it for `StreamData`.
 */
#include "base/windows/IStreamToStream.h"
#include "envelope/CustomMEnvelope.h"

namespace kestrin {

bool TCustomMEnvelope::StreamDataIStream(IStream* source, bool save) {
    TIStreamToStream stream(source);
    return StreamData(stream, save);
}

} // namespace kestrin
