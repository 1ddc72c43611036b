#include "veskit/Codecs.h"

namespace kestrin::veskit {

TFile OpenFile(const std::filesystem::path& name, bool forWriting) {
    // N keeps the handle from any program that the host starts meanwhile.
    return TFile(_wfopen(name.c_str(), forWriting ? L"wbN" : L"rbN"));
}

} // namespace kestrin::veskit
