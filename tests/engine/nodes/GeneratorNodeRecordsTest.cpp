// The generator, paint and cell nodes as effect files hold them: the
// parameter record of each class, byte for byte, and runs on values a
// damaged file may carry.

#include "engine/NodeTypes.h"
#include "engine/nodes/NodePictures.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Random.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace generator_node_records_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

const int kTypes[] = {3, 26, 37, 53, 56, 57, 66, 82, 89, 97, 99, 111, 112, 116};

// Gives null for a type that the catalogue lacks or that has no make function, so the tests assert
// on the result before using it.
std::unique_ptr<CGraphNode> Make(int type)
{
    const NodeTypeEntry* row = FindNodeType(type);
    return std::unique_ptr<CGraphNode>(row && row->make ? row->make() : nullptr);
}

// Stores the parameters alone, without the rest of the node. The inner scope closes the archive
// before the buffer is read, so no buffered bytes are missing.
std::vector<BYTE> ParamRecord(CGraphNode& node)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        node.GetParams().Serialize(ar);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

uint64_t Fnv1a(const std::vector<BYTE>& bytes)
{
    // The golden hashes depend on this starting value as well as on the XOR-then-multiply order;
    // the product wraps modulo 2^64.
    uint64_t h = 1469598103934665603ull;
    for (BYTE b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// Type 57 is run through the two-input call and gets the same picture for both; the other types
// take one input.
int RunNode(CGraphNode& node, int type, const CQuickBitmap& in)
{
    return type == 57 ? node.ProcessPair(&in, &in) : node.Process(&in);
}


TEST(GeneratorNodeRecords, EachClassWritesItsParametersAsStored)
{
    struct Golden {
        int type;
        size_t bytes;
        uint64_t hash;
    };
    // The included rows expand inside this initialiser, so each has to be a type, size and hash
    // group in that order.
    const Golden golden[] = {
#include "GeneratorNodeRecords.inc"
    };
    for (const Golden& g : golden) {
        auto node = Make(g.type);
        ASSERT_TRUE(node) << g.type;
        const auto record = ParamRecord(*node);
        EXPECT_EQ(record.size(), g.bytes) << g.type;
        EXPECT_EQ(Fnv1a(record), g.hash) << g.type;
    }
}

TEST(GeneratorNodeRecords, DamagedValuesRunWithinTheirRanges)
{
    CQuickBitmap in;
    FillPicture(in, 37, 23);
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300,
                          std::numeric_limits<double>::infinity()};
    for (int type : kTypes) {
        for (double v : bad) {
            auto node = Make(type);
            ASSERT_TRUE(node);
            for (int i = 0; i < node->GetParamCount(); ++i) {
                node->GetParamEntry(i)->value = v;
                node->GetParamEntry(i)->extra = v;
            }
            node->GetParams().SetText(0, CString(std::u16string(300, u'w').c_str()));
            EXPECT_EQ(RunNode(*node, type, in), 1) << type << " " << v;
            EXPECT_EQ(node->m_output.GetWidth(), 37) << type;
        }
    }
}

TEST(GeneratorNodeRecords, TheSameBytesOnOneThreadAndOnEight)
{
    CQuickBitmap in;
    FillPicture(in, 300, 200);
    std::vector<BYTE> out[2];
    for (int pass = 0; pass < 2; ++pass) {
        CWorkerPool::Shared().SetThreadCount(pass == 0 ? 1 : 8);
        for (int type : {3, 26, 56, 57, 66, 82, 89, 97, 99, 111, 112, 116}) {
            // Seeded anew before each Make, so the numbers drawn do not depend on the types that
            // ran before; seeding after construction would be too late.
            VsSrand(7); // the noise tables come from the constructing thread's generator
            auto node = Make(type);
            if (type == 3)
                node->SetParamValue(0, 3); // spectrum
            if (type == 26)
                node->SetParamValue(0, 1); // ellipse
            ASSERT_EQ(RunNode(*node, type, in), 1) << type;
            const auto bytes = Bytes(node->m_output);
            // The outputs of a pass are joined in type order and compared once at the end, so a
            // mismatch there does not tell which type caused it.
            out[pass].insert(out[pass].end(), bytes.begin(), bytes.end());
        }
    }
    // The pool is shared, so a count left at 8 would carry over into tests that run later in the
    // process.
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(out[0] == out[1]);
}

}  // namespace generator_node_records_test
