// The nodes' own records in effect-graph files: each reads back exactly what
// it wrote, and counts and sizes that the bytes left cannot hold are damage.

#include "engine/NodfxFixtures.h"
#include "common/Throws.h"
#include "engine/GraphMaster.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphFilm.h"
#include "engine/nodes/GraphMask.h"
#include "engine/nodes/GraphNodfxParams.h"
#include "engine/nodes/GraphRunEx.h"
#include "engine/nodes/GraphSpotLight.h"
#include "engine/ScopedHome.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace node_records_test {

using namespace torvane;
using namespace nodfxtest;

// A node's own record under a mode, as bytes, and read back.
struct Extra {
    CGraphNode& node;
    int mode = 0;
    Bytes Store()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            node.SerializeExtra(ar, mode);
        }
        return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    }
    // The bytes left unread, or -1 when the record was refused.
    long Load(Bytes bytes)
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        long left = -1;
        ThrowsFrameworkException<CArchiveException>([&] {
            CArchive ar(&file, CArchive::load);
            node.SerializeExtra(ar, mode);
            left = static_cast<long>(ar.BytesRemaining());
        });
        return left;
    }
};

Bytes Ints(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values)
        AppendInt(bytes, v);
    return bytes;
}

// Counts the presses of its one button.
class CButtonNode : public CGraphNode {
public:
    CButtonNode() { AddParameter(u"Go", 0, 0, 1, 12, 0); }
    int OnButton(int index, int value) override
    {
        presses.emplace_back(index, value);
        return 1;
    }
    std::vector<std::pair<int, int>> presses;
};

template <class Node>
Node* AddNode(CGraphMaster& master, int type)
{
    return dynamic_cast<Node*>(master.FindNode(master.AddNode(type, 100, 100, nullptr)));
}

template <class Node>
Node* FindOfType(CGraphMaster& master, int type)
{
    for (int i = 0; i < master.GetNodeCount(); ++i) {
        if (master.GetNodeAt(i)->m_typeId == type)
            return dynamic_cast<Node*>(master.GetNodeAt(i));
    }
    return nullptr;
}


TEST(NodeRecords, AGraphOfEveryRecordKindLoadsInStepAndStoresTheSameBytes)
{
    // The film node stores the name of a preset that this machine lists.
    ScopedHome home("Documents");
    ScratchFolder program;
    program.WriteFile("film/Warm_film.png", "listed by name only");
    VsSetProgramFolder(CString::FromUtf8(program.Path()));
    CGraphMaster master;
    auto* mask = AddNode<CGraphMask>(master, CGraphMask::kTypeId);
    mask->m_sourceId = 7;
    mask->m_maskWidth = 64;
    mask->m_maskHeight = 48;
    mask->m_gif = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
    auto* group = AddNode<CGraphNodfxParams>(master, CGraphNodfxParams::kTypeId);
    group->GetParams().AddEntry(u"Width", 640, 10, 6000, 16, 0, master.m_mainImageId, 4);
    auto* lights = AddNode<CGraphSpotLight>(master, CGraphSpotLight::kTypeId);
    lights->m_lights.resize(3);
    lights->m_lights[2].m_kind = CLight::KindSpot;
    lights->m_lights[2].m_positionX = 0.25f;
    lights->m_lights[2].m_azimuth = 0;
    // As the panel's buttons leave it: the list selector names every light.
    lights->RebuildLightList();
    lights->LoadSelectedIntoParams();
    auto* film = AddNode<CGraphFilm>(master, CGraphFilm::kTypeId);
    film->ScanPresets();
    ASSERT_EQ(film->GetPresetPaths().size(), 1u);
    const int app = master.AddNode(106, 100, 100, nullptr);
    master.FindNode(app)->AddParameter(u"Program", 0, 0, 0, 7, 0);
    // A connection image that exists, which a loaded node keeps (a BMP, the
    // format the node already has).
    program.WriteFile("connection.bmp", "kept by name only");
    master.FindNode(app)->GetParams().SetText(CGraphRunEx::kImageParam,
                                              CString::FromUtf8(program.Child("connection.bmp")));

    const Bytes stored = StoreNodfx(master);
    CGraphMaster loaded;
    ASSERT_EQ(LoadNodfx(stored, loaded), NodfxLoad::loaded);
    EXPECT_EQ(StoreNodfx(loaded), stored);

    auto* mask2 = FindOfType<CGraphMask>(loaded, CGraphMask::kTypeId);
    ASSERT_NE(mask2, nullptr);
    EXPECT_EQ(mask2->m_sourceId, 7);
    EXPECT_EQ(mask2->m_gif, mask->m_gif);
    auto* group2 = FindOfType<CGraphNodfxParams>(loaded, CGraphNodfxParams::kTypeId);
    ASSERT_NE(group2, nullptr);
    EXPECT_EQ(group2->GetParams().GetBoundIndex(0), 4);
    // The group decides what shows as published.
    EXPECT_TRUE(loaded.FindNode(loaded.m_mainImageId)->GetParams().IsPublished(4));
    auto* lights2 = FindOfType<CGraphSpotLight>(loaded, CGraphSpotLight::kTypeId);
    ASSERT_NE(lights2, nullptr);
    ASSERT_EQ(lights2->m_lights.size(), 3u);
    EXPECT_EQ(lights2->m_lights[2].m_kind, CLight::KindSpot);
    EXPECT_EQ(lights2->m_lights[2].m_positionX, 0.25f);
    // The record has no angle: a loaded light has the angle of a new one.
    EXPECT_FLOAT_EQ(lights2->m_lights[2].m_azimuth, static_cast<float>(M_PI / 2));
    auto* film2 = FindOfType<CGraphFilm>(loaded, CGraphFilm::kTypeId);
    ASSERT_EQ(film2->GetPresetPaths().size(), 1u);
    EXPECT_EQ(film2->GetParamValue(CGraphFilm::kPreset), 0);
    VsSetProgramFolder(CString());
    EXPECT_EQ(FindOfType<CGraphNode>(loaded, 106)->GetParamText(13), CString(u"Program"));
}

TEST(NodeRecords, MaskRecordVersionsAndBounds)
{
    CGraphMask mask;
    Extra extra{mask};
    // Nothing painted: version 0 alone.
    EXPECT_EQ(extra.Store(), Ints({0}));
    // Version 1 has no source id; stored again it is version 2 with source 1.
    Bytes v1 = Ints({1, 3, 2, 6, 4});
    v1.insert(v1.end(), {9, 8, 7, 6});
    EXPECT_EQ(extra.Load(v1), 0);
    EXPECT_EQ(mask.m_sourceId, 1);
    Bytes v2 = Ints({2, 1, 3, 2, 6, 4});
    v2.insert(v2.end(), {9, 8, 7, 6});
    EXPECT_EQ(extra.Store(), v2);
    // Another mode carries no record.
    Extra other{mask, 1};
    EXPECT_TRUE(other.Store().empty());

    const Bytes refused[] = {
        Ints({3, 1, 3, 2, 6, 0}),              // unknown version
        Ints({2, 1, -3, 2, -6, 0}),            // negative width
        Ints({2, 1, 70000, 2, 140000, 0}),     // wider than a GIF holds
        Ints({2, 1, 3, 2, 7, 0}),              // area not width × height
        Ints({2, 1, 3, 2, 6, 5, 1}),           // GIF longer than the bytes left
        Ints({2, 1, 3, 2, 6, -1}),             // negative GIF length
    };
    for (const Bytes& bytes : refused) {
        CGraphMask fresh;
        Extra read{fresh};
        EXPECT_EQ(read.Load(bytes), -1);
        EXPECT_FALSE(fresh.HasMask());
    }
}

TEST(NodeRecords, LightCountsBeyondTheBytesLeftAreRefused)
{
    CGraphSpotLight studio;
    studio.OnCreate();
    ASSERT_EQ(studio.m_lights.size(), 1u);
    EXPECT_EQ(studio.m_lights[0].m_kind, CLight::KindPoint);
    Extra extra{studio};
    Bytes two = extra.Store();
    EXPECT_EQ(two.size(), 4u + CGraphSpotLight::kLightRecordBytes);
    // Zero lights empty the list.
    EXPECT_EQ(extra.Load(Ints({0})), 0);
    EXPECT_TRUE(studio.m_lights.empty());
    two[0] = 2;
    EXPECT_EQ(extra.Load(two), -1);
    EXPECT_EQ(extra.Load(Ints({-1})), -1);
    EXPECT_EQ(extra.Load(Ints({0x7FFFFFFF})), -1);
}

TEST(NodeRecords, ParametersGroupForwardsChangesAndPressesToTheBoundNodes)
{
    CGraphMaster master;
    auto* group = AddNode<CGraphNodfxParams>(master, CGraphNodfxParams::kTypeId);
    CGraphNode* main = master.FindNode(master.m_mainImageId);
    group->GetParams().AddEntry(u"Width", 99999, 10, 6000, 16, 0, main->GetID(), 4);
    group->GetParams().AddEntry(u"Orphan", 1, 0, 1, 1, 0, 4242, 0);
    group->OnParamChanged(0);
    EXPECT_EQ(main->GetParamValue(4), 6000);
    group->OnParamChanged(1); // names no node: skipped
    const NodeMaker saved = ReplaceNodeMaker(3, &MakeNode<CButtonNode>);
    auto* button = AddNode<CButtonNode>(master, 3);
    ReplaceNodeMaker(3, saved);
    group->GetParams().AddEntry(u"Go", 0, 0, 1, 12, 0, button->GetID(), 0);
    EXPECT_EQ(group->OnButton(2, 1), 1);
    EXPECT_EQ(button->presses, (std::vector<std::pair<int, int>>{{0, 1}}));
    // A hostile entry count is refused before any entry is made.
    Extra extra{*group};
    EXPECT_EQ(extra.Load(Ints({1000000})), -1);
    EXPECT_EQ(group->GetParamCount(), 3);
}

TEST(NodeRecords, ExternalAppNodesForgetConnectionImagesThatAreGone)
{
    ScratchFolder folder;
    folder.WriteFile("shot.PNG", "x");
    const struct {
        CString path;
        CString kept;
        int format;
    } cases[] = {
        {folder.ChildC("shot.PNG"), folder.ChildC("shot.PNG"), CGraphRunEx::kPng},
        {folder.ChildC("gone.jpg"), CString(), CGraphRunEx::kTiff},
        {CString(u"<image file>"), CString(), CGraphRunEx::kTiff},
    };
    for (const auto& c : cases) {
        CGraphRunEx node;
        for (int i = 0; i < 10; ++i)
            node.AddParameter(u"", 0, 0, 3, 8, 0);
        node.GetParams().SetText(CGraphRunEx::kImageParam, c.path);
        node.SetParamValue(CGraphRunEx::kFormatParam, CGraphRunEx::kTiff);
        Extra extra{node};
        EXPECT_TRUE(extra.Store().empty());
        EXPECT_EQ(extra.Load({}), 0);
        EXPECT_EQ(node.GetParamText(CGraphRunEx::kImageParam), c.kept);
        EXPECT_EQ(node.m_imagePath, c.kept);
        EXPECT_EQ(node.GetParamValue(CGraphRunEx::kFormatParam), c.format);
    }
}

TEST(NodeRecords, MathMonitorAndTextNodeRecordsArePinned)
{
    // FNV-1a of each new node's whole record: texts, box, flags and the
    // parameter list in file order. A change here changes effect files.
    const struct {
        int type;
        uint64_t hash;
    } pinned[] = {
        {4, 0xda235678ae986417ull},  {9, 0xd9ef143519a70793ull},  {11, 0xfe061459fff9e9b8ull},
        {34, 0x37d892c7fbaaadb1ull}, {35, 0x6d7a4e2b0b10d0beull}, {93, 0xccb190d121279e24ull},
    };
    for (const auto& p : pinned) {
        SCOPED_TRACE(p.type);
        CGraphMaster master;
        CGraphNode* node = master.FindNode(master.AddNode(p.type, 10, 20, nullptr));
        ASSERT_NE(node, nullptr);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            node->Serialize(ar, 0, 0, 0, 0, 0, 1);
        }
        const Bytes record(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
        uint64_t hash = 1469598103934665603ull;
        for (unsigned char b : record)
            hash = (hash ^ b) * 1099511628211ull;
        EXPECT_EQ(hash, p.hash) << std::hex << hash;

        std::unique_ptr<CGraphNode> fresh(FindNodeType(p.type)->make());
        Bytes copy = record;
        CMemFile in(copy.data(), static_cast<UINT>(copy.size()));
        {
            CArchive ar(&in, CArchive::load);
            fresh->Serialize(ar, 0, 0, 0, 0, 0, 1);
        }
        CMemFile again;
        {
            CArchive ar(&again, CArchive::store);
            fresh->Serialize(ar, 0, 0, 0, 0, 0, 1);
        }
        EXPECT_EQ(Bytes(again.GetBufferPtr(), again.GetBufferPtr() + again.GetLength()), record);
    }
}

}  // namespace node_records_test
