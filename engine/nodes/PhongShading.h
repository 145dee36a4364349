#pragma once
// The Phong model the light nodes shade with: ambient light on the surface
// colour, and for every light a diffuse and a specular term (white
// highlights, shininess 4), each term limited to 0..1 before it is added.

#include "engine/imaging/Vector3f.h"
#include "engine/nodes/NodeParams.h"
#include "platform/framework/Types.h"

#include <cmath>

namespace torvane {

struct PhongMaterial {
    float ambient = 0.5f;
    float diffuse = 0.8f;
    float specular = 1.5f;
    float shininess = 4.0f;

    // The three factors from a node's parameters (ambient 0..100, the others 0..200) in percent.
    static PhongMaterial FromParams(const CGraphNode& node, int ambient, int diffuse, int specular)
    {
        PhongMaterial m;
        m.ambient = static_cast<float>(ParamWithin(node, ambient, 0, 100) / 100);
        m.diffuse = static_cast<float>(ParamWithin(node, diffuse, 0, 200) / 100);
        m.specular = static_cast<float>(ParamWithin(node, specular, 0, 200) / 100);
        return m;
    }
};

// The colour of a pixel's surface, red in x and blue in z, 0..1.
inline CVector3f SurfaceColour(const BYTE* bgr)
{
    return CVector3f(bgr[2] / 255.0f, bgr[1] / 255.0f, bgr[0] / 255.0f);
}

// Adds one light: N the surface normal (as it is), L its unit direction
// toward the light, V the unit direction toward the eye, lc the light's
// colour vector, cone a factor on both terms (a spot light's falloff).
inline void AddPhongLight(CVector3f& out, const PhongMaterial& m, CVector3f c, CVector3f N, CVector3f L, CVector3f V,
                          CVector3f lc, float cone = 1.0f)
{
    float C = N.Dot(L);
    if (C < 0)
        return;
    const CVector3f R(2 * C * N.x - L.x, 2 * C * N.y - L.y, 2 * C * N.z - L.z);
    const float rv = R.Dot(V);
    float S = rv >= 0 ? std::pow(rv, m.shininess) : 0.0f;
    C *= cone;
    S *= cone;
    CVector3f d(m.diffuse * c.x * lc.x * C + m.specular * lc.x * S, m.diffuse * c.y * lc.y * C + m.specular * lc.y * S,
                m.diffuse * c.z * lc.z * C + m.specular * lc.z * S);
    d.Clamp(0, 1);
    out.x += d.x;
    out.y += d.y;
    out.z += d.z;
}

// The shaded colour into blue, green and red; alpha is not written. A light
// read from a damaged record can make a component NaN: it stores as 0.
inline void StoreShaded(CVector3f out, BYTE* bgr)
{
    out.Clamp(0, 1);
    bgr[0] = ByteOf(out.z * 255);
    bgr[1] = ByteOf(out.y * 255);
    bgr[2] = ByteOf(out.x * 255);
}

// The unit direction from (x, y, 0) toward the eye.
inline CVector3f ToEye(CVector3f eye, float x, float y)
{
    CVector3f v(eye.x - x, eye.y - y, eye.z);
    v.Normalize();
    return v;
}

} // namespace torvane
