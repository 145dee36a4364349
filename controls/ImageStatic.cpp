/*
 * Loads a picture for a static control and paints it, shrunk where it does not fit. LoadPreview
 * clears the last result, picks a loader by the last three characters of the path and asks for a
 * repaint; OnPaint then works from m_dib, m_imageSize and m_message alone. A project file that
 * cannot be opened leaves both picture and message empty, so plain grey is shown.
 */
#include "controls/ImageStatic.h"

#include "platform/framework/Archive.h"
#include "raster/ISImageEx.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CImageStatic, CStatic)

BEGIN_MESSAGE_MAP(CImageStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int CImageStatic::LoadProjectPreview(LPCTSTR path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return 0;
    try {
        CArchive ar(&file, CArchive::load);
        // The header's length is bounded by the bytes the file has left.
        CString header;
        ar >> header;
        if (header.Left(7) != CString(u"VUREVOZ")) {
            m_message = u"Not valid file";
            return 0;
        }
        // The length is tested first so that header[7] exists: a bare seven-character signature
        // stops here, as does one followed by a 4.
        if (header.GetLength() <= 7 || header[7] != u'5') {
            m_message = u"Pentavo file\nWithout Preview";
            return 0;
        }
        int flag = 0;
        ar >> flag;
        if (!flag) {
            m_message = u"Pentavo file\nNo Preview saved.";
            return 0;
        }
        std::vector<BYTE> pixels(kThumbBytes);
        ar.ReadExact(pixels.data(), pixels.size());
        m_dib.CreateFromRGB24(pixels.data(), kThumbSide, kThumbSide);
        return 1;
    } catch (CException* e) {
        // A read that throws halfway ends here; the picture is emptied so that the message stands
        // alone.
        e->Delete();
        m_dib.MakeEmpty();
        m_message = u"Not valid file";
        return 0;
    }
}

int CImageStatic::LoadPreview(LPCTSTR path)
{
    const CString name(path ? path : u"");
    CString extension = name.Right(3);
    extension.MakeLower();
    m_dib.MakeEmpty();
    m_imageSize = CSize(0, 0);
    m_message.Empty();
    int result = 0;
    if (extension == u"idr") {
        m_message = u"Brevanto file\nNo Preview.";
    } else if (extension == u"pnv") {
        result = LoadProjectPreview(name);
    } else {
        CRect client;
        if (GetSafeHwnd())
            GetClientRect(&client);
        CISImageEx image;
        image.SetPreviewSize(client.Width(), client.Height());
        const CSize size = image.LoadFile(name, IS_TYPE_UNKNOWN) == 0 ? image.GetSize() : CSize(0, 0);
        if (size.cx > 0 && size.cy > 0 && image.GetRGBABits()) {
            m_dib.CreateFromRGBA(image.GetRGBABits(), size.cx, size.cy);
            result = 1;
        } else if (size.cx > 0 && size.cy > 0 && image.GetRGBBits() && image.RowBytes() == 3 * static_cast<UINT>(size.cx)) {
            // Three-byte pixels are taken only when the rows are packed: a width of 101 needs 303
            // bytes a row, and 304 with padding is turned down.
            m_dib.CreateFromRGB24(image.GetRGBBits(), size.cx, size.cy);
            result = 1;
        } else {
            m_message = u"No preview\nfor this file type";
        }
        // m_imageSize is set in this branch only; a project thumbnail keeps 0 × 0, which OnPaint
        // has a case for.
        if (result)
            m_imageSize = size;
    }
    if (GetSafeHwnd())
        Invalidate();
    return result;
}

BOOL CImageStatic::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CImageStatic::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    {
        CMemDC2 dc(&paint, client);
        dc.FillSolidRect(&client, 0x8C8C8C);
        CRect inner = client;
        inner.DeflateRect(7, 7);
        const int bw = m_dib.GetWidth();
        const int bh = m_dib.GetHeight();
        if (!m_dib.IsEmpty() && bw > 0 && bh > 0 && inner.Width() > 0 && inner.Height() > 0) {
            int w = bw;
            int h = bh;
            if (inner.Width() < bw || inner.Height() < bh) {
                // The larger ratio wins so that both sides fit: 800 × 600 in 200 × 200 gives f = 4
                // and a 200 × 150 picture, 25 pixels down.
                const double f = std::max(static_cast<double>(m_imageSize.cx) / inner.Width(),
                                          static_cast<double>(m_imageSize.cy) / inner.Height());
                if (f > 0) {
                    w = static_cast<int>(bw / f);
                    h = static_cast<int>(bh / f);
                } else {
                    // f is 0 for a project thumbnail, which then fills the area whatever its
                    // shape: 120 × 120 in 100 × 80 is drawn 100 × 80.
                    w = inner.Width();
                    h = inner.Height();
                }
            }
            const int x = inner.left + (inner.Width() - w) / 2;
            const int y = inner.top + (inner.Height() - h) / 2;
            const int old = dc.SetStretchBltMode(HALFTONE);
            m_dib.StretchDraw(&dc, x, y, w, h, 0, 0, bw, bh);
            dc.SetStretchBltMode(old);
        }
    }
    if (!m_message.IsEmpty()) {
        // Drawn on paint itself after dc has ended, so the words lie over the grey ground.
        CRect text = client;
        text.DeflateRect(10, 50);
        paint.SetBkMode(TRANSPARENT);
        paint.SetTextColor(0xFFC0C0);
        paint.DrawText(m_message, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
}
