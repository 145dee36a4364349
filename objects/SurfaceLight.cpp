// The lighting model's lights, comparison and record. The record, embedded
// in the object record: bump scale, eye distance, ambient, diffuse,
// specular, shininess (doubles), surface colour, specular colour (uint32),
// surface mode, light count (int32), count × (int32 type, uint32 colour,
// intensity, azimuth, elevation, focus, x, y, cone, cone cosine, distance as
// doubles), int32 end marker (-1).
#include "objects/SurfaceLight.h"

#include "objects/RecordCount.h"
#include "platform/framework/Archive.h"

#include <cmath>

namespace {

void Normalise(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return;
    for (int k = 0; k < 3; ++k)
        v[k] /= length;
}

} // namespace

bool CSurfaceLightItem::IsEqual(const CSurfaceLightItem& o) const
{
    return type == o.type && color == o.color && intensity == o.intensity && azimuth == o.azimuth &&
           elevation == o.elevation && focus == o.focus && x == o.x && y == o.y && cone == o.cone &&
           coneCos == o.coneCos && distance == o.distance;
}

void CSurfaceLightItem::Prepare(int width, int height)
{
    if (!(elevation >= 0.1)) elevation = 0.1;  // a value that is not a number too
    const double c = std::cos(azimuth), s = std::sin(azimuth), rise = 1 / elevation;
    axis[0] = c;
    axis[1] = s;
    axis[2] = rise;
    Normalise(axis);
    if (type == DIRECTIONAL) {
        position[0] = c;
        position[1] = s;
        position[2] = rise;
    } else {
        // The target point is given from the top; the shading frame's y grows upwards.
        const double d = width * distance;
        position[0] = width * x + d * c;
        position[1] = (1 - y) * height + d * s;
        position[2] = d / elevation;
    }
    effective[0] = GetRValue(color) / 255.0 * intensity;
    effective[1] = GetGValue(color) / 255.0 * intensity;
    effective[2] = GetBValue(color) / 255.0 * intensity;
    coneCos = std::cos(cone);
}

bool CSurfaceLight::IsEqual(const CSurfaceLight* other) const
{
    if (!other || surfaceColor != other->surfaceColor || specularColor != other->specularColor ||
        surfaceMode != other->surfaceMode || bumpScale != other->bumpScale || eyeDistance != other->eyeDistance ||
        ambient != other->ambient || diffuse != other->diffuse || specular != other->specular ||
        shininess != other->shininess || lights.size() != other->lights.size())
        return false;
    for (size_t k = 0; k < lights.size(); ++k)
        if (!lights[k].IsEqual(other->lights[k])) return false;
    return true;
}

CSurfaceLightItem* CSurfaceLight::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? &lights[size_t(index)] : nullptr;
}

const CSurfaceLightItem* CSurfaceLight::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? &lights[size_t(index)] : nullptr;
}

void CSurfaceLight::SetHeightMap(const BYTE* plane, int width, int height)
{
    m_heightMap.plane = plane;
    m_heightMap.width = width;
    m_heightMap.height = height;
}

void CSurfaceLight::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << bumpScale << eyeDistance << ambient << diffuse << specular << shininess;
        ar << static_cast<DWORD>(surfaceColor) << static_cast<DWORD>(specularColor) << static_cast<LONG>(surfaceMode);
        ar << static_cast<LONG>(lights.size());
        for (const CSurfaceLightItem& l : lights) {
            ar << static_cast<LONG>(l.type) << static_cast<DWORD>(l.color);
            ar << l.intensity << l.azimuth << l.elevation << l.focus << l.x << l.y << l.cone << l.coneCos << l.distance;
        }
        ar << static_cast<LONG>(-1);
        return;
    }

    lights.clear();
    ar >> bumpScale >> eyeDistance >> ambient >> diffuse >> specular >> shininess;
    // The height unit never drops below one step; a value that is not a
    // number counts as below.
    if (!(bumpScale >= 1.0)) bumpScale = 1.0;
    DWORD surface = 0, highlight = 0;
    LONG mode = 0;
    ar >> surface >> highlight >> mode;
    surfaceColor = surface;
    specularColor = highlight;
    surfaceMode = mode;
    const int count = ReadBoundedCount(ar, kLightRecordBytes);
    lights.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CSurfaceLightItem l;
        LONG type = 0;
        DWORD color = 0;
        ar >> type >> color;
        ar >> l.intensity >> l.azimuth >> l.elevation >> l.focus >> l.x >> l.y >> l.cone >> l.coneCos >> l.distance;
        l.type = type;
        l.color = color;
        lights.push_back(l);
    }
    LONG endMarker = 0;
    ar >> endMarker;
}
