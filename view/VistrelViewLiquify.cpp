// CVistrelView: the Liquify command, which opens the liquify dialog over the
// view for the current object, and the editor as the view's other commands
// reach it while it is open.

#include "view/VistrelView.h"

#include "effects/LiquifyDlg.h"
#include "objects/DrawObject.h"
#include "view/ToolCommands.h"

#include <vector>

namespace {

constexpr int kLiquifyTool = 37;
// Render mode 2: the object's pipeline up to its feathering, which is what
// the editor warps.
constexpr int kRenderForLiquify = 2;

// The editor over the dialog the view holds.
class DialogEditor : public ILiquifyEditorServices {
public:
    CDrawObject* EditedObject(CVistrelView& view) override
    {
        return view.LiquifyEditor() ? view.LiquifyEditor()->m_pObject : nullptr;
    }
    void CopyWarpGrid(CVistrelView& view) override
    {
        CLiquifyDlg* dlg = view.LiquifyEditor();
        CDrawObject* object = dlg ? dlg->m_pObject : nullptr;
        // The object's grid was brought to the editor's size when it opened;
        // one changed since (by a document that closed under it) is left alone.
        if (!object || !view.IsInDocument(object) || !object->WarpGrid ||
            object->WarpGridCols != dlg->GetImageWidth() || object->WarpGridRows != dlg->GetImageHeight())
            return;
        dlg->GetEditor().CopyField(object->WarpGrid.get());
    }
    void RemoveEnvelope(CVistrelView& view) override
    {
        if (CDrawObject* object = EditedObject(view); object && view.IsInDocument(object))
            object->RemoveWarpGrid();
    }
    void ActualSize(CVistrelView& view) override { Zoom(view, 2); }
    void ZoomInTool(CVistrelView& view) override { Zoom(view, 0); }
    void SetZoom(CVistrelView& view, double scale) override
    {
        if (view.LiquifyEditor() && view.LiquifyEditor()->GetSafeHwnd())
            view.LiquifyEditor()->GetEditor().SetZoom(scale);
    }
    void CoverView(CVistrelView& view, int width, int height) override
    {
        CLiquifyDlg* dlg = view.LiquifyEditor();
        if (!dlg || !dlg->GetSafeHwnd())
            return;
        // The view's own scroll bars stay away while the editor covers it.
        view.ShowScrollBar(SB_BOTH, FALSE);
        dlg->MoveWindow(0, 0, width, height, TRUE);
    }
    bool PictureArea(CVistrelView& view, CRect& screen, double& zoom) override
    {
        CLiquifyDlg* dlg = view.LiquifyEditor();
        if (!dlg || !dlg->GetSafeHwnd())
            return false;
        CPoint origin = dlg->GetImageOrigin();
        dlg->ClientToScreen(&origin);
        screen = CRect(origin, CSize(dlg->GetImageWidth(), dlg->GetImageHeight()));
        zoom = dlg->GetEditor().GetZoom();
        return true;
    }

private:
    static void Zoom(CVistrelView& view, int command)
    {
        if (view.LiquifyEditor() && view.LiquifyEditor()->GetSafeHwnd())
            view.LiquifyEditor()->SendMessage(WM_COMMAND, command == 2 ? 33168 : 33166);
    }
};

void DestroyDialog(CLiquifyDlg* dlg)
{
    if (dlg->GetSafeHwnd())
        dlg->DestroyWindow();
}

void DeleteDialog(CLiquifyDlg* dlg) { delete dlg; }

} // namespace

ILiquifyEditorServices& LiquifyDialogEditor()
{
    static DialogEditor editor;
    return editor;
}

void CVistrelView::OnLiquify()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    if (liquifyDlg) {
        // A second Liquify drops the edit, as the editor's own Cancel would,
        // without an undo step.
        liquifyDlg.Reset();
        drag.toolMode = 0;
        drag.toolStep = 0;
        if (IsInDocument(object))
            object->Render();
        if (m_hWnd) {
            ShowScrollBar(SB_BOTH, TRUE);
            UpdateBars();
            Invalidate(TRUE);
        }
        return;
    }
    if (object->IsPolynomeText())
        object->TextToPolynome(1);
    object->StartLiquify();
    object->Render(kRenderForLiquify);
    const int width = object->RenderedImage.GetWidth(), height = object->RenderedImage.GetHeight();
    if (object->RenderedImage.IsEmpty() || width < 1 || height < 1)
        return;
    // The editor and the renders work on one field of the rendered size.
    if (object->WarpGridCols != width || object->WarpGridRows != height) {
        std::vector<float> buffer(size_t(width) * size_t(height) * 2);
        object->WarpByGrid(buffer.data(), width, height);
        object->SetWarpGrid(buffer.data(), width, height);
    }

    auto* dlg = new CLiquifyDlg(this);
    dlg->m_pView = this;
    dlg->m_pObject = object;
    dlg->m_pPixels = &object->RenderedImage;
    dlg->m_pField = object->WarpGrid.get();
    dlg->m_bBitmapMode = object->IsBitmap() ? 1 : 0;
    liquifyDlg.Adopt(dlg, {nullptr, &DestroyDialog, &DeleteDialog});
    drag.toolMode = kLiquifyTool;
    drag.toolStep = 0;
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    if (!dlg->CreateOver(this, client)) {
        liquifyDlg.Reset();
        drag.toolMode = 0;
        object->Render();
        return;
    }
    ShowScrollBar(SB_BOTH, FALSE);
    // The bars' space is the editor's now.
    GetClientRect(&client);
    dlg->MoveWindow(&client, TRUE);
}
