#include "controls/keyboards/MIDIKeyboard.h"
#include "base/Errors.h"

#include "controls/core/ControlRoutines.h"
#include "controls/panels/VectorPanel.h"
#include "forms/controls/Mouse.h"
#include "graphics/touch/windows/TouchEngine.h"

namespace kestrin {
namespace {

constexpr int FixedVelocity = 100;
constexpr TARGB LayerFill{0xFFFF983D};
constexpr TColor LayerTint{0x3D98FF};
constexpr TTextFlags GutterTextFlags = tfLiteral | tfVCenterCapitals;
constexpr int FarRight = 65536;

} // namespace

TQuickMIDIKb_Visual::TQuickMIDIKb_Visual(TComponent* owner) : TQuickGraphicControl(owner) {
    SetNoFlicker(true);
    FNotes.OnKeyChanged = [this](int key) { InvalidateKey(key); };
}

void TQuickMIDIKb_Visual::SetKbBmpList(TCustomKbDIBmpList* list) {
    FKbBmpList = list;
    SetMinKey(MinKey());
    Invalidate();
}

void TQuickMIDIKb_Visual::SetMinKey(int key) {
    FNotes.MinKey = key;
    if (const TCustomKbDIBmpList* list = KbBmpList()) {
        const TRect rect = list->GetKeyRect(key, 0, 0);
        FOffset = IsHorizontal() ? rect.Left : Height() - rect.Bottom;
    }
}

void TQuickMIDIKb_Visual::SetOffset(int offset) {
    if (std::exchange(FOffset, offset) != offset) Invalidate();
}

void TQuickMIDIKb_Visual::SetGutterSize(int size) {
    if (std::exchange(FGutterSize, size) != size) Invalidate();
}

TRect TQuickMIDIKb_Visual::GetKeyRect(int key) const {
    const TCustomKbDIBmpList* list = KbBmpList();
    return list ? list->GetKeyRect(key, FOffset, FGutterSize) : TRect{};
}

int TQuickMIDIKb_Visual::KeyAtPoint(int x, int y, int& velocity) const {
    velocity = 0;
    const TCustomKbDIBmpList* list = KbBmpList();
    if (!list) return MinKey();
    const int key = IsHorizontal() ? list->KeyAtPoint(x + FOffset, y - FGutterSize, velocity)
                                   : list->KeyAtPoint(x - FGutterSize, y - FOffset, velocity);
    return key < 0 ? MinKey() : ClampKey(key);
}

void TQuickMIDIKb_Visual::InvalidateKey(int key) {
    if (KbBmpList()) InvalidateRect(GetKeyRect(key));
}

void TQuickMIDIKb_Visual::Paint() {
    if (TCustomKbDIBmpList* list = KbBmpList(); list && DIB())
        list->DrawOctaves(*this, FOffset, FGutterSize, PressedKeys());
}

void TQuickMIDIKb_Visual::ChangeScale(int m, int d) {
    if (m != d && d != 0) {
        FOffset = static_cast<int>(int64_t{FOffset} * m / d);
        FGutterSize = static_cast<int>(int64_t{FGutterSize} * m / d);
        if (TCustomKbDIBmpList* list = KbBmpList(); list && !list->Glyph().Empty()) {
            const int ppi = Metrics().PPI();
            if (list->Glyph().DPI() != ppi) {
                list->SetDPI(ppi);
                if (auto* keys = dynamic_cast<TKbDIBmpList*>(list)) keys->ScaleKeyRects(m, d);
            }
        }
    }
    TQuickGraphicControl::ChangeScale(m, d);
}

// Playing

TQuickMIDIKb::TQuickMIDIKb(TComponent* owner) : TQuickMIDIKb_Visual(owner) {
    FNotes.OnNoteOn = [this](int key, int velocity) { OnNoteOn(this, key, velocity); };
    FNotes.OnNoteOff = [this](int key, int velocity) { OnNoteOff(this, key, velocity); };
    ControlStyle().Include(csTouch);
}

void TQuickMIDIKb::BeforeDestruction() {
    // A host must hear the end of every note it was told of.
    Guarded([this] { ReleaseAllNotes(); });
    TQuickMIDIKb_Visual::BeforeDestruction();
}

void TQuickMIDIKb::ReleaseAllNotes() {
    FMouse = {};
    FLastVelocity = -1;
    FNotes.ReleaseAllNotes();
}

void TQuickMIDIKb::ScrollKeyIntoView(int key) {
    if (auto* panel = dynamic_cast<TCustomVectorPanel*>(Parent())) {
        const TRect rect = GetKeyRect(ClampKey(key));
        // In the panel's content, which its scroll position shifts.
        panel->ScrollInView(rect.Moved(Left() + panel->HPos(), Top() + panel->VPos()));
    }
}

void TQuickMIDIKb::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    const TWeak<TQuickMIDIKb> alive(this);
    TQuickMIDIKb_Visual::MouseDown(button, shift, x, y);
    if (!alive || FSlideState != SlideIdle || !MouseCapture()) return;
    if (!Options().Has(kbStayDown)) {
        if (button != mbLeft) return;
        FSlideState = Sliding;
        MouseMove(shift, x, y);
        return;
    }
    if (button != mbLeft && button != mbRight) return;
    if (button == mbRight) ReleaseAllNotes();
    int velocity = 0;
    int key = KeyAtPoint(x, y, velocity);
    TNotePair latch;
    // A click on a latched key releases it.
    if (IsPressed(key)) latch.Current = std::exchange(key, -1);
    NoteSwitch(key, velocity, latch);
    SetMouseCapture(false);
}

void TQuickMIDIKb::MouseMove(TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    if (FSlideState == Sliding) {
        int velocity = 0;
        const int key = KeyAtPoint(x, y, velocity);
        if (Options().Has(kbNoVel)) velocity = FixedVelocity;
        if (FLastVelocity < 0 || Options().Has(kbSlideVel))
            FLastVelocity = velocity;
        else
            velocity = FLastVelocity;
        const TWeak<TQuickMIDIKb> alive(this);
        NoteSwitch(key, velocity, FMouse);
        if (!alive) return;
        if (Options().Has(kbNoSlideNote)) FSlideState = SlideFrozen;
    }
    TQuickMIDIKb_Visual::MouseMove(shift, x, y);
}

void TQuickMIDIKb::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    const TWeak<TQuickMIDIKb> alive(this);
    TQuickMIDIKb_Visual::MouseUp(button, shift, x, y);
    if (!alive) return;
    if (FSlideState >= Sliding) {
        NoteSwitch(-1, NoteOffVelocity, FMouse);
        FLastVelocity = -1;
    }
    FSlideState = SlideIdle;
}

void TQuickMIDIKb::Dispatch(TMessage& message) {
    // A slide whose button-up never comes, because another window took the mouse, still ends its note.
    if (message.Msg == WM_CANCELMODE && FSlideState >= Sliding) {
        NoteSwitch(-1, NoteOffVelocity, FMouse);
        FLastVelocity = -1;
        FSlideState = SlideIdle;
    }
    TQuickMIDIKb_Visual::Dispatch(message);
}

void TQuickMIDIKb::DoTouch() {
    const TWeak<TQuickMIDIKb> alive(this);
    TQuickMIDIKb_Visual::DoTouch();
    TTouchEngine& engine = TouchEngine();
    for (int i = 0; alive && i < engine.Count(); ++i) {
        TTouchPoint& point = engine.GetPoint(i);
        TNotePair pair{point.UserData[0], point.UserData[1]};
        int& kept = point.UserData[2];
        if (point.IsUp()) {
            NoteSwitch(-1, NoteOffVelocity, pair);
        } else {
            if (point.IsDown()) pair = {}, kept = -1;
            if ((point.IsDown() || (point.Flags & TOUCHEVENTF_MOVE)) && kept != -2) {
                int velocity = 0;
                const int key = KeyAtPoint(Round(point.X), Round(point.Y), velocity);
                if (kept < 0 || Options().Has(kbSlideVel)) {
                    if (Options().Has(kbNoVel)) velocity = FixedVelocity;
                    kept = velocity;
                } else {
                    velocity = kept;
                }
                NoteSwitch(key, velocity, pair);
                if (Options().Has(kbNoSlideNote)) kept = -2;
            }
        }
        if (!alive) return;
        point.UserData[0] = pair.Current;
        point.UserData[1] = pair.Held;
    }
}

// The layer and the middle note

TQuickMIDIKbEx::TQuickMIDIKbEx(TComponent* owner) : TQuickMIDIKb(owner) {
    SetOptions({kbUseLayer, kbUseMiddleNote});
    NeedQuickFont().SetName(u"P_SmallBold");
}

void TQuickMIDIKbEx::SetMiddleNote(int key) {
    FMiddleNote = ClampKey(key);
    Invalidate();
}

void TQuickMIDIKbEx::SetLayerKey(int end, int key) {
    (end == 0 ? FLayerMinKey : FLayerMaxKey) = ClampKey(key);
    if (!IsLayerRestricted()) {
        FLayerMinKey = 0;
        FLayerMaxKey = 256;
    }
    Invalidate();
}

void TQuickMIDIKbEx::ResetLayer() {
    SetLayerKey(0, 0);
    SetLayerKey(1, 256);
    DoLayerChange();
}

void TQuickMIDIKbEx::DoLayerChange() {
    OnLayerChange(this);
}

int TQuickMIDIKbEx::LayerKeyAt(int x) const {
    int velocity = 0;
    const TCustomKbDIBmpList* list = KbBmpList();
    return list ? list->KeyAtPoint(x + FOffset, 0, velocity) : MinKey();
}

void TQuickMIDIKbEx::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    const bool inGutter = y < FGutterSize;
    const bool modified = shift.Has(ssAlt) || shift.Has(ssCtrl);
    const TWeak<TQuickMIDIKbEx> alive(this);
    if (button == mbLeft || (button == mbRight && !Options().Has(kbUseMiddleNote))) {
        if (!inGutter && !modified) return TQuickMIDIKb::MouseDown(button, shift, x, y);
        if (Options().Has(kbUseLayer)) {
            if (shift.Has(ssAlt)) {
                ResetLayer();
                if (alive) SetCaptureControl(nullptr);
                return;
            }
            const int key = LayerKeyAt(x);
            if (IsLayerRestricted() && !shift.Has(ssCtrl) && !shift.Has(ssDouble) && button == mbLeft) {
                // The drag moves the nearer end.
                FLayerAnchor =
                    std::abs(key - FLayerMinKey) < std::abs(key - FLayerMaxKey) ? FLayerMaxKey : FLayerMinKey;
            } else {
                FLayerAnchor = key;
                SetQuickCapture(*this);
            }
            FLastLayerKey = -1;
            FSlideState = SlideLayer;
            MouseMove(shift, x, y);
            if (alive) TQuickMIDIKb::MouseDown(button, shift, x, y);
            return;
        }
    }
    if (Options().Has(kbUseMiddleNote)) {
        int velocity = 0;
        const TCustomKbDIBmpList* list = KbBmpList();
        SetMiddleNote(list ? list->KeyAtPoint(x + FOffset, y - FGutterSize, velocity) : MinKey());
        DoLayerChange();
        if (alive) SetCaptureControl(nullptr);
        return;
    }
    TQuickMIDIKb::MouseDown(button, shift, x, y);
}

void TQuickMIDIKbEx::MouseMove(TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    if (FSlideState != SlideLayer) return TQuickMIDIKb::MouseMove(shift, x, y);
    const int key = LayerKeyAt(x);
    ScrollKeyIntoView(key);
    if (key == FLastLayerKey) return;
    FLastLayerKey = key;
    SetLayerKey(0, std::min(key, FLayerAnchor));
    SetLayerKey(1, std::max(key, FLayerAnchor));
    DoLayerChange();
}

void TQuickMIDIKbEx::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TQuickMIDIKbEx> alive(this);
    TQuickMIDIKb::MouseUp(button, shift, x, y);
    if (alive) ReleaseQuickCapture(*this);
}

void TQuickMIDIKbEx::Paint() {
    TDIB* bitmap = DIB();
    if (bitmap && KbBmpList()) PaintGutter(*bitmap);
    TQuickMIDIKb::Paint();
}

void TQuickMIDIKbEx::PaintGutter(TDIB& bitmap) const {
    const TRect gutter{0, 0, Width(), FGutterSize - 1};
    bitmap.FillRect(gutter, ToARGB(Color()), FullOpacity);
    if (IsLayerRestricted()) {
        const TRect low = GetKeyRect(FLayerMinKey);
        const TRect high = GetKeyRect(FLayerMaxKey);
        bitmap.FrameAndFill({low.Left - 1, gutter.Top - 1, high.Right, gutter.Bottom + 1}, ToARGB(clBlack),
                            ToARGB(BlendColors(Color(), LayerTint, 128)), FullOpacity, 1);
    }
    if (Options().Has(kbUseMiddleNote)) {
        const TRect middle = GetKeyRect(FMiddleNote);
        bitmap.FrameAndFill({middle.Left - 1, gutter.Top - 1, middle.Right, gutter.Bottom + 1}, ToARGB(clBlack),
                            LayerFill, FullOpacity, 1);
    }
    const int octave = KbBmpList()->DefaultWidth();
    if (octave > 0 && QuickFont()) {
        int i = 0;
        for (int x = -FOffset; x < Width(); x += octave, ++i) {
            bitmap.FillRect({x - 1, gutter.Top, x, gutter.Bottom}, ToARGB(clBlack), FullOpacity);
            bitmap.DrawText(*QuickFont(), u"C" + IntToStr(i), {x, gutter.Top, FarRight, gutter.Bottom}, GutterTextFlags,
                            ToARGB(clBlack), FullOpacity);
        }
    }
    bitmap.FillRect({0, FGutterSize - 1, Width(), FGutterSize}, ToARGB(clBlack), FullOpacity);
}

} // namespace kestrin
