/*
 * Runs a modal editor for one easing curve, with an animated preview and a list of saved curves.
 * OnInitDialog loads the keyframe's curve, draws a background once and starts a timer; each tick
 * copies that background back, evaluates the curve as it stands at that moment and draws the
 * square, so edits show up by themselves. The preview's position, fade and mode live in m_state,
 * which the loop buttons change while it runs. List rows and m_presetPaths share their indices and
 * are refilled together after a save or a delete. The keyframe is written in OnOK alone.
 */
#include "animation/ProfileGraphDlg.h"

#include "animation/UserDiffData.h"
#include "objects/KeyFR.h"

namespace {

using D = CProfileGraphDlg;

const char16_t* const kProduct = u"Vistrel5";
const char16_t* const kCategory = u"Animation";

// A function-local static, because the registration below already needs the template during static
// initialisation. The constructor hands the same object's address to CDialogEx, so it has to
// outlive each dialog.
const VsDialogTemplate& ProfileGraphTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 400, 266, u"Custom Motion", nullptr, 0, {}};
        // The list box is given no LBS_SORT: its rows must stay in the order LoadPresetList adds
        // them, since a row number is used as an index into m_presetPaths.
        d.items = {
            VsDefPushButton(u"OK", IDOK, 289, 245, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 343, 245, 50, 14),
            VsLText(u"", D::IDC_CURVE, 7, 20, 250, 130, SS_BLACKFRAME),
            VsLText(u"", D::IDC_PREVIEW, 7, 180, 250, 58, SS_BLACKFRAME),
            VsLText(u"Acceleration Graph", D::IDC_HEAD_GRAPH, 7, 7, 250, 11),
            VsLText(u"Preview", D::IDC_HEAD_PREVIEW, 7, 166, 250, 11),
            VsLText(u"Library", D::IDC_HEAD_LIBRARY, 265, 7, 128, 11),
            VsLText(u"To remove point - right click on it", IDC_STATIC, 7, 153, 250, 8),
            VsListBox(D::IDC_PRESETS, 265, 20, 128, 146, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            VsPushButton(u"Save Current", D::IDC_SAVE_CURRENT, 265, 170, 62, 14),
            VsLText(u"Name", D::IDC_NAME_LABEL, 265, 192, 22, 8),
            VsEditText(D::IDC_PRESET_NAME, 289, 190, 104, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsPushButton(u"Save", D::IDC_SAVE_NAME, 289, 206, 50, 14),
            VsPushButton(u"Cancel", D::IDC_CANCEL_NAME, 343, 206, 50, 14),
            VsPushButton(u"Delete Selected", D::IDC_DELETE_SELECTED, 331, 170, 62, 14),
            VsLText(u"Preview Loop", IDC_STATIC, 7, 248, 48, 8),
            VsPushButton(u"1s", D::IDC_LOOP_1S, 57, 245, 30, 14),
            VsPushButton(u"2s", D::IDC_LOOP_2S, 90, 245, 30, 14),
            VsPushButton(u"5s", D::IDC_LOOP_5S, 123, 245, 30, 14),
            VsPushButton(u"Color", D::IDC_LOOP_COLOR, 162, 245, 46, 14),
            VsPushButton(u"Size", D::IDC_LOOP_SIZE, 211, 245, 46, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ProfileGraphTemplate());

const UINT kNameRow[] = {D::IDC_NAME_LABEL, D::IDC_PRESET_NAME, D::IDC_SAVE_NAME, D::IDC_CANCEL_NAME};

}  // namespace

BEGIN_MESSAGE_MAP(CProfileGraphDlg, CDialogEx)
    ON_WM_TIMER()
    ON_LBN_SELCHANGE(IDC_PRESETS, &CProfileGraphDlg::OnSelectPreset)
    ON_BN_CLICKED(IDC_SAVE_CURRENT, &CProfileGraphDlg::OnSaveCurrent)
    ON_BN_CLICKED(IDC_SAVE_NAME, &CProfileGraphDlg::OnSaveName)
    ON_BN_CLICKED(IDC_CANCEL_NAME, &CProfileGraphDlg::OnCancelName)
    ON_BN_CLICKED(IDC_DELETE_SELECTED, &CProfileGraphDlg::OnDeleteSelected)
    ON_BN_CLICKED(IDC_LOOP_1S, &CProfileGraphDlg::OnLoop1s)
    ON_BN_CLICKED(IDC_LOOP_2S, &CProfileGraphDlg::OnLoop2s)
    ON_BN_CLICKED(IDC_LOOP_5S, &CProfileGraphDlg::OnLoop5s)
    ON_BN_CLICKED(IDC_LOOP_COLOR, &CProfileGraphDlg::OnLoopColor)
    ON_BN_CLICKED(IDC_LOOP_SIZE, &CProfileGraphDlg::OnLoopSize)
END_MESSAGE_MAP()

CProfileGraphDlg::CProfileGraphDlg(CWnd* parent) : CDialogEx(&ProfileGraphTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// The base OnInitDialog runs this outwards, which puts the default name into the edit;
// UpdateData(TRUE) in the handlers reads the typed name back.
void CProfileGraphDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Text(dx, IDC_PRESET_NAME, m_presetName);
}

BOOL CProfileGraphDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_headGraph.SubclassDlgItem(IDC_HEAD_GRAPH, this);
    m_headPreview.SubclassDlgItem(IDC_HEAD_PREVIEW, this);
    m_headLibrary.SubclassDlgItem(IDC_HEAD_LIBRARY, this);

    m_curve.m_fillColor = 0x00417CAE;
    m_curve.CreateOverControl(this, GetDlgItem(IDC_CURVE));
    m_curve.SetOptions(0, 0, 0, 0);
    m_curve.ResetCurve(TRUE);
    // An old profile stays on a keyframe whose easing was changed since; only
    // easing 100 means the keyframe moves by it.
    if (m_keyframe && m_keyframe->profile.IsSet() && m_keyframe->easing == 100) {
        // The points left by the reset go first, so the curve ends up with the profile's own
        // points and no others.
        m_curve.RemoveAllPoints();
        for (int i = 0; i < m_keyframe->profile.GetPointCount(); ++i) {
            double x = 0, y = 0;
            m_keyframe->profile.GetPoint(i, x, y);
            m_curve.AddPoint(x, y);
        }
        m_curve.Rebuild();
    }
    m_curve.Rebuild();

    m_state = ProfilePreviewState();
    m_preview.CreateOverControl(this, GetDlgItem(IDC_PREVIEW));
    m_preview.Reset();
    m_preview.ClearCanvas();
    DrawPreviewBackground();

    LoadPresetList();
    ShowNameRow(FALSE);
    // Started last, once the curve, the state and the background that PreviewTick works with are
    // in place.
    SetTimer(kPreviewTimer, kPreviewPeriod, nullptr);
    return TRUE;
}

// Keeps the drawn picture in m_background, so that a tick can wipe the old square with a plain
// copy instead of computing the checkerboard again. The band width comes from m_state, which must
// be set up before this runs.
void CProfileGraphDlg::DrawPreviewBackground()
{
    CQuickBitmap& image = m_preview.m_display;
    if (!image.IsValid())
        return;
    m_background.Create(image.GetWidth(), image.GetHeight());
    DrawProfilePreviewBackground(m_background.GetBits(), m_background.GetWidth(), m_background.GetHeight(),
                                 m_state.squareSize);
    image.CopyFrom(m_background);
}

void CProfileGraphDlg::OnTimer(UINT_PTR id)
{
    if (id == kPreviewTimer)
        PreviewTick();
    else
        CDialogEx::OnTimer(id);
}

void CProfileGraphDlg::PreviewTick()
{
    CQuickBitmap& image = m_preview.m_display;
    // The copy in m_background serves only while it has the display's size. Otherwise bits stays
    // null and the drawing call returns at once, but the fade and the frame still advance, so the
    // timing does not depend on the bitmaps.
    const bool drawable = image.IsValid() && m_background.IsValid() && image.GetWidth() == m_background.GetWidth() &&
                          image.GetHeight() == m_background.GetHeight();
    BYTE* bits = drawable ? image.GetBits() : nullptr;
    const int width = drawable ? image.GetWidth() : 0;
    const int height = drawable ? image.GetHeight() : 0;
    if (bits)
        image.CopyFrom(m_background);
    // The order matters. The fade step can set the frame back to 0, so it comes before the curve
    // is evaluated; the frame moves on only after drawing, so frame 0 and the last frame are both
    // shown.
    m_lastFade = AdvanceProfileFade(m_state);
    const double v = m_curve.Evaluate(m_state.frame, 0, m_state.loopLength);
    DrawProfilePreviewSquare(bits, width, height, m_state, v, m_lastFade);
    if (m_preview.GetSafeHwnd())
        m_preview.Invalidate(FALSE);
    AdvanceProfileFrame(m_state);
}

// Frame and fade carry on from where they are. Going from 150 frames to 30 at frame 100 needs no
// reset: at the end of the next running tick AdvanceProfileFrame finds 101 > 30, sets the frame to
// 30 and starts the fade-out.
void CProfileGraphDlg::SetLoop(int length, int mode)
{
    m_state.loopLength = length;
    m_state.mode = mode;
}

void CProfileGraphDlg::LoadPresetList()
{
    m_presetPaths.RemoveAll();
    CUserDiffData(kProduct, kCategory).ListItems(u"profile", m_presetPaths, CString(), TRUE, TRUE);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_PRESETS));
    if (!list)
        return;
    list->ResetContent();
    // Row i shows path i without its folder and extension; the full path is looked up again by row
    // number.
    for (INT_PTR i = 0; i < m_presetPaths.GetSize(); ++i)
        list->AddString(RemoveExtension(GetPathFileName(m_presetPaths[i])));
    list->SetCurSel(-1);
}

void CProfileGraphDlg::OnSelectPreset()
{
    UpdateData(TRUE);
    // GetCurSel gives LB_ERR, which is -1, when no row is selected; the range check below covers
    // that case.
    const int index = static_cast<CListBox*>(GetDlgItem(IDC_PRESETS))->GetCurSel();
    if (index < 0 || index >= m_presetPaths.GetSize())
        return;
    // A damaged preset leaves the curve as it was.
    try {
        m_curve.LoadFromFile(m_presetPaths[index]);
    } catch (CException* e) {
        e->Delete();
    }
    m_curve.Invalidate(FALSE);
}

void CProfileGraphDlg::ShowNameRow(BOOL show)
{
    m_nameRowShown = show ? 1 : 0;
    for (UINT id : kNameRow)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Asks the window itself, not m_nameRowShown: IsWindowVisible is true only when the edit and its
// parents are all shown.
BOOL CProfileGraphDlg::NameRowVisible() const
{
    CWnd* edit = GetDlgItem(IDC_PRESET_NAME);
    return edit && edit->IsWindowVisible();
}

void CProfileGraphDlg::OnSaveCurrent()
{
    UpdateData(TRUE);
    ShowNameRow(TRUE);
}

void CProfileGraphDlg::OnSaveName()
{
    if (!NameRowVisible())
        return;
    UpdateData(TRUE);
    if (m_presetName.IsEmpty())
        return;
    // The extension is added after the cleaning and is the one LoadPresetList asks for, so the new
    // file turns up in the refilled list.
    const CString fileName = MakeValidFileName(m_presetName) + u".profile";
    m_presetName = fileName;
    CUserDiffData store(kProduct, kCategory);
    store.CreateUserFolder();
    const CString path = store.GetUserFilePath(fileName);
    if (!path.IsEmpty())
        m_curve.SaveToFile(path);
    LoadPresetList();
    ShowNameRow(FALSE);
}

void CProfileGraphDlg::OnCancelName() { ShowNameRow(FALSE); }

void CProfileGraphDlg::OnDeleteSelected()
{
    const int index = static_cast<CListBox*>(GetDlgItem(IDC_PRESETS))->GetCurSel();
    if (index < 0 || index >= m_presetPaths.GetSize())
        return;
    const CString fileName = GetPathFileName(m_presetPaths[index]);
    const CString question = CString(u"Selete preset '") + RemoveExtension(fileName) + u"' ?";
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return;
    // Through the store: a user file goes, a factory preset beside the
    // program stays and is hidden by its deletion marker.
    CUserDiffData(kProduct, kCategory).RemoveItem(fileName, TRUE);
    LoadPresetList();
}

BOOL CProfileGraphDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) && NameRowVisible()) {
        OnSaveName();
        // The key still reaches the focused control, never the dialog's OK or Cancel.
        if (CWnd* focus = CWnd::GetFocus())
            focus->SendMessage(msg->message, msg->wParam, msg->lParam);
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(msg);
}

// Clear comes first, or the new points would be added to the old ones. The table is copied as the
// curve control computed it, and easing 100 is the value OnInitDialog checks before it loads a
// profile again. The timer is stopped before the base class ends the dialog.
void CProfileGraphDlg::OnOK()
{
    if (!m_keyframe)
        return;
    CMotionProfile& profile = m_keyframe->profile;
    profile.Clear();
    for (const CBlackProfile::Point& p : m_curve.m_points)
        profile.AddPoint(p.x, p.y);
    profile.SetTable(m_curve.m_table);
    m_keyframe->easing = 100;
    KillTimer(kPreviewTimer);
    CDialogEx::OnOK();
}
