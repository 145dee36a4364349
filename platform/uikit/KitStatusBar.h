#pragma once
// The kit's status bar: panes of text along the bottom of a frame (the
// toolkit's status bar, the main window's own in a kit frame). Pane 0 shows
// the frame's message text (command prompts while a menu is open); indicator
// panes show their string while their key lock is on; every pane takes its
// state from the command route in idle time.

#include "platform/framework/String.h"
#include "platform/windowing/ControlBar.h"

#include <vector>

class QLabel;
class QWidget;

// Pane styles.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_OWNERDRAW = 0x1000;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

// Indicator ids of the three lock keys.
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;

class CKitStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CKitStatusBar)
public:
    CKitStatusBar();
    ~CKitStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // ids: ID_SEPARATOR (0) for a text pane, else an indicator whose string names its text.
    BOOL SetIndicators(const UINT* ids, int count);
    // Adds a pane with the id at index (-1: at the end).
    BOOL AddIndicator(UINT nID, int index = -1);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nID) const;
    UINT GetItemID(int index) const;
    void GetPaneInfo(int index, UINT& nID, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT nID, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    void SetPaneWidth(int index, int width);
    int GetPaneWidth(int index) const;
    BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    // Whether the pane is on the bar for a person to read.
    BOOL IsPaneShown(int index) const;
    // Sizes the pane to its text in the bar's font.
    void FitPaneToText(int index);

    // While a menu is open pane 0 takes the whole bar for the prompts; after
    // it closes the pane is exactly as before.
    void BeginMenuPrompts();
    void EndMenuPrompts();
    BOOL InMenuPrompts() const { return m_savedWidth != -1; }

    // Bytes of physical memory available to programs now.
    static unsigned long long GetAvailablePhysicalMemory();

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void Layout();
    QLabel* LabelOf(int index) const;
    void ShowPaneText(int index);

private:
    struct Pane {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;
        CString text;
        CRect rect;
    };
    std::vector<Pane> m_panes;
    // The toolkit's label of each pane.
    std::vector<QWidget*> m_labels;
    bool m_hosted = false;
    // Pane 0 as it was before a menu opened; width -1 when nothing is saved.
    UINT m_savedId = 0;
    UINT m_savedStyle = 0;
    int m_savedWidth = -1;
    friend class CKitStatusCmdUI;
};
