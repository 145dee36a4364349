// Fonts and text output. Text is laid out as glyph outlines in device units;
// inside a path bracket the outlines are recorded, otherwise they are
// filled (smoothed unless the font asks for no antialiasing) in the text
// colour. Text ignores the mix mode and, like other drawing, writes alpha 0.

#include "platform/gdi/GdiFonts.h"
#include "platform/gdi/FontResources.h"
#include "platform/gdi/GdiPath.h"
#include "platform/gdi/GuiApplication.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <set>
#include <map>
#include <unordered_map>
#include <vector>

using namespace vsgdi;

// Creates fonts, lays out and draws text, measures it and lists installed families. Output calls
// fetch the context's resolved font, turn the logical position into a whole device pixel and pass
// one line at a time to DrawLine. That tries a per-thread cache of rendered lines first and
// otherwise builds an outline, which is recorded in a path bracket or painted over an optional
// background. Measuring uses the same advances divided by the context's scale, so measured and
// drawn widths agree. Adding or removing a font file makes the resolver forget its earlier
// choices.
HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font) return nullptr;
    auto* f = new FontObj;
    f->logFont = *font;
    // The caller's name may fill the whole array without a terminator; later code takes its
    // length, so the last place is forced to zero.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(Register(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCTSTR face)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied, and the zeroed structure supplies the
    // terminator. A null face leaves the name empty.
    for (size_t n = 0; face && n < LF_FACESIZE - 1 && face[n]; ++n) lf.lfFaceName[n] = face[n];
    return CreateFontIndirect(&lf);
}

namespace {

QString ToQString(LPCTSTR text, int length)
{
    if (!text) return QString();
    // A negative length means that the text ends with a zero and is counted here.
    if (length < 0) length = static_cast<int>(std::char_traits<char16_t>::length(text));
    return QString::fromUtf16(text, length);
}

// Fills device spans in one colour, copied.
void FillPolygonDevice(const DcObj& d, const std::vector<Poly>& polys, COLORREF color)
{
    Spans spans;
    ScanPolygons(polys, true, Clipper(d).Bounds(), spans);
    PaintSpans(d, spans, ColorPaint(d, color, R2_COPYPEN));
}

// Longer lines and larger type are drawn afresh each time.
constexpr int kMostCachedText = 256;
// Limits the font height in device pixels, since the coverage kept for a line grows with both its
// length and its height.
constexpr int kMostCachedHeight = 256;

// One line of text placed in device units.
struct TextPlacement {
    // The reference is in device pixels; align holds TA_ flags and decides on which side of the
    // reference the text lies.
    QPointF reference;  // the point the alignment refers to
    UINT align = TA_LEFT | TA_TOP;
    // Borrowed from the caller, so the vector must outlive the drawing call. Null means the font's
    // own advances are used.
    const std::vector<double>* advances = nullptr;  // per UTF-16 unit, device pixels
};

// The result of LayOut. Outline and cell are already turned by the font's angle, whereas width is
// measured along the unturned baseline.
struct LaidOut {
    QPainterPath outline;  // glyphs (and decorations), device units, rotated
    QPolygonF cell;        // the text's background box
    double width = 0;      // advance along the baseline
};

// Glyph outlines of a line of text at the origin. Outlines come from the
// font file glyph by glyph; a window repaints the same captions and labels
// over and over, so the last few hundred lines are kept per thread.
QPainterPath TextOutline(const QFont& font, const QString& text)
{
    // One cache per thread needs no locking.
    thread_local std::unordered_map<QString, QPainterPath> cache;
    QString key = font.key();
    // The control character separates the font's description from the text, so the end of one is
    // not mistaken for the start of the other.
    key += QChar(0x1F);
    key += text;
    const auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // When full, the cache is emptied as a whole rather than tracking which entry is oldest; lines
    // still in use are added again at their next repaint.
    if (cache.size() >= 512) cache.clear();
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    cache.emplace(std::move(key), path);
    return path;
}

// Places a line by its alignment, builds glyphs and decorations, then turns everything about the
// reference point. Outline and cell go through the same rotation, so the background stays behind
// the glyphs at any angle.
LaidOut LayOut(const ResolvedFont& f, const QString& text, const TextPlacement& at)
{
    LaidOut out;
    if (at.advances) {
        for (double a : *at.advances) out.width += a;
    } else {
        out.width = TextAdvance(f, text);
    }
    double x = at.reference.x();
    // TA_CENTER contains the TA_RIGHT bit, so the whole mask is compared and centring is tested
    // first. With the reference at 100 and a width of 40, text starts at 80 when centred and at 60
    // when right-aligned.
    if ((at.align & TA_CENTER) == TA_CENTER) {
        x -= out.width / 2;
    } else if (at.align & TA_RIGHT) {
        x -= out.width;
    }
    double baseline = at.reference.y();
    // TA_BASELINE likewise contains the TA_BOTTOM bit and must be tested before it. The baseline
    // lies the descent above a bottom reference and the ascent below a top one.
    if ((at.align & TA_BASELINE) == TA_BASELINE) {
        // as given
    } else if (at.align & TA_BOTTOM) {
        baseline -= f.descent;
    } else {
        baseline += f.ascent;
    }
    QPainterPath path;
    // With winding fill, places where contours overlap, such as an underline crossing a descender,
    // stay filled instead of cancelling out.
    path.setFillRule(Qt::WindingFill);
    if (at.advances) {
        double pen = x;
        for (int i = 0; i < text.size(); ++i) {
            // With given advances each unit is placed on its own at the running pen position, so
            // the outline cache for whole lines is of no use here.
            path.addText(QPointF(pen, baseline), f.font, QString(text[i]));
            pen += (*at.advances)[static_cast<size_t>(i)];
        }
    } else {
        path.addPath(TextOutline(f.font, text).translated(x, baseline));
    }
    if (f.underline) path.addRect(QRectF(x, baseline + f.underlinePos, out.width, f.lineWidth));
    if (f.strikeOut) path.addRect(QRectF(x, baseline - f.strikeOutPos, out.width, f.lineWidth));
    QTransform rotation;
    // Read these steps backwards: points are moved so the reference is the origin, turned, and
    // moved back.
    rotation.translate(at.reference.x(), at.reference.y());
    rotation.rotate(-f.angle);  // escapement turns counter-clockwise on the screen
    rotation.translate(-at.reference.x(), -at.reference.y());
    out.outline = rotation.map(path);
    out.cell = rotation.map(QPolygonF(QRectF(x, baseline - f.ascent, out.width, f.Height())));
    return out;
}

// Glyph outlines as path figures: closed contours, curves as cubics.
Geometry OutlineFigures(const QPainterPath& path)
{
    Geometry g;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const PtD p{e.x, e.y};
        if (e.type == QPainterPath::MoveToElement) {
            // Each move starts a new figure that is closed from the outset, as glyph contours are.
            g.emplace_back();
            g.back().MoveTo(p);
            g.back().closed = true;
        } else if (g.empty()) {
            continue;
        } else if (e.type == QPainterPath::LineToElement) {
            g.back().LineTo(p);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            // Qt stores a cubic as three elements: the first control point, the second, and the
            // end. The index skips the two extra ones so they are not read as elements of their
            // own.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            g.back().BezierTo(p, PtD{c2.x, c2.y}, PtD{end.x, end.y});
            i += 2;
        }
    }
    // A contour that returns to its start by a line closes without that line.
    for (Figure& f : g) {
        const size_t n = f.points.size();
        // Closing already draws the edge back to the start, so a final line to the same point
        // would add an edge of no length. Points and types run in parallel and must lose their
        // last entry together.
        if (n > 2 && f.types[n - 1] == PT_LINETO && f.points[n - 1].x == f.points[0].x &&
            f.points[n - 1].y == f.points[0].y) {
            f.points.pop_back();
            f.types.pop_back();
        }
    }
    // A lone move (the outline of an empty or blank line) is no contour.
    g.erase(std::remove_if(g.begin(), g.end(), [](const Figure& f) { return f.points.size() < 2; }), g.end());
    return g;
}

// Smoothed glyph coverage over an area of device pixels, one byte a pixel.
struct Coverage {
    // The pixels covered, and the rows of alpha packed without padding, so a row is area.width()
    // bytes long. The area may be relative to a text origin; BlendCoverage shifts it into place.
    QRect area;
    std::vector<uint8_t> alpha;
};

// Fills the outline into the area's coverage.
void RenderCoverage(const QPainterPath& outline, bool antialias, const QRect& area, Coverage& out)
{
    out.area = area;
    // One side is widened before multiplying, so the count is formed as size_t rather than int.
    out.alpha.assign(size_t(area.width()) * area.height(), 0);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // rows are read below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, antialias);
        p.translate(-area.left(), -area.top());
        // Opaque white on a transparent image leaves the share of each pixel that is covered in
        // its alpha channel; the colour comes later, so one coverage serves any text colour.
        p.fillPath(outline, Qt::white);
    }
    for (int y = 0; y < area.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* to = out.alpha.data() + size_t(y) * area.width();
        for (int x = 0; x < area.width(); ++x) to[x] = static_cast<uint8_t>(qAlpha(row[x]));
    }
}

// Blends the text colour in through the coverage, moved by `by`, within the
// clip and the clipping rectangle.
void BlendCoverage(const DcObj& d, const Coverage& cov, QPoint by, const QRect* clipRect)
{
    const Surface s = d.GetSurface();
    const Clipper clip(d);
    const QRect placed = cov.area.translated(by);
    QRect area = placed.intersected(clip.Bounds());
    if (clipRect) area = area.intersected(*clipRect);
    if (area.isEmpty() || !s.Valid()) return;
    const uint32_t text = SurfaceColor(s, d.state.textColor);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The pointer is shifted back by the left edge so it can be indexed by device x: with the
        // placed area starting at 100, from[100] is the first byte of the row.
        const uint8_t* from = cov.alpha.data() + size_t(y - placed.top()) * placed.width() - placed.left();
        uint32_t* row = s.Row(y);
        clip.ForEach(y, area.left(), area.right() + 1, [&](int a, int b) {
            for (int x = a; x < b; ++x) {
                const uint32_t c = from[x];
                if (c == 0) continue;
                if (c == 255 || s.mono) {
                    // Full coverage needs no mixing. A one-bit surface cannot hold mixed colours,
                    // so pixels at least half covered take the text colour and the others stay as
                    // they are.
                    if (c >= 128) row[x] = text;
                    continue;
                }
                uint32_t mixed = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t dv = (row[x] >> shift) & 0xFF;
                    const uint32_t tv = (text >> shift) & 0xFF;
                    // Each colour byte is weighted by the coverage, and the 127 rounds to nearest:
                    // white text over black at coverage 128 gives (0 + 32640 + 127) / 255 = 128.
                    // The loop stops before the top byte, which therefore ends as 0.
                    mixed |= ((dv * (255 - c) + tv * c + 127) / 255) << shift;
                }
                row[x] = mixed;
            }
        });
    }
}

// Fills the outline into a coverage image and blends the text colour in.
void PaintOutline(const DcObj& d, const ResolvedFont& f, const QPainterPath& outline, const QRect* clipRect)
{
    // The extra pixel on each side leaves room for smoothed edges. Cutting to the clip before
    // rendering means a large outline costs only its visible part.
    QRect area = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(Clipper(d).Bounds());
    if (clipRect) area = area.intersected(*clipRect);
    if (area.isEmpty()) return;
    Coverage cov;
    RenderCoverage(outline, f.antialias, area, cov);
    // The coverage already sits at device coordinates and inside the clipping rectangle, so no
    // shift and no second rectangle are passed.
    BlendCoverage(d, cov, QPoint(0, 0), nullptr);
}

// A window repaints the same captions and labels over and over: the
// coverage of a level line of text is kept per thread, relative to the whole
// pixel its placement starts in, with the line's advance.
class TextCache {
public:
    // What is kept for one text in one font: its advance, and one rendered coverage for each
    // fractional start that has come up.
    struct Line {
        double width = 0;
        struct Placed {
            double fx;
            double fy;
            Coverage cov;
        };
        std::vector<Placed> placed;  // by the fraction of a pixel the text starts at
    };

    // Returns the entry for a text, measuring it when it is new. The reference stays good until a
    // later Find empties the cache, so it is to be used at once and not stored.
    Line& Find(const ResolvedFont& f, const QString& text)
    {
        key_ = f.font.key();
        // Smoothed and unsmoothed renderings of the same font differ in coverage, so the setting
        // is part of the key.
        key_ += QChar(f.antialias ? u'a' : u'b');
        key_ += QChar(0x1F);
        key_ += text;
        const auto it = lines_.find(key_);
        if (it != lines_.end()) return it->second;
        // Both limits are looked at only when a new line is about to be added. The line count
        // guards against many short texts, the byte count against fewer large ones.
        if (lines_.size() >= kMostLines || bytes_ > kMostBytes) {
            lines_.clear();
            bytes_ = 0;
        }
        Line& line = lines_[key_];
        line.width = TextAdvance(f, text);
        return line;
    }

    // Returns the coverage for a fractional start, rendering it if needed. The result refers into
    // the line's vector, so another Place on the same line may invalidate it.
    const Coverage& Place(Line& line, const ResolvedFont& f, const QString& text, double fx, double fy)
    {
        for (const Line::Placed& p : line.placed)
            if (p.fx == fx && p.fy == fy) return p.cov;
        if (line.placed.size() >= kMostPlacements) line.placed.clear();
        const QPainterPath outline = TextOutline(f.font, text).translated(fx, fy);
        QRect area = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        if (area.isEmpty()) area = QRect(0, 0, 0, 0);
        // The entry is added first and rendered in place, which avoids copying the alpha bytes.
        Line::Placed& p = line.placed.emplace_back(Line::Placed{fx, fy, {}});
        if (!area.isEmpty()) RenderCoverage(outline, f.antialias, area, p.cov);
        p.cov.area = area;
        // Two bytes per UTF-16 unit are counted for the text besides the alpha bytes.
        bytes_ += p.cov.alpha.size() + size_t(text.size()) * 2;
        return p.cov;
    }

private:
    static constexpr size_t kMostLines = 1024;
    static constexpr size_t kMostPlacements = 8;
    // 16 shifted left by 20 is 16,777,216 bytes, or 16 MiB, for each thread.
    static constexpr size_t kMostBytes = size_t(16) << 20;
    std::unordered_map<QString, Line> lines_;
    QString key_;
    size_t bytes_ = 0;
};

// Plain lines (no per-character advances, no escapement, no underline or
// strike-out, no path bracket) of moderate size come from the text cache.
bool DrawCachedLine(DcObj& d, const ResolvedFont& f, const QString& text, const TextPlacement& at,
                    const QRect* clipRect, double& width)
{
    if (at.advances || f.angle != 0 || f.underline || f.strikeOut || d.path.recording || text.isEmpty() ||
        text.size() > kMostCachedText || f.Height() > kMostCachedHeight)
        return false;
    // Kept per thread, so the references returned by the cache cannot be disturbed by another
    // thread's drawing.
    thread_local TextCache cache;
    TextCache::Line& line = cache.Find(f, text);
    width = line.width;
    double x = at.reference.x();
    // Alignment must match LayOut exactly, or a line would shift when it stops qualifying for the
    // cache.
    if ((at.align & TA_CENTER) == TA_CENTER) {
        x -= width / 2;
    } else if (at.align & TA_RIGHT) {
        x -= width;
    }
    double baseline = at.reference.y();
    if ((at.align & TA_BASELINE) == TA_BASELINE) {
        // as given
    } else if (at.align & TA_BOTTOM) {
        baseline -= f.descent;
    } else {
        baseline += f.ascent;
    }
    // The position splits into a whole pixel and a fraction from 0 up to 1: 80.5 gives 80 and 0.5,
    // and -0.25 gives -1 and 0.75. Only the fraction affects the rendering, so the coverage can be
    // reused anywhere on the surface.
    const double ix = std::floor(x);
    const double iy = std::floor(baseline);
    // Written as a negated test so that NaN fails it too. It comes before anything is painted, so
    // falling back to the general path does not draw twice, and it keeps the casts to int below in
    // range.
    if (!(std::abs(ix) < 1e9 && std::abs(iy) < 1e9)) return false;
    // The background goes down before the glyphs, which would otherwise be covered by it.
    if (d.state.bkMode == OPAQUE) {
        Poly cell{{x, baseline - f.ascent}, {x + width, baseline - f.ascent}, {x + width, baseline - f.ascent + f.Height()},
                  {x, baseline - f.ascent + f.Height()}};
        if (clipRect) {
            // The background stays inside the clipping rectangle too.
            QPolygonF box;
            for (const PtD& p : cell) box << QPointF(p.x, p.y);
            cell.clear();
            for (const QPointF& q : box.intersected(QPolygonF(QRectF(*clipRect)))) cell.push_back(PtD{q.x(), q.y()});
        }
        FillPolygonDevice(d, {cell}, d.state.bkColor);
    }
    const Coverage& cov = cache.Place(line, f, text, x - ix, baseline - iy);
    if (!cov.area.isEmpty()) BlendCoverage(d, cov, QPoint(static_cast<int>(ix), static_cast<int>(iy)), clipRect);
    return true;
}

// Draws or records one line of text; answers its advance in device pixels.
double DrawLine(DcObj& d, const ResolvedFont& f, const QString& text, const TextPlacement& at,
                const QRect* clipRect)
{
    double width = 0;
    // On success the cached route has painted background and glyphs and set the width.
    if (DrawCachedLine(d, f, text, at, clipRect, width)) return width;
    const LaidOut laid = LayOut(f, text, at);
    // Inside a path bracket the outlines are only recorded: no background is painted and the
    // clipping rectangle is not applied.
    if (RecordFigures(d, OutlineFigures(laid.outline), false)) return laid.width;
    if (d.state.bkMode == OPAQUE && !text.isEmpty()) {
        Poly cell;
        for (const QPointF& q : laid.cell) cell.push_back(PtD{q.x(), q.y()});
        if (clipRect) {
            // The background stays inside the clipping rectangle too.
            const QPolygonF clipped = laid.cell.intersected(QPolygonF(QRectF(*clipRect)));
            cell.clear();
            for (const QPointF& q : clipped) cell.push_back(PtD{q.x(), q.y()});
        }
        FillPolygonDevice(d, {cell}, d.state.bkColor);
    }
    PaintOutline(d, f, laid.outline, clipRect);
    return laid.width;
}

QRect DeviceBox(const DcState& s, const RECT& r)
{
    return DeviceRect(s, r.left, r.top, r.right, r.bottom);
}

// The opaque rectangle of ExtTextOut: the background colour, copied.
void FillOpaqueRect(DcObj& d, const RECT& rect)
{
    // Limiting the box to the clip's bounds bounds the number of spans, one for each row.
    const QRect r = DeviceBox(d.state, rect).intersected(Clipper(d).Bounds());
    Spans spans;
    for (int y = r.top(); y <= r.bottom(); ++y) spans.push_back({y, r.left(), r.right() + 1});
    PaintSpans(d, spans, ColorPaint(d, d.state.bkColor, R2_COPYPEN));
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT length, const INT* dx)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    // The rectangle is filled before the text is looked at, so a call with ETO_OPAQUE and no text
    // serves as a plain fill in the background colour.
    if ((options & ETO_OPAQUE) && rect && !d->path.recording) FillOpaqueRect(*d, *rect);
    if (!text || length == 0) return TRUE;
    const FontRef font = ContextFont(*d);
    if (!font) return FALSE;
    // The length is capped at 1,048,576 units, which also keeps a huge unsigned value from turning
    // negative, as a negative length would mean counting to a terminator.
    const QString s = ToQString(text, static_cast<int>(std::min<UINT>(length, 1u << 20)));
    const bool updateCp = (d->state.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y arguments are ignored and the text starts at the current
    // position.
    const POINT logical = updateCp ? d->state.current : POINT{x, y};
    const PtD ref = ToDeviceD(d->state, logical.x, logical.y);
    std::vector<double> advances;
    TextPlacement at;
    // Rounding to the nearest whole pixel makes repeated drawings of a label start at the same
    // fraction, which is what lets TextCache find them.
    at.reference = QPointF(std::floor(ref.x + 0.5), std::floor(ref.y + 0.5));
    at.align = d->state.textAlign;
    if (dx) {
        const double scale = std::abs(DeviceScaleX(d->state));
        // Spacing comes in logical units, one entry for each UTF-16 unit of the text, so dx must
        // hold at least that many.
        for (int i = 0; i < s.size(); ++i) advances.push_back(dx[i] * scale);
        at.advances = &advances;
    }
    QRect clipRect;
    if ((options & ETO_CLIPPED) && rect) clipRect = DeviceBox(d->state, *rect);
    const double width = DrawLine(*d, *font, s, at, (options & ETO_CLIPPED) && rect ? &clipRect : nullptr);
    if (updateCp) {
        // The advance is turned back into logical units, in which the current position is kept: 30
        // pixels at a scale of 2 move it by 15.
        const LONG advance = static_cast<LONG>(std::lround(width / std::abs(DeviceScaleX(d->state))));
        // Masking with TA_CENTER isolates the horizontal choice. Left-aligned text moves the
        // position forward, right-aligned text backward, and centred text matches neither test and
        // leaves it in place.
        const UINT horizontal = d->state.textAlign & TA_CENTER;
        if (horizontal == TA_LEFT) d->state.current.x += advance;
        if (horizontal == TA_RIGHT) d->state.current.x -= advance;
    }
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int length)
{
    // A negative length is refused here, because the cast to unsigned would make it enormous.
    return length >= 0 && ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL GetTextExtentPoint32(HDC dc, LPCTSTR text, int length, LPSIZE size)
{
    DcObj* d = LookupDc(dc);
    if (!size) return FALSE;
    *size = SIZE{0, 0};
    const FontRef font = d ? ContextFont(*d) : nullptr;
    // The size has been zeroed by now, so a caller that ignores the result still reads 0 by 0. A
    // null text is accepted only with length 0.
    if (!font || length < 0 || (length > 0 && !text)) return FALSE;
    const double width = TextAdvance(*font, ToQString(text, length));
    size->cx = static_cast<LONG>(std::lround(width / std::abs(DeviceScaleX(d->state))));
    size->cy = static_cast<LONG>(std::lround(font->Height() / std::abs(DeviceScaleY(d->state))));
    return TRUE;
}

namespace {

// Converts a resolved font's device measures into logical units; sx and sy are device pixels per
// unit and must be positive, which callers ensure by passing absolute values.
void FillMetrics(const ResolvedFont& f, const LOGFONT& lf, double sx, double sy, TEXTMETRIC& tm)
{
    const auto ly = [sy](double v) { return static_cast<LONG>(std::lround(v / sy)); };
    const auto lx = [sx](double v) { return static_cast<LONG>(std::lround(v / sx)); };
    tm = TEXTMETRIC{};
    tm.tmAscent = ly(f.ascent);
    tm.tmDescent = ly(f.descent);
    // The height is the sum of the rounded parts, so the three fields always agree: 12.4 and 3.4
    // give 12 + 3 = 15, although 15.8 by itself would round to 16.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - ly(f.em));
    tm.tmExternalLeading = ly(f.externalLeading);
    tm.tmAveCharWidth = lx(f.aveCharWidth);
    tm.tmMaxCharWidth = lx(f.maxCharWidth);
    tm.tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    // Outline faces; the low bit set means a variable pitch, as the system has it.
    const bool fixed = f.font.fixedPitch() || (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH;
    // The family bits come from the request and the low bits from the font: a variable-pitch swiss
    // face gives 0x20 | 0x06 | 1 = 0x27, a fixed modern one 0x36.
    tm.tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | 0x06 | (fixed ? 0 : 1));
    tm.tmCharSet = lf.lfCharSet;
}

}  // namespace

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics)
{
    DcObj* d = LookupDc(dc);
    if (!metrics) return FALSE;
    const FontRef font = d ? ContextFont(*d) : nullptr;
    if (!font) {
        *metrics = TEXTMETRIC{};
        return FALSE;
    }
    FillMetrics(*font, d->state.font->logFont, std::abs(DeviceScaleX(d->state)), std::abs(DeviceScaleY(d->state)),
                *metrics);
    return TRUE;
}

int GetTextFace(HDC dc, int size, LPTSTR face)
{
    DcObj* d = LookupDc(dc);
    if (!d || !d->state.font) return 0;
    // This is the name stored in the selected font, not that of the installed face it resolves to.
    const WCHAR* name = d->state.font->logFont.lfFaceName;
    const int length = static_cast<int>(std::char_traits<char16_t>::length(name));
    // Without a buffer the answer includes room for the terminator, whereas the count after a copy
    // leaves it out.
    if (!face) return length + 1;
    // One place is reserved for the terminator: "Arial" into a buffer of 4 gives "Ari" and returns
    // 3. A size of 0 makes n negative and returns 0 with nothing written.
    const int n = std::min(length, size - 1);
    if (n < 0) return 0;
    std::char_traits<char16_t>::copy(face, name, static_cast<size_t>(n));
    face[n] = 0;
    return n;
}

// --------------------------------------------------------------- DrawText

namespace {

// Mnemonic markers out: "&x" shows x, "&&" shows "&".
QString StripPrefixes(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // Stepping over the marker keeps the character after it, even another "&": "Save && E&xit"
        // becomes "Save & Exit". A single "&" at the very end is dropped.
        if (s[i] == u'&' && i + 1 < s.size()) ++i;
        else if (s[i] == u'&') continue;
        out += s[i];
    }
    return out;
}

// Measures text in logical units, so results compare directly with the caller's rectangle. It
// holds a reference to the font, which must outlive it.
struct Measure {
    const ResolvedFont& font;
    double scale;  // device pixels per logical unit
    double operator()(const QString& s) const { return TextAdvance(font, s) / scale; }
};

// Greedy word wrap within `limit` logical units; a word wider than the limit
// keeps a line of its own.
void Wrap(const QString& paragraph, double limit, const Measure& measure, QStringList& lines)
{
    const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        // An empty paragraph still yields a line, so blank lines in the text keep their height.
        lines.push_back(QString());
        return;
    }
    QString line;
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        // The first word is accepted whatever its width, so an overlong word cannot stall the loop
        // or produce an empty line before it. With words 4 wide, spaces 1 wide and a limit of 10,
        // two words fit at 9 and the third starts a new line.
        if (line.isEmpty() || measure(candidate) <= limit) {
            line = candidate;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    lines.push_back(line);
}

// Drops characters from the end until the rest fits together with the dots. If not even the dots
// fit, they are returned alone, so the result can be wider than the limit.
QString WithEllipsis(const QString& line, double limit, const Measure& measure)
{
    if (measure(line) <= limit) return line;
    const QString dots = QStringLiteral("...");
    int keep = static_cast<int>(line.size());
    while (keep > 0 && measure(line.left(keep) + dots) > limit) --keep;
    return line.left(keep) + dots;
}

}  // namespace

int DrawText(HDC dc, LPCTSTR text, int length, LPRECT rect, UINT format)
{
    DcObj* d = LookupDc(dc);
    if (!d || !rect || !text) return 0;
    const FontRef font = ContextFont(*d);
    if (!font) return 0;
    const double sx = std::abs(DeviceScaleX(d->state));
    const double sy = std::abs(DeviceScaleY(d->state));
    const Measure measure{*font, sx};
    // The minimum caps long texts but lets a negative length through, which ToQString takes as
    // zero-terminated.
    QString s = ToQString(text, std::min(length, 1 << 20));
    // Markers go before any measuring, so they count neither towards wrapping nor towards the
    // width.
    if (!(format & DT_NOPREFIX)) s = StripPrefixes(s);
    if (format & DT_EXPANDTABS) s.replace(u'\t', QStringLiteral("        "));

    QStringList lines;
    const double limit = rect->right - rect->left;
    if (format & DT_SINGLELINE) {
        s.remove(u'\r');
        s.remove(u'\n');
        lines.push_back(s);
    } else {
        // Pairs are folded first; otherwise the carriage return and the line feed would each count
        // as a break and leave an empty line between.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');
        for (const QString& paragraph : s.split(u'\n')) {
            if (format & DT_WORDBREAK) {
                Wrap(paragraph, limit, measure, lines);
            } else {
                lines.push_back(paragraph);
            }
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        // Trimming follows wrapping, so each finished line is held to the width separately,
        // including a long word that had a line to itself.
        for (QString& line : lines) line = WithEllipsis(line, limit, measure);
    }

    const double lineHeight = (font->Height() + ((format & DT_EXTERNALLEADING) ? font->externalLeading : 0)) / sy;
    // The sum is rounded once rather than line by line: three lines of 15.4 give 46, not 45.
    const int total = static_cast<int>(std::lround(lineHeight * lines.size()));
    // Only measures: the right and bottom edges are moved to fit the text, left and top stay, and
    // nothing is drawn.
    if (format & DT_CALCRECT) {
        double widest = 0;
        for (const QString& line : lines) widest = std::max(widest, measure(line));
        rect->right = rect->left + static_cast<LONG>(std::lround(widest));
        rect->bottom = rect->top + total;
        return total;
    }

    double top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
    }
    const bool clip = !(format & DT_NOCLIP);
    QRect clipRect;
    if (clip) clipRect = DeviceBox(d->state, *rect);
    for (int i = 0; i < lines.size(); ++i) {
        const double width = measure(lines[i]);
        double left = rect->left;
        if (format & DT_CENTER) left = rect->left + (limit - width) / 2;
        else if (format & DT_RIGHT) left = rect->right - width;
        // Each line's position is worked out from the top in fractions and rounded afterwards, so
        // rounding errors do not add up over many lines.
        const PtD ref = ToDeviceD(d->state, left, top + i * lineHeight);
        // The placement keeps its default of left and top, so the context's text alignment does
        // not affect DrawText; left has already been adjusted for the format flags.
        TextPlacement at;
        at.reference = QPointF(std::floor(ref.x + 0.5), std::floor(ref.y + 0.5));
        DrawLine(*d, *font, lines[i], at, clip ? &clipRect : nullptr);
    }
    return total;
}

// ------------------------------------------------------------ enumeration

int EnumFontFamiliesEx(HDC dc, LPLOGFONT filter, FONTENUMPROC callback, LPARAM data, DWORD)
{
    DcObj* d = LookupDc(dc);
    if (!d || !callback) return 0;
    // The font itself is not used further; if even a default request cannot be resolved, the
    // listing stops before asking the font database.
    const FontRef probe = ResolveFont(LOGFONT{}, 1.0);
    if (!probe) return 0;
    const QString wanted = filter ? QString::fromUtf16(filter->lfFaceName) : QString();
    // Installed families, and the stored names of faces that
    // resolve to installed ones, so stored choices find themselves.
    std::set<QString> names;
    std::set<QString> bitmapOnly;
    for (const QString& family : QFontDatabase::families()) {
        names.insert(family);
        if (!QFontDatabase::isSmoothlyScalable(family)) bitmapOnly.insert(family);
    }
    std::map<QString, QString> aliasFamily;
    for (const char* alias : {"Arial", "Times New Roman", "Courier New"}) {
        LOGFONT lf{};
        for (int i = 0; alias[i]; ++i) lf.lfFaceName[i] = static_cast<WCHAR>(alias[i]);
        const QString family = FamilyFor(lf);
        // An alias is added only if its target is installed and the name is not itself an
        // installed family; the target is remembered so the pitch can be asked of a family the
        // database knows.
        if (names.count(family) && names.insert(QString::fromLatin1(alias)).second)
            aliasFamily[QString::fromLatin1(alias)] = family;
    }
    // This is also the result when no name matches the filter and the callback is never called.
    int result = 1;
    for (const QString& name : names) {
        if (!wanted.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        ENUMLOGFONTEX elf{};
        // Names are cut one short of the array, and the zeroed structure then supplies the
        // terminator.
        const std::u16string units = name.left(LF_FACESIZE - 1).toStdU16String();
        std::copy(units.begin(), units.end(), elf.elfLogFont.lfFaceName);
        const std::u16string full = name.left(LF_FULLFACESIZE - 1).toStdU16String();
        std::copy(full.begin(), full.end(), elf.elfFullName);
        const std::u16string style = u"Regular";
        std::copy(style.begin(), style.end(), elf.elfStyle);
        elf.elfLogFont.lfHeight = 16;
        elf.elfLogFont.lfWeight = FW_NORMAL;
        elf.elfLogFont.lfCharSet = filter ? filter->lfCharSet : DEFAULT_CHARSET;
        elf.elfLogFont.lfOutPrecision = OUT_TT_PRECIS;
        elf.elfLogFont.lfQuality = DEFAULT_QUALITY;
        // The pitch comes from the font database. The metrics are left empty:
        // no caller reads them, and opening each family's font to measure it
        // made listing 500 families take seconds.
        NEWTEXTMETRICEX ntm{};
        // An alias stands for the installed family it resolves to.
        const auto alias = aliasFamily.find(name);
        const bool fixed = QFontDatabase::isFixedPitch(alias != aliasFamily.end() ? alias->second : name);
        elf.elfLogFont.lfPitchAndFamily = static_cast<BYTE>(fixed ? FIXED_PITCH : VARIABLE_PITCH);
        ntm.ntmTm.tmWeight = FW_NORMAL;
        ntm.ntmTm.tmCharSet = elf.elfLogFont.lfCharSet;
        // As a measured font reports it: the low bit set means variable pitch, and 0x06 outline and TrueType.
        ntm.ntmTm.tmPitchAndFamily = static_cast<BYTE>(0x06 | (fixed ? 0 : 1));
        // The aliases stand for scalable faces.
        const DWORD kind = bitmapOnly.count(name) ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE;
        result = callback(&elf.elfLogFont, &ntm.ntmTm, kind, data);
        // A callback returning 0 ends the listing, and the last value it returned goes back to the
        // caller.
        if (result == 0) break;
    }
    return result;
}

// ------------------------------------------------------------ application fonts

namespace {
// Registrations by file path, newest last; the toolkit's font ids.
std::map<std::u16string, std::vector<int>>& AppFonts()
{
    // A path can be added several times, so each keeps a list of ids, and every successful removal
    // takes back one registration.
    static std::map<std::u16string, std::vector<int>> fonts;
    return fonts;
}
}  // namespace

int AddFontResource(LPCTSTR path)
{
    if (!path || !path[0] || !VsEnsureGuiApplication()) return 0;
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf16(path));
    if (id < 0) return 0;
    AppFonts()[std::u16string(path)].push_back(id);
    // Names resolved earlier may have fallen back to a substitute that the new file now replaces,
    // so those results are discarded.
    ForgetResolvedFonts();
    // The answer is the number of families the file provides, not an id; removal goes by path.
    return static_cast<int>(QFontDatabase::applicationFontFamilies(id).size());
}

BOOL RemoveFontResource(LPCTSTR path)
{
    if (!path) return FALSE;
    // The path is compared character for character, so it must be spelled as it was when added.
    auto it = AppFonts().find(std::u16string(path));
    if (it == AppFonts().end() || it->second.empty()) return FALSE;
    // The id is copied out before the entry is erased, because erasing makes the iterator and its
    // vector invalid.
    const int id = it->second.back();
    it->second.pop_back();
    if (it->second.empty()) AppFonts().erase(it);
    QFontDatabase::removeApplicationFont(id);
    ForgetResolvedFonts();
    return TRUE;
}
