// A menu's loop, the running of its items, and the keyboard.
#include "controls/menus/MenuTracker.h"

#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "forms/controls/Mouse.h"

namespace kestrin {
namespace {

constexpr UINT HelpKeyMessage = 0x4D;
constexpr int OpenDelay = 300;
constexpr int CloseDelay = 450;
constexpr int RowsInPage = 8;

TMenuTracker* CurrentTracker = nullptr;

bool IsFramePress(WPARAM msg) {
    return msg == WM_NCLBUTTONDOWN || msg == WM_NCRBUTTONDOWN || msg == WM_NCMBUTTONDOWN;
}

LRESULT CALLBACK WatchSentMessages(int code, WPARAM wParam, LPARAM info) noexcept {
    if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(info)->message == WM_ACTIVATEAPP)
        Guarded(CloseQuickMenu);
    return CallNextHookEx(nullptr, code, wParam, info);
}

LRESULT CALLBACK WatchMouse(int code, WPARAM msg, LPARAM info) noexcept {
    if (code == HC_ACTION && IsFramePress(msg)) Guarded(CloseQuickMenu);
    return CallNextHookEx(nullptr, code, msg, info);
}

char16_t CharacterOf(TKey key) {
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<char16_t>(u'0' + key - VK_NUMPAD0);
    return IsDigit(key) || (key >= u'A' && key <= u'Z') ? key : 0;
}

void PostClick(const TMenuItem& item) {
    PostMessageW(Application().UtilityWindow(), WM_COMMAND, item.Command(), 0);
}

} // namespace

// The loop

TMenuTracker::TMenuTracker(TQuickPopupMenu& menu) : FMenu(&menu) {
    FSubmenuTimer->OnTimer = Method<&TMenuTracker::SubmenuTick>(this);
    menu.FTracker = CurrentTracker = this;
    Screen().SetCursor(crArrow);
    HideCaret(nullptr);
}

TMenuTracker::~TMenuTracker() {
    Guarded([this] { Close(); });
    Stop();
    ShowCaret(nullptr);
}

TMenuTracker* TMenuTracker::Current() {
    return CurrentTracker;
}

void TMenuTracker::Close() {
    if (FMenu) FMenu->CloseWindow(nullptr);
    Stop(); // It may not have a window yet.
}

void TMenuTracker::Stop() {
    if (!FMenu) return;
    std::exchange(FMenu, nullptr)->FTracker = CurrentTracker = nullptr;
    StopSubmenuTimer();
    for (const HHOOK hook : {FWindowHook, FMouseHook})
        if (hook) UnhookWindowsHookEx(hook);
    Screen().SetCursor(crDefault);
    PostMessageW(nullptr, WM_NULL, 0, 0); // The loop may be about to wait.
}

void TMenuTracker::Run(TMenuItem& root, TPoint at) {
    OpenLevel(root, at);
    if (!DeepestWindow()) return;
    if (!ActiveMenuBar() && GetCapture()) SetCaptureControl(FMenu->RootWindow());
    if (!FMenu) return;
    SetMenuClickPoint(MaxInt, MaxInt);
    FWindowHook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchSentMessages, nullptr, GetCurrentThreadId());
    FMouseHook = SetWindowsHookExW(WH_MOUSE, &WatchMouse, nullptr, GetCurrentThreadId());
    // The window also goes when the host destroys its owner.
    while (DeepestWindow() && FMenu->RootWindow()->HandleAllocated()) TakeMessage();
}

void TMenuTracker::TakeMessage() {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return Idle();
    if (message.message == WM_QUIT) {
        Close();
        return PostQuitMessage(static_cast<int>(message.wParam));
    }
    bool handled = false;
    Application().OnMessage(message, handled);
    if (handled) return;

    const UINT msg = message.message;
    if (msg == WM_CLOSE || IsFramePress(msg)) Close();
    if (FMenu && msg == HelpKeyMessage) return ShowHelp();
    if (FMenu && IsKeyMessage(msg)) return HandleKey(msg, static_cast<TKey>(message.wParam));
    if (FMenu && IsMouseMessage(msg)) return HandleMouse(message);
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TMenuTracker::Idle() {
    bool done = true;
    if (FMenu) Application().OnIdle(FMenu, done);
    if (done && DeepestWindow() && FMenu->RootWindow()->HandleAllocated())
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TMenuTracker::ShowHelp() {
    const TQuickPopupMenuWindow* window = DeepestWindow();
    if (!window || !KeyboardStateToShiftState().IsEmpty()) return;
    const TMenuItem* item = window->HotItem() ? window->HotItem() : window->Item();
    while (item && item->HelpContext() == 0) item = item->Parent();
    if (const int context = item ? item->HelpContext() : FMenu->HelpContext()) Application().HelpContext(context);
}

// Levels

TQuickPopupMenuWindow* TMenuTracker::DeepestWindow() const {
    return FMenu && !FMenu->Windows().empty() ? FMenu->Windows().back() : nullptr;
}

void TMenuTracker::OpenLevel(TMenuItem& item, TPoint at) {
    const TQuickPopupMenuWindow* window = FMenu->OpenWindow(item, at);
    if (!window) return;
    FOpenCursorPos = MouseCursorPos();
    const bool underPointer = window->BoundsRect().Inflated(-window->Props.Border).Contains(FOpenCursorPos);
    FSwallowNextUp |= IsKeyDown(VK_RBUTTON) || (IsKeyDown(VK_LBUTTON) && underPointer);
    if (TMenuItem* first = window->HotItem(); first && first->Count() > 0) Activate(*first, {});
}

void TMenuTracker::SetHotWindow(TQuickPopupMenuWindow& window) {
    if (std::exchange(FMenu->FHotWindow, &window) == &window) return;
    if (FPendingItem && FPendingItem->Parent() != window.Item()) StopSubmenuTimer();
    // The way to this level is highlighted again, wherever the pointer has strayed.
    for (int level = window.Level() - 1; FMenu && level >= 0 && level < std::ssize(FMenu->Windows()); --level)
        if (TQuickPopupMenuWindow& before = *FMenu->Windows()[level]; before.HotItem() != before.OpenItem())
            before.SetHotItem(before.OpenItem(), false, false);
    if (FMenu) FMenu->UpdateAlphas();
}

void TMenuTracker::StartSubmenuTimer(TMenuItem* item) {
    FPendingItem = item;
    const int delay = item && item->Count() > 0 ? OpenDelay : CloseDelay;
    if (FSubmenuTimer->Interval() != delay) FSubmenuTimer->SetInterval(delay);
    FSubmenuTimer->SetEnabled(true);
}

void TMenuTracker::StopSubmenuTimer() {
    FSubmenuTimer->SetEnabled(false);
    FPendingItem = nullptr;
}

void TMenuTracker::SubmenuTick(TObject*) {
    TMenuItem* item = FPendingItem;
    StopSubmenuTimer();
    if (!item || !FMenu) return;
    if (item->Count() > 0)
        Activate(*item, {});
    else if (const TQuickPopupMenuWindow* window = FMenu->FindLevel(item->Parent()))
        FMenu->CloseDeeperThan(*window);
}

// Running items

void TMenuTracker::Activate(TMenuItem& item, TShiftState shift) {
    if (!FMenu || !IsSelectable(item)) return;
    if (item.Count() > 0) {
        const auto favourite = std::ranges::find_if(item.Items(), &TMenuItem::Default);
        if (!shift.Has(ssDouble) || favourite == item.Items().end())
            OpenSubmenu(item);
        else if (IsSelectable(**favourite))
            RunAndClose(**favourite);
        return;
    }
    const bool staysOpen = FlagsOf(item).Has(qmfNoClose) && shift.HasAny({ssRight, ssTouch, ssPen});
    if (!shift.Has(ssDouble))
        staysOpen ? RunAndStay(item, shift) : RunAndClose(item);
    else if (staysOpen)
        Close();
}

void TMenuTracker::RunAndClose(TMenuItem& item) {
    TQuickPopupMenuWindow* window = FMenu->FindLevel(item.Parent());
    PostClick(item);
    if (window && !FMenu->ClickedByDrag()) window->StartClickFade(item);
    Close();
}

void TMenuTracker::RunAndStay(TMenuItem& item, TShiftState shift) {
    PostClick(item);
    TQuickPopupMenuWindow* window = FMenu->FindLevel(item.Parent());
    if (!window) return;
    window->InvalidateRect(window->InnerRect());
    if (!shift.HasAny({ssTouch, ssPen})) window->Flash(item);
}

void TMenuTracker::OpenSubmenu(TMenuItem& item) {
    const TWeak<TMenuItem> alive(&item);
    const TWeak<TQuickPopupMenuWindow> parent = FMenu->FindLevel(item.Parent());
    if (parent && !FMenu->FindLevel(&item)) {
        FMenu->CloseDeeperThan(*parent);
        if (!alive || !parent || parent != DeepestWindow()) return;
        parent->Nudge(item);
        const TRect row = parent->ItemRect(item);
        const TQuickMenuProp& props = parent->Props;
        OpenLevel(item, parent->ClientToScreen({row.Right + props.PadRight, row.Top - props.Border - props.PadTop}));
        RemovePendingMouseMove(nullptr);
    }
    if (FActiveWindow && GetActiveWindow() != FActiveWindow) SetActiveWindow(FActiveWindow);
}

// The keyboard

void TMenuTracker::HandleKey(UINT msg, TKey key) {
    StopSubmenuTimer();
    if (msg == WM_SYSKEYUP && key == VK_MENU) return Close();
    if (msg != WM_KEYDOWN || !DeepestWindow()) return;

    TQuickPopupMenuWindow& window = *DeepestWindow();
    const auto step = [&window](int from, int steps) {
        if (const int row = window.Layout().Step(from, steps); row != TMenuLayout::NoRow)
            window.SetHotRow(row, true, true);
    };
    TMenuItem* hot = window.HotItem();
    switch (key) {
    case VK_RETURN:
        if (hot && !FlagsOf(*hot).Has(qmfNoClick)) Activate(*hot, {});
        break;
    case VK_ESCAPE:
    case VK_F3: FMenu->CloseWindow(&window); break;
    case VK_LEFT:
        if (window.Level() > 0 && (!hot || window.Layout().ColumnCount() == 1))
            FMenu->CloseWindow(&window);
        else
            MoveSideways(window, key);
        break;
    case VK_RIGHT:
        hot && hot->Count() > 0 && IsSelectable(*hot) ? Activate(*hot, {}) : MoveSideways(window, key);
        break;
    case VK_UP: step(window.FHotRow, -1); break;
    case VK_DOWN: step(window.FHotRow, 1); break;
    case VK_PRIOR: step(window.FHotRow, -RowsInPage); break;
    case VK_NEXT: step(window.FHotRow, RowsInPage); break;
    case VK_HOME: step(TMenuLayout::NoRow, 1); break;
    case VK_END: step(TMenuLayout::NoRow, -1); break;
    default:
        if (const char16_t character = CharacterOf(key)) SelectByAccel(window, character);
    }
}

void TMenuTracker::MoveSideways(TQuickPopupMenuWindow& window, TKey key) {
    const TMenuLayout& layout = window.Layout();
    const int row = layout.ColumnCount() > 1 ? layout.RowInAdjacentColumn(window.FHotRow, key == VK_LEFT ? -1 : 1)
                                             : TMenuLayout::NoRow;
    if (row != TMenuLayout::NoRow)
        window.SetHotRow(row, true, true);
    else if (ActiveMenuBar())
        ActiveMenuBar()->Perform(WM_KEYDOWN, key);
}

void TMenuTracker::SelectByAccel(TQuickPopupMenuWindow& window, char16_t character) {
    const TMenuLayout::TAccelMatch match = window.Layout().FindAccel(character, window.FHotRow);
    const TWeak<TMenuItem> item = window.Layout().ItemOf(match.Row);
    if (item) window.SetHotRow(match.Row, true, true);
    if (item && !match.Ambiguous) Activate(*item, {});
}

} // namespace kestrin
