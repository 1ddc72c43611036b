#pragma once

#include <functional>

namespace kestrin {

/// Whether the caller is the thread that started the system up.
bool IsMainThread();

/// Has the main thread run a function, and waits until it has; what it throws is thrown here. The main thread does so
/// whenever it looks for messages.
void Synchronize(const std::function<void()>& function);

/// The same without waiting. What has not run by shutdown is dropped.
void QueueOnMainThread(std::function<void()> function);

void InitMainThread();
void DoneMainThread();

} // namespace kestrin
