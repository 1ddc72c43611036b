#pragma once

#include "controls/forms/CustomWPForm.h"

namespace kestrin {

/// A framed form that keeps its caption bar's text up to date and also works as a child of another control.
class TUnpaintedWPForm : public TCustomWPForm {
public:
    /// While the form is modal, a right click outside it cancels it.
    bool RightClickCancels = true;

    using TCustomWPForm::TCustomWPForm;

    void Dispatch(TMessage& message) override;
    TModalResult ShowModal() override;
    void Activate() override;
    void Deactivate() override;
    void SetFocus() override;
    void GetTabOrderList(std::vector<TWinControl*>& list) override;

protected:
    void DoShow() override;
    void DoHide() override;
};

} // namespace kestrin
