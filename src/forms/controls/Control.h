#pragma once

#include <memory>

#include "base/Color.h"
#include "base/Component.h"
#include "base/Delegate.h"
#include "base/Errors.h"
#include "forms/Messages.h"
#include "forms/controls/ControlCanvas.h"
#include "forms/controls/Layout.h"
#include "forms/controls/TouchManager.h"

namespace kestrin {

class TPopupMenu;
class TWinControl;

enum TControlStyleFlag {
    csAcceptsControls = 0,
    csCaptureMouse = 1, ///< The left button captures the mouse.
    csDesignInteractive = 2,
    csClickEvents = 3, ///< The left button raises `Click` and `DblClick`.
    csSetCaption = 5,
    csOpaque = 6,       ///< Painting covers the whole of the bounds.
    csDoubleClicks = 7, ///< Without it a double click is a second press.
    csNoDesignVisible = 10,
    csNoStdEvents = 12, ///< No `MouseDown`, `MouseMove`, `MouseUp`, key or click operations.
    csTouch = 24,       ///< Takes touch input through `DoTouch`.
    csQuickTransparent = 25,
};
using TControlStyle = TFlags<TControlStyleFlag>;

enum TControlStateFlag {
    csLButtonDown,
    csClicked,   ///< Releasing the left button inside will be a click.
    csPaintCopy, ///< Being painted somewhere other than its place on the screen.
    csAligning,  ///< Being moved by its parent: the anchors keep their distances.
    csScaling,
    csWheeling, ///< For controls that forward the wheel, against its coming back.
    csRecreating,
};
using TControlState = TFlags<TControlStateFlag>;

using TMouseEvent = TDelegate<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = TDelegate<void(TObject* sender, TShiftState shift, int x, int y)>;
using TMouseWheelEvent =
    TDelegate<void(TObject* sender, TShiftState shift, int delta, TPoint screenPos, bool& handled)>;
using TMouseActivateEvent = TDelegate<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y,
                                           int hitTest, TMouseActivate& activate)>;
using TContextPopupEvent = TDelegate<void(TObject* sender, TPoint pos, bool& handled)>;
using TGestureEvent = TDelegate<void(TObject* sender, const TGestureEventInfo& info, bool& handled)>;
using TConstrainedResizeEvent = TDelegate<void(TObject* sender, TSizeConstraints& limits)>;

/// Something that has a place in a window and takes mouse input. Main thread only.
///
/// A message goes through `WndProc`, then `Dispatch`, then `DefaultHandler`. To handle one, override `Dispatch`:
///
///     void TKnob::Dispatch(TMessage& message) {
///         switch (message.Msg) {
///         case CM_MOUSEENTER: SetHover(true); break; // Before the inherited handling.
///         case CM_HITTEST: message.Result = Hits(message.Pos()); return; // Instead of it.
///         }
///         TQuickGraphicControl::Dispatch(message);
///     }
///
/// Any event handler may free the control: code that goes on after one holds a `TWeak` and checks it.
class TControl : public TComponent {
public:
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseActivateEvent OnMouseActivate;
    TContextPopupEvent OnContextPopup;
    TGestureEvent OnGesture;
    TNotifyEvent OnTouch;
    TNotifyEvent OnResize;
    TConstrainedResizeEvent OnConstrainedResize;

    explicit TControl(TComponent* owner);
    ~TControl() override;

    // Messages

    /// Hands a message straight to `WndProc` and returns its result.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    /// Sees every message before its handler does.
    virtual void WndProc(TMessage& message);
    /// Runs the handler of a message.
    virtual void Dispatch(TMessage& message);
    /// Takes the messages that no class handles.
    virtual void DefaultHandler(TMessage&) {}

    // The tree

    TWinControl* Parent() const { return FParent; }
    /// A parent that goes frees its children, except those without an owner: it only lets go of them.
    virtual void SetParent(TWinControl* parent);
    /// The control itself when it has a window of its own, else null.
    virtual TWinControl* AsWinControl() { return nullptr; }
    /// The topmost parent, or the control itself when it has none.
    TControl& Root();

    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool topMost);
    /// Moves the control among the siblings of its kind, windowless or windowed; 0 is the back.
    virtual void SetZOrderPosition(int position);

    // Bounds, in the parent's client coordinates

    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Right - FBounds.Left; }
    int Height() const { return FBounds.Bottom - FBounds.Top; }
    const TRect& BoundsRect() const { return FBounds; }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetSize(int width, int height) { SetBounds(Left(), Top(), width, height); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
    virtual void SetBounds(int left, int top, int width, int height);
    /// Only records new bounds, and the anchors' distances unless the control is `csAligning`: for overrides of
    /// `SetBounds`.
    void StoreBounds(int left, int top, int width, int height);

    /// Where the control takes the mouse, in its own coordinates. It may reach beyond the bounds.
    virtual TRect GetClientRect() const;
    TRect ClientRect() const { return GetClientRect(); }
    int ClientWidth() const { return GetClientRect().Right; }
    int ClientHeight() const { return GetClientRect().Bottom; }
    virtual void SetClientSize(int width, int height);
    void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
    void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }

    /// The screen position of the control's point (0, 0).
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;

    // Layout

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    /// The parent's edges to which the control keeps its present distances while it is not aligned.
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors anchors);
    /// The space that alignment leaves around the control; none at first.
    const TMargins& Margins() const { return FMargins; }
    void SetMargins(const TMargins& margins);
    /// On at first. Off, alignment ignores the margins.
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool withMargins);
    /// The bounds, with the margins when they count.
    TRect BoundsWithMargins() const { return FAlignWithMargins ? FMargins.Around(FBounds) : FBounds; }
    const TSizeConstraints& Constraints() const { return FConstraints; }
    void SetConstraints(const TSizeConstraints& constraints);
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool autoSize);

    /// Asks the parent to lay its children out again.
    virtual void RequestAlign();
    /// Applies auto-sizing and the constraints to the present size.
    virtual void AdjustSize();
    /// Turns a proposed size into the one the control accepts.
    void ConstrainSize(int& width, int& height);
    /// With `AutoSize`, changes a proposed size to what the contents need; false keeps the proposal.
    virtual bool CanAutoSize(int& width, int& height);
    /// Lets `OnConstrainedResize` change the limits for one resize.
    virtual void ConstrainedResize(TSizeConstraints& limits);
    /// Fires `OnResize`.
    virtual void Resize();
    /// Multiplies every length of the control by `m` / `d`.
    virtual void ChangeScale(int m, int d);

    // Appearance

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);
    const TString& Caption() const { return FCaption; }
    void SetCaption(const TString& caption);
    /// "Short|long"; see `GetLongHint`.
    const TString& Hint() const { return FHint; }
    void SetHint(const TString& hint) { FHint = hint; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);

    /// Colour, font and `ShowHint` follow the parent's until they are set.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool inherit);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool inherit);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool showHint);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool inherit);

    TControlStyle& ControlStyle() { return FControlStyle; }
    TControlStyle ControlStyle() const { return FControlStyle; }
    TControlState& ControlState() { return FControlState; }
    TControlState ControlState() const { return FControlState; }

    // Painting

    /// Null for a class that does not paint itself.
    TControlCanvas* Canvas() const { return FCanvas.get(); }
    void SetCanvas(std::unique_ptr<TControlCanvas> canvas) { FCanvas = std::move(canvas); }
    /// From 256, opaque, to 0, not drawn.
    int PaintAlpha() const { return FPaintAlpha; }
    /// Only records the value: repainting is the paint engine's business.
    void StorePaintAlpha(int alpha) { FPaintAlpha = alpha; }

    virtual void Paint() = 0;
    /// The part that the control covers completely, in its own coordinates.
    virtual TRect GetRect_Opacity() const;
    /// The area that the control paints, in its own coordinates. It may reach beyond the bounds.
    virtual TRect GetRect_Outside() const;
    /// The shape of the painted area, as a new region that the caller deletes.
    virtual HRGN GetRgn_BaseClip();

    virtual void Invalidate();
    /// Invalidates the control's place in its parent, if it `isVisible`; erased first unless it `isOpaque`.
    virtual void InvalidateControl(bool isVisible, bool isOpaque);
    /// Paints what is invalid now.
    virtual void Update();
    virtual void Repaint();
    /// A context for drawing in the control's coordinates, to be released to `window`; null without a window.
    virtual HDC GetDeviceContext(HWND& window);

    // Mouse, wheel and touch. Each operation fires its event.

    bool MouseCapture() const;
    void SetMouseCapture(bool capture);
    /// The menu is not owned; the link is dropped when it goes.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* menu);
    /// The menu that a right click opens and whose shortcuts work.
    virtual TPopupMenu* GetPopupMenu() { return PopupMenu(); }
    TTouchManager& Touch() { return FTouch; }
    const TTouchManager& Touch() const { return FTouch; }

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual TMouseActivate MouseActivate(TMouseButton button, TShiftState shift, int x, int y, int hitTest);
    /// Returns whether the wheel was used.
    virtual bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos);
    /// Called on the root of a tree with a `CM_MOUSEWHEEL` to choose its receiver: here the control under the mouse.
    virtual void MouseWheelHandler(TMessage& message);
    /// Before the popup menu opens; `pos` is (-1, -1) for the menu key.
    virtual void DoContextPopup(TPoint pos, bool& handled);
    virtual void DoGesture(const TGestureEventInfo& info, bool& handled);
    /// The gestures that the system is to recognise over the control.
    virtual void DoGetGestureOptions(TInteractiveGestures& gestures, TInteractiveGestureOptions& options);
    virtual void DoTouch();
    /// This class's handling of WM_CONTEXTMENU: `DoContextPopup`, then the popup menu. Answers 1 if either took it.
    void HandleContextMenu(TMessage& message);

    void Loaded() override;

protected:
    void BeforeDestruction() override;
    /// Called just before `Visible` changes.
    virtual void VisibleChanging() {}

    std::unique_ptr<TControlCanvas> FCanvas;
    int FPaintAlpha = 256;
    bool FParentColor = true;
    bool FParentFont = true;
    bool FVisible = true;

private:
    friend class TWinControl;
    friend class TAligner;

    void FontChanged();
    void InheritColor(const TMessage& message);
    void InheritFont();
    void InheritShowHint();
    void RecordAnchorRules();
    bool DispatchMouse(TMessage& message);
    void HandleLeftDown(TMessage& message);
    void HandleLeftUp(TMessage& message);
    void HandleButton(TMessage& message, TMouseButton button);
    void HandleHover(TMessage& message);
    void HandleWheel(TMessage& message);
    void HandleMouseActivate(TMessage& message);
    void HandleGesture(TMessage& message);

    TWinControl* FParent = nullptr;
    TRect FBounds;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TAnchorRule FHorizontalRule;
    TAnchorRule FVerticalRule;
    unsigned FInsertionNumber = 0; ///< Orders aligned siblings that lie at the same place.
    TMargins FMargins;
    TSizeConstraints FConstraints;
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
    TString FCaption;
    TString FHint;
    TCursor FCursor = crDefault;
    TColor FColor = clWindow;
    TFont FFont;
    TWeak<TComponent> FPopupMenu;
    TTouchManager FTouch{*this};
    bool FAlignWithMargins = true;
    bool FAutoSize = false;
    bool FEnabled = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
};

} // namespace kestrin
