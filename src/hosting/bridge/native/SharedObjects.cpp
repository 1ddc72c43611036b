/*
 * Keeps memory blocks and events in two maps by name, so that opening a living name again gives
 * the same object. Each handle owns a shared pointer while the maps hold weak ones, so an object
 * dies with its last handle and its name can then be made anew.
 */
#include "hosting/bridge/SharedObjects.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

// Named objects of this one process, standing in for the system's: enough for the pipes' tests under the sanitizers.

namespace kestrin {
namespace {

struct TBlock {
    std::unique_ptr<std::byte[]> Bytes;
    int64_t Size = 0;
};

struct TEventState {
    bool Manual = false;
    bool Signalled = false;
};

// One lock and one condition serve every event, so that a wait can watch several at once.
std::mutex Lock;
std::condition_variable Changed;
std::map<TString, std::weak_ptr<TBlock>> Blocks;
std::map<TString, std::weak_ptr<TEventState>> Events;

// Call with Lock held. The caller owns the pointer returned and must keep it as a handle or delete
// it. Null for an empty name, an unknown one or one whose object has died.
template <class T>
std::shared_ptr<T>* Found(std::map<TString, std::weak_ptr<T>>& objects, const TString& name) {
    if (name.empty()) return nullptr;
    if (auto found = objects.find(name); found != objects.end())
        if (auto object = found->second.lock()) return new std::shared_ptr<T>(std::move(object));
    return nullptr;
}

} // namespace

bool TSharedMemory::Open(TStringView name, int64_t size) {
    Close();
    if (size <= 0) return false;
    const TString text(name);
    std::lock_guard guard(Lock);
    auto* block = Found(Blocks, text);
    FCreated = block == nullptr;
    // A block never grows: asking for 4096 bytes of one made with 1024 fails, and the reference
    // just taken is given back.
    if (block && (*block)->Size < size) {
        delete block;
        FCreated = false;
        return false;
    }
    if (!block) {
        auto made = std::make_shared<TBlock>();
        // The empty parentheses zero the bytes, so a new block starts out as all zeros.
        made->Bytes.reset(new std::byte[static_cast<size_t>(size)]());
        made->Size = size;
        Blocks[text] = made;
        block = new std::shared_ptr<TBlock>(std::move(made));
    }
    FHandle = block;
    FMemory = (*block)->Bytes.get();
    FName = text;
    FSize = size;
    return true;
}

void TSharedMemory::Close() {
    {
        std::lock_guard guard(Lock);
        delete static_cast<std::shared_ptr<TBlock>*>(FHandle);
    }
    Forget();
}

bool TSyncEvent::Open(TStringView name, TEventReset reset) {
    Close();
    const TString text(name);
    std::lock_guard guard(Lock);
    auto* event = Found(Events, text);
    if (!event) {
        auto made = std::make_shared<TEventState>();
        // The kind of reset counts only when the event is made; opening it again keeps the first
        // one.
        made->Manual = reset == TEventReset::Manual;
        if (!text.empty()) Events[text] = made;
        event = new std::shared_ptr<TEventState>(std::move(made));
    }
    FHandle = event;
    return true;
}

void TSyncEvent::Close() {
    std::lock_guard guard(Lock);
    delete static_cast<std::shared_ptr<TEventState>*>(FHandle);
    FHandle = nullptr;
}

static TEventState& StateOf(const TSyncEvent& event) {
    return **static_cast<std::shared_ptr<TEventState>*>(event.Handle());
}

void TSyncEvent::Set() {
    std::lock_guard guard(Lock);
    StateOf(*this).Signalled = true;
    // Every waiter shares this condition, so all are woken and each looks at its own events.
    Changed.notify_all();
}

void TSyncEvent::Reset() {
    std::lock_guard guard(Lock);
    StateOf(*this).Signalled = false;
}

int WaitForAny(std::span<TSyncEvent* const> events, int timeout) {
    std::unique_lock guard(Lock);
    int index = -1;
    const auto signalled = [&] {
        // When several events are set, the lowest index wins, so the order of the span is a
        // priority.
        for (size_t i = 0; i < events.size(); ++i)
            if (StateOf(*events[i]).Signalled) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    };
    // A negative timeout waits without limit, and 0 only looks.
    if (timeout < 0)
        Changed.wait(guard, signalled);
    else if (!Changed.wait_for(guard, std::chrono::milliseconds(timeout), signalled))
        return -1;
    TEventState& state = StateOf(*events[static_cast<size_t>(index)]);
    // Cleared under the lock that saw it set, so one Set of an automatic event releases one waiter
    // at most.
    if (!state.Manual) state.Signalled = false;
    return index;
}

} // namespace kestrin
