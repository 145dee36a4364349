// Phong shading of an image by the lighting model: ambient, diffuse and
// specular terms per light, normals from the height map.
//
// Shading frame: x is the pixel column, y the memory row of the bottom-up
// image (so y grows upwards), z points at the viewer.
#include "objects/SurfaceLight.h"

#include "objects/PixelRows.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Vec {
    double x, y, z;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Left as it is when its length is 0.
Vec Unit(Vec v)
{
    const double length = std::sqrt(Dot(v, v));
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}

// Limited to 0..1; a value that is not a number becomes 0.
double Clamp01(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Heights in pixels, one row of the image at a time. The map tiles over
// the image, and its first (top) row meets the image's top row when the
// sizes agree.
class HeightRows {
public:
    HeightRows(const BYTE* plane, int mapWidth, int mapHeight, double bumpScale, int width)
        : m_plane(plane), m_mapWidth(mapWidth), m_mapHeight(mapHeight), m_row(size_t(width))
    {
        const double unit = std::fabs(std::trunc(6 * bumpScale));
        for (int b = 0; b < 256; ++b)
            m_heightOf[b] = b / 255.0 * unit;
    }

    bool Flat() const { return !m_plane || m_mapWidth <= 0 || m_mapHeight <= 0; }

    // Heights of memory row y (counted from the bottom) into out.
    void Row(int y, std::vector<double>& out) const
    {
        out.assign(m_row, 0.0);
        if (Flat()) return;
        const BYTE* mapRow = m_plane + size_t(FlipRow(y % m_mapHeight, m_mapHeight)) * size_t(m_mapWidth);
        for (size_t x = 0; x < m_row; ++x)
            out[x] = m_heightOf[mapRow[x % size_t(m_mapWidth)]];
    }

private:
    const BYTE* m_plane;
    int m_mapWidth, m_mapHeight;
    size_t m_row;
    double m_heightOf[256];
};

// The mean of the unit normals of the quadrants whose two neighbours exist;
// (0, 0, 0) without any. Not renormalised.
Vec SurfaceNormal(const std::vector<double>& below, const std::vector<double>& centre,
                  const std::vector<double>& above, int x, int width, bool hasBelow, bool hasAbove)
{
    const bool hasLeft = x > 0, hasRight = x + 1 < width;
    const double c = centre[size_t(x)];
    const double dl = hasLeft ? centre[size_t(x) - 1] - c : 0;
    const double dr = hasRight ? centre[size_t(x) + 1] - c : 0;
    const double db = hasBelow ? below[size_t(x)] - c : 0;
    const double da = hasAbove ? above[size_t(x)] - c : 0;
    Vec sum = {0, 0, 0};
    int quadrants = 0;
    auto add = [&](double gx, double gy) {
        const Vec n = Unit({-gx, -gy, 1});
        sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
        ++quadrants;
    };
    if (hasLeft && hasBelow) add(-dl, -db);
    if (hasBelow && hasRight) add(dr, -db);
    if (hasRight && hasAbove) add(dr, da);
    if (hasAbove && hasLeft) add(-dl, da);
    if (!quadrants) return sum;
    return {sum.x / quadrants, sum.y / quadrants, sum.z / quadrants};
}

// What one light needs in the pixel loop, worked out once per shading.
struct LitLight {
    int type;
    Vec position;
    Vec direction;  // unit direction of a directional light
    Vec axis;
    double coneCos;
    double focusExponent;
    double effective[3];
    double highlight[3];  // specular colour × specular factor × effective colour
};

struct Material {
    double ambient, diffuse, shininess;
    bool ownColour;
    double surface[3];
};

std::vector<LitLight> LightsForPixels(const std::vector<CSurfaceLightItem>& lights, const double specularColour[3],
                                      double specular)
{
    std::vector<LitLight> lit;
    lit.reserve(lights.size());
    for (const CSurfaceLightItem& l : lights) {
        LitLight p;
        p.type = l.type;
        p.position = {l.position[0], l.position[1], l.position[2]};
        p.direction = Unit(p.position);
        p.axis = {l.axis[0], l.axis[1], l.axis[2]};
        p.coneCos = l.coneCos;
        p.focusExponent = 10 * l.focus;
        for (int k = 0; k < 3; ++k) {
            p.effective[k] = l.effective[k];
            p.highlight[k] = specularColour[k] * specular * l.effective[k];
        }
        lit.push_back(p);
    }
    return lit;
}

// Lights one pixel; colours are red, green, blue in 0..1.
void LightPixel(const Material& m, const std::vector<LitLight>& lights, Vec normal, Vec toEye, Vec at,
                const double material[3], double out[3])
{
    double base[3];
    for (int k = 0; k < 3; ++k) {
        out[k] = material[k] * m.ambient;
        base[k] = material[k] * m.diffuse;
    }
    for (const LitLight& l : lights) {
        if (l.type == CSurfaceLightItem::AMBIENT) {
            for (int k = 0; k < 3; ++k)
                out[k] += l.effective[k];
            continue;
        }
        const Vec L = l.type == CSurfaceLightItem::DIRECTIONAL ? l.direction : Unit(l.position - at);
        double diff = Dot(L, normal);
        if (diff < 0) continue;
        const bool spot = l.type == CSurfaceLightItem::SPOT;
        const double s = spot ? Dot(L, l.axis) : 0;
        // A cone of a right angle or wider has no edge to fall off towards:
        // such a spot lights nothing, nor does one whose cone is not a number.
        if (spot && !(l.coneCos > 0 && s >= l.coneCos)) continue;
        const Vec R = {2 * diff * normal.x - L.x, 2 * diff * normal.y - L.y, 2 * diff * normal.z - L.z};
        const double vr = Dot(toEye, R);
        double shine = vr >= 0 ? std::pow(vr, m.shininess) : 0;
        if (spot) {
            const double t = l.coneCos / s;
            const double t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
            const double f = std::pow(t, l.focusExponent) * (1 - t8);
            shine *= f;
            diff *= f;
        }
        for (int k = 0; k < 3; ++k)
            out[k] += Clamp01(base[k] * l.effective[k] * diff + l.highlight[k] * shine);
    }
}

// Four neighbouring pixels shaded side by side: every lane goes through the
// operations LightPixel and SurfaceNormal do, in the same order, so each
// pixel comes out with the bits it has when shaded alone. Only the powers
// are taken lane by lane. For pixels with all four neighbours.
#pragma GCC diagnostic ignored "-Wpsabi"  // vectors never cross this file's boundary
typedef double Double4 __attribute__((vector_size(32)));
typedef int64_t Mask4 __attribute__((vector_size(32)));

struct Vec4 {
    Double4 x, y, z;
};

#define VS_LIGHT_INLINE VS_VECTOR_INLINE

VS_LIGHT_INLINE Double4 Splat(double v) { return Double4{v, v, v, v}; }
VS_LIGHT_INLINE Double4 Select(Mask4 m, Double4 a, Double4 b) { return m ? a : b; }
VS_LIGHT_INLINE Double4 Dot4(const Vec4& a, const Vec4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VS_LIGHT_INLINE Double4 Clamp4(Double4 v)
{
    const Double4 zero = Splat(0), one = Splat(1);
    return Select(v > zero, Select(v < one, v, one), zero);
}

// Lane by lane: the square root is exact either way, the divisions that
// follow it are what the vector units share.
VS_LIGHT_INLINE Double4 Sqrt4(Double4 v)
{
    return Double4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
}

VS_LIGHT_INLINE Vec4 Unit4(const Vec4& v)
{
    const Double4 length = Sqrt4(Dot4(v, v));
    const Mask4 zero = length == Splat(0);
    return {Select(zero, v.x, v.x / length), Select(zero, v.y, v.y / length), Select(zero, v.z, v.z / length)};
}

VS_LIGHT_INLINE Vec4 InteriorNormal4(const double* below, const double* centre, const double* above, int x)
{
    Double4 c, left, right, down, up;
    std::memcpy(&c, centre + x, sizeof c);
    std::memcpy(&left, centre + x - 1, sizeof left);
    std::memcpy(&right, centre + x + 1, sizeof right);
    std::memcpy(&down, below + x, sizeof down);
    std::memcpy(&up, above + x, sizeof up);
    const Double4 dl = left - c, dr = right - c, db = down - c, da = up - c;
    const Double4 one = Splat(1);
    Vec4 sum = {Splat(0), Splat(0), Splat(0)};
    auto add = [&](Double4 gx, Double4 gy) VS_INLINE_LAMBDA {
        const Vec4 n = Unit4({-gx, -gy, one});
        sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
    };
    add(-dl, -db);
    add(dr, -db);
    add(dr, da);
    add(-dl, da);
    const Double4 four = Splat(4);
    return Unit4({sum.x / four, sum.y / four, sum.z / four});
}

VS_LIGHT_INLINE void LightFour(const Material& m, const std::vector<LitLight>& lights, const Vec4& normal,
                               const Vec4& toEye, const Vec4& at, const Double4 material[3], Double4 out[3])
{
    Double4 base[3];
    for (int k = 0; k < 3; ++k) {
        out[k] = material[k] * m.ambient;
        base[k] = material[k] * m.diffuse;
    }
    for (const LitLight& l : lights) {
        if (l.type == CSurfaceLightItem::AMBIENT) {
            for (int k = 0; k < 3; ++k)
                out[k] += l.effective[k];
            continue;
        }
        const Vec4 L = l.type == CSurfaceLightItem::DIRECTIONAL
                           ? Vec4{Splat(l.direction.x), Splat(l.direction.y), Splat(l.direction.z)}
                           : Unit4({l.position.x - at.x, l.position.y - at.y, l.position.z - at.z});
        Double4 diff = Dot4(L, normal);
        Mask4 lit = !(diff < Splat(0));
        const bool spot = l.type == CSurfaceLightItem::SPOT;
        Double4 s = Splat(0);
        if (spot) {
            s = Dot4(L, {Splat(l.axis.x), Splat(l.axis.y), Splat(l.axis.z)});
            lit = lit && (l.coneCos > 0 ? Mask4(s >= Splat(l.coneCos)) : Mask4{0, 0, 0, 0});
        }
        if (!(lit[0] || lit[1] || lit[2] || lit[3])) continue;
        const Double4 twice = Splat(2) * diff;
        const Vec4 R = {twice * normal.x - L.x, twice * normal.y - L.y, twice * normal.z - L.z};
        const Double4 vr = Dot4(toEye, R);
        Double4 shine = Splat(0);
        for (int i = 0; i < 4; ++i)
            if (lit[i] && vr[i] >= 0) shine[i] = std::pow(vr[i], m.shininess);
        if (spot) {
            const Double4 t = Splat(l.coneCos) / s;
            const Double4 t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
            Double4 f = Splat(0);
            for (int i = 0; i < 4; ++i)
                if (lit[i]) f[i] = std::pow(t[i], l.focusExponent);
            f = f * (Splat(1) - t8);
            shine *= f;
            diff *= f;
        }
        for (int k = 0; k < 3; ++k)
            out[k] = Select(lit, out[k] + Clamp4(base[k] * l.effective[k] * diff + l.highlight[k] * shine), out[k]);
    }
}

// Pixels x .. x + 3 of memory row y, all inside the border.
VS_LIGHT_INLINE void ShadeFour(const Material& material, const std::vector<LitLight>& lights,
                               const std::vector<double>& below, const std::vector<double>& centre,
                               const std::vector<double>& above, const Vec& eye, int x, int y, BYTE* p)
{
    const Vec4 at = {Double4{double(x), double(x + 1), double(x + 2), double(x + 3)}, Splat(double(y)), Splat(0)};
    const Vec4 normal = InteriorNormal4(below.data(), centre.data(), above.data(), x);
    Double4 colour[3] = {Splat(material.surface[0]), Splat(material.surface[1]), Splat(material.surface[2])};
    if (material.ownColour) {
        for (int i = 0; i < 4; ++i) {
            colour[0][i] = p[4 * i + 2] / 255.0;
            colour[1][i] = p[4 * i + 1] / 255.0;
            colour[2][i] = p[4 * i + 0] / 255.0;
        }
    }
    const Vec4 toEye = Unit4({Splat(eye.x) - at.x, Splat(eye.y) - at.y, Splat(eye.z) - at.z});
    Double4 out[3];
    LightFour(material, lights, normal, toEye, at, colour, out);
    const Double4 full = Splat(255);
    const Double4 bytes[3] = {full * Clamp4(out[0]), full * Clamp4(out[1]), full * Clamp4(out[2])};
    for (int i = 0; i < 4; ++i) {
        p[4 * i + 2] = static_cast<BYTE>(bytes[0][i]);
        p[4 * i + 1] = static_cast<BYTE>(bytes[1][i]);
        p[4 * i + 0] = static_cast<BYTE>(bytes[2][i]);
    }
}

// Each pixel reads only its own colour, so shading in place leaves every
// pixel lit from the colours it had before; a row needs the heights of its
// neighbour rows only, so bands of rows shade side by side.
VS_LIGHT_INLINE void ShadeRows(const Material& material, const std::vector<LitLight>& lights,
                               const HeightRows& heights, const Vec& eye, BYTE* pixels, int width, int height,
                               int first, int last)
{
    std::vector<double> below, centre, above;
    if (first > 0) heights.Row(first - 1, below);
    heights.Row(first, centre);
    if (first + 1 < height) heights.Row(first + 1, above);
    for (int y = first; y < last; ++y) {
        const bool hasBelow = y > 0, hasAbove = y + 1 < height;
        BYTE* row = pixels + size_t(y) * size_t(width) * 4;
        auto shadeOne = [&](int x) {
            BYTE* p = row + size_t(x) * 4;
            const Vec at = {double(x), double(y), 0};
            const Vec normal = Unit(SurfaceNormal(below, centre, above, x, width, hasBelow, hasAbove));
            double colour[3] = {material.surface[0], material.surface[1], material.surface[2]};
            if (material.ownColour) {
                colour[0] = p[2] / 255.0;
                colour[1] = p[1] / 255.0;
                colour[2] = p[0] / 255.0;
            }
            double out[3];
            LightPixel(material, lights, normal, Unit(eye - at), at, colour, out);
            p[2] = static_cast<BYTE>(255 * Clamp01(out[0]));
            p[1] = static_cast<BYTE>(255 * Clamp01(out[1]));
            p[0] = static_cast<BYTE>(255 * Clamp01(out[2]));
        };
        int x = 0;
        if (hasBelow && hasAbove && width > 2) {
            shadeOne(x++);
            for (; x + 4 < width; x += 4)
                ShadeFour(material, lights, below, centre, above, eye, x, y, row + size_t(x) * 4);
        }
        for (; x < width; ++x)
            shadeOne(x);
        below.swap(centre);
        centre.swap(above);
        if (y + 2 < height) heights.Row(y + 2, above);
    }
}

void ShadeBgra(const Material& material, const std::vector<LitLight>& lights, const HeightRows& heights,
               double eyeDistance, BYTE* pixels, int width, int height)
{
    const Vec eye = {double(width / 2), double(height / 2), eyeDistance};
    const size_t rowCost = size_t(width) * 32 * (lights.size() + 1);
    CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(rowCost), [&](size_t first, size_t last) {
        VsRunVectorised([&]() VS_INLINE_LAMBDA {
            ShadeRows(material, lights, heights, eye, pixels, width, height, int(first), int(last));
        });
    });
}

void ColourToUnit(COLORREF c, double out[3])
{
    out[0] = GetRValue(c) / 255.0;
    out[1] = GetGValue(c) / 255.0;
    out[2] = GetBValue(c) / 255.0;
}

} // namespace

void CSurfaceLight::Shade(BYTE* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0) return;
    if (!(bumpScale >= 1.0)) bumpScale = 1.0;
    for (CSurfaceLightItem& l : lights)
        l.Prepare(width, height);

    Material material = {ambient, diffuse, shininess, surfaceMode == 0, {}};
    ColourToUnit(surfaceColor, material.surface);
    double specularColour[3];
    ColourToUnit(specularColor, specularColour);
    const std::vector<LitLight> lit = LightsForPixels(lights, specularColour, specular);
    const HeightRows heights(m_heightMap.plane, m_heightMap.width, m_heightMap.height, bumpScale, width);
    ShadeBgra(material, lit, heights, eyeDistance, pixels, width, height);
}
