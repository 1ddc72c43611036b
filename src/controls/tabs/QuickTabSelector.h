// A row of tabs, each of which is a button.
#pragma once

#include "controls/buttons/QuickBtn.h"
#include "controls/core/BorderedControl.h"
#include "controls/tabs/TabLayout.h"

namespace kestrin {

/// For a tab colour that is to be derived from the selector's own.
inline constexpr TColor AutoTabColor{0xFFFFFFFF};

/// The layout and the look of the row. A subclass keeps the tabs and knows which is active. The selector takes the
/// mouse only over a tab.
class TQuickCustomTabSelector : public TQuickBorderedControl {
public:
    /// Another tab has become active, through the user or `SetTabIndex`. It may free the selector.
    TNotifyEvent OnChange;
    TNotifyEvent OnArrange;

    explicit TQuickCustomTabSelector(TComponent* owner);

    /// Null outside the row.
    virtual TQuickBtn* GetTab(int index) const = 0;
    /// -1, or any index outside the row, is no tab.
    virtual int GetTabIndex() const = 0;
    virtual void SetTabIndex(int index) = 0;
    /// Goes round at the ends.
    virtual void StepTabIndex(int delta) = 0;

    /// Lays the tabs out. Unless it is stretched or fills its width, the selector becomes as wide as the row.
    virtual void Arrange();

    // These three arrange at once.

    TTabSelectorOptions Options() const { return FOptions; }
    void SetOptions(TTabSelectorOptions options);
    /// What a tab is wider than its caption.
    int TextSpacing() const { return FTextSpacing; }
    void SetTextSpacing(int spacing);
    /// What `tsFillWidth` shrinks the row into; 0 to fill the client width instead.
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int width);

    TBtnFrameStyle BtnStyle() const { return FBtnStyle; }
    virtual void SetBtnStyle(TBtnFrameStyle style);

    // These show at the next arrangement, and the border when the tabs are next made.

    TTabSelectorStyle Style() const { return FStyle; }
    void SetStyle(TTabSelectorStyle style) { FStyle = style; }
    int BtnGap() const { return FBtnGap; }
    void SetBtnGap(int gap) { FBtnGap = gap; }
    TQuickBorderStyle BtnBorderStyle() const { return FBtnBorderStyle; }
    void SetBtnBorderStyle(TQuickBorderStyle style) { FBtnBorderStyle = style; }
    TColor BtnColor() const { return FBtnColor; }
    void SetBtnColor(TColor color) { FBtnColor = color; }
    TColor BtnPressedColor() const { return FBtnPressedColor; }
    void SetBtnPressedColor(TColor color) { FBtnPressedColor = color; }
    TColor TextPressedColor() const { return FTextPressedColor; }
    void SetTextPressedColor(TColor color) { FTextPressedColor = color; }

    void Paint() override;
    TColor GetBackColor() const override;
    void ChangeScale(int m, int d) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) override;
    void Resize() override;
    void Dispatch(TMessage& message) override;

protected:
    virtual void TabClick(TObject* tab);
    TQuickBtn* CreateTabButton(const TString& caption);
    void ApplyTabState(int index, bool active);

    std::vector<TQuickBtn*> FButtons; ///< In tab order; owned as components.

private:
    bool Has(TTabSelectorOption option) const { return FOptions.Has(option); }
    TTabRow DescribeRow() const;
    void ColorTab(TQuickBtn& tab, bool active) const;
    void FitWidthTo(int rowWidth);

    TTabSelectorOptions FOptions = {tsShowPressed, tsStayDown};
    TTabSelectorStyle FStyle = tsNormal;
    TBtnFrameStyle FBtnStyle = FS_ZorvFlat2;
    TQuickBorderStyle FBtnBorderStyle = bsNone;
    int FTextSpacing = 10;
    int FBtnGap = 0;
    int FMaxWidth = 0;
    TColor FBtnColor = AutoTabColor;
    TColor FBtnPressedColor = AutoTabColor;
    TColor FTextPressedColor = AutoTabColor;
};

/// Tabs from a list of captions.
///
///     tabs->SetStyle(tsAltItalic);
///     tabs->SetBtnStyle(FS_Sober);
///     tabs->SetTabs({u"Attack level", u"Decay slope"});
class TQuickTabSelector : public TQuickCustomTabSelector {
public:
    using TQuickCustomTabSelector::TQuickCustomTabSelector;

    const std::vector<TString>& Tabs() const { return FTabs; }
    /// Makes the buttons anew. The index stays, as far as the list reaches, and `OnChange` does not fire.
    void SetTabs(std::vector<TString> captions);

    int TabIndex() const { return FTabIndex; }
    TQuickBtn* GetTab(int index) const override;
    int GetTabIndex() const override { return FTabIndex; }
    void SetTabIndex(int index) override;
    void StepTabIndex(int delta) override;
    void SetBtnStyle(TBtnFrameStyle style) override;

    void Dispatch(TMessage& message) override;
    void Loaded() override;

protected:
    void TabClick(TObject* tab) override;
    void BeforeDestruction() override;

private:
    void FreeButtons();
    void RebuildTabs();

    std::vector<TString> FTabs;
    int FTabIndex = 0;
};

} // namespace kestrin
