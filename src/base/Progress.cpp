#include "base/Progress.h"

namespace kestrin {

void TThreadProgress::SetStatusText(TStringView text) {
    FLength = std::min(text.size(), FText.size());
    if (FLength < text.size() && IsHighSurrogate(text[FLength - 1])) --FLength;
    std::char_traits<char16_t>::move(FText.data(), text.data(), FLength);
}

TThreadProgress& ThreadProgress() {
    constinit thread_local TThreadProgress progress;
    return progress;
}

void ReportProgress(TObject* sender, int position, int total) {
    ThreadProgress().Callback(sender, position, total);
}

void ReportProgressText(TObject* sender, TStringView text, int position, int total) {
    TThreadProgress& progress = ThreadProgress();
    if (!progress.Callback) return;
    progress.SetStatusText(text);
    progress.Callback(sender, position, total);
}

} // namespace kestrin
