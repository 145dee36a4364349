// CVistrelView and the object library: writing the current object or the
// selection as a library object file with its thumbnail, and the library
// commands of the canvas and of the object library pane's menu.

#include "view/VistrelView.h"

#include "animation/LibraryFolders.h"
#include "animation/LibraryPaths.h"
#include "animation/UserDiffData.h"
#include "controls/MiddleServices.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "library/LibrarySectionServices.h"
#include "library/StyleDlg.h"
#include "library/StyleRecord.h"
#include "platform/framework/MessageBox.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"

#include <memory>

namespace {

// An object plays a frame file from a place of its own when its texture
// names a path; a bare name is already in the cache.
bool PlaysFrameFileWithPath(const CDrawObject& object)
{
    return object.FBFID != 0 && !object.sTextureName.IsEmpty() &&
           GetPathFileName(object.sTextureName) != object.sTextureName;
}

} // namespace

std::vector<CDrawObject*> CVistrelView::LibraryItemObjects() const
{
    if (currentObject)
        return {currentObject};
    const CVistrelDoc* doc = const_cast<CVistrelView*>(this)->GetDocument();
    return doc ? InDrawingOrder(*doc, selectedObjects) : std::vector<CDrawObject*>{};
}

bool CVistrelView::LibraryItemPlaysFrameFile() const
{
    for (const CDrawObject* object : LibraryItemObjects())
        if (object->FBFID != 0)
            return true;
    return false;
}

bool CVistrelView::WriteLibraryItem(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const CString thumbnail = ReplaceExtension(path, u"tmb");
    if (currentObject) {
        // A copy at the origin, so the item comes in where the user puts it.
        CDrawObject copy;
        copy.CopyFrom(currentObject);
        copy.CopySubpicturesFrom(currentObject);
        copy.MoveTo(0, 0);
        copy.Render();
        if (PlaysFrameFileWithPath(copy))
            CopyFbfToCache(&copy);
        if (!WriteLibraryObjectFile(path, {&copy}))
            return false;
        SaveObjectThumbnail(&copy, thumbnail, FALSE);
        return true;
    }
    const std::vector<CDrawObject*> objects = LibraryItemObjects();
    if (objects.empty())
        return false;
    // The file names the cached copies; the drawing keeps its own paths.
    std::vector<std::pair<CDrawObject*, CString>> former;
    for (CDrawObject* object : objects) {
        if (!PlaysFrameFileWithPath(*object))
            continue;
        former.emplace_back(object, object->sTextureName);
        CopyFbfToCache(object);
    }
    const bool written = WriteLibraryObjectFile(path, objects);
    for (auto& [object, texture] : former)
        object->sTextureName = texture;
    if (!written)
        return false;
    SaveObjectsThumbnail(objects, thumbnail);
    return true;
}

// ---- the library commands ------------------------------------------------------------------

namespace {

CString ObjectSection() { return GetMiddleServices().librarySection->ObjectLibrarySection(); }

// The tab that shows a section of the object library.
int TabOfObjectSection(const CString& name)
{
    if (name == u"Arrows")
        return kStyleTabArrows;
    if (name == u"User")
        return kStyleTabObjects;
    return kStyleTabMisc;
}

} // namespace

void CVistrelView::OnAddToLibrary()
{
    if (!GetViewServices().frame->HasMainWindow() || (!currentObject && selectedObjects.empty())) return;
    CStyleDlg* styles = FindStylesPane(true);
    if (styles) {
        const int tab = styles->GetCurrentTab();
        if (LibraryItemPlaysFrameFile())
            styles->SelectTab(kStyleTabMisc);
        else if (tab != kStyleTabArrows && tab != kStyleTabObjects)
            styles->SelectTab(kStyleTabObjects);
    }
    CUserDiffData store(u"Vistrel5", ObjectSection());
    const CString path = store.MakeNumberedName(u"UserObject", u"obj");
    if (WriteLibraryItem(path) && styles) {
        CObjectLibraryDlg& library = styles->GetObjectLibrary();
        styles->SelectTab(TabOfObjectSection(library.GetSectionName()));
        library.OnObjectAdded(path);
        library.m_list.SelectItemByName(path, false);
    }
    UpdatePanes();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnReplaceLibraryObject()
{
    if (!GetViewServices().frame->HasMainWindow() || (!currentObject && selectedObjects.empty())) return;
    CStyleDlg* styles = FindStylesPane(false);
    const CString selected = styles ? styles->GetObjectLibrary().GetSelectedPath() : CString();
    if (selected.IsEmpty()) {
        AfxMessageBox(u"First you have to select an object in the library", MB_OK);
        return;
    }
    if (AfxMessageBox(u"You are about to replace existing Object, Continue?", MB_YESNO) != IDYES)
        return;
    // A factory item is never written: its user copy takes its place.
    const CString target = LibraryUserFilePath(ObjectSection(), GetPathFileName(selected));
    WriteLibraryItem(target);
    styles->GetObjectLibrary().RefreshList();
    UpdatePanes();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnInsertAfterObjects()
{
    if (CStyleDlg* styles = FindStylesPane(false))
        styles->GetObjectLibrary().CheckInsertAfter();
}

void CVistrelView::OnDeleteFromLibrary()
{
    if (CStyleDlg* styles = FindStylesPane(false))
        styles->GetObjectLibrary().DeleteSelected();
}

void CVistrelView::OnReinstallFactoryObjects()
{
    if (CStyleDlg* styles = FindStylesPane(false))
        styles->ReinstallObjects();
}

void CVistrelView::OnRewriteObjects()
{
    CUserDiffData store(u"Vistrel5", ObjectSection());
    RewriteLibraryObjects(store.GetUserFolder());
    if (CStyleDlg* styles = FindStylesPane(false))
        styles->GetObjectLibrary().RefreshList();
}
