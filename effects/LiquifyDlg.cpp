/*
 * Hosts the liquify editor in a child dialog with a tool bar, two rollers for the brush and three
 * buttons. CreateOver builds the window, and OnInitDialog then creates the editor, loads the
 * stored brush settings and hands over the pixels and the field. Tool commands are looked up in
 * one table and passed to the editor, while roller moves reach it through OnHScroll. Apply, Cancel
 * and Remove merely notify the view, which decides what becomes of the dialog. Layout keeps the
 * editor and the buttons fitted to the window.
 */
#include "effects/LiquifyDlg.h"

#include "controls/CommandIds.h"
#include "effects/EffectDialogServices.h"
#include "platform/framework/Profile.h"
#include "platform/uikit/KitIcons.h"
#include "raster/DIBSection.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The tool bar's buttons: what each does and the editor's tool value that
// shows it pressed (-1 never).
struct ToolRow {
    UINT id;
    int kind;         // brush kind, or -1 for a zoom command
    int zoomCommand;  // for the zoom commands
    int pressedWhen;
    // The part before the line break is the status bar prompt, the part after it the tool tip.
    const char16_t* text;
    const char16_t* icon;
};
// The order must follow the commands in the tool bar's item list without its separators, because
// the picture strip is filled by row number. For the brushes kind and pressedWhen are equal; the
// two zoom tools use 100 and 200, apart from the brush kinds.
constexpr ToolRow kTools[] = {
    {ID_LIQUIFY_PUSH, 2, 0, 2, u"Push the pixels along the stroke\nPush", u"liquify-push"},
    {ID_LIQUIFY_BLOAT, 0, 0, 0, u"Spread the pixels away from the brush centre\nBloat", u"liquify-bloat"},
    {ID_LIQUIFY_PUCKER, 1, 0, 1, u"Draw the pixels towards the brush centre\nPucker", u"liquify-pucker"},
    {ID_LIQUIFY_RECONSTRUCT, 3, 0, 3, u"Bring the pixels back to where they were\nReconstruct", u"liquify-reconstruct"},
    {ID_LIQUIFY_TWIRL_CLOCKWISE, 4, 0, 4, u"Turn the pixels clockwise\nTwirl Clockwise", u"liquify-twirl-cw"},
    {ID_LIQUIFY_TWIRL_COUNTERCLOCKWISE, 5, 0, 5, u"Turn the pixels counterclockwise\nTwirl Counterclockwise",
     u"liquify-twirl-ccw"},
    {ID_LIQUIFY_ZOOM_IN, -1, 0, 100, u"Zoom in to a dragged rectangle or a click\nZoom In", u"zoom-in"},
    {ID_LIQUIFY_ZOOM_OUT, -1, 1, 200, u"Zoom out around a click\nZoom Out", u"zoom-out"},
    {ID_LIQUIFY_ZOOM_ACTUAL, -1, 2, -1, u"Show the picture at its actual size\nActual Size", u"zoom-original"},
};

// Returns null for an id without a row, which the callers must check because their message map
// entries cover a whole range of ids.
const ToolRow* FindTool(UINT id)
{
    for (const ToolRow& row : kTools)
        if (row.id == id)
            return &row;
    return nullptr;
}

const VsDialogTemplate& LiquifyTemplate()
{
    // Laid out for 640 pixels: the buttons move to the right edge on every
    // size change and the editor fills what lies below them.
    static const VsDialogTemplate t = [] {
        // A child window without WS_VISIBLE: it stays hidden until CreateOver has given it its
        // final place.
        VsDialogTemplate d{CLiquifyDlg::IDD, DS_CONTROL | DS_SETFONT | WS_CHILD, 0, 0, 0, 427, 280, u"", nullptr, 0, {}};
        const DWORD hiddenFrame = SS_BLACKFRAME;
        d.items = {
            VsControl(u"", CLiquifyDlg::IDC_SIZE_ROLLER, u"Static", hiddenFrame, 4, 2, 100, 21),
            VsControl(u"", CLiquifyDlg::IDC_STRENGTH_ROLLER, u"Static", hiddenFrame, 110, 2, 100, 21),
            VsPushButton(u"Remove", CLiquifyDlg::IDC_REMOVE, 262, 6, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 316, 6, 50, 14),
            VsDefPushButton(u"Apply", IDOK, 370, 6, 50, 14),
            VsControl(u"", CLiquifyDlg::IDC_EDITOR_AREA, u"Static", hiddenFrame, 0, 26, 427, 254),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(LiquifyTemplate());

void RegisterToolBar()
{
    // The static makes the registration run once per process, however many dialogs are created.
    static const bool registered = [] {
        // Square pictures of our own icons, one after another in the bar's
        // order, with their own alpha, drawn at two pixels per unit: the bar
        // shows them sharp on such a screen and makes them smaller on others.
        constexpr int kSide = 16, kScale = 2, kPixels = kSide * kScale;
        VsToolBarResource bar;
        bar.width = kSide;
        bar.height = kSide;
        bar.items = {
            ID_LIQUIFY_PUSH,        ID_LIQUIFY_BLOAT,   ID_LIQUIFY_PUCKER,          ID_SEPARATOR,
            ID_LIQUIFY_RECONSTRUCT, ID_SEPARATOR,       ID_LIQUIFY_TWIRL_CLOCKWISE, ID_LIQUIFY_TWIRL_COUNTERCLOCKWISE,
            ID_SEPARATOR,           ID_LIQUIFY_ZOOM_IN, ID_LIQUIFY_ZOOM_OUT,        ID_LIQUIFY_ZOOM_ACTUAL};
        VsRegisterToolBar(CLiquifyDlg::IDR_LIQUIFY_TOOLBAR, bar);
        const int count = static_cast<int>(std::size(kTools));
        VsBitmapResource strip;
        strip.width = kPixels * count;
        strip.height = kPixels;
        strip.hasAlpha = true;
        // Zero pixels are fully transparent, so a slot whose icon cannot be drawn stays blank
        // while the others keep their places.
        strip.pixels.assign(size_t(strip.width) * kPixels, 0);
        for (int i = 0; i < count; ++i) {
            const ToolRow& row = kTools[i];
            VsRegisterString(row.id, row.text);
            KitRegisterCommandIcon(row.id, row.icon);
            std::vector<DWORD> argb;
            // A buffer that is too short is skipped as well, since the loops below read 32 by 32
            // entries without further checks.
            if (!KitRenderOwnIcon(row.icon, kSide, kScale, argb) || argb.size() < size_t(kPixels) * kPixels)
                continue;
            for (int y = 0; y < kPixels; ++y)
                for (int x = 0; x < kPixels; ++x)
                    strip.pixels[size_t(y) * strip.width + i * kPixels + x] = argb[size_t(y) * kPixels + x];
        }
        VsRegisterBitmap(CLiquifyDlg::IDR_LIQUIFY_TOOLBAR, strip);
        return true;
    }();
    (void)registered;
}

const char16_t kSection[] = u"Settings";
const char16_t kSizeEntry[] = u"LiqSize";
const char16_t kStrengthEntry[] = u"LiqSt";
// The strength is kept in percent in the profile and on the roller, but the editor takes a
// fraction, so 90 becomes 0.9.
constexpr int kDefaultSize = 25, kDefaultStrength = 90;
constexpr int kRollerSizeMax = 150;

} // namespace

IMPLEMENT_DYNAMIC(CLiquifyDlg, CToolbarDialog)

BEGIN_MESSAGE_MAP(CLiquifyDlg, CToolbarDialog)
    ON_BN_CLICKED(CLiquifyDlg::IDC_REMOVE, &CLiquifyDlg::OnRemove)
    ON_COMMAND_RANGE(ID_LIQUIFY_PUSH, ID_LIQUIFY_ZOOM_ACTUAL, &CLiquifyDlg::OnTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_LIQUIFY_PUSH, ID_LIQUIFY_ZOOM_ACTUAL, &CLiquifyDlg::OnUpdateTool)
    ON_WM_HSCROLL()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLiquifyDlg::CLiquifyDlg(CWnd* parent) : CToolbarDialog(&LiquifyTemplate(), parent, IDR_LIQUIFY_TOOLBAR, 1)
{
    m_nIDTemplate = IDD;
    // Done before CreateOver can build the window, so that the bar's id already has its resource
    // and pictures.
    RegisterToolBar();
}

// The window goes while this object and its child controls still exist; in the base destructor,
// virtual calls would no longer reach this class.
CLiquifyDlg::~CLiquifyDlg()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// OnInitDialog runs inside CreateIndirect, so the pixels, the field and the mode must be set
// before this call. The rectangle is in the parent's client coordinates.
BOOL CLiquifyDlg::CreateOver(CWnd* parent, const RECT& rect)
{
    if (!CreateIndirect(&LiquifyTemplate(), parent))
        return FALSE;
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

// Gives a child's place in this dialog's client coordinates. If there is no such child, the
// rectangle is returned as constructed.
CRect CLiquifyDlg::ChildRect(UINT id)
{
    CRect r;
    if (CWnd* child = GetDlgItem(id)) {
        child->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

BOOL CLiquifyDlg::OnInitDialog()
{
    CToolbarDialog::OnInitDialog();
    m_remove.SubclassDlgItem(IDC_REMOVE, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    m_apply.SubclassDlgItem(IDOK, this);
    // The placeholders only mark where the editor and the rollers go.
    for (UINT id : {IDC_EDITOR_AREA, IDC_SIZE_ROLLER, IDC_STRENGTH_ROLLER})
        if (CWnd* placeholder = GetDlgItem(id))
            placeholder->ShowWindow(SW_HIDE);
    // The editor takes its first place from the hidden placeholder. Layout later keeps that top
    // edge, so the template decides where the editor begins.
    m_editor.CreateEditor(ChildRect(IDC_EDITOR_AREA), this);

    // Values from the profile stay within what the editor and the rollers can hold.
    const CProfile& profile = AfxGetAppProfile();
    const int size = std::clamp(static_cast<int>(profile.GetProfileInt(kSection, kSizeEntry, kDefaultSize)), 1,
                                CLiquifyField::kMaxRadius);
    const int strength =
        std::clamp(static_cast<int>(profile.GetProfileInt(kSection, kStrengthEntry, kDefaultStrength)), 0, 100);
    m_editor.SetBrushRadius(size);
    m_editor.SetStrength(strength / 100.0);

    // A missing or empty bitmap becomes a null pointer with size 0 by 0, so the pointer and the
    // size handed to the editor always agree.
    const BYTE* pixels = m_pPixels && !m_pPixels->IsEmpty() ? m_pPixels->GetBits() : nullptr;
    const int width = pixels ? m_pPixels->GetWidth() : 0, height = pixels ? m_pPixels->GetHeight() : 0;
    if (m_bBitmapMode)
        m_editor.LoadBitmapSource(pixels, width, height, m_pField);
    else
        m_editor.LoadShapeSource(pixels, width, height, m_pField);
    // Creating the editor may fail; the layout is then skipped, as in OnSize.
    if (m_editor.GetSafeHwnd())
        Layout();
    UpdateToolButtons();

    // The rollers come after the editor and read their values back from it, so they show what the
    // editor accepted and not the raw profile entries.
    m_sizeRoller.SetItem(0, u"Brush Size", m_editor.GetBrushRadius(), 1, kRollerSizeMax);
    m_sizeRoller.Create(ChildRect(IDC_SIZE_ROLLER), this);
    m_strengthRoller.SetItem(0, u"Brush Strength", static_cast<int>(m_editor.GetStrength() * 100), 0, 100);
    m_strengthRoller.Create(ChildRect(IDC_STRENGTH_ROLLER), this);
    return TRUE;
}

// Gives the picture's corner in dialog coordinates. Layout puts the editor at x = 0, so only its
// top has to be added: top 42 and offset (10, 5) give (10, 47).
CPoint CLiquifyDlg::GetImageOrigin() const
{
    CRect editor;
    if (m_editor.GetSafeHwnd()) {
        m_editor.GetWindowRect(&editor);
        ScreenToClient(&editor);
    }
    const CPoint offset = m_editor.GetOffset();
    return CPoint(offset.x, editor.top + offset.y);
}

// The base version is not called, so the dialog does not end itself. The settings are written
// first because the view may close this dialog during ApplyLiquify.
void CLiquifyDlg::OnOK()
{
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(kSection, kSizeEntry, m_editor.GetBrushRadius());
    profile.WriteProfileInt(kSection, kStrengthEntry, static_cast<int>(m_editor.GetStrength() * 100));
    if (m_pView)
        m_pView->ApplyLiquify();
}

// Brush size and strength are not saved here, so the next dialog starts from the values last
// applied.
void CLiquifyDlg::OnCancel()
{
    if (m_pView)
        m_pView->CancelLiquify();
}

void CLiquifyDlg::OnRemove()
{
    if (m_pView)
        m_pView->RemoveLiquifyEnvelope();
}

// Returning TRUE stops the message before the dialog's own key handling could turn Return into
// IDOK or Escape into IDCANCEL.
BOOL CLiquifyDlg::PreTranslateMessage(MSG* msg)
{
    // The view closes the dialog; keys never end it.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CToolbarDialog::PreTranslateMessage(msg);
}

BOOL CLiquifyDlg::OnToolbarCommand(WPARAM wParam, LPARAM lParam)
{
    return CToolbarDialog::OnToolbarCommand(wParam, lParam);
}

void CLiquifyDlg::OnTool(UINT id)
{
    const ToolRow* row = FindTool(id);
    if (!row)
        return;
    // Brush rows change the editor's mode; rows with kind -1 run their zoom command instead.
    if (row->kind >= 0)
        m_editor.SetMode(row->kind);
    else
        m_editor.DoZoomCommand(row->zoomCommand);
    UpdateToolButtons();
}

void CLiquifyDlg::OnUpdateTool(CCmdUI* cmdUI)
{
    const ToolRow* row = FindTool(cmdUI->m_nID);
    cmdUI->Enable(TRUE);
    // The pressed button is derived from the editor's current tool each time, so no second copy of
    // that state can fall out of step. "Actual Size" has -1 and is never shown pressed.
    cmdUI->SetCheck(row && row->pressedWhen >= 0 && m_editor.GetTool() == row->pressedWhen ? 1 : 0);
}

void CLiquifyDlg::UpdateToolButtons()
{
    // A modeless dialog has no idle loop of its own: the buttons follow at once.
    OnKickIdle(0, 0);
}

void CLiquifyDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // A roller that has no window yet also has a null handle; testing from first keeps a message
    // without a sender from matching it.
    const HWND from = bar ? bar->GetSafeHwnd() : nullptr;
    if (from && from == m_sizeRoller.GetSafeHwnd())
        m_editor.SetBrushRadius(m_sizeRoller.GetValue(0));
    else if (from && from == m_strengthRoller.GetSafeHwnd())
        m_editor.SetStrength(m_strengthRoller.GetValue(0) / 100.0);
    CToolbarDialog::OnHScroll(code, pos, bar);
}

void CLiquifyDlg::OnSize(UINT type, int cx, int cy)
{
    CToolbarDialog::OnSize(type, cx, cy);
    // Size messages can arrive while the window is still being created, before OnInitDialog has
    // made the editor.
    if (m_editor.GetSafeHwnd())
        Layout();
}

// Stretches the editor to the right and bottom edges and lines the buttons up from the right.
// Tops, heights and the button width are read from the current windows, so repeated calls do not
// drift.
void CLiquifyDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    // Asks for the editor window itself and not its placeholder, which never moves.
    const CRect editor = ChildRect(CLiquifyWnd::kChildId);
    m_editor.MoveWindow(0, editor.top, client.Width(), client.Height() - editor.top, TRUE);
    const CRect apply = ChildRect(IDOK);
    const int w = apply.Width();
    // In a narrow window the buttons stop at their layout position and run past the right edge,
    // where they would otherwise slide over the rollers.
    const int W = std::max(static_cast<int>(client.Width()), kLayoutWidth);
    const struct {
        UINT id;
        // Each button takes its width plus a gap of 5: with W 640 and w 75, Apply lands at 560,
        // Cancel at 480 and Remove at 400.
        int x;
    } places[] = {{IDOK, W - w - 5}, {IDCANCEL, W - 2 * (w + 5)}, {IDC_REMOVE, W - 3 * (w + 5)}};
    for (const auto& place : places)
        if (CWnd* button = GetDlgItem(place.id))
            button->MoveWindow(place.x, apply.top, w, apply.Height(), TRUE);
}

// Fills just the strip above the editor, which spares the editor's area a flash of grey before it
// paints. Before the editor exists the strip has no height and nothing is filled. Returning TRUE
// tells Windows that the background is done.
BOOL CLiquifyDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const CRect editor = m_editor.GetSafeHwnd() ? ChildRect(CLiquifyWnd::kChildId) : client;
    dc->FillSolidRect(CRect(client.left, client.top, client.right, editor.top), GetSysColor(COLOR_BTNFACE));
    return TRUE;
}
