/*
 * Turns a light's settings into the vectors that shading reads, and stores or loads its record.
 * Serialize leaves the derived fields as they were, so Prepare has to run after a load or a
 * changed setting.
 */
#include "engine/imaging/Light.h"

#include "platform/framework/Archive.h"

#include <algorithm>
#include <cmath>

namespace torvane {

void CLight::Prepare(int fullWidth, int fullHeight, float cropX0, float cropY0, float cropX1, float cropY1,
                     int imageWidth, int imageHeight, float scale)
{
    const bool spot = m_kind == KindSpot;
    // Zero for the other kinds, which removes the sideways offset from their position below.
    const float cosPart = spot ? std::cos(m_azimuth) : 0.0f;
    const float sinPart = spot ? std::sin(m_azimuth) : 0.0f;
    m_direction = spot ? CVector3f(cosPart, sinPart, 1.0f) : CVector3f(0.0f, 0.0f, 1.0f);
    m_direction.Normalize();

    const bool wholeImage = cropX0 == 0 && cropY0 == 0 && cropX1 == 1 && cropY1 == 1;
    const float cropWidth = cropX1 - cropX0;
    // A crop to half the width gives 1 / 0.5 = 2; an empty or reversed crop keeps 1, which avoids
    // dividing by 0.
    const float cropFactor = !wholeImage && cropWidth > 0 ? 1.0f / cropWidth : 1.0f;

    if (m_kind == KindDirectional) {
        m_position = CVector3f(0.0f, 0.0f, 1.0f);
    } else {
        // A spot light stands back from its target point along its azimuth
        // by its height.
        const float h = m_height * static_cast<float>(std::max(imageWidth, imageHeight)) * cropFactor;
        const auto pixel = [](int size, float unit) { return std::trunc(static_cast<float>(size) * unit); };
        const float targetX = std::trunc(pixel(fullWidth, m_positionX) * scale - pixel(fullWidth, cropX0) * scale);
        // Rows count from the bottom, so the part cut off there is 1 - cropY1 of the height: with
        // cropY1 0.75 and 1000 rows, 250 rows.
        const float targetY =
            std::trunc(pixel(fullHeight, m_positionY) * scale - pixel(fullHeight, 1.0f - cropY1) * scale);
        m_position = CVector3f(targetX + cosPart * h, targetY + sinPart * h, h);
    }

    const auto channel = [this](int shift) {
        return static_cast<float>((m_color >> shift) & 0xFF) / 255.0f * m_intensity;
    };
    m_colorVector = CVector3f(channel(0), channel(8), channel(16));
    m_coneCosine = std::cos(m_coneAngle);
}

void CLight::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Order and types must match the reading branch, the closing reserved byte included.
        ar << m_kind << m_height << m_intensity << m_color << m_positionX << m_positionY << m_coneAngle << m_falloff
           << static_cast<BYTE>(0);
    } else {
        BYTE reserved = 0;
        ar >> m_kind >> m_height >> m_intensity >> m_color >> m_positionX >> m_positionY >> m_coneAngle >> m_falloff
           >> reserved;
    }
}

} // namespace torvane
