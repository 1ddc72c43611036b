/*
 * Runs functions on the thread that called InitMainThread. Add stores a function and posts a
 * message to a hidden window; that thread's message loop brings it to HandleMessage, which takes
 * the oldest function out and runs it. Synchronize adds a future to wait on.
 */
#include "base/windows/MainThread.h"

#include "base/Errors.h"
#include "base/Threads.h"
#include "base/windows/MessageWindow.h"

#include <deque>
#include <future>
#include <mutex>

namespace kestrin {
namespace {

class TMainThreadQueue {
public:
    bool IsOwnThread() const { return GetCurrentThreadId() == FThread; }

    void Add(std::function<void()> function) {
        const std::scoped_lock lock(FMutex);
        FWaiting.push_back(std::move(function));
        FWindow.Post(RunMessage);
    }

private:
    static constexpr UINT RunMessage = WM_USER;

    TMessageAnswer HandleMessage(UINT message, WPARAM, LPARAM) {
        std::unique_lock<std::mutex> lock(FMutex);
        if (message != RunMessage || FWaiting.empty()) return {};
        const auto function = std::move(FWaiting.front());
        FWaiting.pop_front();
        // Released before the call, since the function may queue another one and Add takes the
        // same mutex.
        lock.unlock();
        function();
        return 0;
    }

    const DWORD FThread = GetCurrentThreadId();
    TMutex FMutex;
    std::deque<std::function<void()>> FWaiting;
    // Declared last, so the window is made after the lock and queue that its handler uses, and
    // goes before them.
    TMessageWindow FWindow{u"TMainThreadWindow", Method<&TMainThreadQueue::HandleMessage>(this)};
};

constinit TMainThreadQueue* Queue = nullptr;

} // namespace

bool IsMainThread() {
    return Queue && Queue->IsOwnThread();
}

void Synchronize(const std::function<void()>& function) {
    // Waiting on the main thread would block the very loop that has to run the task.
    if (IsMainThread()) return function();
    // Shared because std::function must be copyable and a packaged_task is not.
    auto task = std::make_shared<std::packaged_task<void()>>(function);
    auto done = task->get_future();
    QueueOnMainThread([task = std::move(task)] { (*task)(); });
    done.get(); // Throws if the task is dropped.
}

void QueueOnMainThread(std::function<void()> function) {
    if (Queue) Queue->Add(std::move(function));
}

void InitMainThread() {
    if (!Queue) Queue = new TMainThreadQueue;
}

void DoneMainThread() {
    // Destroying the functions that never ran breaks their promises, which wakes threads waiting
    // in Synchronize with an exception.
    delete std::exchange(Queue, nullptr);
}

} // namespace kestrin
