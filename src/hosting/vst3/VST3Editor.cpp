/*
 * Runs the view of a hosted plug-in from creation to release. The module makes the view from the
 * plug-in's controller; the view is attached to a child panel, and on closing it is removed,
 * parted from its frame and released. Sizes flow both ways: the host's bounds are put to the view,
 * which may change them, while the view's own requests come through the frame and resize the
 * panel. Keys and wheel turns are translated before they reach the view. Calls into the view run
 * guarded, so a crash counts as an unsuccessful answer.
 */
#include "hosting/vst3/VST3Editor.h"

#include "graphics/display/DispMetrics.h"
#include "hosting/CrashGuard.h"
#include "hosting/vst3/VST3Plugin.h"
#include "tembrel/TembrelVST3.h"

#include <algorithm>

namespace kestrin {

using namespace vst3;

namespace {

struct TKeyCode {
    uint8_t VirtualKey;
    int16_t Code;
};

// Holds the keys that VST3KeyCode does not compute from a range; the first matching entry wins.
constexpr TKeyCode KeyCodes[] = {
    {8, KEY_BACK},         {9, KEY_TAB},          {12, KEY_CLEAR},       {13, KEY_RETURN},       {19, KEY_PAUSE},
    {27, KEY_ESCAPE},      {32, KEY_SPACE},       {35, KEY_END},         {36, KEY_HOME},         {37, KEY_LEFT},
    {38, KEY_UP},          {39, KEY_RIGHT},       {40, KEY_DOWN},        {33, KEY_PAGEUP},       {34, KEY_PAGEDOWN},
    {41, KEY_SELECT},      {42, KEY_PRINT},       {44, KEY_SNAPSHOT},    {45, KEY_INSERT},       {46, KEY_DELETE},
    {47, KEY_HELP},        {106, KEY_MULTIPLY},   {107, KEY_ADD},        {108, KEY_SEPARATOR},   {109, KEY_SUBTRACT},
    {110, KEY_DECIMAL},    {111, KEY_DIVIDE},     {144, KEY_NUMLOCK},    {145, KEY_SCROLL},      {16, KEY_SHIFT},
    {17, KEY_CONTROL},     {18, KEY_ALT},         {93, KEY_CONTEXTMENU}, {179, KEY_MEDIA_PLAY},  {178, KEY_MEDIA_STOP},
    {177, KEY_MEDIA_PREV}, {176, KEY_MEDIA_NEXT}, {175, KEY_VOLUME_UP},  {174, KEY_VOLUME_DOWN},
};

constexpr uint32_t VirtualKeyNumpad0 = 96, VirtualKeyF1 = 112;

} // namespace

// Only the low byte counts, so the value stays within the table's uint8_t keys. Consecutive keys
// are computed: 98 gives KEY_NUMPAD0 + 2, 117 gives KEY_F1 + 5, 125 gives KEY_F13 + 1, and 65, the
// letter A, gives VKEY_FIRST_ASCII + 17.
int16_t VST3KeyCode(uint32_t key) {
    key &= 0xFF;
    if (key >= VirtualKeyNumpad0 && key < VirtualKeyNumpad0 + 10)
        return static_cast<int16_t>(KEY_NUMPAD0 + (key - VirtualKeyNumpad0));
    if (key >= VirtualKeyF1 && key < VirtualKeyF1 + 12) return static_cast<int16_t>(KEY_F1 + (key - VirtualKeyF1));
    if (key >= VirtualKeyF1 + 12 && key < VirtualKeyF1 + 24)
        return static_cast<int16_t>(KEY_F13 + (key - VirtualKeyF1 - 12));
    // Letters and digits have codes of their own, counted from their characters.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return static_cast<int16_t>(VKEY_FIRST_ASCII + (key - '0'));
    for (const TKeyCode& entry : KeyCodes)
        if (entry.VirtualKey == key) return entry.Code;
    return 0;
}

// Translates bit by bit: 5, shift with Ctrl, gives kShiftKey | kCommandKey. Unknown bits are
// dropped.
int16_t VST3Modifiers(uint32_t modifiers) {
    int16_t result = 0;
    if (modifiers & kmShift) result |= kShiftKey;
    if (modifiers & kmAlt) result |= kAlternateKey;
    // Ctrl is the command key on Windows; the control key there is the Windows key.
    if (modifiers & kmCtrl) result |= kCommandKey;
    return result;
}

tresult TVST3EditorFrame::resizeView(IPlugView*, ViewRect* newSize) {
    if (newSize == nullptr) return kInvalidArgument;
    // A view may hold the frame beyond the editor's life; after Detach its request is answered but
    // changes nothing.
    if (FEditor != nullptr) FEditor->ViewResized(*newSize);
    return kResultOk;
}

TVST3Editor::TVST3Editor(TVST3Plugin& plugin)
    : TBaseAudioPluginEditor(plugin), FOwner(&plugin),
      FFrame(TRef<TVST3EditorFrame>::Adopt(new TVST3EditorFrame(*this))) {
    plugin.Log(u"TVST3Editor.Create", lcTrace, +1, false);
    // The pointer is borrowed and CreateView needs it. The plug-in has to release this editor's
    // view before its controller, as Unload does.
    FController = plugin.Controller();
    CreateView();
    FCreated = true;
    plugin.Log(u"Finished (TVST3Editor.Create)", lcTrace, -1, false);
}

TVST3Editor::~TVST3Editor() {
    CloseAndRelease();
    // The frame is counted and may live on in the plug-in's hands, so it must lose its pointer to
    // this editor here.
    FFrame->Detach();
    FPanel.reset();
}

void TVST3Editor::CreateView() {
    if (FView) return;
    FOwner->Log(u"CreateAndInitView", lcTrace, +1, false);
    IVST3Module* module = FOwner->Module();
    if (FController != nullptr && module != nullptr) {
        IPlugView* view = nullptr;
        CallGuarded([&] { view = module->CreateView(FController, kEditorViewName); });
        // Adopt takes over the reference that came with the new view. After a crash the local
        // pointer is still null and FView stays empty.
        FView = TRef<IPlugView>::Adopt(view);
        tresult supported = kResultFalse;
        if (FView && (!CallGuarded([&] { supported = FView->isPlatformTypeSupported(kPlatformTypeHWND); }) ||
                      supported != kResultOk))
            FView.Reset();
    }
    ApplyContentScale();
    if (FView) CallGuarded([&] { FView->setFrame(FFrame.Get()); });
    FOwner->Log(u"Finished (CreateAndInitView)", lcTrace, -1, false);
}

void TVST3Editor::ApplyContentScale() {
    if (!FView) return;
    TRef<IPlugViewContentScaleSupport> scale;
    tresult answer = kNoInterface;
    CallGuarded([&] { answer = FView->queryInterface(IPlugViewContentScaleSupport_iid.Bytes, scale.Out()); });
    // The scale interface is optional, so a view without it is simply not told the factor.
    if (answer != kResultOk || !scale) return;
    const float factor = FOwner->Host().GetDispMetrics().ScaleFactor();
    CallGuarded([&] { scale->setContentScaleFactor(factor); });
}

void TVST3Editor::ReleaseView() {
    if (!FView) return;
    // The view lets go of the frame while our reference still keeps it alive.
    CallGuarded([&] { FView->setFrame(nullptr); });
    FView.Reset();
}

void TVST3Editor::CloseAndRelease() {
    if (FOpen) Close();
    // Close returns early for a view that was made but never opened, so such a view is released
    // here.
    ReleaseView();
}

void TVST3Editor::Open(TWinControl* parentControl, void* parentWindow, int32_t left, int32_t top) {
    if (FOpen) Close();
    FParentWindow = parentWindow;
    CreateView();
    if (!FView) {
        FCreated = false;
        return;
    }
    // Nothing that the opening moves or sizes is reported: the host reads the size when it has opened the editor.
    const TResizeLock lock(FResizeLock);
    FParentControl = parentControl;
    // The size is read before attaching to give the panel its first bounds, and again afterwards,
    // because attaching and scaling can change it.
    UpdateSize();
    FPanel = TVST3Panel::Create(parentWindow, *this);
    FPanel->SetBounds(left, top, FWidth, FHeight);
    FPanel->SetVisible(true);
    tresult attached = kResultFalse;
    void* handle = FPanel->Handle();
    // FOpen stays false on failure, so Close does not call removed() on a view that was not
    // attached.
    if (!CallGuarded([&] { attached = FView->attached(handle, kPlatformTypeHWND); }) || attached != kResultOk) return;
    // Some views take the scale only once they live on a window.
    ApplyContentScale();
    UpdateSize();
    FPanel->SetBounds(left, top, FWidth, FHeight);
    FOpen = true;
}

void TVST3Editor::Close() {
    if (!FView || !FOpen) return;
    // The view leaves the window before FPanel.reset() takes the panel away.
    CallGuarded([&] { FView->removed(); });
    // The view is released once, here; the next opening makes a new one.
    ReleaseView();
    FPanel.reset();
    FOpen = false;
}

void TVST3Editor::SetVisible(bool visible) {
    FVisible = visible;
    if (FPanel) FPanel->SetVisible(visible);
}

// Needs an existing panel, which SetPosition checks. The lock keeps this move from being reported
// as a resize.
void TVST3Editor::SetPanelBounds(int32_t left, int32_t top) {
    const TResizeLock lock(FResizeLock);
    FPanel->SetBounds(left, top, FWidth, FHeight);
}

void TVST3Editor::SetPosition(int32_t left, int32_t top) {
    if (FPanel) SetPanelBounds(left, top);
    UpdateSize();
}

void TVST3Editor::SetBounds(int32_t left, int32_t top, int32_t& width, int32_t& height) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (!FView) return;
    // The rectangle goes in and out: the view may alter it, and the result is returned to the
    // caller. If 800 by 600 is asked for and the view cuts it to 800 by 500, height comes back as
    // 500.
    ViewRect rect{left, top, left + width, top + height};
    CallGuarded([&] { FView->checkSizeConstraint(&rect); });
    CallGuarded([&] { FView->onSize(&rect); });
    width = FWidth = rect.Width();
    height = FHeight = rect.Height();
}

void TVST3Editor::UpdateSize() {
    // Starting from zero means that a missing view, a refusal or a crash leaves no old size
    // behind.
    FWidth = FHeight = 0;
    FResizable = false;
    if (!FView) return;
    ViewRect rect{};
    tresult answer = kResultFalse;
    if (CallGuarded([&] { answer = FView->getSize(&rect); }) && answer == kResultOk) {
        FWidth = rect.Width();
        FHeight = rect.Height();
    }
    tresult resizable = kResultFalse;
    FResizable = CallGuarded([&] { resizable = FView->canResize(); }) && resizable == kResultTrue;
}

void* TVST3Editor::GetWindowHandle() {
    return FPanel ? FPanel->Handle() : nullptr;
}

void TVST3Editor::PanelResized() {
    // A counter, unlike a flag, allows locks to nest; a change is reported only when none is held.
    if (FResizeLock == 0) FOwner->MarkEditorResizePending();
}

void TVST3Editor::ViewResized(const ViewRect& size) {
    FWidth = size.Width();
    FHeight = size.Height();
    // No lock is taken here, so the panel's change is reported, unless the request comes while
    // Open holds its lock. The panel keeps its position and has its new size before the view hears
    // of it.
    if (FPanel) {
        const TRect bounds = FPanel->Bounds();
        FPanel->SetBounds(bounds.Left, bounds.Top, FWidth, FHeight);
    }
    ViewRect rect = size;
    if (FView) CallGuarded([&] { FView->onSize(&rect); });
}

bool TVST3Editor::HandleKey(bool down, uint32_t key, uint32_t modifiers) {
    if (!FView || FocusKeepsKeys()) return false;
    const char16_t character = VirtualKeyToChar(key, modifiers);
    const int16_t code = VST3KeyCode(key), mods = VST3Modifiers(modifiers);
    tresult answer = kResultFalse;
    const bool finished = CallGuarded(
        [&] { answer = down ? FView->onKeyDown(character, code, mods) : FView->onKeyUp(character, code, mods); });
    // A crash gives the same result as a key the view did not use.
    return finished && answer == kResultTrue;
}

bool TVST3Editor::HandleWheel(int32_t delta) {
    if (!FView) return false;
    tresult answer = kResultFalse;
    // The cast comes before the division to keep fractions: a delta of 60 arrives as 0.5, and -240
    // as -2.
    return CallGuarded([&] { answer = FView->onWheel(static_cast<float>(delta) / 120); }) && answer == kResultTrue;
}

TPoint TVST3Editor::ScreenToParent(TPoint point) const {
    return FPanel ? FPanel->ScreenToParent(point) : point;
}

// ---- The plug-in's operations that reach the editor ----

bool TVST3Plugin::KeyDown(uint32_t key, uint32_t modifiers) {
    // Keys go to the first editor only; without one, the key counts as unused.
    auto* editor = EditorCount() > 0 ? dynamic_cast<TVST3Editor*>(GetEditor(0)) : nullptr;
    return editor != nullptr && editor->HandleKey(true, key, modifiers);
}

bool TVST3Plugin::KeyUp(uint32_t key, uint32_t modifiers) {
    auto* editor = EditorCount() > 0 ? dynamic_cast<TVST3Editor*>(GetEditor(0)) : nullptr;
    return editor != nullptr && editor->HandleKey(false, key, modifiers);
}

bool TVST3Plugin::MouseWheel(int32_t delta) {
    // The editors are asked in order, and the first that uses the turn ends the search.
    for (int i = 0; i < EditorCount(); ++i)
        if (auto* editor = dynamic_cast<TVST3Editor*>(GetEditor(i)); editor != nullptr && editor->HandleWheel(delta))
            return true;
    return false;
}

} // namespace kestrin
