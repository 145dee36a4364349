#pragma once
// CDDSinkDlg: the "Drag and Drop Tray", a small tool window above all
// others. Pressing its drag icon and moving the mouse a few pixels makes the
// active canvas view write the drawing, the selection or the capture as a
// file of the chosen format, which is then dragged out as a file drop that
// any program taking dropped files accepts.

#include "platform/desktop/DragDrop.h"
#include "platform/framework/GlobalMemory.h"
#include "platform/windowing/Windowing.h"

#include <functional>

class IDragOutServices;

// The file list block of one path (offset 20, wide names, the path, then two
// zero characters); null when the memory cannot be had. The wide form keeps
// any file name whatever the locale.
HGLOBAL CreateDropFilesHandle(const CString& path);

class CDDSinkDlg : public CDialog {
public:
    enum : UINT {
        IDD = 731,
        IDC_PNG = 1055,
        IDC_SVG = 1056,
        IDC_AI = 1057,
        IDC_VECTOR_AI = 1058,
        IDC_CAPTURE_PNG = 1255,
        IDC_ICON_REST = 1256,
        IDC_ICON_CONTENT = 1257,
        IDC_ICON_EMPTY = 1258,
        IDB_REST = 732,
        IDB_CONTENT = 23337,
        IDB_EMPTY = 23338,
    };
    // Presses left of this client x (pixels) miss the drag icon.
    static constexpr int kIconLeft = 117;
    // Pixels the mouse moves after the press before the drag starts.
    static constexpr int kDragThreshold = 3;

    explicit CDDSinkDlg(CWnd* parent = nullptr);
    ~CDDSinkDlg() override;

    BOOL Create(CWnd* parent);
    void ShowFormatButtons();
    // Binds the tray to the view that showed it; a closed view is never used.
    void BindView(IDragOutServices* view);
    IDragOutServices* BoundView() const;

    // The main frame's active canvas view; tests put their own in its place.
    using ActiveViewSource = std::function<IDragOutServices*()>;
    static void SetActiveViewSource(ActiveViewSource source);
    static IDragOutServices* ActiveView();
    // Runs the file drag of the data source; tests look at the data instead.
    using DragRunner = std::function<DROPEFFECT(COleDataSource&)>;
    static void SetDragRunner(DragRunner runner);

    // The tray of the main frame: shown (made the first time) for the view.
    static void ShowFor(IDragOutServices& view, BOOL editMode);
    // The main frame's tray, null before the first showing.
    static CDDSinkDlg* Current();
    // Destroys the main frame's tray as the frame goes.
    static void DestroyCurrent();

    int m_nFormat = 0;
    int m_bArmed = 0;
    int m_bEditModeShown = 1;
    CPoint m_ptPress{0, 0};
    COleDataSource m_dataSource;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void SyncEditMode(IDragOutServices* view);
    void ShowIcon(UINT id);

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnFormatClicked();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    HWND m_boundView = nullptr;
    // The icons' pictures; the controls show them, the tray owns them.
    CBitmap m_pictures[3];
};
