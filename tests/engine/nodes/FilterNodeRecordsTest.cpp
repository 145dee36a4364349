// The node records of the noise, sharpening, morphology and edge families:
// each class stores the same bytes as before (a change of a label, range,
// default or order changes its digest), reads them back, and processes
// damaged parameter values as their nearest in-range value.

#include "engine/nodes/NodeRecordChecks.h"

#include <gtest/gtest.h>

namespace filter_node_records_test {

using namespace torvane;
using namespace nodetest;

const GoldenRecord kGolden[] = {
    {81, 550, 0x9c3694f9},  {98, 596, 0x77b244d9},  {42, 1356, 0x728ff011}, {13, 726, 0x5755a421},
    {49, 820, 0xaf69643e},  {101, 494, 0x0454fca1}, {43, 378, 0x510f1c25},  {74, 1142, 0x8cc33231},
    {67, 510, 0xf6869da5},  {87, 466, 0x9cdecdfd},  {38, 576, 0xbce89642},  {114, 1252, 0xfbd4080d},
    {115, 528, 0x22ceec38}, {77, 282, 0x9e64ffaf},  {40, 358, 0x6ad0d25e},  {84, 612, 0xdce5ae29},
    {58, 728, 0xde0bdaaa},  {39, 794, 0xef41f6df},  {48, 368, 0x6d7a9a2f},
};


TEST(FilterNodeRecords, EachClassStoresItsGoldenRecordAndReadsItBack)
{
    for (const GoldenRecord& g : kGolden) {
        std::unique_ptr<CGraphNode> node = MakeFromFactory(g.type);
        ASSERT_NE(node, nullptr) << g.type;
        EXPECT_EQ(node->m_typeId, g.type);
        CheckGoldenRecord(*node, g);
    }
}

TEST(FilterNodeRecords, NamesTakenWhileDrawingAreTheNamesFilesStore)
{
    const struct {
        int type;
        const char16_t* name;
    } cases[] = {{42, u"Shock Smooth"}, {43, u"Shock Sharp"}, {48, u"Norm"}, {49, u"Diffusion Matrix Sharpen"},
                 {74, u"Adjust Harmonics"}, {87, u"Basic Morphological Functions"}, {38, u"Expand"},
                 {115, u"Distance"}, {84, u"Simple Edge Detection"}, {81, u"Noise Reduction"}};
    for (const auto& c : cases) {
        std::unique_ptr<CGraphNode> node = MakeFromFactory(c.type);
        node->Draw(nullptr, 0, 0, 0, 1);
        const std::vector<BYTE> bytes = NodeRecord(*node);
        std::unique_ptr<CGraphNode> back = MakeFromFactory(c.type);
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        back->Serialize(ar, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(back->m_name, CString(c.name)) << c.type;
    }
}

TEST(FilterNodeRecords, DamagedValuesProcessAsTheirNearestInRangeValue)
{
    CQuickBitmap in;
    FillPicture(in, 14, 11);
    for (const GoldenRecord& g : kGolden)
        CheckDamagedValues(
            g.type, [](CGraphNode&) {}, [&](CGraphNode& node) { return node.Process(&in); });
}

}  // namespace filter_node_records_test
