// Package objects: bitmap objects that carry a drawing of their own. A
// package editor is a document linked to its parent document and the package
// object there; a caller link writes the drawing for another program into
// the temporary folder and tells that program's window.

#include "document/VistrelDoc.h"

#include "document/DocumentRegistry.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectLinks.h"
#include "document/ObjectList.h"
#include "document/PackageBlock.h"
#include "document/PackageRender.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/ProgressCtrl.h"
#include "platform/windowing/WindowApi.h"
#include "raster/ImageStoreServices.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves packages between a parent document and the document that edits them, and renders their
// inner objects into the bitmap the parent shows. LoadPackage unpacks the package's block into
// this document; UpdateParentPackage goes the other way and stores the packed block and a fresh
// picture in the package. Both look the package up by its ids at the time of the call, so a closed
// parent or a deleted object is noticed. PackageExtra1 and PackageExtra2 link the two directions:
// a render writes its size there and the next load takes the canvas size from it.
constexpr UINT kPackageSavedMessage = 0x815;
constexpr UINT kPackageGrowBytes = 1024;

// The package's reference canvas size, or the object's outer size where unset.
CSize ReferenceOrOuter(const CDrawObject& object)
{
    if (object.PackageExtra1 >= 1 && object.PackageExtra2 >= 1) return CSize(object.PackageExtra1, object.PackageExtra2);
    return CSize(object.GetOuterWidth(), object.GetOuterHeight());
}

CRect FullBounds(const CDrawObject& object) { return object.GetFullBoundRectFrom(object.GetRedrawRect()); }

// The inner objects are rendered without the package's own mirroring, so both render paths call
// this after the new bitmap is in place.
void ApplyMirrors(CDrawObject& object)
{
    if (MirroredHorizontally(object)) object.Flip(FALSE);
    if (MirroredVertically(object)) object.Flip(TRUE);
}

} // namespace

CRect RenderPackageBitmap(CVistrelDoc& document, CDrawObject& package, const std::vector<CDrawObject*>& inner,
                          COLORREF colour, bool fixedSize, bool opaque, int scale)
{
    // A package that keeps its canvas renders on its own reference canvas, not the document's.
    const bool canvasSized = fixedSize && package.PackageExtra1 >= 1 && package.PackageExtra2 >= 1;
    const CSize documentCanvas = document.CanvasSize;
    // RenderObjectsToDib takes a canvas-sized picture's size from CanvasSize, not from a
    // parameter, so the document's canvas is swapped for the call: a 200 x 100 reference at scale
    // 2 renders on 400 x 200.
    if (canvasSized) document.CanvasSize = CSize(package.PackageExtra1 * scale, package.PackageExtra2 * scale);
    CDIBSection image;
    CRect result;
    try {
        document.RenderObjectsToDib(result, image, inner, 0, static_cast<int>(colour), canvasSized, opaque);
    } catch (...) {
        // The document must get its own canvas back on a failure too, or it would go on with the
        // package's size.
        document.CanvasSize = documentCanvas;
        throw;
    }
    document.CanvasSize = documentCanvas;
    package.PackageExtra1 = result.Width();
    package.PackageExtra2 = result.Height();
    // Inner objects without any extent give no image; the package then keeps its former bitmap.
    if (!image.IsEmpty()) {
        package.Bitmap.Swap(image);
        package.BitmapWidth = package.Bitmap.GetWidth();
        package.BitmapHeight = package.Bitmap.GetHeight();
    }
    ApplyMirrors(package);
    return result;
}

CDrawObject* CVistrelDoc::FindParentObject(CVistrelDoc** parent, bool* parentGone) const
{
    // An id of 0 means no parent and is reported as gone too. The parent is handed back even when
    // the object isn't found, so a caller can tell a closed document from a deleted object.
    CVistrelDoc* document = ParentDocumentId ? CDocumentRegistry::Find(ParentDocumentId) : nullptr;
    if (parent) *parent = document;
    if (parentGone) *parentGone = document == nullptr;
    return document && !ParentObjectId.IsEmpty() ? document->FindObject(ParentObjectId) : nullptr;
}

void CVistrelDoc::LoadPackage()
{
    CDrawObject* package = FindParentObject(nullptr, nullptr);
    if (!package || !package->IsPackage()) {
        PackageEditing = 0;
        return;
    }
    PackageEditing = 1;
    CPackageBlock block;
    try {
        ReadPackageBlock(package->PackageData.get(), package->PackageDataSize, 0, this, block);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(u"Read Error", MB_OK);
        return;
    }
    // The objects are taken over after the whole block has been read, so a read error above adds
    // none of them to Objects.
    for (auto& object : block.objects) {
        object->ShowSubpicture(0);
        object->Lock = 0;
        Objects.push_back(std::move(object));
    }
    // Guides, colour and both flags are optional in a block; where one is absent, the document's
    // present value stays.
    if (block.hasGuides) {
        SnapToGuidelines = block.snapToGuidelines;
        VerticalGuides.RemoveAll();
        for (int guide : block.verticalGuides) VerticalGuides.Add(static_cast<DWORD>(guide));
        HorizontalGuides.RemoveAll();
        for (int guide : block.horizontalGuides) HorizontalGuides.Add(static_cast<DWORD>(guide));
    }
    if (block.hasColour) CanvasColor = block.canvasColor;
    // Must come before the title and the placement below, which both depend on this flag.
    if (block.hasFixedSize) PackageFixedSize = block.fixedSize;
    if (block.hasOpaque) PackageOpaque = block.opaque;
    SetTitle(PackageFixedSize ? u"Package (Canvas Crop)" : u"Package");

    const bool stored = package->PackageExtra1 >= 1 && package->PackageExtra2 >= 1;
    const CSize storedSize(package->PackageExtra1, package->PackageExtra2);
    if (Objects.size() == 1) {
        CDrawObject& only = *Objects.front();
        // Without a fixed size the drawing moves so that its full bounds start at 0, 0: bounds at
        // 30, 12 shift the box by -30, -12. With a fixed size the place on the canvas is part of
        // the picture and is kept.
        if (!PackageFixedSize) {
            const CRect full = FullBounds(only);
            only.Box.Offset(-full.left, -full.top);
        }
        CanvasSize = stored ? storedSize : CSize(only.GetOuterWidth(), only.GetOuterHeight());
        return;
    }
    // UnionRect ignores an empty rectangle, so this start value doesn't pull the bounds towards
    // the origin.
    CRect united(0, 0, 0, 0);
    for (const auto& object : Objects) {
        const CRect full = FullBounds(*object);
        united.UnionRect(&united, &full);
    }
    CanvasSize = stored ? storedSize : CSize(united.Width(), united.Height());
    // One common shift keeps the objects' distances: left edges at 40 and 100 become 0 and 60.
    if (!PackageFixedSize)
        for (const auto& object : Objects) object->Box.Offset(-united.left, -united.top);
}

void CVistrelDoc::UpdateParentPackage()
{
    CVistrelDoc* parent = nullptr;
    bool parentGone = false;
    CDrawObject* package = nullptr;
    if (ParentDocumentId != 0 && !ParentObjectId.IsEmpty()) {
        package = FindParentObject(&parent, &parentGone);
        // A closed parent falls through to the ordinary save below, so the work can still be kept
        // as a file. A deleted package object returns instead, with nothing saved.
        if (parentGone) {
            AfxMessageBox(u"The Parent document doesn't exist (was closed)", MB_OK);
        } else if (!package) {
            AfxMessageBox(u"The original Package object was deleted from Parent.\nCan't update...", MB_OK);
            return;
        }
    }
    if (!package) {
        PackageEditing = 0;
        DoFileSave();
        return;
    }

    MakeObjectIdsUnique();
    // The compression setting belongs to the image store, not to this file, so the former value is
    // put back on the normal path and in the handler.
    const bool compressBefore = ImageStoreCompressesImages();
    try {
        CMemFile file(kPackageGrowBytes);
        SetImageStoreCompression(true);
        {
            // The inner scope ends the archive, whose destructor flushes its buffer into the file,
            // before the file's buffer and length are read.
            CArchive ar(&file, CArchive::store);
            WritePackageBlock(ar, *this);
        }
        SetImageStoreCompression(compressBefore);
        package->SetPackageData(file.GetBufferPtr(), static_cast<int>(file.GetLength()));
    } catch (CException* e) {
        SetImageStoreCompression(compressBefore);
        e->ReportError();
        e->Delete();
        // Leaving here skips the render, so a failed write doesn't replace the package's picture.
        return;
    }

    CDIBSection image;
    CRect rendered;
    RenderObjectsToDib(rendered, image, ObjectPointers(Objects), 0, static_cast<int>(CanvasColor), PackageFixedSize, PackageOpaque);
    if (!image.IsEmpty()) {
        if (PackageFixedSize) {
            package->PackageExtra1 = rendered.Width();
            package->PackageExtra2 = rendered.Height();
        } else {
            // The old reference size must be read before PackageExtra1 and PackageExtra2 are
            // overwritten below.
            const CSize before = ReferenceOrOuter(*package);
            const CRect outer = package->GetOuterRect();
            // Keeps the scaling the package has in its parent. With a reference width of 200 and
            // an outer width of 100, sx is 0.5, so a render 240 wide gets a box 120 wide; a render
            // starting at -10 with the outer edge at 300 puts the left at 295.
            const double sx = double(outer.Width()) / before.cx, sy = double(outer.Height()) / before.cy;
            const int left = static_cast<int>(std::trunc(rendered.left * sx + outer.left));
            const int top = static_cast<int>(std::trunc(rendered.top * sy + outer.top));
            // A small render can truncate to 0, as 1 pixel at 0.4 does; RenderedImage is therefore
            // created with at least one pixel each way.
            const int width = static_cast<int>(std::trunc(rendered.Width() * sx));
            const int height = static_cast<int>(std::trunc(rendered.Height() * sy));
            package->Box.Set(left, top, width, height, package->Box.Border);
            package->RenderedImage.Create(std::max(width, 1), std::max(height, 1));
            package->PackageExtra1 = rendered.Width();
            package->PackageExtra2 = rendered.Height();
        }
        package->Bitmap.Swap(image);
        package->BitmapWidth = package->Bitmap.GetWidth();
        package->BitmapHeight = package->Bitmap.GetHeight();
        ApplyMirrors(*package);
        package->Render();
    }
    // The parent is set here, since FindParentObject finds a package only inside a parent
    // document.
    parent->SaveUndoState(parent->AnimationMode ? UNDO_DRAWING_AND_TIMELINE : UNDO_DRAWING);
    parent->RepaintAll = 1;
    parent->UpdateAllViews(nullptr);
    // The changes now live in the parent's package, so this document counts as unmodified.
    SetModifiedFlag(FALSE);
}

void CVistrelDoc::UpdateCallerPackage()
{
    if (!CallerWindow) return;
    if (!::IsWindow(CallerWindow)) {
        AfxMessageBox(u"The link with caller application has been broken because the caller window has been "
                      u"closed.\nCan't update the object in caller application.",
                      MB_OK);
        // With the handle cleared, later calls return at the first test and the message isn't
        // repeated.
        CallerWindow = nullptr;
        m_strPathName.Empty();
        UpdateAllViews(nullptr);
        return;
    }
    CString folder = VsTempFolder();
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'/') folder += u"/";
    CString project, picture;
    // The message to the caller carries just the id, so the names are built from it: id 7 gives
    // TEMP7.pnv and TEMP7.png.
    project.Format(u"%sTEMP%d.pnv", static_cast<LPCTSTR>(folder), PackageId);
    picture.Format(u"%sTEMP%d.png", static_cast<LPCTSTR>(folder), PackageId);
    if (!DoSave(project, TRUE)) return;

    CDIBSection drawing;
    RenderToBitmap(drawing, TRUE, CanvasColor);
    // Written before the message is posted, since posting doesn't wait and the caller may react at
    // once.
    if (!drawing.IsEmpty()) SaveImagePng32(picture, drawing.GetBits(), drawing.GetWidth(), drawing.GetHeight());
    ::PostMessage(CallerWindow, kPackageSavedMessage, static_cast<WPARAM>(PackageId), 0);
    GetDocumentServices().shell->SendMainWindowToBottom();
}

void CVistrelDoc::UpdatePreviewCache()
{
    // The buffer is allocated on first use and then reused; MakePreview fills it completely each
    // time.
    if (!PreviewCache) PreviewCache.reset(new BYTE[kPreviewBytes]);
    MakePreview(PreviewCache.get());
}

int CVistrelDoc::RebuildPackageImage(CDrawObject* object, CProgressCtrl* progress)
{
    // Nothing to rebuild counts as success; 0 is returned for a block that can't be read.
    if (!object || !object->IsPackage() || !object->PackageData) return 1;
    CPackageBlock block;
    try {
        ReadPackageBlock(object->PackageData.get(), object->PackageDataSize, 1, nullptr, block,
                         [progress](int index, int count) {
                             if (!progress) return;
                             // The range is set at the first object, once the count is known: 5
                             // objects give positions 0 to 4.
                             if (index == 0) progress->SetRange32(0, count - 1);
                             progress->SetPos(index);
                         });
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(u"Read Error", MB_OK);
        return 0;
    }
    for (auto& inner : block.objects) inner->ShowSubpicture(0);
    // The block's own flags and colour decide this render; the document's fields stay as they are.
    const COLORREF colour = block.hasColour ? block.canvasColor : CanvasColor;
    const int fixedSize = block.hasFixedSize ? block.fixedSize : PackageFixedSize;
    const int opaque = block.hasOpaque ? block.opaque : PackageOpaque;
    // The pointers are borrowed from the block, which frees its objects on return, so the render
    // must be finished within this call.
    RenderPackageBitmap(*this, *object, ObjectPointers(block.objects), colour, fixedSize != 0, opaque != 0, 1);
    // Compositions draw RenderedImage, not Bitmap, so the new bitmap has to be rendered before it
    // shows.
    object->Render();
    return 1;
}
