#pragma once
// The drawing as the importers and the export dialog meet it: the importers
// add objects to it, package or group them and take them out again; the
// export dialog reads its picture and the e-JPG reader loads a project into
// it. The document implements it.

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

#include <vector>

class CArchive;
class CDIBSection;
class CDrawObject;
class CGroup;

class IExchangeDocumentServices {
public:
    virtual ~IExchangeDocumentServices() = default;

    // A new object on top of the drawing; null when none can be made.
    virtual CDrawObject* AddImportedObject() = 0;
    // Takes an object out of the drawing and deletes it.
    virtual void RemoveImportedObject(CDrawObject* object) = 0;
    // A new group of the objects.
    virtual CGroup* GroupImportedObjects(const std::vector<CDrawObject*>& objects) = 0;
    virtual int ImportCanvasWidth() const = 0;
    // Draws the members into the package object's bitmap on the canvas
    // colour; the area they cover.
    virtual CRect RenderImportedPackage(CDrawObject& package, const std::vector<CDrawObject*>& members) = 0;

    // In edit mode the export takes the drawing, rendered on background;
    // else the output picture (24-bit R, G, B, top-down), null when there is none.
    virtual bool ExportsDrawing() const = 0;
    virtual void RenderDrawingForExport(CDIBSection& target, BOOL transparent, COLORREF background) = 0;
    virtual const std::vector<BYTE>* ExportOutputPicture(int& width, int& height) const = 0;
    // Reads a project from the archive into the drawing (raises the archive's errors).
    virtual void LoadProjectFrom(CArchive& ar) = 0;
};
