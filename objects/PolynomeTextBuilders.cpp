// Node paths from the glyph outlines of a text: the text is drawn into the
// device context's path bracket and the recorded points, whose types are the
// node types, are scaled into the 0..1000 box.

#include "objects/Polynome.h"

#include "objects/BezierSampling.h"

#include "platform/framework/String.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <vector>

using bezier::Normalise;

namespace {
struct RecordedPath {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int Count() const { return static_cast<int>(points.size()); }
};

// The path the bracket recorded; false when there is none.
bool ReadPath(CDC* dc, RecordedPath& path)
{
    const int n = dc->GetPath(nullptr, nullptr, 0);
    if (n < 0) return false;
    path.points.resize(size_t(n));
    path.types.resize(size_t(n));
    return n == 0 || dc->GetPath(path.points.data(), path.types.data(), n) == n;
}

LONG LargestX(const RecordedPath& path)
{
    LONG x = 0;
    for (const POINT& p : path.points) x = std::max(x, p.x);
    return x;
}

LONG LargestY(const RecordedPath& path)
{
    LONG y = 0;
    for (const POINT& p : path.points) y = std::max(y, p.y);
    return y;
}

// Appends the recorded points scaled from the box (left, top, right, bottom)
// to 0..1000. A figure whose last point differs in x from its first gets a
// straight node back to its first point; glyph outlines rely on it to close.
void AppendOutline(CPolynome& target, const RecordedPath& path, double left, double top, double right,
                   double bottom)
{
    auto add = [&](POINT p, BYTE type) {
        target.AddNode(Normalise(p.x, left, right, 0) * 1000, Normalise(p.y, top, bottom, 0) * 1000, type);
    };
    auto closeFigure = [&](int figureStart, int last) {
        if (path.points[size_t(figureStart)].x != path.points[size_t(last)].x) {
            add(path.points[size_t(figureStart)], NODE_LINE);
        }
    };
    int figureStart = 0;
    for (int i = 0; i < path.Count(); ++i) {
        if (i > 0 && path.types[size_t(i)] == NODE_START) {
            closeFigure(figureStart, i - 1);
            figureStart = i;
        }
        add(path.points[size_t(i)], path.types[size_t(i)]);
    }
    if (path.Count() > 0) closeFigure(figureStart, path.Count() - 1);
}

// Lines end at "\n"; a carriage return before it belongs to the line end.
std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    CString rest = text;
    for (int at = rest.Find(u'\n'); at >= 0; at = rest.Find(u'\n')) {
        const int length = at > 0 && rest[at - 1] == u'\r' ? at - 1 : at;
        lines.push_back(rest.Left(length));
        rest = rest.Mid(at + 1);
    }
    lines.push_back(rest);
    return lines;
}

void PrepareTextOutput(CDC* dc, UINT textAlign)
{
    dc->SetTextAlign(textAlign);
    dc->SetBkMode(TRANSPARENT);
}
} // namespace

void CPolynome::SetFromText(CDC* dc, const CString& text, int alignment)
{
    DeleteNodes();
    if (dc == nullptr) return;
    PrepareTextOutput(dc, TA_LEFT | TA_TOP);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int lineStep = metrics.tmHeight + metrics.tmExternalLeading;
    const int overhang = metrics.tmOverhang;
    const std::vector<CString> lines = SplitLines(text);

    int widest = 0;
    if (alignment != 0) {
        for (const CString& line : lines) widest = std::max(widest, int(dc->GetTextExtent(line).cx) + overhang);
    }
    dc->BeginPath();
    int y = 0;
    int layoutWidth = 0;
    for (const CString& line : lines) {
        const int width = int(dc->GetTextExtent(line).cx) + overhang;
        const int offset = alignment == 1 ? (widest - width) / 2 : alignment == 2 ? widest - width : 0;
        dc->TextOut(offset, y, line);
        layoutWidth = std::max(layoutWidth, offset + width);
        y += lineStep;
    }
    dc->EndPath();
    RecordedPath path;
    if (!ReadPath(dc, path)) return;
    const double width = std::max<LONG>(layoutWidth, LargestX(path));
    const double height = double(lines.size()) * lineStep;
    AppendOutline(*this, path, 0, 0, width, height);
}

CSize CPolynome::SetFromTextLine(CDC* dc, const CString& text, int alignment)
{
    DeleteNodes();
    if (dc == nullptr) return CSize(0, 0);
    PrepareTextOutput(dc, TA_LEFT | TA_TOP);
    const UINT align = alignment == 1 ? DT_CENTER : alignment == 2 ? DT_RIGHT : DT_LEFT;
    CRect rect(0, 0, 0, 0);
    dc->DrawText(text, &rect, DT_CALCRECT | DT_NOPREFIX | align);
    dc->BeginPath();
    dc->DrawText(text, &rect, DT_NOPREFIX | align);
    dc->EndPath();
    RecordedPath path;
    if (!ReadPath(dc, path)) return CSize(0, 0);
    const LONG width = LargestX(path);
    const LONG height = LargestY(path);
    AppendOutline(*this, path, 0, 0, width, height);
    return CSize(width, height);
}

CRect CPolynome::SetFromTextAt(CDC* dc, const CString& text, int x, int y, UINT textAlign)
{
    DeleteNodes();
    if (dc == nullptr) return CRect(0, 0, 0, 0);
    PrepareTextOutput(dc, textAlign);
    dc->BeginPath();
    dc->TextOut(x, y, text);
    dc->EndPath();
    RecordedPath path;
    if (!ReadPath(dc, path)) return CRect(0, 0, 0, 0);
    const CRect bounds = GetPointsBounds(path.points.data(), path.Count());
    AppendOutline(*this, path, bounds.left, bounds.top, bounds.right, bounds.bottom);
    return bounds;
}
