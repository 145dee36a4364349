#pragma once
// One light of the "Light Studio" node: kind, colour, intensity, position
// over the image, height, cone and falloff, and the vectors the node's
// per-pixel shading reads once Prepare has placed the light over the image
// being processed. The node does the shading itself.

#include "engine/imaging/Vector3f.h"
#include "platform/framework/Constants.h"

class CArchive;

namespace torvane {

class CLight {
public:
    // Kind 1 shines from the fixed direction (0, 0, 1); kind 3 is a spot
    // light aimed by the azimuth, with cone and falloff; any other kind (the
    // node makes new lights with 2) is a light above its position.
    enum { KindDirectional = 1, KindPoint = 2, KindSpot = 3 };

    CLight() = default;
    virtual ~CLight() = default;

    // Computes position, direction, colour vector and cone cosine for one
    // run. The crop rectangle is in unit coordinates of the full image
    // (0, 0, 1, 1 = uncropped); imageWidth × imageHeight is the size of the
    // image being processed; scale maps full-image pixels to processed ones.
    void Prepare(int fullWidth, int fullHeight, float cropX0, float cropY0, float cropX1, float cropY1,
                 int imageWidth, int imageHeight, float scale);
    // The 33-byte light record; azimuth and derived fields are not part of it.
    void Serialize(CArchive& ar);

    int m_kind = 0;
    CVector3f m_position;
    CVector3f m_direction;
    CVector3f m_colorVector;
    int m_color = 0xFFFFFF; // 0x00BBGGRR
    float m_intensity = 1.0f;
    float m_azimuth = kPiFloat / 2;  // radians
    float m_falloff = 0.2f;
    // Unit coordinates of the full image, y counted from the bottom row.
    float m_positionX = 0.5f;
    float m_positionY = 0.5f;
    float m_coneAngle = 0.8726646f; // half-opening, radians (50 degrees)
    float m_coneCosine = 0;
    // Fraction of the processed image's larger side (divided by the crop width).
    float m_height = 0.1f;
};

} // namespace torvane
