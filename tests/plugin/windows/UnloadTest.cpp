// The library loaded and freed over and over, as a host does that scans its plug-ins or reloads them.

#include "StagedPlug.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/ProcessCensus.h"

#include <cstdio>
#include <psapi.h>
#include <vector>

namespace kestrin {
namespace {

/// What the process holds after a cycle.
struct TUse {
    double Resident = 0; ///< Bytes.
    double Handles = 0;
};

TUse TakeUse() {
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof counters};
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {double(counters.WorkingSetSize), double(TProcessCensus::Take().KernelHandles)};
}

/// The growth per cycle by least squares, so that a system's own blocks now and then weigh little.
double Slope(const std::vector<TUse>& uses, double TUse::*measure) {
    const double count = double(uses.size()), middle = (count - 1) / 2;
    double mean = 0;
    for (const TUse& use : uses) mean += use.*measure / count;
    double covariance = 0, variance = 0;
    for (size_t i = 0; i < uses.size(); ++i) {
        covariance += (double(i) - middle) * (uses[i].*measure - mean);
        variance += (double(i) - middle) * (double(i) - middle);
    }
    return covariance / variance;
}

/// The system and Wine keep a little of each first load for good.
constexpr int WarmUpCycles = 8, MeasuredCycles = 40;

// The test program holds the shared libraries itself, so they stay loaded: what the plug-in leaves in them shows too.
TEST(Unload, GivesBackWhatStartUpTookWithTheEditorShownOrNot) {
    THostWindow window;
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "editor shown" : "no editor");
        const auto cycle = [&] {
            TStagedPlug staged;
            ASSERT_TRUE(staged.Plug());
            if (shown) {
                ASSERT_TRUE(staged.Show(window.Handle()));
                staged.Host.Play(6000);
                staged.Plug()->HandleHostMessage(pmShowEditor, 0, 0);
            }
            staged.Dispose();
            PumpMessages();
        };
        for (int i = 0; i < WarmUpCycles; ++i) cycle();
        std::vector<TUse> uses;
        for (int i = 0; i < MeasuredCycles; ++i) {
            cycle();
            uses.push_back(TakeUse());
        }
        const double bytes = Slope(uses, &TUse::Resident), handles = Slope(uses, &TUse::Handles);
        std::printf("Each cycle %s: %.1f KB resident, %.2f handles\n", shown ? "with the editor" : "without an editor",
                    bytes / 1024, handles);
        // A bare load and free of a library grows by about 5 KB a cycle under Wine.
        EXPECT_LT(bytes, 24 * 1024);
        EXPECT_LT(handles, 0.25);
        EXPECT_FALSE(GetModuleHandleW(L"ZestraPlug_x64.dll"));
    }
}

} // namespace
} // namespace kestrin
