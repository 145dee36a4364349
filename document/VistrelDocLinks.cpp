// CVistrelDoc: the drawing as the importers, the export dialog and the
// animation meet it.

#include "document/VistrelDoc.h"

#include "document/PackageRender.h"
#include "platform/framework/Archive.h"

CDrawObject* CVistrelDoc::AddImportedObject() { return InsertNewObject(); }

void CVistrelDoc::RemoveImportedObject(CDrawObject* object) { RemoveObject(object); }

CGroup* CVistrelDoc::GroupImportedObjects(const std::vector<CDrawObject*>& objects)
{
    return GroupSelection(objects);
}

int CVistrelDoc::ImportCanvasWidth() const { return GetCanvasSize().cx; }

CRect CVistrelDoc::RenderImportedPackage(CDrawObject& package, const std::vector<CDrawObject*>& members)
{
    return RenderPackageBitmap(*this, package, members, CanvasColor, false, false, 1);
}

// Any nonzero EditMode selects the drawing.
bool CVistrelDoc::ExportsDrawing() const { return EditMode != 0; }

void CVistrelDoc::RenderDrawingForExport(CDIBSection& target, BOOL transparent, COLORREF background)
{
    RenderToBitmap(target, transparent, background);
}

// Returns a pointer to the document's own buffer, not a copy, so it must not be used after the
// document is gone or its output image is replaced. On null, width and height are left untouched.
const std::vector<BYTE>* CVistrelDoc::ExportOutputPicture(int& width, int& height) const
{
    if (!HasOutputImage()) return nullptr;
    width = OutputWidth;
    height = OutputHeight;
    return &OutputImage;
}

// The archive must be a loading one, because Serialize takes its direction from it and would
// otherwise write the project. Archive exceptions raised by a damaged project pass through to the
// caller.
void CVistrelDoc::LoadProjectFrom(CArchive& ar)
{
    // Set before reading, so that code given only the archive can reach this document.
    ar.m_pDocument = this;
    Serialize(ar);
}

void CVistrelDoc::RefreshAnimatedDrawing()
{
    RefreshGroups();
    RerenderPushBackObjects();
}

// The background is the document's own canvas colour, whereas RenderDrawingForExport takes it from
// the caller.
void CVistrelDoc::RenderAnimationFrame(CDIBSection& target, BOOL transparent)
{
    RenderToBitmap(target, transparent, CanvasColor);
}

int CVistrelDoc::RenderAnimationFrameFile(const CString& pngPath, const CString& jpegPath, int scaleIndex,
                                          BOOL transparent, CDIBSection* preview, int* width, int* height)
{
    return RenderToImageFile(pngPath, jpegPath, scaleIndex, 0, 0, CString(), CString(), transparent, preview, width,
                             height);
}
