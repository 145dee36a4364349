#pragma once
// "Character Map": the characters 32 to 255 of one font in a grid of 23
// columns, the chosen one magnified beside it. Opened by the text dialog it
// picks a character (OK); opened by the canvas view for a font file it makes
// the file's faces usable while it lives, describes the file from its 'name'
// table and inserts the chosen character's outline into the view ("Insert").

#include "platform/windowing/Windowing.h"

#include <functional>

class IToolWindowServices;

// A frame of the dialog that its owner paints: the grid and the preview.
class CFontMapFrame : public CStatic {
public:
    std::function<void(CDC&)> paint;
    // A press at a point of the frame.
    std::function<void(CPoint)> press;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CFontMap : public CDialog {
public:
    enum : UINT {
        IDD = 172,
        IDC_DESCRIPTION = 1030,
        IDC_INSERT = 1186,
        IDC_PREVIEW = 1066,
        IDC_GRID = 1064,
        IDC_ZOOM_1X = 1055,
        IDC_ZOOM_2X = 1056,
        IDC_ZOOM_4X = 1057,
        IDC_MULTIPLE = 1013,
    };
    static constexpr int kColumns = 23;
    static constexpr int kRows = 10;
    static constexpr int kFirstCode = 32;
    static constexpr int kCellSize = 26;
    static constexpr int kPreviewHeight = 80;
    // Directory entries looked at before giving up on a 'name' table.
    static constexpr int kMaxTables = 101;

    explicit CFontMap(CWnd* parent = nullptr);
    ~CFontMap() override;

    // Reads the file's names, makes its faces usable until the dialog object
    // ends and shows its family; before the dialog runs.
    void OpenFontFile(const CString& path);
    // The file's 'name' table into m_names and the texts of its last record:
    // 1 when the file opened, 0 (nothing changed) when it did not.
    int ParseNameTable(const CString& path);
    // The code of the grid cell under a point of the grid frame, -1 for none.
    static int CodeAt(CPoint inGrid, int cell);
    // The character of a code 128-255, as the narrow code page gives it.
    static CString CharacterOf(int code);

    CFont m_editFont;
    CEdit m_editInfo;
    CButton m_btnInsert;
    CFontMapFrame m_framePreview;
    CFontMapFrame m_frameGrid;
    int m_zoom = 0;
    CString m_info;
    int m_insertMulti = 0;
    IToolWindowServices* m_target = nullptr;
    LOGFONT m_lf{};
    CString m_glyph;
    BYTE m_code = 0;
    int m_cell = 0;
    CString m_names[8];
    CString m_platform;
    CString m_encoding;
    CString m_language;
    CString m_fontPath;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnZoom();
    afx_msg void OnMultiple();
    afx_msg void OnInsert();
    DECLARE_MESSAGE_MAP()

private:
    void DrawGrid(CDC& dc);
    void DrawPreview(CDC& dc);
    void Repaint();
    // Every child but one placed anew, and the dialog grown.
    void Rearrange(CWnd* fixed, const std::function<CRect(const CRect&)>& place, CSize grow);
    void FitGridToCells();
    void OpenDescriptionBand();
    void Pick(CPoint inGrid);
    void SetInsertText();
};
