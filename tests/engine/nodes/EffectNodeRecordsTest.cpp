// The node records of the FFT, light, remapping, painterly and segmentation
// families: each class stores the same bytes as before and reads them back,
// and processes damaged parameter values as their nearest in-range value.

#include "engine/nodes/GraphSpotLight.h"
#include "engine/nodes/NodeRecordChecks.h"
#include "platform/framework/Random.h"

#include <gtest/gtest.h>

namespace effect_node_records_test {

using namespace torvane;
using namespace nodetest;

const GoldenRecord kGolden[] = {
    {14, 776, 0x53433ea1},  {46, 760, 0x2b60de65},  {47, 1076, 0x31682869}, {52, 570, 0xa717a87f},
    {65, 528, 0x92f243bd},  {70, 854, 0xaa8d3900},  {73, 688, 0x0af73de6},  {76, 630, 0x0c95cda4},
    {80, 1518, 0x0550d718}, {83, 374, 0xf1f91852},  {88, 1100, 0xff30976e}, {95, 1162, 0x4e8e71eb},
    {104, 1461, 0xabf68b90},
};


TEST(EffectNodeRecords, EachClassStoresItsGoldenRecordAndReadsItBack)
{
    for (const GoldenRecord& g : kGolden) {
        std::unique_ptr<CGraphNode> node = MakeFromFactory(g.type);
        ASSERT_NE(node, nullptr) << g.type;
        EXPECT_EQ(node->m_typeId, g.type);
        // As the editor makes it (Light Studio gets its first light).
        node->OnCreate();
        CheckGoldenRecord(*node, g);
    }
}

TEST(EffectNodeRecords, ALightStudioWithTwoLightsStoresItsGoldenRecord)
{
    CGraphSpotLight node;
    node.OnCreate();
    node.OnButton(CGraphSpotLight::kAddLight, 2);
    node.SetParamValue(CGraphSpotLight::kPositionX, 25);
    node.SetParamValue(CGraphSpotLight::kColour, 0x3366FF);
    node.OnParamChanged(CGraphSpotLight::kColour);
    CheckGoldenRecord(node, {CGraphSpotLight::kTypeId, 1522, 0x937d3e28});

    CGraphSpotLight back;
    const std::vector<BYTE> bytes = NodeRecord(node);
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(back.m_lights.size(), 2u);
    EXPECT_EQ(back.m_lights[1].m_kind, CLight::KindSpot);
    EXPECT_EQ(back.m_lights[1].m_color, 0x3366FF);
}

TEST(EffectNodeRecords, DamagedValuesProcessAsTheirNearestInRangeValue)
{
    CQuickBitmap a, b;
    FillPicture(a, 14, 11);
    FillPicture(b, 14, 11, 4);
    for (const GoldenRecord& g : kGolden)
        CheckDamagedValues(
            g.type, [](CGraphNode& node) { node.OnCreate(); },
            [&](CGraphNode& node) {
                node.SetViewContext(14, 11, 14, 11, 0, 0, 1, 1, 1.0);
                VsSrand(3); // Pixel Disperse draws the same numbers each run
                return node.GetNumInputs() == 2 ? node.ProcessPair(&a, &b) : node.Process(&a);
            });
}

}  // namespace effect_node_records_test
