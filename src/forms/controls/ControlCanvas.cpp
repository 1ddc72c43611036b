#include "forms/controls/ControlCanvas.h"

#include "forms/controls/Control.h"

#include <vector>

namespace kestrin {
namespace {

std::vector<TControlCanvas*> Borrowers;

} // namespace

TControlCanvas::~TControlCanvas() {
    ReturnHandle();
}

void TControlCanvas::SetControl(TControl* control) {
    ReturnHandle();
    FControl = control;
}

void TControlCanvas::SetHandle(HDC dc) {
    ReturnHandle();
    TCanvas::SetHandle(dc);
}

void TControlCanvas::CreateHandle() {
    HWND window = nullptr;
    if (const HDC dc = FControl ? FControl->GetDeviceContext(window) : nullptr) {
        TCanvas::SetHandle(dc);
        FLender = window;
        Borrowers.push_back(this);
    }
}

void TControlCanvas::ReturnHandle() {
    if (!FLender) return;
    ReleaseDC(std::exchange(FLender, nullptr), Handle());
    TCanvas::SetHandle(nullptr);
    std::erase(Borrowers, this);
}

void TControlCanvas::ReturnBorrowedHandles(HWND window) {
    for (size_t i = Borrowers.size(); i-- > 0;)
        if (!window || Borrowers[i]->FLender == window) Borrowers[i]->ReturnHandle();
}

} // namespace kestrin
