/*
 * Builds the dialog from a template held in code and runs it modally for Ask. Ask copies the
 * caller's options into the members, DoDataExchange carries them to and from the controls, and
 * only OK copies them back.
 */
#include "exchange/MetafileImportDlg.h"

namespace {

using D = CMetafileImportDlg;

const VsDialogTemplate& MetafileImportTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 236, 166, u"Metafile Import", nullptr, 0, {}};
        // The four radio buttons keep this order because DDX_Radio counts through their group: 0
        // is the bitmap, 1 one package, 2 one group, 3 loose objects. The group starts at the
        // first button's WS_GROUP and ends at the width field, which carries the next one. Moving
        // or inserting a button changes what m_nChoice means.
        d.items = {
            VsRadioButton(u"Load as a Bitmap", D::IDC_AS_BITMAP, 12, 8, 150, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Create one Final Package", D::IDC_ONE_PACKAGE, 20, 36, 150, 10),
            VsRadioButton(u"Create Final Group", D::IDC_ONE_GROUP, 20, 49, 150, 10),
            VsRadioButton(u"Create just objects", D::IDC_JUST_OBJECTS, 20, 62, 150, 10),
            VsGroupBox(u"Translate To Vector Objects", IDC_STATIC, 7, 21, 222, 119),
            VsLText(u"Initial Size Image into Width:", IDC_STATIC, 20, 80, 110, 8),
            VsEditText(D::IDC_WIDTH, 132, 78, 40, 12, ES_AUTOHSCROLL | ES_NUMBER | WS_GROUP | WS_TABSTOP),
            VsLText(u"pixels", IDC_STATIC, 176, 80, 40, 8),
            VsLText(u"Some Vector files may have thousands of objects. ", IDC_STATIC, 20, 97, 200, 8),
            VsLText(u"To avoid potential Memory problems Package every:", IDC_STATIC, 20, 110, 200, 8),
            VsEditText(D::IDC_PACKAGE_EVERY, 20, 121, 40, 12, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP),
            VsLText(u"objects", IDC_STATIC, 64, 123, 40, 8),
            VsDefPushButton(u"OK", IDOK, 125, 146, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 179, 146, 50, 14),
        };
        return d;
    }();
    return t;
}

// This runs during static initialisation, which works because the template is a function static,
// built on the first call and shared with the constructor.
const VsDialogTemplateRegistration registration(MetafileImportTemplate());

} // namespace

CMetafileImportDlg::CMetafileImportDlg(CWnd* parent) : CDialog(&MetafileImportTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CMetafileImportDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_AS_BITMAP, m_nChoice);
    DDX_Text(dx, IDC_WIDTH, m_nWidth);
    DDX_Text(dx, IDC_PACKAGE_EVERY, m_nPackageEvery);
}

bool CMetafileImportDlg::Ask(CMetafileImportOptions& options, CWnd* parent)
{
    CMetafileImportDlg dialog(parent ? parent : AfxGetMainWnd());
    dialog.m_nChoice = options.choice;
    dialog.m_nWidth = options.width;
    dialog.m_nPackageEvery = options.packageEvery;
    if (dialog.DoModal() != IDOK) return false;
    options.choice = dialog.m_nChoice;
    options.width = dialog.m_nWidth;
    options.packageEvery = dialog.m_nPackageEvery;
    return true;
}
