/*
 * Repaints a picture as mosaic tiles by finding, for each pixel, the nearest of a set of points
 * scattered over a grid of unit cells. Process turns pixels into cell units and runs the rows in
 * parallel; SearchCells picks the cells worth visiting, and VisitCell lays out a cell's points and
 * enters them in a Nearest record. The closest point supplies the tile's colour, and the gap to
 * the second closest decides how much edge colour is mixed in. A cell is laid out anew at each
 * visit, so its points must depend on nothing but the cell and the settings, or tiles would break
 * up between pixels.
 */
#include "engine/nodes/GraphMosaic.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// Beyond any distance the search yields, so the first three points found are accepted.
constexpr double kFar = 3.4028234663852886e38;
// Cell coordinates start far from zero so that every cell index is positive.
constexpr double kCellOrigin = 1000;
constexpr double kJitterScale = 271;

double Draw01() { return VsRand() / 32767.0; }

// Keeps the three distances in rising order, with their positions moved alongside. Inserting 2
// into 1, 3, 5 gives 1, 2, 3 and drops the 5. On a tie the point found first stays in front.
void Insert(CGraphMosaic::Nearest& n, double d, double x, double y)
{
    int at;
    if (d < n.d[0])
        at = 0;
    else if (d < n.d[1])
        at = 1;
    else if (d < n.d[2])
        at = 2;
    else
        return;
    for (int k = 2; k > at; --k) {
        n.d[k] = n.d[k - 1];
        n.x[k] = n.x[k - 1];
        n.y[k] = n.y[k - 1];
    }
    n.d[at] = d;
    n.x[at] = x;
    n.y[at] = y;
}

} // namespace

CGraphMosaic::CGraphMosaic()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Generate Mosaic";
    AddParameter(u"Squares|Hexagons|Triangles|Octagons|Wedge|Square 45|Random", 1, 0, 6, kParamDropDown, 0);
    AddParameter(u"Cell Settings", 40, 0, 0, kParamLabel, 0);
    AddParameter(u"Size", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Randomize Shape", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Edge Thickness", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Solid Edge", 1, 0, 1, kParamOnOff, 7);
    AddParameter(u"Edge Color", 0, 0, 16777215, kParamColor, 9868167);
    AddParameter(u"Smooth Edges|Normal Edges|Sharp Edges", 1, 0, 2, kParamSelector, 0);
    InitPerlinTables(m_tables);

    // Point counts of random cells, Poisson distributed with mean 2.5.
    std::fill(std::begin(m_poisson), std::end(m_poisson), 9);
    // Each count k fills its share of the table: about 8.2% of the entries hold 0 and 20.5% hold
    // 1. Multiplying by 2.5 / k turns one Poisson term into the next. The entries left over after
    // rounding keep the 9 set above.
    double p = std::exp(-2.5), cumulative = 0;
    int from = 0;
    for (int k = 0; k <= 9; ++k) {
        if (k > 0)
            p *= 2.5 / k;
        cumulative = std::min(cumulative + p, 1.0);
        const int to = static_cast<int>(cumulative * kPoissonEntries);
        for (int i = from; i < to; ++i)
            m_poisson[i] = static_cast<uint8_t>(k);
        from = to;
    }
}

// Adds one cell's points to the record and returns the third-nearest distance so far, which the
// caller uses to skip cells. lx and ly are the pixel's place relative to this cell's corner, so
// they fall outside 0 to 1 for neighbouring cells.
double CGraphMosaic::VisitCell(int i, int j, double lx, double ly, int shape, double R, bool seed,
                               Nearest& out) const
{
    // Each cell's random layout is fixed by its seed. Layouts that draw
    // nothing need no seed; the run leaves the generator seeded as a serial
    // run would (Process).
    if (seed || shape == kRandom || (shape == kSquares && R != 0))
        VsSrand(static_cast<unsigned>(i * 571 + j * 23));
    struct Point {
        double f, g, w;
    } points[16];
    int count = 0;
    // Moves a point by noise read at its place, as the hexagons do.
    auto jitter = [&](Point& pt) {
        // The order matters: the second line reads the noise at the f already moved by the first,
        // so swapping them would change the layouts.
        pt.f += PerlinNoise2(m_tables, (i + pt.f) * kJitterScale, (j + pt.g) * kJitterScale) * R;
        pt.g += PerlinNoise2(m_tables, (i + pt.f) * kJitterScale + 89, (j + pt.g) * kJitterScale + 137) * R;
    };
    switch (shape) {
    case kSquares: {
        Point pt{0.5, 0.5, 1};
        // Must agree with the seeding test above: random numbers are drawn only when R is not 0.
        // At R = 0.4 the point lies between 0.3 and 0.7.
        if (R != 0) {
            pt.f = (Draw01() - 0.5) * R + 0.5;
            pt.g = (Draw01() - 0.5) * R + 0.5;
        }
        points[count++] = pt;
        break;
    }
    case kHexagons: {
        // Odd columns sit half a cell lower or higher than even ones, which turns the square grid
        // into hexagons.
        const double g0 = (i & 1) ? 0.5 : 0;
        Point pt{0.75, g0, 1};
        if (R != 0) {
            pt.f = PerlinNoise2(m_tables, (i + 0.75) * kJitterScale, (j + g0) * kJitterScale) * R + 0.75;
            pt.g = g0 + PerlinNoise2(m_tables, (i + pt.f) * kJitterScale + 89, (j + g0) * kJitterScale + 137) * R;
        }
        points[count++] = pt;
        break;
    }
    case kTriangles:
        // The parity of the row swaps the two points left and right, so triangles alternate from
        // row to row.
        points[count++] = {(j & 1) ? 0.75 : 0.25, 0.35f, 1};
        points[count++] = {(j & 1) ? 0.25 : 0.75, 0.65f, 1};
        break;
    case kOctagons:
        points[count++] = {0.207f, 0.207f, 1};
        // The weight of 1.6 makes this point seem farther away, so its tile comes out smaller than
        // its partner's.
        points[count++] = {0.707f, 0.707f, 1.6f};
        break;
    case kWedge:
        points[count++] = {0.5, 0.5, 1};
        points[count++] = {0.1, 0.1, 1};
        break;
    case kSquare45:
        points[count++] = {0.207f, 0.207f, 1};
        points[count++] = {0.707f, 0.707f, 1};
        break;
    default: {
        // The mask picks a valid entry only while the table's length is a power of two. A count of
        // 0 leaves the cell empty, and the search then goes on to its neighbours.
        const int n = m_poisson[VsRand() & (kPoissonEntries - 1)];
        for (int k = 0; k < n; ++k) {
            const double f = Draw01();
            points[count++] = {f, Draw01(), 1};
        }
        break;
    }
    }
    // Relies on these shapes being consecutive in the enum. Squares and hexagons have already
    // applied R, and random cells ignore it.
    if (R != 0 && shape >= kTriangles && shape <= kSquare45)
        for (int k = 0; k < count; ++k)
            jitter(points[k]);
    for (int k = 0; k < count; ++k) {
        const Point& pt = points[k];
        const double dx = std::fabs(lx - pt.f) * pt.w, dy = std::fabs(ly - pt.g) * pt.w;
        // The distance is weighted and local to the cell, but the stored position is in grid
        // units, so the colour can later be looked up without knowing the cell.
        Insert(out, std::sqrt(dx * dx + dy * dy), i + pt.f, j + pt.g);
    }
    return out.d[2];
}

void CGraphMosaic::SearchCells(double X, double Y, int shape, double R, Nearest& n, bool seedEveryCell) const
{
    std::fill(std::begin(n.d), std::end(n.d), kFar);
    std::fill(std::begin(n.x), std::end(n.x), 0.0);
    std::fill(std::begin(n.y), std::end(n.y), 0.0);
    const int cx = static_cast<int>(X), cy = static_cast<int>(Y);
    const double fx = X - cx, fy = Y - cy;
    // A column of cells: the middle one, then the one below and the one above
    // while the third-nearest distance could still reach them. The left
    // column tests the cell below with the distance from before its visits.
    auto column = [&](int i, double lx, const double* lowerTest) {
        double d = VisitCell(i, cy, lx, fy, shape, R, seedEveryCell, n);
        // The row below begins fy away and the one above 1 - fy. With fy = 0.2 and a third
        // distance of 0.15 both are skipped. A visited neighbour gets the same pixel in its own
        // terms, 1.2 for the row below and -0.8 for the one above.
        if ((lowerTest ? *lowerTest : d) > fy)
            d = VisitCell(i, cy - 1, lx, fy + 1, shape, R, seedEveryCell, n);
        if (d > 1 - fy)
            d = VisitCell(i, cy + 1, lx, fy - 1, shape, R, seedEveryCell, n);
        return d;
    };
    // The pixel's own column goes first, since its points shorten the distance and often spare the
    // side columns.
    double d = column(cx, fx, nullptr);
    if (d > fx) {
        const double before = d;
        d = column(cx - 1, fx + 1, &before);
    }
    if (d > 1 - fx)
        column(cx + 1, fx - 1, nullptr);
}

int CGraphMosaic::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The side of a cell in pixels: size 50 at scale 1 gives 150. The floor of 1 keeps the
    // division by S below valid at size 0.
    const double S = std::max(ParamWithin(*this, kSize, 0, 100) * 0.01 * 300 * m_view.scale, 1.0);
    const int shape = ItemWithin(*this, kShape, 0, 6);
    const double R = ParamWithin(*this, kRandomize, 0, 100) * 0.01;
    const double E = ParamWithin(*this, kEdgeThickness, 0, 100) * 0.01;
    const PixelColour edgeColour(ColourParam(*this, kEdgeColour));
    const int style = ItemWithin(*this, kEdgeStyle, 0, 2);
    const bool solidEdge = IsParamOn(kSolidEdge);
    const float Ef = static_cast<float>(E);

    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    // Colours come from the input, as m_output is being overwritten by other rows meanwhile.
    const BYTE* src = in->GetBits();
    auto colourAt = [&](double X, double Y) {
        // Points may lie outside the picture and then take the nearest border pixel. The first
        // clamp keeps the value within what a cast to int can hold.
        const double px = std::clamp((X - kCellOrigin) * S, -1.0, static_cast<double>(W));
        const double py = std::clamp((Y - kCellOrigin) * S, -1.0, static_cast<double>(H));
        const int x = std::clamp(static_cast<int>(px), 0, W - 1), y = std::clamp(static_cast<int>(py), 0, H - 1);
        return src + (static_cast<size_t>(y) * W + x) * 4;
    };
    // How far a pixel is inside its cell, from the gap between the two nearest
    // distances: 0 on the edge, 1 well inside.
    auto inside = [&](double gap) -> double {
        if (E == 0)
            return 1; // no edges
        const double v = gap / E;
        switch (style) {
        case kSmoothEdges:
            return v;
        // The gap is divided by E and compared with E again, so the ramp ends at E squared. At E =
        // 0.5 a gap of 0.125 gives t = 0.5 and a half mix; from 0.25 on the tile shows its own
        // colour.
        case kNormalEdges: {
            const float vf = static_cast<float>(v);
            if (vf < 0)
                return 0;
            if (vf >= Ef)
                return 1;
            const float t = vf / Ef;
            return t * t * (3 - 2 * t);
        }
        default: {
            const float vf = static_cast<float>(v);
            if (vf < 0.3f)
                return 0;
            // Below 0.3 the edge is solid. When Ef is 0.3 or less this return makes a hard step,
            // and it also keeps the division below from meeting a zero.
            if (vf >= Ef || Ef == 0.3f)
                return 1;
            const float t = (vf - 0.3f) / (Ef - 0.3f);
            return t * t * (3 - 2 * t);
        }
        }
    };

    BYTE* const bits = m_output.GetBits();
    const double inverse = 1 / S;
    ForEachStoredRow(H, static_cast<size_t>(W) * 256, [&](int y) {
        BYTE* p = bits + static_cast<size_t>(y) * W * 4;
        Nearest n;
        for (int x = 0; x < W; ++x, p += 4) {
            SearchCells(x * inverse + kCellOrigin, y * inverse + kCellOrigin, shape, R, n, false);
            const BYTE* c1 = colourAt(n.x[0], n.y[0]);
            double ce[3] = {};
            if (solidEdge) {
                std::copy(std::begin(edgeColour.c), std::end(edgeColour.c), ce);
            } else {
                const BYTE* c2 = colourAt(n.x[1], n.y[1]);
                // Without a solid edge the border takes the mean of the two tiles, 150 for 200 and
                // 100. Both sides reach the same colour there, so no seam shows.
                for (int c = 0; c < 3; ++c)
                    ce[c] = ByteOf(c2[c] + (c1[c] - c2[c]) * 0.5);
            }
            const double u = inside(n.d[1] - n.d[0]);
            for (int c = 0; c < 3; ++c)
                p[c] = ByteOf(ce[c] + (c1[c] - ce[c]) * u);
        }
    });
    // A run on one thread leaves the generator as the last pixel's last cell
    // left it; later random nodes on this thread go on from there.
    Nearest last;
    SearchCells((W - 1) * inverse + kCellOrigin, (H - 1) * inverse + kCellOrigin, shape, R, last, true);
    return 1;
}

void CGraphMosaic::ResetParams()
{
    SetParamValue(kShape, 0);
    SetParamValue(kSize, 12.5);
    SetParamValue(kRandomize, 0);
    // Thickness 0 makes inside return 1 everywhere, so a reset node draws plain tiles without
    // edges.
    SetParamValue(kEdgeThickness, 0);
    SetParamValue(kSolidEdge, 1);
    SetParamValue(kEdgeColour, 0);
}

} // namespace torvane
