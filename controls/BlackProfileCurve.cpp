// The curve editor's points, table, evaluation, hit test and curve file.
#include "controls/BlackProfile.h"

#include "controls/CurveSpline.h"
#include "platform/framework/Archive.h"
#include "platform/framework/ReplacementCFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Bytes of one point in a curve file: x and y as doubles.
constexpr ULONGLONG kPointBytes = 16;

// NaN and values outside the square land on its edge (NaN on 0).
double Unit(double v)
{
    // Both tests are false for NaN, so it falls through to 0.0; a test written as v < 0 would let
    // it pass.
    return v >= 0 ? (v <= 1 ? v : 1.0) : 0.0;
}

} // namespace

void CBlackProfile::AddPoint(double x, double y)
{
    m_points.push_back({x, y});
}

void CBlackProfile::RemoveAllPoints()
{
    m_points.clear();
}

CBlackProfile::Point* CBlackProfile::GetPoint(int i)
{
    // On an empty list -1 becomes 0 - 1, still -1, and the range check below returns null.
    if (i == -1)
        i = GetCount() - 1;
    return i >= 0 && i < GetCount() ? &m_points[static_cast<size_t>(i)] : nullptr;
}

void CBlackProfile::SortPoints()
{
    const size_t n = m_points.size();
    // Writing pass + 1 < n instead of pass < n - 1 keeps an empty list from wrapping the unsigned
    // count. The strict comparison leaves points with equal x in their order.
    for (size_t pass = 0; pass + 1 < n; ++pass)
        for (size_t i = 0; i + 1 < n; ++i)
            if (m_points[i].x > m_points[i + 1].x)
                std::swap(m_points[i], m_points[i + 1]);
    if (n >= 2) {
        m_points.front().x = 0;
        m_points.back().x = 1;
    }
}

void CBlackProfile::DeletePoint(int i)
{
    // Point 0 is never erased. After the last point goes, the new last one keeps its own x until
    // SortPoints moves it to 1.
    if (i >= 1 && i < GetCount())
        m_points.erase(m_points.begin() + i);
}

void CBlackProfile::BuildTable()
{
    m_lastColumn = 0;
    std::vector<curvespline::Point> points;
    points.reserve(m_points.size());
    for (const Point& p : m_points)
        points.push_back({p.x, p.y});
    // The program's square is 255 wide, 149 samples a segment.
    curvespline::BuildTable(points.data(), points.size(), curvespline::Style{255.0f, 149, m_tension}, m_table);
    // One pass of 1-2-4-2-1 smoothing over a copy, ends repeated.
    BYTE copy[256];
    // The sums read the copy, so an entry already smoothed does not feed into the next ones.
    std::copy(m_table, m_table + 256, copy);
    static constexpr int kWeights[5] = {1, 2, 4, 2, 1};
    for (int i = 0; i < 256; ++i) {
        int sum = 0;
        for (int k = -2; k <= 2; ++k)
            sum += kWeights[k + 2] * copy[std::clamp(i + k, 0, 255)];
        // The weights add up to 10, so a flat run keeps its value and the result stays within
        // 0..255. At a step from 0 to 255 the last 0 becomes 3 * 255 / 10 = 76 and the first 255
        // becomes 7 * 255 / 10 = 178.
        m_table[i] = static_cast<BYTE>(sum / 10);
    }
}

double CBlackProfile::Evaluate(double v, double lo, double hi) const
{
    // An empty range has no position in it: the owner gets the first entry.
    if (hi == lo)
        return m_table[0];
    double t = (v - lo) / (hi - lo);
    t = t > 0 ? (t < 1 ? t : 1.0) : 0.0;
    const double f = t * 255;
    const int i = std::clamp(static_cast<int>(f + 0.5), 0, 255);
    const int j = std::min(i + 1, 255);
    const double e = m_table[i] + (m_table[j] - m_table[i]) * (f - i);
    // The table acts as an offset around 127: an entry of 127 returns t itself, while t = 0.5 with
    // e = 178 gives 0.5 + 51 / 255 = 0.7. The result is on the 0..1 scale of t, not in lo..hi, and
    // is not clamped: t = 1 with e = 255 gives about 1.5.
    return t + (e - 127) / 255;
}

int CBlackProfile::HitTest(double x255, double y255) const
{
    const double u = x255 / 255;
    const double v = 1 - y255 / 255;
    const double tolerance = 10.0 / 255;
    const int n = GetCount();
    // Only the horizontal distance decides whether a point is within reach; the vertical one
    // merely chooses between neighbours that both are.
    auto near = [&](int i) { return i >= 0 && i < n && std::fabs(m_points[static_cast<size_t>(i)].x - u) < tolerance; };
    auto dy = [&](int i) { return std::fabs(m_points[static_cast<size_t>(i)].y - v); };
    for (int i = 0; i < n; ++i) {
        if (!near(i))
            continue;
        if (near(i + 1) && dy(i + 1) < dy(i))
            return i + 1;
        if (i > 0 && near(i - 1) && dy(i - 1) < dy(i))
            return i - 1;
        return i;
    }
    return -1;
}

int CBlackProfile::TableAtColumn(int column) const
{
    const int w = std::max(ClientWidth(), 1);
    // The product is formed in 64 bits before dividing: column 50 of 200 gives 12750 / 200, entry
    // 63.
    return m_table[std::clamp(static_cast<int>(static_cast<long long>(column) * 255 / w), 0, 255)];
}

int CBlackProfile::CurveRowAtColumn(int column) const
{
    const int w = std::max(ClientWidth(), 1);
    const int h = ClientHeight();
    const int index = std::min(static_cast<int>(static_cast<double>(column) / w * 255), 255);
    const int entry = m_table[std::max(index, 0)];
    // Entry 255 is row 0 and entry 0 is row h, one below the last visible row.
    return h - entry * h / 255;
}

void CBlackProfile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_points.size());
        for (const Point& p : m_points)
            ar << p.x << p.y;
        return;
    }
    int count = 0;
    ar >> count;
    // A count the file cannot hold is damage; the list changes only once
    // every point has been read.
    if (count > 0)
        ar.CheckCount(static_cast<ULONGLONG>(count), kPointBytes);
    std::vector<Point> points;
    // A negative count reserves nothing and skips the loop, so it loads as an empty list.
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        ar >> x >> y;
        points.push_back({Unit(x), Unit(y)});
    }
    m_points.swap(points);
}

BOOL CBlackProfile::LoadFromFile(LPCTSTR path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
    }
    file.Close();
    // RenderCurve comes last because it draws from the new table over the fresh checkerboard. The
    // points are used in file order, without a sort.
    RenderChecker();
    BuildTable();
    RenderCurve();
    return TRUE;
}

BOOL CBlackProfile::SaveToFile(LPCTSTR path)
{
    CReplacementCFile file;
    if (!file.Create(path))
        return FALSE;
    {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Closing flushes the archive's buffer, so a write error is raised here and Commit is not
        // reached.
        ar.Close();
    }
    return file.Commit() ? TRUE : FALSE;
}
