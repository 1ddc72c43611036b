#include "Dialogs.h"

#include "base/Numbers.h"

#include <commdlg.h>

namespace kestrin {

namespace {

constexpr int FieldID = 100;
constexpr int LongestText = 255;
constexpr TPoint PromptSize{300, 72};

struct TPrompt {
    TPoint Position;
    const TString& Caption;
    TString& Text;
};

void PlaceOnScreen(HWND dialog, TPoint position) {
    RECT frame{0, 0, PromptSize.X, PromptSize.Y};
    AdjustWindowRectEx(&frame, GetWindowLongW(dialog, GWL_STYLE), false, GetWindowLongW(dialog, GWL_EXSTYLE));
    const TRect outer = ToRect(frame);
    MONITORINFO monitor{.cbSize = sizeof monitor};
    GetMonitorInfoW(MonitorFromPoint(ToPOINT(position), MONITOR_DEFAULTTONEAREST), &monitor);
    const TRect work = ToRect(monitor.rcWork);
    MoveWindow(dialog, Clamp(position.X, work.Left, work.Right - outer.Width()),
               Clamp(position.Y, work.Top, work.Bottom - outer.Height()), outer.Width(), outer.Height(), false);
}

void BuildPrompt(HWND dialog, const TPrompt& prompt) {
    SetWindowTextW(dialog, Wide(prompt.Caption));
    PlaceOnScreen(dialog, prompt.Position);
    const HWND field = AddControl(dialog, L"EDIT", Wide(prompt.Text), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                                  {8, 8, 292, 30}, FieldID);
    AddControl(dialog, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, {136, 40, 210, 64}, IDOK);
    AddControl(dialog, L"BUTTON", L"Cancel", WS_TABSTOP, {218, 40, 292, 64}, IDCANCEL);
    SendMessageW(field, EM_SETLIMITTEXT, LongestText, 0);
    SendMessageW(field, EM_SETSEL, 0, -1);
    SetFocus(field);
}

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        BuildPrompt(dialog, *reinterpret_cast<TPrompt*>(lParam));
    } else if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        TString& text = reinterpret_cast<TPrompt*>(GetWindowLongPtrW(dialog, DWLP_USER))->Text;
        text.resize(GetDlgItemTextW(dialog, FieldID, WideBuffer(text), int(text.size())));
        EndDialog(dialog, LOWORD(wParam));
        return true;
    }
    return false;
}

} // namespace

HWND AddControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, const TRect& bounds, int id) {
    const HWND control =
        CreateWindowW(className, text, WS_CHILD | WS_VISIBLE | style, bounds.Left, bounds.Top, bounds.Width(),
                      bounds.Height(), parent, reinterpret_cast<HMENU>(intptr_t{id}), ThisModule(), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), false);
    return control;
}

bool PromptForText(HWND owner, TPoint position, const TString& caption, TString& text) {
    struct alignas(DWORD) {
        DLGTEMPLATE Header{.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME};
        WORD NoMenuClassOrTitle[3] = {};
    } emptyDialog;

    // Zero-padded to the full length, so that the dialog procedure has nothing to allocate.
    TString edited = text;
    edited.resize(LongestText + 1);
    TPrompt prompt{position, caption, edited};
    const auto parameter = reinterpret_cast<LPARAM>(&prompt);
    if (DialogBoxIndirectParamW(ThisModule(), &emptyDialog.Header, owner, PromptProc, parameter) != IDOK) return false;
    text = edited;
    return true;
}

TString ChooseStateFile(HWND owner, bool save) {
    wchar_t fileName[4 * MAX_PATH] = {};
    OPENFILENAMEW dialog{
        .lStructSize = sizeof dialog,
        .hwndOwner = owner,
        .lpstrFilter = L"Plug-in states\0*.state\0All files\0*.*\0",
        .lpstrFile = fileName,
        .nMaxFile = DWORD(std::size(fileName)),
        .Flags = DWORD(OFN_NOCHANGEDIR | OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST)),
        .lpstrDefExt = L"state"};
    return (save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)) ? FromWide(fileName) : TString();
}

} // namespace kestrin
