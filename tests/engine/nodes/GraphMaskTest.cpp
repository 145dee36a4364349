#include "engine/nodes/GraphMask.h"

#include "common/Throws.h"
#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodfxFixtures.h"
#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace graph_mask_test {

using namespace torvane;
using namespace nodfxtest;

Bytes StoreRecord(CGraphMask& node)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        node.SerializeExtra(ar, 0);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// True when the record read; false when it was refused as damage.
bool LoadRecord(CGraphMask& node, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    bool read = false;
    ThrowsFrameworkException<CArchiveException>([&] {
        CArchive ar(&file, CArchive::load);
        node.SerializeExtra(ar, 0);
        read = true;
    });
    return read;
}

// A mask of w × h noisy bytes, painted and stored as the editor leaves it.
void Paint(CGraphMask& node, int w, int h, unsigned seed)
{
    node.GetMask().Create(w, h);
    BYTE* p = node.GetMask().GetBits();
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        seed = seed * 1103515245u + 12345u;
        p[i] = static_cast<BYTE>(seed >> 16);
    }
    node.OnMaskEdited();
}

std::vector<BYTE> MaskBytes(CGraphMask& node)
{
    const CQuickBitmap8& m = node.GetMask();
    return std::vector<BYTE>(m.GetBits(), m.GetBits() + static_cast<size_t>(m.GetWidth()) * m.GetHeight());
}

void Input(CQuickBitmap& image, int w, int h)
{
    nodetest::FillPicture(image, w, h);
}


TEST(GraphMask, WithoutAMaskTheOutputIsBlack)
{
    CGraphMask node;
    CQuickBitmap in, empty;
    Input(in, 20, 10);
    in.SetColorSpaceTag(2);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.m_output.GetWidth(), 20);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(std::memcmp(node.m_output.GetBits() + i * 4, "\0\0\0\xff", 4), 0);
    EXPECT_EQ(node.m_output.GetColorSpaceTag(), 2);
    EXPECT_EQ(node.Process(nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
    EXPECT_EQ(node.Process(&empty), 0);
    EXPECT_EQ(node.m_status, CString(u"No Valid Input"));
    // The brush of a new node, and the greyed brush settings.
    EXPECT_EQ(node.GetBrush().GetSide(), 201);
    EXPECT_EQ(node.GetParamKind(CGraphMask::kBrushSize), kParamSlider + kParamHiddenOffset);
    EXPECT_EQ(node.GetParamKind(CGraphMask::kEditMask), kParamButton);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_showCaption, 1);
}

TEST(GraphMask, ScaledToTheRunAndCutToTheView)
{
    CGraphMask node;
    // Left quarter 10, second quarter 60, right half 200.
    node.GetMask().Create(2000, 1000);
    BYTE* m = node.GetMask().GetBits();
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 2000; ++x)
            m[y * 2000 + x] = static_cast<BYTE>(x < 500 ? 10 : x < 1000 ? 60 : 200);
    node.OnMaskEdited();

    CQuickBitmap preview;
    Input(preview, 500, 250);
    ASSERT_EQ(node.SetViewContext(2000, 1000, 500, 250, 0, 0, 1, 1, 0.25), 1);
    ASSERT_EQ(node.Process(&preview), 1);
    EXPECT_EQ(nodetest::PixelAt(node.m_output, 100, 10)[0], 10);
    EXPECT_EQ(nodetest::PixelAt(node.m_output, 200, 10)[1], 60);
    EXPECT_EQ(nodetest::PixelAt(node.m_output, 400, 10)[2], 200);
    EXPECT_EQ(nodetest::PixelAt(node.m_output, 400, 10)[3], 255);
    EXPECT_EQ(node.GetScaledMask().GetWidth(), 500);
    // The preview picture: the mask's aspect padded to a square, shown in the box.
    EXPECT_EQ(node.m_preview.GetWidth(), node.m_preview.GetHeight());
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_showCaption, 0);

    // The same size and view again reuse the scaled mask: a change the
    // editor has not reported does not show.
    std::memset(m, 0, 2000 * 1000);
    ASSERT_EQ(node.SetViewContext(2000, 1000, 500, 250, 0, 0, 1, 1, 0.25), 1);
    ASSERT_EQ(node.Process(&preview), 1);
    EXPECT_EQ(nodetest::PixelAt(node.m_output, 400, 10)[0], 200);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 2000; ++x)
            m[y * 2000 + x] = static_cast<BYTE>(x < 500 ? 10 : x < 1000 ? 60 : 200);

    // The left half at scale 0.5: the mask goes to 1000 × 500, its left 500
    // columns are cut out and stretched over the run's image.
    ASSERT_EQ(node.SetViewContext(2000, 1000, 400, 400, 0, 0, 0.5, 1, 0.5), 1);
    CQuickBitmap view;
    Input(view, 400, 400);
    ASSERT_EQ(node.Process(&view), 1);
    EXPECT_EQ(nodetest::PixelAt(node.m_output, 10, 200)[0], 10);
    EXPECT_EQ(nodetest::PixelAt(node.m_output, 390, 200)[0], 60);
    int bright = 0;
    for (int x = 0; x < 400; ++x)
        bright += nodetest::PixelAt(node.m_output, x, 5)[0] == 200;
    EXPECT_EQ(bright, 0);

    // A view past the mask's right edge is white there.
    ASSERT_EQ(node.SetViewContext(2000, 1000, 100, 100, 0.9, 0, 1.1, 1, 0.5), 1);
    CQuickBitmap edge;
    Input(edge, 100, 100);
    ASSERT_EQ(node.Process(&edge), 1);
    EXPECT_EQ(nodetest::PixelAt(node.m_output, 99, 50)[0], 255);
    EXPECT_EQ(node.SetViewContext(0, 1000, 100, 100, 0, 0, 1, 1, 1), 0);
}

TEST(GraphMask, RecordsRoundTripByteForByte)
{
    CGraphMask node;
    // Noise compresses badly: the GIF outgrows width × height bytes.
    Paint(node, 640, 480, 7);
    EXPECT_GT(node.m_gif.size(), 640u * 480u);
    node.m_sourceId = 12;
    const Bytes stored = StoreRecord(node);
    CGraphMask loaded;
    ASSERT_TRUE(LoadRecord(loaded, stored));
    EXPECT_EQ(MaskBytes(loaded), MaskBytes(node));
    EXPECT_EQ(loaded.m_sourceId, 12);
    EXPECT_EQ(StoreRecord(loaded), stored);

    // Version 1 has no source id.
    Bytes v1;
    AppendInt(v1, 1);
    v1.insert(v1.end(), stored.begin() + 8, stored.end());
    CGraphMask old;
    ASSERT_TRUE(LoadRecord(old, v1));
    EXPECT_EQ(old.m_sourceId, CGraphMask::kMainImageSource);
    EXPECT_EQ(MaskBytes(old), MaskBytes(node));

    // A GIF of another size leaves a white mask of the stored size.
    CGraphMask small;
    Paint(small, 16, 8, 3);
    Bytes resized = StoreRecord(small);
    std::memcpy(&resized[8], "\x08\0\0\0\x10\0\0\0\x80\0\0\0", 12);
    CGraphMask white;
    ASSERT_TRUE(LoadRecord(white, resized));
    EXPECT_EQ(white.GetMask().GetWidth(), 8);
    EXPECT_EQ(MaskBytes(white), std::vector<BYTE>(128, 255));
}

TEST(GraphMask, DamagedRecordsAreRefused)
{
    CGraphMask node;
    Paint(node, 16, 8, 5);
    const Bytes stored = StoreRecord(node);
    for (size_t n = 0; n < stored.size(); ++n) {
        CGraphMask fresh;
        EXPECT_FALSE(LoadRecord(fresh, Bytes(stored.begin(), stored.begin() + n))) << n;
    }
    // A tiny GIF cannot fill a huge mask; a length past the bytes left.
    Bytes huge;
    for (int v : {2, 1, 60000, 30000, static_cast<int>(60000u * 30000u), 4})
        AppendInt(huge, v);
    huge.insert(huge.end(), {'G', 'I', 'F', '8'});
    Bytes longer = stored;
    std::memcpy(&longer[20], "\xff\xff\xff\x0f", 4);
    for (const Bytes& bytes : {huge, longer}) {
        CGraphMask fresh;
        EXPECT_FALSE(LoadRecord(fresh, bytes));
        EXPECT_FALSE(fresh.HasMask());
    }
    // A damaged GIF of a plausible length: the white mask.
    Bytes garbage = stored;
    for (size_t i = 24; i < garbage.size(); ++i)
        garbage[i] = static_cast<BYTE>(i * 7);
    CGraphMask fresh;
    ASSERT_TRUE(LoadRecord(fresh, garbage));
    EXPECT_EQ(MaskBytes(fresh), std::vector<BYTE>(128, 255));
}

TEST(GraphMask, SourceListBrushAndButtons)
{
    CGraphMaster master;
    auto* mask = dynamic_cast<CGraphMask*>(master.FindNode(master.AddNode(CGraphMask::kTypeId, 10, 10, nullptr)));
    ASSERT_NE(mask, nullptr);
    CGraphNode* image = master.FindNode(master.AddNode(7, 10, 10, nullptr));
    ASSERT_NE(image, nullptr);
    image->GetParams().SetText(1, u"C:\\pictures\\sky.png");
    mask->m_sourceId = 999;
    EXPECT_EQ(mask->OnButton(CGraphMask::kEditMask, 1), 1);
    ASSERT_EQ(mask->GetSources().size(), 2u);
    EXPECT_EQ(mask->GetSources()[1], image->GetID());
    EXPECT_EQ(mask->GetParamText(CGraphMask::kSource), CString(u"Source: Main Image|Source: sky.png"));
    EXPECT_EQ(mask->m_sourceId, CGraphMask::kMainImageSource);
    mask->SetParamValue(CGraphMask::kSource, 1);
    mask->OnParamChanged(CGraphMask::kSource);
    EXPECT_EQ(mask->m_sourceId, image->GetID());

    mask->SetParamValue(CGraphMask::kBrushSize, 20);
    mask->SetParamValue(CGraphMask::kBrushOpacity, 40);
    mask->OnParamChanged(CGraphMask::kBrushSize);
    EXPECT_EQ(mask->GetBrush().GetSide(), 41);
    EXPECT_EQ(mask->GetBrush().GetKernel()[20 * 41 + 20], 102);
    // After the notify path the plain button is quiet.
    EXPECT_EQ(mask->OnButtonNotify(CGraphMask::kEditMask, 1, nullptr), 1);
    EXPECT_EQ(mask->GetParamValue(CGraphMask::kBrushSize), 30);
    EXPECT_EQ(mask->GetBrush().GetSide(), 61);
    mask->m_sourceId = 5;
    EXPECT_EQ(mask->OnButton(CGraphMask::kEditMask, 1), 1);
    EXPECT_EQ(mask->m_sourceId, 5);
}

TEST(GraphMask, AGraphFileCarriesThePaintedMask)
{
    CGraphMaster master;
    auto* mask = dynamic_cast<CGraphMask*>(master.FindNode(master.AddNode(CGraphMask::kTypeId, 10, 10, nullptr)));
    ASSERT_NE(mask, nullptr);
    Paint(*mask, 48, 32, 11);
    const Bytes stored = StoreNodfx(master);
    CGraphMaster loaded;
    ASSERT_EQ(LoadNodfx(stored, loaded), NodfxLoad::loaded);
    CGraphMask* read = nullptr;
    for (int i = 0; i < loaded.GetNodeCount(); ++i)
        if (!read)
            read = dynamic_cast<CGraphMask*>(loaded.GetNodeAt(i));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(MaskBytes(*read), MaskBytes(*mask));
    EXPECT_EQ(StoreNodfx(loaded), stored);
}

}  // namespace graph_mask_test
