#pragma once
// "General Settings": project textures, the default document size, backup
// minutes, undo levels, padding, freeform resizing and pressure. The opener
// fills and stores every value but one: the number of fonts the font lists
// enumerate ("Settings"/"maxFont"), which the dialog reads and writes itself.

#include "platform/windowing/Windowing.h"

class CGenSettingsDlg : public CDialog {
public:
    enum : UINT {
        IDD = 171,
        IDC_ALWAYS_SAVE_TEXTURES = 1063,
        IDC_SAVE_PROJECT_TEXTURES = 1013,
        IDC_DEFAULT_WIDTH = 1041,
        IDC_DEFAULT_HEIGHT = 1042,
        IDC_BACKUP_MINUTES = 1030,
        IDC_UNDO_LEVELS = 1082,
        IDC_PRESSURE = 1109,
        IDC_INSTALLED = 1110,
        IDC_FREEFORM = 1171,
        IDC_PADDING = 1174,
        IDC_MAX_FONTS = 1031,
        IDC_RESET_TOOLBARS = 1185,
        IDC_SKINS = 1023,
        IDC_UNUSED = 1028,
    };
    // The largest default document, and the fewest fonts worth listing.
    static constexpr UINT kMaxDefaultWidth = 1800;
    static constexpr UINT kMaxDefaultHeight = 1500;
    static constexpr UINT kMinFonts = 10;

    explicit CGenSettingsDlg(CWnd* parent = nullptr);

    // What "Installed:" shows: the version and the program's folder.
    static CString InstalledText();

    int m_alwaysSaveTextures = 0;
    int m_saveProjectTextures = 0;
    UINT m_defWidth = 0;
    UINT m_defHeight = 0;
    UINT m_backupMinutes = 0;
    UINT m_undoLevels = 0;
    int m_pressure = 0;
    CString m_installed;
    int m_freeform = 0;
    UINT m_padding = 0;
    UINT m_maxFont = 0;
    int m_resetToolbars = 0;
    int m_unused = 0;
    // The skin list is never filled: the name passes through unchanged.
    CString m_skin;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
