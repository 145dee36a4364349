/*
 * Shows the document's counts and lets the user pick the canvas colour and, when a package is
 * edited, two package options. Run copies the caller's values into the dialog and copies the
 * editable ones back on OK. The colour can come from the strip, the web text or the list; each
 * handler sets m_crColor and then calls ShowColor, which brings the strip and the text into line.
 * The strip's m_crPrimary is what OnOK finally reads, so a new way to choose a colour must reach
 * it too. m_bCleaningWeb keeps the dialog's own writes to the web field from being handled as
 * typing.
 */
#include "app/DocPropertDlg.h"

#include "document/DocProperties.h"
#include "document/VistrelDoc.h"

namespace {

using D = CDocPropertDlg;

// Where the package options and the buttons start, in dialog units.
constexpr int kPackageOptionsTop = 164;
// The distance to kPackageOptionsTop, 197 - 164 = 33 units, is also how far OnInitDialog raises
// the buttons and shortens the dialog when the package options are hidden.
constexpr int kButtonsTop = 197;

// Built on the first call and kept for the life of the process, so the registration below and
// every dialog share one template.
const VsDialogTemplate& DocPropertTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 236, 218, u"Document Properties", nullptr,
                           0, {}};
        const DWORD count = ES_AUTOHSCROLL | ES_READONLY | ES_RIGHT;
        // The order of the colour list's entries is tied to kListed in OnColorChosen: "Select..."
        // is index 0 and the colours follow from 1.
        d.items = {
            VsLText(u"Objects:", IDC_STATIC, 14, 11, 60, 8),
            VsEditText(D::IDC_OBJECTS, 80, 9, 40, 12, count),
            VsLText(u"Groups:", IDC_STATIC, 14, 27, 60, 8),
            VsEditText(D::IDC_GROUPS, 80, 25, 40, 12, count),
            VsLText(u"Vectors:", IDC_STATIC, 14, 43, 60, 8),
            VsEditText(D::IDC_VECTORS, 80, 41, 40, 12, count),
            VsGroupBox(u"Textures", IDC_STATIC, 7, 60, 222, 34),
            VsLText(u"Preloaded in Document:", IDC_STATIC, 14, 75, 84, 8),
            VsEditText(D::IDC_TEXTURES, 100, 73, 40, 12, count),
            VsPushButton(u"Remove Unused", D::IDC_REMOVE_UNUSED, 158, 72, 64, 14, WS_TABSTOP),
            VsGroupBox(u"Canvas Color", IDC_STATIC, 7, 100, 222, 58),
            VsControl(u"", D::IDC_COLOR, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 14, 113, 208, 18),
            VsLText(u"Web", IDC_STATIC, 14, 140, 18, 8),
            VsEditText(D::IDC_WEB, 34, 138, 48, 12, ES_AUTOHSCROLL | ES_UPPERCASE | WS_TABSTOP),
            VsComboBox(D::IDC_COLOR_LIST, 122, 137, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                       {u"Select...", u"White", u"Black", u"Gray", u"Light Gray"}),
            VsCheckBox(u"Dynamic Update of Package Canvas Size (Default)", D::IDC_DYNAMIC_PACKAGE, 7,
                       kPackageOptionsTop, 222, 10, WS_TABSTOP),
            VsCheckBox(u"Package has Transparent Background", D::IDC_TRANSPARENT_PACKAGE, 7, kPackageOptionsTop + 14,
                       222, 10, WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 125, kButtonsTop, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 179, kButtonsTop, 50, 14),
        };
        return d;
    }();
    return t;
}

// Constructed during static initialisation; the template is a function-local static, so it is
// ready whenever this first asks for it.
const VsDialogTemplateRegistration registration(DocPropertTemplate());

// Takes upper case only. Any other character gives 0, the same as '0' itself, so a caller that
// must tell them apart has to test for '0' as well.
int HexDigit(TCHAR c)
{
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'0' && c <= u'9') return c - u'0';
    return 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CDocPropertDlg, CDialog)
    ON_WM_VSCROLL()
    ON_CBN_SELCHANGE(IDC_COLOR_LIST, &CDocPropertDlg::OnColorChosen)
    ON_EN_CHANGE(IDC_WEB, &CDocPropertDlg::OnWebChanged)
    ON_BN_CLICKED(IDC_REMOVE_UNUSED, &CDocPropertDlg::OnRemoveUnused)
END_MESSAGE_MAP()

CDocPropertDlg::CDocPropertDlg(CWnd* parent) : CDialog(&DocPropertTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// The added zeros make all six positions readable even for empty text and count missing digits as
// 0: "F8" becomes RGB(248, 0, 0).
COLORREF CDocPropertDlg::ColorOfWebText(const CString& text)
{
    CString padded = text + u"00000000";
    padded.MakeUpper();
    auto pair = [&](int i) { return 16 * HexDigit(padded[i]) + HexDigit(padded[i + 1]); };
    return RGB(pair(0), pair(2), pair(4));
}

// The inverse of ColorOfWebText for six digits, red first: RGB(255, 128, 0) gives "FF8000".
CString CDocPropertDlg::WebTextOfColor(COLORREF color)
{
    CString text;
    text.Format(u"%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

// On anything but OK the values stay untouched. Remove Unused is different: it works on the
// document at once, before the dialog is closed.
bool CDocPropertDlg::Run(CDocPropertiesValues& values)
{
    CDocPropertDlg dialog(AfxGetMainWnd());
    dialog.m_pDoc = values.document;
    dialog.m_crColor = values.canvasColor;
    dialog.m_nCanvasWidth = values.canvasWidth;
    dialog.m_nCanvasHeight = values.canvasHeight;
    dialog.m_nObjects = values.objectCount;
    dialog.m_nTextures = values.textureCount;
    dialog.m_nGroups = values.groupCount;
    dialog.m_nVectors = values.vectorCount;
    dialog.m_bPackage = values.packageEditing;
    dialog.m_bDynamicPackage = values.dynamicPackageSize;
    dialog.m_bTransparentPackage = values.transparentPackage;
    if (dialog.DoModal() != IDOK) return false;
    values.canvasColor = dialog.m_crColor;
    values.canvasWidth = dialog.m_nCanvasWidth;
    values.canvasHeight = dialog.m_nCanvasHeight;
    values.dynamicPackageSize = dialog.m_bDynamicPackage;
    values.transparentPackage = dialog.m_bTransparentPackage;
    return true;
}

void CDocPropertDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_OBJECTS, m_nObjects);
    DDX_Text(dx, IDC_TEXTURES, m_nTextures);
    DDX_Text(dx, IDC_GROUPS, m_nGroups);
    DDX_Text(dx, IDC_VECTORS, m_nVectors);
    DDX_Control(dx, IDC_COLOR, m_colorStrip);
    DDX_Text(dx, IDC_WEB, m_sWeb);
    DDX_CBIndex(dx, IDC_COLOR_LIST, m_nColorList);
    DDX_Check(dx, IDC_DYNAMIC_PACKAGE, m_bDynamicPackage);
    DDX_Check(dx, IDC_TRANSPARENT_PACKAGE, m_bTransparentPackage);
}

BOOL CDocPropertDlg::OnInitDialog()
{
    // Must come before the base call, whose data exchange writes m_sWeb into the web field.
    m_sWeb = WebTextOfColor(m_crColor);
    CDialog::OnInitDialog();
    // The strip is bound to its control by the exchange in the base call, so it can only be set up
    // after it.
    m_colorStrip.m_crPrimary = m_crColor;
    m_colorStrip.SetActive(TRUE);
    m_colorStrip.LayoutSwatch();
    m_colorStrip.Invalidate();
    for (int id : {IDC_DYNAMIC_PACKAGE, IDC_TRANSPARENT_PACKAGE})
        if (CWnd* option = GetDlgItem(id)) option->ShowWindow(m_bPackage ? SW_SHOW : SW_HIDE);
    if (!m_bPackage) {
        // A drawing has no package options: the buttons take their place
        // and the dialog leaves no empty band above them.
        CRect gap(0, 0, 0, kButtonsTop - kPackageOptionsTop);
        // Turns the 33 dialog units into pixels, the unit of the window calls below.
        MapDialogRect(&gap);
        for (int id : {IDOK, IDCANCEL}) {
            CWnd* button = GetDlgItem(id);
            CRect r;
            button->GetWindowRect(&r);
            ScreenToClient(&r);
            // A child is placed in its parent's client coordinates, hence the ScreenToClient
            // above.
            button->SetWindowPos(nullptr, r.left, r.top - gap.Height(), 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - gap.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CDocPropertDlg::ShowColor()
{
    m_colorStrip.m_crPrimary = m_crColor;
    m_colorStrip.Invalidate();
    // Setting the text raises EN_CHANGE, which would bring OnWebChanged back in the middle of this
    // update.
    m_bCleaningWeb = true;
    SetDlgItemText(IDC_WEB, WebTextOfColor(m_crColor));
    m_bCleaningWeb = false;
}

void CDocPropertDlg::OnVScroll(UINT code, UINT, CScrollBar*)
{
    // Other scroll codes, such as those sent during a drag, are passed over; the colour is taken
    // when the thumb is released or tracking ends.
    if (code != TB_ENDTRACK && code != TB_THUMBPOSITION) return;
    m_crColor = m_colorStrip.m_crPrimary;
    ShowColor();
}

void CDocPropertDlg::OnColorChosen()
{
    static const COLORREF kListed[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192)};
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_COLOR_LIST));
    const int item = list ? list->GetCurSel() : 0;
    // Index 3, "Gray", takes kListed[2], shown as "808080". "Select..." and no selection (-1) fall
    // back to the strip's colour.
    if (item >= 1 && item <= 4) m_crColor = kListed[item - 1];
    else m_crColor = m_colorStrip.m_crPrimary;
    ShowColor();
}

// Filters the text on each change and takes the colour once six digits stand before the caret.
// Typing "12g" leaves "12" with the caret at 2, and the colour stays as it was.
void CDocPropertDlg::OnWebChanged()
{
    if (m_bCleaningWeb) return;
    auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_WEB));
    if (!edit) return;
    CString typed;
    edit->GetWindowText(typed);
    int start = 0, end = 0;
    edit->GetSel(start, end);
    CString upper = typed;
    upper.MakeUpper();
    upper = upper.Left(6);
    CString clean;
    // HexDigit gives 0 for '0' too, so that digit needs its own test to be kept.
    for (int i = 0; i < upper.GetLength(); ++i)
        if (HexDigit(upper[i]) || upper[i] == u'0') clean += upper[i];
    const int caret = std::min(end, clean.GetLength());
    // Written back only when something changed, so that ordinary typing doesn't disturb the field.
    if (clean != typed) {
        m_bCleaningWeb = true;
        edit->SetWindowText(clean);
        edit->SetSel(caret, caret);
        m_bCleaningWeb = false;
    }
    // The caret can't exceed the cleaned length, so 6 here also means that all six digits are
    // present.
    if (caret < 6) return;
    m_crColor = ColorOfWebText(clean);
    ShowColor();
    // ShowColor has rewritten the text; this puts the caret back behind the last digit.
    edit->SetSel(6, 6);
}

void CDocPropertDlg::OnRemoveUnused()
{
    // Reads the fields into the members first; afterwards only the texture count is renewed on
    // screen.
    UpdateData(TRUE);
    if (!m_pDoc) return;
    m_pDoc->PruneUnusedTextures();
    m_nTextures = m_pDoc->GetTextureCount();
    SetDlgItemInt(IDC_TEXTURES, m_nTextures);
}

void CDocPropertDlg::OnOK()
{
    // The canvas size rides along unchecked: the user cannot see or change
    // it here, and a capture's or a loaded project's canvas may be larger
    // than a new one may be made.
    if (!UpdateData(TRUE)) return;
    // An unfinished web text never reached the strip, so typing "FF" and pressing OK keeps the
    // last complete colour.
    m_crColor = m_colorStrip.m_crPrimary;
    EndDialog(IDOK);
}
