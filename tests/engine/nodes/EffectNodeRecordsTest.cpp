// The node records of the FFT, light, remapping, painterly and segmentation
// families: each class stores the same bytes as before (a change of a label,
// range, default or order changes its digest), reads them back, and processes
// damaged parameter values as their nearest in-range value.

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/CRC32fast.h"
#include "engine/nodes/GraphSpotLight.h"
#include "engine/nodes/NodePictures.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace torvane;
using namespace nodetest;

namespace {

std::vector<BYTE> Record(CGraphNode& node)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        node.Serialize(ar, 0, 0, 0, 0, 0, 0);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

std::unique_ptr<CGraphNode> Make(int type)
{
    static CGraphMaster factory;
    return std::unique_ptr<CGraphNode>(factory.CreateNode(type, 0));
}

struct Golden {
    int type;
    size_t length;
    uint32_t crc;
};

const Golden kGolden[] = {
    {14, 776, 0x53433ea1},  {46, 760, 0x2b60de65},  {47, 1076, 0x31682869}, {52, 570, 0xa717a87f},
    {65, 528, 0x92f243bd},  {70, 854, 0xaa8d3900},  {73, 688, 0x0af73de6},  {76, 630, 0x0c95cda4},
    {80, 1518, 0x0550d718}, {83, 374, 0xf1f91852},  {88, 1100, 0xff30976e}, {95, 1162, 0x4e8e71eb},
    {104, 1461, 0xabf68b90},
};

// One run of a node on a picture (and a second one for the two-input types).
int RunOnce(CGraphNode& node, const CQuickBitmap& a, const CQuickBitmap& b)
{
    node.SetViewContext(14, 11, 14, 11, 0, 0, 1, 1, 1.0);
    srand(3);
    return node.GetNumInputs() == 2 ? node.ProcessPair(&a, &b) : node.Process(&a);
}

} // namespace

TEST(EffectNodeRecords, EachClassStoresItsGoldenRecordAndReadsItBack)
{
    for (const Golden& g : kGolden) {
        std::unique_ptr<CGraphNode> node = Make(g.type);
        ASSERT_NE(node, nullptr) << g.type;
        EXPECT_EQ(node->m_typeId, g.type);
        // As the editor makes it (Light Studio gets its first light).
        node->OnCreate();
        node->m_id = 7;
        const std::vector<BYTE> bytes = Record(*node);
        const uint32_t crc = static_cast<uint32_t>(CCRC32fast::Calculate(bytes.data(), bytes.size()));
        EXPECT_EQ(bytes.size(), g.length) << g.type;
        EXPECT_EQ(crc, g.crc) << g.type << std::hex << " 0x" << crc;

        std::unique_ptr<CGraphNode> back = Make(g.type);
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        back->Serialize(ar, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(Record(*back), bytes) << g.type;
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
    node.m_id = 7;
    const std::vector<BYTE> bytes = Record(node);
    EXPECT_EQ(bytes.size(), 1522u);
    EXPECT_EQ(static_cast<uint32_t>(CCRC32fast::Calculate(bytes.data(), bytes.size())), 0x937d3e28u)
        << std::hex << CCRC32fast::Calculate(bytes.data(), bytes.size());

    CGraphSpotLight back;
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(back.m_lights.size(), 2u);
    EXPECT_EQ(back.m_lights[1].m_kind, CLight::KindSpot);
    EXPECT_EQ(back.m_lights[1].m_color, 0x3366FF);
    EXPECT_EQ(Record(back), bytes);
}

TEST(EffectNodeRecords, DamagedValuesProcessAsTheirNearestInRangeValue)
{
    CQuickBitmap a, b;
    FillPicture(a, 14, 11);
    FillPicture(b, 14, 11, 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Golden& g : kGolden) {
        std::unique_ptr<CGraphNode> probe = Make(g.type);
        for (int i = 0; i < probe->GetParamCount(); ++i) {
            const int kind = probe->GetParamKind(i);
            if (kind == kParamInfoText || kind == kParamButton || kind == kParamLabel)
                continue;
            const double lo = probe->GetParamEntry(i)->min, hi = probe->GetParamEntry(i)->max;
            const struct {
                double stored, meant;
            } cases[] = {{nan, lo}, {-1e300, lo}, {1e300, hi}, {std::numeric_limits<double>::infinity(), hi}};
            for (const auto& c : cases) {
                std::unique_ptr<CGraphNode> damaged = Make(g.type), clean = Make(g.type);
                damaged->OnCreate();
                clean->OnCreate();
                damaged->GetParamEntry(i)->value = c.stored;
                clean->GetParamEntry(i)->value = c.meant;
                ASSERT_EQ(RunOnce(*damaged, a, b), 1) << g.type << " #" << i << " " << c.stored;
                ASSERT_EQ(RunOnce(*clean, a, b), 1);
                EXPECT_EQ(Bytes(damaged->m_output), Bytes(clean->m_output)) << g.type << " #" << i << " " << c.stored;
            }
        }
    }
}
