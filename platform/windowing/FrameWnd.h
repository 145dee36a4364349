#pragma once
// CFrameWnd: a window with a title, a menu, accelerators, control bars and a
// view in its client area. LoadFrame makes it from one resource id: the first
// part of the string resource is its title, the menu, accelerator table and
// icon of the same id come with it. Commands go to the active view (which
// hands them to its document), then to the frame, then to the application.

#include "platform/windowing/Accelerators.h"
#include "platform/windowing/Wnd.h"

class CCmdUI;
class CMenu;
class CDocTemplate;
class CDocument;
class CView;

// Frame styles.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
inline constexpr DWORD FWS_SNAPTOBARS = 0x00002000;
inline constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE;

// Standard command ids.
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_FILE_MRU_FIRST = 0xE110;
inline constexpr UINT ID_FILE_MRU_LAST = 0xE11F;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_SEPARATOR = 0;

// What the frame's creation hands on to the view it makes.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// The layout request control bars answer (WM_SIZEPARENT): each takes its
// room from rect; hDWP null asks without moving anything.
struct AFX_SIZEPARENTPARAMS {
    void* hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    BOOL IsFrameWnd() const override { return TRUE; }
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCTSTR menuName = nullptr,
                        DWORD exStyle = 0, CCreateContext* context = nullptr);
    // Title from string nIDResource (up to the first line break), the menu,
    // accelerators and icon of the same id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL LoadAccelTable(LPCTSTR name);

    // Views and documents.
    virtual CView* GetActiveView() const;
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: an MDI frame answers its active child.
    virtual CFrameWnd* GetActiveFrame();
    CWnd* CreateView(CCreateContext* context, UINT nID = AFX_IDW_PANE_FIRST);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    // Shows the frame (-1: as it was, restoring a minimised one) and brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);

    // Layout of the control bars and the view.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Title.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR docName);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR title) { m_strTitle = title ? title : u""; }
    // Window count shown after the document's title (":2") when a document has several.
    int m_nWindow = -1;

    // Status line.
    virtual void SetMessageText(LPCTSTR text);
    void SetMessageText(UINT nID);
    CString GetMessageText() const { return m_strMessage; }
    // The bar that shows the status line: the child with AFX_IDW_STATUS_BAR.
    virtual CWnd* GetMessageBar();

    // The table of the active document, else the frame's own.
    virtual HACCEL GetDefaultAccelerator();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;
    // Items without an update handler are disabled when no handler takes their command.
    BOOL m_bAutoMenuEnable = TRUE;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    // Key messages that match the default accelerator table become commands sent to target.
    BOOL TranslateFrameAccelerators(MSG* msg, HWND target);
    // The document's title with the window number when the document has several windows.
    CString NumberedTitle(const CString& docTitle) const;
    // Gives every item of the pop-up its state from the command route.
    void UpdateMenuItems(CMenu* popup);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    CString m_strMessage;
    CView* m_pViewActive = nullptr;
    bool m_bOwnsMenu = false;

private:
    friend class CView;
    // A view going away stops being the active one.
    void ForgetView(CView* view);
};

#define ON_WM_INITMENUPOPUP()                                                                                   \
    VS_MESSAGE_ENTRY(WM_INITMENUPOPUP, vsThis->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(vsCall.wParam)), \
                                                               LOWORD(vsCall.lParam), HIWORD(vsCall.lParam)))
#define ON_WM_MENUSELECT() \
    VS_MESSAGE_ENTRY(WM_MENUSELECT, vsThis->OnMenuSelect(LOWORD(vsCall.wParam), HIWORD(vsCall.wParam), reinterpret_cast<HMENU>(vsCall.lParam)))
