#pragma once
// CDisplayDlg: the export dialog's preview panel. A child window with a thin
// border that shows one image at its natural size, centred over a grey
// checkerboard; dragging with the left button pans it. The owner creates the
// window, places it and hands it images; the panel never scales.

#include "platform/windowing/Windowing.h"
#include "raster/DIBSection.h"

class CDisplayDlg : public CDialog {
public:
    enum : UINT { IDD = 161 };
    // Checkerboard colours (COLORREF) and the background behind it.
    static constexpr COLORREF kLightCell = 0xF0F0F0;
    static constexpr COLORREF kDarkCell = 0xC8C8C8;
    static constexpr COLORREF kBackground = 0xC0C0C0;

    explicit CDisplayDlg(CWnd* parent = nullptr);

    BOOL Create(CWnd* parent);

    // Top-down R, G, B: copied with alpha 255, drawn unchanged.
    void SetImage(const BYTE* rgb, int width, int height);
    // Top-down R, G, B, A: copied with its alpha, drawn over the checkerboard.
    void SetImageRGBA(const BYTE* rgba, int width, int height);
    // 32-bit pixels in the image store's own layout (B, G, R, A, bottom row first), drawn unchanged.
    void SetPixels(const BYTE* pixels, int width, int height);
    // Top-down alpha plane of exactly the image's size: becomes its alpha and the
    // image is drawn blended. Any other size changes nothing; no repaint is asked.
    void SetAlphaMask(const BYTE* mask, int width, int height);

    // The side of a checkerboard cell for a panel of the given window size.
    static CSize CellSize(int panelWidth, int panelHeight) { return CSize(panelWidth / 20, panelHeight / 20); }

    CDIBSection m_image;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_dragging = 0;
    CPoint m_lastPoint;
    bool m_blended = false;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    // Centres the new image, ends a drag and repaints.
    void Placed(bool blended);
};
