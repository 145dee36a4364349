#pragma once
// Checks shared by the node-record tests: a class's record against its golden
// length and digest (a change of a label, range, default or order changes the
// digest) read back byte for byte, and runs on the values a damaged file may
// carry against runs on their nearest in-range value.

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/imaging/CRC32fast.h"
#include "engine/nodes/NodePictures.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace nodetest {

struct GoldenRecord {
    int type;
    size_t length;
    uint32_t crc;
};

inline std::vector<BYTE> NodeRecord(torvane::CGraphNode& node)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        node.Serialize(ar, 0, 0, 0, 0, 0, 0);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// FNV-1a of a record: golden bytes in a form a table can hold.
inline uint64_t Fingerprint(const std::vector<BYTE>& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (BYTE b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// As the graph's factory makes it from a file's type id.
inline std::unique_ptr<torvane::CGraphNode> MakeFromFactory(int type)
{
    static torvane::CGraphMaster factory;
    return std::unique_ptr<torvane::CGraphNode>(factory.CreateNode(type, 0));
}

// The record's length and digest, then the record read into a fresh node and stored again.
inline void CheckGoldenRecord(torvane::CGraphNode& node, const GoldenRecord& g)
{
    node.m_id = 7;
    const std::vector<BYTE> bytes = NodeRecord(node);
    const auto crc = static_cast<uint32_t>(torvane::CCRC32fast::Calculate(bytes.data(), bytes.size()));
    EXPECT_EQ(bytes.size(), g.length) << g.type;
    EXPECT_EQ(crc, g.crc) << g.type << std::hex << " 0x" << crc;
    std::unique_ptr<torvane::CGraphNode> back = MakeFromFactory(g.type);
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    back->Serialize(ar, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(NodeRecord(*back), bytes) << g.type;
}

// For every value parameter of the type: NaN, huge and infinite values run
// as the ends of the range. run makes the node's output; 1 when it ran.
inline void CheckDamagedValues(int type, const std::function<void(torvane::CGraphNode&)>& prepare,
                               const std::function<int(torvane::CGraphNode&)>& run)
{
    using torvane::CGraphNode;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::unique_ptr<CGraphNode> probe = MakeFromFactory(type);
    for (int i = 0; i < probe->GetParamCount(); ++i) {
        const int kind = probe->GetParamKind(i);
        if (kind == torvane::kParamInfoText || kind == torvane::kParamButton || kind == torvane::kParamLabel)
            continue;
        const double lo = probe->GetParamEntry(i)->min, hi = probe->GetParamEntry(i)->max;
        const struct {
            double stored, meant;
        } cases[] = {{nan, lo}, {-1e300, lo}, {1e300, hi}, {std::numeric_limits<double>::infinity(), hi}};
        for (const auto& c : cases) {
            // As a record brings it back: the value written straight into the entry.
            std::unique_ptr<CGraphNode> damaged = MakeFromFactory(type), clean = MakeFromFactory(type);
            prepare(*damaged);
            prepare(*clean);
            damaged->GetParamEntry(i)->value = c.stored;
            clean->GetParamEntry(i)->value = c.meant;
            ASSERT_EQ(run(*damaged), 1) << type << " #" << i << " " << c.stored;
            ASSERT_EQ(run(*clean), 1);
            EXPECT_EQ(Bytes(damaged->m_output), Bytes(clean->m_output)) << type << " #" << i << " " << c.stored;
        }
    }
}

} // namespace nodetest
