// Light and Material and Light Studio.

#include "engine/nodes/GraphLights.h"
#include "engine/nodes/GraphSpotLight.h"

#include "engine/nodes/NodePictures.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <gtest/gtest.h>

#include <cmath>

namespace graph_light_nodes_test {

using namespace torvane;
using namespace nodetest;

// Flat surfaces at elevation 30 without highlights: 0.5 c + 0.8 c × sin 30°.
BYTE FlatShade(BYTE c)
{
    // For c = 100 the ambient half gives 50 and the diffuse part 0.8 × 100 × 0.5 = 40, together
    // 90. For 255 the sum 229.5 is cut to 229. The diffuse part is clamped on its own before the
    // sum is clamped again.
    const float v = c / 255.0f;
    const float diffuse = std::min(1.0f, 0.8f * v * std::sin(static_cast<float>(30 * M_PI / 180)));
    return static_cast<BYTE>(static_cast<int>(std::min(1.0f, 0.5f * v + diffuse) * 255));
}


TEST(GraphLights, AFlatPictureHasTheFlatNormalEverywhereEdgesIncluded)
{
    CQuickBitmap in;
    FillFlat(in, 9, 7, 100, 150, 200, 44);
    CGraphLights node;
    // FlatShade has no highlight term, so the node's highlights must be off for the two to agree.
    node.SetParamValue(CGraphLights::kSpecular, 0);
    ASSERT_EQ(node.Process(&in), 1);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            const auto p = PixelOf(node.m_output, x, y);
            EXPECT_NEAR(p[0], FlatShade(100), 1) << x << "," << y;
            EXPECT_NEAR(p[2], FlatShade(200), 1) << x << "," << y;
            // The check against FlatShade allows one level of rounding. This one is exact, so an
            // edge pixel that differs from the centre by a single level still fails.
            EXPECT_EQ(p[0], PixelOf(node.m_output, 4, 3)[0]);
            EXPECT_EQ(p[3], 44);
        }
}

TEST(GraphLights, HeightZeroShadesFlatAndElevation90LightsFlatAreasFully)
{
    CQuickBitmap in;
    FillPicture(in, 12, 10);
    CGraphLights node;
    node.SetParamValue(CGraphLights::kSpecular, 0);
    // With height 0 the noisy picture raises no relief, so its pixel is shaded like a flat surface
    // of the same colour.
    node.SetParamValue(CGraphLights::kHeight, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_NEAR(PixelOf(node.m_output, 5, 5)[1], FlatShade(PixelOf(in, 5, 5)[1]), 1);

    CQuickBitmap flat;
    FillFlat(flat, 5, 5, 100, 100, 100, 255);
    // At 90° the sine is 1, so the sum is 50 + 80 = 130 for a level of 100.
    node.SetParamValue(CGraphLights::kElevation, 90);
    ASSERT_EQ(node.Process(&flat), 1);
    // 0.5 c + 0.8 c × 1.
    EXPECT_NEAR(PixelOf(node.m_output, 2, 2)[0], static_cast<int>(1.3f * 100 / 255 * 255), 1);
}

TEST(GraphLights, OnePixelWideOrHighPicturesHaveNoTrianglesAndTurnBlack)
{
    for (const auto& size : {std::pair<int, int>{1, 6}, std::pair<int, int>{6, 1}}) {
        CQuickBitmap in;
        FillFlat(in, size.first, size.second, 90, 90, 90, 12);
        CGraphLights node;
        ASSERT_EQ(node.Process(&in), 1);
        for (int i = 0; i < 6; ++i) {
            // The index runs down the column of the 1 × 6 picture and along the row of the 6 × 1
            // one.
            const auto p = PixelOf(node.m_output, size.first == 1 ? 0 : i, size.first == 1 ? i : 0);
            // Only the colour is lost: alpha 12 still comes from the input, and Process reports
            // success.
            EXPECT_EQ(p, (std::array<BYTE, 4>{0, 0, 0, 12}));
        }
    }
}

TEST(GraphLights, TheReflectionMapIsCheckedAndGivesItsAlpha)
{
    CQuickBitmap in, map, small;
    FillPicture(in, 16, 12);
    FillFlat(map, 16, 12, 255, 0, 0, 99);
    FillFlat(small, 8, 12, 255, 0, 0, 99);
    CGraphLights node;
    node.SetParamValue(CGraphLights::kReflectionMap, 1);
    // Switching the map on takes effect through this call, after which the node has a second
    // input.
    node.OnParamChanged(CGraphLights::kReflectionMap);
    EXPECT_EQ(node.GetNumInputs(), 2);
    // No map at all and a map of the wrong size fail with different status texts. The small map
    // has the right height, so a wrong width alone is enough to refuse it.
    EXPECT_EQ(node.ProcessPair(&in, nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
    EXPECT_EQ(node.ProcessPair(&in, &small), 0);
    EXPECT_EQ(node.m_status, CString(u"No Valid Input"));

    node.SetParamValue(CGraphLights::kReflectivity, 100);
    node.SetParamValue(CGraphLights::kSpecular, 0);
    // Flat relief and no highlights let FlatShade predict the result: blue 255 in the map becomes
    // about 229.
    node.SetParamValue(CGraphLights::kHeight, 0);
    ASSERT_EQ(node.ProcessPair(&in, &map), 1);
    // Fully reflective: every surface shows the blue map, with its alpha.
    const auto p = PixelOf(node.m_output, 7, 6);
    EXPECT_NEAR(p[0], FlatShade(255), 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 99);

    node.OnButton(CGraphLights::kReset, 1);
    // Height returns from 0 to 75, while the reflectivity set above survives the reset.
    EXPECT_EQ(node.GetParamValue(CGraphLights::kHeight), 75);
    EXPECT_EQ(node.GetParamValue(CGraphLights::kReflectivity), 100);
}

TEST(GraphSpotLight, TheListFollowsTheButtonsAndTheSelectionLoadsItsLight)
{
    CGraphSpotLight node;
    // OnCreate supplies the first light, a point light. A node that is only constructed has none.
    node.OnCreate();
    node.OnButton(CGraphSpotLight::kAddLight, 2);
    EXPECT_EQ(node.GetParamText(CGraphSpotLight::kLightList), CString(u"1. Point Light|2. Spot Light"));
    // Adding a light also selects it. The list value counts from 0 although the names count from
    // 1.
    EXPECT_EQ(node.GetParamValue(CGraphSpotLight::kLightList), 1);
    // The cone angle's kind is 0 while a spot light is selected and 100 while the point light is.
    EXPECT_EQ(node.GetParamKind(CGraphSpotLight::kConeAngle), 0);
    node.SetParamValue(CGraphSpotLight::kPositionX, 25);
    node.OnParamChanged(CGraphSpotLight::kPositionX);
    // The slider works in percent and the light stores a fraction, so 25 becomes 0.25. The edit
    // goes to the selected light.
    EXPECT_FLOAT_EQ(node.m_lights[1].m_positionX, 0.25f);

    node.SetParamValue(CGraphSpotLight::kLightList, 0);
    node.OnParamChanged(CGraphSpotLight::kLightList);
    // Selecting the first light loads its own position, still 50, which shows that the edit above
    // did not reach it.
    EXPECT_EQ(node.GetParamValue(CGraphSpotLight::kPositionX), 50);
    EXPECT_EQ(node.GetParamKind(CGraphSpotLight::kConeAngle), 100);

    node.OnButton(CGraphSpotLight::kRemoveLight, 1);
    node.OnButton(CGraphSpotLight::kRemoveLight, 1);
    EXPECT_TRUE(node.m_lights.empty());
    EXPECT_EQ(node.GetParamText(CGraphSpotLight::kLightList), CString(u""));
}

TEST(GraphSpotLight, WithoutLightsThePictureGetsAmbientTimesItsColour)
{
    CQuickBitmap in;
    FillPicture(in, 10, 8);
    // OnCreate is left out on purpose of the case: with no light in the list, only the ambient
    // half remains, so a level of 200 becomes 100.
    CGraphSpotLight node;
    node.SetViewContext(10, 8, 10, 8, 0, 0, 1, 1, 1.0);
    ASSERT_EQ(node.Process(&in), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const auto p = PixelOf(node.m_output, x, y), q = PixelOf(in, x, y);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], static_cast<int>(0.5f * (q[k] / 255.0f) * 255), 1);
            EXPECT_EQ(p[3], q[3]);
        }
}

TEST(GraphSpotLight, APointLightIsBrightestBeneathItAndASpotLightShinesAtItsTarget)
{
    CQuickBitmap in;
    FillFlat(in, 60, 40, 120, 120, 120, 255);
    CGraphSpotLight node;
    node.SetViewContext(60, 40, 60, 40, 0, 0, 1, 1, 1.0);
    node.SetParamValue(CGraphSpotLight::kSpecular, 0);
    node.OnCreate(); // one point light at the centre
    ASSERT_EQ(node.Process(&in), 1);
    // The light stands over (30, 20), the middle of the 60 × 40 picture, and the corner is farther
    // from it.
    EXPECT_GT(PixelOf(node.m_output, 30, 20)[0], PixelOf(node.m_output, 2, 2)[0]);

    CGraphSpotLight spot;
    spot.SetViewContext(60, 40, 60, 40, 0, 0, 1, 1, 1.0);
    spot.SetParamValue(CGraphSpotLight::kSpecular, 0);
    // Without OnCreate this spot light is the node's only light, so no point light brightens the
    // corner.
    spot.OnButton(CGraphSpotLight::kAddLight, 2);
    spot.SetParamValue(CGraphSpotLight::kConeAngle, 10);
    // This call passes the slider's value on to the selected light; Process shades from the
    // lights.
    spot.OnParamChanged(CGraphSpotLight::kConeAngle);
    ASSERT_EQ(spot.Process(&in), 1);
    // Half of 120 is about 60, the level expected where no light reaches.
    const int ambient = static_cast<int>(0.5f * (120 / 255.0f) * 255);
    // Lit around its target, nothing outside the cone.
    EXPECT_GT(PixelOf(spot.m_output, 30, 21)[0], ambient + 5);
    EXPECT_NEAR(PixelOf(spot.m_output, 2, 2)[0], ambient, 1);
}

TEST(GraphSpotLight, ASpotLightStoredAtAngle0ComesBackAt90)
{
    CGraphSpotLight node;
    node.OnCreate();
    node.OnButton(CGraphSpotLight::kAddLight, 2);
    node.SetParamValue(CGraphSpotLight::kAngle, 0);
    node.OnParamChanged(CGraphSpotLight::kAngle);
    EXPECT_EQ(node.m_lights[1].m_azimuth, 0);
    CMemFile file;
    {
        // The archive buffers its writes and flushes them when it is destroyed, so it must leave
        // this scope before the file's bytes are read.
        CArchive ar(&file, CArchive::store);
        node.SerializeExtra(ar, 0);
    }
    const std::vector<BYTE> bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    // Four bytes precede the two light records, which have a fixed size.
    EXPECT_EQ(bytes.size(), 4u + 2 * CGraphSpotLight::kLightRecordBytes);
    CGraphSpotLight back;
    // The list selection is set before loading, so the sliders are filled from the second light
    // and the angle can be read from them below.
    back.SetParamValue(CGraphSpotLight::kLightList, 1);
    CMemFile in(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    back.SerializeExtra(ar, 0);
    ASSERT_EQ(back.m_lights.size(), 2u);
    EXPECT_EQ(back.GetParamText(CGraphSpotLight::kLightList), CString(u"1. Point Light|2. Spot Light"));
    // The stored 0 comes back as a quarter turn, π / 2 in the light and 90 on the slider, which
    // works in degrees.
    EXPECT_FLOAT_EQ(back.m_lights[1].m_azimuth, static_cast<float>(M_PI / 2));
    EXPECT_NEAR(back.GetParamValue(CGraphSpotLight::kAngle), 90, 1e-4);
}

}  // namespace graph_light_nodes_test
