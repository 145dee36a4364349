#pragma once
// The command bars of a frame: the menu bar, the tool bars with their dock
// rows (in a kit frame the main window's bar areas, where the user moves,
// floats and docks them), the image manager that keeps one icon per command, pop-up bars for
// context menus, the keyboard shortcuts the user customises and the bars'
// saved state. While bars are built the frame is asked for special controls
// (KIT_CREATECONTROL, message 0x2861) and told of each control made
// (KIT_CONTROLCREATED, message 0x285E).

#include "platform/framework/String.h"
#include "platform/uikit/KitCommandBar.h"
#include "platform/windowing/Accelerators.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CFrameWnd;
class CWnd;

inline constexpr UINT WM_KIT_CREATECONTROL = 0x2861;
inline constexpr UINT WM_KIT_CONTROLCREATED = 0x285E;
// WM_NOTIFY code (routed through the frame's command route with the control's
// id) when the user chose an entry of a combo box control.
inline constexpr UINT KITN_EXECUTE = 0x0F00;

// Sent with lParam pointing here before a control is made. The frame may set
// pControl to a control of its own making (the kit takes it) and answer TRUE.
struct KIT_CREATECONTROL {
    CKitCommandBar* pCommandBar = nullptr;
    UINT nID = 0;             // the command; 0 for a pop-up entry of a menu
    CString strCaption;       // a pop-up entry's caption (without '&')
    bool bPopup = false;
    int nIndex = 0;           // place in the bar
    std::unique_ptr<CKitControl> pControl;
};

// Sent with lParam pointing here after a control was made; the frame may change it.
struct KIT_CONTROLCREATED {
    CKitCommandBar* pCommandBar = nullptr;
    CKitControl* pControl = nullptr;
};

// The notification of KITN_EXECUTE.
struct NMKITCONTROL {
    NMHDR hdr;
    CKitControl* pControl;
};

// Icons per command, from tool-bar resources (their strips) or bitmaps.
class CKitImageManager {
public:
    // The commands of the tool-bar resource get the pictures of its strip.
    BOOL SetIcons(UINT toolBarId);
    // The pictures of the bitmap (width x height each, left to right) for the
    // commands in order; pixels of the transparent colour are left out.
    BOOL SetIcons(UINT bitmapId, const UINT* commands, int count, int width, int height, COLORREF transparent);
    // B, G, R, A pixels of the command's icon; null when it has none.
    const std::vector<BYTE>* GetIcon(UINT command, CSize* size = nullptr) const;
    int GetIconCount() const { return static_cast<int>(m_icons.size()); }

private:
    struct Icon {
        CSize size;
        std::vector<BYTE> pixels;
    };
    std::map<UINT, Icon> m_icons;
};

class CKitCommandBars {
public:
    explicit CKitCommandBars(CFrameWnd* frame);
    ~CKitCommandBars();
    CKitCommandBars(const CKitCommandBars&) = delete;
    CKitCommandBars& operator=(const CKitCommandBars&) = delete;

    CFrameWnd* GetSite() const { return m_frame; }
    CKitImageManager* GetImageManager() { return &m_images; }
    const CKitImageManager* GetImageManager() const { return &m_images; }

    // The menu bar from a menu resource: one pop-up control per top-level
    // item. The frame's own menu is taken away.
    CKitCommandBar* SetMenu(const CString& title, UINT menuId);
    CKitCommandBar* GetMenuBar() const { return m_menuBar; }
    // The menu of the menu bar that is open (its place on the bar); -1 for none.
    int GetOpenMenuIndex() const;
    // The frame's answer for a pop-up entry inside the menu, by its caption; null for none.
    CKitControl* FindMenuPopup(const CString& caption) const;
    // The menu the menu bar shows (its pop-ups are what the controls open).
    HMENU GetMenuHandle() const { return m_menu; }
    // A tool bar from its resource, docked at position (kitBarTop ... kitBarRight).
    CKitCommandBar* Add(const CString& title, int position, UINT toolBarId);
    int GetCount() const { return static_cast<int>(m_bars.size()); }
    CKitCommandBar* GetAt(int index) const;
    CKitCommandBar* GetToolBar(UINT barId) const;
    // The first control of the command on any bar (menu bar pop-ups included).
    CKitControl* FindControl(int type, UINT id) const;

    // A pop-up bar loaded from a tool-bar resource, laid out in columns, for
    // a pop-up control to open (fly-outs); owned by the caller.
    std::unique_ptr<CKitCommandBar> CreatePopupToolBar(UINT toolBarId, const CString& title, int columns,
                                                       int width = 0);
    // The frame's lay out of its bars.
    void RecalcFrameLayout();
    // Docks bar in the row that rect's edge lies in, ordered by rect's
    // position along the row (rect in the frame's client coordinates).
    void DockCommandBar(CKitCommandBar* bar, const CRect& rect, int position);
    // The bar's rectangle in the frame's client coordinates.
    CRect GetBarRect(CKitCommandBar* bar) const;

    // Context menus: shows the pop-up menu as a pop-up bar at the screen
    // point for owner. The chosen command (0 for none) is returned; unless
    // TPM_RETURNCMD or TPM_NONOTIFY is in flags it is also sent to owner.
    static UINT TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner);

    // Print preview: the bars that are visible hide and come back after.
    void OnSetPreviewMode(BOOL preview);

    // Keyboard shortcuts -----------------------------------------------------------
    // The frame's accelerator table is the default set; the kit keeps its own copy.
    void InitShortcuts();
    const std::vector<ACCEL>& GetShortcuts() const { return m_shortcuts; }
    // Adds the key to the command, taking it from any command that had it.
    BOOL AssignShortcut(UINT command, BYTE fVirt, WORD key);
    // Removes one key of the command; FALSE when it had no such key.
    BOOL RemoveShortcut(UINT command, BYTE fVirt, WORD key);
    void ResetShortcuts();
    // The readable text of a key ("Ctrl+Shift+F5").
    static CString ShortcutText(const ACCEL& accel);
    // The keys of a command as text, ", " between them.
    CString GetShortcutsOf(UINT command) const;
    // A menu item's caption ("&Copy\tCtrl+C") as the menu shows it: the key
    // after the tab is the menu's own while the command keeps its default
    // keys, else the key the user gave it last (none once all are removed).
    CString MenuItemCaption(UINT command, const CString& caption) const;
    // Saves under the state name (section "<name>", value "Shortcuts"); a
    // stored set that is damaged is ignored and the defaults stay.
    void SaveShortcuts(LPCTSTR stateName) const;
    BOOL LoadShortcuts(LPCTSTR stateName);

    // Options of the customise dialog: tips on the bars' controls, and the
    // command's keys in those tips.
    BOOL GetShowTips() const { return m_showTips; }
    void SetShowTips(BOOL show) { m_showTips = show ? TRUE : FALSE; }
    BOOL GetShowShortcutsInTips() const { return m_tipShortcuts; }
    void SetShowShortcutsInTips(BOOL show) { m_tipShortcuts = show ? TRUE : FALSE; }
    // The tip of a command: its string's text after the line break, with its keys when asked.
    CString GetTipText(UINT id) const;

    // Bar state: which bars are visible, where they dock. A damaged state is ignored.
    void SaveBarState(LPCTSTR stateName) const;
    BOOL LoadBarState(LPCTSTR stateName);

    // Re-applies the interface theme: bars laid out anew and repainted.
    void RedrawCommandBars();

    // Answers of the create-control and control-created requests, called by bars while loading.
    std::unique_ptr<CKitControl> RequestControl(CKitCommandBar* bar, UINT id, const CString& caption, bool popup,
                                                int index, int defaultType);
    void AnnounceControl(CKitCommandBar* bar, CKitControl* control);

private:
    void ApplyShortcuts();
    CKitCommandBar* NewBar(const CString& title, int position, UINT barId, bool menuBar = false);
    // Rows and orders from where the frame shows its bars, and back.
    void ReadPlaces();
    void ApplyPlaces();
    int NextRow(int position) const;

    CFrameWnd* m_frame;
    CKitImageManager m_images;
    std::vector<std::unique_ptr<CKitCommandBar>> m_bars;
    CKitCommandBar* m_menuBar = nullptr;
    HMENU m_menu = nullptr;
    std::vector<std::unique_ptr<CKitControl>> m_menuPopups;
    std::vector<ACCEL> m_defaultShortcuts;
    std::vector<ACCEL> m_shortcuts;
    HACCEL m_table = nullptr;
    std::vector<CKitCommandBar*> m_hiddenForPreview;
    bool m_inPreview = false;
    BOOL m_showTips = TRUE;
    BOOL m_tipShortcuts = FALSE;
};
