/*
 * Tests the parts that lean on Windows itself: event and memory handles, timer messages, work sent
 * to the main thread, library loading and the registry. Timers and cross-thread calls make
 * progress only while this thread handles its messages, so those tests wait in PumpUntil until a
 * condition holds. The handle test reads the system's own count to see whether a handle was
 * closed.
 */
#include "base/Animation.h"
#include "base/ExecutableFiles.h"
#include "base/Files.h"
#include "base/Settings.h"
#include "base/SharedLibrary.h"
#include "base/ThreadBank.h"
#include "base/Threads.h"
#include "base/windows/MainThread.h"
#include "base/windows/QuickTimer.h"
#include "support/Folders.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"

#include <winternl.h>

#include <cstring>

namespace kestrin {
namespace {

// How many handles the system counts on the object behind `handle`. Another thread's new handle may take a closed
// handle's number at once, so whether a handle was closed is seen in the count on its object, not in its number.
ULONG HandleCountOf(HANDLE handle) {
    using TQuery = NTSTATUS(WINAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<TQuery>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    PUBLIC_OBJECT_BASIC_INFORMATION info{};
    // A result of 0 means that the query is unavailable or failed; an object with an open handle
    // counts at least 1.
    if (!query || query(handle, ObjectBasicInformation, &info, sizeof info, nullptr) != 0) return 0;
    return info.HandleCount;
}

// Starts a timer at once and notes the missed count at each tick. The handler holds the probe's
// address, so a probe must stay where it was built.
struct TTimerProbe {
    TOwned<TQuickTimer> Timer = Make<TQuickTimer>(nullptr);
    std::vector<int> Missed;

    explicit TTimerProbe(int interval) {
        Timer->NoOverflow = true;
        Timer->OnTimer = [this](TObject*) { Missed.push_back(Timer->MissedTicks()); };
        Timer->SetInterval(interval);
        Timer->SetEnabled(true);
    }
};

} // namespace

TEST(ThreadBank, AJobCarriesAnUnsignalledEventThatResetsItselfAndGoesWithIt) {
    TThreadBankWork work;
    ASSERT_TRUE(work.AcquireThreadBankJob(2, 0, {}));
    const HANDLE event = work.Job()->Event;
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT));
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT)) << "a wait resets it";
    HANDLE ours = nullptr;
    // Our own handle keeps the event alive after the job has closed its one, so the count can
    // still be read: 2 before the release, 1 after.
    ASSERT_TRUE(
        DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &ours, 0, FALSE, DUPLICATE_SAME_ACCESS));
    EXPECT_EQ(HandleCountOf(ours), 2u);
    work.ReleaseThreadBankJob();
    EXPECT_EQ(HandleCountOf(ours), 1u) << "the job's handle goes with it";
    CloseHandle(ours);
}

TEST(GlobalBlock, IsFilledWholeOrNotMadeAtAll) {
    // Four bytes take the three letters and the closing zero.
    const HGLOBAL block = MakeGlobalBlock(4, [](void* bytes) { std::memcpy(bytes, "abc", 4); });
    ASSERT_TRUE(block);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "abc");
    GlobalUnlock(block);
    GlobalFree(block);
    // The system gives an empty block that it never lets anybody lock.
    bool filled = false;
    EXPECT_FALSE(MakeGlobalBlock(0, [&](void*) { filled = true; }));
    EXPECT_FALSE(filled);
}

TEST(QuickTimer, ABlockedThreadGetsOneTickAndThenTheCountOfThoseItMissed) {
    TTimerProbe probe(10);
    // Its first tick says that ten periods of the other have gone by.
    TTimerProbe pacer(100);
    MSG message;
    // Looks for waiting ticks without dispatching them, so no handler runs and the thread seems
    // blocked to its timers. The messages are posted back after the loop has ended; posting inside
    // it would make PeekMessageW find them again without end.
    const auto hasTickOf = [&](const TTimerProbe& source) {
        std::vector<MSG> taken;
        while (PeekMessageW(&message, nullptr, TimerTickMessage, TimerTickMessage, PM_REMOVE)) taken.push_back(message);
        for (const MSG& m : taken) PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
        return std::ranges::count(taken, reinterpret_cast<WPARAM>(source.Timer.get()), &MSG::wParam);
    };
    while (hasTickOf(pacer) == 0) Sleep(5);
    // Ten periods have passed, yet just one message waits.
    EXPECT_EQ(hasTickOf(probe), 1);

    pacer.Timer->SetEnabled(false);
    // Disabling a timer also takes back the tick it had already posted.
    EXPECT_EQ(hasTickOf(pacer), 0);
    ASSERT_TRUE(PumpUntil([&] { return probe.Missed.size() >= 2; }));
    EXPECT_EQ(probe.Missed[0], 0);
    // The periods that went by while the first tick waited are reported with the second.
    EXPECT_GT(probe.Missed[1], 0);
}

TEST(QuickTimer, TheFastestTimerNeverStalls) {
    TTimerProbe probe(1);
    EXPECT_TRUE(PumpUntil([&] { return probe.Missed.size() >= 300; }));
}

TEST(QuickTimer, AHandlerMayFreeItsTimer) {
    TTimerProbe probe(1), other(1);
    probe.Timer->NoOverflow = false;
    probe.Timer->SetInterval(2);
    // Resetting destroys the timer, and this very handler with it, in the middle of the call. The
    // other timer has to go on ticking afterwards.
    probe.Timer->OnTimer = [&probe](TObject*) { probe.Timer.reset(); };
    EXPECT_TRUE(PumpUntil([&] { return !probe.Timer && other.Missed.size() >= 20; }));
}

TEST(Animation, TheRealClockTicksInAPlainLoop) {
    int ticks = 0;
    // Adding the bool counts just those ticks that arrive on the main thread.
    StartAnimation([&ticks] { ticks += IsMainThread(); });
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 5; }));
    // The handler is found by the address it captured, and must go before the local does.
    StopAnimationsOf(&ticks);
}

TEST(MainThread, WorkAndItsFailureCrossThreads) {
    // Declared before the worker, the flags outlive it, since its destructor joins the thread.
    std::atomic<bool> ranOnMain = false, caught = false;
    const std::jthread worker = StartThread([&](std::stop_token) {
        Synchronize([&] { ranOnMain = IsMainThread(); });
        // The error is thrown on the main thread and must surface in the waiting worker, where
        // Guarded turns it into false.
        caught = !Guarded([] { Synchronize([] { throw EError(u"Failed"); }); });
    });
    EXPECT_TRUE(PumpUntil([&] { return ranOnMain && caught; }));
}

TEST(SharedLibrary, NothingIsLoadedFromTheCurrentFolder) {
    const TString folder = FreshFolder(), planted = folder + u"Planted_x64.dll";
    // A real 64-bit library is copied, so a refusal cannot be put down to a bad file.
    const TBytes library = ReadFileBytes(StageFolder() + u"Sarvok_x64.dll").value();
    SaveFileSafely(planted, [&](TStream& file) { file.WriteBytes(library); });
    EXPECT_EQ(GetFileImageKind(planted), ikLibrary64);

    SetCurrentDirectoryW(Wide(folder));
    EXPECT_FALSE(LoadSharedLibrary(u"Planted"));
    // The current folder belongs to the whole process, so it is set back before the next check.
    SetCurrentDirectoryW(Wide(BuildFolder()));
    // Given its full path, the same file loads, which shows that the bare name failed because of
    // where the file lies.
    EXPECT_TRUE(TSharedLibrary::Load(planted).FindEntry("ippMalloc"));
}

TEST(Settings, ANumberMayBeStoredAsOne) {
    const DWORD value = 144;
    // Written past the settings class as a REG_DWORD, to show that ReadInteger accepts a number
    // stored as one.
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Orvanta\\Tests", L"PPI", REG_DWORD, &value, sizeof value);
    TQuickRegIniFile settings(u"Software\\Orvanta");
    EXPECT_EQ(settings.ReadInteger(u"Tests", u"PPI", 0), 144);
    settings.EraseSection(u"Tests");
}

} // namespace kestrin
