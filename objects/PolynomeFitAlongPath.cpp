// Bending a path along a guide path: the guide is sampled densely, a band of
// the path's height is laid along it, and every node is placed in that band
// by its position in the path's box: x along the guide, y across the band.

#include "objects/Polynome.h"

#include "objects/CurveMath.h"
#include "objects/PolynomeWalk.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Samples per pixel of a guide segment's larger extent.
constexpr int kSamplesPerPixel = 10;
// Repeated copies are given up once this many jumps between figures of the
// guide were cut.
constexpr int kMostCuts = 4001;
// A guide sampled beyond this many points (a damaged or absurdly large one)
// is refused and the path stays as it was.
constexpr size_t kMostSamples = size_t(1) << 22;

struct Sample {
    double x;
    double y;
};

struct GuideSamples {
    std::vector<Sample> points;
    std::vector<int> figure;
    int currentFigure = 0;
    bool tooMany = false;

    void Add(double x, double y)
    {
        if (points.size() >= kMostSamples) {
            tooMany = true;
            return;
        }
        points.push_back({x, y});
        figure.push_back(currentFigure);
    }
    size_t Count() const { return points.size(); }
};

int SegmentSamples(double dx, double dy)
{
    return kSamplesPerPixel * std::max(std::abs(TruncToInt(dx)), std::abs(TruncToInt(dy)));
}

// Adds n points along the straight segment after previous, the last on the end.
void AddStraight(GuideSamples& samples, Sample previous, Sample end, int n)
{
    const double dx = end.x - previous.x;
    const double dy = end.y - previous.y;
    for (int k = 1; k <= n && !samples.tooMany; ++k) {
        samples.Add(previous.x + dx * k / n, previous.y + dy * k / n);
    }
}

// The guide walked into a dense polyline; false when a curve lacks its end
// nodes or the guide needs too many samples.
bool SampleGuide(const CPolynome& guide, int left, int top, int width, int height, GuideSamples& samples)
{
    auto at = [&](int i) {
        const CPolynomeItem& node = *guide.nodes[size_t(i)];
        return Sample{left + width * node.x / 1000, top + height * node.y / 1000};
    };
    Sample previous = at(0);
    samples.Add(previous.x, previous.y);
    CPolynomeWalker walk(guide);
    while (walk.Next()) {
        const int i = walk.index;
        if (walk.kind == CPolynomeWalker::Line && i > 0) {
            const Sample end = at(i);
            const int n = SegmentSamples(end.x - previous.x, end.y - previous.y);
            if (n < 1) continue;  // under a pixel: the previous point stays
            AddStraight(samples, previous, end, n);
            previous = end;
        } else if (walk.kind == CPolynomeWalker::Curve) {
            const Sample c1 = at(i);
            const Sample c2 = at(i + 1);
            const Sample end = at(i + 2);
            const int n = SegmentSamples(end.x - previous.x, end.y - previous.y);
            if (c2.x == end.x && c2.y == end.y && c1.x == previous.x && c1.y == previous.y) {
                AddStraight(samples, previous, end, std::max(n, 1));
            } else {
                // The curve repeats its start and leaves its end to the next piece.
                for (int k = 0; k < n && !samples.tooMany; ++k) {
                    const double t = double(k) / n;
                    samples.Add(BezierValue(previous.x, c1.x, c2.x, end.x, t) + 0.5,
                                BezierValue(previous.y, c1.y, c2.y, end.y, t) + 0.5);
                }
            }
            previous = end;
        } else if (walk.kind == CPolynomeWalker::Start && i > 0) {
            previous = at(i);
            samples.currentFigure ^= 1;
            samples.Add(previous.x, previous.y);
        }
        if (samples.tooMany) return false;
    }
    return !walk.unfinishedCurve;
}

// The band along the samples: for each one an inner and an outer point, in
// the order the path is laid along.
struct Band {
    std::vector<Sample> inner;
    std::vector<Sample> outer;
    std::vector<int> figure;
    double length = 0;
};

Band LayBand(const GuideSamples& samples, int placement, double height)
{
    const size_t n = samples.Count();
    Band band;
    band.inner.resize(n);
    band.outer.resize(n);
    band.figure.resize(n);
    double direction = 0;
    for (size_t i = 0; i < n; ++i) {
        const Sample s = samples.points[i];
        if (i + 1 < n) {
            const Sample next = samples.points[i + 1];
            band.length += std::hypot(next.x - s.x, next.y - s.y);
            direction = std::atan2(s.y - next.y, next.x - s.x);
        }
        // Screen y runs down, so a turn to the left subtracts its sine.
        auto towards = [&](double turn, double distance) {
            return Sample{s.x + std::cos(direction + turn) * distance, s.y - std::sin(direction + turn) * distance};
        };
        size_t slot = i;
        Sample inner = s;
        Sample outer;
        if (placement == 0) {
            outer = towards(kPolynomeHalfPi, height);
        } else if (placement == 1) {
            inner = towards(-kPolynomeHalfPi, height / 2);
            outer = towards(kPolynomeHalfPi, height / 2);
        } else {
            slot = n - 1 - i;
            outer = towards(kPolynomeThreeHalvesPi, height);
        }
        band.inner[slot] = inner;
        band.outer[slot] = outer;
        band.figure[slot] = samples.figure[i];
    }
    return band;
}

// Curve position of each node: 0 anchor or other, 1 and 2 controls, 3 end.
std::vector<int> CurvePositions(const CPolynome& path)
{
    std::vector<int> position(size_t(path.GetCount()), 0);
    CPolynomeWalker walk(path);
    while (walk.Next()) {
        if (walk.kind != CPolynomeWalker::Curve) continue;
        for (int k = 0; k < 3; ++k) position[size_t(walk.index + k)] = k + 1;
    }
    return position;
}
}  // namespace

void CPolynome::FitAlongPath(const CPolynome& guide, int guideLeft, int guideTop, int guideWidth, int guideHeight,
                             int left, int top, int width, int height, int mode, BOOL single, double percent)
{
    if (guide.nodes.empty() || nodes.empty()) return;
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    GuideSamples samples;
    if (!SampleGuide(guide, guideLeft, guideTop, guideWidth, guideHeight, samples)) return;
    const bool knownMode = mode >= 0 && mode <= 5;
    const Band band = LayBand(samples, knownMode ? mode % 3 : 0, h);
    const int count = static_cast<int>(samples.Count());

    // The nodes in the box, pulled onto its edges where they lie outside.
    struct Placed {
        double x;
        double y;
        BYTE type;
    };
    std::vector<Placed> placed;
    placed.reserve(nodes.size());
    for (const auto& node : nodes) {
        placed.push_back({std::clamp(w * node->x / 1000, 0.0, w), std::clamp(h * node->y / 1000, 0.0, h), node->type});
    }
    const std::vector<int> curvePosition = CurvePositions(*this);
    DeleteNodes();
    drawnPerMille = 1000;

    const int fits = std::max(TruncToInt(band.length / w), 1);
    const bool repeating = knownMode && mode >= 3 && !single;
    const int copies = repeating ? fits : 1;
    int perCopy = count / copies;
    int start = 0;
    if (single) {
        perCopy = count / fits;
        if (!(percent >= 0)) percent = 0;
        start = TruncToInt(std::min(percent, 100.0) / 100 * count);
    }

    const int shapeCount = static_cast<int>(placed.size());
    int cuts = 0;
    int openCurveNodes = 0;  // nodes of the last appended curve already out
    Sample lastAppended{0, 0};
    Sample lastComputed{0, 0};
    auto append = [&](Sample p, BYTE type) {
        AddNode((p.x - left) / w * 1000, (p.y - top) / h * 1000, type);
        lastAppended = p;
    };
    // A curve cut short gets the nodes it lacks at the given point.
    auto completeCurve = [&](Sample at) {
        for (int k = openCurveNodes; k > 0 && k < 3; ++k) append(at, NODE_CURVE);
        openCurveNodes = 0;
    };
    for (int copy = 0; copy < copies; ++copy) {
        const int s = single ? start : copy * perCopy;
        if (!single && s > count - 1) break;
        int appendedFigure = -1;
        for (int j = 0; j < shapeCount; ++j) {
            const Placed& node = placed[size_t(j)];
            int c = std::max(TruncToInt((perCopy - 2) * node.x / w) + 1 + s, s);
            c = std::max(std::min({c, s + perCopy - 1, count - 1}), 0);
            const double v = node.y / h;
            const Sample p{v * band.inner[size_t(c)].x + (1 - v) * band.outer[size_t(c)].x,
                           v * band.inner[size_t(c)].y + (1 - v) * band.outer[size_t(c)].y};
            lastComputed = p;
            if (copies >= 2 && j >= 1 && band.figure[size_t(c)] != appendedFigure) {
                // This copy would jump to another figure of the guide: cut it
                // there and go on with the shape's next figure.
                completeCurve(lastAppended);
                ++cuts;
                while (j + 1 < shapeCount && placed[size_t(j + 1)].type != NODE_START) ++j;
                continue;
            }
            append(p, node.type);
            appendedFigure = band.figure[size_t(c)];
            const int position = curvePosition[size_t(j)];
            openCurveNodes = position == 1 || position == 2 ? position : 0;
        }
        completeCurve(lastComputed);
        if (cuts >= kMostCuts) break;
    }
}
