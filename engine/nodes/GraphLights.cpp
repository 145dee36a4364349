/*
 * Shades a picture as if its brightness were the height of a surface. Both Process and ProcessPair
 * size the output by copying an input into it and then hand over to Shade, which does the work for
 * one or two inputs. Shade sets up the light and material, builds a height field from the softened
 * grey picture, and then takes a normal from the neighbouring heights for each pixel. The pixel's
 * colour, mixed with the reflection map if there is one, is lit with that normal and stored.
 * Lengths measured in pixels follow m_view.scale.
 */
#include "engine/nodes/GraphLights.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/GaussianRecBlur.h"
#include "engine/imaging/QuickBitmap8.h"
#include "engine/nodes/NodeBuffer.h"
#include "engine/nodes/NodeInputs.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// The unit normal of the triangle spanned by p and q, facing out of the picture.
CVector3f TriangleNormal(CVector3f p, CVector3f q)
{
    CVector3f n;
    n.Cross(p, q);
    n.Normalize();
    n.z = std::fabs(n.z);
    return n;
}

// The colour of a spherical map (w × h B, G, R, A pixels) seen along the unit
// vector rv, zoomed by k.
void ReflectionColour(const BYTE* map, int w, int h, CVector3f rv, double k, int colour[3])
{
    // A vector of (0, 0, 1) gives u and v of 0.5, the centre of the map. A y of -1 leads to row 0
    // and a y of 1 to the last row, while an x of 1 leads to the left edge. The clamp keeps
    // rounding just past 1 from turning acos into NaN.
    const double polar = std::acos(std::clamp(-static_cast<double>(rv.y), -1.0, 1.0));
    const double v = polar / kPi;
    // At the two poles sin(polar) is zero or nearly so, and the division would be meaningless, so
    // the column is fixed at 0.
    const double u = v == 0 || v == 1 ? 0 : std::acos(std::clamp(rv.x / std::sin(polar), -1.0, 1.0)) / kPi;
    // Zooms about the centre of the map: with k at 2, a u of 0.6 becomes 0.7, which is column 140
    // of 200. Positions pushed outside are held at the border.
    double tx = ((u - 0.5) * k + 0.5) * w, ty = ((v - 0.5) * k + 0.5) * h;
    // NaN is tested separately because clamp would let it through, and converting it to an index
    // is undefined.
    tx = std::isnan(tx) ? 0 : std::clamp(tx, 0.0, static_cast<double>(w - 1));
    ty = std::isnan(ty) ? 0 : std::clamp(ty, 0.0, static_cast<double>(h - 1));
    const int x0 = static_cast<int>(tx), y0 = static_cast<int>(ty);
    // In the last column or row the neighbour is the pixel itself, so the blend never reads past
    // the map.
    const int x1 = x0 + 1 < w ? x0 + 1 : x0, y1 = y0 + 1 < h ? y0 + 1 : y0;
    const double fx = tx - x0, fy = ty - y0;
    const auto at = [&](int x, int y) { return map + (static_cast<size_t>(y) * w + x) * 4; };
    const BYTE *p00 = at(x0, y0), *p10 = at(x1, y0), *p01 = at(x0, y1), *p11 = at(x1, y1);
    for (int i = 0; i < 3; ++i) {
        // Red first, as the surface colour counts its channels.
        const int k8 = 2 - i;
        // Blends along x, then along y: with fx 0.25 and fy 0, bytes of 100 and 200 give 125.
        colour[i] = static_cast<int>((p00[k8] * (1 - fx) + p10[k8] * fx) * (1 - fy) +
                                     (p01[k8] * (1 - fx) + p11[k8] * fx) * fy);
    }
}

} // namespace

CGraphLights::CGraphLights()
{
    ApplyNodeRow(*this, kTypeId);
    m_keywords = u"emboss";
    m_description = u"Simulates Light and reflective properties of the material. Could be used as more advanced "
                    u"emboss. Adding Reflection map will simulate metallic textures.";
    // The order must match the Param enum, because the rest of the class finds its settings by
    // those indexes.
    AddParameter(u"Light", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Direction", 270, 0, 360, kParamSlider, 0);
    AddParameter(u"Elevation", 30, 0, 90, kParamSlider, 0);
    AddParameter(u"Material", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Ambient Intensity", 50, 0, 100, kParamSlider, 10);
    AddParameter(u"Diffuse Reflectivity", 80, 0, 200, kParamSlider, 10);
    AddParameter(u"Specular Reflectivity", 150, 0, 200, kParamSlider, 10);
    AddParameter(u"Add Reflection Map", 0, 0, 1, kParamOnOff, 9);
    AddParameter(u"Reflectivity", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Texture", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Height", 75, 0, 100, kParamSlider, 0);
    AddParameter(u"Softness", 2, 0, 10, kParamSlider, 0);
    AddParameter(u"Up and Down|Up only|Down Only|Smooth", 0, 0, 3, kParamDropDown, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
}

int CGraphLights::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    Shade(*in, nullptr);
    return 1;
}

int CGraphLights::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    // The map is read at the picture's positions: it must be there and of its size.
    if (!CheckSameSizeInputs(*this, a, b))
        return 0;
    // The map gives the output its size; the relief and the surface colours are still read from a.
    m_output.CopyFrom(*b);
    Shade(*a, b);
    return 1;
}

// The output must already have the size of a, as its pixels are addressed with a's width and
// height.
void CGraphLights::Shade(const CQuickBitmap& a, const CQuickBitmap* reflection)
{
    m_material = PhongMaterial::FromParams(*this, kAmbient, kDiffuse, kSpecular);
    const double s = m_view.scale;
    const double d = ParamWithin(*this, kDirection, 0, 360) * kPi / 180;
    const double e = ParamWithin(*this, kElevation, 0, 90) * kPi / 180;
    // This is a unit vector. At elevation 90 it is (0, 0, 1), straight out of the picture; at
    // direction 270 and elevation 30 it is about (0, -0.87, 0.5), pointing towards lower row
    // numbers.
    m_lightDirection = CVector3f(static_cast<float>(std::cos(e) * std::cos(d)),
                                 static_cast<float>(std::cos(e) * std::sin(d)), static_cast<float>(std::sin(e)));
    m_lightColour = CVector3f(1, 1, 1);
    // Height and softness both shrink with the view scale, so a reduced preview gets a matching
    // relief. At scale 1 a height of 75 gives 75 * 0.1 * 6 = 45.
    const float m = std::fabs(static_cast<float>(ParamWithin(*this, kHeight, 0, 100) * s * 0.1) * 6);
    const double sigma = ParamWithin(*this, kSoftness, 0, 10) * s;
    const int mode = ParamItem(*this, kHeightMode, 3);

    const int W = a.GetWidth(), H = a.GetHeight();
    CQuickBitmap8 grey;
    grey.FromBGRAMean(a.GetBits(), W, H);
    if (sigma != 0)
        CGaussianRecBlur::BlurInterleaved(grey.GetBits(), W, H, sigma, sigma, 1);
    NodeBuffer<float> height(static_cast<size_t>(W) * H);
    // The whole field is filled before any shading starts, because a pixel below also needs the
    // heights of the rows before and after its own.
    ForEachStoredRow(H, static_cast<size_t>(W) * 8, [&](int y) {
        for (int x = 0; x < W; ++x)
            height[static_cast<size_t>(y) * W + x] = grey.Sample(mode, x, y) * m;
    });

    const double rho = reflection ? ParamWithin(*this, kReflectivity, 0, 100) / 100 : 0;
    // The inverse of the view scale, so at scale 0.5 the map is sampled twice as far from its
    // centre. A scale of zero or less falls back to 1.
    const double zoom = s > 0 ? 1 / s : 1;
    // The eye sits high above the middle of the picture, so the view direction changes only
    // slightly from pixel to pixel.
    const CVector3f eye(W / 2.0f, H / 2.0f, 10000.0f);
    const BYTE* source = a.GetBits();
    const BYTE* map = reflection ? reflection->GetBits() : nullptr;
    BYTE* out = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 64, [&](int y) {
        const auto h = [&](int x, int row) { return height[static_cast<size_t>(row) * W + x]; };
        for (int x = 0; x < W; ++x) {
            BYTE* pixel = out + (static_cast<size_t>(y) * W + x) * 4;
            const float c0 = h(x, y);
            // Heights are taken relative to the pixel itself, which makes it the origin of the
            // triangles below. A missing neighbour counts as 0, but the conditions below leave out
            // the triangles that would use it.
            const float l = x >= 1 ? h(x - 1, y) - c0 : 0;
            const float b = y >= 1 ? h(x, y - 1) - c0 : 0;
            const float r = x < W - 1 ? h(x + 1, y) - c0 : 0;
            const float t = y < H - 1 ? h(x, y + 1) - c0 : 0;
            CVector3f N(0, 0, 0);
            int triangles = 0;
            const auto add = [&](CVector3f p, CVector3f q) {
                const CVector3f n = TriangleNormal(p, q);
                N.x += n.x;
                N.y += n.y;
                N.z += n.z;
                ++triangles;
            };
            if (x >= 1 && y < H - 1)
                add(CVector3f(-1, 0, l), CVector3f(0, 1, t));
            if (x >= 1 && y >= 1)
                add(CVector3f(-1, 0, l), CVector3f(0, -1, b));
            if (y >= 1 && x < W - 1)
                add(CVector3f(0, -1, b), CVector3f(1, 0, r));
            if (x < W - 1 && y < H - 1)
                add(CVector3f(1, 0, r), CVector3f(0, 1, t));
            // A triangle needs one neighbour in the row and one in the column, so a picture one
            // pixel wide or high has none. Stopping here also avoids dividing by zero. Elsewhere a
            // corner has one triangle, an edge two and an inner pixel four.
            if (triangles == 0) {
                pixel[0] = pixel[1] = pixel[2] = 0;
                continue;
            }
            // The mean of unit normals can be shorter than 1. The reflection normalizes its own
            // copy, while AddPhongLight receives N as it is here, so normalizing N itself would
            // change what the lighting works with.
            N = CVector3f(N.x / triangles, N.y / triangles, N.z / triangles);
            if (N.z < 0)
                continue;
            const BYTE* src = source + (static_cast<size_t>(y) * W + x) * 4;
            const CVector3f V = ToEye(eye, static_cast<float>(x), static_cast<float>(y));
            CVector3f c = SurfaceColour(src);
            if (rho != 0 && map) {
                CVector3f n = N;
                n.Normalize();
                const float nv = n.Dot(V);
                // Mirrors the view direction at the normal, 2(n.V)n - V. Where the normal points
                // straight at the eye, the result is V again, which lands close to the centre of
                // the map.
                CVector3f rv(2 * nv * n.x - V.x, 2 * nv * n.y - V.y, 2 * nv * n.z - V.z);
                rv.Normalize();
                int mirrored[3];
                ReflectionColour(map, W, H, rv, zoom, mirrored);
                // Reordered to red first to match what ReflectionColour returns; mixing in stored
                // order would swap red and blue.
                const int own[3] = {src[2], src[1], src[0]};
                int mixed[3];
                // At a reflectivity of 50, rho is 0.5, so a mirrored 200 over an own 100 gives
                // 150.
                for (int i = 0; i < 3; ++i)
                    mixed[i] = static_cast<int>(mirrored[i] * rho + own[i] * (1 - rho));
                c = CVector3f(mixed[0] / 255.0f, mixed[1] / 255.0f, mixed[2] / 255.0f);
            }
            // The ambient share is the starting value and AddPhongLight adds to it, so this must
            // come first.
            CVector3f shaded(m_material.ambient * c.x, m_material.ambient * c.y, m_material.ambient * c.z);
            AddPhongLight(shaded, m_material, c, N, m_lightDirection, V, m_lightColour);
            StoreShaded(shaded, pixel);
        }
    });
}

int CGraphLights::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // Windows text drawing that handles prefixes shows a doubled ampersand as a single one.
    return DrawUnderName(*this, u"L && M", dc, offsetX, offsetY, currentId, zoom);
}

// The reflection switch and its strength are left alone, so a reset does not change how many
// inputs the node has.
void CGraphLights::ResetParams()
{
    SetParamValue(kDirection, 270);
    SetParamValue(kElevation, 30);
    SetParamValue(kDiffuse, 80);
    SetParamValue(kSpecular, 150);
    SetParamValue(kAmbient, 50);
    SetParamValue(kHeight, 75);
    SetParamValue(kSoftness, 2);
    SetParamValue(kHeightMode, 0);
}

int CGraphLights::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

// The changed index is not looked at: the count is worked out from the switch each time, so it is
// right after a change to any parameter.
int CGraphLights::OnParamChanged(int)
{
    SetNumInputs(ParamOn(*this, kReflectionMap) ? 2 : 1);
    return 0;
}

} // namespace torvane
