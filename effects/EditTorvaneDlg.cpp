/*
 * Builds the dialog from an in-memory template and turns one of its static texts into a link. The
 * template is created on first use and shared by the registration and the constructor;
 * OnInitDialog then binds m_link to the text control.
 */
#include "effects/EditTorvaneDlg.h"

#include "platform/framework/Paths.h"

namespace {

const VsDialogTemplate& EditTorvaneTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{
            CEditTorvaneDlg::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 250, 84, u"Edit in Torvane", nullptr, 0, {}};
        // SS_NOTIFY on the link text lets that static control receive mouse clicks; without it
        // they would pass through to the dialog.
        d.items = {
            VsLText(u"Editing an effect needs the effect editor. The effect is open there now.", IDC_STATIC, 7, 7,
                    236, 10),
            VsLText(u"Save the project in the effect editor: that writes the effect file this program reads.",
                    IDC_STATIC, 7, 22, 236, 18),
            VsControl(u"How effect files work", CEditTorvaneDlg::IDC_LINK, WC_STATIC, SS_LEFT | SS_NOTIFY | WS_TABSTOP,
                      7, 46, 120, 8),
            VsDefPushButton(u"Reload Effects", IDOK, 177, 63, 66, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(EditTorvaneTemplate());

} // namespace

CEditTorvaneDlg::CEditTorvaneDlg(CWnd* parent) : CDialogEx(&EditTorvaneTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CString CEditTorvaneDlg::LinkTarget() { return VsProgramFolder() + u"/effect-files.html"; }

BOOL CEditTorvaneDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_link.SetURL(LinkTarget());
    m_link.SubclassDlgItem(IDC_LINK, this);
    return TRUE;
}
