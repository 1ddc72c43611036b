#pragma once

#include "forms/Building.h"
#include "forms/controls/CustomControl.h"

namespace kestrin {

/// Scoped, because the toolkit's border styles use the same names.
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = TFlags<TBorderIcon>;

enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
/// Where a form first shows: at its bounds, or centred.
enum TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };
/// The monitor on which it is centred. With `dmDesktop` that is the one its owner window is on.
enum TDefaultMonitor { dmDesktop, dmPrimary };
enum TCloseAction { caNone, caHide, caFree };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

/// How far the desktop's composited frame reaches into a top-level form.
struct TGlassFrame {
    bool Enabled = false;
    bool SheetOfGlass = false; ///< Over the whole form, whatever the margins.
    TMargins Margins;

    bool operator==(const TGlassFrame&) const = default;
};

using TCloseEvent = TDelegate<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = TDelegate<void(TObject* sender, bool& canClose)>;

/// A top-level window, or with a parent or parent window a child that behaves like one. It starts invisible.
/// Creating a form runs its constructors, `Build` (see Building.h) and then `OnCreate`.
class TCustomForm : public TBuilt<TCustomControl> {
public:
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // The frame

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    /// Keeps the client size.
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);
    /// Makes a top-level form a layered window with one opacity, 0 to 255.
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool blend);
    int AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(int alpha);
    const TGlassFrame& GlassFrame() const { return FGlassFrame; }
    void SetGlassFrame(const TGlassFrame& frame);
    /// Whether the glass frame is enabled and the desktop has accepted it.
    bool GlassFrameExtended() const { return FGlassExtended; }

    // Placement

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    TDefaultMonitor DefaultMonitor() const { return FDefaultMonitor; }
    void SetDefaultMonitor(TDefaultMonitor monitor) { FDefaultMonitor = monitor; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState state);
    /// Whether a moved form clings to the edges of its work area from `SnapBuffer` pixels away.
    bool ScreenSnap() const { return FScreenSnap; }
    void SetScreenSnap(bool snap) { FScreenSnap = snap; }
    int SnapBuffer() const { return FSnapBuffer; }
    void SetSnapBuffer(int pixels) { FSnapBuffer = pixels; }
    /// The resolution that the form's lengths are meant for. A form never scales itself: see `ScaleBy`.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }

    // Focus and keys

    bool Active() const { return FActive; }
    /// Only records the state, for child forms that manage their own activation.
    void SetActive(bool active) { FActive = active; }
    /// The control that has the focus while the form is active; null for the form itself.
    TWinControl* ActiveControl() const { return FActiveControl.Get(); }
    void SetActiveControl(TWinControl* control);
    /// Makes `control` the active control and gives it the focus now, also when the form is not active.
    void FocusControl(TWinControl* control);
    /// Takes note that `control` has received the focus, and sends the exit and enter messages.
    virtual void SetFocusedControl(TWinControl* control);
    /// Whether the form's key events see each key before the focused control's do.
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool preview) { FKeyPreview = preview; }
    /// Sees every key message bound for a control of the form; true keeps it from that control.
    virtual bool WantChildKey(TControl* child, TMessage& message);
    /// Fire `OnActivate` and `OnDeactivate`.
    virtual void Activate();
    virtual void Deactivate();

    // Showing and closing

    /// Makes the form visible and brings it to the front.
    void Show();
    /// Shows the form with the thread's other windows disabled until `ModalResult` is set or the form is closed,
    /// which answers `mrCancel`. A quit message also cancels it, and is posted again for the loop outside.
    virtual TModalResult ShowModal();
    bool IsModal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result);
    /// Hides or releases the form, if `OnCloseQuery` and `OnClose` agree.
    void Close();
    virtual bool CloseQuery();
    /// Frees the form from the message loop, once the handlers now running have returned. Not for a form that
    /// a `TOwned` holds.
    void Release();

    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void SetFocus() override;
    void Paint() override;

protected:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    bool CanShowWithoutParent() const override { return true; }

    /// The SW_ command with which a top-level form is shown: by its `WindowState`, activating it.
    virtual int ShowCommand() const;

    /// Each fires its event.
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);

    /// Has neither a parent nor a parent window.
    bool IsTopLevel() const { return !Parent() && !ParentWindow(); }

private:
    HWND OwnerWindow() const;
    bool HoldsFocus() const;
    void AddFrameStyles(TCreateParams& params) const;
    void ApplyLayering();
    void ApplyGlassFrame();
    void ApplyPosition();
    void SnapToWorkArea(WINDOWPOS& pos) const;
    void HandleShowingChanged(bool show);
    void HandleSized();
    void MeasureFrame(RECT& rect) const;
    void HandleActivate(TMessage& message);
    bool HandleArrowKey(TKey key);
    void SetWindowFocus();
    void ConfirmModalResult();
    TModalResult RunModalLoop();

    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TGlassFrame FGlassFrame;
    TPosition FPosition = poDesigned;
    TDefaultMonitor FDefaultMonitor = dmDesktop;
    TWindowState FWindowState = wsNormal;
    TWeak<TWinControl> FActiveControl;
    TModalResult FModalResult = mrNone;
    HWND FModalOwner = nullptr;
    int FAlphaBlendValue = 255;
    int FSnapBuffer = 10;
    int FPixelsPerInch = 96;
    bool FAlphaBlend = false;
    bool FGlassExtended = false;
    bool FScreenSnap = false;
    bool FActive = false;
    bool FKeyPreview = false;
    bool FModal = false;
    bool FCreated = false;    ///< `DoCreate` has run, so `DoDestroy` is due.
    bool FPositioned = false; ///< `Position` has been applied.
};

using TForm = TCustomForm;

} // namespace kestrin
