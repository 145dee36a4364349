#pragma once
// Slider: a horizontal bar in the workspace that steers one parameter of the
// node linked to its input, optionally over a hue spectrum.

#include "engine/nodes/GraphControl.h"

namespace torvane {

class CGraphSlider : public CGraphControl {
public:
    static constexpr int kTypeId = 24;
    static constexpr int kColourParam = 1;
    static constexpr int kHueParam = 3;
    static constexpr int kCaptionParam = 5;
    static constexpr int kGroupLinkParam = 7;

    CGraphSlider();

    void ResetParams() override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnLButtonDown(CPoint point, UINT flags) override;
    int OnMouseMove(CPoint point, UINT flags) override;
    int OnMouseWheel(CPoint point, UINT flags, int delta) override;

    // The number on the bar; empty in hue mode, which shows a marker instead.
    CString GetValueText() const;
    // The custom caption, else the bound parameter's tag.
    CString GetCaption() const;

    // The hue spectrum, width × height, unless one exists or a side is below 1.
    void MakeSpectrum(int width, int height);

    CQuickBitmap m_spectrum;
    // How many times the spectrum was made.
    int m_spectrumBuilds = 0;

private:
    void TakePointer(CPoint point);
};

} // namespace torvane
