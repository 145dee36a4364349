/*
 * Lets the user try a filter on a scaled-down copy of an object's bitmap and, on OK, runs it over
 * the bitmap itself. List and slider changes go into m_factory, Recompute filters the preview
 * again and invalidates its area, and OnPaint draws it. OnOK points the same factory at the source
 * pixels, so the chosen filter and values carry over. The source pointer and size must be set
 * before DoModal, because OnInitDialog builds the preview from them.
 */
#include "effects/FilterFactoryDlg.h"

#include "objects/DrawObject.h"
#include "platform/framework/Random.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

using D = CFilterFactoryDlg;

// Row i starts at 130 + 17 × i dialog units: the eighth starts at 249 and ends at 263, which with
// the bottom margin just fits the template's height of 271.
constexpr int kRowTop = 130;
constexpr int kRowStep = 17;
// Dialog units under the last row, as around the dialog's other edges.
constexpr int kBottomMargin = 7;

const VsDialogTemplate& TweakTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 227, 271, u"Bitmap Color Tweak", nullptr, 0, {}};
        d.items = {
            VsControl(u"", D::IDC_FILTER, WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 7, 7, 135, 160),
            VsDefPushButton(u"Apply", IDOK, 170, 7, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 170, 24, 50, 14),
            VsControl(u"", D::IDC_PREVIEW, WC_STATIC, SS_BLACKFRAME, 7, 24, 135, 100),
            VsPushButton(u"Random", D::IDC_RANDOM, 170, 110, 50, 14),
        };
        for (int i = 0; i < D::kSliders; ++i) {
            const int y = kRowTop + i * kRowStep;
            d.items.push_back(VsLText(u"Filter 1", int(D::kLabelIds[i]), 7, y + 3, 60, 8));
            d.items.push_back(VsControl(u"", int(D::kSliderIds[i]), TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP,
                                        70, y, 150, 14));
        }
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(TweakTemplate());

}  // namespace

// Paired by position with kLabelIds; the ids have gaps, so they cannot be computed from the row.
// Both arrays need constant initialisers: the registration above builds the template during
// start-up and already reads them.
const UINT CFilterFactoryDlg::kSliderIds[kSliders] = {1310, 1311, 1312, 1313, 1314, 1315, 1318, 1319};
const UINT CFilterFactoryDlg::kLabelIds[kSliders] = {1303, 1304, 1305, 1306, 1307, 1308, 1309, 1317};

BEGIN_MESSAGE_MAP(CFilterFactoryDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_CBN_SELCHANGE(IDC_FILTER, &CFilterFactoryDlg::OnSelectFilter)
    ON_BN_CLICKED(IDC_RANDOM, &CFilterFactoryDlg::OnRandom)
END_MESSAGE_MAP()

CFilterFactoryDlg::CFilterFactoryDlg(CWnd* parent) : CDialog(&TweakTemplate(), parent)
{
    m_nIDTemplate = IDD;
    VsSrand(unsigned(std::time(nullptr)));
    for (int i = 0; i < 3; ++i)
        VsRand();
}

// Never enlarges: a source smaller than the frame both ways keeps its size, any other is divided
// by the larger ratio. For a 200 × 150 frame and an 800 × 300 source the ratios are 4 and 2,
// giving 200 × 75. A very thin source can round down to 0 on one side, and the dialog then has no
// preview.
CSize CFilterFactoryDlg::PreviewSize(int frameWidth, int frameHeight, int sourceWidth, int sourceHeight)
{
    if (frameWidth > sourceWidth && frameHeight > sourceHeight)
        return CSize(sourceWidth, sourceHeight);
    if (frameWidth <= 0 || frameHeight <= 0)
        return CSize(0, 0);
    const double f = std::max(double(sourceWidth) / frameWidth, double(sourceHeight) / frameHeight);
    return CSize(int(sourceWidth / f), int(sourceHeight / f));
}

// Maps a draw of 0 to 32767 onto the slider range, rounding to the nearest step: 16384 gives
// 127.504, which becomes 128.
int CFilterFactoryDlg::RandomPosition(int draw)
{
    return std::clamp(int(draw / 32767.0 * 255 + 0.5), 0, 255);
}

void CFilterFactoryDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < kSliders; ++i)
        DDX_Control(dx, int(kSliderIds[i]), m_sliders[i]);
    DDX_Control(dx, IDC_PREVIEW, m_frame);
    DDX_Control(dx, IDC_FILTER, m_list);
}

BOOL CFilterFactoryDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the sliders, frame and list used below.
    CDialog::OnInitDialog();
    for (CSliderEx& s : m_sliders) {
        s.m_nMin = 0;
        s.m_nMax = 255;
        s.m_bShowValue = true;
    }
    CRect frame;
    m_frame.GetClientRect(&frame);
    const CSize size = PreviewSize(frame.Width(), frame.Height(), m_sourceWidth, m_sourceHeight);
    m_previewWidth = size.cx;
    m_previewHeight = size.cy;
    if (m_pSource && m_previewWidth > 0 && m_previewHeight > 0) {
        m_preview.Create(m_previewWidth, m_previewHeight, 32);
        m_pristine.Create(m_previewWidth, m_previewHeight, 32);
        C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(m_pSource, UINT(m_sourceWidth), UINT(m_sourceHeight),
                                                              m_preview.GetBits(), UINT(m_previewWidth),
                                                              UINT(m_previewHeight));
        std::memcpy(m_pristine.GetBits(), m_preview.GetBits(), size_t(m_previewWidth) * m_previewHeight * 4);
        // The factory holds a pointer into m_preview, so that bitmap must not be created again
        // while the factory works on it.
        m_factory.SetImage(m_preview.GetBits(), m_previewWidth, m_previewHeight);
    }
    // Stops at the factory's nameless end slot. The list is unsorted, so a filter's position in it
    // is also its factory index, which OnSelectFilter relies on.
    for (int index = 0;; ++index) {
        const CString name = m_factory.GetFilterName(index);
        if (name.IsEmpty())
            break;
        m_list.AddString(name);
    }
    m_list.SetCurSel(0);
    // SetCurSel sends no selection notice, so the first filter is set up by hand.
    OnSelectFilter();
    return TRUE;
}

void CFilterFactoryDlg::Recompute()
{
    if (m_preview.GetBits()) {
        std::memcpy(m_preview.GetBits(), m_pristine.GetBits(), size_t(m_previewWidth) * m_previewHeight * 4);
        m_factory.Apply();
    }
    // Invalidates the dialog's area under the frame, not the frame's window, because the dialog's
    // OnPaint draws the picture.
    if (m_frame.GetSafeHwnd()) {
        CRect r;
        m_frame.GetWindowRect(&r);
        ScreenToClient(&r);
        InvalidateRect(&r, TRUE);
    }
}

void CFilterFactoryDlg::FitHeight()
{
    // The dialog ends a margin below the filter's last row; the rows it
    // does not use are hidden, not left cut in half at the bottom edge.
    const int count = std::clamp(m_factory.GetParamCount(), 0, kSliders);
    // A filter without parameters has no row to measure, so the Random button marks the bottom.
    CWnd* last = count > 0 ? static_cast<CWnd*>(&m_sliders[count - 1]) : GetDlgItem(IDC_RANDOM);
    CRect edge;
    if (last) last->GetWindowRect(&edge);
    ScreenToClient(&edge);
    CRect margin(0, 0, 0, kBottomMargin);
    MapDialogRect(&margin);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Caption and borders, added back because SetWindowPos takes the outer height while edge and
    // margin are client pixels.
    const int frameHeight = window.Height() - client.Height();
    SetWindowPos(nullptr, 0, 0, window.Width(), edge.bottom + margin.bottom + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFilterFactoryDlg::OnSelectFilter()
{
    // GetCurSel answers -1 when nothing is selected; that falls back to filter 0.
    m_factory.SelectFilter(std::max(0, m_list.GetCurSel()));
    const int count = m_factory.GetParamCount();
    // Hidden sliders are set too, since TakeSliders reads all of them back into the factory.
    for (int i = 0; i < kSliders; ++i) {
        m_sliders[i].SetPos(m_factory.GetParam(i));
        m_sliders[i].SetThumbColor(m_factory.GetParamColor(i));
        m_sliders[i].EnableWindow(i < count);
        m_sliders[i].ShowWindow(i < count ? SW_SHOW : SW_HIDE);
        if (CWnd* label = GetDlgItem(int(kLabelIds[i]))) {
            label->EnableWindow(i < count);
            label->ShowWindow(i < count ? SW_SHOW : SW_HIDE);
            label->SetWindowText(m_factory.GetParamLabel(i));
        }
    }
    Recompute();
    FitHeight();
}

void CFilterFactoryDlg::TakeSliders()
{
    for (int i = 0; i < kSliders; ++i)
        m_factory.SetParam(i, m_sliders[i].m_nPos);
}

void CFilterFactoryDlg::OnHScroll(UINT code, UINT, CScrollBar*)
{
    // Only this code runs the filter again; other scroll messages just get the default handling.
    if (code == 8) {
        TakeSliders();
        Recompute();
    }
    Default();
}

void CFilterFactoryDlg::OnRandom()
{
    // Moves the hidden sliders as well; selecting a filter puts the defaults back.
    for (CSliderEx& s : m_sliders)
        s.SetPos(RandomPosition(VsRand()));
    TakeSliders();
    Recompute();
}

void CFilterFactoryDlg::OnPaint()
{
    CPaintDC dc(this);
    if (!m_frame.GetSafeHwnd())
        return;
    // Inside the frame, from the dialog's own paint: drawing on the frame's
    // window from here lasted only until the frame drew itself.
    CRect r;
    m_frame.GetWindowRect(&r);
    ScreenToClient(&r);
    // Leaves the one-pixel black frame line uncovered.
    r.DeflateRect(1, 1);
    dc.FillSolidRect(&r, 0xFFFFFF);
    if (m_preview.GetBits()) {
        // Centred: a 100-pixel preview in a 198-pixel area starts 99 - 50 = 49 pixels in. A
        // preview wider than the area starts at its left edge.
        const int x = r.left + std::max(0, r.Width() / 2 - m_previewWidth / 2);
        const int y = r.top + std::max(0, r.Height() / 2 - m_previewHeight / 2);
        m_preview.DrawBlended(&dc, x, y, 0);
    }
}

void CFilterFactoryDlg::OnOK()
{
    CWaitCursor wait;
    // Up to here only the preview was filtered, so Cancel leaves the bitmap as it was. If SetImage
    // fails the bitmap also stays unchanged, yet the dialog still closes with IDOK.
    if (m_pSource && m_factory.SetImage(m_pSource, m_sourceWidth, m_sourceHeight))
        m_factory.Apply();
    CDialog::OnOK();
}

// Answers 0 without opening the dialog when there is no object or no bitmap, otherwise DoModal's
// result. The filter writes straight into the object's bitmap, so after OK the object has to be
// rendered again to show it.
int RunFilterFactoryDialog(CDrawObject* object)
{
    BYTE* pixels = object ? object->GetBitmapBits() : nullptr;
    if (!pixels)
        return 0;
    CFilterFactoryDlg dialog;
    dialog.m_pSource = pixels;
    dialog.m_sourceWidth = object->Bitmap.GetWidth();
    dialog.m_sourceHeight = object->Bitmap.GetHeight();
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        object->Render(0, nullptr, 0);
    return int(result);
}
