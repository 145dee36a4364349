#pragma once
// ZoomView: a scroll view that shows a logical page of fixed size at a
// floating-point zoom scale. It maps logical (canvas) units to window pixels,
// keeps the scroll bars in step with the zoomed size, centres a page that is
// smaller than the window, and zooms keeping a chosen logical point in the
// middle of the window. It knows nothing of documents or drawing objects.

#include "platform/framework/Rect.h"
#include "platform/windowing/View.h"

class ZoomView : public CScrollView {
    DECLARE_DYNAMIC(ZoomView)
public:
    // 0 not set (zoom operations do nothing), 1 fixed (the drawing is not
    // shifted by the scroll position), 2 free zooming, 3 fit to the window.
    enum ZoomMode { MODE_ZOOMNONE = 0, MODE_ZOOMOFF = 1, MODE_ZOOMIN = 2, MODE_ZOOMFIT = 3 };

    ZoomView();

    // The mapping mode argument is ignored (the mapping is always
    // anisotropic); a total of (0, 0) becomes a one-unit page.
    void SetLogicalSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    // The canvas view's name for SetLogicalSizes.
    void SetPageSize(SIZE total) { SetLogicalSizes(MM_ANISOTROPIC, total); }
    void SetZoomMode(int mode) { m_zoomMode = mode; }
    int GetZoomMode() const { return m_zoomMode; }
    // Both -1.0: no limits. Plain setters; only SetZoomScale checks them.
    void SetZoomLimits(float minimum, float maximum)
    {
        m_minScale = minimum;
        m_maxScale = maximum;
    }
    float GetZoomMin() const { return m_minScale; }
    float GetZoomMax() const { return m_maxScale; }
    float GetZoomScale() const { return m_zoomScale; }
    CSize GetLogicalTotal() const { return m_logicalTotal; }
    CSize GetDeviceTotal() const { return m_totalDev; }

    virtual void OnZoomChanged() {}
    // A refused scale: belowMinimum tells which limit refused it.
    virtual void OnZoomLimit(BOOL belowMinimum, float refused) { (void)belowMinimum, (void)refused; }
    // The only operation that checks the limits; FALSE when refused.
    virtual BOOL SetZoomScale(float scale);
    virtual void ZoomIn(const CPoint* point = nullptr, float factor = 1.25f);
    virtual void ZoomToRect(CRect rect);
    virtual void ZoomOut(const CPoint* point = nullptr, float factor = 1.25f);
    virtual void ZoomReset(const CPoint* point = nullptr);
    virtual void ZoomToFit();
    virtual void SetZoomPercent(int percent, const CPoint* point = nullptr);

    // After the scale changed: the device size follows it and the view
    // centres on the point, or on the logical centre taken before the change.
    void ApplyZoomAround(const CPoint* point);
    // Page and line steps from the logical ones (zero: derived from the
    // device size); the scroll bars and the whole client area follow.
    void RecalcScrollBars();
    CPoint GetLogicalCenter();
    void CenterOnLogicalPoint(CPoint point);

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;

    // The viewport extent that fits a page into a printer's printable area
    // keeping the page's aspect ratio.
    static CSize PrintViewportExtent(CSize page, CSize printable);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void SetDeviceTotalFromScale();

    int m_zoomMode = MODE_ZOOMNONE;
    CSize m_logicalTotal{0, 0};
    CSize m_logicalPage{0, 0};
    CSize m_logicalLine{0, 0};
    float m_zoomScale = 1.0f;
    float m_minScale = -1.0f;
    float m_maxScale = -1.0f;
};
