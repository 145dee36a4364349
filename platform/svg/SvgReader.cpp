// The SVG reader: expat walks the elements, each element's presentation state
// is inherited from its parent's, shapes become cubic outlines in the image's
// user space, and gradient references are resolved once the whole document is
// known (a gradient may be defined after its first use).

#include "platform/svg/Svg.h"
#include "platform/svg/SvgInternal.h"

// Debian's expat is built with DTD support; the limits on entity expansion
// are declared only under this switch.
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace vsvg {

namespace {

// Bounds the length of an href chain; ResolveGradients stops at a repeated gradient as well.
constexpr int kMaxHrefHops = 32;

// A paint as written, before it can be resolved. Current waits for the colour of the element that
// uses it, and Url holds the gradient's id without the '#', to be looked up after parsing.
struct PaintValue {
    enum Kind { None, Color, Url, Current } kind = None;
    uint32_t rgb = 0;
    std::string url;
};

// What an element inherits from its parent, and what it adds for its children.
struct State {
    Matrix ctm;
    // Without any paint property a shape is filled with opaque black and has no stroke.
    PaintValue fill{PaintValue::Color, 0, {}};
    PaintValue stroke;
    double fillOpacity = 1, strokeOpacity = 1;
    double opacity = 1; // product of the element's and its ancestors' opacity
    double fontSize = 16;
    uint32_t color = 0;
    // Once false it stays false for the whole subtree, since children copy it and no code sets it
    // back to true.
    bool rendered = true;
    // The base for percentage lengths, in the units of the current coordinate system: the viewBox
    // size where there is one.
    double viewportW = 0, viewportH = 0;
    int gradient = -1; // the gradient this element defines, for its stops
};

// A gradient as its element states it. The optional fields tell an attribute that is absent from
// one set to its default value, because only absent ones are looked up along the href chain.
// Lengths stay unconverted, as their meaning depends on the units setting, which may itself be
// inherited.
struct GradientDef {
    bool radial = false;
    std::string href;
    std::optional<Length> x1, y1, x2, y2, cx, cy, r, fx, fy;
    std::optional<bool> userSpace;
    std::optional<Matrix> transform;
    std::vector<SvgGradientStop> stops; // alpha from stop-opacity
    double viewportW = 0, viewportH = 0, fontSize = 16;
};

// A use of a gradient, kept until the document has been read. The shape is held by index, since
// the shape vector may move its elements as it grows.
struct PendingGradient {
    size_t shape;
    bool stroke;
    std::string id;
    Matrix ctm;
    double box[4]; // left, top, width, height in the element's own coordinates
    double opacity;
};

// Views into the strings expat passes to the start handler, valid only during that call; anything
// kept longer must be copied.
typedef std::vector<std::pair<std::string_view, std::string_view>> Properties;

// The first value that the gradient or one it inherits from through href sets.
template <class T>
std::optional<T> Pick(const std::vector<const GradientDef*>& chain, std::optional<T> GradientDef::*member)
{
    for (const GradientDef* def : chain)
        if (def->*member) return def->*member;
    return std::nullopt;
}

// Drops a namespace prefix, so "svg:rect" is handled as "rect". The prefix itself is not looked
// at.
std::string_view LocalName(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char* FindAttribute(const char** attrs, std::string_view name)
{
    // expat passes names and values in turn, ended by a null name, hence the steps of two.
    for (int i = 0; attrs[i]; i += 2)
        if (std::string_view(attrs[i]) == name) return attrs[i + 1];
    return nullptr;
}

const char* FindHref(const char** attrs)
{
    // Matching the local name accepts both "href" and "xlink:href"; if both are present, the first
    // one listed is taken.
    for (int i = 0; attrs[i]; i += 2)
        if (LocalName(attrs[i]) == "href") return attrs[i + 1];
    return nullptr;
}

// The element's attributes, then its style declarations, which win.
Properties CollectProperties(const char** attrs)
{
    Properties props;
    const char* style = nullptr;
    for (int i = 0; attrs[i]; i += 2) {
        if (std::string_view(attrs[i]) == "style")
            style = attrs[i + 1];
        else
            props.emplace_back(attrs[i], attrs[i + 1]);
    }
    std::string_view rest = style ? style : "";
    while (!rest.empty()) {
        const size_t semi = rest.find(';');
        // With no semicolon left, substr takes the whole remainder as the last declaration, so a
        // trailing semicolon is optional.
        std::string_view decl = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        const size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = Trim(decl.substr(colon + 1));
        const size_t important = value.find("!important");
        // The marker is cut off and gives no extra priority: "red !important" is kept as "red",
        // and the order in the list alone decides which value wins.
        if (important != std::string_view::npos) value = Trim(value.substr(0, important));
        props.emplace_back(Trim(decl.substr(0, colon)), value);
    }
    return props;
}

// Returns false and leaves paint as it was when the text is not understood, so a bad value keeps
// what the element already had, usually its parent's paint.
bool ParsePaint(std::string_view text, PaintValue& paint)
{
    text = Trim(text);
    if (text == "none") {
        paint = PaintValue{};
        return true;
    }
    if (text == "currentColor") {
        paint = PaintValue{PaintValue::Current, 0, {}};
        return true;
    }
    if (text.substr(0, 4) == "url(") {
        // Whatever follows the bracket, such as a fallback colour, is ignored.
        const size_t close = text.find(')');
        if (close == std::string_view::npos) return false;
        std::string_view ref = Trim(text.substr(4, close - 4));
        if (ref.size() >= 2 && (ref.front() == '\'' || ref.front() == '"') && ref.back() == ref.front())
            ref = ref.substr(1, ref.size() - 2);
        // Only references within the same document are accepted.
        if (ref.empty() || ref.front() != '#') return false;
        paint = PaintValue{PaintValue::Url, 0, std::string(ref.substr(1))};
        return true;
    }
    uint32_t rgb;
    if (!ParseColor(text, rgb)) return false;
    paint = PaintValue{PaintValue::Color, rgb, {}};
    return true;
}

uint32_t Alpha(double opacity)
{
    opacity = opacity < 0 ? 0 : opacity > 1 ? 1 : opacity;
    // The fraction is truncated, not rounded: 0.5 gives 127, placed in the top byte.
    return uint32_t(opacity * 255.0) << 24;
}

float ToFloat(double v)
{
    // The check comes first because a double beyond the float range has no defined conversion.
    // Such a value, or a NaN, refuses the whole drawing.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) throw Damage{};
    return float(v);
}

// The standard mapping of a viewBox into a viewport of w × h at the origin.
Matrix ViewBoxMatrix(const double vb[4], double w, double h, std::string_view aspect)
{
    // The viewBox sides must be above 0 here, which ParseViewBox ensures. For a box of 0 0 100 50
    // in a 200 by 200 viewport, sx is 2 and sy is 4; the default takes the smaller, and the 100
    // left over in height moves the drawing down by 50.
    const double sx = w / vb[2], sy = h / vb[3];
    aspect = Trim(aspect);
    if (aspect.substr(0, 5) == "defer") aspect = Trim(aspect.substr(5));
    if (aspect.substr(0, 4) == "none") return Multiply(Scaling(sx, sy), Translation(-vb[0], -vb[1]));
    std::string_view align = aspect.substr(0, 8);
    // Text too short to hold an alignment word counts as the centred default.
    if (align.size() < 8) align = "xMidYMid";
    const bool slice = aspect.find("slice") != std::string_view::npos;
    const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    double tx = -vb[0] * s, ty = -vb[1] * s;
    // The spare room is negative under slice, so the same shifts then centre or align the part
    // that overflows.
    const double spareX = w - vb[2] * s, spareY = h - vb[3] * s;
    if (align.substr(0, 4) == "xMid") tx += spareX / 2;
    if (align.substr(0, 4) == "xMax") tx += spareX;
    if (align.substr(4, 4) == "YMid") ty += spareY / 2;
    if (align.substr(4, 4) == "YMax") ty += spareY;
    return Matrix{s, 0, 0, s, tx, ty};
}

// What 100% of a radius is in a viewport of w × h.
double Diagonal(double w, double h)
{
    return std::sqrt((w * w + h * h) / 2.0);
}

bool ParseViewBox(const char* text, double vb[4])
{
    if (!text) return false;
    Scanner s(text);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) s.SkipSpaceComma();
        if (!s.Number(vb[i])) return false;
    }
    // An empty or negative box counts as no viewBox, so callers can divide by its sides.
    return vb[2] > 0 && vb[3] > 0;
}

// Tight bounds of the outlines, controls of curves included only where the curve reaches them.
void Bounds(const std::vector<Subpath>& paths, double box[4])
{
    // The limits start inverted so that the first point sets both. Paths must hold at least one
    // subpath with points, which AddShape makes sure of by returning early on an empty list.
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    auto take = [&](double v, int axis) {
        lo[axis] = std::min(lo[axis], v);
        hi[axis] = std::max(hi[axis], v);
    };
    for (const Subpath& sp : paths) {
        take(sp.pts[0].x, 0), take(sp.pts[0].y, 1);
        // Here i is the first control of a segment and i - 1 its start, the end of the segment
        // before, which has already been counted.
        for (size_t i = 1; i + 2 < sp.pts.size(); i += 3) {
            const Point* q = &sp.pts[i - 1];
            for (int axis = 0; axis < 2; ++axis) {
                const double p0 = axis ? q[0].y : q[0].x, p1 = axis ? q[1].y : q[1].x;
                const double p2 = axis ? q[2].y : q[2].x, p3 = axis ? q[3].y : q[3].x;
                take(p3, axis);
                // Extremes where the derivative a·t² + b·t + c vanishes.
                const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
                double roots[2];
                int n = 0;
                // Without a squared term the derivative is linear or constant, and dividing by a
                // would fail. For values 0, 4, 4, 0, a is 0, b is -8 and c is 4, so t is 0.5 and
                // the curve reaches 3, not 4. Straight lines have neither term and give no root.
                if (std::fabs(a) < 1e-12) {
                    if (std::fabs(b) > 1e-12) roots[n++] = -c / b;
                } else {
                    const double disc = b * b - 4 * a * c;
                    if (disc >= 0) {
                        roots[n++] = (-b + std::sqrt(disc)) / (2 * a);
                        roots[n++] = (-b - std::sqrt(disc)) / (2 * a);
                    }
                }
                for (int k = 0; k < n; ++k) {
                    const double t = roots[k];
                    // Roots outside the open interval lie off the segment, and its ends are
                    // already counted.
                    if (t > 0 && t < 1) {
                        const double u = 1 - t;
                        take(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3, axis);
                    }
                }
            }
        }
    }
    box[0] = lo[0], box[1] = lo[1], box[2] = hi[0] - lo[0], box[3] = hi[1] - lo[1];
}

// Builds one image from one document. Read runs expat, whose handlers push a State for each
// element opened and pop it when it closes; Start reads the parent's state from the top of that
// stack. Shapes go straight into the image, while uses of gradients queue in m_pending. After
// parsing, ResolveGradients fills in those paints, and Finish converts to output units and hands
// the image over, so a Reader serves one Read only.
class Reader {
public:
    // outputScale: output units per pixel.
    Reader(double dpi, double outputScale) : m_dpi(dpi), m_outputScale(outputScale), m_image(new SvgImage) {}

    std::unique_ptr<SvgImage> Read(const char* input, size_t size)
    {
        XML_Parser parser = XML_ParserCreate(nullptr);
        if (!parser) return nullptr;
        // Kept so that Guarded can stop the parser from inside a handler.
        m_parser = parser;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &Reader::OnStart, &Reader::OnEnd);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
        // Internal entities may expand, but never to more than a few times the input.
        XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 1u << 20);
        XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 8.0f);
        // The cast holds because SvgParse admits at most 64 MiB. The input goes in as one final
        // piece, so an unclosed element is an error here.
        const bool parsed = XML_Parse(parser, input, int(size), XML_TRUE) == XML_STATUS_OK;
        XML_ParserFree(parser);
        // The root is checked too, since m_failed and the parse status only tell of errors met on
        // the way.
        if (!parsed || m_failed || !m_sawRoot) return nullptr;
        // These steps run outside the handlers, so their exceptions must be caught here rather
        // than by Guarded.
        try {
            ResolveGradients();
            return Finish();
        } catch (const Damage&) {
            return nullptr;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

private:
    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attrs)
    {
        static_cast<Reader*>(self)->Guarded([&](Reader& r) { r.Start(LocalName(name), attrs); });
    }
    static void XMLCALL OnEnd(void* self, const XML_Char*)
    {
        static_cast<Reader*>(self)->Guarded([](Reader& r) {
            // Matches the one push that Start makes for every element it accepts, drawn or not.
            if (!r.m_states.empty()) r.m_states.pop_back();
        });
    }

    // Nothing may unwind through expat's C frames.
    template <class F> void Guarded(F&& f)
    {
        // expat may still deliver some callbacks after it has been told to stop, so later ones
        // must do nothing.
        if (m_failed) return;
        try {
            f(*this);
        } catch (...) {
            // The exception ends here and only the flag survives, so Read answers null whatever
            // was thrown, memory shortage included.
            m_failed = true;
            XML_StopParser(m_parser, XML_FALSE);
        }
    }

    // Gradients and stops draw on the same budget as path points, so a document can't grow without
    // limit by defining them. Testing first keeps the unsigned count from wrapping.
    void Charge(uint64_t units)
    {
        if (m_budget < units) throw Damage{};
        m_budget -= units;
    }

    double Len(const char** attrs, const char* name, double percentBase, const State& s, double fallback) const
    {
        Length length;
        const char* text = FindAttribute(attrs, name);
        // A missing attribute and a malformed one both give the fallback. Callers that must tell
        // absence from 0 pass -1.
        if (!text || !ParseLength(text, length)) return fallback;
        return LengthToPx(length, percentBase, s.fontSize, m_dpi);
    }

    // Expects s to begin as a copy of parent, so a property that is absent or unreadable keeps the
    // inherited value. Later entries overwrite earlier ones, which is how style declarations beat
    // attributes.
    void ApplyProperties(const char** attrs, State& s, const State& parent)
    {
        double ownOpacity = 1;
        for (const auto& [name, value] : CollectProperties(attrs)) {
            if (Trim(value) == "inherit") continue;
            if (name == "fill") {
                ParsePaint(value, s.fill);
            } else if (name == "stroke") {
                ParsePaint(value, s.stroke);
            } else if (name == "fill-opacity") {
                ParseFraction(value, s.fillOpacity);
            } else if (name == "stroke-opacity") {
                ParseFraction(value, s.strokeOpacity);
            } else if (name == "opacity") {
                ParseFraction(value, ownOpacity);
            } else if (name == "display") {
                if (Trim(value) == "none") s.rendered = false;
            } else if (name == "color") {
                ParseColor(value, s.color);
            } else if (name == "font-size") {
                Length length;
                // Both em and percentages refer to the parent's size, not to the one being set:
                // under a parent of 16 pixels, 150% gives 24 and 2em gives 32.
                if (ParseLength(value, length) && length.value > 0)
                    s.fontSize = LengthToPx(length, parent.fontSize, parent.fontSize, m_dpi);
            }
        }
        // Opacity accumulates instead of being replaced: 0.5 inside a group of 0.5 gives 0.25.
        s.opacity = parent.opacity * ownOpacity;
        Matrix m;
        // The element's own transform applies to its points first, then those of its ancestors.
        if (const char* transform = FindAttribute(attrs, "transform"))
            if (ParseTransform(transform, m)) s.ctm = Multiply(s.ctm, m);
    }

    void Start(std::string_view name, const char** attrs)
    {
        if (m_states.size() >= size_t(kSvgMaxDepth)) throw Damage{};
        // Copied rather than referenced, because the push at the end may move the stack's storage.
        const State parent = m_states.empty() ? State{} : m_states.back();
        State s = parent;
        // Cleared so that only direct children of a gradient element can add stops to it.
        s.gradient = -1;
        if (!m_sawRoot) {
            if (name != "svg") throw Damage{};
            m_sawRoot = true;
            ApplyProperties(attrs, s, parent);
            SetUpRoot(attrs, s);
        } else if (name == "svg") {
            ApplyProperties(attrs, s, parent);
            SetUpNestedViewport(attrs, s);
        } else if (name == "g" || name == "a" || name == "switch") {
            ApplyProperties(attrs, s, parent);
        } else if (name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
                   name == "polyline" || name == "polygon") {
            ApplyProperties(attrs, s, parent);
            if (s.rendered) AddShape(name, attrs, s);
            // Children of a shape are never drawn, though they still get a state of their own.
            s.rendered = false;
        } else if (name == "linearGradient" || name == "radialGradient") {
            // Gradients are recorded even where nothing is rendered, as they usually stand inside
            // defs.
            s.gradient = DefineGradient(name == "radialGradient", attrs, s);
            s.rendered = false;
        } else if (name == "stop") {
            if (parent.gradient >= 0) AddStop(m_gradients[size_t(parent.gradient)], attrs);
            s.rendered = false;
        } else {
            // defs, symbol, clipPath, mask, pattern, marker, text, style and the
            // rest: nothing inside them is drawn where it stands.
            s.rendered = false;
        }
        // Pushed for unknown elements as well, or the pop in OnEnd would remove an ancestor's
        // state.
        m_states.push_back(std::move(s));
    }

    void SetUpRoot(const char** attrs, State& s)
    {
        double vb[4];
        const bool hasViewBox = ParseViewBox(FindAttribute(attrs, "viewBox"), vb);
        const double vbW = hasViewBox ? vb[2] : 0, vbH = hasViewBox ? vb[3] : 0;
        // Here -1 stands for a missing size, and percentages refer to the viewBox, or to 0 without
        // one.
        double w = Len(attrs, "width", vbW, s, -1), h = Len(attrs, "height", vbH, s, -1);
        if (hasViewBox) {
            // A missing side follows from the viewBox's proportions: for a box of 200 by 100 and a
            // height of 50, the width becomes 100.
            if (w < 0 && h < 0) w = vbW, h = vbH;
            else if (w < 0) w = h * vbW / vbH;
            else if (h < 0) h = w * vbH / vbW;
        }
        w = std::max(w, 0.0), h = std::max(h, 0.0);
        m_image->width = ToFloat(w);
        m_image->height = ToFloat(h);
        if (hasViewBox && w > 0 && h > 0)
            s.ctm = Multiply(s.ctm, ViewBoxMatrix(vb, w, h, Aspect(attrs)));
        // With a viewBox, percentages further in refer to its size, since those coordinates are
        // scaled afterwards by the matrix.
        s.viewportW = hasViewBox ? vbW : w;
        s.viewportH = hasViewBox ? vbH : h;
    }

    void SetUpNestedViewport(const char** attrs, State& s)
    {
        // Position and size are resolved against the outer viewport, so this must come before
        // viewportW and viewportH change below.
        const double x = Len(attrs, "x", s.viewportW, s, 0), y = Len(attrs, "y", s.viewportH, s, 0);
        const double w = Len(attrs, "width", s.viewportW, s, s.viewportW);
        const double h = Len(attrs, "height", s.viewportH, s, s.viewportH);
        if (w <= 0 || h <= 0) {
            s.rendered = false;
            return;
        }
        // Multiplying in this order sends a point through the viewBox mapping first, then the
        // offset, then the outer transforms.
        s.ctm = Multiply(s.ctm, Translation(x, y));
        double vb[4];
        if (ParseViewBox(FindAttribute(attrs, "viewBox"), vb)) {
            s.ctm = Multiply(s.ctm, ViewBoxMatrix(vb, w, h, Aspect(attrs)));
            s.viewportW = vb[2], s.viewportH = vb[3];
        } else {
            s.viewportW = w, s.viewportH = h;
        }
    }

    static std::string_view Aspect(const char** attrs)
    {
        const char* aspect = FindAttribute(attrs, "preserveAspectRatio");
        return aspect ? aspect : "";
    }

    void AddShape(std::string_view name, const char** attrs, const State& s)
    {
        // A shape without fill and stroke is skipped before its outline is built, so it costs no
        // points.
        if (s.fill.kind == PaintValue::None && s.stroke.kind == PaintValue::None) return;
        PathBuilder b(m_budget);
        const double vw = s.viewportW, vh = s.viewportH;
        if (name == "path") {
            if (const char* d = FindAttribute(attrs, "d")) ParsePathData(d, b);
        } else if (name == "rect") {
            BuildRect(b, attrs, s);
        } else if (name == "circle" || name == "ellipse") {
            const double cx = Len(attrs, "cx", vw, s, 0), cy = Len(attrs, "cy", vh, s, 0);
            double rx, ry;
            if (name == "circle") {
                // A circle's radius belongs to neither axis, so its percentage refers to the
                // diagonal measure: 50 for a viewport of 50 by 50.
                rx = ry = Len(attrs, "r", Diagonal(s.viewportW, s.viewportH), s, 0);
            } else {
                rx = Len(attrs, "rx", vw, s, 0);
                ry = Len(attrs, "ry", vh, s, 0);
            }
            if (rx > 0 && ry > 0) BuildEllipse(b, cx, cy, rx, ry);
        } else if (name == "line") {
            b.MoveTo(Len(attrs, "x1", vw, s, 0), Len(attrs, "y1", vh, s, 0));
            b.LineTo(Len(attrs, "x2", vw, s, 0), Len(attrs, "y2", vh, s, 0));
        } else {
            const char* points = FindAttribute(attrs, "points");
            Scanner sc(points ? points : "");
            double x, y;
            // An odd coordinate at the end is dropped, and bad text ends the list while the points
            // before it stay: "10,20 30,40 50" gives two points.
            for (bool first = true; sc.Number(x); first = false) {
                sc.SkipSpaceComma();
                if (!sc.Number(y)) break;
                sc.SkipSpaceComma();
                first ? b.MoveTo(x, y) : b.LineTo(x, y);
            }
            if (name == "polygon") b.Close();
        }
        // Kept in the element's own coordinates, because gradient boxes are measured there and not
        // after the transform.
        std::vector<Subpath> local = b.Take();
        if (local.empty()) return;

        SvgShape shape;
        shape.opacity = ToFloat(s.opacity);
        shape.paths.reserve(local.size());
        for (const Subpath& sp : local) {
            SvgPath path;
            path.closed = sp.closed;
            path.points.reserve(sp.pts.size());
            for (const Point& p : sp.pts) {
                const Point q = Apply(s.ctm, p);
                path.points.push_back(SvgPoint{ToFloat(q.x), ToFloat(q.y)});
            }
            shape.paths.push_back(std::move(path));
        }
        // The place the shape will take once pushed. Nothing may be added to the list between here
        // and the push, or pending gradients would refer to the wrong shape.
        const size_t index = m_image->shapes.size();
        SetPaint(shape.fill, s.fill, s.fillOpacity, s, index, false, local);
        SetPaint(shape.stroke, s.stroke, s.strokeOpacity, s, index, true, local);
        m_image->shapes.push_back(std::move(shape));
    }

    void SetPaint(SvgPaint& out, const PaintValue& value, double opacity, const State& s, size_t shape, bool stroke,
                  const std::vector<Subpath>& local)
    {
        switch (value.kind) {
        case PaintValue::None: break;
        case PaintValue::Color:
        case PaintValue::Current:
            out.type = SVG_PAINT_COLOR;
            // currentColor takes the colour of the element being drawn, even if the paint was
            // inherited from an ancestor with another colour.
            out.color = (value.kind == PaintValue::Color ? value.rgb : s.color) | Alpha(opacity);
            break;
        case PaintValue::Url: {
            // The paint's type stays none until the gradient is resolved, so a reference that
            // leads nowhere paints nothing.
            PendingGradient pending{shape, stroke, value.url, s.ctm, {}, opacity};
            Bounds(local, pending.box);
            m_pending.push_back(std::move(pending));
            break;
        }
        }
    }

    static void BuildEllipse(PathBuilder& b, double cx, double cy, double rx, double ry)
    {
        // Quarter circles as cubics: the standard control distance 4/3·(√2 − 1).
        constexpr double k = 0.5522847493;
        // Begins and ends at the rightmost point by the same expression, so Close finds the
        // outline already joined and adds no line.
        b.MoveTo(cx + rx, cy);
        b.CubicTo(cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry);
        b.CubicTo(cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy);
        b.CubicTo(cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry);
        b.CubicTo(cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy);
        b.Close();
    }

    void BuildRect(PathBuilder& b, const char** attrs, const State& s)
    {
        const double vw = s.viewportW, vh = s.viewportH;
        const double x = Len(attrs, "x", vw, s, 0), y = Len(attrs, "y", vh, s, 0);
        const double w = Len(attrs, "width", vw, s, 0), h = Len(attrs, "height", vh, s, 0);
        if (w <= 0 || h <= 0) return;
        double rx = Len(attrs, "rx", vw, s, -1), ry = Len(attrs, "ry", vh, s, -1);
        // A radius given for one axis serves both; with neither given, both stay -1 and are
        // clamped to 0, which means square corners.
        if (rx < 0) rx = ry;
        if (ry < 0) ry = rx;
        // Radii stop at half the side so that opposite corners can't overlap: with a width of 20,
        // an rx of 15 becomes 10.
        rx = std::min(std::max(rx, 0.0), w / 2), ry = std::min(std::max(ry, 0.0), h / 2);
        if (rx == 0 || ry == 0) {
            b.MoveTo(x, y);
            b.LineTo(x + w, y);
            b.LineTo(x + w, y + h);
            b.LineTo(x, y + h);
            b.Close();
            return;
        }
        // Measured from the corner rather than from the arc's end, hence the complement of the
        // usual control distance.
        constexpr double k = 1 - 0.5522847493;
        b.MoveTo(x + rx, y);
        b.LineTo(x + w - rx, y);
        b.CubicTo(x + w - rx * k, y, x + w, y + ry * k, x + w, y + ry);
        b.LineTo(x + w, y + h - ry);
        b.CubicTo(x + w, y + h - ry * k, x + w - rx * k, y + h, x + w - rx, y + h);
        b.LineTo(x + rx, y + h);
        b.CubicTo(x + rx * k, y + h, x, y + h - ry * k, x, y + h - ry);
        b.LineTo(x, y + ry);
        b.CubicTo(x, y + ry * k, x + rx * k, y, x + rx, y);
        b.Close();
    }

    int DefineGradient(bool radial, const char** attrs, const State& s)
    {
        Charge(1);
        GradientDef g;
        g.radial = radial;
        if (const char* href = FindHref(attrs)) {
            std::string_view ref = Trim(href);
            if (!ref.empty() && ref.front() == '#') g.href = std::string(ref.substr(1));
        }
        static const struct {
            const char* name;
            std::optional<Length> GradientDef::*member;
        } lengths[] = {{"x1", &GradientDef::x1}, {"y1", &GradientDef::y1}, {"x2", &GradientDef::x2},
                       {"y2", &GradientDef::y2}, {"cx", &GradientDef::cx}, {"cy", &GradientDef::cy},
                       {"r", &GradientDef::r},   {"fx", &GradientDef::fx}, {"fy", &GradientDef::fy}};
        for (const auto& l : lengths) {
            Length length;
            const char* text = FindAttribute(attrs, l.name);
            // A length that can't be parsed is left unset, so it may still be inherited through
            // href.
            if (text && ParseLength(text, length)) g.*l.member = length;
        }
        if (const char* units = FindAttribute(attrs, "gradientUnits")) {
            // Any other value leaves userSpace unset, to be inherited or to fall back to the
            // bounding box.
            if (Trim(units) == "userSpaceOnUse") g.userSpace = true;
            if (Trim(units) == "objectBoundingBox") g.userSpace = false;
        }
        Matrix m;
        if (const char* transform = FindAttribute(attrs, "gradientTransform"))
            if (ParseTransform(transform, m)) g.transform = m;
        g.viewportW = s.viewportW, g.viewportH = s.viewportH, g.fontSize = s.fontSize;
        // An index stays valid while further gradients are added, which a pointer into the vector
        // would not.
        const int index = int(m_gradients.size());
        m_gradients.push_back(std::move(g));
        // emplace doesn't replace an existing entry, so the first gradient with a given id is the
        // one found.
        if (const char* id = FindAttribute(attrs, "id")) m_gradientIds.emplace(id, size_t(index));
        return index;
    }

    void AddStop(GradientDef& g, const char** attrs)
    {
        Charge(1);
        double offset = 0, opacity = 1;
        uint32_t rgb = 0;
        for (const auto& [name, value] : CollectProperties(attrs)) {
            if (name == "offset")
                ParseFraction(value, offset);
            else if (name == "stop-color")
                ParseColor(value, rgb);
            else if (name == "stop-opacity")
                ParseFraction(value, opacity);
        }
        // Offsets are stored as given, clamped only by ParseFraction; BuildGradient puts them in
        // rising order.
        g.stops.push_back(SvgGradientStop{rgb | Alpha(opacity), float(offset)});
    }

    void ResolveGradients()
    {
        // Must run after parsing: the gradient list no longer grows, so the pointers gathered in
        // chain stay valid.
        for (const PendingGradient& p : m_pending) {
            SvgShape& shape = m_image->shapes[p.shape];
            SvgPaint& paint = p.stroke ? shape.stroke : shape.fill;
            const auto found = m_gradientIds.find(p.id);
            if (found == m_gradientIds.end()) continue;
            // The referencing gradient first, then what it inherits through href.
            std::vector<const GradientDef*> chain{&m_gradients[found->second]};
            for (int hop = 0; hop < kMaxHrefHops && !chain.back()->href.empty(); ++hop) {
                const auto next = m_gradientIds.find(chain.back()->href);
                if (next == m_gradientIds.end()) break;
                const GradientDef* def = &m_gradients[next->second];
                // A gradient already in the chain means the references run in a circle, so the
                // walk ends with what it has.
                if (std::find(chain.begin(), chain.end(), def) != chain.end()) break;
                chain.push_back(def);
            }
            paint.gradient = BuildGradient(chain, p);
            if (paint.gradient)
                paint.type = chain.front()->radial ? SVG_PAINT_RADIAL_GRADIENT : SVG_PAINT_LINEAR_GRADIENT;
        }
    }

    std::unique_ptr<SvgGradient> BuildGradient(const std::vector<const GradientDef*>& chain,
                                               const PendingGradient& p) const
    {
        auto pick = [&](auto member) { return Pick(chain, member); };
        const std::vector<SvgGradientStop>* stops = nullptr;
        // Stops are taken as a whole from the nearest gradient in the chain that has some; lists
        // are never merged. Without any, the paint stays none.
        for (const GradientDef* def : chain)
            if (!def->stops.empty()) {
                stops = &def->stops;
                break;
            }
        if (!stops) return nullptr;
        const GradientDef& head = *chain.front();
        const bool userSpace = pick(&GradientDef::userSpace).value_or(false);
        // A box without width or height can't scale a gradient, so a horizontal line painted this
        // way in bounding-box units gets no paint.
        if (!userSpace && (p.box[2] <= 0 || p.box[3] <= 0)) return nullptr;
        const double diagonal = Diagonal(head.viewportW, head.viewportH);
        auto coordinate = [&](std::optional<Length> GradientDef::*member, double fallbackPercent, double base) {
            const Length length = pick(member).value_or(Length{fallbackPercent, Unit::Percent});
            if (userSpace) return LengthToPx(length, base, head.fontSize, m_dpi);
            // In bounding-box units a percentage becomes a fraction of the box, 25% being 0.25,
            // and the box matrix scales it later.
            return length.unit == Unit::Percent ? length.value / 100.0 : LengthToPx(length, 1, head.fontSize, m_dpi);
        };
        auto gradient = std::make_unique<SvgGradient>();
        Matrix axis;
        if (!head.radial) {
            const double x1 = coordinate(&GradientDef::x1, 0, head.viewportW);
            const double y1 = coordinate(&GradientDef::y1, 0, head.viewportH);
            const double x2 = coordinate(&GradientDef::x2, 100, head.viewportW);
            const double y2 = coordinate(&GradientDef::y2, 0, head.viewportH);
            const double dx = x2 - x1, dy = y2 - y1;
            // Maps v = 0 to the start point and v = 1 to the end, with u at right angles and of
            // equal length. From (0, 0) to (100, 0) the matrix is 0, -100, 100, 0, 0, 0, which
            // takes (0, 1) to (100, 0).
            axis = Matrix{dy, -dx, dx, dy, x1, y1};
        } else {
            const double cx = coordinate(&GradientDef::cx, 50, head.viewportW);
            const double cy = coordinate(&GradientDef::cy, 50, head.viewportH);
            const double r = coordinate(&GradientDef::r, 50, diagonal);
            // An absent focal point follows the centre, which may itself be set or inherited, so
            // the fixed 50% serves only to fill the parameter.
            const double fx = pick(&GradientDef::fx) ? coordinate(&GradientDef::fx, 50, head.viewportW) : cx;
            const double fy = pick(&GradientDef::fy) ? coordinate(&GradientDef::fy, 50, head.viewportH) : cy;
            axis = Matrix{r, 0, 0, r, cx, cy};
            // A zero radius would divide by zero; the focal point then stays at the centre.
            if (r > 0) {
                gradient->fx = ToFloat((fx - cx) / r);
                gradient->fy = ToFloat((fy - cy) / r);
            }
        }
        const Matrix box = userSpace ? Matrix{} : Matrix{p.box[2], 0, 0, p.box[3], p.box[0], p.box[1]};
        // Read from the inside out: gradient space to its own coordinates, then gradientTransform,
        // then the shape's box, then the transform in force at the shape.
        const Matrix m = Multiply(p.ctm, Multiply(box, Multiply(pick(&GradientDef::transform).value_or(Matrix{}), axis)));
        const double coefficients[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
        for (int i = 0; i < 6; ++i) gradient->xform[i] = ToFloat(coefficients[i]);
        float previous = 0;
        gradient->stops.reserve(stops->size());
        for (const SvgGradientStop& stop : *stops) {
            // An offset that falls back is raised to the one before it: 0.2, 0.6, 0.4 becomes 0.2,
            // 0.6, 0.6.
            const float offset = std::max(previous, std::min(stop.offset, 1.0f));
            const double alpha = double(stop.color >> 24) / 255.0 * std::min(std::max(p.opacity, 0.0), 1.0);
            // The tiny addition keeps a product that should be whole, such as 128, from being
            // truncated to 127 by rounding.
            gradient->stops.push_back(SvgGradientStop{(stop.color & 0xFFFFFFu) | (uint32_t(alpha * 255.0 + 1e-9) << 24), offset});
            previous = offset;
        }
        return gradient;
    }

    std::unique_ptr<SvgImage> Finish()
    {
        const double k = m_outputScale;
        if (k != 1) {
            m_image->width = ToFloat(m_image->width * k);
            m_image->height = ToFloat(m_image->height * k);
            for (SvgShape& shape : m_image->shapes) {
                for (SvgPath& path : shape.paths)
                    for (SvgPoint& p : path.points) p = SvgPoint{ToFloat(p.x * k), ToFloat(p.y * k)};
                for (SvgPaint* paint : {&shape.fill, &shape.stroke})
                    if (paint->gradient)
                        for (float& v : paint->gradient->xform) v = ToFloat(v * k);
            }
        }
        return std::move(m_image);
    }

    double m_dpi;
    double m_outputScale;
    XML_Parser m_parser = nullptr;
    bool m_failed = false;
    bool m_sawRoot = false;
    std::unique_ptr<SvgImage> m_image;
    // One entry for each open element, innermost last; its length is also the nesting depth that
    // Start limits.
    std::vector<State> m_states;
    std::vector<GradientDef> m_gradients;
    std::unordered_map<std::string, size_t> m_gradientIds;
    std::vector<PendingGradient> m_pending;
    // Shared by reference with each PathBuilder, so the limit covers the whole drawing and not one
    // path.
    uint64_t m_budget = kSvgMaxPoints;
};

} // namespace

} // namespace vsvg

SvgImage* SvgParse(const char* input, const char* units, float dpi)
{
    // The negated comparison also turns away NaN.
    if (!input || !(dpi > 0) || !std::isfinite(dpi)) return nullptr;
    // Looking one byte past the limit tells an input of exactly the allowed size from a longer
    // one, without scanning further.
    const size_t size = strnlen(input, size_t(kSvgMaxInputBytes) + 1);
    if (size > kSvgMaxInputBytes) return nullptr;
    const double perUnit = vsvg::PixelsPerUnit(units ? units : "px", dpi);
    // Unknown units leave the result in pixels. With 96 pixels to the output unit the scale is
    // 1/96, so 192 pixels come back as 2.
    vsvg::Reader reader(dpi, perUnit > 0 ? 1.0 / perUnit : 1.0);
    try {
        // Ownership passes to the caller, who gives the image back through SvgDelete.
        return reader.Read(input, size).release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

SvgImage* SvgParseFile(const CString& path, const char* units, float dpi)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in) return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg reports -1 on failure, which must be caught before the cast to unsigned makes it huge.
    if (size < 0 || uint64_t(size) > kSvgMaxInputBytes) return nullptr;
    in.seekg(0, std::ios::beg);
    std::string text(size_t(size), '\0');
    // A short read counts as failure, so a file that shrinks in the meantime isn't parsed with
    // zero bytes at its end.
    if (size > 0 && !in.read(&text[0], size)) return nullptr;
    // A zero byte inside the file would end the text early: refuse it.
    if (text.find('\0') != std::string::npos) return nullptr;
    return SvgParse(text.c_str(), units, dpi);
}

void SvgDelete(SvgImage* image)
{
    // Null is allowed, and the shapes, paths and gradients are released along with the image.
    delete image;
}
