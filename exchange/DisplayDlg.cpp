/*
 * Shows one stored image over a checkerboard and pans it with the left button. The setters that
 * bring a new image end in Placed, which ends a drag, recentres the image and asks for a repaint.
 * The mouse handlers change only the offset, and OnPaint reads that offset and the blend flag. An
 * alpha mask has to follow its image, since each new image sets the blend flag anew.
 */
#include "exchange/DisplayDlg.h"

#include "raster/MemDC2.h"

namespace {

// A cell is a twentieth of the panel, rounded down, so 20 cells can fall short: at 215 pixels a
// cell is 10 wide, 20 reach 200 and 22 reach 220.
constexpr int kCheckerCells = 22;

const VsDialogTemplate& DisplayTemplate()
{
    static const VsDialogTemplate t{CDisplayDlg::IDD, DS_SETFONT | WS_CHILD | WS_BORDER, 0, 0, 0, 160, 120, u"",
                                    nullptr, 0, {}};
    return t;
}

const VsDialogTemplateRegistration registration(DisplayTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CDisplayDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDisplayDlg::CDisplayDlg(CWnd* parent) : CDialog(&DisplayTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

BOOL CDisplayDlg::Create(CWnd* parent) { return CDialog::CreateIndirect(&DisplayTemplate(), parent); }

void CDisplayDlg::SetImage(const BYTE* rgb, int width, int height)
{
    m_image.CreateFromRGB24(rgb, width, height);
    Placed(false);
}

void CDisplayDlg::SetImageRGBA(const BYTE* rgba, int width, int height)
{
    m_image.CreateFromRGBA(rgba, width, height);
    Placed(true);
}

void CDisplayDlg::SetPixels(const BYTE* pixels, int width, int height)
{
    m_image.CreateFromBGRA(pixels, width, height);
    Placed(false);
}

void CDisplayDlg::SetAlphaMask(const BYTE* mask, int width, int height)
{
    if (!mask || m_image.IsEmpty() || width != m_image.GetWidth() || height != m_image.GetHeight()) return;
    for (int y = 0; y < height; ++y) {
        // The mask starts with its top row and the image store with its bottom one: at height 3,
        // store row 0 takes mask row 2.
        const BYTE* in = mask + size_t(height - 1 - y) * size_t(width);
        BYTE* out = m_image.GetBits() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) out[4 * x + 3] = in[x];
    }
    m_blended = true;
}

void CDisplayDlg::Placed(bool blended)
{
    m_blended = blended;
    m_dragging = 0;
    if (!GetSafeHwnd()) return;
    if (GetCapture() == this) ReleaseCapture();
    CRect window;
    GetWindowRect(&window);
    // An image larger than the panel gets a negative offset, so its middle shows: 300 against 500
    // gives 150 - 250 = -100.
    m_offsetX = window.Width() / 2 - m_image.GetWidth() / 2;
    m_offsetY = window.Height() / 2 - m_image.GetHeight() / 2;
    Invalidate(TRUE);
}

BOOL CDisplayDlg::OnEraseBkgnd(CDC*)
{
    // Painting covers the whole panel; erasing first would flicker while dragging.
    return TRUE;
}

void CDisplayDlg::OnPaint()
{
    CPaintDC paint(this);
    CRect window;
    GetWindowRect(&window);
    const CRect area(0, 0, window.Width(), window.Height());
    CMemDC2 dc(&paint, area);
    dc.FillSolidRect(&area, kBackground);
    const CSize cell = CellSize(area.Width(), area.Height());
    if (cell.cx > 0 && cell.cy > 0) {
        for (int row = 0; row < kCheckerCells; ++row)
            for (int column = 0; column < kCheckerCells; ++column) {
                const CRect box(column * cell.cx, row * cell.cy, (column + 1) * cell.cx, (row + 1) * cell.cy);
                dc.FillSolidRect(&box, (row + column) % 2 == 0 ? kLightCell : kDarkCell);
            }
    }
    if (m_image.IsEmpty()) return;
    if (m_blended) m_image.DrawBlended(&dc, m_offsetX, m_offsetY, 0);
    else m_image.Draw(&dc, m_offsetX, m_offsetY);
}

void CDisplayDlg::OnLButtonDown(UINT, CPoint point)
{
    m_dragging = 1;
    m_lastPoint = point;
    // With the capture, moves and the release still arrive when the mouse leaves the panel.
    SetCapture();
}

void CDisplayDlg::OnMouseMove(UINT, CPoint point)
{
    if (!m_dragging) return;
    m_offsetX += point.x - m_lastPoint.x;
    m_offsetY += point.y - m_lastPoint.y;
    // Each move adds only the step since the last one; a point left at the press would count
    // earlier steps again.
    m_lastPoint = point;
    Invalidate(FALSE);
}

void CDisplayDlg::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this) ReleaseCapture();
    m_dragging = 0;
}
