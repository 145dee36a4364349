/*
 * Lists the object files of a library section, or of a folder picked by the user, and turns
 * clicks, drags and drops into inserts, deletes and posted commands. Each change of source or
 * content ends in RefreshList, which prefers the browsed folder and otherwise reads the section
 * string kept by the shared section service. Mouse messages pass PreTranslateMessage before the
 * list sees them, and there a press arms a drag that a long enough move starts. The dragged path
 * can come back to the pane's own drop target as text, where the delete spot leads to
 * DeleteSelected.
 */
#include "library/ObjectLibraryDlg.h"

#include "animation/LibraryFolders.h"
#include "animation/LibraryPaths.h"
#include "controls/DirDialog.h"
#include "controls/MiddleServices.h"
#include "exchange/DDSinkDlg.h"
#include "library/DroppedPath.h"
#include "library/LibraryPanes.h"
#include "library/LibrarySectionServices.h"
#include "library/LibraryViewServices.h"
#include "library/StyleRecord.h"
#include "platform/desktop/Clipboard.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"

#include <cstdlib>
#include <cstring>

namespace {

const char16_t kObjectExtension[] = u"obj";

} // namespace

const VsDialogTemplate& ObjectLibraryTemplate()
{
    // The list covers the whole pane; the pane lays it out again at every size.
    static const VsDialogTemplate t{CObjectLibraryDlg::IDD,
                                    DS_CONTROL | DS_SETFONT | WS_CHILD | WS_CLIPCHILDREN,
                                    0,
                                    0,
                                    0,
                                    100,
                                    120,
                                    u"",
                                    nullptr,
                                    0,
                                    {VsListBox(CStyleList::kControlId, 0, 0, 100, 120, CStyleList::kListStyle)}};
    return t;
}

namespace {
// Runs during static initialization; the template is a static inside its function, so it is built
// on that first call whatever the order of the source files.
const VsDialogTemplateRegistration registration(ObjectLibraryTemplate());
} // namespace

// ---- the drop target --------------------------------------------------------------------

DROPEFFECT CSWDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD keyState, CPoint)
{
    if (!accepting) return DROPEFFECT_NONE;
    // Ctrl changes only the effect reported here; OnDrop ignores the effect it is given.
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

BOOL CSWDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point)
{
    if (!accepting || !data) return FALSE;
    // One drop uses up the flag, even a drop that is refused below.
    accepting = 0;
    // Objects are tested before text, so data that offers both counts as objects. The command is
    // posted, so it runs from the message queue after OnDrop has returned.
    if (OffersObjects(data)) {
        // The view reads the objects from its own selection: the drag's data only says "objects".
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kAddToLibraryCommand, 0);
        return TRUE;
    }
    const CString text = DroppedPath(data);
    if (text.IsEmpty()) return FALSE;
    // PtInRect leaves out the right and bottom edges: (106, 27) and (130, 52) hit the spot, (131,
    // 53) misses. Text dropped elsewhere is still taken, with no effect.
    if (owner && CRect(CObjectLibraryDlg::kDeleteSpot).PtInRect(point)) owner->DeleteSelected();
    return TRUE;
}

// ---- the pane ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CObjectLibraryDlg, CDialog)

BEGIN_MESSAGE_MAP(CObjectLibraryDlg, CDialog)
    ON_LBN_SELCHANGE(CStyleList::kControlId, &CObjectLibraryDlg::OnSelChange)
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CObjectLibraryDlg::CObjectLibraryDlg() : CDialog(&ObjectLibraryTemplate(), nullptr) { m_nIDTemplate = IDD; }

CObjectLibraryDlg::~CObjectLibraryDlg() = default;

BOOL CObjectLibraryDlg::CreatePane(CWnd* parent) { return CreateIndirect(&ObjectLibraryTemplate(), parent); }

void CObjectLibraryDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, CStyleList::kControlId, m_list);
}

BOOL CObjectLibraryDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which binds m_list to its window; everything below needs
    // that handle.
    CDialog::OnInitDialog();
    m_list.m_labels = 0;
    SetSection(u"Arrows");
    if (!m_dropTarget.owner) {
        m_dropTarget.owner = this;
        m_dropTarget.Register(this);
    }
    CRect client;
    GetClientRect(&client);
    m_list.MoveWindow(&client);
    // SetSection has already filled the list at its template size, so it is filled again once its
    // size and columns are current.
    m_list.UpdateColumns();
    RefreshList();
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Choosing a section ends any browsing, because a folder left in m_browsedFolder would win in
// RefreshList. The section is written through a reference into the shared service, and this also
// works before the window exists, since RefreshList then returns at once.
void CObjectLibraryDlg::SetSection(const CString& name)
{
    m_sectionName = name;
    m_browsedFolder.Empty();
    GetMiddleServices().librarySection->ObjectLibrarySection() = LibraryFolderName(3) + u"\\" + name;
    RefreshList();
}

// Reads the shared string rather than m_sectionName, so a change made to it elsewhere shows up
// here.
CString CObjectLibraryDlg::GetSection() const { return GetMiddleServices().librarySection->ObjectLibrarySection(); }

void CObjectLibraryDlg::RefreshList()
{
    if (!m_hWnd || !m_list.m_hWnd) return;
    CStringArray items;
    if (!m_browsedFolder.IsEmpty()) {
        ListFolderItems(m_browsedFolder, kObjectExtension, items);
    } else {
        ListLibraryFiles(GetSection(), kObjectExtension, items);
    }
    m_list.m_section = GetSection();
    m_list.Fill(items, FALSE);
}

void CObjectLibraryDlg::OnObjectAdded(const CString&)
{
    if (!m_hWnd) return;
    RefreshList();
    // The argument is not used to find the item: the last row after the refill is taken as the new
    // one.
    m_list.SelectRowOnly(m_list.GetCount() - 1);
}

BOOL CObjectLibraryDlg::SelectItemByName(const CString& fileName) { return m_list.SelectItemByName(fileName); }

void CObjectLibraryDlg::DeleteSelected()
{
    // The row is read before the refill, then used to scroll back to the same place. Both a row
    // and a column are needed to name a cell.
    const int row = m_list.m_hWnd ? m_list.GetCurSel() : -1;
    if (row < 0 || m_list.m_selectedColumn < 0) {
        AfxMessageBox(u"Please select an object in the library first.", MB_OK);
        return;
    }
    RemoveLibraryItem(GetSection(), m_list.GetSelectedPath());
    RefreshList();
    m_list.SetTopIndex(row);
}

void CObjectLibraryDlg::ReinstallObjects()
{
    if (AfxMessageBox(u"Reinstall Factory Objects in this Section?\nUser Added Objects will still be kept.",
                      MB_YESNO) != IDYES)
        return;
    const int row = m_list.m_hWnd ? m_list.GetCurSel() : -1;
    ReinstallLibraryFactoryItems(GetSection(), kObjectExtension);
    RefreshList();
    if (row >= 0) m_list.SetTopIndex(row);
}

BOOL CObjectLibraryDlg::CheckInsertAfter()
{
    if (m_list.GetSelectedPath().IsEmpty()) AfxMessageBox(u"Please select a style first.", MB_OK);
    return FALSE;
}

void CObjectLibraryDlg::BrowseLibraryFolder()
{
    CDirDialog dialog;
    dialog.m_strTitle = u"Browse to Object Library";
    // An empty path must not reach ListFolder, where it would mean listing the section again.
    if (!dialog.DoBrowse() || dialog.m_strPath.IsEmpty()) return;
    ListFolder(dialog.m_strPath);
}

void CObjectLibraryDlg::ListFolder(const CString& folder)
{
    // The shared section stays as it is, so GetSection still names the section of the tab while
    // the folder is listed.
    m_browsedFolder = folder;
    RefreshList();
}

void CObjectLibraryDlg::OnSelChange()
{
    if (m_list.m_selectedColumn < 0 || !m_pView) return;
    const CString path = m_list.GetSelectedPath();
    if (!path.IsEmpty()) m_pView->InsertLibraryObjectFile(path);
}

void CObjectLibraryDlg::OnContextMenu(CWnd*, CPoint point)
{
    ShowLibraryMenu(*this, kObjectMenuId, point);
}

void CObjectLibraryDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A size message can arrive before the list is bound to its window.
    if (!m_list.m_hWnd) return;
    m_list.MoveWindow(0, 0, cx, cy);
    m_list.UpdateColumns();
    RefreshList();
}

void CObjectLibraryDlg::OnDestroy()
{
    // The placement and the drop target both depend on the window, so they are dealt with before
    // the base handler.
    WindowPlacementToProfile(*this, u"ObLib", false);
    m_dropTarget.Revoke();
    CDialog::OnDestroy();
}

void CObjectLibraryDlg::OnClose()
{
    AfxGetAppProfile().WriteProfileInt(u"ObLib", u"Status", 0);
    CWnd::OnClose();
}

BOOL CObjectLibraryDlg::PreTranslateMessage(MSG* msg)
{
    // The view gets the first look at each message; one it handles goes no further.
    if (m_pView) {
        BOOL result = FALSE;
        if (m_pView->TranslatePaneKey(result, msg)) return result;
    }
    if (msg->hwnd == m_list.m_hWnd || ::IsChild(m_list.m_hWnd, msg->hwnd)) {
        // Mouse positions are relative to the window that got the message, so press and move are
        // both turned into screen points before they are compared.
        CPoint screen(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        if (msg->message == WM_LBUTTONDOWN) {
            ::ClientToScreen(msg->hwnd, &screen);
            // The list has not handled this press yet, so the path armed is that of the item
            // selected before it: one click selects, a later press can drag.
            ArmDrag(screen);
        } else if (msg->message == WM_MOUSEMOVE && m_dragArmed && (msg->wParam & MK_LBUTTON)) {
            ::ClientToScreen(msg->hwnd, &screen);
            if (DragOutIfMoved(screen)) return TRUE;
        } else if (msg->message == WM_LBUTTONUP) {
            m_dragArmed = false;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CObjectLibraryDlg::ArmDrag(CPoint screenPoint)
{
    // Disarming first keeps a press without a usable file from reusing the path of an earlier one.
    m_dragArmed = false;
    const CString path = m_list.GetSelectedPath();
    if (path.IsEmpty() || !VsFileExists(path)) return;
    m_dragArmed = true;
    m_dragStart = screenPoint;
    m_dragPath = path;
}

bool CObjectLibraryDlg::DragOutIfMoved(CPoint screenPoint)
{
    // Passing the limit on one axis is enough: from a press at (100, 100), (105, 95) does not
    // start a drag but (106, 100) does.
    if (std::abs(screenPoint.x - m_dragStart.x) <= kDragDistance &&
        std::abs(screenPoint.y - m_dragStart.y) <= kDragDistance)
        return false;
    m_dragArmed = false;
    // The drag runs its own mouse loop and takes the button release, so the list is told to give
    // up its click beforehand.
    m_list.CancelClick();
    DragOut(m_dragPath);
    return true;
}

void CObjectLibraryDlg::DragOut(const CString& path)
{
    // The path travels as text (UTF-8 to other programs) and as a file, so a
    // file manager takes the item and the pane's own drop spot still reads it.
    const size_t bytes = (size_t(path.GetLength()) + 1) * sizeof(char16_t);
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!text) return;
    std::memcpy(GlobalLock(text), path.GetString(), bytes);
    GlobalUnlock(text);
    m_dragSource.Empty();
    // The data source takes ownership of the handle, so it is not freed here; Empty releases it
    // once DoDragDrop has returned.
    m_dragSource.CacheGlobalData(CF_UNICODETEXT, text);
    if (HGLOBAL file = CreateDropFilesHandle(path)) m_dragSource.CacheGlobalData(CF_HDROP, file);
    m_dragSource.DoDragDrop(DROPEFFECT_MOVE);
    m_dragSource.Empty();
}
