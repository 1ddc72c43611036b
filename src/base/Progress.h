#pragma once

#include "base/Delegate.h"
#include "base/Text.h"

namespace kestrin {

using TProgressEvent = TDelegate<void(TObject* sender, int position, int total)>;

/// How a long operation tells whoever listens on its thread how far it is.
class TThreadProgress {
public:
    TProgressEvent Callback;

    TStringView StatusText() const { return {FText.data(), FLength}; }
    void SetStatusText(TStringView text);

private:
    // In place, because a thread-local object in a DLL must not need a destructor.
    std::array<char16_t, 512> FText{};
    size_t FLength = 0;
};

/// The calling thread's own record, empty in every new thread.
TThreadProgress& ThreadProgress();

/// Calls the thread's callback, if it has one.
void ReportProgress(TObject* sender, int position, int total);

/// The same with a new status text, which is kept only when somebody listens.
void ReportProgressText(TObject* sender, TStringView text, int position, int total);

} // namespace kestrin
