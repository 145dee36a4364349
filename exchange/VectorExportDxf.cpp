// The DXF writer (release 12 layout): every colour on a layer named after its
// nearest colour index, every figure a polyline, curves flattened to 51
// vertices, the y axis turned upwards.

#include "exchange/VectorExport.h"
#include "exchange/VectorPaths.h"

#include <array>

namespace {

// Writes the path list as DXF text, in which lines holding a group code alternate with lines
// holding its value. WriteDxf writes the header, the layer table and the entities in that order.
// WriteDxfTables and WriteDxfEntities both pass a path's colour through NearestAciColor and
// LayerName, so the layers that entities name are the ones the table declares. Both read m_paths,
// which must be set beforehand, and the entities also depend on m_canvasHeight to turn the y axis.
struct AciEntry {
    int red, green, blue;
};

// The colour index table, indices 1 to 255, as drawings have always been
// matched against it: its odd entries (7 to 9 all white, 10, 30, 31, 82, 83)
// are kept, since they decide which layer a colour lands on.
const AciEntry kAciTable[255] = {
    /*   1 */ {255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
    /*  10 */ {255, 9, 0}, {255, 128, 128}, {166, 0, 0}, {166, 83, 83}, {128, 0, 0}, {128, 64, 64}, {77, 0, 0}, {77, 38, 38}, {38, 0, 0}, {38, 19, 19},
    /*  20 */ {255, 64, 0}, {255, 160, 128}, {166, 42, 0}, {166, 104, 83}, {128, 32, 0}, {128, 80, 64}, {77, 19, 0}, {77, 48, 38}, {38, 10, 0}, {38, 24, 19},
    /*  30 */ {256, 128, 0}, {256, 192, 0}, {166, 83, 0}, {166, 125, 83}, {128, 64, 0}, {128, 96, 64}, {77, 38, 0}, {77, 58, 38}, {38, 19, 0}, {38, 29, 19},
    /*  40 */ {255, 192, 0}, {255, 224, 128}, {166, 125, 0}, {166, 146, 83}, {128, 96, 0}, {128, 112, 64}, {77, 58, 0}, {77, 67, 38}, {38, 29, 0}, {38, 34, 19},
    /*  50 */ {255, 255, 0}, {255, 255, 128}, {166, 166, 0}, {166, 166, 83}, {128, 128, 0}, {128, 128, 64}, {77, 77, 0}, {77, 77, 38}, {38, 38, 0}, {38, 38, 19},
    /*  60 */ {192, 255, 0}, {224, 255, 128}, {125, 166, 0}, {146, 166, 83}, {96, 128, 0}, {112, 128, 64}, {58, 77, 0}, {67, 77, 38}, {29, 38, 0}, {34, 38, 19},
    /*  70 */ {128, 255, 0}, {192, 255, 128}, {83, 166, 0}, {125, 166, 83}, {64, 128, 0}, {96, 128, 64}, {38, 77, 0}, {58, 77, 38}, {19, 38, 0}, {29, 38, 19},
    /*  80 */ {64, 255, 0}, {160, 255, 128}, {42, 160, 0}, {104, 160, 80}, {32, 128, 0}, {80, 128, 64}, {19, 77, 0}, {48, 77, 38}, {10, 38, 0}, {24, 38, 19},
    /*  90 */ {0, 255, 0}, {128, 255, 128}, {0, 166, 0}, {83, 166, 83}, {0, 128, 0}, {64, 128, 64}, {0, 77, 0}, {38, 77, 38}, {0, 38, 0}, {19, 38, 19},
    /* 100 */ {0, 255, 64}, {128, 255, 160}, {0, 166, 42}, {83, 166, 118}, {0, 128, 32}, {64, 128, 80}, {0, 77, 19}, {38, 77, 48}, {0, 38, 10}, {19, 38, 24},
    /* 110 */ {0, 255, 128}, {128, 255, 192}, {0, 166, 83}, {83, 166, 125}, {0, 128, 64}, {64, 128, 96}, {0, 77, 38}, {38, 77, 58}, {0, 38, 19}, {19, 38, 29},
    /* 120 */ {0, 255, 192}, {128, 255, 224}, {0, 166, 125}, {83, 166, 146}, {0, 128, 96}, {64, 128, 112}, {0, 77, 58}, {38, 77, 67}, {0, 38, 29}, {19, 38, 34},
    /* 130 */ {0, 255, 255}, {128, 255, 255}, {0, 166, 166}, {83, 166, 166}, {0, 128, 128}, {64, 128, 128}, {0, 77, 77}, {38, 77, 77}, {0, 38, 38}, {19, 38, 38},
    /* 140 */ {0, 192, 255}, {128, 224, 255}, {0, 125, 166}, {83, 146, 166}, {0, 96, 128}, {64, 112, 128}, {0, 58, 77}, {38, 67, 77}, {0, 29, 38}, {19, 34, 38},
    /* 150 */ {0, 128, 255}, {128, 192, 255}, {0, 83, 166}, {83, 125, 166}, {0, 64, 128}, {64, 96, 128}, {0, 38, 77}, {38, 58, 77}, {0, 19, 38}, {19, 29, 38},
    /* 160 */ {0, 64, 255}, {128, 160, 255}, {0, 42, 166}, {83, 104, 166}, {0, 32, 128}, {64, 80, 128}, {0, 19, 77}, {38, 48, 77}, {0, 10, 38}, {19, 24, 38},
    /* 170 */ {0, 0, 255}, {128, 128, 255}, {0, 0, 166}, {83, 83, 166}, {0, 0, 128}, {64, 64, 128}, {0, 0, 77}, {38, 38, 77}, {0, 0, 38}, {19, 19, 38},
    /* 180 */ {64, 0, 255}, {160, 128, 255}, {42, 0, 166}, {104, 83, 166}, {32, 0, 128}, {80, 64, 128}, {19, 0, 77}, {48, 38, 77}, {10, 0, 38}, {24, 19, 38},
    /* 190 */ {128, 0, 255}, {192, 128, 255}, {83, 0, 166}, {125, 83, 166}, {64, 0, 128}, {96, 64, 128}, {38, 0, 77}, {58, 38, 77}, {19, 0, 38}, {29, 19, 38},
    /* 200 */ {192, 0, 255}, {224, 128, 255}, {125, 0, 166}, {146, 83, 166}, {96, 0, 128}, {112, 64, 128}, {58, 0, 77}, {67, 38, 77}, {29, 0, 38}, {34, 19, 38},
    /* 210 */ {255, 0, 255}, {255, 128, 255}, {166, 0, 166}, {166, 83, 166}, {128, 0, 128}, {128, 64, 128}, {77, 0, 77}, {77, 38, 77}, {38, 0, 38}, {38, 19, 38},
    /* 220 */ {255, 0, 192}, {255, 128, 224}, {166, 0, 125}, {166, 83, 146}, {128, 0, 96}, {128, 64, 112}, {77, 0, 58}, {77, 38, 67}, {38, 0, 29}, {38, 19, 34},
    /* 230 */ {255, 0, 128}, {255, 128, 192}, {166, 0, 83}, {166, 83, 125}, {128, 0, 64}, {128, 64, 96}, {77, 0, 38}, {77, 38, 58}, {38, 0, 19}, {38, 19, 29},
    /* 240 */ {255, 0, 64}, {255, 128, 160}, {166, 0, 42}, {166, 83, 104}, {128, 0, 32}, {128, 64, 80}, {77, 0, 19}, {77, 38, 48}, {38, 0, 10}, {38, 19, 24},
    /* 250 */ {84, 84, 84}, {119, 119, 119}, {153, 153, 153}, {187, 187, 187}, {222, 222, 222}, {255, 255, 255},
};

std::string LayerName(int index) { return "C" + std::to_string(index); }

// The strings are codes and values by turns, and nothing here checks the pairing: one string too
// few shifts the meaning of all that follows. A list may end on a code, such as "  10", when the
// caller writes the value itself.
void WriteGroups(CVectorOutput& out, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        out.Line(line);
}

void WriteCoordinate(CVectorOutput& out, const char* code, float value)
{
    out.Line(code).Fixed(value, 6).Line();
}

void WriteVertex(CVectorOutput& out, const std::string& layer, const VectorPoint& p)
{
    out.Line("  0").Line("VERTEX").Line("  8").Line(layer);
    WriteCoordinate(out, "  10", p.x);
    WriteCoordinate(out, "  20", p.y);
}

// Drops the fractions, so (10.7, 20.2) becomes (10, 20). Only the control points of curves go
// through this; moves and lines keep their fractions.
VectorPoint Truncated(const VectorPoint& p) { return VectorPoint{float(TruncateToInt32(p.x)), float(TruncateToInt32(p.y))}; }

} // namespace

// Tries all 255 entries and keeps the smallest squared distance. Only a strictly smaller one
// replaces the best, so the lowest index wins a tie: white matches 7, 8, 9 and 255 and gives 7.
// For (250, 5, 0), entry 1 is at 25 + 25 = 50 and entry 10 at 25 + 16 = 41, so the answer is 10.
int CVectorExport::NearestAciColor(int red, int green, int blue)
{
    int best = 1;
    long long bestDistance = -1;
    for (int n = 1; n <= 255; ++n) {
        const AciEntry& e = kAciTable[n - 1];
        const long long dr = e.red - red, dg = e.green - green, db = e.blue - blue;
        const long long distance = dr * dr + dg * dg + db * db;  // the order of the square roots
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = n;
        }
    }
    return best;
}

void CVectorExport::WriteDxfTables(CVectorOutput& out)
{
    const ExportPathList& paths = *m_paths;
    // Indexed by the colour number itself, hence 256 places; place 0 stays unused because the
    // numbers start at 1.
    std::array<bool, 256> used{};
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const COLORREF c = paths[i]->exportColor;
        // The paths of a run share one colour, so looking at its first path is enough to mark the
        // layer for all of them.
        if (StartsRun(paths, i))
            used[size_t(NearestAciColor(GetRValue(c), GetGValue(c), GetBValue(c)))] = true;
    }
    WriteGroups(out, {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", "  70", "     2048"});
    // Layer 0 is declared outside the loop, even for an empty list, because the last SEQEND in
    // WriteDxfEntities names it.
    WriteGroups(out, {"  0", "LAYER", "  2", "0", "  70", "    0", "  62", "     7", "  6", "CONTINUOUS"});
    for (int n = 1; n <= 255; ++n) {
        if (!used[size_t(n)])
            continue;
        WriteGroups(out, {"  0", "LAYER", "   2"});
        out.Line(LayerName(n));
        WriteGroups(out, {"  70", "     64", "  62"});
        out.Int(n).Line();
        WriteGroups(out, {"  6", "CONTINUOUS"});
    }
    WriteGroups(out, {"  0", "ENDTAB", "  0", "ENDSEC"});
}

void CVectorExport::WriteDxfEntities(CVectorOutput& out)
{
    const ExportPathList& paths = *m_paths;
    // The pen position, already flipped. A curve step holds only its two control points and its
    // end, so its start has to be remembered from the step before.
    VectorPoint current;
    // A SEQEND only ends a polyline: written before any polyline, or into an
    // empty section, readers take it for a stray entity of the drawing.
    bool polylineOpen = false;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const COLORREF c = paths[i]->exportColor;
        const std::string layer = LayerName(NearestAciColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        ForEachStep(*paths[i], [&](const VectorStep& step) {
            const VectorPoint p = Flipped(step.p[0]);
            if (step.kind == VectorStep::Move) {
                if (polylineOpen)
                    out.Line("  0").Line("SEQEND").Line("  8").Line(layer);
                polylineOpen = true;
                // Group 66 with value 1 announces that VERTEX entities follow. The start is
                // written twice, as the polyline's own point and as its first vertex, because the
                // outline is made of the vertices.
                out.Line("  0").Line("POLYLINE").Line("  8").Line(layer).Line("  66").Line("1");
                WriteCoordinate(out, "  10", p.x);
                WriteCoordinate(out, "  20", p.y);
                WriteVertex(out, layer, p);
                current = p;
            } else if (step.kind == VectorStep::Line) {
                WriteVertex(out, layer, p);
                current = p;
            } else {
                const VectorPoint end = Flipped(step.p[2]);
                // The curve is computed from whole-number control points, and half a unit is added
                // to each result: a curve starting at (10.7, 20.2) gets (10.5, 20.5) as its first
                // vertex.
                const VectorPoint q[4] = {Truncated(current), Truncated(p), Truncated(Flipped(step.p[1])),
                                          Truncated(end)};
                // The added-up float steps stay just below 1 after fifty additions, so a 51st pass
                // runs and practically reaches the end point. Computing t as 50 * 0.02f would
                // round to 1 and lose that vertex.
                for (float t = 0; t < 1; t += 0.02f) {
                    const float u = 1 - t;
                    // The cubic Bézier weights, which add up to 1: at t = 0.5 they are 0.125,
                    // 0.375, 0.375 and 0.125.
                    const float a = u * u * u, b = 3 * t * u * u, d = 3 * t * t * u, e = t * t * t;
                    WriteVertex(out, layer,
                                VectorPoint{a * q[0].x + b * q[1].x + d * q[2].x + e * q[3].x + 0.5f,
                                            a * q[0].y + b * q[1].y + d * q[2].y + e * q[3].y + 0.5f});
                }
                // Keeps the exact end, not the truncated one, so that rounding does not build up
                // over a chain of curves.
                current = end;
            }
        });
    }
    if (polylineOpen)
        WriteGroups(out, {"  0", "SEQEND", "  8", "0"});
}

void CVectorExport::WriteDxf(CVectorOutput& out, const CString&, int left, int top, int width, int height)
{
    // Must be set before the entities are written, since Flipped subtracts from it: at height 600,
    // y = 100 becomes 500.
    m_canvasHeight = float(height);
    WriteGroups(out, {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9", "$EXTMIN", "  10"});
    out.Text(" ").Fixed(left, 6).Line().Line("  20").Text(" ").Fixed(top, 6).Line();
    WriteGroups(out, {"  30", " 0.000000", "  9", "$EXTMAX", "  10"});
    // Width and height are written unchanged as the upper corner of the extents, which fits the
    // zero left and top that Export passes.
    out.Text(" ").Fixed(width, 6).Line().Line("  20").Text(" ").Fixed(height, 6).Line();
    WriteGroups(out, {"  30", " 0.000000", "  0", "ENDSEC"});
    WriteDxfTables(out);
    WriteGroups(out, {"  0", "SECTION", "  2", "ENTITIES"});
    WriteDxfEntities(out);
    WriteGroups(out, {"  0", "ENDSEC", "  0", "EOF"});
}
