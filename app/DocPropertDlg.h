#pragma once
// "Document Properties": the document's counts, removal of textures no object
// uses, the canvas colour (strip, web text and a short list) and, in package
// documents, the two package options. The document's Canvas Color command
// fills it and stores the results after OK; Cancel changes nothing.

#include "controls/ColorSelect.h"
#include "platform/windowing/Windowing.h"

class CVistrelDoc;
struct CDocPropertiesValues;

class CDocPropertDlg : public CDialog {
public:
    enum : UINT {
        IDD = 154,
        IDC_OBJECTS = 1030,
        IDC_TEXTURES = 1031,
        IDC_GROUPS = 1033,
        IDC_VECTORS = 1034,
        IDC_REMOVE_UNUSED = 1035,
        IDC_COLOR = 1011,
        IDC_WEB = 1086,
        IDC_COLOR_LIST = 1023,
        IDC_DYNAMIC_PACKAGE = 1013,
        IDC_TRANSPARENT_PACKAGE = 1014,
    };
    explicit CDocPropertDlg(CWnd* parent = nullptr);

    int m_nObjects = 0;
    int m_nTextures = 0;
    int m_nGroups = 0;
    int m_nVectors = 0;
    COLORREF m_crColor = RGB(255, 255, 255);
    CString m_sWeb;
    int m_nColorList = 0;
    // Carried for the caller, never shown.
    int m_nCanvasWidth = 0;
    int m_nCanvasHeight = 0;
    int m_bDynamicPackage = 0;
    int m_bTransparentPackage = 0;
    int m_bPackage = 0;
    CVistrelDoc* m_pDoc = nullptr;

    CColorSelect m_colorStrip;

    // "RRGGBB" read as a colour, a short text padded with zeros; and back.
    static COLORREF ColorOfWebText(const CString& text);
    static CString WebTextOfColor(COLORREF color);

    // The dialog over the values the document's command hands it; true after OK.
    static bool Run(CDocPropertiesValues& values);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnColorChosen();
    afx_msg void OnWebChanged();
    afx_msg void OnRemoveUnused();
    DECLARE_MESSAGE_MAP()

private:
    void ShowColor();
    bool m_bCleaningWeb = false;
};
