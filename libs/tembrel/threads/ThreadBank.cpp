#include "tembrel/Shared.h"
#include "tembrel/TembrelThreads.h"

#include <algorithm>
#include <condition_variable>
#include <pmmintrin.h>
#include <thread>
#include <vector>

namespace kestrin {
namespace {

class TThreadBank final : public IThreadBank {
public:
    TThreadBank() {
        for (unsigned i = 0; i < std::max(std::thread::hardware_concurrency(), 1u); ++i)
            FThreads.emplace_back([this] { Work(); });
    }

    // A flag under the bank's own lock reaches every thread, however far it has got. Waiting with a stop token instead
    // hangs now and then under MinGW, when the bank goes soon after it came.
    ~TThreadBank() {
        {
            const std::scoped_lock lock(FMutex);
            FStopping = true;
        }
        FChanged.notify_all();
        for (std::thread& thread : FThreads) thread.join();
    }

    TThreadBank(const TThreadBank&) = delete;
    TThreadBank& operator=(const TThreadBank&) = delete;

    void Release() override { TShared<TThreadBank>::Release(); }
    int ThreadCount() override { return static_cast<int>(FThreads.size()); }

    void StartJob(TThreadBankJob* job) override {
        const std::scoped_lock lock(FMutex);
        job->State = jsRunning;
        job->NextSlot = 0;
        job->Unfinished = std::max(job->SlotCount, 0);
        std::for_each_n(job->Slots(), job->Unfinished, [](TThreadBankSlot& slot) { slot.Status = 0; });
        try {
            if (job->Unfinished > 0) FOpenJobs.push_back(job);
        } catch (const std::bad_alloc&) {
            // Whoever waits for the job then does all of it.
        }
        FChanged.notify_all();
    }

    int WaitJob(TThreadBankJob* job) override {
        std::unique_lock<std::mutex> lock(FMutex);
        while (job->State == jsRunning && job->NextSlot < job->SlotCount) RunNextSlot(*job, lock);
        FChanged.wait(lock, [job] { return job->Unfinished == 0; });
        job->State = jsIdle;
        return job->SlotCount;
    }

private:
    void Work() {
        _mm_setcsr(_MM_MASK_MASK | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
        std::unique_lock<std::mutex> lock(FMutex);
        for (;;) {
            FChanged.wait(lock, [this] { return FStopping || !FOpenJobs.empty(); });
            if (FStopping) return;
            RunNextSlot(*FOpenJobs.front(), lock);
        }
    }

    void RunNextSlot(TThreadBankJob& job, std::unique_lock<std::mutex>& lock) {
        TThreadBankSlot& slot = job.Slots()[job.NextSlot++];
        if (job.NextSlot == job.SlotCount) std::erase(FOpenJobs, &job);
        lock.unlock();
        job.Code(job.Data, &slot);
        lock.lock();
        slot.Status = 1;
        if (--job.Unfinished == 0) FChanged.notify_all();
    }

    kestrin::TMutex FMutex;
    std::condition_variable FChanged;
    std::vector<TThreadBankJob*> FOpenJobs; // Those with slots that nobody has taken.
    bool FStopping = false;
    std::vector<std::thread> FThreads;
};

} // namespace
} // namespace kestrin

IThreadBank* AcquireSharedThreadBank(int create) {
    return kestrin::TShared<kestrin::TThreadBank>::Acquire(create != 0);
}
