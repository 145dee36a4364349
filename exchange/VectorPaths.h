#pragma once
// What every vector writer reads of a path list: the drawable steps of each
// path mapped onto the canvas, and the runs of consecutive paths of one
// colour and one kind of paint that each writer emits as one element.

#include "exchange/ExportPathList.h"
#include "objects/PolynomeWalk.h"

#include <vector>

struct VectorPoint {
    float x = 0;
    float y = 0;
};

// One drawable step: a move or a line to p[0], or a cubic segment with the
// control points p[0], p[1] and the end point p[2].
struct VectorStep {
    enum Kind { Move, Line, Curve } kind = Move;
    VectorPoint p[3];
};

// Node (x, y) of the 0..1000 box on the canvas, in double precision and then
// held as single-precision floats, as the formats were always written.
inline VectorPoint MapOntoCanvas(const CPolynome& path, const CPolynomeItem& node)
{
    const RECT& box = path.exportBox;
    const double w = double(box.right) - double(box.left);
    const double h = double(box.bottom) - double(box.top);
    return VectorPoint{float(w * node.x / 1000 + box.left), float(h * node.y / 1000 + box.top)};
}

// Calls visit(const VectorStep&) for every move, line and curve of the path
// and mark(BYTE type) for every part marker; other node types are skipped.
// A curve that lacks its last two nodes ends the path: the list would
// otherwise be read past its end.
template <class Visit, class Mark>
void ForEachStep(const CPolynome& path, Visit&& visit, Mark&& mark)
{
    CPolynomeWalker walker(path);
    while (walker.Next()) {
        VectorStep step;
        switch (walker.kind) {
        case CPolynomeWalker::Start: step.kind = VectorStep::Move; break;
        case CPolynomeWalker::Line: step.kind = VectorStep::Line; break;
        case CPolynomeWalker::Curve: step.kind = VectorStep::Curve; break;
        case CPolynomeWalker::Marker: mark(path.nodes[size_t(walker.index)]->type); continue;
        }
        const int points = step.kind == VectorStep::Curve ? 3 : 1;
        for (int k = 0; k < points; ++k)
            step.p[k] = MapOntoCanvas(path, *path.nodes[size_t(walker.index + k)]);
        visit(step);
    }
}

template <class Visit>
void ForEachStep(const CPolynome& path, Visit&& visit)
{
    ForEachStep(path, visit, [](BYTE) {});
}

// The steps of a closed path as the fill writers emit them. A run is filled
// with the non-zero winding rule, so each figure is turned so that winding
// gives what the canvas gives for this path with its own rule: under
// even-odd a figure inside an odd number of others is a hole and runs
// against the outer ones; under non-zero the figures keep their turns, the
// whole path turned clockwise on the screen when its largest figure is not.
// Paths of one run then add up as the canvas paints them, one over another.
// Figures that cross each other or themselves keep the non-zero reading.
std::vector<VectorStep> FillSteps(const CPolynome& path);

// ForEachStep for the writers that paint: a closed path's steps come from
// FillSteps, an open path's as they are.
template <class Visit>
void ForEachPaintStep(const CPolynome& path, Visit&& visit)
{
    if (path.open) {
        ForEachStep(path, visit);
        return;
    }
    for (const VectorStep& step : FillSteps(path))
        visit(step);
}

// True where path i begins a run: the first path, a colour change, or a
// change between open and closed. A run is painted once, stroked or filled,
// so an open path never joins a filled run (it would be filled as a wedge)
// nor a closed one a stroked run (it would be only outlined).
inline bool StartsRun(const ExportPathList& paths, INT_PTR i)
{
    return i == 0 || paths[i]->exportColor != paths[i - 1]->exportColor ||
           (paths[i]->open != 0) != (paths[i - 1]->open != 0);
}
