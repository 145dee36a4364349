#pragma once
// A client device context of the canvas view in canvas units, with a black
// pen and no brush in not-xor mode: whatever is drawn on it twice leaves the
// window as it was, so the editing bands erase themselves.

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/windowing/PaintDC.h"
#include "view/ZoomView.h"

class BandDC {
public:
    explicit BandDC(ZoomView& view, int style = PS_DOT) : dc(&view)
    {
        view.OnPrepareDC(&dc);
        saved = dc.SaveDC();
        pen.CreatePen(style, 1, COLORREF(0x000000));
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.SetROP2(R2_NOTXORPEN);
    }
    ~BandDC() { dc.RestoreDC(saved); }
    BandDC(const BandDC&) = delete;
    BandDC& operator=(const BandDC&) = delete;
    CClientDC dc;

private:
    CPen pen;
    int saved = 0;
};
