// Numbers, lengths and transforms of SVG attributes. Numbers go through
// std::from_chars, which ignores the locale: the program runs in the user's
// locale, where a decimal comma must not change what "1.5" means.

#include "platform/framework/Constants.h"
#include "platform/svg/SvgInternal.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vsvg {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Folds only A to Z by hand, so the result does not depend on the locale; other bytes must match
// exactly.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

// The product applies f first and s second. Multiply(Translation(10, 0), Scaling(2, 2)) sends x =
// 3 to 16, while the swapped order would give 26.
Matrix Multiply(const Matrix& s, const Matrix& f)
{
    Matrix r;
    r.a = s.a * f.a + s.c * f.b;
    r.b = s.b * f.a + s.d * f.b;
    r.c = s.a * f.c + s.c * f.d;
    r.d = s.b * f.c + s.d * f.d;
    r.e = s.a * f.e + s.c * f.f + s.e;
    r.f = s.b * f.e + s.d * f.f + s.f;
    return r;
}

Matrix Translation(double x, double y)
{
    return Matrix{1, 0, 0, 1, x, y};
}

Matrix Scaling(double x, double y)
{
    return Matrix{x, 0, 0, y, 0, 0};
}

// Points are columns: x' = a*x + c*y + e and y' = b*x + d*y + f. Multiply and the matrices built
// in ParseTransform rely on this layout.
Point Apply(const Matrix& m, Point p)
{
    return Point{m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
}

// The result is a view into the caller's characters, so it must not outlive them. Text made only
// of spaces comes back empty.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool Scanner::Consume(char c)
{
    if (m_p < m_end && *m_p == c) {
        ++m_p;
        return true;
    }
    return false;
}

void Scanner::SkipSpace()
{
    while (m_p < m_end && IsSpace(*m_p)) ++m_p;
}

// Takes at most one comma. In "1,,2" the second comma stays, and the next Number fails on it.
void Scanner::SkipSpaceComma()
{
    SkipSpace();
    if (Consume(',')) SkipSpace();
}

// On false, value is untouched and only leading space has been consumed, so the caller can go on
// to try something else at the same place. A number too large for a double throws Damage instead
// of returning false.
bool Scanner::Number(double& value)
{
    SkipSpace();
    const char* q = m_p;
    bool negative = false;
    // The sign is kept out of the range given to std::from_chars, which does not accept a leading
    // '+'; it is applied again at the end.
    if (q < m_end && (*q == '+' || *q == '-')) negative = (*q++ == '-');
    const char* mantissa = q;
    bool digits = false;
    while (q < m_end && IsDigit(*q)) ++q, digits = true;
    if (q < m_end && *q == '.') {
        ++q;
        while (q < m_end && IsDigit(*q)) ++q, digits = true;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, while "." and
    // "-" fail.
    if (!digits) return false;
    bool negativeExponent = false;
    if (q < m_end && (*q == 'e' || *q == 'E')) {
        const char* r = q + 1;
        bool minus = false;
        if (r < m_end && (*r == '+' || *r == '-')) minus = (*r++ == '-');
        // The exponent is taken only if a digit follows. In "2em" the 'e' is left unread, so the
        // number is 2 and ParseLength still finds the unit "em".
        if (r < m_end && IsDigit(*r)) {
            while (r < m_end && IsDigit(*r)) ++r;
            q = r;
            negativeExponent = minus;
        }
    }
    double v = 0;
    const auto result = std::from_chars(mantissa, q, v, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large to hold refuses the drawing.
        if (!negativeExponent) throw Damage{};
        v = 0;
    } else if (result.ec != std::errc() || result.ptr != q) {
        return false;
    }
    if (!std::isfinite(v)) throw Damage{};
    value = negative ? -v : v;
    m_p = q;
    return true;
}

// Reads exactly one character, so flags may stand without separators: "0110" can be read as the
// flags 0 and 1 followed by the number 10.
bool Scanner::Flag(bool& value)
{
    SkipSpace();
    if (m_p < m_end && (*m_p == '0' || *m_p == '1')) {
        value = *m_p++ == '1';
        return true;
    }
    return false;
}

bool ParseLength(std::string_view text, Length& length)
{
    Scanner s(Trim(text));
    double v;
    if (!s.Number(v)) return false;
    static const struct {
        const char* name;
        Unit unit;
    } units[] = {{"", Unit::None}, {"px", Unit::Px}, {"pt", Unit::Pt}, {"pc", Unit::Pc}, {"mm", Unit::Mm},
                 {"cm", Unit::Cm}, {"in", Unit::In}, {"%", Unit::Percent}, {"em", Unit::Em}, {"ex", Unit::Ex}};
    // All that follows the number must be a unit. "12 PX" passes, "12px 3" does not, and an empty
    // rest matches the first entry, Unit::None.
    const std::string_view rest = Trim(s.Rest());
    for (const auto& u : units)
        if (EqualsNoCase(rest, u.name)) {
            length = Length{v, u.unit};
            return true;
        }
    return false;
}

// Only the physical units depend on dpi: at 96 dpi, 36pt gives 48, while 36px stays 36. An ex
// counts as half the font size.
double LengthToPx(const Length& length, double percentBase, double fontSize, double dpi)
{
    switch (length.unit) {
    case Unit::None:
    case Unit::Px: return length.value;
    case Unit::Pt: return length.value * dpi / 72.0;
    case Unit::Pc: return length.value * dpi / 6.0;
    case Unit::Mm: return length.value * dpi / 25.4;
    case Unit::Cm: return length.value * dpi / 2.54;
    case Unit::In: return length.value * dpi;
    case Unit::Percent: return length.value / 100.0 * percentBase;
    case Unit::Em: return length.value * fontSize;
    case Unit::Ex: return length.value * fontSize * 0.5;
    }
    return length.value;
}

double PixelsPerUnit(std::string_view unit, double dpi)
{
    if (unit == "px") return 1;
    if (unit == "pt") return dpi / 72.0;
    if (unit == "pc") return dpi / 6.0;
    if (unit == "mm") return dpi / 25.4;
    if (unit == "cm") return dpi / 2.54;
    if (unit == "in") return dpi;
    // Zero marks a unit with no fixed size here, including "em", "%" and the empty string.
    // Matching is case-sensitive, unlike in ParseLength.
    return 0;
}

bool ParseFraction(std::string_view text, double& value)
{
    Scanner s(Trim(text));
    double v;
    if (!s.Number(v)) return false;
    const std::string_view rest = Trim(s.Rest());
    if (rest == "%")
        v /= 100.0;
    else if (!rest.empty())
        return false;
    // Clamped after the percent division, so "150%" becomes 1.5 and then 1, and "-20%" becomes 0.
    value = v < 0 ? 0 : v > 1 ? 1 : v;
    return true;
}

bool ParseTransform(std::string_view text, Matrix& matrix)
{
    Scanner s(text);
    // The product starts from a default Matrix, which must be the identity for the first transform
    // to come through unchanged.
    Matrix result;
    for (;;) {
        s.SkipSpaceComma();
        if (s.AtEnd()) break;
        std::string name;
        while (!s.AtEnd() && ((s.Peek() >= 'a' && s.Peek() <= 'z') || (s.Peek() >= 'A' && s.Peek() <= 'Z')))
            name += s.Peek(), s.Advance();
        s.SkipSpace();
        if (name.empty() || !s.Consume('(')) return false;
        double args[6];
        int count = 0;
        s.SkipSpace();
        // Stops at six to stay inside args. A seventh number is then met where ')' is expected,
        // and the whole list is refused.
        while (count < 6 && s.Number(args[count])) {
            ++count;
            s.SkipSpaceComma();
        }
        s.SkipSpace();
        if (!s.Consume(')')) return false;
        Matrix m;
        // The count is checked with the name, so no branch reads an element of args that was not
        // filled.
        if (name == "matrix" && count == 6) {
            m = Matrix{args[0], args[1], args[2], args[3], args[4], args[5]};
        } else if (name == "translate" && (count == 1 || count == 2)) {
            m = Translation(args[0], count == 2 ? args[1] : 0);
        } else if (name == "scale" && (count == 1 || count == 2)) {
            // A single factor scales both axes, whereas a single translate value leaves y at 0.
            m = Scaling(args[0], count == 2 ? args[1] : args[0]);
        } else if (name == "rotate" && (count == 1 || count == 3)) {
            const double cs = std::cos(args[0] * kDegreesToRadians), sn = std::sin(args[0] * kDegreesToRadians);
            m = Matrix{cs, sn, -sn, cs, 0, 0};
            // Moves the centre to the origin, rotates, and moves it back: rotate(90, 10, 0) takes
            // (0, 0) to (-10, 0), then (0, -10), then (10, -10).
            if (count == 3)
                m = Multiply(Translation(args[1], args[2]), Multiply(m, Translation(-args[1], -args[2])));
        } else if (name == "skewX" && count == 1) {
            m = Matrix{1, 0, std::tan(args[0] * kDegreesToRadians), 1, 0, 0};
        } else if (name == "skewY" && count == 1) {
            m = Matrix{1, std::tan(args[0] * kDegreesToRadians), 0, 1, 0, 0};
        } else {
            return false;
        }
        // Listed transforms apply right to left: the first is the outermost.
        result = Multiply(result, m);
    }
    // Written only once the whole list has parsed, so a bad entry leaves the caller's matrix as it
    // was.
    matrix = result;
    return true;
}

} // namespace vsvg
