#pragma once
// The outline of a Bezier object: points in the object's unit box read as a
// chain of cubic segments, with a closed flag and a line width.
//
// Point layout: every index that is a multiple of 3 is an anchor; the two
// points between two anchors are the controls of the segment joining them.
// An open path has 3k + 1 points and k segments; a closed path has 3k points,
// its last two being the controls of the closing segment back to point 0.
// (0, 0) is the top-left and (1, 1) the bottom-right of the box the path is
// mapped into; controls may lie outside 0..1.
//
// Operations that map into pixels take a box origin (x0, y0) and a size
// (w, h) raised to at least 1, and round as trunc(size * coordinate + 0.5)
// + origin unless said otherwise.

#include "platform/framework/Object.h"
#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

#include <memory>
#include <vector>

class CArchive;
class CDC;
class CPtrList;

class CBezierItem : public CObject {
public:
    CBezierItem() = default;
    CBezierItem(double x, double y, int flag = 0) : X(x), Y(y), Flag(flag) {}

    // Record: X double, Y double, Flag int32 (20 bytes).
    void Serialize(CArchive& ar) override;

    double X = 0;
    double Y = 0;
    int Flag = 0; // stored, copied and compared; no operation here reads it
};

class CBezier : public CObject {
    DECLARE_DYNCREATE(CBezier)

public:
    CBezier();
    ~CBezier() override;
    CBezier(const CBezier&) = delete;
    CBezier& operator=(const CBezier&) = delete;

    // Sub-record inside the object record: Closed, point count, the points,
    // LineWidth, an end marker -1 (ignored on reading).
    void Serialize(CArchive& ar) override;

    // Model (Bezier.cpp).
    void CopyFrom(const CBezier& other);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(Points.size()); }
    CBezierItem* GetItem(int index) const;
    void AppendPoint(double x, double y);
    void InsertPointsAfter(int index, double x1, double y1, double x2, double y2, double x3, double y3);
    // Points the view draws: count / 3 * 3, plus 1 for an open path.
    int GetSegmentPointCount() const;
    int IsEqual(const CBezier* other) const;
    void SetLineWidth(int width);
    int TakeModified();

    // Builders (BezierBuilders.cpp). The Make builders replace the points;
    // the SetFrom builders append to a new, empty path and return the
    // canvas rectangle the points were normalised to.
    void MakeRectangle();
    void MakeEllipse();
    void MakeRoundRect(double radius, int w, int h);
    void MakeStar(int points, int ratio);
    // points: a CPtrList of CBezierItem* in canvas pixels (x, y holders).
    CRect SetFromFreehand(const CPtrList* points, int closed);
    // points: groups of three per node (incoming control, node, outgoing).
    CRect SetFromNodeList(const CPtrList* points, int closed);
    CRect SetFromPolyline(const POINT* points, int count, int closed);
    // The view's input points (a CPtrList of CBezierItem*), truncated to whole pixels.
    static std::vector<CPoint> IntegerPoints(const CPtrList* points);
    void OpenPath();
    void ClosePath();

    // Geometry in the unit box (BezierGeometry.cpp).
    void Mirror(int vertical);
    void Rotate(double* x, double* y, double* w, double* h, double cx, double cy, int degrees);
    void Skew(int topDx, int rightDy, int bottomDx, int leftDy, int w, int h);
    void FitBoxToCurve(double* x, double* y, double* w, double* h);
    CRect FitBoxToAnchors(int x, int y, int w, int h);

    // Measuring and mapping (BezierGeometry.cpp).
    CPoint GetPointPixel(int index, int w, int h) const;
    // out must have room for GetCount() points.
    void MapToPoints(POINT* out, int x0, int y0, int w, int h) const;
    CRect GetPixelBounds(int w, int h) const;
    CRect GetCurveBounds(int x0, int y0, int w, int h) const;

    // Drawing (BezierDraw.cpp).
    // White mask: a closed path filled, an open one stroked with LineWidth;
    // inset > 0 shrinks the shape towards the box centre.
    void DrawMask(CDC* dc, int x0, int y0, int w, int h, int inset) const;
    // Outline with one poly-Bezier call, rotated by degrees about (cx, cy);
    // a rubber band is drawn so that drawing it twice erases it. Returns the
    // first mapped point, or (-1000, -1000) for an empty path.
    CPoint DrawRotated(CDC* dc, int x0, int y0, int w, int h, int degrees, double cx, double cy,
                       int rubberBand) const;
    // The points the brush-stroke painter walks: the path mapped into the
    // rectangle (x, y, w, h) of a stroke image in hundredths of a pixel,
    // inset as DrawMask does, a closed path ending on its first point again.
    std::vector<POINT> MapForPenStroke(int x, int y, int w, int h, int inset) const;
    // Polyline of a cubic chain of 3k + 1 integer points by adaptive halving
    // in sixteenths of a pixel; empty when count - 1 is not divisible by 3.
    static std::vector<POINT> Flatten(const POINT* points, int count);

    // Hit tests and node editing (BezierEdit.cpp).
    // Index of the point within 3 pixels; -1 for an empty path, -2 for none.
    int HitTestPoint(POINT pt, int x0, int y0, int w, int h, int controlsOnly) const;
    // Inserts a node where a segment passes within 10 pixels; returns the
    // index of the new node's outgoing control, or -1.
    int InsertNodeAtPoint(POINT pt, int x0, int y0, int w, int h);
    void DeleteNode(int index);
    void MovePoint(int index, int dx, int dy, int w, int h);
    void MirrorOppositeControl(int index);
    void SetNodeSmooth(int index, int corner);

    double LastBrushAngle = 0; // kept by the brush-stroke painter across segments
    int Closed = 1;
    int Modified = 0;
    int LineWidth = 2;
    std::vector<std::unique_ptr<CBezierItem>> Points;

private:
    // Neighbour rule of the editing operations: -1 names no point.
    int Next(int index) const;
    int Prev(int index) const;
    void Append(double x, double y) { Points.push_back(std::make_unique<CBezierItem>(x, y)); }
    // Every point rounded into the box (w, h raised to at least 1); a closed
    // path gets point 0 once more as the end of its closing segment.
    std::vector<CPoint> MapPoints(int x0, int y0, int w, int h, bool endClosingSegment) const;
    // The mask and brush-stroke mapping into a box of at least 1 x 1: with
    // inset > 0 the shape shrinks towards the centre by inset percent plus 20
    // units overall; a closed path ends on point 0 again.
    std::vector<POINT> MapInset(int x0, int y0, int w, int h, int inset) const;
};
