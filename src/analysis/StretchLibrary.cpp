/*
 * Resolves the stretch library's entry points and wraps them in factories that answer null when
 * something is missing. The module comes from an export of the services library, so that one is
 * bound first. The finished table is published under one lock and reused by later calls, while the
 * analysers' entries are looked up apart from the rest, on first demand. Factories call through
 * the table after the lock is dropped, so freeing must wait until no factory call is running and
 * no object made here is alive.
 */
#include "analysis/StretchLibrary.h"

#include "audio/resampling/ResampleSource.h"
#include "base/Errors.h"
#include "base/Processor.h"
#include "base/ServicesLibrary.h"
#include "tembrel/TembrelStretch.h"

#include <mutex>
#include <utility>

namespace kestrin {

namespace {

struct TStretchEntries {
    TSharedLibrary Module;
    halvern::IStretchContext* Context = nullptr;
    decltype(&ElPro_CreateInstance) CreateElPro = nullptr;
    decltype(&ElProDirect_CreateInstance) CreateElProDirect = nullptr;
    decltype(&ElProV3_CreateInstance) CreateElProV3 = nullptr;
    decltype(&ElProV3Direct_CreateInstance) CreateElProV3Direct = nullptr;
    decltype(&ElResampleSource_CreateInstance) CreateResampleSource = nullptr;

    // Bound on first use.
    bool AnalysersBound = false;
    decltype(&Auftakt_CreateInstance) CreateBeatTracker = nullptr;
    decltype(&SolPitchAn_CreateInstance) CreatePitchAnalyser = nullptr;
    decltype(&SolPitchAn_CreatePitchMarks) CreatePitchMarks = nullptr;

    // All five entries are required: the chain stops at the first one missing, and Bound() then
    // discards the whole table.
    bool Bind() {
        return Module.Bind(CreateElPro, "ElPro_CreateInstance") &&
               Module.Bind(CreateElProDirect, "ElProDirect_CreateInstance") &&
               Module.Bind(CreateElProV3, "ElProV3_CreateInstance") &&
               Module.Bind(CreateElProV3Direct, "ElProV3Direct_CreateInstance") &&
               Module.Bind(CreateResampleSource, "ElResampleSource_CreateInstance");
    }

    // The flag goes up before the lookups, so a missing entry is not searched for again. It stays
    // null, which the factories test one by one. The caller holds Lock.
    void BindAnalysers() {
        if (std::exchange(AnalysersBound, true)) return;
        Module.Bind(CreateBeatTracker, "Auftakt_CreateInstance");
        Module.Bind(CreatePitchAnalyser, "SolPitchAn_CreateInstance");
        Module.Bind(CreatePitchMarks, "SolPitchAn_CreatePitchMarks");
    }
};

// Guards Entries and the late binding of the analysers, not the calls made through the bound
// pointers.
std::mutex Lock;
TStretchEntries* Entries = nullptr;

/// The entries, bound on the first call that finds the library; null while it cannot be had.
TStretchEntries* Bound() {
    const std::scoped_lock lock(Lock);
    if (Entries) return Entries;
    // A failure is not remembered, so the next call tries again from here.
    if (!ServicesLibrary() && !BindServicesLibrary()) return nullptr;
    decltype(&LoadSharedElastiqueDll) handOver = nullptr;
    if (!ServicesLibrary().Bind(handOver, "LoadSharedElastiqueDll")) return nullptr;

    auto entries = std::make_unique<TStretchEntries>();
    // Both start null, so a hand-over that fails before writing them is caught by the module test
    // below.
    void *module = nullptr, *context = nullptr;
    // Fresh or not, the reference is ours to free.
    GuardedOr(0, [&] { return handOver(&module, &context); });
    // The module is taken over before the checks, so an early return drops it together with the
    // table.
    entries->Module = TSharedLibrary(module);
    entries->Context = static_cast<halvern::IStretchContext*>(context);
    // The context is not required: TSourceAdapter::Open skips its setup when there is none.
    if (!entries->Module || !entries->Bind()) return nullptr;
    // Published only when fully bound. The global owns the table from here until
    // FreeStretchLibrary.
    return Entries = entries.release();
}

TStretchEntries* BoundAnalysers() {
    // Bound() must return before the lock is taken here, since std::mutex cannot be locked twice
    // by one thread.
    TStretchEntries* entries = Bound();
    if (!entries) return nullptr;
    const std::scoped_lock lock(Lock);
    entries->BindAnalysers();
    return entries;
}

/// Lets the library read through the resampler, whose slot 0 has the same shape.
class TInputAdapter final : public halvern::IResampleInput {
public:
    explicit TInputAdapter(TElastiqueResampleSourceInputProvider& provider) : FProvider(provider) {}

    void FillNextInputBlock(int64_t start, int32_t count, float* const* channels) override {
        Guarded([&] { FProvider.FillNextInputBlock(start, count, channels); });
    }

private:
    TElastiqueResampleSourceInputProvider& FProvider;
};

/// The library's source as the resampler knows it, owning the adapter that feeds it.
class TSourceAdapter final : public TResampleSource {
public:
    // Keeps only a reference, so the provider must outlive the source.
    TSourceAdapter(TElastiqueResampleSourceInputProvider& provider) : FInput(provider) {}
    ~TSourceAdapter() = default;

    bool Open(TStretchEntries& entries, int channels, float sourceRate, float outputRate) {
        // The thread and the resample options are set up before the source is created.
        if (entries.Context) {
            entries.Context->PrepareThread();
            entries.Context->SetResampleOptions(halvern::HalvernLongKernel);
        }
        FSource = entries.CreateResampleSource(&FInput, unsigned(channels), sourceRate, outputRate, 1, 0.1f, 11050, 0);
        return FSource != nullptr;
    }

    // Deletes the adapter itself, so it must come from new. The library's source goes first
    // because it was given a pointer to FInput, a member here. A null source is allowed, which
    // lets a failed Open end the same way.
    void Release() override {
        if (FSource) FSource->Release();
        delete this;
    }
    // This and Render use FSource untested. CreateResampleSource hands out an adapter only after
    // Open has succeeded.
    void SetReadPosition(double frames) override { FSource->SetReadPosition(frames); }
    double Render(float* const* channels, int count) override { return FSource->Render(channels, count); }

private:
    TInputAdapter FInput;
    halvern::IResampleSource* FSource = nullptr;
};

} // namespace

bool LoadStretchLibrary() {
    return Bound() != nullptr;
}

void FreeStretchLibrary() {
    const std::scoped_lock lock(Lock);
    // Emptying the pointer under the lock means that a later factory call binds afresh.
    delete std::exchange(Entries, nullptr);
}

halvern::IElProEngine* CreateElProEngine(unsigned maxFrames, unsigned channels, float rate, int mode) {
    TStretchEntries* entries = Bound();
    return entries ? entries->CreateElPro(maxFrames, channels, rate, mode) : nullptr;
}

halvern::IElProV3Engine* CreateElProV3Engine(unsigned maxFrames, unsigned channels, float rate, int mode,
                                             float minimumFactor) {
    TStretchEntries* entries = Bound();
    return entries ? entries->CreateElProV3(maxFrames, channels, rate, mode, minimumFactor) : nullptr;
}

TResampleSource* CreateResampleSource(TElastiqueResampleSourceInputProvider& provider, int channels, float sourceRate,
                                      float outputRate) {
    TStretchEntries* entries = Bound();
    if (!entries) return nullptr;
    auto* source = new TSourceAdapter(provider);
    if (source->Open(*entries, channels, sourceRate, outputRate)) return source;
    source->Release();
    return nullptr;
}

halvern::IBeatTracker* CreateBeatTracker(unsigned rate, unsigned channels) {
    TStretchEntries* entries = BoundAnalysers();
    halvern::IBeatTracker* tracker =
        entries && entries->CreateBeatTracker ? entries->CreateBeatTracker(rate, channels) : nullptr;
    // Runs whether or not a tracker was made.
    ResetFPU();
    return tracker;
}

halvern::IPitchMarks* CreatePitchMarks() {
    TStretchEntries* entries = BoundAnalysers();
    return entries && entries->CreatePitchMarks ? entries->CreatePitchMarks() : nullptr;
}

halvern::IPitchAnalyser* CreatePitchAnalyser(halvern::IPitchMarks& marks, float rate, unsigned channels) {
    TStretchEntries* entries = BoundAnalysers();
    return entries && entries->CreatePitchAnalyser ? entries->CreatePitchAnalyser(&marks, rate, channels) : nullptr;
}

} // namespace kestrin
