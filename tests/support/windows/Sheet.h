// A paint root on the screen, to try toolkit controls on and to take their pictures.
#pragma once

#include "controls/core/QuickCustomControl.h"
#include "forms/Building.h"
#include "support/windows/Desktop.h"

namespace kestrin {

inline constexpr TColor SheetColor{0x3C3834};

/// A window filled with its `Color`.
class TPlainPanel : public TExtraQuickCustomControl {
public:
    explicit TPlainPanel(TComponent* owner);
    void Paint() override;
};

/// A dark paint root that fills a foreign window.
///
///     TSheet sheet(400, 200);
///     auto* knob = sheet.Add<TVectorWheel>({10, 10, 40, 40});
///     sheet.Label(10, 52, u"Plain");
///     sheet.Load();
///     sheet.Save(u"Knobs");
class TSheet {
public:
    /// The size and all places are at 96 PPI, until `Load` scales them to `ppi`.
    TSheet(int width, int height, int ppi = 96);

    TPlainPanel& Root() const { return *FRoot; }
    const THostWindow& Host() const { return FHost; }

    /// Makes a control, which is in its loading state when `Load` is still to come.
    template <class T>
    T* Add(TPlacement place, TWinControl* parent = nullptr) {
        T* control = Own<T>(FRoot.get());
        control->SetParent(parent ? parent : FRoot.get());
        control->SetBounds(place.Left, place.Top, place.Width, place.Height);
        return control;
    }

    /// A small caption.
    void Label(int x, int y, TStringView text);

    /// Ends the loading of all controls, scales them, and paints the window.
    void Load();

    /// The sheet, painted anew into a bitmap.
    TOwned<TDIB> Render() const;
    /// Renders to NAME.png in the picture folder.
    void Save(TStringView name, int zoom = 1) const;

private:
    TDispMetrics FMetrics;
    THostWindow FHost;
    TOwned<TPlainPanel> FRoot;
};

/// What a part of the screen shows, or a window's client area once it has been painted.
TOwned<TDIB> Screenshot(const TRect& screenRect);
TOwned<TDIB> Screenshot(HWND window);

/// The box around the pixels whose colours differ; empty when none do.
TRect Difference(const TDIB& a, const TDIB& b);

} // namespace kestrin
