/*
 * Runs a small topmost tray from which the user drags the active view's selection into another
 * program as a file. A press on the icon arms the tray and captures the mouse; once the pointer
 * has moved far enough, the view writes a file in the chosen format and its path is offered as a
 * file drop. There is one shared tray, created by ShowFor, which closing merely hides and
 * DestroyCurrent removes. Where the view comes from and how the drag is run can both be replaced
 * through static setters.
 */
#include "exchange/DDSinkDlg.h"
#include "controls/MiddleServices.h"
#include "platform/windowing/HiddenItem.h"

#include "controls/MainFrameServices.h"
#include "exchange/DragOutServices.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/windowing/WaitCursor.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using D = CDDSinkDlg;

const VsDialogTemplate& TrayTemplate()
{
    // Built on the first call, so the registration below can use it during static initialisation
    // whatever the order of other files.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                           0, 0, 140, 84, u"Drag and Drop Tray", nullptr, 0, {}};
        // The order of the radio buttons gives m_nFormat its meaning: 0 is PNG, 1 SVG, 2 Adobe
        // Illustrator. The 24-bit caption lies over the radios' place and the three icons share
        // one rectangle, so the code must keep just one of each alternative visible.
        d.items = {
            VsLText(u"Click the Drag icon to drop selected objects to other applications in format:", IDC_STATIC, 5,
                    4, 88, 34),
            VsRadioButton(u"32-bit PNG", D::IDC_PNG, 5, 40, 84, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"SVG format", D::IDC_SVG, 5, 52, 84, 10),
            VsRadioButton(u"Adobe Illustrator", D::IDC_AI, 5, 64, 84, 10),
            VsHidden(VsRadioButton(u"Vector AI", D::IDC_VECTOR_AI, 5, 76, 84, 10, WS_DISABLED)),
            VsHidden(VsLText(u"24 bit PNG", D::IDC_CAPTURE_PNG, 5, 42, 84, 8)),
            VsControl(u"", D::IDC_ICON_REST, WC_STATIC, SS_BITMAP | SS_CENTERIMAGE, 96, 24, 38, 38),
            VsHidden(VsControl(u"", D::IDC_ICON_CONTENT, WC_STATIC, SS_BITMAP | SS_CENTERIMAGE, 96, 24, 38, 38)),
            VsHidden(VsControl(u"", D::IDC_ICON_EMPTY, WC_STATIC, SS_BITMAP | SS_CENTERIMAGE, 96, 24, 38, 38)),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(TrayTemplate());

// The drag icon: a sheet with a bent arrow leaving it; green while pressed
// with something to drag, a grey sheet with a red cross with nothing.
void RegisterTrayPictures()
{
    constexpr int kSide = 40;
    const struct {
        UINT id;
        DWORD sheet, mark;
        bool cross;
    } pictures[] = {{D::IDB_REST, 0xFFFFFFFF, 0xFF2F6FD0, false},
                    {D::IDB_CONTENT, 0xFFFFFFFF, 0xFF20A040, false},
                    {D::IDB_EMPTY, 0xFFD8D8D8, 0xFFD02020, true}};
    for (const auto& p : pictures) {
        // A picture already registered under the id is kept, which also makes repeated calls
        // cheap.
        if (VsFindBitmap(p.id)) continue;
        VsBitmapResource bitmap;
        bitmap.width = bitmap.height = kSide;
        bitmap.hasAlpha = true;
        // Zero pixels have zero alpha, so whatever is not drawn stays transparent.
        bitmap.pixels.assign(size_t(kSide) * kSide, 0);
        auto put = [&](int x, int y, DWORD colour) {
            if (x >= 0 && y >= 0 && x < kSide && y < kSide) bitmap.pixels[size_t(y) * kSide + size_t(x)] = colour;
        };
        for (int y = 4; y < 36; ++y)
            for (int x = 6; x < 30; ++x)
                put(x, y, (x == 6 || x == 29 || y == 4 || y == 35) ? 0xFF404040 : p.sheet);
        if (p.cross) {
            for (int i = 0; i < 16; ++i)
                for (int w = 0; w < 3; ++w) {
                    put(10 + i + w, 12 + i, p.mark);
                    put(25 - i + w, 12 + i, p.mark);
                }
        } else {
            // A shaft from the sheet's middle to the right edge and a head.
            for (int x = 14; x < 32; ++x)
                for (int y = 18; y < 23; ++y) put(x, y, p.mark);
            // The head narrows towards the right: 17 pixels high at x = 31 (rows 12 to 28), 3
            // pixels high at x = 38 (rows 19 to 21).
            for (int i = 0; i < 8; ++i)
                for (int y = 20 - (8 - i); y <= 20 + (8 - i); ++y) put(31 + i, y, p.mark);
        }
        VsRegisterBitmap(p.id, bitmap);
    }
}

D::ActiveViewSource& ViewSource()
{
    static D::ActiveViewSource source;
    return source;
}

D::DragRunner& Runner()
{
    static D::DragRunner runner;
    return runner;
}

std::unique_ptr<CDDSinkDlg>& TheTray()
{
    static std::unique_ptr<CDDSinkDlg> tray;
    return tray;
}

} // namespace

// The caller gets the block and must pass it on or free it; null when memory is lacking.
// OnMouseMove hands it to m_dataSource.
HGLOBAL CreateDropFilesHandle(const CString& path)
{
    const std::vector<uint8_t> bytes = vsclip::WriteDropFiles({path});
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!block) return nullptr;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

BEGIN_MESSAGE_MAP(CDDSinkDlg, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_PNG, &CDDSinkDlg::OnFormatClicked)
    ON_BN_CLICKED(IDC_SVG, &CDDSinkDlg::OnFormatClicked)
    ON_BN_CLICKED(IDC_AI, &CDDSinkDlg::OnFormatClicked)
END_MESSAGE_MAP()

CDDSinkDlg::CDDSinkDlg(CWnd* parent) : CDialog(&TrayTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CDDSinkDlg::~CDDSinkDlg()
{
    // Done here, while the object is still a complete CDDSinkDlg, and not left to the base
    // classes.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDDSinkDlg::Create(CWnd* parent)
{
    if (GetSafeHwnd()) return TRUE;
    // Must precede the creation, because OnInitDialog loads these pictures by id.
    RegisterTrayPictures();
    return CreateIndirect(&TrayTemplate(), parent);
}

void CDDSinkDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_PNG, m_nFormat);
}

void CDDSinkDlg::SetActiveViewSource(ActiveViewSource source)
{
    ViewSource() = std::move(source);
}

IDragOutServices* CDDSinkDlg::ActiveView()
{
    // A source that has been set decides alone: if it returns null, the main frame is not asked.
    if (ViewSource()) return ViewSource()();
    return dynamic_cast<IDragOutServices*>(GetMiddleServices().mainFrame->GetActiveEditView());
}

void CDDSinkDlg::SetDragRunner(DragRunner runner)
{
    Runner() = std::move(runner);
}

void CDDSinkDlg::BindView(IDragOutServices* view) { m_boundView = view ? view->GetViewHwnd() : nullptr; }

IDragOutServices* CDDSinkDlg::BoundView() const
{
    // Through the window: a view that has closed is no longer found.
    return m_boundView ? dynamic_cast<IDragOutServices*>(CWnd::FromHandlePermanent(m_boundView)) : nullptr;
}

BOOL CDDSinkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const UINT icons[3][2] = {{IDC_ICON_REST, IDB_REST}, {IDC_ICON_CONTENT, IDB_CONTENT}, {IDC_ICON_EMPTY, IDB_EMPTY}};
    for (int i = 0; i < 3; ++i) {
        // Lets go of a picture left from an earlier window of this object, since Attach expects an
        // empty holder.
        m_pictures[i].DeleteObject();
        m_pictures[i].Attach(LoadBitmap(nullptr, MAKEINTRESOURCE(icons[i][1])));
        static_cast<CStatic*>(GetDlgItem(int(icons[i][0])))->SetBitmap(m_pictures[i]);
    }
    GetDlgItem(IDC_VECTOR_AI)->ShowWindow(SW_HIDE);
    ShowIcon(IDC_ICON_REST);
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    IDragOutServices* view = ActiveView();
    // While no edit view is active, the view given to ShowFor still supplies the mode.
    if (!view) view = BoundView();
    if (view && !m_bArmed) SyncEditMode(view);
    // Needed even after SyncEditMode, which leaves the controls alone when the mode equals the one
    // already noted.
    ShowFormatButtons();
    return TRUE;
}

void CDDSinkDlg::ShowFormatButtons()
{
    if (!GetSafeHwnd()) return;
    // Edit mode offers the choice of formats; otherwise the fixed 24-bit caption takes the radios'
    // place.
    const int radios = m_bEditModeShown ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_PNG, IDC_SVG, IDC_AI}) GetDlgItem(id)->ShowWindow(radios);
    GetDlgItem(IDC_CAPTURE_PNG)->ShowWindow(m_bEditModeShown ? SW_HIDE : SW_SHOW);
}

void CDDSinkDlg::SyncEditMode(IDragOutServices* view)
{
    const int editMode = view->IsEditMode() ? 1 : 0;
    // Called on mouse moves, so an unchanged mode returns before any control is touched.
    if (editMode == m_bEditModeShown) return;
    m_bEditModeShown = editMode;
    ShowFormatButtons();
}

void CDDSinkDlg::ShowIcon(UINT shown)
{
    for (UINT id : {IDC_ICON_REST, IDC_ICON_CONTENT, IDC_ICON_EMPTY})
        GetDlgItem(int(id))->ShowWindow(id == shown ? SW_SHOW : SW_HIDE);
}

void CDDSinkDlg::OnLButtonDown(UINT, CPoint point)
{
    // Only a press to the right of kIconLeft, on the icon's side of the tray, can start a drag.
    if (point.x <= kIconLeft) return;
    m_ptPress = point;
    m_bArmed = 1;
    // The drag starts from the window that holds the mouse.
    SetCapture();
    IDragOutServices* view = ActiveView();
    if (!view) return;
    ShowIcon(view->HasContent() ? IDC_ICON_CONTENT : IDC_ICON_EMPTY);
}

void CDDSinkDlg::OnLButtonUp(UINT, CPoint)
{
    // Releases the capture only if the tray itself holds it, not one taken by another window.
    if (GetCapture() == this) ReleaseCapture();
    m_bArmed = 0;
    ShowIcon(IDC_ICON_REST);
}

void CDDSinkDlg::OnMouseMove(UINT, CPoint point)
{
    IDragOutServices* view = ActiveView();
    // The mode is not switched between a press and the drag it starts.
    if (view && !m_bArmed) SyncEditMode(view);
    if (!m_bArmed) return;
    // The drag begins as soon as either axis has moved by kDragThreshold; smaller movements count
    // as a shaky click.
    if (std::abs(point.x - m_ptPress.x) < kDragThreshold && std::abs(point.y - m_ptPress.y) < kDragThreshold) return;
    // Cleared before the file is made, so one press starts at most one drag, even if more moves
    // arrive meanwhile.
    m_bArmed = 0;
    if (!view) return;
    if (!view->HasContent()) {
        // The release comes back here and puts the icon at rest.
        SetCapture();
        return;
    }
    {
        CWaitCursor wait;
        const CString path = view->MakeDragOutFile(m_nFormat);
        // An empty path means the view produced no file, so nothing is offered.
        if (path.IsEmpty()) {
            ShowIcon(IDC_ICON_REST);
            return;
        }
        HGLOBAL block = CreateDropFilesHandle(path);
        if (!block) return;
        // Emptied before and after the drag, so a target is not offered an earlier file and the
        // source keeps nothing once the drag is over.
        m_dataSource.Empty();
        m_dataSource.CacheGlobalData(CF_HDROP, block);
        // Copy only; what the target chose is not used.
        if (Runner()) Runner()(m_dataSource);
        else m_dataSource.DoDragDrop(DROPEFFECT_COPY);
        m_dataSource.Empty();
    }
    // The drag loop can consume the button's release, so the icon is reset here and not left to
    // OnLButtonUp.
    ShowIcon(IDC_ICON_REST);
}

void CDDSinkDlg::OnFormatClicked()
{
    // Copies the checked radio into m_nFormat, which the next drag reads.
    UpdateData(TRUE);
}

void CDDSinkDlg::OnOK()
{
    // The base handler is not called, because it would end the dialog. Like OnCancel and OnClose,
    // this just hides the window, so the tray keeps its position and chosen format for the next
    // ShowFor.
    ShowWindow(SW_HIDE);
}

void CDDSinkDlg::OnCancel()
{
    ShowWindow(SW_HIDE);
}

void CDDSinkDlg::OnClose()
{
    ShowWindow(SW_HIDE);
}

CDDSinkDlg* CDDSinkDlg::Current()
{
    // Null before the first ShowFor and after DestroyCurrent; a tray that is returned may be
    // hidden.
    return TheTray().get();
}

void CDDSinkDlg::ShowFor(IDragOutServices& view, BOOL editMode)
{
    std::unique_ptr<CDDSinkDlg>& tray = TheTray();
    // A tray object whose window is gone fails this test and is replaced by a new one below.
    if (tray && tray->GetSafeHwnd()) {
        tray->BindView(&view);
        tray->m_bEditModeShown = editMode ? 1 : 0;
        tray->ShowFormatButtons();
        tray->ShowWindow(SW_SHOW);
        return;
    }
    tray = std::make_unique<CDDSinkDlg>();
    // Bound before Create, since OnInitDialog falls back on this view when none is active.
    tray->BindView(&view);
    if (!tray->Create(nullptr)) {
        // A tray without a window is not kept, so the next call starts afresh.
        tray.reset();
        return;
    }
    tray->ShowWindow(SW_SHOW);
}

void CDDSinkDlg::DestroyCurrent()
{
    // Destroys the window along with the object; without this call the tray lives until static
    // objects are destroyed at exit.
    TheTray().reset();
}
