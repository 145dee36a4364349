#pragma once
// CObjectLibraryDlg: the object library pane, a child of the styles pane
// that shows it for the tabs "Arrows", "Objects" and "Misc". Its grid lists
// the ".obj" items of one section; a click inserts the item's objects into
// the drawing through the canvas view; an item dragged out carries its path
// (as text and as a file), and objects dropped on the pane are added to the
// library by the view's "Add to Library". Adding, replacing and deleting are
// the view's commands; the pane lists, selects and asks.

#include "library/LibraryPanes.h"
#include "library/StyleList.h"
#include "platform/desktop/DragDrop.h"
#include "platform/windowing/Windowing.h"

class CObjectLibraryDlg;
class ILibraryViewServices;

// Canvas objects dropped on the pane are added to the library; a text (an
// item dragged out of the pane) dropped on the delete spot deletes the
// selected item.
class CSWDropTarget : public CLibraryDropTarget {
public:
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

    CObjectLibraryDlg* owner = nullptr;
};

class CObjectLibraryDlg : public CDialog {
    DECLARE_DYNAMIC(CObjectLibraryDlg)
public:
    enum { IDD = 315 };
    // A text dropped on this spot of the client area deletes the selected item.
    static constexpr RECT kDeleteSpot{106, 27, 131, 53};
    // The pointer leaves this many pixels around the press before an item drags out.
    static constexpr int kDragDistance = 5;

    CObjectLibraryDlg();
    ~CObjectLibraryDlg() override;

    BOOL CreatePane(CWnd* parent);
    // "Arrows", "User" or "Misc": the section becomes Objects\ + name.
    void SetSection(const CString& name);
    void SetView(ILibraryViewServices* view) { m_pView = view; }
    ILibraryViewServices* GetView() const { return m_pView; }
    // The current section, "Objects\\Arrows" and so on.
    CString GetSection() const;
    const CString& GetSectionName() const { return m_sectionName; }
    void RefreshList();
    CString GetSelectedPath() const { return m_list.GetSelectedPath(); }
    void OnObjectAdded(const CString& unused);
    // Selects the item with that file name; FALSE when the list has none.
    BOOL SelectItemByName(const CString& fileName);
    void DeleteSelected();
    void ReinstallObjects();
    // "Insert After Objects": nothing can be inserted, so the check always
    // fails (with a message when no item is selected).
    BOOL CheckInsertAfter();
    // "Browse to Object Library": the chosen folder's items are listed until
    // a tab is chosen again.
    void BrowseLibraryFolder();
    // Lists a folder of the user's choice in place of the section.
    void ListFolder(const CString& folder);
    const CString& GetBrowsedFolder() const { return m_browsedFolder; }

    CStyleList m_list;
    CString m_sectionName;
    ILibraryViewServices* m_pView = nullptr;
    COleDataSource m_dragSource;
    CSWDropTarget m_dropTarget;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSelChange();
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // Drag-out: armed by a press on the list while a cell was selected.
    void ArmDrag(CPoint screenPoint);
    bool DragOutIfMoved(CPoint screenPoint);
    void DragOut(const CString& path);

    CString m_browsedFolder;
    bool m_dragArmed = false;
    CPoint m_dragStart{0, 0};
    CString m_dragPath;
};

// The template of the pane (dialog 315), also for the template renderer.
const VsDialogTemplate& ObjectLibraryTemplate();
