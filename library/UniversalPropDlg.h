#pragma once
// The object appearance panel: one page of an object's appearance settings
// (transparency, bevel, shadow effects, colour and gradient, blending, lenses,
// the paint style's pen and fill) as rows of the parameter panel. The rows of
// every page are data (UniversalPropDlgPages.cpp) that building, filling,
// writing and the tests walk. The Properties pane holds one as a child.

#include "controls/MultiControl.h"
#include "objects/DrawObject.h"
#include "platform/windowing/Windowing.h"

#include <memory>

class CUniversalPropDlg : public CDialogEx {
    DECLARE_DYNAMIC(CUniversalPropDlg)
public:
    enum : UINT { IDD = 759 };
    static constexpr int kLeftMargin = 14;

    explicit CUniversalPropDlg(CWnd* parent = nullptr);
    ~CUniversalPropDlg() override;

    BOOL Create(CWnd* parent);

    // Shows the object (or none) on the page; nothing before the window
    // exists or for page 0. A new page rebuilds the rows, the same page only
    // refreshes their values.
    void SetObject(CDrawObject* object, int page);
    void FillFromObject(CDrawObject* object);
    // Writes the rows of the current page into the object: 1 when the page
    // has rows. requestedPage is 6 or 3 when the user chose "<LENSES>" or
    // "<SHADOWS>", else 0; page is the current page.
    int WriteValues(CDrawObject* object, int& requestedPage, int& page);
    // As WriteValues, but only the settings changed since the panel was
    // filled reach the object; its other settings stay as they were.
    int ApplyToObject(CDrawObject* object, int& requestedPage, int& page);
    void UpdateRowStates();
    // Copies the appearance settings the panel reads and writes.
    static void CopyAppearance(CDrawObject* destination, const CDrawObject* source);

    CMultiControl& Panel() { return m_panel; }
    CDrawObject* GetObject() const { return m_pObject; }
    int GetPage() const { return m_nPage; }
    int GetVerticalMargin() const { return m_nVerticalMargin; }

    // Shortcut keys go on to the active canvas view; the fields keep the others.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg LRESULT OnSysColorChange(WPARAM, LPARAM);
    void SetPanelColours();
    DECLARE_MESSAGE_MAP()

private:
    void BuildRows(int page);
    // Asks the active canvas view to write the panel into its objects.
    void ApplyThroughView();

    CMultiControl m_panel;
    int m_nVerticalMargin = 0;
    CDrawObject* m_pObject = nullptr;
    std::unique_ptr<CDrawObject> m_pScratch;
    int m_nLastEffect = 0;
    int m_nHiddenEffect = 0;
    int m_nPage = 0;
};
