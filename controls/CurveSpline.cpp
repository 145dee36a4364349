#include "controls/CurveSpline.h"

#include <algorithm>

namespace curvespline {

namespace {

struct Vec {
    float x, y;
};

// A sample coordinate as a table index: truncated, but rounded near 0 and
// pulled half a unit back at the square's far edge, so that both ends land
// on the table.
int ToIndex(float v, float scale)
{
    const int t = static_cast<int>(v);
    if (t < 1)
        return static_cast<int>(v + 0.5f);
    if (v >= scale)
        return static_cast<int>(v - 0.5f);
    return t;
}

// Writes (x, y) and the straight run from the last written column to it.
void Plot(BYTE table[256], int& lastColumn, int x, int y)
{
    x = std::clamp(x, 0, 255);
    y = std::clamp(y, 0, 255);
    if (x == lastColumn)
        return;
    const int from = table[lastColumn];
    const int distance = x - lastColumn;
    const double step = static_cast<double>(y - from) / distance;
    const int direction = distance > 0 ? 1 : -1;
    for (int m = 0; m != distance; m += direction) {
        const int column = std::max(lastColumn + m, lastColumn);
        table[column] = static_cast<BYTE>(std::clamp(from + static_cast<int>(m * step), 0, 255));
    }
    table[x] = static_cast<BYTE>(y);
    lastColumn = x;
}

} // namespace

void BuildTable(const Point* points, size_t count, const Style& style, BYTE table[256])
{
    if (!points || count < 2 || style.samples < 1)
        return;
    const float scale = style.scale;
    const float tension = static_cast<float>((1 - style.smoothness) * 0.5);
    auto at = [&](size_t i) {
        return Vec{static_cast<float>(points[i].x) * scale, static_cast<float>(points[i].y) * scale};
    };
    int lastColumn = 0;
    int runningX = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vec p1 = at(i);
        const Vec p2 = at(i + 1);
        const Vec p0 = i == 0 ? p1 : at(i - 1);
        const Vec p3 = i + 2 < count ? at(i + 2) : p2;
        // A level segment stays level: no tension, no overshoot.
        const float s =
            static_cast<int>(p1.y + 0.5f) == static_cast<int>(p2.y + 0.5f) ? 0.0f : tension;
        if (i == 0)
            table[0] = static_cast<BYTE>(std::clamp(p1.y, 0.0f, 255.0f));
        if (i + 2 == count)
            table[255] = static_cast<BYTE>(std::clamp(p2.y, 0.0f, 255.0f));
        const int rightEdge = static_cast<int>(p2.x);
        for (int k = 1; k <= style.samples; ++k) {
            const float t = static_cast<float>(k) / style.samples;
            const float t2 = t * t;
            const float t3 = t2 * t;
            const float w0 = s * (-t3 + 2 * t2 - t);
            const float w1 = 2 * t3 - 3 * t2 + 1 + s * (t2 - t3);
            const float w2 = 3 * t2 - 2 * t3 + s * (t3 - 2 * t2 + t);
            const float w3 = s * (t3 - t2);
            const float x = p0.x * w0 + p1.x * w1 + p2.x * w2 + p3.x * w3;
            // A level segment is an ease between its two heights alone: the
            // same sum, written so that equal heights give that height
            // exactly and not a hair below it, which truncation would make
            // a step.
            const float y = s == 0.0f ? p1.y + (p2.y - p1.y) * w2 : p0.y * w0 + p1.y * w1 + p2.y * w2 + p3.y * w3;
            int column = ToIndex(x, scale);
            column = std::min(std::max(column, runningX), rightEdge);
            runningX = column;
            Plot(table, lastColumn, column, ToIndex(y, scale));
        }
    }
}

} // namespace curvespline
