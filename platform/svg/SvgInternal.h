#pragma once
// Pieces of the SVG reader shared between its files: number and length
// scanning (independent of the locale), colours, transforms and path data.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vsvg {

// Thrown when a drawing must be refused as a whole (non-finite numbers,
// limits exceeded); the reader turns it into "no image".
struct Damage {};

// An SVG matrix(a b c d e f): x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
// The matrix that applies second after first: second · first.
Matrix Multiply(const Matrix& second, const Matrix& first);
Matrix Translation(double x, double y);
Matrix Scaling(double x, double y);

struct Point {
    double x, y;
};
Point Apply(const Matrix& m, Point p);

// Reads numbers the way the SVG grammar writes them ("-1.5e3", ".5.5",
// "10-5"), never through the C locale.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}
    bool AtEnd() const { return m_p >= m_end; }
    char Peek() const { return m_p < m_end ? *m_p : '\0'; }
    void Advance() { ++m_p; }
    bool Consume(char c);
    void SkipSpace();
    // Whitespace with at most one comma in it.
    void SkipSpaceComma();
    // False, and nothing consumed, when no number starts here (after whitespace).
    // A number beyond the range of a double throws Damage.
    bool Number(double& value);
    // An arc flag: a single '0' or '1', which may touch the next number.
    bool Flag(bool& value);
    std::string_view Rest() const { return std::string_view(m_p, size_t(m_end - m_p)); }

private:
    const char* m_p;
    const char* m_end;
};

enum class Unit { None, Px, Pt, Pc, Mm, Cm, In, Percent, Em, Ex };
struct Length {
    double value = 0;
    Unit unit = Unit::None;
};
// A whole attribute value: a number with an optional unit and nothing after it.
bool ParseLength(std::string_view text, Length& length);
// percentBase: what 100% is; fontSize: one em in pixels.
double LengthToPx(const Length& length, double percentBase, double fontSize, double dpi);
// Pixels per one of the output units; 0 for an unknown unit.
double PixelsPerUnit(std::string_view unit, double dpi);

// A number or a percentage (0.5 or 50%), clamped to 0..1.
bool ParseFraction(std::string_view text, double& value);

// #rgb, #rrggbb, rgb(r, g, b) with numbers or percentages, a CSS colour name.
// The result has red in the low byte and no alpha.
bool ParseColor(std::string_view text, uint32_t& rgb);

// A transform list; false on a syntax error (the caller then ignores it).
bool ParseTransform(std::string_view text, Matrix& matrix);

// Subpaths of cubic segments in the element's own coordinates: pts[0] the
// start, then control, control, end for each segment. Every point counts
// against a budget shared by the whole drawing; past it Damage is thrown.
struct Subpath {
    std::vector<Point> pts;
    bool closed = false;
};

class PathBuilder {
public:
    PathBuilder(uint64_t& pointBudget) : m_budget(pointBudget) {}
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CubicTo(double x1, double y1, double x2, double y2, double x, double y);
    void QuadTo(double qx, double qy, double x, double y);
    void ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y);
    void Close();
    Point Current() const { return m_current; }
    // The finished subpaths; the builder is empty afterwards.
    std::vector<Subpath> Take();

private:
    void Add(Point p);
    void EnsureStarted();
    void Finish();

    uint64_t& m_budget;
    std::vector<Subpath> m_done;
    Subpath m_open;
    bool m_hasOpen = false;
    Point m_current{0, 0};
    Point m_start{0, 0};
};

// Path data of a d attribute. A syntax error ends the path there: what came
// before it is kept.
void ParsePathData(std::string_view data, PathBuilder& builder);

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
std::string_view Trim(std::string_view text);

} // namespace vsvg
