#pragma once
// Command bars of the UI kit: a bar is a row (or, as a pop-up, a grid) of
// controls: buttons, pop-ups that open a bar or a menu, split buttons (the
// button runs its command, the arrow opens the pop-up), drop-down lists and
// labels. A bar is the toolkit's tool bar of tool buttons (the menu bar its
// menu bar): in a kit frame it docks on the frame's edges, moves, floats and
// docks again, and shows what does not fit behind an extension button. A
// pop-up bar opens as a tool palette that closes on Escape or a click
// outside. Bars take their controls' states from the command route in idle
// time and send a control's command to the frame that owns the bars.

#include "platform/framework/String.h"
#include "platform/windowing/ControlBar.h"

#include <functional>
#include <memory>
#include <vector>

class CKitCommandBar;
class CKitCommandBars;
class CMenu;
class QAction;
class QMenu;
class QToolBar;
class QWidget;

// Control types. 4 is the split button with a pop-up, as callers store it.
inline constexpr int kitControlButton = 1;
inline constexpr int kitControlPopup = 2;
inline constexpr int kitControlButtonPopup = 3;
inline constexpr int kitControlSplitButtonPopup = 4;
inline constexpr int kitControlComboBox = 5;
inline constexpr int kitControlLabel = 6;

// Combo styles.
inline constexpr int kitComboDropDownList = 0;
inline constexpr int kitComboDropDown = 1;

class CKitControl {
public:
    CKitControl(int type, UINT id, const CString& caption = CString());
    ~CKitControl();
    CKitControl(const CKitControl&) = delete;
    CKitControl& operator=(const CKitControl&) = delete;

    int GetType() const { return m_type; }
    void SetType(int type);
    UINT GetID() const { return m_id; }
    void SetID(UINT id) { m_id = id; }
    const CString& GetCaption() const { return m_caption; }
    void SetCaption(const CString& caption);
    CKitCommandBar* GetParent() const { return m_parent; }

    BOOL GetEnabled() const { return m_enabled; }
    void SetEnabled(BOOL enabled);
    BOOL GetChecked() const { return m_checked; }
    void SetChecked(BOOL checked);
    BOOL IsHidden() const { return m_hidden; }
    // A separator line before the control.
    BOOL GetBeginGroup() const { return m_beginGroup; }
    // The command whose icon the control shows (its own command unless set).
    UINT GetIconId() const { return m_iconId ? m_iconId : m_id; }
    void SetIconId(UINT id);

    // A fixed width in pixels; 0 for the natural width.
    int GetWidth() const { return m_width; }
    void SetWidth(int width);
    // Where the control sits in its bar (client coordinates).
    CRect GetRect() const;

    // Pop-ups: the bar the control opens (owned), or the menu it shows.
    CKitCommandBar* GetCommandBar() const { return m_popupBar.get(); }
    void SetCommandBar(std::unique_ptr<CKitCommandBar> bar);
    HMENU GetMenu() const { return m_menu; }
    void SetMenu(HMENU menu) { m_menu = menu; }

    // Combo boxes.
    void SetDropDownStyle(int style) { m_comboStyle = style; }
    int GetDropDownStyle() const { return m_comboStyle; }
    int AddString(const CString& text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CString GetListText(int index) const;
    int GetCurSel() const { return m_curSel; }
    void SetCurSel(int index);
    // The text shown: the selected entry, or what was set for an edit combo.
    CString GetEditText() const;
    void SetEditText(const CString& text);

    // Runs the control as a click would: the command for buttons, the pop-up for pop-ups.
    void Execute();

    // The toolkit's widget that shows the control; null while it has none.
    // Behind the bar's extension button for want of room in the row.
    BOOL IsOverflowed() const { return m_overflowed; }
    QWidget* GetWidget() const { return m_widget; }

private:
    friend class CKitCommandBar;
    void Changed(bool layout);

    int m_type;
    UINT m_id;
    CString m_caption;
    CKitCommandBar* m_parent = nullptr;
    BOOL m_enabled = TRUE;
    BOOL m_checked = FALSE;
    BOOL m_hidden = FALSE;
    BOOL m_beginGroup = FALSE;
    UINT m_iconId = 0;
    int m_width = 0;
    CRect m_rect;
    std::unique_ptr<CKitCommandBar> m_popupBar;
    HMENU m_menu = nullptr;
    int m_comboStyle = kitComboDropDownList;
    std::vector<CString> m_entries;
    int m_curSel = -1;
    CString m_editText;
    QAction* m_action = nullptr;
    QAction* m_separator = nullptr;
    QWidget* m_widget = nullptr;
    // Behind the bar's extension button: the row had no room for it.
    bool m_overflowed = false;
};

// Where a bar docks: the kit's position codes.
inline constexpr int kitBarTop = 0;
inline constexpr int kitBarBottom = 1;
inline constexpr int kitBarLeft = 2;
inline constexpr int kitBarRight = 3;
inline constexpr int kitBarFloating = 4;
inline constexpr int kitBarPopup = 5;

class CKitCommandBar : public CControlBar {
    DECLARE_DYNAMIC(CKitCommandBar)
public:
    CKitCommandBar();
    ~CKitCommandBar() override;

    // A bar as a child of parent (a frame or a dialog); its commands go to parent.
    BOOL CreateBar(CWnd* parent, UINT barId, DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CBRS_TOOLTIPS,
                   UINT windowId = AFX_IDW_TOOLBAR);
    BOOL IsMenuBar() const { return m_isMenuBar; }
    // The buttons of a tool-bar resource; when bars is given each control is
    // asked for and announced to the frame (the create-control and
    // control-created requests).
    BOOL LoadToolBar(UINT resourceId, CKitCommandBars* bars = nullptr);

    UINT GetBarID() const { return m_barId; }
    const CString& GetTitle() const { return m_title; }
    void SetTitle(const CString& title) { m_title = title; }
    int GetPosition() const { return m_position; }

    // Controls ----------------------------------------------------------------------
    int GetControlCount() const { return static_cast<int>(m_controls.size()); }
    CKitControl* GetControl(int index) const;
    // The first control of that command; null for none.
    CKitControl* FindControl(UINT id) const;
    CKitControl* AddControl(int type, UINT id, const CString& caption = CString(), int before = -1);
    // Takes a control the caller made (a frame's answer to a create-control request).
    CKitControl* InsertControl(std::unique_ptr<CKitControl> control, int before = -1);
    // Index of the control that is the nth button (labels and combos not counted); -1 when past the end.
    int ButtonToIndex(int button) const;

    // The kit's hidden flag: a bar hidden by the program stays hidden until cleared.
    void SetVisible(BOOL visible);
    BOOL IsBarVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
    // Floating in a window of its own (dragged off the frame's edges).
    BOOL IsFloating() const;
    // Button size (icon plus its margins); scaled by the caller.
    void SetButtonSize(CSize size);
    CSize GetButtonSize() const { return m_buttonSize; }
    // Pop-up bars lay their buttons out in columns.
    void SetColumns(int columns) { m_columns = columns; }
    int GetColumns() const { return m_columns; }
    // A fixed width of the whole bar (pop-up bars); 0 for the natural width.
    void SetBarWidth(int width) { m_barWidth = width; }
    int GetBarWidth() const { return m_barWidth; }

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    // The room the toolkit's bar takes to show every control in one row,
    // with its own margins, spacing and separators; an empty size while the
    // bar has no toolkit widget. A window that holds the bar alone is sized
    // to it, or the controls that do not fit go behind the extension button.
    CSize GetRowSize() const;
    // Lays the controls out in rows no longer than length (LM_HORZ) and
    // answers the size; LM_COMMIT keeps the places. A bar outside the main
    // window keeps one row and answers at most length across.
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The update of every control with any command target deciding (a dialog).
    void UpdateControls(CCmdTarget* target, BOOL disableIfNoHandler);
    // The control under a client point; -1 for none.
    int HitTest(POINT point) const;
    // The text after the line break of the command's string.
    static CString CommandTip(UINT id);

    // Shows the pop-up bar as a palette below (or beside) the screen
    // rectangle and runs it until a command is chosen or it is dismissed
    // (Escape, a click outside); the command, 0 for none. Beside is for bars
    // standing upright.
    UINT TrackPopup(CWnd* owner, const CRect& anchor, BOOL beside = FALSE);
    // Whether a palette is open, and where on the screen.
    static BOOL IsPaletteOpen();
    static CRect GetOpenPaletteRect();

    CKitCommandBars* m_pCommandBars = nullptr;

protected:
    friend class CKitControl;
    friend class CKitCommandBars;
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void Layout(int length, bool horz);
    int NaturalWidth(const CKitControl& control, bool horz) const;
    // Sends the command to the owner, as a click does.
    void RunCommand(UINT id);
    // Opens a control's pop-up (bar or menu) under it.
    void OpenPopup(CKitControl& control);
    void ChooseComboEntry(CKitControl& control);
    void NotifyComboChoice(CKitControl& control);
    // The toolkit's widgets: all made anew after the controls changed, or one brought up to date.
    void Rebuild();
    void SyncControl(CKitControl& control);
    void MakeControlWidget(CKitControl& control);
    // In a kit frame: placed in the frame's bar areas.
    void HostInFrame();
    // A bar outside the main window shows one row of the toolkit's bar: what
    // does not fit goes, in order, behind an extension button of its own (a
    // label with the control after it). The bar's toolkit widget when this
    // one is such a bar.
    QToolBar* OverflowingBar() const;
    void MakeExtension();
    void FitRow();
    void FillOverflowMenu(QMenu* menu);
    void ShowControlAction(CKitControl& control);
    // The pop-up bar as a palette of tool buttons in a pop-up window, shown
    // by the pop-up helper; chosen hears the command clicked. It deletes
    // itself when it closes.
    QWidget* MakePalette(CWnd* owner, std::function<void(UINT)> chosen);

    UINT m_barId = 0;
    CString m_title;
    int m_position = kitBarTop;
    // The dock row of the bar on its side and its order in the row.
    int m_row = 0;
    int m_rowOrder = 0;
    std::vector<std::unique_ptr<CKitControl>> m_controls;
    CSize m_buttonSize{23, 22};
    int m_columns = 0;
    int m_barWidth = 0;
    bool m_isMenuBar = false;
    // Set while many controls come at once; the widgets are made after.
    bool m_loading = false;
    // In a kit frame's bar areas: the frame's layout leaves it alone.
    bool m_hosted = false;
    QAction* m_extension = nullptr;
    bool m_fitting = false;
};
