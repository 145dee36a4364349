#pragma once
// CVectorImport: the importer behind the Windows-metafile reader. The reader
// keeps the drawing state here (colours, pen width, brush, font, text colour
// and alignment, the mapping of source units onto the canvas) and calls a
// builder for every shape; each builder makes one drawing object in the
// document. Whenever more than the object limit of objects were made since
// the last package they are stored into one "Group" package object that
// replaces them, so a long import never floods the drawing; PackageAll then
// folds everything into one "Package All" object.
//
// Sources: VectorImport.cpp (state, builders, packages), VectorImportWmf.cpp
// (the metafile reader).

#include "exchange/WmfTransDlg.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <cstdint>
#include <vector>

class CDrawObject;
class CGroup;
class IExchangeDocumentServices;
class CWnd;

// What the "Metafile Import" dialog hands the import: the choice (0 keep the
// picture, 1 one final package, 2 one final group, 3 just the objects), the
// width in canvas pixels and the package limit (0 means 1000).
struct CMetafileImportOptions {
    int choice = 0;
    int width = 400;
    int packageEvery = 200;
};

class CVectorImport {
public:
    static constexpr int kDefaultObjectLimit = 50;

    CVectorImport();
    ~CVectorImport();
    CVectorImport(const CVectorImport&) = delete;
    CVectorImport& operator=(const CVectorImport&) = delete;

    // ---- the metafile reader (VectorImportWmf.cpp) ----
    // Reads a ".wmf" file, placeable or plain, into objects of the document.
    // 1 when the file was read (also after Cancel); 0 when it does not open,
    // is no metafile, or is damaged (what was made before the damage stays).
    int ImportWmf(const CString& path, IExchangeDocumentServices* document, int targetWidth, CWnd* parent);
    // The same over bytes in memory.
    int ImportWmfBytes(const BYTE* data, size_t size, IExchangeDocumentServices* document, int targetWidth,
                       CWnd* parent);
    // 1 when the bytes start with a metafile header (placeable or plain);
    // recordsAt then tells where its records begin.
    int ReadWmfHeader(const BYTE* data, size_t size, size_t& recordsAt);
    // Reads the records from recordsAt on: 1 at their end, at the end record
    // or on Cancel; 0 on a damaged record or when an object could not be made.
    int ReadWmfRecords(const BYTE* data, size_t size, size_t recordsAt);

    // ---- packages ----
    void PackageGroup();
    void PackageAll();
    // Source height × scale, truncated.
    int GetScaledHeight() const;

    // ---- builders: source units, mapped by the state; false when the
    // document could not make the object, which ends the import ----
    bool AddRectangle(int left, int top, int right, int bottom, int filled);
    bool AddEllipse(int left, int top, int right, int bottom, int filled);
    bool AddLine(int x1, int y1, int x2, int y2);
    bool AddPolyline(const POINT* points, int count);
    bool AddPolygon(const POINT* points, int count);
    bool AddText(int x, int y, const CString& text);
    void ApplyFillStyle(CDrawObject* object, int withOutline);

    // Back to the state a reading starts from, with the target width.
    void ResetDrawingState(int targetWidth);

    CWmfTransDlg m_progress;
    std::vector<CDrawObject*> m_pending;   // made since the last package
    std::vector<CDrawObject*> m_packages;  // the "Group" packages made so far
    int m_packageCount = 0;
    int m_objectsRead = 0;
    int m_handleCount = 0;
    int m_packageBytes = 0;
    IExchangeDocumentServices* m_document = nullptr;
    int m_objectLimit = kDefaultObjectLimit;
    double m_verticalFactor = 1.0;
    int m_currentX = 0;
    int m_currentY = 0;
    COLORREF m_fillColor = 0;
    COLORREF m_strokeColor = 0;
    double m_strokeWidth = 0;  // source units; 0 = no stroke
    LOGFONT m_font{};
    COLORREF m_textColor = 0;
    COLORREF m_backColor = 0xFFFFFF;
    UINT m_textAlign = 0;
    int m_brushStyle = 0;  // 0 solid, 1 hollow, 2 hatched, others pattern brushes
    int m_hatch = 0;
    int m_backMode = 2;    // 1 transparent, 2 opaque
    double m_scale = 1.0;
    int m_opacityLevel = 0;
    int m_sourceWidth = 400;
    int m_sourceHeight = 400;
    int m_originX = 0;
    int m_originY = 0;
    int m_objectCounter = 0;
    int m_targetWidth = 0;
    // Set when the document could not make an object: the import ends with an error.
    bool m_failed = false;

private:
    // The new object appended to the drawing and to the pending list; null
    // (and the import marked failed) when the document made none.
    CDrawObject* NewObject();
    // Counts a finished object and packages when the limit is passed.
    void Count();
    bool AddBox(int left, int top, int right, int bottom, int filled, bool ellipse);
    bool AddPoints(const POINT* points, int count, bool closed, LPCTSTR name);
    // The shape's own box in source units mapped onto the canvas, ordered.
    CRect MapBox(double left, double top, double right, double bottom) const;
    // Stores members into one package object named name; null when the
    // document made none (the members then stay). bytes: the record length.
    CDrawObject* MakePackage(const std::vector<CDrawObject*>& members, LPCTSTR name, int* bytes);
    void RemoveFromDrawing(std::vector<CDrawObject*>& members);

    friend class CWmfReader;
};

// What an import made: the objects read and, for choice 2, the group.
struct CVectorImportReport {
    int objectsRead = 0;
    CGroup* group = nullptr;
};

// The view's vector import of a metafile with the dialog's choices: the
// package limit (1000 for 0), the canvas width for widths below 30, then
// choice 1 packages everything into one object and choice 2 groups all
// imported objects. 1 when the file was read.
int ImportVectorFile(const CString& path, IExchangeDocumentServices* document, const CMetafileImportOptions& options,
                     CWnd* parent, CVectorImportReport* report = nullptr);
