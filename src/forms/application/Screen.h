#pragma once

#include <map>
#include <span>
#include <vector>

#include "base/Geometry.h"
#include "base/Object.h"
#include "base/windows/Win32.h"
#include "forms/Input.h"

namespace kestrin {

class TCustomForm;
class TWinControl;

struct TMonitor {
    HMONITOR Handle = nullptr;
    TRect BoundsRect;
    TRect WorkareaRect; ///< Without the task bar.
    bool Primary = false;
};

/// The desktop: its monitors, its cursors and our forms on it. Main thread only.
class TScreen {
public:
    TScreen() = default;
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    // Monitors, as they are at the moment of the call. A look-up gives the nearest one.

    std::vector<TMonitor> Monitors() const;
    TMonitor PrimaryMonitor() const;
    TMonitor MonitorFromPoint(TPoint point) const;
    TMonitor MonitorFromRect(const TRect& rect) const;
    TMonitor MonitorFromWindow(HWND window) const;
    /// Of the primary monitor.
    TRect WorkAreaRect() const { return PrimaryMonitor().WorkareaRect; }
    /// The box around all monitors.
    TRect DesktopRect() const;
    int PixelsPerInch() const;

    // Cursors

    /// The cursor installed under `index`, else the system's own of that kind, else the default one.
    HCURSOR Cursors(TCursor index) const;
    /// Installs a cursor, which the screen then owns; null brings the system's own back.
    void SetCursors(TCursor index, HCURSOR cursor);
    /// Unless it is `crDefault`, shown over all our controls in place of their own.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);

    // Forms

    /// All forms, in order of creation.
    std::span<TCustomForm* const> Forms() const { return FForms; }
    /// The form and the control that last had the focus.
    TCustomForm* ActiveForm() const;
    TWinControl* ActiveControl() const;

private:
    friend class TCustomForm;

    std::map<TCursor, HCURSOR> FCursors;
    TCursor FCursor = crDefault;
    std::vector<TCustomForm*> FForms;
    TWeak<TObject> FActiveForm;
    TWeak<TObject> FActiveControl;
};

/// Exists between `StartUpForms` and `ShutDownForms`.
TScreen& Screen();

} // namespace kestrin
