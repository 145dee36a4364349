/*
 * Reads an SVG file and makes document objects from its shapes. Import parses the file and reports
 * failures; ImportShapes reduces a shape to a plain look and a list of nodes, asks the document
 * for a new object and fills it from both. The objects are also collected in m_made, and those
 * already made stay when a later shape fails.
 */
#include "exchange/SvgShapeImport.h"

#include "exchange/ExchangeDocumentServices.h"
#include "objects/DrawObject.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"
#include "platform/svg/Svg.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/StrokePoint.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kDotsPerInch = 96;
// The parser's colours carry their alpha in the top byte; objects take 0x00BBGGRR.
constexpr COLORREF kColourBits = 0xFFFFFF;

struct SvgImageDeleter {
    void operator()(SvgImage* image) const { SvgDelete(image); }
};
using SvgImagePtr = std::unique_ptr<SvgImage, SvgImageDeleter>;

double Alpha(uint32_t colour) { return double(colour >> 24) / 255; }

struct ShapeLook {
    uint32_t colour = 0;
    uint32_t back = 0;
    double opacity = 1;
    bool gradient = false;
    int angle = 0;
};

// Reduces the fill to what an object can hold: one colour, or two colours with an angle. A fill
// that is neither a plain colour nor a gradient with stops gives colour 0 with the shape's own
// opacity.
ShapeLook LookOf(const SvgShape& shape)
{
    ShapeLook look;
    look.colour = shape.fill.type == SVG_PAINT_COLOR ? shape.fill.color : 0;
    look.opacity = shape.opacity;
    const SvgGradient* gradient = shape.fill.gradient.get();
    const bool isGradient =
        shape.fill.type == SVG_PAINT_LINEAR_GRADIENT || shape.fill.type == SVG_PAINT_RADIAL_GRADIENT;
    if (!isGradient || !gradient || gradient->stops.empty()) return look;
    const float angle = std::atan2(gradient->xform[3], gradient->xform[2]) * 180.0f / kPiFloat;
    // Whole degrees from -180 to 180, with the fraction cut off.
    look.angle = static_cast<int>(angle);
    const std::vector<SvgGradientStop>& stops = gradient->stops;
    look.colour = stops[0].color;
    look.opacity = Alpha(stops[0].color);
    // Only the first two stops count: the first becomes the back colour, the second the fill
    // colour. Their mean alpha replaces the shape's opacity, so alphas of 255 and 0 give 0.5. A
    // single stop is treated as a plain colour.
    if (stops.size() >= 2) {
        look.back = stops[0].color;
        look.colour = stops[1].color;
        look.opacity = (Alpha(stops[0].color) + Alpha(stops[1].color)) / 2;
        look.gradient = true;
    }
    return look;
}

// A move node per path of two points or more, then its cubic segments.
std::vector<StrokePoint> NodesOf(const SvgShape& shape)
{
    std::vector<StrokePoint> nodes;
    for (const SvgPath& path : shape.paths) {
        const std::vector<SvgPoint>& p = path.points;
        if (p.size() < 2) continue;
        nodes.push_back({p[0].x, p[0].y, STROKE_START});
        // After the start point the points come in threes, two controls and an end. Seven points
        // give two segments; a remainder of fewer than three is dropped.
        for (size_t i = 1; i + 2 < p.size(); i += 3)
            for (size_t k = 0; k < 3; ++k) nodes.push_back({p[i + k].x, p[i + k].y, STROKE_CUBIC});
    }
    return nodes;
}

} // namespace

void CSvgShapeImport::Import(const CString& path)
{
    CWaitCursor wait;
    // The pointer frees the image through SvgDelete on every way out, also when an exception
    // passes.
    SvgImagePtr image(SvgParseFile(path, "px", kDotsPerInch));
    // The sizes are compared as whole numbers, so a width of 0.5 also counts as an error.
    if (!image || static_cast<int>(image->width) == 0 || static_cast<int>(image->height) == 0) {
        AfxMessageBox(u"Error reading svg", MB_OK);
        return;
    }
    try {
        ImportShapes(*image);
    } catch (CException* e) {
        // A shape larger than any picture can be: what was made stays.
        e->Delete();
        AfxMessageBox(u"Error reading svg", MB_OK);
    }
}

void CSvgShapeImport::ImportShapes(const SvgImage& image)
{
    for (const SvgShape& shape : image.shapes) {
        const ShapeLook look = LookOf(shape);
        const std::vector<StrokePoint> nodes = NodesOf(shape);
        CDrawObject* object = m_document ? m_document->AddImportedObject() : nullptr;
        // Without a document or a new object the whole import ends, not just this shape.
        if (!object) return;
        // Noted before it is filled, so an object whose filling throws is in the list too.
        m_made.push_back(object);
        object->Type = OBJ_POLYNOME;
        if (look.gradient) {
            object->sTextureName = u"Linear Gradient.tmb";
            object->GradientAngle = look.angle;
            object->BackColor = look.back & kColourBits;
        }
        object->FillColor = look.colour & kColourBits;
        // Transparency runs against opacity: 1 gives 0, 0.5 gives 127 and 0 gives 255.
        object->TransparencyValue = static_cast<int>((1 - look.opacity) * 255);
        const CRect bounds = object->Polynome.FitPoints(nodes, 0, 0);
        object->Polynome.SetClosed();
        object->Box.SetBorder(object->GetOutlineMargin());
        // Puts the edges in order, so SetRect gets left before right and top before bottom however
        // FitPoints returns them.
        const CRect ordered(std::min(bounds.left, bounds.right), std::min(bounds.top, bounds.bottom),
                            std::max(bounds.left, bounds.right), std::max(bounds.top, bounds.bottom));
        object->Box.SetRect(ordered, object->GetOutlineMargin());
        object->ObjectName = u"Polynome";
        object->SetSize(object->GetOuterWidth(), object->GetOuterHeight());
    }
}
