#pragma once

#include "base/windows/Win32.h"

#include <objbase.h>

namespace kestrin {

struct TReleaseInterface {
    void operator()(IUnknown* object) const { object->Release(); }
};

template <class TInterface>
using TComOwner = std::unique_ptr<TInterface, TReleaseInterface>;

/// A COM stream in memory that starts out with these bytes.
TComOwner<IStream> MakeMemoryStream(std::span<const uint8_t> bytes = {});

/// Saves all that the stream holds, replacing the file in one step.
void SaveStreamToFile(IStream& stream, const TString& fileName);

} // namespace kestrin
