// The quantiser's colour space: CIE L*u*v* over the NTSC 1953 primaries and
// illuminant C, from and to byte colours.

#include "engine/imaging/MyQuantize.h"

#include <cmath>
#include <cstdio>

namespace torvane {

namespace {

BYTE ClampToByte(double value)
{
    // Truncated toward zero; outside 0..255 (and NaN) clamped rather than
    // wrapped, so that a mean just outside the gamut stays near its colour.
    if (!(value > 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    // The two tests above leave a value between 0 and 255, so the conversion to int is defined;
    // 254.9 becomes 254.
    return static_cast<BYTE>(static_cast<int>(value));
}

} // namespace

CMyQuantize::CMyQuantize() = default;

CMyQuantize::~CMyQuantize() = default;

// Divides the transposed cofactor matrix by the determinant, which is expanded along the first
// row.
void CMyQuantize::Invert(const double m[3][3], double inverse[3][3])
{
    double cofactor[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Cyclic indices put the sign into the cofactor: for r = 0, c = 1 it is m[1][2] *
            // m[2][0] - m[1][0] * m[2][2], already the negated minor.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
        }
    const double determinant = m[0][0] * cofactor[0][0] + m[0][1] * cofactor[0][1] + m[0][2] * cofactor[0][2];
    if (determinant < 0.001)
        std::fputs("Near singular matrix.\n", stderr);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inverse[r][c] = cofactor[c][r] / determinant;
}

// Must run before ToLuv and ToBytes: until then the matrices and the white are zero, and ToLuv
// divides by m_white[1].
void CMyQuantize::SetUpColourSpace()
{
    double primaries[3][3];
    for (int c = 0; c < 3; ++c) {
        primaries[0][c] = m_primaries[c][0];
        primaries[1][c] = m_primaries[c][1];
        // Chromaticities sum to 1, so the third follows from the other two: 0.21 and 0.71 leave
        // 0.08.
        primaries[2][c] = 1.0 - m_primaries[c][0] - m_primaries[c][1];
    }
    const double wx = m_whitePoint[0], wy = m_whitePoint[1], wY = m_whitePoint[2];
    // Scales the white's chromaticity to luminance wY: 0.31 / 0.316 * 100 gives X of about 98.1.
    m_white[0] = wx / wy * wY;
    m_white[1] = wY;
    m_white[2] = (1.0 - wx - wy) / wy * wY;

    double inverse[3][3];
    Invert(primaries, inverse);
    // Solves primaries * scale = white, so that full red, green and blue together give exactly the
    // white point.
    double scale[3];
    for (int c = 0; c < 3; ++c)
        scale[c] = inverse[c][0] * m_white[0] + inverse[c][1] * m_white[1] + inverse[c][2] * m_white[2];
    double toXyz[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            toXyz[r][c] = primaries[r][c] * scale[c];
    double toRgb[3][3];
    Invert(toXyz, toRgb);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // The matrices take and give bytes directly; dividing one by 255 and multiplying the
            // other keeps them inverse to each other.
            m_rgbToXyz[r][c] = toXyz[r][c] / 255.0;
            m_xyzToRgb[r][c] = toRgb[r][c] * 255.0;
        }
    // The white's own u and v, about 0.201 and 0.461; ToLuv subtracts them, so greys land at u and
    // v near 0.
    const double d = m_white[0] + 15.0 * m_white[1] + 3.0 * m_white[2];
    m_un = 4.0 * m_white[0] / d;
    m_vn = 9.0 * m_white[1] / d;
}

void CMyQuantize::ToLuv(const BYTE* rgb, double luv[3]) const
{
    double xyz[3];
    for (int r = 0; r < 3; ++r)
        xyz[r] = m_rgbToXyz[r][0] * rgb[0] + m_rgbToXyz[r][1] * rgb[1] + m_rgbToXyz[r][2] * rgb[2];
    const double d = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
    // Black has d = 0; any u and v would do there, as l is 0 and multiplies both.
    const double u = d > 0.0 ? 4.0 * xyz[0] / d : 0.0;
    const double v = d > 0.0 ? 9.0 * xyz[1] / d : 0.0;
    const double y = xyz[1] / m_white[1];
    // The branches meet near l = 8: 903 * 0.008856 = 7.996968, the limit at which ToBytes chooses
    // its inverse.
    const double l = y > 0.008856 ? 116.0 * std::pow(y, 0.33333333) - 16.0 : 903.0 * y;
    luv[0] = l;
    luv[1] = 13.0 * l * (u - m_un);
    luv[2] = 13.0 * l * (v - m_vn);
}

void CMyQuantize::ToBytes(const double luv[3], BYTE rgb[3]) const
{
    const double l = luv[0];
    // Black carries no chromaticity, and the divisions by 13 * l below would fail.
    if (l == 0.0) {
        rgb[0] = rgb[1] = rgb[2] = 0;
        return;
    }
    const double y = l > 7.996968 ? std::pow((l + 16.0) / 116.0, 3.0) * m_white[1] : l / 903.0 * m_white[1];
    const double v = luv[2] / (13.0 * l) + m_vn;
    const double u = luv[1] / (13.0 * l) + m_un;
    // Undoes v = 9y / d to recover d, from which x and then z follow.
    const double d = 9.0 * y / v;
    const double x = u * d / 4.0;
    const double z = (d - 15.0 * y - x) / 3.0;
    for (int r = 0; r < 3; ++r)
        rgb[r] = ClampToByte(m_xyzToRgb[r][0] * x + m_xyzToRgb[r][1] * y + m_xyzToRgb[r][2] * z);
}

} // namespace torvane
