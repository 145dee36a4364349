/*
 * Paints a small picture of the paper with the print on it. CreateOverControl puts the window
 * where a placeholder control sits, and each paint asks LayoutPrintPreview for fresh rectangles,
 * so changed settings show at the next repaint.
 */
#include "exchange/PrintPrvWnd.h"

#include "raster/DIBSection.h"
#include "raster/MemDC2.h"

BEGIN_MESSAGE_MAP(CPrintPrvWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPrintPrvWnd::~CPrintPrvWnd()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CPrintPrvWnd::CreateOverControl(CWnd* dialog, CWnd* placeholder)
{
    if (!dialog || !placeholder || !placeholder->GetSafeHwnd()) return FALSE;
    m_pDialog = dialog;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
    // client coordinates.
    dialog->ScreenToClient(&rect);
    return Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, dialog, kControlId);
}

void CPrintPrvWnd::Draw(CDC& dc, CSize size) const
{
    dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(128, 128, 128));
    PrintPreviewLayout layout;
    // Without a valid layout only the grey background is left.
    if (!LayoutPrintPreview(m_page, m_choice, m_nImageWidth, m_nImageHeight, size, layout)) return;
    dc.FillSolidRect(&layout.shadow, RGB(0, 0, 0));
    dc.FillSolidRect(&layout.paper, RGB(255, 255, 255));
    const bool image = m_pImage && !m_pImage->IsEmpty();
    if (m_choice.mode == 2) {
        // The blue frame, four strips one pixel wide, is drawn only while there is no image.
        if (!image) {
            const CRect& f = layout.frame;
            dc.FillSolidRect(f.left, f.top, f.Width(), 1, RGB(0, 0, 255));
            dc.FillSolidRect(f.left, f.bottom - 1, f.Width(), 1, RGB(0, 0, 255));
            dc.FillSolidRect(f.left, f.top, 1, f.Height(), RGB(0, 0, 255));
            dc.FillSolidRect(f.right - 1, f.top, 1, f.Height(), RGB(0, 0, 255));
        }
        dc.FillSolidRect(&layout.format, RGB(224, 224, 255));
    }
    if (!image) {
        // Red marks the place of the missing image.
        dc.FillSolidRect(&layout.picture, RGB(255, 0, 0));
        return;
    }
    dc.FillSolidRect(&layout.picture, RGB(0, 0, 0));
    const int old = dc.SetStretchBltMode(HALFTONE);
    m_pImage->StretchDraw(&dc, layout.image.left, layout.image.top, layout.image.Width(), layout.image.Height(), 0, 0,
                          m_pImage->GetWidth(), m_pImage->GetHeight());
    dc.SetStretchBltMode(old);
}

void CPrintPrvWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    Draw(dc, client.Size());
}

BOOL CPrintPrvWnd::OnEraseBkgnd(CDC*)
{
    // Draw covers the whole client area, so erasing first would only cause flicker.
    return TRUE;
}
