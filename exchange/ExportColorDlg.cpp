/*
 * Edits a triple of numbers with three sliders and three fields, and shows the effect by rewriting
 * the caller's pixels. The triple carries its mode as an offset, which OnInitDialog strips and
 * OnOK puts back, so the handlers in between work on plain values. ValuesToSliders and
 * SlidersToValues convert between values and positions 0..200 by the rule of m_mode, while
 * UpdateData moves the values to and from the fields. Preview begins from the saved pixels each
 * time, so corrections do not pile up.
 */
#include "exchange/ExportColorDlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using D = CExportColorDlg;

const VsDialogTemplate& ColorTemplate()
{
    // Built on the first call, so the template is ready when the registration below asks for it
    // during static initialisation.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 250, 122, u"Color Correction", nullptr, 0, {}};
        const DWORD slider = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
        const DWORD edit = ES_AUTOHSCROLL | WS_TABSTOP;
        d.items = {
            VsRadioButton(u"RGB", D::IDC_RGB, 10, 8, 40, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"HSL", D::IDC_HSL, 56, 8, 40, 10),
            VsCheckBox(u"Colorize", D::IDC_COLORIZE, 110, 8, 60, 10, WS_GROUP | WS_TABSTOP),
            VsLText(u"Red", D::IDC_FIRST_LABEL, 10, 30, 44, 8),
            VsControl(u"", D::IDC_FIRST, TRACKBAR_CLASS, slider, 56, 26, 140, 16),
            VsEditText(D::IDC_FIRST_VALUE, 202, 27, 38, 13, edit),
            VsLText(u"Green", D::IDC_SECOND_LABEL, 10, 52, 44, 8),
            VsControl(u"", D::IDC_SECOND, TRACKBAR_CLASS, slider, 56, 48, 140, 16),
            VsEditText(D::IDC_SECOND_VALUE, 202, 49, 38, 13, edit),
            VsLText(u"Blue", D::IDC_THIRD_LABEL, 10, 74, 44, 8),
            VsControl(u"", D::IDC_THIRD, TRACKBAR_CLASS, slider, 56, 70, 140, 16),
            VsEditText(D::IDC_THIRD_VALUE, 202, 71, 38, 13, edit),
            VsPushButton(u"Reset", D::IDC_RESET, 10, 100, 50, 14, WS_GROUP),
            VsPushButton(u"Remove", D::IDC_REMOVE, 64, 100, 50, 14),
            VsDefPushButton(u"OK", IDOK, 136, 100, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 190, 100, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ColorTemplate());

// A COLORREF holds red in its lowest byte, so these are red, green and blue, in slider order.
constexpr COLORREF kThumbs[3] = {0x0000FF, 0x00FF00, 0xFF0000};
constexpr COLORREF kWhite = 0xFFFFFF;

int Nearest(double value) { return static_cast<int>(std::lround(value)); }

} // namespace

BEGIN_MESSAGE_MAP(CExportColorDlg, CDialog)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_RGB, &CExportColorDlg::OnRgb)
    ON_BN_CLICKED(IDC_HSL, &CExportColorDlg::OnHsl)
    ON_BN_CLICKED(IDC_COLORIZE, &CExportColorDlg::OnColorize)
    ON_BN_CLICKED(IDC_RESET, &CExportColorDlg::OnReset)
    ON_BN_CLICKED(IDC_REMOVE, &CExportColorDlg::OnRemove)
END_MESSAGE_MAP()

CExportColorDlg::CExportColorDlg(CWnd* parent) : CDialog(&ColorTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// Two straight lines meet at the middle, position 100, which is gamma 1.0. The lower one runs from
// 0.1 at position 0 (55 gives 0.6), the upper one to 3.0 at position 200 (150 gives 2.0). The
// lower line already comes to 1.0 at 99, hence its cap.
double CExportColorDlg::RgbValueOf(int position)
{
    if (position == 100) return 1.0;
    if (position < 100) return std::min(position / 110.0 + 0.1, 1.0);
    return (position - 100) / 50.0 + 1.0;
}

int CExportColorDlg::RgbPositionOf(double value)
{
    // The lower line would put 1.0 at (1.0 - 0.1) * 110 = 99, beside the middle, so the unchanged
    // value has its own case. Otherwise this undoes RgbValueOf: 0.6 gives 55 and 2.0 gives 150.
    if (value == 1.0) return 100;
    if (value < 1.0) return Nearest((value - 0.1) * 110);
    return Nearest((value - 1.0) * 50 + 100);
}

void CExportColorDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FIRST, m_first);
    DDX_Control(dx, IDC_SECOND, m_second);
    DDX_Control(dx, IDC_THIRD, m_third);
    DDX_Radio(dx, IDC_RGB, m_mode);
    DDX_Check(dx, IDC_COLORIZE, m_colorize);
    DDX_Text(dx, IDC_FIRST_VALUE, m_value1);
    DDX_Text(dx, IDC_SECOND_VALUE, m_value2);
    DDX_Text(dx, IDC_THIRD_VALUE, m_value3);
}

CSliderEx* CExportColorDlg::Slider(int index)
{
    CSliderEx* sliders[3] = {&m_first, &m_second, &m_third};
    return sliders[index];
}

BOOL CExportColorDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the slider members to their controls; the
    // loop below needs them attached.
    CDialog::OnInitDialog();
    for (int k = 0; k < 3; ++k) {
        CSliderEx* s = Slider(k);
        s->m_nMin = 0;
        s->m_nMax = 200;
        s->SetRange(0, 200);
        for (int tick : {50, 100, 150}) s->SetTic(tick);
        s->SetPos(100);
        s->SetThumbColor(kThumbs[k]);
    }
    m_mode = 0;
    m_colorize = 0;
    // The mode travels in the values: HSL shifts are stored 1200 up, colourised ones 2400.
    if (m_value1 > 1000 || m_value2 > 1000 || m_value3 > 1000) {
        // The smallest HSL value is 1200 - 180 = 1020, and a plain shift never passes 180, so 1000
        // parts the modes. A colourised 2370, 2420, 2400 becomes 1170, 1220, 1200 here, still
        // above 1000, and the second subtraction leaves -30, 20, 0.
        m_mode = 1;
        m_value1 -= kHslOffset, m_value2 -= kHslOffset, m_value3 -= kHslOffset;
        if (m_value1 > 1000 || m_value2 > 1000 || m_value3 > 1000) {
            m_colorize = 1;
            m_value1 -= kHslOffset, m_value2 -= kHslOffset, m_value3 -= kHslOffset;
        }
    }
    if (m_rgbOnly) {
        if (CWnd* w = GetDlgItem(IDC_COLORIZE)) w->ShowWindow(SW_HIDE);
        if (CWnd* w = GetDlgItem(IDC_HSL)) w->ShowWindow(SW_HIDE);
        if (CWnd* w = GetDlgItem(IDC_RGB)) w->EnableWindow(FALSE);
    }
    ApplyModeLooks();
    ValuesToSliders();
    // The base call filled the fields with the encoded triple and the old mode; this replaces them
    // with the decoded ones.
    UpdateData(FALSE);
    if (!(m_value1 == 1.0 && m_value2 == 1.0 && m_value3 == 1.0)) Preview();
    if (!m_caption.IsEmpty()) SetWindowText(m_caption);
    return TRUE;
}

// Dresses the dialog for m_mode without touching the values. The radio buttons and the check box
// state follow only when the caller runs UpdateData(FALSE).
void CExportColorDlg::ApplyModeLooks()
{
    static const LPCTSTR kRgbLabels[3] = {u"Red", u"Green", u"Blue"};
    static const LPCTSTR kHslLabels[3] = {u"Hue", u"Saturation", u"Lightness"};
    const int labels[3] = {IDC_FIRST_LABEL, IDC_SECOND_LABEL, IDC_THIRD_LABEL};
    for (int k = 0; k < 3; ++k) {
        SetDlgItemText(labels[k], m_mode == 0 ? kRgbLabels[k] : kHslLabels[k]);
        Slider(k)->SetThumbColor(m_mode == 0 ? kThumbs[k] : kWhite);
        Slider(k)->Invalidate();
    }
    if (!m_rgbOnly)
        if (CWnd* w = GetDlgItem(IDC_COLORIZE)) w->ShowWindow(m_mode == 0 ? SW_HIDE : SW_SHOW);
}

void CExportColorDlg::ValuesToSliders()
{
    const double values[3] = {m_value1, m_value2, m_value3};
    int positions[3];
    if (m_mode == 0) {
        for (int k = 0; k < 3; ++k) positions[k] = RgbPositionOf(values[k]);
    } else {
        // The hue spreads 360 degrees over 200 positions, 1.8 degrees each: 90 gives 270 / 1.8 =
        // 150. The other two shifts move one position per unit, with 0 at position 100.
        positions[0] = Nearest((values[0] + 180) / 1.8);
        positions[1] = Nearest(values[1] + 100);
        positions[2] = Nearest(values[2] + 100);
    }
    // Only the position is limited here; a value beyond the slider's ends stays as it is until
    // OnOK clamps it.
    for (int k = 0; k < 3; ++k) Slider(k)->SetPos(std::clamp(positions[k], 0, 200));
}

void CExportColorDlg::SlidersToValues()
{
    const int p1 = m_first.m_nPos, p2 = m_second.m_nPos, p3 = m_third.m_nPos;
    if (m_mode == 0) {
        m_value1 = RgbValueOf(p1);
        m_value2 = RgbValueOf(p2);
        m_value3 = RgbValueOf(p3);
    } else {
        // Rounded to whole degrees, so a hue can change on its way through the slider: 91 sits at
        // position 151, which reads back as 92.
        m_value1 = Nearest(p1 * 1.8 - 180);
        m_value2 = p2 - 100;
        m_value3 = p3 - 100;
    }
}

void CExportColorDlg::Preview()
{
    // Without both buffers, a window and a real size there is no preview, but the dialog still
    // edits the triple.
    if (!m_pixels || !m_saved || !m_previewWindow || m_width <= 0 || m_height <= 0) return;
    std::memcpy(m_pixels, m_saved, size_t(m_width) * size_t(m_height) * 4);
    if (m_mode == 0) {
        m_lut.SetGamma(m_value1, m_value2, m_value3);
        m_lut.ApplyChannelsToBGRA(m_pixels, m_width, m_height);
    } else {
        // The third value, lightness, goes in before the second, saturation, unlike the order of
        // the fields.
        m_lut.ApplyHueSaturation(m_pixels, m_width, m_height, Nearest(m_value1), Nearest(m_value3),
                                 Nearest(m_value2), m_colorize);
    }
    if (m_previewWindow->GetSafeHwnd()) {
        m_previewWindow->Invalidate(FALSE);
        m_previewWindow->UpdateWindow();
    }
}

void CExportColorDlg::OnHScroll(UINT code, UINT, CScrollBar*)
{
    SlidersToValues();
    // The whole picture is recomputed only for this code, while the values and fields follow each
    // scroll message.
    if (code == 8) Preview();
    UpdateData(FALSE);
}

void CExportColorDlg::ModeChosen(int mode)
{
    if (!UpdateData(TRUE)) return;
    m_mode = mode;
    ApplyModeLooks();
    // Values do not carry over between modes: a gamma of 2.0 would read as a shift of 2. All three
    // go to the new mode's unchanged value instead.
    const double neutral = m_mode == 0 ? 1.0 : 0.0;
    m_value1 = m_value2 = m_value3 = neutral;
    ValuesToSliders();
    // The fields follow the reset: OK reads them, so they must not keep the old values.
    UpdateData(FALSE);
}

void CExportColorDlg::OnRgb() { ModeChosen(0); }

void CExportColorDlg::OnHsl() { ModeChosen(1); }

void CExportColorDlg::OnColorize()
{
    // Brings in the check box and any typed values first, since Preview works from the members.
    if (!UpdateData(TRUE)) return;
    Preview();
}

// Keeps the current mode and reads no field, so it works even while a field holds text that is not
// a number.
void CExportColorDlg::OnReset()
{
    if (m_mode == 0) {
        m_value1 = m_value2 = m_value3 = 1.0;
    } else {
        m_value1 = m_value2 = m_value3 = 0.0;
        m_colorize = 0;
    }
    ValuesToSliders();
    ApplyModeLooks();
    UpdateData(FALSE);
    Preview();
}

void CExportColorDlg::OnRemove()
{
    // The dialog ends with IDOK, so the caller takes over the unchanged triple; this flag tells a
    // removal from a plain OK. OnOK is not run, and RGB values need no offset.
    m_removed = 1;
    m_mode = 0;
    m_value1 = m_value2 = m_value3 = 1.0;
    ApplyModeLooks();
    ValuesToSliders();
    UpdateData(FALSE);
    EndDialog(IDOK);
}

void CExportColorDlg::OnOK()
{
    // The fields, not the sliders, have the last word, so a typed value counts even if no slider
    // moved.
    if (!UpdateData(TRUE)) return;
    double* values[3] = {&m_value1, &m_value2, &m_value3};
    // Typed values stay inside their mode's range: a gamma outside 0.1..3.0
    // (0 would divide by zero) or a shift past 1000 would read back as another mode.
    if (m_mode == 0) {
        for (double* v : values) *v = std::clamp(*v, 0.1, 3.0);
    } else {
        m_value1 = std::clamp(m_value1, -180.0, 180.0);
        m_value2 = std::clamp(m_value2, -100.0, 100.0);
        m_value3 = std::clamp(m_value3, -100.0, 100.0);
    }
    EndDialog(IDOK);
    if (m_mode == 1) {
        // EndDialog only asks the modal loop to stop, so the offset still reaches the caller. A
        // hue of 30, saturation -20 and lightness 0 leave as 1230, 1180, 1200, or as 2430, 2380,
        // 2400 when colourised.
        const double offset = m_colorize ? 2 * kHslOffset : kHslOffset;
        for (double* v : values) *v += offset;
    }
}

int RunObjectColorCorrection(const CString& caption, double values[3], BYTE* preview, const BYTE* original, int width,
                             int height, CWnd* view)
{
    CExportColorDlg dialog(view);
    dialog.m_caption = caption;
    dialog.m_value1 = values[0];
    dialog.m_value2 = values[1];
    dialog.m_value3 = values[2];
    dialog.m_pixels = preview;
    dialog.m_saved = original;
    dialog.m_width = width;
    dialog.m_height = height;
    dialog.m_previewWindow = view;
    const int result = int(dialog.DoModal());
    // On any other end the caller's triple stays as it was, while preview keeps the last pixels
    // shown.
    if (result == IDOK) {
        values[0] = dialog.m_value1;
        values[1] = dialog.m_value2;
        values[2] = dialog.m_value3;
    }
    return result;
}
