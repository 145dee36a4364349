#pragma once
// What every vector writer reads of a path list: the drawable steps of each
// path mapped onto the canvas, and the runs of consecutive paths of one
// colour and one kind of paint that each writer emits as one element.

#include "exchange/ExportPathList.h"
#include "objects/PolynomeWalk.h"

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

// Calls visit(const VectorStep&) for every move, line and curve of the path;
// other node types are skipped. A curve that lacks its last two nodes ends
// the path: the list would otherwise be read past its end.
template <class Visit>
void ForEachStep(const CPolynome& path, Visit&& visit)
{
    CPolynomeWalker walker(path);
    while (walker.Next()) {
        VectorStep step;
        switch (walker.kind) {
        case CPolynomeWalker::Start: step.kind = VectorStep::Move; break;
        case CPolynomeWalker::Line: step.kind = VectorStep::Line; break;
        case CPolynomeWalker::Curve: step.kind = VectorStep::Curve; break;
        case CPolynomeWalker::Marker: continue;
        }
        const int points = step.kind == VectorStep::Curve ? 3 : 1;
        for (int k = 0; k < points; ++k)
            step.p[k] = MapOntoCanvas(path, *path.nodes[size_t(walker.index + k)]);
        visit(step);
    }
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
