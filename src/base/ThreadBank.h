#pragma once

#include "base/Delegate.h"
#include "tembrel/TembrelThreads.h"

#include <vector>

namespace kestrin {

/// One function, to be run on the shared worker threads: once for each slot, and as often as wanted.
class TThreadBankWork {
public:
    /// Called on several threads at once; the slot's index tells each its share. What it throws is dropped.
    using TWorker = TDelegate<void(const TThreadBankSlot& slot)>;

    TThreadBankWork() = default;
    ~TThreadBankWork() { ReleaseThreadBankJob(); }
    TThreadBankWork(const TThreadBankWork&) = delete;
    TThreadBankWork& operator=(const TThreadBankWork&) = delete;

    /// Takes a hold on the bank and builds the job; a `count` below 1 means a slot for each thread. False without a
    /// bank, and nothing has changed then.
    bool AcquireThreadBankJob(int count, int firstIndex, TWorker worker);
    void ReleaseThreadBankJob();

    /// Builds the job anew, with an event of its own that nothing has signalled yet.
    void InitThreadBankJob(int count, int firstIndex, TWorker worker);

    /// Returns once every slot's call has, with their number.
    int RunThreadBankJob();

    IThreadBank* Bank() const { return FBank; }
    /// Null before there is one.
    TThreadBankJob* Job() { return FRecord.empty() ? nullptr : reinterpret_cast<TThreadBankJob*>(FRecord.data()); }

private:
    IThreadBank* FBank = nullptr;
    TWorker FWorker;
    std::vector<TThreadBankSlot> FRecord; // The job's head lies in the first two.
};

} // namespace kestrin
