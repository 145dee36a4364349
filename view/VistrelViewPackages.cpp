// CVistrelView: the package and clone commands. A package is a bitmap object
// that carries the records of the objects it was made from; it can be taken
// apart again, rendered again from its records, edited in a window of its
// own, cloned, and compacted into a small placeholder before saving.

#include "view/VistrelView.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectLinks.h"
#include "document/ObjectList.h"
#include "document/PackageBlock.h"
#include "document/PackageRDlg.h"
#include "document/PackageRender.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/WaitCursor.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Growth step in bytes of the memory file that collects a package's records.
constexpr UINT kPackageGrowth = 1024;
// Taken off each side of the package's redraw rectangle before OnUnpackPackage compares it with
// the stored size.
constexpr int kRedrawInset = 3;

// The package's records read whole; false (and nothing read) when the block is damaged.
bool ReadWholeBlock(const CDrawObject& package, CPackageBlock& block)
{
    try {
        ReadPackageBlock(package.PackageData.get(), package.PackageDataSize, 1, nullptr, block);
    } catch (CException* e) {
        // A framework exception caught by pointer has to be deleted by its handler. Objects read
        // before the failure are dropped too, so a caller never sees half a block.
        e->Delete();
        block.objects.clear();
        return false;
    }
    // Whatever the records held, both callers get objects that belong to no animation track and
    // stand at subpicture 0.
    for (auto& object : block.objects) {
        object->TimelineTrackId = 0;
        object->ShowSubpicture(0);
    }
    return true;
}

}  // namespace

// Writes the chosen objects into a memory block and renders them into one picture, both while they
// still exist, and only then deletes them. The new package object keeps the block for unpacking
// and reloading.
void CVistrelView::OnCreatePackage()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // A current object is packed alone; the selection counts only when there is none. Drawing
    // order matters, because the last entry decides where the package is placed.
    const std::vector<CDrawObject*> packed =
        currentObject ? std::vector<CDrawObject*>{currentObject} : SelectionInDrawingOrder();
    if (packed.empty())
        return;
    CMemFile file(kPackageGrowth);
    {
        // The inner scope closes the archive, which flushes its buffer into the file; without it
        // the length read below could be too short.
        CArchive ar(&file, CArchive::store);
        // The block is a count, the records and a closing -1: three objects give 3, three records,
        // -1.
        ar << static_cast<int>(packed.size());
        for (CDrawObject* object : packed) {
            // A packed object belongs to no animation track of this drawing.
            const int track = std::exchange(object->TimelineTrackId, 0);
            object->SerializeObject(ar, 0);
            object->TimelineTrackId = track;
        }
        ar << -1;
    }
    const auto size = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), size);

    CDrawObject* package = doc->InsertNewObject();
    // The package takes its place in the order while packed.back() is still there to be its
    // reference.
    doc->MoveObjectInFront(package, packed.back());
    package->SetPackageData(bytes.data(), static_cast<int>(size));
    CRect area;
    // Besides the picture this yields the area covered: its size is stored for OnUnpackPackage to
    // centre by, its corner places the package.
    doc->RenderObjectsToDib(area, package->Bitmap, packed, 0, -1, FALSE, FALSE);
    package->PackageExtra1 = area.Width();
    package->PackageExtra2 = area.Height();
    // The pointers in packed must not be used after this loop. The selection and current object,
    // which named the same objects, are cleared next.
    for (CDrawObject* object : packed)
        DeleteObject(object);
    ClearSelectionNoRepaint();
    currentObject = nullptr;
    package->BitmapWidth = package->Bitmap.GetWidth();
    package->BitmapHeight = package->Bitmap.GetHeight();
    package->ConvertToBitmapObject(area.TopLeft());
    package->ObjectName = u"Anim.Group";
    PruneTracksAndRefresh();
    SaveUndo();
    SetCurrentObject(package);
    RefreshObject(package);
}

void CVistrelView::OnUnpackPackage()
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* package = currentObject;
    if (!doc || !package || !package->IsPackage())
        return;
    // Position and sizes are taken now, since the package is deleted before the objects are moved.
    const CPoint corner = package->GetOuterRect().TopLeft();
    CRect placed = package->GetRedrawRect();
    const CSize stored(package->PackageExtra1, package->PackageExtra2);
    // The block is read whole before the drawing changes: a damaged one leaves it as it was.
    CPackageBlock block;
    if (!ReadWholeBlock(*package, block))
        return;
    std::vector<CDrawObject*> unpacked;
    // Each object goes in front of the one before, starting at the package: records A, B, C end up
    // as A, B, C above its place, so their order survives.
    CDrawObject* previous = package;
    for (auto& object : block.objects) {
        // The plain pointer is taken before the move hands ownership to the document and leaves
        // the block's entry empty.
        CDrawObject* added = object.get();
        doc->Objects.push_back(std::move(object));
        doc->MoveObjectInFront(added, previous);
        unpacked.push_back(added);
        previous = added;
    }
    DeleteObject(package);
    ClearSelectionNoRepaint();
    currentObject = nullptr;

    // An empty rectangle adds nothing to a union, so this start does not pull the origin into the
    // bounds.
    CRect united(0, 0, 0, 0);
    for (CDrawObject* object : unpacked)
        united |= object->GetFullBoundRectFrom(object->GetRedrawRect());
    placed.DeflateRect(kRedrawInset, kRedrawInset);
    // Centres the group on the package's present area. With corner.x 100, united.left 40, stored
    // width 200 and a redraw width of 186, inset to 180, dx is 100 - 40 - 10 = 50. One shift for
    // all objects keeps their layout.
    const int dx = corner.x - united.left - (stored.cx - placed.Width()) / 2;
    const int dy = corner.y - united.top - (stored.cy - placed.Height()) / 2;
    for (CDrawObject* object : unpacked) {
        const CRect outer = object->GetOuterRect();
        object->MoveTo(outer.left + dx, outer.top + dy);
    }
    if (unpacked.size() == 1) {
        SetCurrentObject(unpacked.front());
    } else if (!unpacked.empty()) {
        SelectObjects(unpacked);
        doc->RefreshGroups();
        CString text;
        text.Format(u" %d objects selected", static_cast<int>(unpacked.size()));
        GetDocumentServices().shell->SetStatusPaneText(0, text);
    }
    if (m_hWnd)
        Invalidate(FALSE);
    doc->PruneAnimationTracks();
    RefreshAnimatedObjects();
    GetDocumentServices().shell->SetTimelineTarget(doc, nullptr, -1);
    // Saved after the deletion and the moves, so the undo state holds the final positions.
    SaveUndo();
    UpdatePanes();
}

void CVistrelView::OnReloadPackage()
{
    CDrawObject* package = currentObject;
    if (!package || !package->IsPackage())
        return;
    CPackageRDlg dialog(this);
    dialog.m_bResetAll = TRUE;
    if (dialog.DoModal() != IDOK || dialog.m_nChoice == CPackageRDlg::NOTHING)
        return;
    ReloadPackage(package, dialog.m_nChoice, dialog.m_bResetAll);
}

// Renders the package again from its records, sizes it by the choice and passes the new picture on
// to its clones.
void CVistrelView::ReloadPackage(CDrawObject* package, int choice, BOOL resetTextures)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !package || !package->IsPackage())
        return;
    if (resetTextures)
        ResetTextureTransformations(*package);
    CPackageBlock block;
    if (!ReadWholeBlock(*package, block))
        return;
    // Borrowed pointers: block owns the objects and must outlive the rendering.
    const std::vector<CDrawObject*> inner = ObjectPointers(block.objects);
    doc->RerenderPushBackObjectsIn(inner);
    // A block without its own canvas colour takes the document's; the size and opacity flags count
    // only when the block carries them.
    const COLORREF colour = block.hasColour ? block.canvasColor : doc->CanvasColor;
    const CRect rendered = RenderPackageBitmap(*doc, *package, inner, colour, block.hasFixedSize && block.fixedSize,
                                               block.hasOpaque && block.opaque, 1);
    // Keeps the width and derives the height: width 200 with a 400 x 300 rendering gives 200 * 300
    // / 400 = 150. The width test prevents a division by zero, and the 64-bit product an overflow.
    if (choice == CPackageRDlg::PACKAGE_RATIO && rendered.Width() > 0) {
        const int width = package->GetOuterWidth();
        package->SetSize(width, static_cast<int>(static_cast<long long>(width) * rendered.Height() / rendered.Width()));
    } else if (choice == CPackageRDlg::ORIGINAL_SIZE && rendered.Width() > 0) {
        package->BitmapAngle = 0;
        package->SetSize(rendered.Width(), rendered.Height());
    } else {
        package->Render();
    }
    // An empty rectangle back from UpdateClones is taken to mean no clone is left, and the package
    // gives up its number.
    if (CloneNumber(*package) != 0) {
        CRect clones;
        doc->UpdateClones(clones, package);
        if (clones.IsRectEmpty())
            CloneNumber(*package) = 0;
        else
            currentBounds |= clones;
    }
    SetCurrentObject(package);
    SaveUndo();
}

void CVistrelView::OnEditInsidePackage()
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = currentObject;
    if (!doc || !object)
        return;
    // A clone has no records of its own, so its source package is edited instead. If that is gone,
    // the link is cleared and the object stays a plain picture.
    if (const int link = CloneOfNumber(*object); link > 0) {
        CDrawObject* source = doc->FindObjectByCloneNumber(link);
        if (!source) {
            CloneOfNumber(*object) = 0;
            return;
        }
        object = source;
    }
    // An editor already open for this package is brought forward instead of opening a second one.
    if (!object->IsPackage() || ActivatePackageEditor(object))
        return;
    if (CloneNumber(*object) != 0 && !doc->CloneOfNumberExists(CloneNumber(*object)))
        CloneNumber(*object) = 0;
    GetViewServices().application->EditPackageInNewDocument(*this, *object);
}

void CVistrelView::OnClonePackage()
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* package = currentObject;
    if (!doc || !package || !package->IsPackage())
        return;
    CDrawObject* clone = doc->InsertNewObject();
    // The number is given once and shared: if it is 57, each clone of this package stores 57 as
    // its source. Zero means none, and NewCloneNumber does not return it.
    if (CloneNumber(*package) == 0)
        CloneNumber(*package) = NewCloneNumber();
    // Only the picture is copied, not the records.
    clone->Bitmap.Assign(package->Bitmap);
    clone->BitmapWidth = package->BitmapWidth;
    clone->BitmapHeight = package->BitmapHeight;
    clone->ConvertToBitmapObject(package->GetOuterRect().TopLeft());
    clone->Box = package->Box;
    clone->ResetBitmapEnvelope();
    if (clone->GetSubpictureNumber() < 1)
        clone->SubpicturesOff = 0;
    clone->BitmapAngle = 0;
    clone->SetSize(clone->GetOuterWidth(), clone->GetOuterHeight());
    clone->ObjectName = u"Clone";
    CloneOfNumber(*clone) = CloneNumber(*package);
    SaveUndo();
    SetCurrentObject(clone);
    RefreshObject(clone);
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnCompactPackages()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (AfxMessageBox(u"This will Compact the Package and/or Clones before saving.\nUse it if you need the document "
                      u"to be smaller for distribution.\nAfter loading the packages will rebuild to original "
                      u"form.\nNote: If you change the Package view - by applying some filters or painting on it, "
                      u"this will be lost.",
                      MB_OKCANCEL) != IDOK)
        return;
    // The preview still shows the full packages.
    doc->UpdatePreviewCache();
    if (currentObject) {
        CompactPackage(currentObject);
        return;
    }
    if (!selectedObjects.empty()) {
        CWaitCursor wait;
        // CompactPackage passes over objects that are neither package nor clone, so no test is
        // needed here. It cuts each side to a fifth, 500 x 300 to 100 x 60, and leaves the records
        // alone.
        for (CDrawObject* object : ObjectPointers(doc->Objects))
            CompactPackage(object);
    }
    SaveUndo();
    AfxMessageBox(u"Now is the time to save the file.\nAt this point please don't modify the objects.", MB_OK);
}
