/*
 * Sets the public fields of a light, calls Prepare with an image size, a crop and an output size,
 * and compares the position, direction and colour that it derives. Positions come out in pixels of
 * the cropped and scaled output, and the fields have to be set before Prepare. Storing and
 * reloading a light and the vector arithmetic are tested on their own.
 */
#include "engine/imaging/Light.h"

#include "common/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace light_test {

using torvane::CLight;
using torvane::CVector3f;

void ExpectVector(const CVector3f& v, float x, float y, float z)
{
    // Floats near 600 lie about 6e-5 apart, so for such coordinates this tolerance means an exact
    // match.
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}


TEST(EngineLight, NewLightPreparedOverAnUncroppedImage)
{
    CLight light;
    light.m_kind = CLight::KindPoint;
    light.Prepare(1000, 500, 0, 0, 1, 1, 1000, 500, 1);
    ExpectVector(light.m_position, 500, 250, 100);
    ExpectVector(light.m_direction, 0, 0, 1);
    ExpectVector(light.m_colorVector, 1, 1, 1);
    EXPECT_NEAR(light.m_coneCosine, 0.6428f, 1e-4f);
}

TEST(EngineLight, SpotStandsBackAlongItsAzimuthAndCropsScale)
{
    CLight spot;
    spot.m_kind = CLight::KindSpot;
    spot.m_azimuth = 0;
    spot.m_color = 0x0000FF; // red
    spot.m_intensity = 2;
    spot.Prepare(1000, 500, 0, 0, 1, 1, 1000, 500, 1);
    const float r = 1 / std::sqrt(2.0f);
    ExpectVector(spot.m_direction, r, 0, r);
    // The direction points from the picture to the light, so at 45 degrees and height 100 the spot
    // stands 100 beside the centre: 500 + 100 = 600. Red times intensity 2 is not limited to 1.
    ExpectVector(spot.m_position, 600, 250, 100);
    ExpectVector(spot.m_colorVector, 2, 0, 0);

    // The right half of the image at scale 0.5: the crop doubles the height.
    CLight cropped;
    cropped.Prepare(1000, 500, 0.5f, 0, 1, 1, 250, 250, 0.5f);
    // The centre, x = 500, is the left edge of the crop and becomes 0; y is 250 * 0.5 = 125.
    ExpectVector(cropped.m_position, 0, 125, 50);

    CLight directional;
    directional.m_kind = CLight::KindDirectional;
    directional.Prepare(1000, 500, 0, 0, 1, 1, 1000, 500, 1);
    ExpectVector(directional.m_position, 0, 0, 1);
}

TEST(EngineLight, RecordRoundTrip)
{
    CLight light;
    light.m_kind = 3;
    light.m_height = 0.25f;
    light.m_intensity = 1.5f;
    light.m_color = 0x123456;
    light.m_positionX = 0.125f;
    light.m_positionY = 0.75f;
    light.m_coneAngle = 0.5f;
    light.m_falloff = 0.3f;
    light.m_azimuth = 1.0f;
    const Bytes bytes = StoredBytes(light);
    ASSERT_EQ(bytes.size(), 33u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[32], 0);

    CLight loaded;
    LoadFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.m_kind, 3);
    EXPECT_EQ(loaded.m_height, 0.25f);
    EXPECT_EQ(loaded.m_intensity, 1.5f);
    EXPECT_EQ(loaded.m_color, 0x123456);
    EXPECT_EQ(loaded.m_positionX, 0.125f);
    EXPECT_EQ(loaded.m_positionY, 0.75f);
    EXPECT_EQ(loaded.m_coneAngle, 0.5f);
    EXPECT_EQ(loaded.m_falloff, 0.3f);
    // The loaded light keeps the quarter turn of a new one, pi / 2, instead of the 1.0 set above,
    // which is also why storing it again gives the same bytes.
    EXPECT_EQ(loaded.m_azimuth, 1.5707964f); // not recorded
    EXPECT_EQ(StoredBytes(loaded), bytes);
}

TEST(EngineVector3f, Operations)
{
    CVector3f v(3, 4, 0);
    // Normalize returns the length from before the scaling.
    EXPECT_EQ(v.Normalize(), 5);
    ExpectVector(v, 0.6f, 0.8f, 0);

    CVector3f c;
    c.Cross(CVector3f(1, 0, 0), CVector3f(0, 1, 0));
    ExpectVector(c, 0, 0, 1);
    EXPECT_EQ(CVector3f(1, 2, 3).Dot(CVector3f(4, 5, 6)), 32);

    CVector3f clamped(-1, 0.5f, 2);
    clamped.Clamp(0, 1);
    ExpectVector(clamped, 0, 0.5f, 1);
}

}  // namespace light_test
