// The node records of the noise, sharpening, morphology and edge families:
// each class stores the same bytes as before (a change of a label, range,
// default or order changes its digest), reads them back, and processes
// damaged parameter values as their nearest in-range value.

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/CRC32fast.h"
#include "engine/nodes/NodePictures.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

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

// As the graph's factory makes it from a file's type id.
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
    {81, 550, 0x9c3694f9},  {98, 596, 0x77b244d9},  {42, 1356, 0x728ff011}, {13, 726, 0x5755a421},
    {49, 820, 0xaf69643e},  {101, 494, 0x0454fca1}, {43, 378, 0x510f1c25},  {74, 1142, 0x8cc33231},
    {67, 510, 0xf6869da5},  {87, 466, 0x9cdecdfd},  {38, 576, 0xbce89642},  {114, 1252, 0xfbd4080d},
    {115, 528, 0x22ceec38}, {77, 282, 0x9e64ffaf},  {40, 358, 0x6ad0d25e},  {84, 612, 0xdce5ae29},
    {58, 728, 0xde0bdaaa},  {39, 794, 0xef41f6df},  {48, 368, 0x6d7a9a2f},
};
} // namespace

TEST(FilterNodeRecords, EachClassStoresItsGoldenRecordAndReadsItBack)
{
    for (const Golden& g : kGolden) {
        std::unique_ptr<CGraphNode> node = Make(g.type);
        ASSERT_NE(node, nullptr) << g.type;
        EXPECT_EQ(node->m_typeId, g.type);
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

TEST(FilterNodeRecords, NamesTakenWhileDrawingAreTheNamesFilesStore)
{
    const struct {
        int type;
        const char16_t* name;
    } cases[] = {{42, u"Shock Smooth"}, {43, u"Shock Sharp"}, {48, u"Norm"}, {49, u"Diffusion Matrix Sharpen"},
                 {74, u"Adjust Harmonics"}, {87, u"Basic Morphological Functions"}, {38, u"Expand"},
                 {115, u"Distance"}, {84, u"Simple Edge Detection"}, {81, u"Noise Reduction"}};
    for (const auto& c : cases) {
        std::unique_ptr<CGraphNode> node = Make(c.type);
        node->Draw(nullptr, 0, 0, 0, 1);
        const std::vector<BYTE> bytes = Record(*node);
        std::unique_ptr<CGraphNode> back = Make(c.type);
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
                // As a record brings it back: the value written straight into the entry.
                std::unique_ptr<CGraphNode> damaged = Make(g.type), clean = Make(g.type);
                damaged->GetParamEntry(i)->value = c.stored;
                clean->GetParamEntry(i)->value = c.meant;
                ASSERT_EQ(damaged->Process(&in), 1) << g.type << " #" << i << " " << c.stored;
                ASSERT_EQ(clean->Process(&in), 1);
                EXPECT_EQ(Bytes(damaged->m_output), Bytes(clean->m_output)) << g.type << " #" << i << " " << c.stored;
            }
        }
    }
}
