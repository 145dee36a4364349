#pragma once
// The node path: an editable outline of straight and cubic Bézier segments,
// possibly several figures and several combined parts, with an optional
// two-edge envelope that bends it. Nodes live in a fixed 0..1000 box; every
// caller passes the object's box to map them onto the canvas.
//
// Node types are the path point types of the drawing layer, extended by part
// markers:
//   6        start of a figure (move to)
//   2, 3     straight segment to this node (3: and close the figure)
//   4, 5     one node of a cubic segment; a segment is always three nodes:
//            first control, second control, end point (5: closing flag set)
//   8 + op   a new combined part begins (op 0..5 is the boolean operation)
//   24 + op  as 8 + op, the part drawn as an open stroke
//   0, 1, 7  never produced; every walker skips them

#include "platform/framework/Object.h"
#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

#include <memory>
#include <vector>

class CArchive;
class CDC;
class CPtrList;
class CString;
struct StrokePoint;

enum PolynomeNodeType : BYTE {
    NODE_LINE = 2,
    NODE_LINE_CLOSE = 3,
    NODE_CURVE = 4,
    NODE_CURVE_CLOSE = 5,
    NODE_START = 6,
    NODE_PART = 8,
    NODE_PART_OPEN = 16,  // added to NODE_PART + op for a part drawn open
};

inline bool IsPartMarker(BYTE type) { return type >= NODE_PART; }

// One node of the path.
class CPolynomeItem : public CObject {
public:
    CPolynomeItem() = default;
    CPolynomeItem(double x0, double y0, BYTE type0) : x(x0), y(y0), type(type0) {}

    void Serialize(CArchive& ar) override;
    int IsEqual(const CPolynomeItem* other) const;

    double x = 0;  // 0 = left edge of the box, 1000 = right edge
    double y = 0;  // 0 = top edge, 1000 = bottom edge
    BYTE type = 0;
};

class CPolynome : public CObject {
public:
    struct EnvelopePoint {
        double x;
        double y;
    };
    // Envelope points 0-3 are the top edge (start, control, control, end),
    // 4-7 the bottom edge in the same order, in a unit box.
    static constexpr int kEnvelopePoints = 8;
    // Bytes a node takes in the record.
    static constexpr int kNodeRecordBytes = 17;

    CPolynome();
    ~CPolynome() override;
    CPolynome(const CPolynome&) = delete;
    CPolynome& operator=(const CPolynome& source);

    // ---- model and record ----
    int GetCount() const { return static_cast<int>(nodes.size()); }
    CPolynomeItem* GetNode(int i) const;  // nullptr when there is no node i
    void AddNode(double x, double y, BYTE type);
    void RemoveAll();
    void SetOpen() { open = 1; }
    void SetClosed() { open = 0; }
    void SetLineWidth(int width);
    int CountSubpaths() const;
    int CountPartMarkers() const;
    void ResetEnvelope();
    void CopyEnvelope(const CPolynome& source);
    int TakeModified();
    int IsEqual(const CPolynome* other) const;
    void Serialize(CArchive& ar) override;

    // ---- envelope ----
    void MapPointsThroughEnvelope(POINT* points, int count, int left, int top, int width, int height) const;
    void WarpBitmapThroughEnvelope(BYTE* destination, const BYTE* source, int destinationWidth,
                                   int destinationHeight, int sourceWidth, int sourceHeight) const;
    void ApplyEnvelope();
    void MoveEnvelopePoint(int handle, int dx, int dy, int width, int height);
    int HitTestEnvelopeHandle(POINT point, int left, int top, int width, int height,
                              BOOL controlsFirst) const;
    CRect GetEnvelopeBounds(int width, int height) const;
    void MirrorEnvelope(BOOL vertical);
    void RotateEnvelope(double& x, double& y, double& width, double& height, double centerX,
                        double centerY, int angle);
    void SkewEnvelope(int topDx, int rightDy, int bottomDx, int leftDy, int width, int height);
    void FitEnvelopeToBounds(double& x, double& y, double& width, double& height);
    void DrawEnvelopeHandles(CDC* dc, int left, int top, int width, int height) const;

    // ---- node editing and hit tests (the envelope is ignored) ----
    int HitTestNode(POINT point, int left, int top, int width, int height, BOOL handlesFirst) const;
    CPoint GetNodePoint(int index, int left, int top, int width, int height) const;
    int InsertPointAt(POINT point, int left, int top, int width, int height, BOOL newFigure);
    void InsertCurveAfter(int index, double c1x, double c1y, double c2x, double c2y, double endX,
                          double endY);
    void DeleteNode(int index);
    void BreakAtNode(int index);
    void MoveNode(int index, int dx, int dy, int width, int height);
    void MoveSubpathEnd(int index, int dx, int dy, int width, int height);
    int OffsetNode(int index, int dx, int dy, int width, int height);
    void SetNodeSharp(int index, BOOL sharp);

    // ---- bounds, transforms and combined parts ----
    void GetTightBounds(double& x, double& y, double& width, double& height);
    CRect GetDeviceBounds(int left, int top, int width, int height) const;
    CRect GetNodeBounds(int width, int height) const;
    int GetScaledPoints(POINT* points, BYTE* types, int left, int top, int width, int height) const;
    void Mirror(BOOL vertical);
    void Rotate(double& x, double& y, double& width, double& height, double centerX, double centerY,
                int angle);
    void Skew(int topDx, int rightDy, int bottomDx, int leftDy, int width, int height);
    void SubdivideCurves();
    void AddOffsetCopy(int width, int height);
    void AppendCombined(int left, int top, int width, int height, const CPolynome& other,
                        int otherLeft, int otherTop, int otherWidth, int otherHeight, int operation,
                        BOOL openPart);
    int KeepPart(int part);
    int KeepSubpath(int figure);

    // ---- drawing (PolynomeDraw.cpp) ----
    // Masks are white on the dc: closed figures filled (fillRule 1 winding,
    // else alternate), open ones stroked with lineWidth. inset > 0 keeps 10
    // pixels plus inset/2 % of the box free on every side.
    void DrawMask(CDC* dc, int left, int top, int width, int height, int inset, int fillRule) const;
    // The mask of one combined part; answers its operation code (0 for part 0).
    int DrawPart(CDC* dc, int left, int top, int width, int height, int inset, int part) const;
    int DrawPoints(CDC* dc, const POINT* points, const BYTE* types, int count, BOOL openPath,
                   int fillRule) const;
    // Emit the outline at the dc's current path or pen, limited to the first
    // perMille thousandths of the nodes (node by node, or whole figures).
    static void TracePath(CDC* dc, const POINT* points, const BYTE* types, int count, int perMille);
    static void TraceFigures(CDC* dc, const POINT* points, const BYTE* types, int count, int perMille);
    // Node tool overlay, drawn inverting: drawing it twice restores the canvas.
    void DrawEditOverlay(CDC* dc, int left, int top, int width, int height, int selected,
                         BOOL nearSelection) const;
    static void DrawNodeHandles(CDC* dc, const POINT* points, const BYTE* types, int count, int selected,
                                BOOL nearSelection);
    void DrawOutlineRotated(CDC* dc, int left, int top, int width, int height, int angle, double centerX,
                            double centerY, BOOL inverting) const;

    // ---- builders (PolynomeBuilders.cpp, PolynomeTextBuilders.cpp) ----
    // Each leaves the nodes in the 0..1000 box of what it built and answers
    // that box in canvas pixels where the caller places the object by it.
    // Text outlines of the dc's font; alignment 0 left, 1 centre, 2 right.
    void SetFromText(CDC* dc, const CString& text, int alignment);
    CSize SetFromTextLine(CDC* dc, const CString& text, int alignment);
    CRect SetFromTextAt(CDC* dc, const CString& text, int x, int y, UINT textAlign);
    // points: a CPtrList of CBezierItem* in canvas pixels. All zero when
    // nothing was built. Appends to the path.
    CRect SetFromFreehand(const CPtrList* points, int closed);
    CRect MakeArrow(POINT tip, POINT shaftEnd, POINT bend);
    void SetFromBezierPoints(const POINT* points, int count, int left, int top, int width, int height);
    // Nodes in canvas units relative to (originX, originY); appends.
    CRect FitPoints(const std::vector<StrokePoint>& points, double originX, double originY);
    static CRect GetPointsBounds(const POINT* points, int count);

    // ---- bending along another path (PolynomeFitAlongPath.cpp) ----
    // mode 0-2 stretch one copy outside, centred or inside; 3-5 repeat it;
    // single places one copy at its natural length from percent of the guide.
    void FitAlongPath(const CPolynome& guide, int guideLeft, int guideTop, int guideWidth, int guideHeight,
                      int left, int top, int width, int height, int mode, BOOL single, double percent);

    // ---- brush strokes into 32-bit bottom-up pixels (PolynomeBrush.cpp) ----
    // brush: 24-bit, three variants of one brush in its three channels, its
    // height the stroke's thickness. Ink collects in the alpha bytes.
    void StrokeWithBrush(BYTE* destination, int destinationWidth, int destinationHeight, int left, int top,
                         int width, int height, int inset, const BYTE* brush, int brushWidth, int brushHeight,
                         BOOL fixedOffset, int channel);
    int StrokePartWithBrush(BYTE* destination, int destinationWidth, int destinationHeight, int left, int top,
                            int width, int height, int inset, const BYTE* brush, int brushWidth,
                            int brushHeight, BOOL fixedOffset, int channel, int part);
    // points in hundredths of a pixel.
    int StrokePoints(BYTE* destination, int destinationWidth, int destinationHeight, const POINT* points,
                     const BYTE* types, int count, const BYTE* brush, int brushWidth, int brushHeight,
                     BOOL fixedOffset, int channel);
    // Answers the texture offset after the segment, or -1 when it is under 2 pixels.
    int StampBrushSegment(BYTE* destination, int destinationWidth, int destinationHeight, double x0, double y0,
                          double x1, double y1, int offset, const BYTE* brush, int brushWidth, int brushHeight,
                          BOOL fixedOffset, int& channel);

    std::vector<std::unique_ptr<CPolynomeItem>> nodes;
    int open = 0;               // 1: figures are stroked, not closed and filled
    int drawnPerMille = 1000;   // share of the node count that is drawn
    int lineWidth = 2;          // pen width when an open path is drawn as a mask
    COLORREF exportColor = 0;   // set by the vector writers on their own copy
    RECT exportBox{0, 0, 0, 0}; // likewise
    // likewise: the owner's fill rule, as its mask is drawn: 1 non-zero
    // winding, 2 and more the parts combined by their markers, else even-odd
    int exportFillRule = 0;
    EnvelopePoint envelope[kEnvelopePoints];
    int envelopeOn = 0;
    int modified = 0;           // raised by interactive moves, see TakeModified
    double lastStampAngle = 0;  // scratch of the brush stroke

private:
    void DeleteNodes();
    // Curve position of node i: 0 anchor of a line or figure start, 1 and 2
    // control points, 3 end point of a curve.
    int CurvePosition(int index) const;
    void OffsetNodeBy(int index, double dx, double dy);
    CPoint DevicePosition(int index, int left, int top, int width, int height) const;
};
