/*
 * Builds the frame-file dialog from a template in code and moves its values between controls and
 * members. A path without a folder is shown with a decoration in front, and m_bareName tells
 * DoDataExchange to keep that decoration out of m_path. OnInitDialog sets this up after the base
 * class has filled the controls. The copy button copies nothing itself: it stores the values,
 * raises m_copyRequested and closes the dialog as OK does.
 */
#include "animation/FBFDlg.h"

namespace {

const char16_t kMyDocuments[] = u"<Documents>";

const VsDialogTemplate& FBFDlgTemplate()
{
    // A function-local static is built on first call, so the registration below gets a finished
    // template during static initialisation, and the constructor later shares it.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CFBFDlg::IDD, VS_DIALOG_STYLE, 0, 0, 0, 262, 226, u"FBF Animation File", nullptr, 0, {}};
        // The order of the radio buttons matters: WS_GROUP starts a group and DDX_Radio stores the
        // position within it, so Pattern is 0 and Stretch is 1. WS_GROUP on the copy button ends
        // the second group.
        d.items = {
            VsLText(u"External Animation File", IDC_STATIC, 7, 7, 120, 8),
            VsEditText(CFBFDlg::IDC_FBF_PATH, 7, 17, 248, 14, ES_AUTOHSCROLL),
            VsLText(u"Internal ID", IDC_STATIC, 7, 37, 50, 8),
            VsEditText(CFBFDlg::IDC_FBF_INTERNAL_ID, 60, 35, 40, 14, ES_AUTOHSCROLL | ES_READONLY),
            VsLText(u"Frames", IDC_STATIC, 110, 37, 30, 8),
            VsEditText(CFBFDlg::IDC_FBF_FRAMES, 140, 35, 36, 14, ES_AUTOHSCROLL | ES_READONLY),
            VsLText(u"Original FPS", IDC_STATIC, 182, 37, 44, 8),
            VsEditText(CFBFDlg::IDC_FBF_ORIGINAL_FPS, 226, 35, 29, 14, ES_AUTOHSCROLL | ES_READONLY),
            // Headings: plain statics until the dialogs get their heading strips.
            VsLText(u"Playback", CFBFDlg::IDC_FBF_HEAD_PLAYBACK, 7, 57, 248, 10),
            VsCheckBox(u"Loop", CFBFDlg::IDC_FBF_LOOP, 14, 71, 60, 10, WS_TABSTOP),
            VsCheckBox(u"Reverse", CFBFDlg::IDC_FBF_REVERSE, 80, 71, 60, 10, WS_TABSTOP),
            VsEditText(CFBFDlg::IDC_FBF_SPEED, 146, 69, 36, 14, ES_AUTOHSCROLL),
            VsLText(u"x Original", IDC_STATIC, 186, 71, 50, 8),
            VsLText(u"Display Inside Object", CFBFDlg::IDC_FBF_HEAD_DISPLAY, 7, 91, 248, 10),
            VsRadioButton(u"Repeating Pattern", CFBFDlg::IDC_FBF_PATTERN, 14, 105, 110, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Stretch to Object Size", CFBFDlg::IDC_FBF_STRETCH, 130, 105, 120, 10),
            VsLText(u"Blending of Transparent Frames", CFBFDlg::IDC_FBF_HEAD_BLENDING, 7, 123, 248, 10),
            VsRadioButton(u"Premultiplied", CFBFDlg::IDC_FBF_PREMULTIPLIED, 14, 137, 110, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Normal (usual)", CFBFDlg::IDC_FBF_NORMAL, 130, 137, 120, 10),
            VsPushButton(u"Copy FBF File to Documents", CFBFDlg::IDC_FBF_COPY, 7, 157, 150, 14, WS_GROUP | WS_TABSTOP),
            VsLText(u"Object will animate only if it has keyframes.", IDC_STATIC, 7, 181, 248, 8),
            VsDefPushButton(u"OK", IDOK, 151, 205, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 205, 205, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(FBFDlgTemplate());

bool HasFolder(const CString& path)
{
    return path.Find(u'\\') >= 0 || path.Find(u'/') >= 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CFBFDlg, CDialogEx)
    ON_BN_CLICKED(IDC_FBF_COPY, &CFBFDlg::OnCopyToMyDocuments)
END_MESSAGE_MAP()

CFBFDlg::CFBFDlg(CWnd* parent) : CDialogEx(&FBFDlgTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CString CFBFDlg::ShownPath() const
{
    return CString(kMyDocuments) + m_path;
}

void CFBFDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    if (dx->m_bSaveAndValidate && m_bareName) {
        // The decoration is shown, never taken back: an untouched control keeps the bare name.
        CString shown;
        DDX_Text(dx, IDC_FBF_PATH, shown);
        // With m_path "a.fbf" the control shows the decorated name; if that text comes back
        // unchanged, m_path stays "a.fbf". Any other text replaces it.
        if (shown != ShownPath()) m_path = shown;
    } else {
        // Filling the controls always takes this branch, so the path first appears undecorated.
        DDX_Text(dx, IDC_FBF_PATH, m_path);
    }
    DDX_Text(dx, IDC_FBF_INTERNAL_ID, m_internalId);
    DDX_Check(dx, IDC_FBF_LOOP, m_loop);
    DDX_Check(dx, IDC_FBF_REVERSE, m_reverse);
    DDX_Radio(dx, IDC_FBF_PATTERN, m_displayMode);
    DDX_Radio(dx, IDC_FBF_PREMULTIPLIED, m_blending);
    DDX_Text(dx, IDC_FBF_SPEED, m_speed);
    DDX_Text(dx, IDC_FBF_FRAMES, m_frames);
    DDX_Text(dx, IDC_FBF_ORIGINAL_FPS, m_originalFps);
}

BOOL CFBFDlg::OnInitDialog()
{
    // Cleared so that a dialog object shown a second time does not start with the state of its
    // last path.
    m_bareName = false;
    CDialogEx::OnInitDialog();
    if (!HasFolder(m_path)) {
        // A bare name lives in the user's frame-file folder already: nothing to copy.
        if (CWnd* copy = GetDlgItem(IDC_FBF_COPY)) copy->EnableWindow(FALSE);
        // Must follow the base call, which writes the plain m_path into the control and would
        // overwrite the decoration.
        SetDlgItemText(IDC_FBF_PATH, ShownPath());
        m_bareName = true;
    }
    return TRUE;
}

void CFBFDlg::OnCopyToMyDocuments()
{
    // Fails when a control's text does not convert, such as letters in the speed; the dialog then
    // stays open and no copy is requested.
    if (!UpdateData(TRUE)) return;
    m_copyRequested = 1;
    EndDialog(IDOK);
}
