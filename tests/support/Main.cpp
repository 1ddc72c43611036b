// The entry of every test and benchmark program that brings none of its own.

#include "base/StartUp.h"
#include "support/Base.h"
#include "support/Test.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

/// Ends the program when one test hangs. The limit is far beyond what any test needs on a busy machine.
class TWatchdog : public testing::EmptyTestEventListener {
public:
    TWatchdog() {
        std::thread([] { Watch(); }).detach();
    }

    void OnTestStart(const testing::TestInfo&) override { SecondsInTest = 0; }

private:
    static constexpr int LimitInSeconds = 180;
    static inline std::atomic<int> SecondsInTest = 0;

    static void Watch() {
        while (++SecondsInTest < LimitInSeconds) std::this_thread::sleep_for(std::chrono::seconds(1));
        std::puts("The test timed out.");
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TWatchdog);
    kestrin::StartUpStagedBase();
    const int result = RUN_ALL_TESTS();
    kestrin::ShutDownBase();
    return result;
}
