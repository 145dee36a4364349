// CVistrelView and the styles pane: applying a picked style to the current
// object, the selection or the defaults for new objects, writing the style
// of the current object as a style item, and the style commands of the
// pane's menu.

#include "view/VistrelView.h"

#include "animation/LibraryFolders.h"
#include "animation/LibraryPaths.h"
#include "animation/UserDiffData.h"
#include "controls/ColorWheelDlg.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/PaintStyleApply.h"
#include "document/VistrelDoc.h"
#include "library/StyleDlg.h"
#include "library/StyleRecord.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/WaitCursor.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"

namespace {

constexpr int kObjectPane = 0;
constexpr int kAllLanes = 100;

// A style as the status bar names it: "Flat Moss", not "Flat Moss.sty".
CString ShownStyleName(const CString& path)
{
    const CString name = VsNameOf(path);
    const int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

} // namespace

void CVistrelView::ApplyStyle(const CString& path, int tab, int index)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const CString name = ShownStyleName(path);
    if (tab == kStyleTabPaint) {
        CWaitCursor wait;
        std::vector<CDrawObject*> objects;
        for (const auto& object : doc->Objects)
            objects.push_back(object.get());
        if (!ApplyPaintStyleFile(path, index, *doc, objects))
            return;
        ShowSelectionProperties();
        DropBackBuffer();
        if (m_hWnd)
            Invalidate(FALSE);
        return;
    }

    if (!currentObject && selectedObjects.empty()) {
        CDrawObject scratch;
        if (!ReadStyleFile(path, scratch))
            return;
        auto record = std::make_unique<CDrawObject>();
        CopyStyleDefaults(*record, scratch);
        const bool text = scratch.IsPolynomeText();
        (text ? newTextColor : newShapeColor) = scratch.FillColor;
        (text ? textStyleDefaults : objectStyleDefaults) = std::move(record);
        GetDocumentServices().shell->SetStatusPaneText(kObjectPane,
                                                       CString(text ? u"Text Default: " : u"Object Default: ") + name);
        if (tab == kStyleTabColor && colorWheel)
            colorWheel->SetColor(newShapeColor);
        UpdatePanes();
        return;
    }

    IViewApplicationServices& app = *GetViewServices().application;
    int lane = 0;
    // The undo step waits for the keyframes the style makes.
    EditCurrentOrSelection(
        EditFirst::Selection,
        [&](CDrawObject& target) {
            GetDocumentServices().shell->SetStatusPaneText(kObjectPane, name);
            app.ClearMissingTextures();
            CDrawObject scratch;
            if (!ReadStyleFile(path, scratch)) return;
            lane = ApplyStyleGroup(target, scratch, tab);
            target.Render();
            app.ReportMissingTextures();
            ShowColorStatus(target.GetFillColor());
        },
        nullptr, false);
    if (lane == 3 || lane == 4 || lane == 5 || lane == kAllLanes)
        RecordKeyframes(lane, 0);
    SaveUndo();
    RerenderPushBackIfLenses();
    SyncOtherViews();
    // The gradient editor comes back for the gradients it knows (it checks which).
    if (tab == kStyleTabTransp && currentObject)
        EditTransparencyGradient();
}

CDrawObject* CVistrelView::StyleSourceObject() const
{
    if (currentObject)
        return currentObject;
    // Objects dragged onto the styles pane arrive as a selection: the first
    // selected object, the one the Properties pane shows, gives the style.
    return !selectedObjects.empty() && IsInDocument(selectedObjects.front()) ? selectedObjects.front() : nullptr;
}

bool CVistrelView::WriteStyleItem(const CString& path, int tab)
{
    CDrawObject* source = StyleSourceObject();
    if (!source || path.IsEmpty())
        return false;
    CDrawObject style;
    MakeStyleObject(style, *source, tab);
    if (!WriteStyleFile(path, style))
        return false;
    style.Render();
    // Styles show on checks, so a transparency style shows what it lets through.
    SaveObjectThumbnail(&style, ReplaceExtension(path, u"tmb"), TRUE);
    return true;
}

// ---- the style commands --------------------------------------------------------------------

void CVistrelView::OnAddToStyles()
{
    CStyleDlg* styles = FindStylesPane(false);
    if (!StyleSourceObject() || !styles)
        return;
    CUserDiffData store(u"Vistrel5", styles->GetCurrentSection());
    const CString path = store.MakeNumberedName(u"UserStyle", u"sty");
    if (!WriteStyleItem(path, styles->GetCurrentTab()))
        return;
    styles->OnStyleAdded(path);
    styles->GetList().SelectItemByName(path, false);
}

void CVistrelView::OnReplaceStyle()
{
    CStyleDlg* styles = FindStylesPane(false);
    if (!StyleSourceObject() || !styles)
        return;
    const CString selected = styles->GetSelectedStylePath();
    if (selected.IsEmpty()) {
        AfxMessageBox(u"First select the style to replace.", MB_OK);
        return;
    }
    if (AfxMessageBox(u"You are about to replace existing Style, Continue?", MB_YESNO) != IDYES)
        return;
    // A factory style is never written: its user copy takes its place.
    const CString target = LibraryUserFilePath(styles->GetCurrentSection(), GetPathFileName(selected));
    WriteStyleItem(target, styles->GetCurrentTab());
    styles->RefreshList();
}

void CVistrelView::OnInsertAfterStyles()
{
    if (CStyleDlg* styles = FindStylesPane(false))
        styles->CheckInsertAfter();
}

void CVistrelView::OnDeleteStyle()
{
    if (CStyleDlg* styles = FindStylesPane(false))
        styles->DeleteSelected();
}

void CVistrelView::OnReinstallFactoryStyles()
{
    if (CStyleDlg* styles = FindStylesPane(false))
        styles->ReinstallStyles();
}
