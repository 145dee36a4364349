#include "app/AboutDlg.h"

#include "controls/ProductVersion.h"
#include "platform/framework/Paths.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitFiles.h"
#include "platform/windowing/ScreenScale.h"
#include "raster/MemDC2.h"

#include <algorithm>

namespace {

// The picture drawn by the build beside the program.
constexpr const char16_t* kPictureFile = u"about.png";
// The same picture drawn at twice the size, for a screen of two pixels per point.
constexpr const char16_t* kSharpPictureFile = u"about@2x.png";
constexpr const char16_t* kHelpDocument = u"VistrelZEN.pdf";
// Bounds of a picture that fits an About box on any screen.
constexpr UINT kMaxPictureSide = 2048;

const VsDialogTemplate& AboutTemplate()
{
    static const VsDialogTemplate t = [] {
        // The box takes its picture's size when it opens; the template's size
        // is that of the factory picture at the usual dialog font.
        VsDialogTemplate d{CAboutDlg::IDD, DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_BORDER, 0, 0, 0,
                           240, 110, u"About Vistrel ZEN", nullptr, 0, {}};
        d.items = {
            VsControl(u"Help", CAboutDlg::IDC_HELP_LINK, WC_STATIC, SS_LEFT | SS_NOTIFY, 190, 101, 40, 8),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(AboutTemplate());

// A picture file beside the program as a bitmap resource; false when it
// cannot be read or is too large for a box.
bool ReadPicture(const char16_t* file, VsBitmapResource& bitmap)
{
    const CString path = VsProgramFolder() + u"/" + file;
    HISSRC source = _is6_OpenFileSourceW(path);
    if (!source) return false;
    UINT width = 0, height = 0;
    HGLOBAL block = _is6_ReadPNG(source, &width, &height, 32, nullptr, 0);
    _is6_CloseSource(source);
    if (!block) return false;
    const bool fits = width && height && width <= kMaxPictureSide && height <= kMaxPictureSide &&
                      GlobalSize(block) >= size_t(width) * height * 4;
    if (fits) {
        bitmap.width = int(width);
        bitmap.height = int(height);
        bitmap.pixels.resize(size_t(width) * height);
        const auto* rgba = static_cast<const BYTE*>(GlobalLock(block));
        for (size_t i = 0; i < bitmap.pixels.size(); ++i, rgba += 4)
            bitmap.pixels[i] = (DWORD(rgba[0]) << 16) | (DWORD(rgba[1]) << 8) | rgba[2];
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return fits;
}

// Bitmap 104 from the picture file, registered the first time it is needed.
void RegisterAboutPicture()
{
    if (VsFindBitmap(CAboutDlg::IDB_ABOUT)) return;
    VsBitmapResource bitmap;
    if (ReadPicture(kPictureFile, bitmap))
        VsRegisterBitmap(CAboutDlg::IDB_ABOUT, bitmap);
}

} // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(&AboutTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

BOOL CAboutDlg::OnInitDialog()
{
    RegisterAboutPicture();
    m_bitmap.Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_ABOUT)));
    m_wndLink.m_url = VsProgramFolder() + u"/" + kHelpDocument;
    CDialog::OnInitDialog();
    m_wndLink.SubclassDlgItem(IDC_HELP_LINK, this);

    BITMAP info{};
    if (m_bitmap.GetSafeHandle() && m_bitmap.GetBitmap(&info)) {
        VsBitmapResource sharp;
        if (VsScreenPixelsPerUnit() >= 2 && ReadPicture(kSharpPictureFile, sharp) && sharp.width == 2 * info.bmWidth &&
            sharp.height == 2 * info.bmHeight)
            m_sharp.CreateBitmap(sharp.width, sharp.height, 1, 32, sharp.pixels.data());
        // The client area, inside the border, is the picture and the strip.
        CRect window, inside;
        GetWindowRect(&window);
        GetClientRect(&inside);
        SetWindowPos(nullptr, 0, 0, info.bmWidth + window.Width() - inside.Width(),
                     info.bmHeight + kVersionStrip + window.Height() - inside.Height(), SWP_NOMOVE | SWP_NOZORDER);
        // The link sits at the right of the version strip.
        CRect link;
        m_wndLink.GetWindowRect(&link);
        ScreenToClient(&link);
        CRect client;
        GetClientRect(&client);
        const int height = std::min(link.Height(), kVersionStrip);
        m_wndLink.MoveWindow(client.right - 5 - link.Width(), client.bottom - kVersionStrip + (kVersionStrip - height) / 2,
                             link.Width(), height);
    }
    return TRUE;
}

BOOL CAboutDlg::OnEraseBkgnd(CDC*)
{
    // The paint covers the whole box.
    return TRUE;
}

void CAboutDlg::OnPaint()
{
    CPaintDC paint(this);
    CMemDC2 dc(&paint);
    CRect client;
    GetClientRect(&client);
    // The strip under the picture in the list colour: white on a light
    // desktop, dark on a dark one, where the grey version still reads.
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    if (m_bitmap.GetSafeHandle()) {
        BITMAP info{};
        m_bitmap.GetBitmap(&info);
        CDC source;
        source.CreateCompatibleDC(&dc);
        BITMAP sharp{};
        if (m_sharp.GetSafeHandle() && m_sharp.GetBitmap(&sharp)) {
            // Each of its pixels one of the screen's.
            CBitmap* old = source.SelectObject(&m_sharp);
            dc.StretchBlt(0, 0, info.bmWidth, info.bmHeight, &source, 0, 0, sharp.bmWidth, sharp.bmHeight, SRCCOPY);
            source.SelectObject(old);
        } else {
            CBitmap* old = source.SelectObject(&m_bitmap);
            dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
            source.SelectObject(old);
        }
    }
    CFont font;
    font.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, u"Arial");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(128, 128, 128));
    dc.SetBkMode(TRANSPARENT);
    CRect strip(5, client.bottom - kVersionStrip, 100, client.bottom);
    dc.DrawText(kProductVersion, &strip, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
}

void CAboutDlg::OnLButtonDown(UINT, CPoint)
{
    ReleaseCapture();
    OnOK();
}
