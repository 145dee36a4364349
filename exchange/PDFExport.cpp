/*
 * Asks for page size, margin and orientation before a PDF of pages is written. Install registers a
 * hook that makes a new dialog for each question, runs it, and copies the answers into the setup
 * after OK. Size and margin start from the profile and return to it in OnOK; the orientation is
 * not stored, so each dialog starts at index 0, Auto.
 */
#include "exchange/PDFExport.h"

#include "exchange/PdfPageSetup.h"
#include "platform/framework/Profile.h"

#include <cmath>

namespace {

using D = CPDFExport;

const VsDialogTemplate& PdfExportTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 196, 150, u"PDF Properties", nullptr, 0, {}};
        d.items = {
            VsLText(u"Width:", IDC_STATIC, 10, 11, 60, 8),
            VsEditText(D::IDC_WIDTH, 76, 9, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"inch", IDC_STATIC, 130, 11, 30, 8),
            VsLText(u"Height:", IDC_STATIC, 10, 27, 60, 8),
            VsEditText(D::IDC_HEIGHT, 76, 25, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"inch", IDC_STATIC, 130, 27, 30, 8),
            VsLText(u"Margin:", IDC_STATIC, 10, 43, 60, 8),
            VsEditText(D::IDC_MARGIN, 76, 41, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"inch", IDC_STATIC, 130, 43, 30, 8),
            VsLText(u"Page Size", IDC_STATIC, 10, 61, 64, 8),
            VsComboBox(D::IDC_PRESETS, 76, 59, 110, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
            VsLText(u"Page Orientation", IDC_STATIC, 10, 79, 64, 8),
            VsComboBox(D::IDC_ORIENTATION, 76, 77, 110, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                       {u"Auto", u"Portrait", u"Landscape"}),
            VsLText(u"Number of Pages", IDC_STATIC, 10, 97, 64, 8),
            VsEditText(D::IDC_PAGES, 76, 95, 30, 12, ES_AUTOHSCROLL | ES_READONLY),
            VsDefPushButton(u"Save PDF", IDOK, 82, 129, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 136, 129, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(PdfExportTemplate());

double StoredInches(LPCTSTR entry, int hundredths)
{
    // The profile holds whole hundredths, so 850 becomes 8.5; dividing by 100.0 keeps the
    // fraction, which an integer division would drop.
    return int(AfxGetAppProfile().GetProfileInt(u"PDFExport", entry, hundredths)) / 100.0;
}

} // namespace

BEGIN_MESSAGE_MAP(CPDFExport, CDialog)
    ON_CBN_SELCHANGE(IDC_PRESETS, &CPDFExport::OnPresetChosen)
END_MESSAGE_MAP()

CPDFExport::CPDFExport(CWnd* parent) : CDialog(&PdfExportTemplate(), parent)
{
    m_nIDTemplate = IDD;
    m_dWidth = StoredInches(u"Width", 850);
    m_dHeight = StoredInches(u"Height", 1100);
    m_dMargin = StoredInches(u"Margin", 50);
}

void CPDFExport::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Attaches m_presets to its control during the first exchange, which OnInitDialog relies on
    // when it adds the strings.
    DDX_Control(dx, IDC_PRESETS, m_presets);
    DDX_Text(dx, IDC_WIDTH, m_dWidth);
    DDX_Text(dx, IDC_HEIGHT, m_dHeight);
    DDX_Text(dx, IDC_MARGIN, m_dMargin);
    DDX_CBIndex(dx, IDC_PRESETS, m_nPreset);
    DDX_CBIndex(dx, IDC_ORIENTATION, m_nOrientation);
    DDX_Text(dx, IDC_PAGES, m_nPages);
}

BOOL CPDFExport::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (LPCTSTR preset : {u"Presets...", u"Letter 8.5 x 11.0", u"Legal 8.5 x 14.0", u"A4 8.27 x 11.69"})
        m_presets.AddString(preset);
    // The first exchange ran while the list was still empty, so the heading entry has to be
    // selected once the strings are there.
    m_presets.SetCurSel(0);
    return TRUE;
}

void CPDFExport::OnPresetChosen()
{
    // All fields are read first, since the UpdateData(FALSE) below rewrites all of them and would
    // otherwise undo a margin just typed. Text that does not parse ends the handler.
    if (!UpdateData(TRUE)) return;
    static const double kSizes[][2] = {{8.5, 11.0}, {8.5, 14.0}, {8.27, 11.69}};
    // Entry 0 is only the heading and leaves the size alone. Entry 3, A4, takes row 2 of the
    // table: 8.27 by 11.69.
    if (m_nPreset >= 1 && m_nPreset <= 3) {
        m_dWidth = kSizes[m_nPreset - 1][0];
        m_dHeight = kSizes[m_nPreset - 1][1];
    }
    UpdateData(FALSE);
}

void CPDFExport::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CProfile& profile = AfxGetAppProfile();
    // Digits past the second decimal are cut, not rounded: 8.509 is stored as 850 and comes back
    // as 8.5. The current export still gets 8.509, because the hook reads the member.
    profile.WriteProfileInt(u"PDFExport", u"Width", int(std::trunc(m_dWidth * 100)));
    profile.WriteProfileInt(u"PDFExport", u"Height", int(std::trunc(m_dHeight * 100)));
    profile.WriteProfileInt(u"PDFExport", u"Margin", int(std::trunc(m_dMargin * 100)));
    CDialog::OnOK();
}

void CPDFExport::Install()
{
    SetPdfPageSetupHook([](PdfPageSetup& setup) {
        CPDFExport dialog(AfxGetMainWnd());
        dialog.m_nPages = setup.pages;
        if (dialog.DoModal() != IDOK) return false;
        setup.width = dialog.m_dWidth;
        setup.height = dialog.m_dHeight;
        setup.margin = dialog.m_dMargin;
        setup.orientation = dialog.m_nOrientation;
        return true;
    });
}
