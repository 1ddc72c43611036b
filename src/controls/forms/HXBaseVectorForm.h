#pragma once

#include "controls/buttons/SysBtn.h"
#include "controls/forms/NewCaption.h"
#include "controls/forms/VectorForm.h"

namespace kestrin {

/// A dark vector form with a caption bar and its five buttons, of which a subclass hides those it does not want. Its
/// size is fixed at what `Build` leaves it with.
///
/// Children with `alCustom` and a `Tag` of 100 go to the top left corner, those with 101 to 130 to the top right.
class THXBaseVectorForm : public TVectorForm {
public:
    TNewCaption* NewCaption = nullptr;
    TSysBtn* MenuBtn = nullptr;
    TSysBtn* CaptionizeBtn = nullptr;
    TSysBtn* MinBtn = nullptr;
    TSysBtn* MaxBtn = nullptr;
    TSysBtn* CloseBtn = nullptr;

    using TVectorForm::TVectorForm;

    void Loaded() override;

protected:
    void Build() override;

private:
    void BuildCaptionBar();
    void BuildButtons();
    TSysBtn* AddCaptionButton(const TString& name, TAlign align, TSysCommand command, const TString& hint);
    void FormAlignPosition(TWinControl*, TControl* control, int& left, int& top, int& width, int&, TRect& alignRect);
};

} // namespace kestrin
