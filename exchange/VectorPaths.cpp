// The turning of closed figures for the writers that fill a run of paths
// with the non-zero winding rule.

#include "exchange/VectorPaths.h"

#include <cmath>
#include <cstdlib>

namespace {

// Curves are cut into this many chords to measure a figure.
constexpr int kChordsPerCurve = 16;

struct Figure {
    std::vector<VectorStep> steps;     // a move first, unless the path begins without one
    std::vector<VectorPoint> outline;  // the steps as chords
    int group = 0;                     // figures nest only among their own group
    double area = 0;                   // twice the signed area, positive clockwise on the screen
};

VectorPoint EndOf(const VectorStep& step) { return step.kind == VectorStep::Curve ? step.p[2] : step.p[0]; }

VectorPoint CurvePoint(const VectorPoint& a, const VectorStep& curve, double t)
{
    const double u = 1 - t;
    const double wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
    return VectorPoint{float(wa * a.x + wb * curve.p[0].x + wc * curve.p[1].x + wd * curve.p[2].x),
                       float(wa * a.y + wb * curve.p[0].y + wc * curve.p[1].y + wd * curve.p[2].y)};
}

void AddChords(Figure& figure, const VectorStep& step)
{
    if (step.kind == VectorStep::Curve && !figure.outline.empty()) {
        const VectorPoint from = figure.outline.back();
        for (int k = 1; k <= kChordsPerCurve; ++k)
            figure.outline.push_back(CurvePoint(from, step, double(k) / kChordsPerCurve));
    } else {
        figure.outline.push_back(EndOf(step));
    }
}

double TwiceSignedArea(const std::vector<VectorPoint>& outline)
{
    double sum = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        const VectorPoint& a = outline[i];
        const VectorPoint& b = outline[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

// Even-odd crossing test of a point against a closed outline.
bool Encloses(const std::vector<VectorPoint>& outline, const VectorPoint& p)
{
    bool inside = false;
    for (size_t i = 0, n = outline.size(), j = n - 1; i < n; j = i++) {
        const VectorPoint& a = outline[i];
        const VectorPoint& b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) &&
            p.x < (double(b.x) - a.x) * (double(p.y) - a.y) / (double(b.y) - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// A marker's operation code; union parts (1 and 3) add to the others
// rather than cutting through them.
bool IsUnionMarker(BYTE type)
{
    const int code = type >= NODE_PART + NODE_PART_OPEN ? type - NODE_PART - NODE_PART_OPEN : type - NODE_PART;
    return code == 1 || code == 3;
}

std::vector<Figure> CollectFigures(const CPolynome& path)
{
    std::vector<Figure> figures;
    const bool combinedParts = path.exportFillRule >= 2;
    int part = 0, group = 0;
    ForEachStep(
        path,
        [&](const VectorStep& step) {
            if (step.kind == VectorStep::Move || figures.empty()) {
                figures.emplace_back();
                figures.back().group = group;
            }
            figures.back().steps.push_back(step);
            AddChords(figures.back(), step);
        },
        [&](BYTE type) {
            ++part;
            group = combinedParts && IsUnionMarker(type) ? part : 0;
        });
    for (Figure& figure : figures)
        figure.area = TwiceSignedArea(figure.outline);
    return figures;
}

// The figure run the other way: from its last point back to its move.
std::vector<VectorStep> Reversed(const std::vector<VectorStep>& steps)
{
    std::vector<VectorStep> reversed;
    reversed.reserve(steps.size());
    VectorStep move;
    move.p[0] = EndOf(steps.back());
    reversed.push_back(move);
    for (size_t k = steps.size() - 1; k >= 1; --k) {
        VectorStep step;
        step.kind = steps[k].kind;
        const VectorPoint to = EndOf(steps[k - 1]);
        if (step.kind == VectorStep::Curve) {
            step.p[0] = steps[k].p[1];
            step.p[1] = steps[k].p[0];
            step.p[2] = to;
        } else {
            step.p[0] = to;
        }
        reversed.push_back(step);
    }
    return reversed;
}

// +1 where a figure should run clockwise, -1 anticlockwise, 0 to leave it.
std::vector<int> WantedTurns(const CPolynome& path, const std::vector<Figure>& figures)
{
    std::vector<int> turns(figures.size(), 0);
    if (path.exportFillRule == 1) {
        size_t largest = 0;
        for (size_t i = 1; i < figures.size(); ++i)
            if (std::abs(figures[i].area) > std::abs(figures[largest].area))
                largest = i;
        if (!figures.empty() && figures[largest].area < 0)
            for (size_t i = 0; i < figures.size(); ++i)
                turns[i] = figures[i].area > 0 ? -1 : 1;  // every figure turned over
        return turns;
    }
    for (size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].area == 0 || figures[i].outline.empty())
            continue;
        int depth = 0;
        for (size_t j = 0; j < figures.size(); ++j)
            if (j != i && figures[j].group == figures[i].group && figures[j].area != 0 &&
                Encloses(figures[j].outline, figures[i].outline.front()))
                ++depth;
        turns[i] = depth % 2 ? -1 : 1;
    }
    return turns;
}

} // namespace

std::vector<VectorStep> FillSteps(const CPolynome& path)
{
    const std::vector<Figure> figures = CollectFigures(path);
    const std::vector<int> turns = WantedTurns(path, figures);
    std::vector<VectorStep> steps;
    for (size_t i = 0; i < figures.size(); ++i) {
        const Figure& figure = figures[i];
        const bool turn = turns[i] != 0 && (turns[i] > 0) != (figure.area > 0) &&
                          figure.steps.front().kind == VectorStep::Move;
        if (turn) {
            const std::vector<VectorStep> reversed = Reversed(figure.steps);
            steps.insert(steps.end(), reversed.begin(), reversed.end());
        } else {
            steps.insert(steps.end(), figure.steps.begin(), figure.steps.end());
        }
    }
    return steps;
}
