/*
 * Draws a bump into a byte table and reads it back with linear interpolation. Build turns
 * position, height and width into five control points, DrawCurve samples a spline through them,
 * and LineTo joins the samples by straight runs of entries. m_lastIndex carries the pen between
 * LineTo calls, and the height a line starts from is read out of the table at that index. Entry 0
 * therefore has to be written before the first line is drawn.
 */
#include "engine/imaging/ThreePointLut.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace torvane {

namespace {

constexpr int kLastEntry = CThreePointLut::kEntries - 1;
constexpr int kSamplesPerSegment = 99;

int LimitToTable(int value)
{
    return std::clamp(value, 0, kLastEntry);
}

// A control-point value (1.0 = the top) as an end entry of the table.
BYTE EndEntry(double y)
{
    const double scaled = y * CThreePointLut::kEntries;
    // Written as a negation so that NaN also gives 0 and never reaches the cast.
    if (!(scaled > 0)) return 0;
    return scaled >= kLastEntry ? kLastEntry : static_cast<BYTE>(scaled);
}

// A spline coordinate to a table coordinate: truncated, but rounded at the
// low end and pulled back at the top so that the ends are reached.
int ToTableCoordinate(float value)
{
    if (!std::isfinite(value)) return 0;
    // Limited first, because converting a float beyond the range of int is undefined. Then 0.6
    // gives 1, 255.9 gives 255 and 256.0 is pulled back to 255.
    const float limited = std::clamp(value, -1.0e6f, 1.0e6f);
    int point = static_cast<int>(limited);
    if (point < 1) point = static_cast<int>(limited + 0.5f);
    if (point >= CThreePointLut::kEntries) point = static_cast<int>(limited - 0.5f);
    return point;
}

} // namespace

CThreePointLut::CThreePointLut() : m_table(new BYTE[kEntries]())
{
}

CThreePointLut::~CThreePointLut()
{
    delete[] m_table;
}

void CThreePointLut::Build(double a, double b, double w)
{
    if (!(w > 0)) {
        std::fill(m_table, m_table + kEntries, 0);
        m_lastIndex = 0;
        return;
    }
    // With the half width at most 0.5, a bump centred within 0..1 can pass only one end, and a
    // wrapped foot never overtakes the other one, so the control points stay in order.
    const double h = std::min(w, 1.0) / 2;
    // The slope of a straight flank. For a = 0.1, b = 1, w = 0.4 it is 1 / 0.2 = 5, so the flank
    // stands at 5 * 0.1 = 0.5 where the low end cuts it.
    const double s = b / h;
    const auto setPoints = [this](std::initializer_list<double> xs, std::initializer_list<double> ys) {
        std::copy(xs.begin(), xs.end(), m_x);
        std::copy(ys.begin(), ys.end(), m_y);
    };
    if (a - h >= 0 && a + h <= 1) {
        setPoints({0, a - h, a, a + h, 1}, {0, 0, b, 0, 0});
    } else if (a - h < 0) {
        // The rising flank's value at 0; with wrap the foot comes back at the top end.
        const double edge = s * (h - a);
        // Five points are needed either way; without wrap the spare one lies at zero, midway
        // between the foot and the end.
        if (m_wrap)
            setPoints({0, a, a + h, a - h + 1, 1}, {edge, b, 0, 0, edge});
        else
            setPoints({0, a, a + h, (a + h + 1) / 2, 1}, {edge, b, 0, 0, 0});
    } else {
        // The falling flank's value at 1; with wrap the foot comes back at the low end.
        const double edge = s * (a + h - 1);
        if (m_wrap)
            setPoints({0, a + h - 1, a - h, a, 1}, {edge, 0, 0, b, edge});
        else
            setPoints({0, (a - h) / 2, a - h, a, 1}, {0, 0, 0, b, edge});
    }
    DrawCurve();
}

void CThreePointLut::DrawCurve()
{
    m_lastIndex = 0;
    float px[kPoints], py[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        px[i] = static_cast<float>(m_x[i] * kEntries);
        py[i] = static_cast<float>(m_y[i] * kEntries);
    }
    // The four weights below add up to 1. At t = 0 only w1 is left and at t = 1 only w2, so the
    // curve passes through the control points.
    const double c = (1 - m_tension) / 2;
    for (int i = 0; i + 1 < kPoints; ++i) {
        // The first LineTo starts from index 0 and takes its height from this entry.
        if (i == 0) m_table[0] = EndEntry(m_y[0]);
        if (i == kPoints - 2) m_table[kLastEntry] = EndEntry(m_y[kPoints - 1]);
        // The first and last segments lack an outer neighbour, so the end point is used twice.
        const int previous = std::max(i - 1, 0), next = std::min(i + 2, kPoints - 1);
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const double t = static_cast<double>(k) / kSamplesPerSegment;
            const double t2 = t * t, t3 = t2 * t;
            const double w0 = -c * t + 2 * c * t2 - c * t3;
            const double w1 = 1 + (c - 3) * t2 + (2 - c) * t3;
            const double w2 = c * t + (3 - 2 * c) * t2 + (c - 2) * t3;
            const double w3 = -c * t2 + c * t3;
            const float X = static_cast<float>(w0 * px[previous] + w1 * px[i] + w2 * px[i + 1] + w3 * px[next]);
            const float Y = static_cast<float>(w0 * py[previous] + w1 * py[i] + w2 * py[i + 1] + w3 * py[next]);
            LineTo(ToTableCoordinate(X), ToTableCoordinate(Y));
        }
    }
}

void CThreePointLut::LineTo(int index, int value)
{
    index = LimitToTable(index);
    value = LimitToTable(value);
    const int from = LimitToTable(m_lastIndex);
    // Samples that stay in the pen's column are dropped, which also keeps n from being 0 in the
    // division below.
    if (index == from) return;
    const int start = m_table[from];
    const int n = std::abs(index - from);
    // From entry 10 at 100 to entry 14 at 110 the step is 2.5: the loop writes 100, 102, 105, 107,
    // and the target is stored exactly after it.
    const double step = static_cast<double>(value - start) / n;
    const int direction = index > from ? 1 : -1;
    for (int i = 0; i < n; ++i)
        m_table[LimitToTable(from + direction * i)] =
            static_cast<BYTE>(LimitToTable(start + static_cast<int>(std::trunc(i * step))));
    m_table[index] = static_cast<BYTE>(value);
    m_lastIndex = index;
}

double CThreePointLut::Eval(double x, double low, double high) const
{
    double d = (x - low) / (high - low);
    // Also catches the NaN of 0 / 0, when x, low and high are all equal.
    if (!(d >= 0)) d = 0;
    if (d >= 1) return m_table[kLastEntry];
    const double scaled = d * kLastEntry;
    // Stops at 254 so that entry k + 1 exists.
    const int k = std::min(static_cast<int>(scaled), kLastEntry - 1);
    const double f = scaled - k;
    return m_table[k] + (m_table[k + 1] - m_table[k]) * f;
}

} // namespace torvane
