// Shape makers: the drawing tools take a fresh object and make it a circle,
// rectangle, rounded rectangle, star, frame, torus, path, free-hand path,
// arrow or animated rectangle; the vector writers make the crossed box that
// stands for a bitmap.

#include "objects/DrawObject.h"

#include "objects/ObjectServices.h"
#include "objects/TextureServices.h"
#include "platform/framework/Collections.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// An arrow's shaft is drawn with this open-line size.
constexpr int kArrowLineSize = 4;
// The round-rectangle tool's radius counts in 1/1024 of the box.
constexpr double kRadiusUnits = 1024.0;
// An animated rectangle dragged smaller than this gets the default side.
constexpr int kSmallestFBFSide = 10;
constexpr int kDefaultFBFSide = 100;
constexpr int kPlaceholderLineSize = 2;

// The Bezier path fitted to rect as the object's inner box, then sized.
void FitBezierToRect(CDrawObject& o, const RECT& rect)
{
    // The curve can only be measured against a known outer size, so the box first takes rect
    // itself and is then corrected by the bounds that come back. Bezier must therefore already
    // hold the shape before this is called.
    o.Box.SetRect(rect, o.GetOutlineMargin());
    const CRect bounds = o.Bezier.GetCurveBounds(0, 0, o.GetOuterWidth(), o.GetOuterHeight());
    o.Box.Offset(bounds.left, bounds.top);
    // Only the difference is passed on: a curve 110 wide in a box of width 100 with border 2 gives
    // 110 - 100 - 4 = 6.
    o.Box.Grow(bounds.Width() - o.Box.Width - 2 * o.Box.Border, bounds.Height() - o.Box.Height - 2 * o.Box.Border);
}

// Expects the outline already in Bezier, because the fitting measures it. SetSize is left to the
// callers, since a ring still has to be combined before its final size is known.
void MakeBezierShape(CDrawObject& o, const RECT& rect, const CString& name)
{
    o.Type = OBJ_BEZIER;
    o.ObjectName = name;
    FitBezierToRect(o, rect);
}

// A frame or torus: this object the outer shape, a temporary one the inner,
// combined by exclusive or.
void MakeRing(CDrawObject& o, const RECT& outer, const RECT& inner, bool round, const CString& name,
              const CString& innerName)
{
    if (round) o.Bezier.MakeEllipse(); else o.Bezier.MakeRectangle();
    MakeBezierShape(o, outer, name);
    o.Polynome.RemoveAll();
    o.BezierToPolynome(0);
    CDrawObject hole;
    // Set before the hole is fitted, so that both shapes are on one scale when they are combined.
    hole.RenderScale = o.RenderScale;
    if (round) hole.Bezier.MakeEllipse(); else hole.Bezier.MakeRectangle();
    MakeBezierShape(hole, inner, innerName);
    o.BooleanCombine(&hole, 0);
    // Comes after the combination, when the outline is final. The hole is a local object and ends
    // with this call.
    o.SetSize(o.GetOuterWidth(), o.GetOuterHeight());
}
} // namespace

// Returns 0 when the bounds have no width or no height. By then Type and Polynome have already
// been touched, but the box, line size and object size have not.
int CDrawObject::MakeArrow(POINT start, POINT end, POINT reference)
{
    Type = OBJ_POLYNOME;
    const CRect bounds = Polynome.MakeArrow(start, end, reference);
    if (bounds.IsRectEmpty()) return 0;
    Box.SetRect(bounds, GetOutlineMargin());
    OpenLineSize = kArrowLineSize;
    SetSize(GetOuterWidth(), GetOuterHeight());
    return 1;
}

void CDrawObject::MakeCircle(const RECT& rect)
{
    Bezier.MakeEllipse();
    MakeBezierShape(*this, rect, _T("Circle"));
    Polynome.RemoveAll();
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::MakeRectangle(const RECT& rect)
{
    Bezier.MakeRectangle();
    MakeBezierShape(*this, rect, _T("Rectangle"));
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::MakeRoundRect(const RECT& rect, int radius)
{
    const CRect r(rect);
    // The radius becomes a fraction of the box: 256 / 1024 gives 0.25.
    Bezier.MakeRoundRect(radius / kRadiusUnits, r.Width(), r.Height());
    MakeBezierShape(*this, rect, _T("Round-Rect"));
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::MakeStar(const RECT& rect, int points, int ratio)
{
    Type = OBJ_BEZIER;
    ObjectName = _T("Star");
    Bezier.MakeStar(points, ratio);
    // Unlike the circle and rectangles, the star keeps rect as its box and is not refitted to the
    // bounds of its curve.
    Box.SetRect(rect, GetOutlineMargin());
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::MakeFrame(const RECT& outer, const RECT& inner)
{
    MakeRing(*this, outer, inner, false, _T("Frame"), _T("Frame"));
}

void CDrawObject::MakeTorus(const RECT& outer, const RECT& inner)
{
    // The object ends up named "Toroid"; "Torus" only names the temporary inner shape.
    MakeRing(*this, outer, inner, true, _T("Toroid"), _T("Torus"));
}

int CDrawObject::MakePath(const CPtrList* points, int closed)
{
    const CRect bounds = Bezier.SetFromNodeList(points, closed);
    // Leaves type, name and box as they were, though Bezier has already been handed the points.
    if (bounds.IsRectEmpty()) return 0;
    Type = OBJ_BEZIER;
    ObjectName = _T("Path");
    Box.SetRect(bounds, GetOutlineMargin());
    SetSize(GetOuterWidth(), GetOuterHeight());
    return 1;
}

// With nodePath set, the points are fitted into Polynome; otherwise they go to Bezier as a
// polyline. Type follows that choice before the bounds are tested, so a return of 0 can leave it
// changed.
int CDrawObject::MakeFreePath(const POINT* points, int count, int nodePath)
{
    if (!points || count < 1) return 0;
    CRect bounds;
    if (nodePath) {
        // The fitting reads the view's point holders.
        std::vector<std::unique_ptr<CBezierItem>> holders;
        CPtrList list;
        for (int i = 0; i < count; ++i) {
            holders.push_back(std::make_unique<CBezierItem>(points[i].x, points[i].y));
            // The list stores bare pointers and owns nothing; holders keeps the items alive until
            // the fitting has returned. Growth of the vector moves only the owning pointers, so
            // those in the list stay valid.
            list.AddTail(holders.back().get());
        }
        Polynome.RemoveAll();
        bounds = Polynome.SetFromFreehand(&list, 0);
        Type = OBJ_POLYNOME;
    } else {
        bounds = Bezier.SetFromPolyline(points, count, 0);
        Type = OBJ_BEZIER;
    }
    if (bounds.IsRectEmpty()) return 0;
    ObjectName = _T("Free Path");
    Box.SetRect(bounds, GetOutlineMargin());
    SetSize(GetOuterWidth(), GetOuterHeight());
    return 1;
}

// Turns the object into a rectangle that plays a frame file. If the file can't be registered or
// described, the animation fields stay untouched and the rectangle takes the dragged area.
void CDrawObject::MakeFBFObject(RECT rect, const CString& path, const CString& name, int keepAspect)
{
    ITextureServices& source = *GetObjectServices().textures;
    const int id = source.AddFrameFile(path);
    CRect r(rect);
    // Must precede the size tests: a drag up or to the left has negative extents, which would pass
    // for too small.
    r.NormalizeRect();
    if (r.Width() < kSmallestFBFSide) r.right = r.left + kDefaultFBFSide;
    if (r.Height() < kSmallestFBFSide) r.bottom = r.top + kDefaultFBFSide;
    int frameWidth = 0, frameHeight = 0, frames = 0, rate = 0;
    if (id != 0 && source.GetFrameFileInfo(id, frameWidth, frameHeight, frames, rate)) {
        FBFID = id;
        FBF_stretchy = 1;
        FBFLoop = 1;
        FBFReverse = 0;
        FBFSpeed = 1.0;
        FBFPremultiplied = 0;
        sTextureName = path;
        int width = frameWidth, height = frameHeight;
        // Shrinks to fit the dragged area but never enlarges. A 1920 x 1080 frame in 400 x 200
        // first becomes 400 x 225, then, still too high, 355 x 200; a 50 x 50 frame stays as it
        // is.
        if (keepAspect && frameWidth > 0 && frameHeight > 0) {
            const double aspect = double(frameWidth) / frameHeight;
            if (width > r.Width()) {
                width = r.Width();
                height = int(std::trunc(width / aspect));
            }
            if (height > r.Height()) {
                height = r.Height();
                width = int(std::trunc(height * aspect));
            }
        }
        r.right = r.left + width;
        r.bottom = r.top + height;
    }
    ObjectName = name;
    MakeAnimationRectangle(r);
}

void CDrawObject::MakeAnimationRectangle(const RECT& rect)
{
    Type = OBJ_BEZIER;
    Bezier.MakeRectangle();
    FitBezierToRect(*this, rect);
    Polynome.RemoveAll();
    // The node path is rebuilt from the rectangle, so both forms of the outline describe the same
    // shape.
    BezierToPolynome(0);
    // Frames play unpainted.
    NPR_Fill_on = 0;
    NPR_Pen_on = 0;
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::MakeBitmapPlaceholder()
{
    Bitmap.MakeEmpty();
    BitmapWidth = 0;
    Type = OBJ_POLYNOME;
    OutlineSize = 1;
    Polynome.RemoveAll();
    Polynome.SetOpen();
    Polynome.SetLineWidth(kPlaceholderLineSize);
    OpenLineSize = kPlaceholderLineSize;
    FillColor = RGB(0, 0, 0);
    // The square's outline and both diagonals.
    static const struct {
        double x, y;
        BYTE type;
    } nodes[] = {
        {0, 0, NODE_START},    {1000, 0, NODE_LINE}, {1000, 1000, NODE_LINE}, {0, 1000, NODE_LINE},
        {0, 0, NODE_LINE},     {1000, 1000, NODE_LINE}, {1000, 0, NODE_START}, {0, 1000, NODE_LINE},
    };
    // The first stroke runs round the square, closes it with an explicit line back to 0,0 and goes
    // on along one diagonal. The second NODE_START lifts the pen for the other diagonal.
    for (const auto& node : nodes) Polynome.AddNode(node.x, node.y, node.type);
    // The nodes are laid out in a 1000 x 1000 square and are fitted here to the object's present
    // outer size.
    RefitNodePath(GetOuterWidth(), GetOuterHeight());
}
