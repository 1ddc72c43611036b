#pragma once

#include "Export.h"

#include <cstddef>
#include <cstdint>

struct TThreadBankJob;

/// One share of a job.
struct TThreadBankSlot {
    int64_t Status; ///< 1 once this share has run.
    int64_t Index;
    TThreadBankJob* Job;
    int64_t Reserved;
};

enum TThreadBankJobState : int32_t { jsRunning = 1, jsIdle = 2 };

/// The head of a job; its slots follow it in memory.
struct TThreadBankJob {
    int32_t SlotCount; ///< May be lowered between runs.
    TThreadBankJobState State;
    void (*Code)(void* data, TThreadBankSlot* slot);
    void* Data;
    void* Event; ///< The owner's. This bank has no need of it.
    int32_t NextSlot;
    int32_t Unfinished;
    int32_t Reserved[6];

    TThreadBankSlot* Slots() { return reinterpret_cast<TThreadBankSlot*>(this + 1); }
};
static_assert(sizeof(TThreadBankJob) == 64 && offsetof(TThreadBankJob, Event) == 24 && sizeof(TThreadBankSlot) == 32);

/// Worker threads, one for each processor. Any thread may start jobs, and several may run at once.
class IThreadBank {
public:
    virtual void Release() = 0;
    virtual int ThreadCount() = 0;

    /// Has the job's function called once for each slot.
    virtual void StartJob(TThreadBankJob* job) = 0;

    /// Lends a hand until every call has returned. Answers the number of slots.
    virtual int WaitJob(TThreadBankJob* job) = 0;

protected:
    ~IThreadBank() = default;
};

/// Null when it cannot be made, or when `create` is 0 and nobody holds it. The threads end with the last `Release`.
KESTRIN_EXPORT IThreadBank* AcquireSharedThreadBank(int create);
