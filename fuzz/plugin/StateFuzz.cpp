// Any state that loads must play finite notes and survive being saved and loaded again.

#include "support/PlugFixture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    TIdleHost host;
    const TOwnedPlug plug(new TTestPlug(1, host));
    if (!LoadState(*plug, {data, size})) return 0;
    for (float cents = -300; cents < 14000; cents += 650) host.Play(*plug, cents);
    if (!host.AllFinite || !LoadState(*plug, StateOf(*plug))) std::abort();
    return 0;
}
