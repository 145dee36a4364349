#pragma once
// What the user draws in the signature dialog: every stroke as a run of
// points in the canvas's unit square, each stroke starting with kind 6, and
// the canvas's aspect ratio so the unit square maps back into a box of the
// right shape.

#include "raster/StrokePoint.h"

#include "platform/framework/Rect.h"

#include <vector>

class CStrokeList {
public:
    CStrokeList() = default;

    // Appends a record and returns its index.
    int AddPoint(double x, double y, BYTE kind);
    void CopyFrom(const CStrokeList& other);
    int GetCount() const { return static_cast<int>(Records.size()); }
    int GetSize() const { return GetCount(); }
    // The kind with x and y filled; -1 for an index outside the list.
    int GetPoint(int index, double& x, double& y) const;
    const StrokePoint* GetRecord(int index) const;
    StrokePoint* GetRecord(int index);
    // The kind; 0 for an index outside the list.
    int GetType(int index) const;
    // (trunc(w * X + x0), trunc(h * Y + y0)); (0, 0) outside the list.
    CPoint GetPointPixel(int index, int w, int h, int x0, int y0) const;
    // The point placed in the rectangle with the aspect ratio kept.
    CPoint MapPoint(int index, const RECT& rect) const;
    void RemoveAll() { Records.clear(); }
    // Deletes the records from the index to the end.
    void RemoveFrom(int index);
    // Deletes the last stroke; the first record always stays.
    void UndoStroke();
    // Deletes the strokes whose summed squared steps in a 1000-unit square
    // stay below threshold squared.
    void RemoveOrphans(int threshold);
    void SetAspect(int width, int height);
    // The polyline of a cubic chain, as CBezier::Flatten.
    static std::vector<POINT> Flatten(const POINT* points, int count);

    double Aspect = 1.0;    // canvas height / width
    double LeftFrac = 0.0;  // drawing area within a target width and height
    double RightFrac = 1.0;
    double TopFrac = 0.0;

private:
    std::vector<StrokePoint> Records;
};
