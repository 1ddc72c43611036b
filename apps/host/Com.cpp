#include "Com.h"

#include "base/Files.h"
#include "base/windows/IStreamToStream.h"

#include <shlwapi.h>

namespace kestrin {

TComOwner<IStream> MakeMemoryStream(std::span<const uint8_t> bytes) {
    TComOwner<IStream> stream(SHCreateMemStream(bytes.data(), UINT(bytes.size())));
    if (!stream) throw EError(u"There is not enough memory.");
    return stream;
}

void SaveStreamToFile(IStream& stream, const TString& fileName) {
    TIStreamToStream source(&stream);
    source.SetPosition(0);
    const TBytes bytes = source.ReadToEnd();
    if (bytes.empty()) throw EError(u"There is nothing to save in " + fileName + u".");
    SaveFileSafely(fileName, [&](TStream& file) { file.WriteBytes(bytes); });
}

} // namespace kestrin
