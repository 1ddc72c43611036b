#include "hosting/bridge/LoaderQueue.h"

namespace kestrin {

// The loader is a Windows program: the native build has none to start.
std::optional<void*> TBridgeLoaderQueue::Start(TStringView, TStringView, const TCallback&) {
    return std::nullopt;
}

} // namespace kestrin
