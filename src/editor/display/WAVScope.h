#pragma once

#include "audio/WAVSample.h"
#include "audio/resampling/Resampler.h"
#include "base/ThreadBank.h"
#include "dsp/fourier/FFTBank.h"
#include "dsp/fourier/FreqScale.h"
#include "graphics/bitmap/DIB.h"

// The toolkit's windowless control, or the native build's stand-in for it.
#include "WAVScopeBase.h"

#include <memory>
#include <vector>

namespace kestrin {

/// The colours of the region kinds; kind 0 is the loop.
inline constexpr std::array<TARGB, 8> RegionKindColors{
    TARGB{0xFFFF0000}, TARGB{0xFF71B8FF}, TARGB{0xFFFFB871}, TARGB{0xFFB8FF71},
    TARGB{0xFFED71FF}, TARGB{0xFF71FFF1}, TARGB{0xFFF1FF71}, TARGB{0xFFC0C0C0},
};

/// Options of `THQWAVScope::SetOptions`.
enum TScopeOption : uint8_t { soThreadBank = 1 };

/// One row of the spectrum: which bins it averages, and how. Bins count from 1.
struct TSpecLineProp {
    int Lo = 0;
    int Hi = 0;
    int Count = 0;
    float WLo = 0;
    float WHi = 0;
    float Norm = 0;
    float Edge = 0;
};

/// A windowless control that shows a sample, optionally through an off-screen buffer. Subclasses draw the sample in
/// `RenderScope`; this class only keeps the colours and the buffer. Main thread only.
///
/// Without a buffer, `Paint` renders straight onto the canvas. With one, rendering happens in `Refresh`, into the
/// buffer's upper half after the lower half, the background, has been copied over it, and `Paint` only shows the
/// upper half. A user who wants one assigns it:
///
///     scope->SetBuffer(Make<TDIB>(1, 1));     // 32 bits a pixel; sized to the scope at once and cleared
///     TDIB& buffer = *scope->Buffer();        // draw the background into rows BufferRows() .. 2 * BufferRows()
///     scope->Refresh(true);
class TCustomWAVScope : public TWAVScopeBase {
public:
    explicit TCustomWAVScope(TComponent* owner);
    ~TCustomWAVScope() override;

    /// Sets all four line colours.
    virtual void SetLineColor(TColor color);
    /// Gives the buffer `width` x 2 * `rows` pixels and clears it, unless it has that size already.
    virtual void SetBufferSize(int width, int rows);
    /// Lets go of the sample; with `redraw`, refreshes.
    virtual void ClearSample(bool redraw);
    /// Draws the sample into the buffer or, without one, onto the canvas. Nothing in this class.
    virtual void RenderScope() {}

    /// Fills the buffer's clip with opaque black.
    void ClearBuffer();
    /// Copies the background, the buffer's lower half, over its upper half.
    void RestoreBackground();
    /// With a buffer, renders the scope anew into it; with `doInvalidate`, has the control painted again.
    void Refresh(bool doInvalidate);
    /// Triangles at the regions' edges and the loop's lines across `r`, which shows the whole sample.
    void PaintRegions(TDIB& dest, const TRect& r) const;

    void Paint() override;
    /// Keeps the buffer at the scope's size. `OnResize` does not fire.
    void Resize() override;

    /// Takes `buffer` over as the off-screen buffer and sizes it to the scope; null paints without one.
    void SetBuffer(TOwned<TDIB> buffer);
    TDIB* Buffer() const { return FBuffer.get(); }
    int BufferRows() const { return FBufferRows; }

    /// Fires instead of `RenderScope`, with the scope as the sender.
    const TNotifyEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(TNotifyEvent handler) { FOnPaint = handler; }
    /// Kept for users; no drawing reads them.
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor color) { FBackColor = color; }
    TColor CenterColor() const { return FCenterColor; }
    void SetCenterColor(TColor color) { FCenterColor = color; }
    TColor LineColor() const { return FLineColors[0][0]; }
    TColor LineColor_Right() const { return FLineColors[1][0]; }
    void SetLineColor_Right(TColor color) { FLineColors[1][0] = color; }

protected:
    void AfterConstruction() override;

private:
    /// The user's handler, or else `RenderScope`.
    void Render();

    TNotifyEvent FOnPaint;

public:
    /// The sample shown; not owned. Callers assign it directly.
    const TWAVSample* FSample = nullptr;

private:
    TColor FBackColor = clBlack;
    TColor FCenterColor{0x808080};
    std::array<std::array<TColor, 2>, 2> FLineColors{};
    TOwned<TDIB> FBuffer;
    int FBufferRows = 0;
};

/// The renderer of every sample display: a waveform in three styles and a spectrogram. It draws into a bitmap it is
/// given, within that bitmap's clip, and never changes the sample. The editor and the tools make one without owner or
/// parent, never show it, and set the public fields after creation. One thread at a time, though the spectrum spreads
/// its columns over the shared worker threads.
///
///     const TOwned<THQWAVScope> scope = Make<THQWAVScope>(nullptr);
///     scope->FSample = &sample;
///     scope->PaintScope(bitmap, {0, 0, 400, 100}, TARGB{0xFFFFFFFF});
class THQWAVScope : public TCustomWAVScope {
public:
    explicit THQWAVScope(TComponent* owner);
    ~THQWAVScope() override;

    /// Also keeps the colour as `FLineARGB`.
    void SetLineColor(TColor color) override;
    /// `PaintScope` and then `PaintRegions` over the whole control.
    void RenderScope() override;
    /// In spectrum mode 1, also sets the analysis up for the scope's height.
    void Resize() override;
    /// 0 draws the waveform, anything else the spectrum; the scope is set up and refreshed for it.
    void SetVisMode(int mode);

    // The waveform.

    /// The whole sample across `r`: a waveform, or the spectrum when `FVisMode` is not 0.
    void PaintScope(TDIB& dest, const TRect& r, TARGB color);
    /// `x` is the column of the sample's first frame, `centre` the row of the zero line and `half` the rows of full
    /// scale. Channel -1 mixes both.
    void DrawWaveLines(TDIB& dest, int64_t x, double framesPerPixel, double centre, double half, TARGB color,
                       int opacity, int channel);
    /// One disc per frame, for views zoomed far in.
    void DrawWaveFancy(TDIB& dest, int64_t x, double framesPerPixel, double centre, double half, double dot,
                       TARGB color, int opacity, int channel);
    /// The extremes of each column, for views zoomed out.
    void DrawWaveMinMax(TDIB& dest, int64_t x, double framesPerPixel, double centre, double half, TARGB color,
                        int opacity, int channel);

    // The spectrum.

    /// Rows 0 frees the analysis; `rows2` below `rows` adds shorter transforms down to twice its size.
    void SetFFTSize(int rows, int rows2);
    void SetFFTOrder(int order) { SetFFTSize(1 << (order - 1), 0); }
    /// Positions 0..1 of the rows from the lowest up; empty spaces them evenly.
    void SetBandMap(int rows, std::span<const float> positions);
    /// The scale must outlive the band map.
    void SetFreqScale(int rows, const TFreqScale* scale);
    /// The first row of pixels of a picture, from the lowest level to the highest. False when it cannot be read.
    bool LoadGradient(TStringView fileName);
    void SetGradient(std::vector<TARGB> gradient) { FGradient = std::move(gradient); }
    void SetOptions(uint8_t options);
    /// `x` is the column of the sample's first frame, `top` the row of the highest band.
    void PaintSpectrum(TDIB& dest, int64_t x, double framesPerPixel, int top, int rows);

    int FFTSize() const { return FFFTSize; }
    const TFFTBank* FFTBank() const { return FFFTBank.get(); }
    const std::vector<TSpecLineProp>& BandMap() const { return FBandMap; }
    /// How many workers the last spectrum ran on, how many windows it analysed for each column, and how many columns
    /// it painted.
    int LastWorkers() const { return FLastWorkers; }
    int LastWindows() const { return FLastWindows; }
    int LastColumns() const { return FLastColumns; }

    /// The line colour as a pixel, and the spectrum's colour without a gradient.
    TARGB FLineARGB{0xFFFFFFFF};
    int FVisMode = 0;
    bool FSplitStereo = false;
    bool FHalfColumns = true;
    float FMinMaxFrames = 0;
    int FOpacity = FullOpacity;
    bool FNatWeight = false;
    bool FReassigned = false;
    int FMaxSpan = 1024;
    float FRangeDB = 96;
    float FGain = 1;
    uint8_t FSpanCurve = 1;
    /// Its size is the overview's block; a negative one also allows whole blocks only.
    int FMipBlock = -96;
    bool FFancy = false;
    /// Scales each display column of the waveform, from the clip's left edge less two; the discs of one frame each
    /// count from the bitmap's edge.
    std::vector<float> FColumnGain;

private:
    struct TShared;
    struct TWorker;

    float ColumnScale(double scale, int column, int base) const;
    void SpectrumJob(const TThreadBankSlot& slot);
    void RenderSpectrumColumn(TShared& shared, int index, TWorker& worker) const;
    /// In phase mode, lets the bank and the rows leave out the bins too weak to reach level 1 on any row.
    void LeaveOutUnseen(TShared& shared) const;
    void ReadFrames(int64_t start, int count, float* target, TWAVMapView& view) const;
    /// The line colour over `under` at that level, which the worker remembers.
    TARGB Blend(TWorker& worker, TARGB under, int level) const;

    uint8_t FOptions = 0;
    int FBands = 0;
    int FBands2 = 0;
    int FFFTSize = 0;
    std::vector<float> FWeights;
    std::vector<TSpecLineProp> FBandMap;
    const TFreqScale* FFreqScale = nullptr;
    TShared* FShared = nullptr;
    std::unique_ptr<TThreadBankWork> FJob;
    std::unique_ptr<TFFTBank> FFFTBank;
    std::vector<TARGB> FGradient;
    TResampler FResampler;
    int FLastWorkers = 0;
    int FLastWindows = 0;
    int FLastColumns = 0;
};

/// |size| + 1 rows down from `y`, narrowing to a point: to the right of `x` for a positive size, else to its left.
void DrawCornerTriangle(TDIB& dest, int x, int y, int size, TARGB color, int opacity);

} // namespace kestrin
