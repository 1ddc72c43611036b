/*
 * Opens a file in binary mode, taking backslashes in its name as directory separators.
 */
#include "veskit/Codecs.h"

#include <algorithm>

namespace kestrin::veskit {

TFile OpenFile(const std::filesystem::path& name, bool forWriting) {
    std::string path = name;
    std::ranges::replace(path, '\\', '/');
    return TFile(std::fopen(path.c_str(), forWriting ? "wb" : "rb"));
}

} // namespace kestrin::veskit
