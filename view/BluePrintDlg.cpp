/*
 * Lets the user shift the blueprint by typing, by one-unit buttons or by centring, and shows each
 * change in the view at once. The two offset members are the shared state between the edits and
 * the view. Typing reads the edits into them and passes them on; the buttons change them, pass
 * them on and write them back. A flag keeps that writing back from being taken for typing.
 */
#include "view/BluePrintDlg.h"

#include "view/VistrelView.h"

#include <cstdlib>

namespace {

using D = CBluePrintDlg;

const VsDialogTemplate& BluePrintTemplate()
{
    // Built on the first call and kept, so the registration below and every dialog use the same
    // template object.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 186, 90, u"Blueprint Position", nullptr, 0,
                           {}};
        d.items = {
            VsLText(u"Left", IDC_STATIC, 7, 10, 20, 8),
            VsEditText(D::IDC_LEFT, 30, 8, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"Top", IDC_STATIC, 7, 28, 20, 8),
            VsEditText(D::IDC_TOP, 30, 26, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP),
            VsControl(u"", D::IDC_LEFT_SLIDER, WC_BUTTON, BS_OWNERDRAW | WS_TABSTOP, 71, 8, 10, 12),
            VsControl(u"", D::IDC_TOP_SLIDER, WC_BUTTON, BS_OWNERDRAW | WS_TABSTOP, 71, 26, 10, 12),
            VsPushButton(u"L", D::IDC_MOVE_LEFT, 104, 24, 20, 16, WS_TABSTOP),
            VsPushButton(u"R", D::IDC_MOVE_RIGHT, 152, 24, 20, 16, WS_TABSTOP),
            VsPushButton(u"T", D::IDC_MOVE_UP, 128, 6, 20, 16, WS_TABSTOP),
            VsPushButton(u"B", D::IDC_MOVE_DOWN, 128, 42, 20, 16, WS_TABSTOP),
            VsPushButton(u"C", D::IDC_CENTER, 128, 24, 20, 16, WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 75, 69, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 129, 69, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(BluePrintTemplate());

int LeadingInt(const CString& text)
{
    // Parsing stops at the first character that does not fit: "12px" gives 12, "-5" gives -5, and
    // an empty edit gives 0.
    return static_cast<int>(std::strtol(text.ToUtf8().c_str(), nullptr, 10));
}

} // namespace

BEGIN_MESSAGE_MAP(CBluePrintDlg, CDialog)
    ON_BN_CLICKED(IDC_MOVE_LEFT, &CBluePrintDlg::OnMoveLeft)
    ON_BN_CLICKED(IDC_MOVE_RIGHT, &CBluePrintDlg::OnMoveRight)
    ON_BN_CLICKED(IDC_MOVE_UP, &CBluePrintDlg::OnMoveUp)
    ON_BN_CLICKED(IDC_MOVE_DOWN, &CBluePrintDlg::OnMoveDown)
    ON_BN_CLICKED(IDC_CENTER, &CBluePrintDlg::OnCenter)
    ON_EN_CHANGE(IDC_LEFT, &CBluePrintDlg::OnOffsetTyped)
    ON_EN_CHANGE(IDC_TOP, &CBluePrintDlg::OnOffsetTyped)
END_MESSAGE_MAP()

CBluePrintDlg::CBluePrintDlg(CWnd* parent) : CDialog(&BluePrintTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CBluePrintDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LEFT_SLIDER, m_leftSlider);
    DDX_Control(dx, IDC_TOP_SLIDER, m_topSlider);
    // The sliders are attached in both directions; the offsets go from the edits to the members on
    // saving and the other way on loading.
    if (dx->m_bSaveAndValidate) ReadOffsets();
    else WriteOffsets();
}

BOOL CBluePrintDlg::OnInitDialog()
{
    // The base call runs the data exchange that attaches the sliders and fills the edits, so it
    // must come before the buddies are set.
    CDialog::OnInitDialog();
    // The range is fixed around the opening offset: 30 gives -70 to 130.
    m_leftSlider.SetBuddy(GetDlgItem(IDC_LEFT), m_nLeft - kSliderReach, m_nLeft + kSliderReach, TRUE);
    m_topSlider.SetBuddy(GetDlgItem(IDC_TOP), m_nTop - kSliderReach, m_nTop + kSliderReach, TRUE);
    return TRUE;
}

void CBluePrintDlg::ReadOffsets()
{
    CString text;
    GetDlgItemText(IDC_LEFT, text);
    m_nLeft = LeadingInt(text);
    GetDlgItemText(IDC_TOP, text);
    m_nTop = LeadingInt(text);
}

void CBluePrintDlg::WriteOffsets()
{
    // Setting an edit's text sends a change notice at once. Without the flag, writing left would
    // make OnOffsetTyped read both edits while top still shows its old number, and the new m_nTop
    // would be lost before it is written.
    m_bWriting = true;
    SetDlgItemInt(IDC_LEFT, static_cast<UINT>(m_nLeft));
    SetDlgItemInt(IDC_TOP, static_cast<UINT>(m_nTop));
    m_bWriting = false;
}

void CBluePrintDlg::Move(int dx, int dy)
{
    // The step starts from what the edits show: 12 in the left edit and dx = -1 give 11. The
    // members are set before the view is told, so both get the same position.
    ReadOffsets();
    m_nLeft += dx;
    m_nTop += dy;
    if (m_pView) m_pView->SetBlueprintOffset(CPoint(m_nLeft, m_nTop));
    WriteOffsets();
}

// Negative x moves left and negative y moves up, one unit a click.
void CBluePrintDlg::OnMoveLeft() { Move(-1, 0); }
void CBluePrintDlg::OnMoveRight() { Move(1, 0); }
void CBluePrintDlg::OnMoveUp() { Move(0, -1); }
void CBluePrintDlg::OnMoveDown() { Move(0, 1); }

void CBluePrintDlg::OnCenter()
{
    if (!m_pView) return;
    m_pView->OnCenterBlueprint();
    // The view works out the centred position, so it is asked for the result after centring;
    // otherwise the edits would keep the old numbers.
    const CPoint offset = m_pView->GetBlueprintOffset();
    m_nLeft = offset.x;
    m_nTop = offset.y;
    WriteOffsets();
}

void CBluePrintDlg::OnOffsetTyped()
{
    // Both edits come here and both are read again, so a half-typed "-" moves the blueprint to 0
    // on that axis until a digit follows.
    if (m_bWriting) return;
    ReadOffsets();
    if (m_pView) m_pView->SetBlueprintOffset(CPoint(m_nLeft, m_nTop));
}
