#pragma once
// "Arrange Scenes": the document's scenes as a list of thumbnails. Dragging a
// scene moves it, dragging it out to the right deletes it (after the
// document's question), and the buttons duplicate, delete and reverse the
// keyframes of the selected scene; the name box renames it. Every change goes
// straight into the document's scene list or through the document.

#include "library/MultipleSelector.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/Windowing.h"
#include "raster/ISImageEx.h"

class IAnimationDocumentServices;

class CArrangeAnimDlg : public CDialogEx {
public:
    enum : UINT {
        IDD = 764,
        IDC_SCENE_NAME = 1030,
        IDC_GRID = 1064,
        IDC_HEAD_NAME = 1239,
        IDC_HEAD_TOOLS = 1240,
        IDC_DUPLICATE = 1308,
        IDC_REVERSE = 1309,
        IDC_DELETE = 1310,
    };

    explicit CArrangeAnimDlg(CWnd* parent = nullptr);

    // Set before DoModal; none gives an empty dialog whose commands do nothing.
    IAnimationDocumentServices* m_document = nullptr;

    CMultipleSelector m_grid;
    // Marks a change of the name box the dialog made itself.
    int m_settingName = 0;

    void FillScenes();
    void SyncName();
    // The scene of the selected grid item; -1 when none is selected.
    int SelectedScene() const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnNameChanged();
    afx_msg LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDuplicate();
    afx_msg void OnReverse();
    afx_msg void OnDeleteScene();
    DECLARE_MESSAGE_MAP()

private:
    void DeleteScene(int scene);
    void SelectAndSync(int position);

    CHeadStatic m_headName;
    CHeadStatic m_headTools;
    CISImageEx m_thumbnail;
};
