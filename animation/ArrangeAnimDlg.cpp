/*
 * Lists the animation's scenes and lets the user rename, reorder, duplicate, reverse or delete
 * them. The scenes belong to the document behind m_document, and changes are made there directly,
 * so Close has nothing to apply or undo. Grid rows carry scene indexes as their values; after a
 * move, copy or deletion FillScenes therefore rebuilds the list before a row is selected. SyncName
 * then carries the selected scene's name into the edit box, and typing there travels back through
 * OnNameChanged.
 */
#include "animation/ArrangeAnimDlg.h"

#include "animation/AnimationDocumentServices.h"
#include "animation/LibraryPaths.h"
#include "animation/SceneList.h"

namespace {

using D = CArrangeAnimDlg;

const VsDialogTemplate& ArrangeTemplate()
{
    // Kept as a function-local static, so it exists by the time the registration or a constructor
    // first uses it.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 318, 226, u"Arrange Scenes", nullptr, 0, {}};
        d.items = {
            VsDefPushButton(u"Close", IDOK, 261, 205, 50, 14),
            VsLText(u"", D::IDC_GRID, 7, 7, 170, 212, SS_BLACKFRAME),
            VsLText(u"Scene Name", D::IDC_HEAD_NAME, 185, 7, 126, 11),
            VsEditText(D::IDC_SCENE_NAME, 185, 22, 126, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsPushButton(u"Duplicate Scene", D::IDC_DUPLICATE, 185, 40, 126, 14),
            VsLText(u"Drag and drop scenes to re-arrange the order.\nDrag to right side to delete scene.", IDC_STATIC,
                    185, 62, 126, 36),
            VsLText(u"Tools", D::IDC_HEAD_TOOLS, 185, 104, 126, 11),
            VsPushButton(u"Reverse All Keyframes", D::IDC_REVERSE, 185, 119, 126, 14),
            VsPushButton(u"Delete Scene", D::IDC_DELETE, 185, 137, 126, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ArrangeTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CArrangeAnimDlg, CDialogEx)
    ON_EN_CHANGE(IDC_SCENE_NAME, &CArrangeAnimDlg::OnNameChanged)
    ON_MESSAGE(WM_HSCROLL, &CArrangeAnimDlg::OnHScrollMessage)
    ON_BN_CLICKED(IDC_DUPLICATE, &CArrangeAnimDlg::OnDuplicate)
    ON_BN_CLICKED(IDC_REVERSE, &CArrangeAnimDlg::OnReverse)
    ON_BN_CLICKED(IDC_DELETE, &CArrangeAnimDlg::OnDeleteScene)
END_MESSAGE_MAP()

CArrangeAnimDlg::CArrangeAnimDlg(CWnd* parent) : CDialogEx(&ArrangeTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

BOOL CArrangeAnimDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_headName.SubclassDlgItem(IDC_HEAD_NAME, this);
    m_headTools.SubclassDlgItem(IDC_HEAD_TOOLS, this);
    // One thumbnail for every scene; a missing picture leaves it empty.
    m_thumbnail.LoadFile(GetProgramFolder(u"Animation//web.bmp"));
    m_grid.m_nColumns = 1;
    m_grid.m_bTwoLines = TRUE;
    // Turns on dragging of rows, whose outcome OnHScrollMessage collects.
    m_grid.m_bReorder = TRUE;
    m_grid.SetZoom(3.0);
    if (CWnd* placeholder = GetDlgItem(IDC_GRID)) {
        m_grid.CreateInPlaceOf(this, placeholder);
        placeholder->ShowWindow(SW_HIDE);
    }
    // Needs m_document set before the dialog opens; with a null document the list is simply empty.
    FillScenes();
    return TRUE;
}

// Rebuilds the rows from the document, with the scene index i as item value. After a change in the
// number or order of scenes the old values point at the wrong ones, so this must run before
// SelectedScene is used again.
void CArrangeAnimDlg::FillScenes()
{
    m_grid.RemoveAll();
    if (m_document) {
        const CSceneList& scenes = m_document->AnimationScenes();
        for (int i = 0; i < scenes.GetCount(); ++i) {
            // The count an export of the scene renders and writes.
            const int count = scenes.GetRenderedFrames(i);
            CString frames;
            frames.Format(count == 1 ? u"%d frame" : u"%d frames", count);
            m_grid.AddItem(m_thumbnail.IsEmpty() ? nullptr : &m_thumbnail, scenes.GetSceneName(i), frames, CString(), i,
                           TRUE, -1);
        }
    }
    if (m_grid.GetSafeHwnd())
        m_grid.Invalidate();
    if (m_document)
        SyncName();
}

// Gives the scene index stored in the selected row, or -1 when nothing is selected.
int CArrangeAnimDlg::SelectedScene() const
{
    const int position = m_grid.GetSelected();
    return position >= 0 ? m_grid.GetItemData(position) : -1;
}

// Shows the selected scene's name, or empties the box when there is no selection or document.
void CArrangeAnimDlg::SyncName()
{
    const int scene = SelectedScene();
    const CString name = m_document && scene >= 0 ? m_document->AnimationScenes().GetSceneName(scene) : CString();
    // The box's own change notice would otherwise rename the scene to what it already is.
    m_settingName = 1;
    SetDlgItemText(IDC_SCENE_NAME, name);
    // OnNameChanged normally clears the flag itself. Clearing it here too keeps the user's next
    // keystroke from being swallowed if no notice came.
    m_settingName = 0;
}

// Renames the selected scene with each edit, in the grid row and in the document. An emptied box
// stores "<unnamed>" as the scene's name.
void CArrangeAnimDlg::OnNameChanged()
{
    if (m_settingName) {
        m_settingName = 0;
        return;
    }
    CString text;
    GetDlgItemText(IDC_SCENE_NAME, text);
    const int position = m_grid.GetSelected();
    // While a search filters the grid, the selected position counts visible rows and has to be
    // translated to the raw position for SetLabelAt.
    if (position >= 0)
        m_grid.SetLabelAt(m_grid.GetSearchText().IsEmpty() ? position : m_grid.VisibleToRaw(position), text);
    m_grid.Invalidate();
    const int scene = SelectedScene();
    if (m_document && scene >= 0)
        m_document->AnimationScenes().SetSceneName(scene, text.IsEmpty() ? CString(u"<unnamed>") : text);
}

// A position outside the list leaves the selection alone, but the name box is still brought up to
// date.
void CArrangeAnimDlg::SelectAndSync(int position)
{
    if (position >= 0 && position < m_grid.GetCount())
        m_grid.SetSelected(position);
    SyncName();
}

// A finished grid action is one of three things: a plain selection, which updates the name box; a
// drag to the right, which deletes the dragged scene; or a drag to a new place, which moves it.
LRESULT CArrangeAnimDlg::OnHScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const bool fromGrid = m_grid.GetSafeHwnd() && reinterpret_cast<HWND>(lParam) == m_grid.m_hWnd;
    if (LOWORD(wParam) != SB_ENDSCROLL || !fromGrid)
        return 0;
    if (!m_grid.IsReorderPending()) {
        SyncName();
        return 0;
    }
    int source = -1, target = -1;
    m_grid.GetReorderData(source, target);
    if (m_grid.IsDraggedRight()) {
        DeleteScene(source);
        return 0;
    }
    if (!m_document)
        return 0;
    const int moved = m_document->AnimationScenes().MoveScene(source, target);
    // Runs whatever MoveScene returned, so the rows show the document's order even after a
    // negative result.
    FillScenes();
    if (moved >= 0)
        SelectAndSync(moved);
    return 0;
}

// The document asks the user, and a result of 0 leaves the list untouched. After a deletion the
// last scene is selected: with three left, that is position 2.
void CArrangeAnimDlg::DeleteScene(int scene)
{
    if (!m_document || !m_document->DeleteAnimationSceneAsk(scene))
        return;
    FillScenes();
    if (m_grid.GetCount() > 0)
        SelectAndSync(m_grid.GetCount() - 1);
}

void CArrangeAnimDlg::OnDeleteScene() { DeleteScene(SelectedScene()); }

void CArrangeAnimDlg::OnDuplicate()
{
    if (!m_document)
        return;
    // The result serves as a grid position after the refill, since rows are added in scene order.
    const int copy = m_document->AnimationScenes().DuplicateScene(SelectedScene());
    FillScenes();
    SelectAndSync(copy);
}

void CArrangeAnimDlg::OnReverse()
{
    const int scene = SelectedScene();
    // Without a selection there is no scene the question could name.
    if (!m_document || scene < 0)
        return;
    const CString question = CString(u"All keyframes on ") + m_document->AnimationScenes().GetSceneName(scene) +
                             u" will be rearranged in reverse order.\nContinue ? ";
    // An answer other than Yes leaves the keyframes as they are.
    if (AfxMessageBox(question, MB_YESNO) == IDYES)
        m_document->ReverseAnimationSceneKeyframes(scene);
}
