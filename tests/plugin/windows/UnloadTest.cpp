// The library loaded and freed over and over, as a host does that scans its plug-ins or reloads them.

#include "StagedPlug.h"
#include "base/StartUp.h"
#include "base/windows/Win32.h"
#include "support/Base.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/ProcessCensus.h"

#include <cstdio>
#include <psapi.h>
#include <string>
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
constexpr int WarmUpCycles = 6, MeasuredCycles = 30;

/// Loads, starts, maybe shows, and frees the library, over and over, and checks that the process holds no more for it.
void ExpectCyclesGiveEverythingBack() {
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

// The test program holds the shared libraries itself, so here they stay loaded: what the plug-in leaves in them shows.
TEST(Unload, LeavesNothingInTheSharedLibrariesWithTheEditorShownOrNot) {
    ExpectCyclesGiveEverythingBack();
}

// In a process of its own that lets the shared libraries go, found where an installer says, each cycle loads and frees
// them too, as in a host.
class UnloadAlone : public testing::Test {
protected:
    static constexpr const wchar_t* PathsKey = L"Software\\Orvanta\\Shared\\Paths";
    static constexpr const wchar_t* SharedFolderValue = L"Shared DLLs";

    UnloadAlone() {
        ShutDownBase();
        const std::wstring folder(Wide(StageFolder()));
        RegSetKeyValueW(HKEY_CURRENT_USER, PathsKey, SharedFolderValue, REG_SZ, folder.c_str(),
                        DWORD((folder.size() + 1) * sizeof(wchar_t)));
    }
    ~UnloadAlone() override {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, PathsKey, SharedFolderValue);
        StartUpStagedBase();
    }
};

TEST_F(UnloadAlone, DISABLED_GivesBackTheSharedLibrariesToo) {
    ExpectCyclesGiveEverythingBack();
    for (const wchar_t* library : {L"Tembrel_x64.dll", L"Sarvok_x64.dll"}) EXPECT_FALSE(GetModuleHandleW(library));
}

TEST(Unload, GivesBackWhatStartUpTookWithTheSharedLibraries) {
    EXPECT_EQ(RunTestsAlone(L"UnloadAlone.*"), 0u);
}

} // namespace
} // namespace kestrin
