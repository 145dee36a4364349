/*
 * Paints the bitmap through GDI straight from its pixel buffer and header, and does nothing
 * without a device context or pixels.
 */
#include "raster/QuickBitmap.h"
// Drawing into device contexts, apart from the pixel work so that only this
// file needs the drawing layer.

#include "platform/gdi/Gdi.h"

void CQuickBitmap::DrawUnscaled(CDC* dc, int x, int y) const
{
    if (!dc || !m_pixels.Bits())
        return;
    const BITMAPINFOHEADER& header = m_info.bmiHeader;
    ::SetDIBitsToDevice(dc->GetSafeHdc(), x, y, header.biWidth, header.biHeight, 0, 0, 0, header.biHeight,
                        m_pixels.Bits(), &m_info, DIB_RGB_COLORS);
}

void CQuickBitmap::Draw(CDC* dc, int x, int y, int width, int height) const
{
    if (!dc || !IsValid())
        return;
    RECT clip;
    dc->GetClipBox(&clip);
    // The test is inclusive, so a rectangle that only meets the clip edge is still drawn: with
    // clip.left 0 and width 50, x = -50 passes and x = -51 returns.
    const bool touchesClip = x <= clip.right && y <= clip.bottom && x >= clip.left - width && y >= clip.top - height;
    if (!touchesClip)
        return;
    const int previousMode = dc->SetStretchBltMode(HALFTONE);
    const BITMAPINFOHEADER& header = m_info.bmiHeader;
    ::StretchDIBits(dc->GetSafeHdc(), x, y, width, height, 0, 0, header.biWidth, header.biHeight, m_pixels.Bits(),
                    &m_info, DIB_RGB_COLORS, SRCCOPY);
    // Zero means that setting the mode failed, so there is no earlier mode to put back.
    if (previousMode != 0)
        dc->SetStretchBltMode(previousMode);
}
