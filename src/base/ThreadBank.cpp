#include "base/ThreadBank.h"

#include "base/Errors.h"
#include "base/Platform.h"
#include "base/ServicesLibrary.h"

namespace kestrin {

bool TThreadBankWork::AcquireThreadBankJob(int count, int firstIndex, TWorker worker) {
    decltype(&AcquireSharedThreadBank) acquire;
    if (!FBank && ServicesLibrary().Bind(acquire, "AcquireSharedThreadBank")) FBank = acquire(1);
    if (FBank) InitThreadBankJob(count < 1 ? FBank->ThreadCount() : count, firstIndex, worker);
    return FBank != nullptr;
}

void TThreadBankWork::ReleaseThreadBankJob() {
    if (TThreadBankJob* job = Job()) CloseAutoResetEvent(job->Event);
    FRecord.clear();
    if (FBank) std::exchange(FBank, nullptr)->Release();
}

void TThreadBankWork::InitThreadBankJob(int count, int firstIndex, TWorker worker) {
    count = std::max(count, 0);
    FWorker = worker;
    if (TThreadBankJob* old = Job()) CloseAutoResetEvent(old->Event);
    FRecord.assign(sizeof(TThreadBankJob) / sizeof(TThreadBankSlot) + count, {});
    const auto run = [](void* self, TThreadBankSlot* slot) {
        Guarded([&] { static_cast<TThreadBankWork*>(self)->FWorker(*slot); });
    };
    auto* job = new (FRecord.data())
        TThreadBankJob{.SlotCount = count, .State = jsIdle, .Code = run, .Data = this, .Event = CreateAutoResetEvent()};
    for (int i = 0; i < count; ++i) job->Slots()[i] = {.Index = firstIndex + i, .Job = job};
}

int TThreadBankWork::RunThreadBankJob() {
    if (!FBank || !Job()) return 0;
    FBank->StartJob(Job());
    return FBank->WaitJob(Job());
}

} // namespace kestrin
