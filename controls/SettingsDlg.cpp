/*
 * Builds the Settings dialog in code and holds its values in members while it is open.
 * DoDataExchange carries the values between controls and members both ways, except the mask
 * colour, which comes from a colour dialog and goes straight into m_crMask. OnOK reads the
 * controls, bounds the JPG quality and closes, after which the opener can take the members.
 */
#include "controls/SettingsDlg.h"

namespace {

using D = CSettingsDlg;

const VsDialogTemplate& SettingsTemplate()
{
    // Built once, at the first call. The registration below makes that call during start-up, and
    // each dialog opened later shares the same template.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 250, 158, u"Settings", nullptr, 0, {}};
        d.items = {
            VsCheckBox(u"Start Invisible (In Tray)", D::IDC_START_IN_TRAY, 10, 10, 230, 10),
            VsCheckBox(u"Try to capture the text of window controls (window capture)", D::IDC_CAPTURE_TEXT, 10, 25, 230, 10),
            VsLText(u"Wait Before Capturing", IDC_STATIC, 10, 43, 90, 8),
            VsEditText(D::IDC_WAIT_MS, 102, 41, 36, 13, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"ms (Default: 500 ms)", IDC_STATIC, 142, 43, 98, 8),
            VsLText(u"Default JPG Quality", IDC_STATIC, 10, 61, 90, 8),
            VsEditText(D::IDC_JPEG_QUALITY, 102, 59, 36, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"Drag && Drop files as", IDC_STATIC, 10, 79, 90, 8),
            VsComboBox(D::IDC_DRAG_FORMAT, 102, 77, 60, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                       {u"JPG", u"BMP", u"PNG", u"GIF"}),
            VsCheckBox(u"Send Clipboard Data as Bitmap (recommended)", D::IDC_CLIPBOARD_DIB, 10, 97, 230, 10),
            VsLText(u"Keep track of last", IDC_STATIC, 10, 115, 90, 8),
            VsEditText(D::IDC_KEEP_TRACK, 102, 113, 36, 13, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"Saved/Exported files", IDC_STATIC, 142, 115, 98, 8),
            VsCheckBox(u"Mask during Window capture", D::IDC_MASK_WINDOW, 10, 133, 150, 10),
            VsPushButton(u"Set", D::IDC_MASK_COLOR, 164, 131, 30, 14),
            VsEditText(D::IDC_HIDDEN_VALUE, 198, 131, 30, 13, ES_AUTOHSCROLL),
            VsDefPushButton(u"OK", IDOK, 139, 137, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 193, 137, 50, 14),
        };
        // The mask controls and the spare edit are in the template but not shown.
        for (VsDialogItem& item : d.items)
            if (item.id == D::IDC_MASK_WINDOW || item.id == D::IDC_MASK_COLOR || item.id == D::IDC_HIDDEN_VALUE)
                item.style &= ~WS_VISIBLE;
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(SettingsTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_MASK_COLOR, &CSettingsDlg::OnSetMaskColor)
END_MESSAGE_MAP()

CSettingsDlg::CSettingsDlg(CWnd* parent) : CDialog(&SettingsTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// 250 becomes 100, -5 becomes 1, and 80 stays as it is.
int CSettingsDlg::BoundedJpegQuality(int quality)
{
    // Below 1 the encoder has no quality to give: the lowest it has is taken.
    if (quality > 100) return 100;
    if (quality < 1) return 1;
    return quality;
}

void CSettingsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_START_IN_TRAY, m_bStartInTray);
    DDX_Check(dx, IDC_CAPTURE_TEXT, m_bCaptureText);
    DDX_Text(dx, IDC_WAIT_MS, m_nWaitMs);
    DDX_Text(dx, IDC_JPEG_QUALITY, m_nJpegQuality);
    // The index follows the order of the template's list: 0 JPG, 1 BMP, 2 PNG, 3 GIF; -1 means no
    // choice. A reordered list would change the meaning of stored values.
    DDX_CBIndex(dx, IDC_DRAG_FORMAT, m_nDragFormat);
    DDX_Check(dx, IDC_CLIPBOARD_DIB, m_bClipboardDib);
    DDX_Text(dx, IDC_KEEP_TRACK, m_nKeepTrack);
    // The hidden controls still exist in the window, so their values make the round trip like the
    // others.
    DDX_Check(dx, IDC_MASK_WINDOW, m_bMaskWindow);
    DDX_Text(dx, IDC_HIDDEN_VALUE, m_nHiddenValue);
}

void CSettingsDlg::OnSetMaskColor()
{
    CColorDialog dialog(m_crMask, CC_FULLOPEN, this);
    // Cancel in the colour dialog keeps the old colour.
    if (dialog.DoModal() == IDOK) m_crMask = dialog.GetColor();
}

void CSettingsDlg::OnOK()
{
    // An entry that cannot be read as a number makes this fail, and the dialog stays open.
    if (!UpdateData(TRUE)) return;
    m_nJpegQuality = BoundedJpegQuality(m_nJpegQuality);
    // Closes directly: reading the controls a second time would replace the bounded quality with
    // the number typed.
    EndDialog(IDOK);
}
