// The little that is needed to use and to implement the shell's interfaces.
#pragma once

#include "base/windows/Win32.h"

#include <atomic>
#include <ole2.h>
#include <wrl/client.h>

namespace kestrin {

template <class T>
using TComPtr = Microsoft::WRL::ComPtr<T>;

/// Counts references and answers `QueryInterface` for a class that implements these interfaces.
template <class TFirst, class... TOthers>
class TComObject : public TFirst, public TOthers... {
public:
    virtual ~TComObject() = default;

    HRESULT WINAPI QueryInterface(REFIID id, void** result) override {
        *result = id == IID_IUnknown || id == __uuidof(TFirst) ? static_cast<TFirst*>(this) : nullptr;
        ((*result = id == __uuidof(TOthers) ? static_cast<TOthers*>(this) : *result), ...);
        if (!*result) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG WINAPI AddRef() override { return ++FReferences; }

    ULONG WINAPI Release() override {
        const ULONG left = --FReferences;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> FReferences = 0;
};

template <class T, class... TArgs>
TComPtr<T> MakeCom(TArgs&&... args) {
    return TComPtr<T>(new T(std::forward<TArgs>(args)...));
}

/// Keeps OLE initialised on this thread for a scope. It changes nothing where the host has done so itself.
class TOleScope {
public:
    TOleScope() = default;
    ~TOleScope() {
        if (SUCCEEDED(FResult)) OleUninitialize();
    }
    TOleScope(const TOleScope&) = delete;
    TOleScope& operator=(const TOleScope&) = delete;

private:
    HRESULT FResult = OleInitialize(nullptr);
};

} // namespace kestrin
