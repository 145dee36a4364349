// The colour and tone nodes as the catalogue makes them: their node records
// byte for byte, the same pixels on any number of threads, and parameter
// values from damaged files (NaN, out of range, list indices past the
// items) that every process takes without harm.

#include "engine/NodeTypes.h"
#include "engine/nodes/NodePictures.h"
#include "engine/nodes/NodeRecordChecks.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace tone_node_records_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// The pixel tests below loop over these ids. The golden table in the first test spells out the
// same ids again, so a node added here needs a row there as well.
constexpr int kToneTypes[] = {2, 16, 17, 20, 21, 23, 44, 45, 50, 68, 71, 79, 85, 90, 91, 108, 109, 110};

// An id without a catalogue entry fails the test but still yields a plain CGraphNode, so callers
// can dereference the result and their loops reach the remaining types. OnCreate runs before the
// node is handed out, so the golden records describe nodes after that call.
std::unique_ptr<CGraphNode> Make(int type)
{
    const NodeTypeEntry* row = FindNodeType(type);
    EXPECT_TRUE(row && row->make) << type;
    std::unique_ptr<CGraphNode> node(row && row->make ? row->make() : new CGraphNode());
    node->OnCreate();
    return node;
}


TEST(ToneNodeRecords, EveryClassStoresItsGoldenRecord)
{
    struct Golden {
        int type;
        size_t size;
        uint64_t fingerprint;
    } golden[] = {
        {2, 886, 0xe6c58c44e970729full},
        {16, 1084, 0x0f7f3bd05a2620a4ull},
        {17, 1044, 0x5989b2bc12ab0821ull},
        {20, 768, 0x5ead9d26018fdd99ull},
        {21, 642, 0x577ce35608242d68ull},
        {23, 704, 0x21847be2e5ce05e8ull},
        {44, 446, 0x3ec3e257e17cfa95ull},
        {45, 456, 0xe0a507d44145b0b0ull},
        {50, 416, 0xe9711b1c95617106ull},
        {68, 818, 0x3661d2a3677edc8aull},
        {71, 812, 0xb4271ff467030778ull},
        {79, 434, 0xab96bb6be6dd69cfull},
        {85, 970, 0x2acd29592b4f445aull},
        {90, 494, 0xb50599f81c1a0c1dull},
        {91, 540, 0xced38ecaf30aac46ull},
        {108, 710, 0xfd7f1a385b3cb5bbull},
        {109, 780, 0x525144afd636587bull},
        {110, 1114, 0x148e1e13ba1413b2ull},
    };
    for (const Golden& g : golden) {
        auto node = Make(g.type);
        const std::vector<BYTE> bytes = nodetest::NodeRecord(*node);
        // With PRINT_GOLDEN set, each row is printed in the table's own syntax, ready to paste
        // after an intended format change. The checks below still compare with the old rows in
        // that pass.
        if (std::getenv("PRINT_GOLDEN"))
            std::printf("    {%d, %zu, 0x%016llxull},\n", g.type, bytes.size(),
                        static_cast<unsigned long long>(nodetest::Fingerprint(bytes)));
        EXPECT_EQ(bytes.size(), g.size) << g.type;
        EXPECT_EQ(nodetest::Fingerprint(bytes), g.fingerprint) << g.type;
        // And what a fresh node reads from it, it stores again unchanged.
        auto loaded = Make(g.type);
        // The constructor takes a non-const pointer, hence the cast; the archive on this file only
        // loads.
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        loaded->Serialize(ar, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(nodetest::NodeRecord(*loaded), bytes) << g.type;
    }
}

TEST(ToneNodeRecords, FrameFailuresAndDamagedValues)
{
    CQuickBitmap picture, empty;
    FillPicture(picture, 23, 11);
    const double damaged[] = {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 37};
    for (int type : kToneTypes) {
        // One node goes through both failures and then all four damaged values, so each run also
        // has to cope with the state the run before it left.
        auto node = Make(type);
        EXPECT_EQ(node->Process(nullptr), 0) << type;
        EXPECT_EQ(node->m_status, CString(u"Serious Error")) << type;
        EXPECT_EQ(node->Process(&empty), 0) << type;
        EXPECT_EQ(node->m_status, CString(u"No Valid Input")) << type;
        for (double value : damaged) {
            // All parameters are damaged together, and straight in their entries, as a record
            // would bring the values back without passing a setter.
            for (int i = 0; i < node->GetParamCount(); ++i)
                node->GetParamEntry(i)->value = value;
            for (int i = 0; i < node->GetParamCount(); ++i)
                node->GetParamEntry(i)->extra = value;
            EXPECT_EQ(node->Process(&picture), 1) << type << " with " << value;
            EXPECT_EQ(node->m_output.GetWidth(), 23) << type;
        }
    }
    // Out-of-range sliders act as their nearest end; NaN as the low end.
    auto levels = Make(17);
    // The reference keeps its defaults, so the comparison counts on parameter 4 defaulting to its
    // upper end and parameter 2 to its low end.
    auto reference = Make(17);
    levels->GetParamEntry(4)->value = 900;
    levels->GetParamEntry(2)->value = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(levels->Process(&picture), 1);
    ASSERT_EQ(reference->Process(&picture), 1);
    EXPECT_EQ(Bytes(levels->m_output), Bytes(reference->m_output));
}

TEST(ToneNodeRecords, TheSameBytesOnOneThreadAndOnEight)
{
    CQuickBitmap in;
    FillPicture(in, 300, 200);
    std::vector<BYTE> out[2][std::size(kToneTypes)];
    for (int run = 0; run < 2; ++run) {
        // The pool is shared by the whole process, which is why the count is set again after both
        // runs and not left at eight for later tests.
        CWorkerPool::Shared().SetThreadCount(run == 0 ? 1 : 8);
        for (size_t k = 0; k < std::size(kToneTypes); ++k) {
            auto node = Make(kToneTypes[k]);
            ASSERT_EQ(node->Process(&in), 1);
            out[run][k] = Bytes(node->m_output);
        }
    }
    CWorkerPool::Shared().SetThreadCount(0);
    // Comparing inside EXPECT_TRUE keeps a failure down to the type id; EXPECT_EQ would print from
    // two buffers of 240000 bytes each.
    for (size_t k = 0; k < std::size(kToneTypes); ++k)
        EXPECT_TRUE(out[0][k] == out[1][k]) << kToneTypes[k];
}

}  // namespace tone_node_records_test
