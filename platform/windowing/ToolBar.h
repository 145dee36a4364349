#pragma once
// CToolBar: a control bar with a row of command buttons whose pictures come
// from a tool-bar resource (16 x 15 pictures by default, magenta transparent).
// Buttons send their commands to the bar's owner; in idle time they take their
// states from the owner's command route.

#include "platform/framework/String.h"
#include "platform/windowing/CmdUI.h"
#include "platform/windowing/ControlBar.h"
#include "platform/windowing/ImageList.h"

#include <vector>

// Tool-bar control styles and button styles and states.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
inline constexpr UINT TBSTATE_CHECKED = 0x01;
inline constexpr UINT TBSTATE_PRESSED = 0x02;
inline constexpr UINT TBSTATE_ENABLED = 0x04;
inline constexpr UINT TBSTATE_HIDDEN = 0x08;
inline constexpr UINT TBSTATE_INDETERMINATE = 0x10;
inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;
inline constexpr UINT TBBS_GROUP = 0x0004;
inline constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
// The state bits in the high word of a button's style.
inline constexpr UINT TBBS_CHECKED = TBSTATE_CHECKED << 16;
inline constexpr UINT TBBS_PRESSED = TBSTATE_PRESSED << 16;
inline constexpr UINT TBBS_DISABLED = TBSTATE_ENABLED << 16;  // set when the button is NOT enabled
inline constexpr UINT TBBS_HIDDEN = TBSTATE_HIDDEN << 16;
inline constexpr UINT TBBS_INDETERMINATE = TBSTATE_INDETERMINATE << 16;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    // The buttons and the picture strip of a tool-bar resource.
    BOOL LoadToolBar(UINT resourceId);
    BOOL LoadToolBar(LPCTSTR name);
    // Pictures of the bitmap resource, one per button (magenta is transparent).
    BOOL LoadBitmap(UINT resourceId);
    // ids may hold ID_SEPARATOR (0); buttons take pictures in order.
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT nID) const;
    void GetItemRect(int index, LPRECT rect) const;
    // Style in the low word, TBSTATE bits (as TBBS_ values) in the high word.
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT& nID, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT nID, UINT style, int image);
    BOOL IsButtonEnabled(int index) const;
    BOOL IsButtonChecked(int index) const;
    // The button under a client point; -1 for none.
    int HitTest(POINT point) const;
    // The text after the line break of the button's string, or what the owner answers to TTN_NEEDTEXT.
    CString GetButtonTip(int index) const;
    CImageList& GetImageList() { return m_images; }
    CSize GetButtonSize() const { return m_sizeButton; }

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The update of every button with target deciding; any command target will do (a dialog).
    void UpdateButtons(CCmdTarget* target, BOOL disableIfNoHandler);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    // Button places after a change of buttons, size or orientation.
    void Layout();

private:
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;
        UINT state = TBSTATE_ENABLED;
        int image = -1;
        CRect rect;
    };
    std::vector<Button> m_buttons;
    CImageList m_images;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    DWORD m_ctrlStyle = 0;
    int m_pressed = -1;
    int m_hot = -1;
    bool m_tracking = false;
    friend class CToolCmdUI;
};

// The state of one tool-bar button for update handlers.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(LPCTSTR) override {}
};
