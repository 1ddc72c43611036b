#pragma once

#include "base/Threads.h"
#include <mutex>
#include <utility>

namespace kestrin {

/// The one object of its kind in the process, alive while anybody holds it.
template <class T>
class TShared {
public:
    static T* Acquire(bool create = true) noexcept {
        const std::scoped_lock lock(Mutex());
        try {
            if (!Instance && create) Instance = new T;
        } catch (...) {
            return nullptr;
        }
        Holders += Instance != nullptr;
        return Instance;
    }

    static void Release() noexcept {
        const std::scoped_lock lock(Mutex());
        if (--Holders == 0) delete std::exchange(Instance, nullptr);
    }

private:
    static std::mutex& Mutex() {
        static kestrin::TMutex mutex;
        return mutex;
    }

    static inline T* Instance = nullptr;
    static inline int Holders = 0;
};

} // namespace kestrin
