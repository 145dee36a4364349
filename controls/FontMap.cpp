/*
 * Shows one font's characters in a clickable grid with a magnified preview, and can hand the
 * chosen one to a target window. OpenFontFile, when used, has to run before the dialog opens,
 * since OnInitDialog reads the names and texts it leaves behind. OnInitDialog wires the two frames
 * to DrawGrid, DrawPreview and Pick and fits the layout to the cell size. A click ends in Pick,
 * which stores m_code for the painters and m_glyph for OnInsert. A non-null m_target selects the
 * inserting mode, where Insert replaces OK and the description is shown.
 */
#include "controls/FontMap.h"

#include "controls/ToolWindowServices.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/gdi/FontResources.h"

#include <algorithm>
#include <string>

namespace {

using D = CFontMap;

// Built on the first call and kept for the rest of the run: the registration below asks for it
// during static initialisation, and the dialog's constructor passes its address to the base class.
const VsDialogTemplate& FontMapTemplate()
{
    static const VsDialogTemplate t = [] {
        // Laid out for picking: the grid and its preview, and one row under
        // them. Inserting shows "Insert" in OK's place and opens a band for
        // the file's description between the grid and that row.
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 512, 197, u"Character Map", nullptr, 0, {}};
        // Insert has the same rectangle as OK, so only one of them may be visible. The description
        // (161 to 215) overlaps the zoom row and runs past the dialog's height of 197 until
        // OpenDescriptionBand makes room.
        d.items = {
            VsDefPushButton(u"OK", IDOK, 401, 174, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 455, 174, 50, 14),
            VsLText(u"", D::IDC_GRID, 7, 7, 345, 152, SS_WHITEFRAME),
            VsLText(u"", D::IDC_PREVIEW, 359, 7, 146, 152, SS_WHITEFRAME),
            VsGroupBox(u"Zoom", IDC_STATIC, 7, 161, 136, 29),
            VsRadioButton(u"1x", D::IDC_ZOOM_1X, 15, 177, 36, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"2x", D::IDC_ZOOM_2X, 55, 177, 36, 10),
            VsRadioButton(u"4x", D::IDC_ZOOM_4X, 95, 177, 36, 10),
            VsCheckBox(u"Multiple", D::IDC_MULTIPLE, 151, 177, 80, 10, WS_GROUP | WS_TABSTOP),
            VsPushButton(u"Insert", D::IDC_INSERT, 401, 174, 50, 14, WS_TABSTOP),
            VsEditText(D::IDC_DESCRIPTION, 7, 161, 498, 54, ES_MULTILINE | ES_READONLY | WS_VSCROLL),
        };
        // The insert button and the description belong to a font file only.
        for (VsDialogItem& item : d.items)
            if (item.id == D::IDC_INSERT || item.id == D::IDC_DESCRIPTION)
                item.style &= ~WS_VISIBLE;
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(FontMapTemplate());

// Works on a copy, so m_lf keeps its own height for InsertGlyph. A positive lfHeight means the
// height of the whole character cell, so a font of height m_cell fills a grid row without spilling
// into the next.
LOGFONT WithHeight(LOGFONT lf, int height)
{
    lf.lfHeight = height;
    lf.lfItalic = 0;
    lf.lfWeight = FW_NORMAL;
    return lf;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFontMapFrame, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CFontMapFrame::OnPaint()
{
    // Constructed even when no painter is set: CPaintDC validates the update region, and without
    // that WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (paint)
        paint(dc);
}

BOOL CFontMapFrame::OnEraseBkgnd(CDC*)
{
    // Both painters fill their whole client area first, so erasing beforehand would only add
    // flicker.
    return TRUE;
}

void CFontMapFrame::OnLButtonDown(UINT flags, CPoint point)
{
    if (press)
        press(point);
    CStatic::OnLButtonDown(flags, point);
}

BEGIN_MESSAGE_MAP(CFontMap, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_ZOOM_1X, &CFontMap::OnZoom)
    ON_BN_CLICKED(IDC_ZOOM_2X, &CFontMap::OnZoom)
    ON_BN_CLICKED(IDC_ZOOM_4X, &CFontMap::OnZoom)
    ON_BN_CLICKED(IDC_MULTIPLE, &CFontMap::OnMultiple)
    ON_BN_CLICKED(IDC_INSERT, &CFontMap::OnInsert)
END_MESSAGE_MAP()

CFontMap::CFontMap(CWnd* parent) : CDialog(&FontMapTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CFontMap::~CFontMap()
{
    // Undoes the AddFontResource of OpenFontFile; m_fontPath is empty if no file was opened.
    if (!m_fontPath.IsEmpty())
        RemoveFontResource(m_fontPath);
}

void CFontMap::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DESCRIPTION, m_editInfo);
    DDX_Control(dx, IDC_INSERT, m_btnInsert);
    DDX_Control(dx, IDC_PREVIEW, m_framePreview);
    DDX_Control(dx, IDC_GRID, m_frameGrid);
    // The index counts from the button with WS_GROUP up to the next control with WS_GROUP, here
    // the Multiple box, so m_zoom runs from 0 to 2 in template order.
    DDX_Radio(dx, IDC_ZOOM_1X, m_zoom);
    DDX_Text(dx, IDC_DESCRIPTION, m_info);
    DDX_Check(dx, IDC_MULTIPLE, m_insertMulti);
}

void CFontMap::OpenFontFile(const CString& path)
{
    // Has to come first: the face name and the description below are made from the names it
    // stores.
    ParseNameTable(path);
    m_fontPath = path;
    AddFontResource(path);
    m_lf = LOGFONT{};
    m_lf.lfHeight = 10;
    // At most 31 characters are copied; the terminating zero comes from clearing m_lf above.
    const int length = std::min(m_names[1].GetLength(), LF_FACESIZE - 1);
    std::copy(m_names[1].GetString(), m_names[1].GetString() + length, m_lf.lfFaceName);
    m_lf.lfCharSet = DEFAULT_CHARSET;
    m_lf.lfWeight = FW_NORMAL;
    const CString lineEnd(u"\r\n");
    m_info = u"Face name :" + m_names[1] + lineEnd + u"Full Name :" + m_names[4] + lineEnd + u"Language :" +
             m_language + lineEnd + u"Version :" + m_names[5] + lineEnd + u"Platform :" + m_platform + lineEnd +
             m_encoding + lineEnd + u"(c) :" + m_names[0] + lineEnd + u"(tm) :" + m_names[7];
}

BOOL CFontMap::OnInitDialog()
{
    m_cell = kCellSize;
    // Cell size and callbacks are set before the base call, which attaches the frames through
    // DoDataExchange, so a frame has its painter from its first message on.
    m_frameGrid.paint = [this](CDC& dc) { DrawGrid(dc); };
    m_framePreview.paint = [this](CDC& dc) { DrawPreview(dc); };
    m_frameGrid.press = [this](CPoint p) { Pick(p); };
    CDialog::OnInitDialog();
    const bool inserting = m_target != nullptr;
    if (inserting) {
        m_btnInsert.ShowWindow(SW_SHOW);
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->ShowWindow(SW_HIDE);
        SetDlgItemText(IDCANCEL, u"Close");
    }
    if (!m_names[4].IsEmpty())
        SetWindowText(m_names[4]);
    // Must precede OpenDescriptionBand, which measures the description where this step has moved
    // it.
    FitGridToCells();
    if (inserting) {
        OpenDescriptionBand();
        m_editInfo.ShowWindow(SW_SHOW);
        m_editFont.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 32, u"Arial");
        // WM_SETFONT does not hand over ownership, so the font is a member and lives as long as
        // the edit control uses it.
        m_editInfo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_editFont)), TRUE);
        m_insertMulti = static_cast<int>(AfxGetAppProfile().GetProfileInt(u"GSettings", u"InsGlMulti", 0));
        SetInsertText();
        // The base class has already filled the controls, so the stored choice read just above
        // needs a second transfer to reach the check box.
        UpdateData(FALSE);
    }
    return TRUE;
}

// Calls place with the client rectangle of each child, hidden ones included, and then enlarges the
// window to the right and downwards by grow. SWP_NOZORDER matters because the loop itself follows
// the z-order.
void CFontMap::Rearrange(CWnd* fixed, const std::function<CRect(const CRect&)>& place, CSize grow)
{
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child == fixed)
            continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        const CRect to = place(r);
        child->SetWindowPos(nullptr, to.left, to.top, to.Width(), to.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + grow.cx, window.Height() + grow.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFontMap::FitGridToCells()
{
    // The grid is drawn in pixels while the template counts dialog units:
    // the frame takes exactly its cells, and what lies right of or below it
    // moves along, so that nothing overlaps the grid; the preview beside it
    // keeps its height.
    CRect grid;
    m_frameGrid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    // With 26-pixel cells the grid becomes 23 * 26 + 1 = 599 by 10 * 26 + 1 = 261 pixels.
    const int dx = kColumns * m_cell + 1 - grid.Width();
    const int dy = kRows * m_cell + 1 - grid.Height();
    Rearrange(&m_frameGrid,
              [&](CRect r) {
                  // The template gives the preview the grid's top and bottom, so this test finds
                  // it and its lower edge follows the grid's.
                  if (r.top == grid.top && r.bottom == grid.bottom)
                      r.bottom += dy;
                  // OK lies right of and below the grid and shifts both ways; the zoom row only
                  // moves down.
                  r.OffsetRect(r.left >= grid.right ? dx : 0, r.top >= grid.bottom ? dy : 0);
                  return r;
              },
              CSize(dx, dy));
    // The grid itself is resized last, from the rectangle measured before anything moved.
    m_frameGrid.SetWindowPos(nullptr, grid.left, grid.top, grid.Width() + dx, grid.Height() + dy,
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFontMap::OpenDescriptionBand()
{
    // The row under the grid moves down by the description's height and a
    // gap, and the dialog grows by as much.
    CRect band;
    m_editInfo.GetWindowRect(&band);
    ScreenToClient(&band);
    CRect gap(0, 0, 0, 5);
    MapDialogRect(&gap);
    const int dy = band.Height() + gap.bottom;
    Rearrange(&m_editInfo,
              [&](CRect r) {
                  // The zoom box starts level with the description, hence >=; the grid and preview
                  // start higher and stay. In dialog units the row drops by 54 + 5 = 59.
                  r.OffsetRect(0, r.top >= band.top ? dy : 0);
                  return r;
              },
              CSize(0, dy));
}

void CFontMap::SetInsertText()
{
    // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
    m_btnInsert.SetWindowText(m_insertMulti ? u"Insert" : u"Insert && Close");
}

CString CFontMap::CharacterOf(int code)
{
    // Codes below 128 are the same in Unicode; the others go through Windows-1252, where 128, for
    // example, is the euro sign U+20AC.
    if (code < 128)
        return CString(std::u16string(1, static_cast<char16_t>(code)).c_str());
    return CString::FromWindows1252(std::string(1, static_cast<char>(code)));
}

int CFontMap::CodeAt(CPoint p, int cell)
{
    if (cell <= 0 || p.x < 0 || p.y < 0 || p.x >= kColumns * cell)
        return -1;
    // With 26-pixel cells the point (60, 30) is row 1, column 2: 23 + 2 + 32 = 57, the digit 9.
    // The grid has 230 cells for 224 characters, so the last six give codes above 255 and count as
    // none. That test also rejects points below the grid.
    const int code = (p.y / cell) * kColumns + p.x / cell + kFirstCode;
    return code <= 255 ? code : -1;
}

void CFontMap::Repaint()
{
    for (CWnd* frame : {static_cast<CWnd*>(&m_frameGrid), static_cast<CWnd*>(&m_framePreview)})
        if (frame->GetSafeHwnd())
            frame->Invalidate(FALSE);
}

// The grid and the preview are a page of the desktop's list colours (white
// and black on a light desktop), the chosen cell in its selection colours.
void CFontMap::DrawGrid(CDC& dc)
{
    CRect frame;
    m_frameGrid.GetClientRect(&frame);
    const COLORREF page = GetSysColor(COLOR_WINDOW), ink = GetSysColor(COLOR_WINDOWTEXT);
    dc.FillSolidRect(&frame, page);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    const LOGFONT lf = WithHeight(m_lf, m_cell);
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int code = kFirstCode + r * kColumns + c;
            if (code > 255)
                continue;
            // m_code is 0 until the first pick, which matches no cell as the codes start at 32.
            const bool chosen = code == m_code;
            // The fill stays one pixel inside the cell, leaving room for the grid lines.
            if (chosen)
                dc.FillSolidRect(CRect(c * m_cell + 1, r * m_cell + 1, c * m_cell + m_cell - 1, (r + 1) * m_cell - 1),
                                 GetSysColor(COLOR_HIGHLIGHT));
            dc.SetTextColor(chosen ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
            dc.TextOut(c * m_cell + m_cell / 2, r * m_cell, CharacterOf(code));
        }
    // The font must leave the DC before its CFont is destroyed. The lines follow after the text,
    // so an overhanging glyph cannot cover them.
    dc.SelectObject(oldFont);
    // Lines a quarter of the way from the page to the ink: 0xC0C0C0 on white.
    auto mix = [](int a, int b) { return (a * 3 + b) / 4; };
    const COLORREF line = RGB(mix(GetRValue(page), GetRValue(ink)), mix(GetGValue(page), GetGValue(ink)),
                              mix(GetBValue(page), GetBValue(ink)));
    CPen pen(PS_SOLID, 1, line);
    CPen* oldPen = dc.SelectObject(&pen);
    for (int r = 0; r < kRows; ++r) {
        dc.MoveTo(0, r * m_cell);
        dc.LineTo(frame.Width(), r * m_cell);
    }
    for (int c = 0; c < kColumns; ++c) {
        dc.MoveTo(c * m_cell, 0);
        dc.LineTo(c * m_cell, frame.Height());
    }
    dc.SelectObject(oldPen);
}

void CFontMap::DrawPreview(CDC& dc)
{
    CRect frame;
    m_framePreview.GetClientRect(&frame);
    dc.FillSolidRect(&frame, GetSysColor(COLOR_WINDOW));
    // Nothing has been picked yet, so the page stays empty.
    if (m_code < 1)
        return;
    CFont font;
    const LOGFONT lf = WithHeight(m_lf, (m_zoom + 1) * kPreviewHeight);
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    // DT_NOPREFIX keeps a chosen ampersand visible instead of turning it into an underline mark.
    dc.DrawText(CharacterOf(m_code), &frame, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
}

void CFontMap::Pick(CPoint inGrid)
{
    const int code = CodeAt(inGrid, m_cell);
    if (code < 0)
        return;
    // CodeAt returns at most 255, so the code fits a BYTE.
    m_code = static_cast<BYTE>(code);
    m_glyph = CharacterOf(code);
    Repaint();
}

void CFontMap::OnLButtonDown(UINT flags, CPoint point)
{
    // A static control without SS_NOTIFY lets clicks through to its parent, so they arrive here in
    // dialog coordinates and are converted to the grid's own for Pick.
    CRect grid;
    m_frameGrid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    // Clicks beside the grid pick nothing.
    if (grid.PtInRect(point))
        Pick(CPoint(point.x - grid.left, point.y - grid.top));
    CDialog::OnLButtonDown(flags, point);
}

void CFontMap::OnZoom()
{
    // Brings the pressed radio button into m_zoom before the preview is redrawn with it.
    UpdateData(TRUE);
    Repaint();
}

void CFontMap::OnMultiple()
{
    // m_insertMulti has to be current before the button text and the stored setting are taken from
    // it.
    UpdateData(TRUE);
    SetInsertText();
    AfxGetAppProfile().WriteProfileInt(u"GSettings", u"InsGlMulti", m_insertMulti);
}

void CFontMap::OnInsert()
{
    if (!m_target)
        return;
    if (m_glyph.IsEmpty()) {
        AfxMessageBox(u"Please select a character from the table first.");
        return;
    }
    const LOGFONT lf = m_lf;
    m_target->InsertGlyph(lf, m_glyph);
    // In multiple mode the dialog stays open for further characters; otherwise one insertion
    // closes it.
    if (!m_insertMulti)
        EndDialog(IDOK);
}
