#pragma once
// The lighting and material model of a drawing object: material factors, a
// surface and a specular colour and a list of lights, which shade the
// object's rendered image per pixel with a Phong model, normals taken from a
// height map made from the object.
//
// A copyable value: the drawing object holds one by value. Copying copies
// the settings and the lights, never the borrowed height map.

#include "platform/framework/Types.h"

#include <vector>

class CArchive;

// One light source.
struct CSurfaceLightItem {
    enum Type { AMBIENT = 0, DIRECTIONAL = 1, POINT = 2, SPOT = 3 };  // any other value is a point light too

    // Fields of the record, in record order after type and colour.
    int type = AMBIENT;
    COLORREF color = 0xFFFFFF;
    double intensity = 2.0;  // multiplies the colour
    double azimuth = 3.0;    // radians from +x towards +y (y upwards), target towards light
    double elevation = 2.0;  // the light rises 1 / elevation per unit of horizontal distance; at least 0.1
    double focus = 0.5;      // spot falloff exponent / 10
    double x = 0.5;          // target point, fraction of the box width from the left
    double y = 0.5;          // target point, fraction of the box height from the top
    double cone = 0.5;       // spot half-angle, radians
    double coneCos = 0.8775825618903728;  // cos(cone), recomputed when the light is prepared
    double distance = 0.5;   // target to light, fraction of the shaded image's width

    // Derived when the light is prepared for a shading; not in the record.
    double position[3] = {};  // a direction for directional lights
    double axis[3] = {};
    double effective[3] = {};  // red, green, blue as 0..1 times intensity

    // Type, colour and the nine stored doubles, compared exactly.
    bool IsEqual(const CSurfaceLightItem& other) const;
    // Raises the elevation to 0.1 and computes the derived values and the
    // cone cosine for an image width × height.
    void Prepare(int width, int height);
};

class CSurfaceLight {
public:
    // Bytes a light takes in the record: type, colour and nine doubles.
    static constexpr int kLightRecordBytes = 80;

    CSurfaceLight() = default;

    // False when other is absent or any setting or light differs.
    bool IsEqual(const CSurfaceLight* other) const;
    int GetCount() const { return static_cast<int>(lights.size()); }
    // nullptr when index is out of range.
    CSurfaceLightItem* GetItem(int index);
    const CSurfaceLightItem* GetItem(int index) const;

    // Borrowed 8-bit heights, top row first; must live until Shade returns.
    void SetHeightMap(const BYTE* plane, int width, int height);

    // Shades width × height 32-bit pixels (B, G, R, A; bottom row first) in
    // place; alpha keeps its value. Prepares the lights first.
    void Shade(BYTE* pixels, int width, int height);

    // The record: bump scale, eye distance, ambient, diffuse, specular,
    // shininess (doubles), surface colour, specular colour (uint32), surface
    // mode, light count (int32), the lights, int32 end marker -1. A count the
    // remaining bytes cannot hold raises the archive exception before
    // anything is allocated.
    void Serialize(CArchive& ar);

    double bumpScale = 1.0;  // a height byte b stands for b / 255 × |trunc(6 × bumpScale)| pixels; at least 1
    double eyeDistance = 10000.0;
    double ambient = 0.5;
    double diffuse = 0.8;
    double specular = 0.9;
    double shininess = 3.0;
    std::vector<CSurfaceLightItem> lights;
    COLORREF surfaceColor = 0xFFFFFF;
    COLORREF specularColor = 0xFFFFFF;
    int surfaceMode = 0;  // 0: each pixel's own colour is the material; else surfaceColor

private:
    // Set before each shading, never copied: a copy starts without one and
    // an assignment keeps the target's own.
    struct BorrowedPlane {
        const BYTE* plane = nullptr;
        int width = 0;
        int height = 0;
        BorrowedPlane() = default;
        BorrowedPlane(const BorrowedPlane&) {}
        BorrowedPlane& operator=(const BorrowedPlane&) { return *this; }
    };
    BorrowedPlane m_heightMap;
};
