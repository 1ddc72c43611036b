#pragma once

#include "TypingKeyboard.h"

namespace kestrin {

/// The host's one window: the plug-in's editor, the list of output voices below it, and a hint line.
///
/// The plug-in is told this window when it is created, so the window comes first and is given the host afterwards.
class THostWindow {
public:
    THostWindow();
    ~THostWindow();
    THostWindow(const THostWindow&) = delete;
    THostWindow& operator=(const THostWindow&) = delete;

    /// Null when there is no display.
    HWND Handle() const { return FWindow; }

    /// Takes the editor in, at that height or with 0 at its own. `Detach` must follow before the host goes.
    void Attach(THost& host, int editorHeight);
    void Detach();

    /// Shows the window and returns when the user closes it.
    void Run();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleKey(const MSG& message);
    void RunCommand(int command);
    void OpenOrSaveState(bool save);

    /// The window's outer size around an editor of that size.
    TPoint SizeAround(TPoint editorSize) const;
    void LimitSize(MINMAXINFO& sizes) const;
    void Arrange();
    void ShowHint(TStringView text);
    void ShowVoices();
    void ShowKeyboard();

    HWND FWindow = nullptr;
    HWND FEditorFrame = nullptr;
    HWND FEditor = nullptr;
    HWND FVoiceList = nullptr;
    HWND FStatusBar = nullptr;
    THost* FHost = nullptr;
    std::optional<TTypingKeyboard> FKeyboard;
};

} // namespace kestrin
