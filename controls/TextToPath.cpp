/*
 * Lets the user choose the side and the start for bending a node path along another object, and
 * redraws the result after changes. The opener sets m_pSource, m_pPath and m_pView before the
 * modal run. The radio buttons, the start field and the slider all lead to m_nPlace and m_dStart,
 * from which Preview builds m_objPreview anew. OK stores place and start in the profile, while the
 * window position is stored whenever the dialog is destroyed.
 */
#include "controls/TextToPath.h"

#include "controls/ToolWindowServices.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/Popups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using D = CTextToPath;

// The profile holds no place of the dialog.
constexpr int kNoPlace = INT32_MIN;

const VsDialogTemplate& TextToPathTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE, 0, 0, 0, 220, 92, u"Fit Object to Path", nullptr, 0, {}};
        // The three places must stay in this order. Their ids do not run in sequence, and
        // DDX_Radio takes the position in the group as m_nPlace: 0 outside, 1 centerline, 2
        // inside.
        d.items = {
            VsGroupBox(u"Place", IDC_STATIC, 7, 4, 206, 28),
            VsRadioButton(u"Outside", D::IDC_OUTSIDE, 15, 19, 56, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Centerline", D::IDC_CENTERLINE, 79, 19, 60, 10),
            VsRadioButton(u"Inside", D::IDC_INSIDE, 147, 19, 56, 10),
            VsLText(u"Start at (%)", IDC_STATIC, 7, 39, 60, 8),
            VsEditText(D::IDC_START, 163, 36, 50, 13, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP),
            VsControl(u"", D::IDC_START_SLIDER, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 7, 51, 206, 16),
            VsPushButton(u"Preview", D::IDC_PREVIEW, 7, 72, 50, 14),
            VsDefPushButton(u"OK", IDOK, 109, 72, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 163, 72, 50, 14),
        };
        // The preview follows every change: its button is never shown.
        for (VsDialogItem& item : d.items)
            if (item.id == D::IDC_PREVIEW)
                item.style &= ~WS_VISIBLE;
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(TextToPathTemplate());

constexpr LPCTSTR kSection = u"TxToPath";

}  // namespace

BEGIN_MESSAGE_MAP(CTextToPath, CDialog)
    ON_WM_DESTROY()
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_OUTSIDE, &CTextToPath::OnPlace)
    ON_BN_CLICKED(IDC_CENTERLINE, &CTextToPath::OnPlace)
    ON_BN_CLICKED(IDC_INSIDE, &CTextToPath::OnPlace)
    ON_EN_CHANGE(IDC_START, &CTextToPath::OnStartChange)
END_MESSAGE_MAP()

CTextToPath::CTextToPath(CWnd* parent) : CDialog(&TextToPathTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CTextToPath::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_START_SLIDER, m_slider);
    DDX_Radio(dx, IDC_OUTSIDE, m_nPlace);
    DDX_Text(dx, IDC_START, m_dStart);
}

BOOL CTextToPath::OnInitDialog()
{
    CProfile& profile = AfxGetAppProfile();
    m_nPlace = static_cast<int>(profile.GetProfileInt(kSection, u"Place", 0));
    // The profile keeps whole numbers, so the start is stored in tenths of a percent: 125 is read
    // as 12.5, and the slider then stands at 25.
    m_dStart = static_cast<int>(profile.GetProfileInt(kSection, u"Start", 0)) / 10.0;
    m_slider.m_nMin = 0;
    m_slider.m_nMax = kSliderMax;
    CDialog::OnInitDialog();
    m_slider.SetPos(static_cast<int>(std::trunc(m_dStart * 2)));
    RestorePlace(profile);
    Preview();
    return TRUE;
}

void CTextToPath::RestorePlace(const CProfile& profile)
{
    // Opened for the first time, the dialog stays where every dialog opens:
    // centred on its owner. Later it comes back where it was left, wholly
    // on the work area of that place.
    const int left = static_cast<int>(profile.GetProfileInt(kSection, u"Left", kNoPlace));
    const int top = static_cast<int>(profile.GetProfileInt(kSection, u"Top", kNoPlace));
    if (left == kNoPlace || top == kNoPlace)
        return;
    CRect window;
    GetWindowRect(&window);
    const CRect work(VsWorkAreaAt(POINT{left, top}));
    // The inner limit keeps the right edge on the work area: with one from 0 to 1920 and a window
    // 330 wide, a stored 1800 becomes 1590. The outer limit comes last, so a window wider than the
    // area still shows its left edge.
    const int x = std::max(static_cast<int>(work.left), std::min(left, static_cast<int>(work.right) - window.Width()));
    const int y = std::max(static_cast<int>(work.top), std::min(top, static_cast<int>(work.bottom) - window.Height()));
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTextToPath::Preview()
{
    if (!m_pSource)
        return;
    // Each run starts from a fresh copy, so bends do not add up and the source keeps its shape.
    m_objPreview.CopyFrom(m_pSource);
    if (!m_pPath || !m_objPreview.IsPolynome() || m_objPreview.IsPolynomeText())
        return;
    // These conversions work on the object behind m_pPath itself, not on a copy. An opener that
    // still needs its earlier form must keep one.
    if (m_pPath->IsPolynomeText())
        m_pPath->TextToPolynome(1);
    m_pPath->BezierToPolynome(1);
    // The start field accepts any number, so 250 counts as 100 here and -5 as 0. m_dStart keeps
    // the typed value.
    const double start = std::clamp(m_dStart, 0.0, 100.0);
    const int w0 = m_objPreview.GetOuterWidth(), h0 = m_objPreview.GetOuterHeight();
    m_objPreview.Polynome.FitAlongPath(m_pPath->Polynome, 0, 0, m_pPath->Box.Width, m_pPath->Box.Height, 0, 0, w0,
                                       h0, m_nPlace, TRUE, start);
    double x = 0, y = 0, w = w0, h = h0;
    m_objPreview.Polynome.GetTightBounds(x, y, w, h);
    // The bent path lies in the path object's inner box.
    C2DBox& box = m_objPreview.Box;
    // Moves the box to the path's corner plus the offset of the bent shape. With the path at 100,
    // x at -5 and the box at 40, the shift is 55 and the box lands at 95.
    box.OffsetD(m_pPath->Box.LeftD + x - box.LeftD, m_pPath->Box.TopD + y - box.TopD);
    box.GrowD(w - box.WidthD, h - box.HeightD);
    m_objPreview.SetSize(m_objPreview.GetOuterWidth(), m_objPreview.GetOuterHeight());
    ++m_nPreviews;
    if (m_pView)
        m_pView->ShowObjectOutline(&m_objPreview);
}

void CTextToPath::OnPlace()
{
    // The order must match the radio group, because DoDataExchange uses the same numbers. Asking
    // the buttons directly leaves a half-typed start unread, so no message appears.
    const int ids[] = {IDC_OUTSIDE, IDC_CENTERLINE, IDC_INSIDE};
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(ids[i]))
            m_nPlace = i;
    Preview();
}

void CTextToPath::OnStartChange()
{
    // Read leniently and left as typed: a half-typed number ("-", "1.") is
    // no error while the user is still typing.
    CString text;
    GetDlgItemText(IDC_START, text);
    m_dStart = _tstof(text);
    Preview();
}

void CTextToPath::OnHScroll(UINT code, UINT, CScrollBar*)
{
    m_dStart = m_slider.m_nPos * 0.5;
    UpdateData(FALSE);
    if (code == 8)
        Preview();
    Default();
}

void CTextToPath::OnOK()
{
    UpdateData(TRUE);
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(kSection, u"Place", m_nPlace);
    profile.WriteProfileInt(kSection, u"Start", static_cast<int>(std::trunc(m_dStart * 10)));
    EndDialog(IDOK);
}

void CTextToPath::OnDestroy()
{
    // The position must be read while the window still exists. It is in screen coordinates, as
    // RestorePlace expects.
    CRect r;
    GetWindowRect(&r);
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(kSection, u"Top", r.top);
    profile.WriteProfileInt(kSection, u"Left", r.left);
    CDialog::OnDestroy();
}
