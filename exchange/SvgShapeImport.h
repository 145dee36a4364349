#pragma once
// CSvgShapeImport: an SVG drawing brought into the document as node-path
// objects, one a shape, with the shape's fill colour and opacity, or a
// two-colour linear gradient for a gradient fill. Every shape becomes a
// filled, closed path: strokes, the fill rule, the paths' own open ends,
// radial geometry and stop offsets are not carried over.

#include "platform/framework/String.h"

#include <vector>

class CDrawObject;
class IExchangeDocumentServices;
struct SvgImage;

class CSvgShapeImport {
public:
    CSvgShapeImport() = default;
    ~CSvgShapeImport() = default;
    CSvgShapeImport(const CSvgShapeImport&) = delete;
    CSvgShapeImport& operator=(const CSvgShapeImport&) = delete;

    // Shows "Error reading svg" and makes nothing when the file cannot be
    // read or parsed or has no size; the objects made are in the drawing and
    // in m_made.
    void Import(const CString& path);

    IExchangeDocumentServices* m_document = nullptr;  // borrowed; set by the caller
    std::vector<CDrawObject*> m_made;   // in creation order; the document owns them

private:
    void ImportShapes(const SvgImage& image);
};
