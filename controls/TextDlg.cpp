/*
 * Builds the text object dialog from a template made in code and checks the entries before handing
 * them back. Public members carry the data: the base class writes them to the controls at
 * start-up, UpdateData(TRUE) reads them back, and OnOK adds the chosen font. Bold, italic and
 * alignment are shown by owner-drawn buttons, but their values live in hidden check boxes and
 * radio buttons that take part in the exchange. The real size is the entered size times m_dScaleY
 * and follows the size field as it changes.
 */
#include "controls/TextDlg.h"

#include "controls/ButtonExArtwork.h"
#include "controls/FontArtwork.h"
#include "controls/FontMap.h"
#include "platform/framework/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

using D = CTextDlg;

// OnOK tests the size against these limits: 4000 and 0.5 are refused, 401 needs a Yes, and 400
// passes without a question.
constexpr double kSizeRefused = 4000.0;
constexpr double kSizeSmallest = 1.0;
constexpr double kSizeToConfirm = 400.0;
constexpr int kTextEditHeight = -20;

// Built on the first call and kept until the program ends, so the pointer handed to CDialog stays
// valid.
const VsDialogTemplate& TextTemplate()
{
    static const VsDialogTemplate t = [] {
        // OK and Cancel stand close under the text: the pen-input panel
        // beside them stays hidden, so its room is not kept.
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 300, 178, u"Text Object", nullptr, 0, {}};
        const DWORD ownerDrawn = BS_OWNERDRAW | WS_TABSTOP;
        // The order matters. Left, Center and Right must stay together: WS_GROUP on Left opens
        // their group, WS_GROUP on the paint style box closes it, and DDX_Radio counts positions
        // inside it. The owner-drawn buttons lie where their hidden holders lie.
        d.items = {
            VsControl(u"", D::IDC_TEXT, WC_EDIT,
                      ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 46, 286,
                      104),
            VsLText(u"Font", IDC_STATIC, 7, 9, 22, 8),
            VsComboBox(D::IDC_FONT, 31, 7, 142, 160,
                       CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP),
            VsLText(u"Size", IDC_STATIC, 7, 28, 22, 8),
            VsEditText(D::IDC_SIZE, 31, 26, 34, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsControl(u"", D::IDC_SIZE_SLIDER, WC_BUTTON, BS_OWNERDRAW | WS_TABSTOP, 65, 26, 8, 13),
            VsLText(u"Real size", IDC_STATIC, 81, 28, 34, 8),
            VsEditText(D::IDC_REAL_SIZE, 117, 26, 34, 13, ES_AUTOHSCROLL | ES_READONLY),
            VsControl(u"", D::IDC_BOLD_BUTTON, WC_BUTTON, ownerDrawn, 180, 6, 14, 14),
            VsControl(u"", D::IDC_ITALIC_BUTTON, WC_BUTTON, ownerDrawn, 196, 6, 14, 14),
            VsControl(u"", D::IDC_LEFT_BUTTON, WC_BUTTON, ownerDrawn, 218, 6, 14, 14),
            VsControl(u"", D::IDC_CENTER_BUTTON, WC_BUTTON, ownerDrawn, 234, 6, 14, 14),
            VsControl(u"", D::IDC_RIGHT_BUTTON, WC_BUTTON, ownerDrawn, 250, 6, 14, 14),
            VsControl(u"X", D::IDC_RESET_SCALE, WC_BUTTON, ownerDrawn, 155, 25, 14, 14),
            VsPushButton(u"", D::IDC_CHARACTER_MAP, 275, 6, 18, 16, WS_TABSTOP),
            VsCheckBox(u"Bold", D::IDC_BOLD, 180, 6, 14, 10),
            VsCheckBox(u"Italic", D::IDC_ITALIC, 196, 6, 14, 10),
            VsRadioButton(u"Left", D::IDC_ALIGN_LEFT, 218, 6, 14, 10, WS_GROUP),
            VsRadioButton(u"Center", D::IDC_ALIGN_CENTER, 234, 6, 14, 10),
            VsRadioButton(u"Right", D::IDC_ALIGN_RIGHT, 250, 6, 14, 10),
            VsCheckBox(u"Apply Paint Style", D::IDC_GLOBAL_NPR, 180, 28, 113, 10, WS_GROUP | WS_TABSTOP),
            VsLText(u"Tablet PC Text Recognize:", IDC_STATIC, 7, 156, 100, 8),
            VsLText(u"", IDC_STATIC, 7, 166, 150, 22, SS_ETCHEDFRAME),
            VsPushButton(u"Del", IDC_STATIC, 161, 156, 24, 14),
            VsPushButton(u"<- BackSpace", IDC_STATIC, 161, 174, 50, 14),
            VsPushButton(u"Enter", IDC_STATIC, 189, 156, 24, 14),
            VsDefPushButton(u"OK", IDOK, 189, 157, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 243, 157, 50, 14),
        };
        // The value holders of the buttons and the pen-input panel stay hidden.
        for (VsDialogItem& item : d.items) {
            const bool holder = item.id >= D::IDC_BOLD && item.id <= D::IDC_ITALIC;
            const bool radio = item.id >= D::IDC_ALIGN_LEFT && item.id <= D::IDC_ALIGN_RIGHT;
            // The pen-input items share IDC_STATIC, so their position picks them out. OK and
            // Cancel, at y 157, have ids of their own and stay visible, but a new static label
            // placed that low would be hidden too.
            const bool tablet = item.id == static_cast<int>(IDC_STATIC) && item.y >= 156;
            if (holder || radio || tablet)
                item.style &= ~WS_VISIBLE;
        }
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(TextTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CTextDlg, CDialog)
    ON_EN_UPDATE(IDC_SIZE, &CTextDlg::OnSizeUpdate)
    ON_MESSAGE(WM_SLIDER_POPUP_END, &CTextDlg::OnSliderEnd)
    ON_BN_CLICKED(IDC_LEFT_BUTTON, &CTextDlg::OnLeft)
    ON_BN_CLICKED(IDC_CENTER_BUTTON, &CTextDlg::OnCenter)
    ON_BN_CLICKED(IDC_RIGHT_BUTTON, &CTextDlg::OnRight)
    ON_BN_CLICKED(IDC_BOLD_BUTTON, &CTextDlg::OnBold)
    ON_BN_CLICKED(IDC_ITALIC_BUTTON, &CTextDlg::OnItalic)
    ON_BN_CLICKED(IDC_RESET_SCALE, &CTextDlg::OnResetScale)
    ON_BN_CLICKED(IDC_CHARACTER_MAP, &CTextDlg::OnCharacterMap)
END_MESSAGE_MAP()

CTextDlg::CTextDlg(CWnd* parent) : CDialog(&TextTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// The decimal is cut, not rounded: 12.59 leaves 0.59 after the whole part, which gives 5 and the
// text "12.5".
CString CTextDlg::RealSizeText(double size)
{
    const double whole = std::trunc(size);
    CString text;
    text.Format(u"%d.%d", static_cast<int>(whole), static_cast<int>(std::trunc((size - whole) * 10)));
    return text;
}

void CTextDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TEXT, m_editText);
    DDX_Text(dx, IDC_TEXT, m_strText);
    DDX_Control(dx, IDC_FONT, m_comboFont);
    DDX_Control(dx, IDC_SIZE, m_editSize);
    DDX_Text(dx, IDC_SIZE, m_dSize);
    DDX_Control(dx, IDC_SIZE_SLIDER, m_sliderSize);
    DDX_Text(dx, IDC_REAL_SIZE, m_strRealSize);
    DDX_Control(dx, IDC_BOLD_BUTTON, m_btnBold);
    DDX_Control(dx, IDC_ITALIC_BUTTON, m_btnItalic);
    DDX_Control(dx, IDC_LEFT_BUTTON, m_btnLeft);
    DDX_Control(dx, IDC_CENTER_BUTTON, m_btnCenter);
    DDX_Control(dx, IDC_RIGHT_BUTTON, m_btnRight);
    DDX_Control(dx, IDC_RESET_SCALE, m_btnResetScale);
    DDX_Control(dx, IDC_CHARACTER_MAP, m_btnCharMap);
    DDX_Check(dx, IDC_BOLD, m_bBold);
    DDX_Check(dx, IDC_ITALIC, m_bItalic);
    // Gives 0, 1 or 2 for left, center and right, or -1 when no button of the group is checked.
    DDX_Radio(dx, IDC_ALIGN_LEFT, m_nAlign);
    DDX_Check(dx, IDC_GLOBAL_NPR, m_bGlobalNPR);
}

BOOL CTextDlg::OnInitDialog()
{
    // Must come before the base call, which writes the members into the controls. The opener has
    // to set m_dScaleY too: its default of 0 would show "0.0".
    m_strRealSize = RealSizeText(m_dSize * m_dScaleY);
    CDialog::OnInitDialog();
    m_comboFont.Fill();

    RegisterButtonExArtwork();
    m_btnResetScale.LoadBitmaps(IDB_RESET_SIZE, IDB_RESET_SIZE_PRESSED, IDB_RESET_SIZE_DISABLED);
    m_btnResetScale.SetTooltip(u"Reset to original Size");
    m_btnResetScale.EnableWindow(!(m_dScaleX == 1.0 && m_dScaleY == 1.0));
    struct Toggle {
        CButtonEx& button;
        UINT normal, pressed;
        int index;
        const char16_t* tip;
        int state;
    };
    // Each button gets its own value and the current one of its group. With m_nAlign at 1 the two
    // agree for Center alone; with -1 they agree for none of the three.
    const Toggle toggles[] = {
        {m_btnBold, IDB_BOLD, IDB_BOLD_PRESSED, 1, u"Bold", m_bBold},
        {m_btnItalic, IDB_ITALIC, IDB_ITALIC_PRESSED, 1, u"Italic", m_bItalic},
        {m_btnLeft, IDB_ALIGN_LEFT, IDB_ALIGN_LEFT_PRESSED, 0, u"Left", m_nAlign},
        {m_btnCenter, IDB_ALIGN_CENTER, IDB_ALIGN_CENTER_PRESSED, 1, u"Center", m_nAlign},
        {m_btnRight, IDB_ALIGN_RIGHT, IDB_ALIGN_RIGHT_PRESSED, 2, u"Right", m_nAlign},
    };
    for (const Toggle& t : toggles) {
        t.button.LoadBitmaps(t.normal, t.pressed, 0);
        t.button.SetTooltip(t.tip);
        t.button.SetGroupValue(t.index);
        t.button.SetGroupSelection(t.state);
    }

    m_sliderSize.SetBuddy(&m_editSize, 10.0, 100.0, TRUE);

    RegisterFontArtwork();
    m_btnCharMap.LoadBitmap(IDB_CHARACTER_MAP, TRUE, RGB(255, 0, 255));
    m_btnCharMap.SetWindowText(u"Character Map");
    m_btnCharMap.SetToolTip(TRUE);

    const CString face(m_logFont.lfFaceName);
    const int found = m_comboFont.FindStringExact(-1, face);
    if (found != CB_ERR) {
        m_comboFont.SetCurSel(found);
    } else {
        // The first face is now the selected one, and OK would store it unless the user picks
        // another. Cancel leaves m_logFont unchanged, since only OnOK writes it.
        m_comboFont.SetCurSel(0);
        // An object that never had a face takes the first one without a question.
        if (!face.IsEmpty())
            AfxMessageBox(u"This object was designed with the '" + face +
                              u"' font, which is not installed.\nPlease choose another font or press Cancel.",
                          MB_OK);
    }

    LOGFONT lf{};
    const auto current = reinterpret_cast<HFONT>(m_editText.SendMessage(WM_GETFONT));
    if (current && CFont::FromHandle(current)->GetLogFont(&lf)) {
        lf.lfHeight = kTextEditHeight;
    } else {
        lf = LOGFONT{};
        lf.lfHeight = kTextEditHeight;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfPitchAndFamily = FF_SWISS;
        const CString fallback(u"MS UI Gothic");
        std::copy(fallback.GetString(), fallback.GetString() + fallback.GetLength(), lf.lfFaceName);
    }
    // The font is a member because WM_SETFONT does not copy it: it has to exist as long as the
    // edit control draws with it.
    m_fontText.CreateFontIndirect(&lf);
    m_editText.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_fontText)), TRUE);

    if (CWnd* npr = GetDlgItem(IDC_GLOBAL_NPR))
        npr->EnableWindow(m_bEnableGlobalNPR != 0);
    return TRUE;
}

// Writes this one field and avoids UpdateData(FALSE), which would also rewrite the size field
// while the user is typing in it.
void CTextDlg::ShowRealSize(double size)
{
    m_strRealSize = RealSizeText(size * m_dScaleY);
    SetDlgItemText(IDC_REAL_SIZE, m_strRealSize);
}

void CTextDlg::OnSizeUpdate()
{
    CString text;
    m_editSize.GetWindowText(text);
    ShowRealSize(_ttoi(text));
}

LRESULT CTextDlg::OnSliderEnd(WPARAM, LPARAM)
{
    // The pop-up slider writes the size without the edit's own notices.
    OnSizeUpdate();
    return 0;
}

// Reading first saves what the user has typed, which the final write would otherwise replace with
// old values. The read also loads m_nAlign from the hidden radio buttons, so the new value can be
// set only after it.
void CTextDlg::SetAlign(int align)
{
    UpdateData(TRUE);
    m_nAlign = align;
    for (CButtonEx* b : {&m_btnLeft, &m_btnCenter, &m_btnRight})
        b->SetGroupSelection(m_nAlign);
    UpdateData(FALSE);
}

void CTextDlg::OnLeft()
{
    SetAlign(0);
}

void CTextDlg::OnCenter()
{
    SetAlign(1);
}

void CTextDlg::OnRight()
{
    SetAlign(2);
}

void CTextDlg::OnBold()
{
    UpdateData(TRUE);
    // The result is 0 or 1, and 1 is the value OnInitDialog gave the button. Writing back stores
    // it in the hidden check box, where OnOK's read finds it.
    m_bBold = !m_bBold;
    m_btnBold.SetGroupSelection(m_bBold);
    UpdateData(FALSE);
}

void CTextDlg::OnItalic()
{
    UpdateData(TRUE);
    m_bItalic = !m_bItalic;
    m_btnItalic.SetGroupSelection(m_bItalic);
    UpdateData(FALSE);
}

void CTextDlg::OnResetScale()
{
    UpdateData(TRUE);
    m_dScaleX = m_dScaleY = 1.0;
    m_bResetScale = 1;
    // Computed after the read above, which fills m_strRealSize from the field, and before the
    // write that shows it. A size of 12 at scale 2 goes from "24.0" to "12.0".
    m_strRealSize = RealSizeText(m_dSize * m_dScaleY);
    UpdateData(FALSE);
    m_btnResetScale.EnableWindow(FALSE);
    m_btnResetScale.Invalidate();
}

void CTextDlg::OnCharacterMap()
{
    CFontMap map(this);
    m_comboFont.GetSelectedLogFont(&map.m_lf);
    if (map.DoModal() != IDOK)
        return;
    // Replaces the selected text, or inserts at the caret when nothing is selected. m_strText gets
    // the change at the next UpdateData(TRUE).
    m_editText.ReplaceSel(map.m_glyph);
}

void CTextDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Tested before the size, so a user who has cleared the text can leave without first
    // correcting a size that is out of range.
    if (m_strText.IsEmpty()) {
        EndDialog(IDCANCEL);
        return;
    }
    if (m_dSize >= kSizeRefused) {
        AfxMessageBox(u"Please choose a smaller font size.");
        return;
    }
    if (m_dSize < kSizeSmallest) {
        AfxMessageBox(u"Please choose a size bigger than 1.");
        return;
    }
    if (m_dSize > kSizeToConfirm &&
        AfxMessageBox(u"Are you sure that the font size you chose is correct?", MB_YESNO) != IDYES)
        return;
    // Stored only after every check has passed, so a refused OK leaves the opener's font as it
    // was.
    m_comboFont.GetSelectedLogFont(&m_logFont);
    EndDialog(IDOK);
}
