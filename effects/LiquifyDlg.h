#pragma once
// The liquify dialog: a modeless child over the canvas view's client area
// with the brush and zoom tools in a tool bar, rollers for the brush size
// and strength, and Apply, Cancel and Remove, each of which the view answers
// by closing the dialog. The editor fills the rest.

#include "controls/ToolbarDialog.h"
#include "effects/LiquifyWnd.h"
#include "library/MultiRoller.h"

class CDIBSection;
class CDrawObject;
class IEffectDialogServices;

class CLiquifyDlg : public CToolbarDialog {
    DECLARE_DYNAMIC(CLiquifyDlg)
public:
    enum : UINT {
        IDD = 457,
        IDR_LIQUIFY_TOOLBAR = 413,
        IDC_REMOVE = 1233,
        IDC_EDITOR_AREA = 1000,
        IDC_SIZE_ROLLER = 1006,
        IDC_STRENGTH_ROLLER = 1007,
    };
    // The narrowest width the buttons are laid out for.
    static constexpr int kLayoutWidth = 640;

    explicit CLiquifyDlg(CWnd* parent = nullptr);
    ~CLiquifyDlg() override;

    // Set before the window is made.
    IEffectDialogServices* m_pView = nullptr;
    CDrawObject* m_pObject = nullptr;
    CDIBSection* m_pPixels = nullptr;
    float* m_pField = nullptr;
    int m_bBitmapMode = 1;

    // Made as a child of parent from the template, then placed over rect.
    BOOL CreateOver(CWnd* parent, const RECT& rect);
    // The image's top-left corner in the dialog's client area.
    CPoint GetImageOrigin() const;
    int GetImageWidth() const { return m_editor.GetImageWidth(); }
    int GetImageHeight() const { return m_editor.GetImageHeight(); }
    CLiquifyWnd& GetEditor() { return m_editor; }
    CMultiRoller& GetSizeRoller() { return m_sizeRoller; }
    CMultiRoller& GetStrengthRoller() { return m_strengthRoller; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnToolbarCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnRemove();
    afx_msg void OnTool(UINT id);
    afx_msg void OnUpdateTool(CCmdUI* cmdUI);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void UpdateToolButtons();
    CRect ChildRect(UINT id);

    CLiquifyWnd m_editor;
    CButton m_remove, m_cancel, m_apply;
    CMultiRoller m_sizeRoller, m_strengthRoller;
};
