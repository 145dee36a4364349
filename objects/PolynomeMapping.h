#pragma once
// Nodes of a node path mapped into a box, as drawing and brush stroking take
// them, and the node range of one combined part.

#include "objects/Polynome.h"

#include <vector>

struct MappedPath {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int Count() const { return static_cast<int>(points.size()); }
};

// Nodes first..last - 1 in the box (width and height raised to 1): plain, or
// scaled about the box centre when inset > 0 so that 10 units plus inset/2 %
// of the box stay free on every side.
MappedPath MapPolynomeNodes(const CPolynome& path, int first, int last, int left, int top, int width, int height,
                            int inset);
// The same, then through the path's envelope when it is on.
MappedPath MapPolynomeEnveloped(const CPolynome& path, int first, int last, int left, int top, int width,
                                int height, int inset);

// How many of count nodes a share of perMille thousandths draws; 1000 and
// more draw them all.
inline int PolynomeNodesDrawn(int perMille, int count)
{
    return perMille < 1000 ? static_cast<int>(perMille / 1000.0 * count) : count;
}

// Combined part 0 holds the nodes before the first part marker; part k
// those after the k-th marker up to the next one. Its marker gives the operation code and, for
// an open marker, the open flag; otherwise the part is open like the path.
struct PolynomePart {
    int first = 0;
    int last = 0;
    int code = 0;
    BOOL open = 0;
};
// false when the path has fewer than part markers.
bool FindPolynomePart(const CPolynome& path, int part, PolynomePart& found);
