/*
 * Lets the user set an animation's frame size and rate, and keep sizes as named presets. Typed
 * sizes, a chosen preset and the rate slider write into the same public members, which the caller
 * can fill beforehand and read after OK. Size changes from typing or a preset end in
 * UpdateMegaRender, which refreshes the multiplied export size and the preview. The grid and the
 * slider both report through WM_HSCROLL. User presets live in a file: saving or removing one
 * writes the file, then FillPresets rebuilds the list from it.
 */
#include "animation/AnimationSizeDlg.h"

#include "animation/LibraryPaths.h"

#include <algorithm>

namespace {

using D = CAnimationSizeDlg;

const VsDialogTemplate& AnimationSizeTemplate()
{
    // Built on the first call and then shared, so the registration below and the dialog
    // constructor get the same object whichever asks first.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 347, 232, u"Animation Frame Size/Rate",
                           nullptr, 0, {}};
        const DWORD edit = ES_AUTOHSCROLL | WS_TABSTOP;
        d.items = {
            VsLText(u"Width", IDC_STATIC, 7, 38, 30, 8),
            VsEditText(D::IDC_WIDTH, 40, 36, 45, 13, edit),
            VsLText(u"Height", IDC_STATIC, 7, 54, 30, 8),
            VsEditText(D::IDC_HEIGHT, 40, 52, 45, 13, edit),
            VsLText(u"", D::IDC_RATE, 50, 71, 110, 14),
            VsLText(u"Framerate", D::IDC_RATE_LABEL, 7, 74, 40, 8),
            VsLText(u"x 2 =", D::IDC_MULTIPLIER, 91, 46, 24, 8),
            // Shown only: the export size follows the frame size.
            VsEditText(D::IDC_EXPORT_WIDTH, 118, 36, 42, 13, ES_AUTOHSCROLL | ES_READONLY),
            VsEditText(D::IDC_EXPORT_HEIGHT, 118, 52, 42, 13, ES_AUTOHSCROLL | ES_READONLY),
            VsLText(u"Export", D::IDC_EXPORT_LABEL, 118, 24, 42, 8),
            VsLText(u"Frame Settings", D::IDC_HEAD_FRAME, 7, 7, 153, 11),
            VsLText(u"Presets", D::IDC_HEAD_PRESETS, 170, 7, 170, 11),
            VsLText(u"Animation", IDC_STATIC, 7, 92, 153, 8),
            VsLText(u"", D::IDC_PREVIEW, 7, 102, 153, 102, SS_BLACKFRAME),
            VsLText(u"", D::IDC_GRID, 170, 20, 170, 150, SS_BLACKFRAME),
            VsEditText(D::IDC_PRESET_NAME, 170, 192, 112, 13, edit),
            VsPushButton(u"Save", D::IDC_SAVE, 286, 191, 54, 14),
            VsPushButton(u"Add User Preset", D::IDC_ADD_PRESET, 170, 174, 82, 14),
            VsPushButton(u"Remove User Preset", D::IDC_REMOVE_PRESET, 256, 174, 84, 14),
            // Last in the tab order, as the buttons that end a dialog are: the
            // keys start on the fields, and Enter there presses OK.
            VsDefPushButton(u"OK", IDOK, 236, 211, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 290, 211, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(AnimationSizeTemplate());

// One grid row: the label, the extra text for its second line, and the size as "width,height" text
// that ChoosePreset later parses.
struct BuiltIn {
    const char16_t* label;
    const char16_t* extra;
    const char16_t* size;
};
// The rows take item values in this order, counted from kFirstBuiltIn: 1000, 1001, 1002.
const BuiltIn kBuiltIns[] = {
    {u"320x200", u"Small web animation", u"320,200"},
    {u"480x480", u"Square web animation", u"480,480"},
    {u"600x400", u"Large web animation", u"600,400"},
};

const UINT kMultiplierControls[] = {D::IDC_MULTIPLIER, D::IDC_EXPORT_WIDTH, D::IDC_EXPORT_HEIGHT, D::IDC_EXPORT_LABEL};

void LoadThumbnail(CISImageEx& image, const char16_t* name)
{
    // A missing picture leaves the thumbnail empty.
    image.LoadFile(GetProgramFolder(CString(u"Animation//") + name));
}

}  // namespace

BEGIN_MESSAGE_MAP(CAnimationSizeDlg, CDialogEx)
    ON_MESSAGE(WM_HSCROLL, &CAnimationSizeDlg::OnHScrollMessage)
    ON_EN_CHANGE(IDC_WIDTH, &CAnimationSizeDlg::OnWidthChanged)
    ON_EN_CHANGE(IDC_HEIGHT, &CAnimationSizeDlg::OnHeightChanged)
    ON_BN_CLICKED(IDC_ADD_PRESET, &CAnimationSizeDlg::OnAddPreset)
    ON_BN_CLICKED(IDC_SAVE, &CAnimationSizeDlg::OnSavePreset)
    ON_BN_CLICKED(IDC_REMOVE_PRESET, &CAnimationSizeDlg::OnRemovePreset)
END_MESSAGE_MAP()

CAnimationSizeDlg::CAnimationSizeDlg(CWnd* parent) : CDialogEx(&AnimationSizeTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// Reverses the position set in OnInitDialog: stop 1 gives 25, stop 2 gives 24, and anything else
// gives 30. A change to the order of the stops must be made in both places.
int CAnimationSizeDlg::RateOfStop(int stop)
{
    return stop == 2 ? 24 : stop == 1 ? 25 : 30;
}

void CAnimationSizeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Text(dx, IDC_WIDTH, m_width);
    DDX_Text(dx, IDC_HEIGHT, m_height);
    DDX_Text(dx, IDC_PRESET_NAME, m_presetName);
}

BOOL CAnimationSizeDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_headFrame.SubclassDlgItem(IDC_HEAD_FRAME, this);
    m_headPresets.SubclassDlgItem(IDC_HEAD_PRESETS, this);
    ShowNameRow(FALSE);

    // The chooser takes the placeholder's place and its id.
    if (CWnd* placeholder = GetDlgItem(IDC_RATE)) {
        // GetWindowRect answers in screen coordinates, while a child window is placed in its
        // parent's client coordinates.
        CRect rect;
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->ShowWindow(SW_HIDE);
        // With the id given up first, IDC_RATE belongs to the slider alone; otherwise GetDlgItem
        // could still find the hidden label.
        placeholder->SetDlgCtrlID(IDC_STATIC);
        m_rateSlider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, this, IDC_RATE);
    }
    m_rateSlider.SetRange(0, 2, 3);
    m_rateSlider.AddStop(u"30 FPS", 30);
    m_rateSlider.AddStop(u"25 FPS", 25);
    m_rateSlider.AddStop(u"24 FPS", 24);
    // A rate of 25 lands on stop 1. A rate without a stop, such as 60, lands on stop 0 and so
    // comes back as 30 on OK.
    m_rateSlider.SetPosition(m_frameRate == 24 ? 2 : m_frameRate == 25 ? 1 : 0, FALSE);

    m_preview.Create(this, GetDlgItem(IDC_PREVIEW));
    if (CWnd* placeholder = GetDlgItem(IDC_PREVIEW))
        placeholder->ShowWindow(SW_HIDE);
    m_preview.SetFrameSize(m_width, m_height);

    LoadThumbnail(m_webImage, u"web.bmp");
    LoadThumbnail(m_userImage, u"user.bmp");
    m_grid.m_nColumns = 1;
    m_grid.m_bTwoLines = TRUE;
    m_grid.SetZoom(3.0);
    m_grid.CreateInPlaceOf(this, GetDlgItem(IDC_GRID));
    // Comes after the thumbnails and the grid window, since the rows are built with both.
    FillPresets();
    UpdateMegaRender();
    return TRUE;
}

// Item values tell the two kinds of row apart: built-ins count from kFirstBuiltIn, while a user
// preset's value is its index in m_presets. OnRemovePreset relies on this.
void CAnimationSizeDlg::FillPresets()
{
    m_grid.RemoveAll();
    const CISImageEx* web = m_webImage.IsEmpty() ? nullptr : &m_webImage;
    const CISImageEx* user = m_userImage.IsEmpty() ? nullptr : &m_userImage;
    int value = kFirstBuiltIn;
    for (const BuiltIn& b : kBuiltIns)
        m_grid.AddItem(web, b.label, b.extra, b.size, value++, TRUE, -1);
    LoadUserSizes(UserSizesPath(false), m_presets);
    for (int i = 0; i < m_presets.GetCount(); ++i)
        m_grid.AddItem(user, m_presets.names[i], m_presets.descriptions[i], m_presets.sizes[i], i, TRUE, -1);
    m_grid.SetSelected(-1);
    if (m_grid.GetSafeHwnd())
        m_grid.Invalidate();
}

// Brings the export fields and the preview in line with m_width, m_height and m_megaRender, so
// callers set those first. At 640 x 480 with a factor of 2 the fields show 1280 and 960. With a
// factor of 1 the export controls are hidden and their old text stays unseen.
void CAnimationSizeDlg::UpdateMegaRender()
{
    const int factor = MegaRenderFactor(m_megaRender);
    const int show = factor > 1 ? SW_SHOW : SW_HIDE;
    if (factor > 1) {
        SetDlgItemText(IDC_MULTIPLIER, factor == 2 ? u"x 2 =" : u"x 4 =");
        if (CWnd* label = GetDlgItem(IDC_MULTIPLIER))
            label->UpdateWindow();
        CString text;
        text.Format(u"%d", static_cast<long long>(m_width) * factor);
        SetDlgItemText(IDC_EXPORT_WIDTH, text);
        text.Format(u"%d", static_cast<long long>(m_height) * factor);
        SetDlgItemText(IDC_EXPORT_HEIGHT, text);
    }
    for (UINT id : kMultiplierControls)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show);
    m_preview.SetFrameSize(m_width, m_height);
}

void CAnimationSizeDlg::ShowNameRow(BOOL show)
{
    for (UINT id : {IDC_PRESET_NAME, IDC_SAVE})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Acts on SB_ENDSCROLL, when a choice is finished, and tells the two controls apart by the window
// handle in lParam.
LRESULT CAnimationSizeDlg::OnHScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const HWND sender = reinterpret_cast<HWND>(lParam);
    if (LOWORD(wParam) != SB_ENDSCROLL || !sender)
        return 0;
    if (m_grid.GetSafeHwnd() && sender == m_grid.m_hWnd) {
        ChoosePreset();
    } else if (m_rateSlider.GetSafeHwnd() && sender == m_rateSlider.m_hWnd) {
        m_frameRate = RateOfStop(m_rateSlider.GetPosition());
        m_preview.SetRate(m_frameRate);
    }
    return 0;
}

// Takes over the size and factor of the selected row; the frame rate stays as it is. A width or
// height that does not parse to a positive number leaves the present one standing.
void CAnimationSizeDlg::ChoosePreset()
{
    const int position = m_grid.GetSelected();
    if (position < 0)
        return;
    const ParsedSizePreset chosen = ParseSizePreset(m_grid.GetItemPath(position));
    m_megaRender = chosen.megaRender;
    if (chosen.width > 0)
        m_width = chosen.width;
    if (chosen.height > 0)
        m_height = chosen.height;
    // Puts the new size into the edit boxes, so that a later ReadFields does not bring back the
    // old one.
    UpdateData(FALSE);
    UpdateMegaRender();
    ShowNameRow(FALSE);
}

// Moves all three edit boxes into the members. FALSE means the transfer failed, and callers then
// stop without changing presets or closing the dialog.
BOOL CAnimationSizeDlg::ReadFields()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // Typed sizes below 1 become 1, as while typing.
    m_width = std::max(1, m_width);
    m_height = std::max(1, m_height);
    return TRUE;
}

// Reads one box directly, without UpdateData, because the text may be half typed. An empty box
// converts to 0 and counts as 1; "12a" counts as 12.
int CAnimationSizeDlg::TypedSize(UINT id) const
{
    CString text;
    GetDlgItemText(id, text);
    return std::max(1, _ttoi(text));
}

void CAnimationSizeDlg::OnWidthChanged()
{
    m_width = TypedSize(IDC_WIDTH);
    UpdateMegaRender();
}

void CAnimationSizeDlg::OnHeightChanged()
{
    m_height = TypedSize(IDC_HEIGHT);
    UpdateMegaRender();
}

void CAnimationSizeDlg::OnAddPreset()
{
    // The typed size must be read before the default name is set: ReadFields also overwrites
    // m_presetName, and the UpdateData(FALSE) below writes all the boxes back.
    if (!ReadFields())
        return;
    m_presetName = u"My preset";
    ShowNameRow(TRUE);
    UpdateData(FALSE);
}

// Stores the size, the factor and the name from the box as a new preset. The file is written
// before FillPresets, which replaces m_presets with what the file holds.
void CAnimationSizeDlg::OnSavePreset()
{
    if (!ReadFields())
        return;
    m_presets.Add(m_presetName, SizePresetDescription(m_width, m_height, m_megaRender),
                  SizePresetString(m_width, m_height, m_megaRender));
    // An unwritable file loses the preset without a word: the list is read again below.
    SaveUserSizes(UserSizesPath(true), m_presets);
    ShowNameRow(FALSE);
    FillPresets();
}

void CAnimationSizeDlg::OnRemovePreset()
{
    const int position = m_grid.GetSelected();
    if (position < 0)
        return;
    // The item value, not the grid position, is the index into m_presets, because the built-in
    // rows come first in the list.
    const int value = m_grid.GetItemData(position);
    if (value >= kFirstBuiltIn || value < 0 || value >= m_presets.GetCount())
        return;
    m_presets.RemoveAt(value);
    SaveUserSizes(UserSizesPath(true), m_presets);
    // The refill also renumbers the rows: once preset 0 is gone, the former preset 1 carries the
    // value 0.
    FillPresets();
}

void CAnimationSizeDlg::OnOK()
{
    // A failed read keeps the dialog open, with the text still there to correct.
    if (!ReadFields())
        return;
    // Taken from the slider once more, so the result matches its position even if no SB_ENDSCROLL
    // came through.
    m_frameRate = RateOfStop(m_rateSlider.GetPosition());
    m_preview.KillTimer(CAnimSizeWnd::kTimer);
    EndDialog(IDOK);
}
