#include "HostWindow.h"

#include "Dialogs.h"
#include "base/Numbers.h"

#include <commctrl.h>

namespace kestrin {

namespace {

constexpr wchar_t WindowClass[] = L"KestrinHost";
constexpr DWORD WindowStyle = (WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX) | WS_CLIPCHILDREN;
constexpr int VoiceListHeight = 140;
constexpr int KeyboardStatusWidth = 210;
constexpr TPoint SizeWithoutEditor{600, 60};

enum TStatusPart { spHint, spKeyboard };
enum TCommand { cmOpen = 1, cmSave, cmExit, cmOctaveDown, cmOctaveUp, cmSofter, cmHarder };

struct TMenuEntry {
    TCommand Command;
    const wchar_t* Caption;
    WPARAM Key = 0;
};
constexpr TMenuEntry FileMenu[] = {{cmOpen, L"&Open state..."}, {cmSave, L"&Save state as..."}, {cmExit, L"E&xit"}};
constexpr TMenuEntry KeyboardMenu[] = {{cmOctaveDown, L"Octave &down\tF5", VK_F5},
                                       {cmOctaveUp, L"Octave &up\tF6", VK_F6},
                                       {cmSofter, L"&Softer\tF7", VK_F7},
                                       {cmHarder, L"&Harder\tF8", VK_F8}};

void AddMenu(HMENU bar, const wchar_t* caption, std::span<const TMenuEntry> entries) {
    const HMENU menu = CreatePopupMenu();
    for (const TMenuEntry& entry : entries) AppendMenuW(menu, MF_STRING, entry.Command, entry.Caption);
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), caption);
}

HMENU BuildMenuBar() {
    const HMENU bar = CreateMenu();
    AddMenu(bar, L"&File", FileMenu);
    AddMenu(bar, L"&Keyboard", KeyboardMenu);
    return bar;
}

HWND AddVoiceList(HWND parent) {
    const HWND list = AddControl(parent, WC_LISTVIEWW, L"", LVS_REPORT | LVS_NOSORTHEADER);
    int index = 0;
    for (const auto& [title, width] : {std::pair{L"Zone", 260}, {L"Key", 80}, {L"Level", 80}}) {
        const LVCOLUMNW column{.mask = LVCF_TEXT | LVCF_WIDTH, .cx = width, .pszText = const_cast<wchar_t*>(title)};
        ListView_InsertColumn(list, index++, &column);
    }
    return list;
}

TPoint OuterSize(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

TPoint Limited(TPoint size, const std::optional<TSizeLimits>& limits) {
    if (!limits) return size;
    return {Clamp(size.X, limits->MinWidth, limits->MaxWidth), Clamp(size.Y, limits->MinHeight, limits->MaxHeight)};
}

} // namespace

THostWindow::THostWindow() {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const WNDCLASSW windowClass{.lpfnWndProc = WindowProc,
                                .hInstance = ThisModule(),
                                .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                                .lpszClassName = WindowClass};
    RegisterClassW(&windowClass);
    FWindow = CreateWindowW(WindowClass, L"", WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            nullptr, BuildMenuBar(), ThisModule(), nullptr);
    if (!FWindow) return;

    FEditorFrame = AddControl(FWindow, L"STATIC", L"", WS_CLIPCHILDREN | SS_CENTER | SS_CENTERIMAGE);
    FVoiceList = AddVoiceList(FWindow);
    FStatusBar = AddControl(FWindow, STATUSCLASSNAMEW, L"", 0);
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

THostWindow::~THostWindow() {
    if (FWindow) DestroyWindow(FWindow);
}

void THostWindow::Attach(THost& host, int editorHeight) {
    if (!FWindow) return;
    FHost = &host;
    FKeyboard.emplace(host);
    host.OnHint = Method<&THostWindow::ShowHint>(this);
    host.OnVoicesChanged = Method<&THostWindow::ShowVoices>(this);
    SetWindowTextW(FWindow, Wide(host.PlugName()));

    FEditor = host.ShowEditor(FEditorFrame);
    if (!FEditor) SetWindowTextW(FEditorFrame, L"The plug-in has no editor. Play it with the letter keys.");
    TPoint editorSize = FEditor ? OuterSize(FEditor) : SizeWithoutEditor;
    if (editorHeight > 0) editorSize.Y = editorHeight;
    const TPoint size = SizeAround(Limited(editorSize, host.EditorLimits()));
    SetWindowPos(FWindow, nullptr, 0, 0, size.X, size.Y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Arrange();
    ShowKeyboard();
}

void THostWindow::Detach() {
    if (!FHost) return;
    FKeyboard->ReleaseAll();
    FKeyboard.reset();
    FEditor = nullptr;
    std::exchange(FHost, nullptr)->ShowEditor(nullptr);
}

void THostWindow::Run() {
    ShowWindow(FWindow, SW_SHOWNORMAL);
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
        if (HandleKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

/// Notes play wherever the focus is in this window, so that the editor can be played into; but not while it holds the
/// mouse, as a popup menu does, nor out of a text field or a shortcut.
bool THostWindow::HandleKey(const MSG& message) {
    const int scanCode = HIWORD(message.lParam) & (KF_EXTENDED | 0xFF);
    if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) return FKeyboard->KeyUp(scanCode);
    if (message.message != WM_KEYDOWN || GetAncestor(message.hwnd, GA_ROOT) != FWindow) return false;
    if (GetCapture() || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0) return false;
    if (IsChild(FEditorFrame, message.hwnd) && SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS)
        return false;

    const auto shortcut = std::ranges::find(KeyboardMenu, message.wParam, &TMenuEntry::Key);
    if (shortcut == std::end(KeyboardMenu)) return FKeyboard->KeyDown(scanCode);
    RunCommand(shortcut->Command);
    return true;
}

LRESULT CALLBACK THostWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<THostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->FHost && GuardedOr(false, [&] { return self->HandleMessage(message, wParam, lParam); })) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

/// True when Windows has nothing to add.
bool THostWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) Arrange();
        return true;
    case WM_GETMINMAXINFO: LimitSize(*reinterpret_cast<MINMAXINFO*>(lParam)); return true;
    case WM_COMMAND:
        if (lParam == 0) RunCommand(LOWORD(wParam));
        return true;
    // The window stays until the editor has been taken out of it.
    case WM_CLOSE: PostQuitMessage(0); return true;
    // Somebody else gets the keys now, and with them their releases.
    case WM_ACTIVATE:
    case WM_ENTERMENULOOP: FKeyboard->ReleaseAll(); return false;
    default: return false;
    }
}

void THostWindow::RunCommand(int command) {
    switch (command) {
    case cmOpen: return OpenOrSaveState(false);
    case cmSave: return OpenOrSaveState(true);
    case cmExit: return PostQuitMessage(0);
    case cmOctaveDown: FKeyboard->ShiftOctave(-1); break;
    case cmOctaveUp: FKeyboard->ShiftOctave(+1); break;
    case cmSofter: FKeyboard->ShiftVelocity(-1); break;
    case cmHarder: FKeyboard->ShiftVelocity(+1); break;
    }
    ShowKeyboard();
}

void THostWindow::OpenOrSaveState(bool save) {
    const TString fileName = ChooseStateFile(FWindow, save);
    if (fileName.empty()) return;
    try {
        save ? FHost->SaveStateFile(fileName) : FHost->LoadStateFile(fileName);
        ShowHint((save ? u"Saved " : u"Opened ") + fileName);
    } catch (const EError& error) {
        MessageBoxW(FWindow, Wide(error.Message()), Wide(FHost->PlugName()), MB_ICONERROR);
    }
}

TPoint THostWindow::SizeAround(TPoint editorSize) const {
    RECT frame{0, 0, editorSize.X, editorSize.Y + VoiceListHeight + OuterSize(FStatusBar).Y};
    AdjustWindowRect(&frame, WindowStyle, true);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void THostWindow::LimitSize(MINMAXINFO& sizes) const {
    const std::optional<TSizeLimits> limits = FHost->EditorLimits();
    sizes.ptMinTrackSize =
        ToPOINT(SizeAround(limits ? TPoint{limits->MinWidth, limits->MinHeight} : SizeWithoutEditor));
    if (limits) sizes.ptMaxTrackSize = ToPOINT(SizeAround({limits->MaxWidth, limits->MaxHeight}));
}

/// The editor gets all the room that it accepts, and the list the rest.
void THostWindow::Arrange() {
    RECT client;
    GetClientRect(FWindow, &client);
    SendMessageW(FStatusBar, WM_SIZE, 0, 0);
    const int partEdges[] = {client.right - KeyboardStatusWidth, -1};
    SendMessageW(FStatusBar, SB_SETPARTS, std::size(partEdges), reinterpret_cast<LPARAM>(partEdges));

    const int height = client.bottom - OuterSize(FStatusBar).Y;
    const TPoint editor = FEditor ? Limited({client.right, height - VoiceListHeight}, FHost->EditorLimits())
                                  : TPoint{client.right, SizeWithoutEditor.Y};
    MoveWindow(FEditorFrame, 0, 0, editor.X, editor.Y, true);
    if (FEditor)
        MoveWindow(FEditor, 0, 0, editor.X, editor.Y, true);
    else
        InvalidateRect(FEditorFrame, nullptr, true);
    MoveWindow(FVoiceList, 0, editor.Y, client.right, height - editor.Y, true);
}

void THostWindow::ShowHint(TStringView text) {
    SendMessageW(FStatusBar, SB_SETTEXTW, spHint, reinterpret_cast<LPARAM>(Wide(TString(text))));
    UpdateWindow(FStatusBar); // Progress arrives while no message loop runs.
}

void THostWindow::ShowKeyboard() {
    SendMessageW(FStatusBar, SB_SETTEXTW, spKeyboard, reinterpret_cast<LPARAM>(Wide(FKeyboard->Description())));
}

void THostWindow::ShowVoices() {
    if (!FHost) return;
    ListView_DeleteAllItems(FVoiceList);
    for (TVoiceRow& row : FHost->Voices()) {
        const LVITEMW item{.mask = LVIF_TEXT, .iItem = MaxInt, .pszText = WideBuffer(row.Zone)};
        const int index = ListView_InsertItem(FVoiceList, &item);
        ListView_SetItemText(FVoiceList, index, 1, WideBuffer(row.Key));
        ListView_SetItemText(FVoiceList, index, 2, WideBuffer(row.Level));
    }
}

} // namespace kestrin
