#pragma once
// Mosaic: cellular tiles (squares, hexagons, triangles, octagons, wedges,
// squares at 45 degrees or random cells) after Worley's cellular texture
// basis, each filled with the input's colour at its feature point, with
// edges where the two nearest feature points are about as near.

#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/PerlinTables.h"

#include <cstdint>

namespace torvane {

class CGraphMosaic : public CGraphViewNode {
public:
    static constexpr int kTypeId = 99;
    enum Param { kShape = 0, kCellSettings = 1, kSize = 2, kRandomize = 3, kEdgeThickness = 4, kSolidEdge = 5,
                 kEdgeColour = 6, kEdgeStyle = 7 };
    enum Shape { kSquares, kHexagons, kTriangles, kOctagons, kWedge, kSquare45, kRandom };
    enum EdgeStyle { kSmoothEdges, kNormalEdges, kSharpEdges };
    static constexpr int kPoissonEntries = 8192;

    // The nearest feature points of a search, nearest first.
    struct Nearest {
        double x[3], y[3], d[3];
    };

    CGraphMosaic();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;

    // The three nearest feature points to (X, Y) in cell units, for a shape
    // and randomization. Reseeds the calling thread's VsRand() per cell visited
    // whose layout draws from it, or per every cell visited when asked.
    void SearchCells(double X, double Y, int shape, double randomize, Nearest& out, bool seedEveryCell = true) const;
    const uint8_t* GetPoissonTable() const { return m_poisson; }

private:
    // Adds cell (i, j)'s feature points, the point at (lx, ly) inside the
    // cell; returns the third-nearest distance so far.
    double VisitCell(int i, int j, double lx, double ly, int shape, double randomize, bool seed,
                     Nearest& out) const;

    PerlinTables m_tables;
    uint8_t m_poisson[kPoissonEntries];
};

} // namespace torvane
