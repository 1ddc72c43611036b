#pragma once

#include <span>
#include <vector>

#include "forms/controls/Control.h"

namespace kestrin {

/// What a control's window is created with.
struct TCreateParams {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    TRect Bounds;
    HWND WndParent = nullptr; ///< The parent of a child window, the owner of a top-level one.
    UINT ClassStyle = 0;
    HCURSOR ClassCursor = nullptr;
};

using TKeyEvent = TDelegate<void(TObject* sender, TKey& key, TShiftState shift)>;
using TKeyPressEvent = TDelegate<void(TObject* sender, char16_t& key)>;
using TAlignInsertBeforeEvent = TDelegate<bool(TWinControl* sender, TControl* first, TControl* second)>;
using TAlignPositionEvent = TDelegate<void(TWinControl* sender, TControl* control, int& newLeft, int& newTop,
                                           int& newWidth, int& newHeight, TRect& alignRect)>;

/// A control with a window of its own: it holds other controls and can have the focus. The window is made when
/// it is first needed and may be destroyed and made again at any time.
///
/// The message loop is the host's, so everything that a loop would prepare (shortcuts, dialog keys, mouse enter
/// and leave) is done by the window procedure.
class TWinControl : public TControl {
public:
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    /// Orders the `alCustom` children.
    TAlignInsertBeforeEvent OnAlignInsertBefore;
    /// Places one `alCustom` child, and takes what it uses off `alignRect`.
    TAlignPositionEvent OnAlignPosition;

    explicit TWinControl(TComponent* owner) : TControl(owner) {}
    ~TWinControl() override;

    // Children

    /// The windowless children, back to front. They all lie behind the windowed ones.
    std::span<TControl* const> GraphicControls() const { return FGraphicControls; }
    /// The windowed children, back to front.
    std::span<TWinControl* const> WinControls() const { return FWinControls; }
    /// Counts the windowless children, then the windowed ones.
    int ControlCount() const { return static_cast<int>(FGraphicControls.size() + FWinControls.size()); }
    TControl* Controls(int index) const;
    /// Whether `control` is this control or lies inside it at any depth.
    bool ContainsControl(const TControl* control) const;
    /// The topmost visible child that takes the mouse at a client point.
    TControl* ControlAtPos(TPoint pos, bool allowDisabled = false, bool allowWinControls = false);
    void SetChildOrder(TControl& child, int position) { child.SetZOrderPosition(position); }
    /// Hands a message to each child until one answers with something other than 0.
    void Broadcast(TMessage& message);
    void NotifyControls(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // The window

    /// Creates the window if there is none. That of a control without any parent stays out of sight.
    HWND Handle();
    void HandleNeeded() { Handle(); }
    bool HandleAllocated() const { return FHandle != nullptr; }
    /// The window as it is: possibly null.
    HWND WindowHandle() const { return FHandle; }
    /// Destroys the window and those of the children.
    void DestroyHandle();
    /// Makes the window again, for a change that only creation can apply.
    void RecreateWnd();
    /// Whether the control and all its parents are visible, inside a window that can show them.
    bool Showing() const { return FShowing && (!Parent() || Parent()->Showing()); }

    /// The foreign window in which a control without a parent lives.
    HWND ParentWindow() const { return FParentWindow; }
    /// Ignored while the control has a parent.
    void SetParentWindow(HWND window);
    /// Takes the control from its parent and shows it in a foreign window; null hides it.
    void ReparentToWindow(HWND window);
    /// Reads the bounds back from the window.
    void UpdateBounds();

    // Layout

    const TPadding& Padding() const { return FPadding; }
    void SetPadding(const TPadding& padding);
    /// Puts alignment off until the matching `EnableAlign`. See `TAlignLock`.
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    bool AlignDisabled() const { return FAlignLevel > 0; }
    void Realign() { AlignControl(nullptr); }
    /// Lays the children out, at the request of `control` if that is given.
    void AlignControl(TControl* control);
    /// Does the laying out, in `rect`: the client rectangle, from which the aligned children's space is taken.
    virtual void AlignControls(TControl* control, TRect& rect);
    /// Reduces the client rectangle to the space for aligned children: by the padding.
    virtual void AdjustClientRect(TRect& rect);
    /// The box around the visible children and their margins; (MaxInt, MaxInt, 0, 0) without any.
    virtual TRect GetControlExtents() const;
    /// Has the children's anchors measure from a parent that is this much larger: for a frame that grows around them.
    void ShiftAnchors(int width, int height);
    /// Scales the control and everything in it by `m` / `d`.
    void ScaleBy(int m, int d);

    // Focus and keys

    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop) { FTabStop = tabStop; }
    /// The place among the parent's windowed children, at first that of insertion; -1 without a parent.
    int TabOrder() const;
    void SetTabOrder(int order);
    /// Appends the windowed controls inside this one, at any depth, in tab order.
    virtual void GetTabOrderList(std::vector<TWinControl*>& list);
    /// The next control after `current` that can be focused, wrapping round. `siblingsOnly` keeps to this
    /// control's own children.
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool siblingsOnly);
    /// Focuses the next tab stop; false when there is no other.
    bool SelectNext(TWinControl* current, bool forward, bool checkTabStop = true);

    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(TKey& key, TShiftState shift);
    virtual void KeyUp(TKey& key, TShiftState shift);
    virtual void KeyPress(char16_t& key);
    /// Runs the form's key preview and then `KeyDown`; true when the key was used up.
    bool DoKeyDown(TMessage& message);
    bool DoKeyUp(TMessage& message);
    bool DoKeyPress(TMessage& message);

    // Painting

    /// The background colour that the control offers to those inside it.
    virtual TColor GetBackColor() const { return Color(); }
    /// A brush of the control's colour.
    TBrush& Brush();
    /// Paints the control's own surface: binds the canvas, if there is one, and calls `Paint`.
    virtual void PaintWindow(HDC dc);
    /// Sends each visible windowless child a WM_PAINT with `dc` moved to its coordinates.
    void PaintControls(HDC dc);

    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;
    TWinControl* AsWinControl() override { return this; }
    void SetZOrder(bool topMost) override;
    void SetBounds(int left, int top, int width, int height) override;
    TRect GetClientRect() const override;
    void SetClientSize(int width, int height) override;
    TPoint ClientOrigin() const override;
    bool CanAutoSize(int& width, int& height) override;
    void ChangeScale(int m, int d) override;
    void Paint() override {}
    void Invalidate() override;
    void Update() override;
    HDC GetDeviceContext(HWND& window) override;
    void Loaded() override;

protected:
    void BeforeDestruction() override;

    virtual void CreateParams(TCreateParams& params);
    /// Makes the window, through `CreateParams` and `CreateWindowHandle`.
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& params);
    /// Destroys the window. It is also called, while the window still exists, when a foreign parent takes it along.
    virtual void DestroyWnd();
    /// Whether a control without a parent has somewhere to show.
    virtual bool CanShowWithoutParent() const { return FParentWindow != nullptr; }
    /// Brings the windows of the control and its children in line with `Visible`.
    void UpdateShowing();
    /// Tells the controls of this tree that the focus leaves and enters on its way to `control`.
    void MoveEntered(TWinControl* control);

private:
    friend class TControl;
    friend struct TWindowProcedure;

    enum class TWindowFate { Stays, WeDestroyIt, ParentDestroysIt };

    void InsertControl(TControl& control);
    void RemoveControl(TControl& control);
    void MoveChild(TControl& control, int position);
    std::vector<TWeak<TControl>> WatchChildren() const;
    void ApplyShowing();
    void RestackWindow();
    void RemoveFocus();
    /// The client area in the coordinates of the whole window.
    TRect ClientPlace() const;
    bool RouteMouse(TMessage& message);
    bool DispatchMouse(TMessage& message);
    bool DispatchKeys(TMessage& message);
    bool DispatchTouch(TMessage& message);
    bool DispatchWindow(TMessage& message);
    void HandleVisibleChanged();
    void HandleEnabledChanged();
    void HandleGestureNotify(TMessage& message);
    void HandleSystemGesture(TMessage& message);
    void HandlePaint(TMessage& message);
    void HandlePosChanging(TMessage& message);
    void HandleSetCursor(TMessage& message);
    void HandleSystemWheel(TMessage& message);
    void HandleFocusChange(TMessage& message);
    bool IsMenuKey(const TMessage& message);
    bool HandleTabKey(TKey key);
    TWinControl& DialogRoot();
    bool OfferDialogKey(const TMessage& message);
    bool DoKey(TMessage& message, void (TWinControl::*operation)(TKey&, TShiftState));
    void PressAsKey(TKey& key, TShiftState shift);
    TControl& ControlOrSelfAt(TPoint screenPos);

    HWND FHandle = nullptr;
    HWND FParentWindow = nullptr;
    std::vector<TControl*> FGraphicControls;
    std::vector<TWinControl*> FWinControls;
    std::vector<TWinControl*> FTabList;
    TWeak<TWinControl> FEntered;     ///< On a root: the innermost control that has been told CM_ENTER.
    TWeak<TControl> FGestureControl; ///< Where the gesture in progress began.
    TPadding FPadding;
    TBrush FBrush;
    unsigned FInsertions = 0;
    int FAlignLevel = 0;
    bool FAlignPending = false;
    bool FShowing = false;
    bool FTabStop = false;
    TWindowFate FWindowFate = TWindowFate::Stays;
};

/// Keeps a control's alignment disabled for a scope.
class TAlignLock {
public:
    explicit TAlignLock(TWinControl& control) : FControl(&control) { control.DisableAlign(); }
    ~TAlignLock();
    TAlignLock(const TAlignLock&) = delete;
    TAlignLock& operator=(const TAlignLock&) = delete;

private:
    TWeak<TWinControl> FControl;
};

/// The control whose window this is; null for any other window, also one of another copy of this library.
TWinControl* FindControl(HWND window);

} // namespace kestrin
