/*
 * Exercises the 32-bit picture class through its binary record, its choice of pixel store and its
 * drawing calls, and does a shorter check of the second picture class. The fixture swaps the
 * message box handler for one that records texts, so a test can check both the message and the
 * exception that follows it. Expected records are built as little-endian words and compared byte
 * for byte with what an archive wrote. Pixel checks index the raw bits directly, which works
 * because rows lie bottom-up and each pixel is blue, green, red, alpha.
 */
#include "raster/DIBSection.h"
#include "raster/DIBSection2.h"

#include "ImageStoreDouble.h"
#include "common/Throws.h"
#include "platform/framework/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace dib_section_test {

// Shared between the handler, which is a free function, and the tests. SetUp empties it, and a
// test that loops over cases has to empty it again for each case.
std::vector<CString> g_messages;

// Answers IDOK at once, so code that shows a message runs on without waiting for a user.
int RecordMessage(const CString& text, const CString&, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}

class DIBSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        m_previous = VsSetMessageBoxHandler(RecordMessage);
    }
    void TearDown() override
    {
        VsSetMessageBoxHandler(m_previous);
    }

    // Returns the exact bytes that Serialize writes for the picture.
    static std::vector<BYTE> Store(const CDIBSection& image)
    {
        CMemFile file;
        {
            // The inner scope matters: the archive buffers its output and flushes it to the file
            // when destroyed, so the buffer may be read only after the closing brace.
            CArchive ar(&file, CArchive::store);
            const_cast<CDIBSection&>(image).Serialize(ar);
        }
        return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    }

    // Loads a record followed by a sentinel int, which must still be readable.
    static void Load(CDIBSection& image, std::vector<BYTE> bytes)
    {
        // The file works directly on the memory of `bytes`, which is a by-value parameter and so
        // outlives both the file and the archive.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        image.Serialize(ar);
    }

    // Lays out each word with its lowest byte first, so 0x1E80C000 becomes 00 C0 80 1E.
    static std::vector<BYTE> Words(std::initializer_list<uint32_t> words)
    {
        std::vector<BYTE> out;
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(w >> (8 * i)));
        return out;
    }

    // The handler that was active before the test; TearDown puts it back so that recording does
    // not leak into other tests.
    VsMessageBoxHandler m_previous = nullptr;
    ImageStoreDouble m_imageStore;
};

TEST_F(DIBSectionTest, RecordLayoutRawAndEmpty)
{
    CDIBSection empty;
    EXPECT_TRUE(empty.IsEmpty());
    // An empty picture is a single word of 1, with no size or pixels after it.
    EXPECT_EQ(Store(empty), Words({1}));

    CDIBSection one;
    one.Create(1, 1);
    one.FillOpaque(RGB(10, 20, 30));
    // A raw record is the word 0, width, height and byte count, then the pixels: 4 × 4 + 4 = 20
    // bytes here.
    std::vector<BYTE> expected = Words({0, 1, 1, 4});
    for (BYTE b : {30, 20, 10, 255}) expected.push_back(b);
    EXPECT_EQ(Store(one), expected);
    EXPECT_EQ(expected.size(), 20u);

    CDIBSection back;
    Load(back, expected);
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_EQ(back.CountColor(RGB(10, 20, 30)), 1);
}

TEST_F(DIBSectionTest, CompressedRecordsRoundTrip)
{
    CDIBSection image;
    image.Create(64, 48);
    image.FillChecker(4, 4);
    SetImageStoreCompression(true);
    const std::vector<BYTE> bytes = Store(image);
    EXPECT_LT(bytes.size(), 64u * 48 * 4);
    // Bytes 12 to 19 are the fourth and fifth words. In a compressed record 0xFFFFFFFF stands
    // where the raw byte count would be, and the uncompressed size, 12288 here, follows it.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 12, bytes.begin() + 20), Words({0xFFFFFFFF, 64 * 48 * 4}));
    CDIBSection back;
    Load(back, bytes);
    ASSERT_EQ(back.GetWidth(), 64);
    EXPECT_EQ(0, std::memcmp(back.GetBits(), image.GetBits(), image.ByteCount()));

    // Compressed size 0: the raw pixels follow.
    std::vector<BYTE> fallback = Words({0, 1, 1, 0xFFFFFFFF, 4, 0});
    for (BYTE b : {1, 2, 3, 4}) fallback.push_back(b);
    CDIBSection raw;
    Load(raw, fallback);
    EXPECT_EQ(raw.GetBits()[3], 4);

    // A picture without pixels is written raw so the reader stays in step.
    CDIBSection none;
    none.Create(0, 5);
    // The fourth word is a plain count of 0 and not the 0xFFFFFFFF marker, although compression
    // was switched on above.
    EXPECT_EQ(Store(none), Words({0, 0, 5, 0}));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(DIBSectionTest, DamagedRecordsRaiseAfterTheirMessage)
{
    struct Case {
        std::vector<BYTE> bytes;
        const char16_t* message;
    };
    // The header announces 2 × 2 × 4 = 16 bytes of pixels, but only 10 follow.
    std::vector<BYTE> truncated = Words({0, 2, 2, 16});
    truncated.resize(truncated.size() + 10, 7);
    // Sizes that contradict each other count as damage: 15 bytes for a 16-byte picture, or 70000 ×
    // 70000 × 4 = 19,600,000,000 bytes, more than a 32-bit word can hold. Data that ends too
    // early, such as 1000 announced bytes with none present, gives the other message.
    const Case cases[] = {
        {Words({0, 2, 2, 15}), u"The data is damaged."},
        {Words({0, 70000, 70000, 0xFFFFFFFF, 0x1E80C000u, 8}), u"The data is damaged."},
        {Words({0, 0x80000000u, 2, 0}), u"The data is damaged."},
        {truncated, u"The bitmap data could not be read."},
        {Words({0, 2, 2, 0xFFFFFFFF, 16, 1000}), u"The bitmap data could not be read."},
        // Eight bytes of deflate cannot hold 20000 × 20000 pixels.
        {Words({0, 20000, 20000, 0xFFFFFFFF, 1600000000u, 8, 0, 0}), u"The data is damaged."},
    };
    for (const Case& c : cases) {
        g_messages.clear();
        CDIBSection image;
        // The picture starts with known content so that a failed load which touched it would show.
        image.Create(3, 3);
        image.FillOpaque(RGB(1, 2, 3));
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { Load(image, c.bytes); }));
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(g_messages[0], c.message);
        // The image keeps what it held.
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.CountColor(RGB(1, 2, 3)), 9);
    }
}

// The mapping store needs both sides above 1200. Area does not decide: 1200 × 5000 has 6,000,000
// pixels and stays on the heap, while 1201 × 1201 has only 1,442,401 and is mapped.
TEST_F(DIBSectionTest, StoreChoiceAtTwelveHundredPixels)
{
    CDIBSection image;
    image.Create(1201, 1201);
    EXPECT_EQ(image.GetStoreKind(), CDIBSection::MappingStore);
    // Reading the last byte shows that the mapping covers the whole picture and starts out zeroed.
    EXPECT_EQ(image.GetBits()[image.ByteCount() - 1], 0);
    image.Create(1201, 1200);
    EXPECT_EQ(image.GetStoreKind(), CDIBSection::HeapStore);
    image.Create(1200, 5000);
    EXPECT_EQ(image.GetStoreKind(), CDIBSection::HeapStore);
    // With mapping disallowed, a picture large enough for it falls back to the heap.
    image.m_mappingAllowed = 0;
    image.Create(1300, 1300);
    EXPECT_EQ(image.GetStoreKind(), CDIBSection::HeapStore);
    image.MakeEmpty();
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.CountColor(RGB(0, 0, 0)), 0);
}

TEST_F(DIBSectionTest, ACreatedStoreIsClearEvenWhereAFreedPictureLay)
{
    // A large store's memory may be one a picture of the same size just gave back.
    for (int round = 0; round < 3; ++round) {
        CDIBSection image;
        image.Create(1301, 1250);
        ASSERT_EQ(image.GetStoreKind(), CDIBSection::MappingStore);
        const BYTE* bits = image.GetBits();
        EXPECT_TRUE(std::all_of(bits, bits + image.ByteCount(), [](BYTE b) { return b == 0; })) << round;
        // None of the four byte values is zero, so any memory reused uncleared in the next round
        // would fail its check.
        image.Fill(RGB(200, 100, 50), 77);
    }
    CDIBSection uncleared;
    // Only the size, header and store kind are checked here, since the pixel values of an
    // uncleared store are not promised.
    uncleared.CreateUncleared(1301, 1250);
    EXPECT_FALSE(uncleared.IsEmpty());
    EXPECT_EQ(uncleared.GetStoreKind(), CDIBSection::MappingStore);
    EXPECT_EQ(uncleared.GetWidth(), 1301);
    EXPECT_EQ(uncleared.GetHeader()->biHeight, 1250);
}

TEST_F(DIBSectionTest, SwapExchangesPicturesAndStores)
{
    CDIBSection big, small;
    big.Create(1201, 1201);
    big.FillColor(RGB(9, 8, 7));
    const BYTE* bigPixels = big.GetBits();
    small.Create(3, 2);
    small.Swap(big);
    // The same address after the swap shows that the stores change hands and no pixels are copied.
    EXPECT_EQ(small.GetBits(), bigPixels);
    EXPECT_EQ(small.GetStoreKind(), CDIBSection::MappingStore);
    EXPECT_EQ(small.GetWidth(), 1201);
    EXPECT_EQ(small.CountColor(RGB(9, 8, 7)), 1201 * 1201);
    EXPECT_EQ(big.GetWidth(), 3);
    EXPECT_EQ(big.GetHeight(), 2);
    CDIBSection empty;
    empty.Swap(big);
    EXPECT_TRUE(big.IsEmpty());
    EXPECT_FALSE(empty.IsEmpty());
}

TEST_F(DIBSectionTest, CopyRectFromCountsRowsFromTheTop)
{
    CDIBSection source;
    source.Create(100, 50);
    // Mark each pixel with its column in B and its row from the top in G.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            // Rows are stored bottom-up, so row y from the top sits at memory row 49 - y. Both
            // marks fit in a byte because x stays below 100 and y below 50.
            BYTE* p = source.GetBits() + (size_t(49 - y) * 100 + x) * 4;
            p[0] = static_cast<BYTE>(x);
            p[1] = static_cast<BYTE>(y);
        }
    // The second rectangle has its corners exchanged and must select the same 20 × 5 area.
    for (RECT rect : {RECT{10, 0, 30, 5}, RECT{30, 5, 10, 0}}) {
        CDIBSection part;
        part.CopyRectFrom(&source, &rect);
        ASSERT_EQ(part.GetWidth(), 20);
        ASSERT_EQ(part.GetHeight(), 5);
        // In a part 5 rows high the top row is memory row 4. The bottom row comes first in memory
        // and holds source row 4, with columns 10 to 29.
        const BYTE* topLeft = part.GetBits() + size_t(4) * 20 * 4;
        EXPECT_EQ(topLeft[0], 10);
        EXPECT_EQ(topLeft[1], 0);
        EXPECT_EQ(part.GetBits()[19 * 4], 29);
        EXPECT_EQ(part.GetBits()[1], 4);
    }
    // The image itself as source.
    RECT inner = {1, 1, 3, 2};
    source.CopyRectFrom(&source, &inner);
    EXPECT_EQ(source.GetWidth(), 2);
    EXPECT_EQ(source.GetBits()[0], 1);
    EXPECT_EQ(source.GetBits()[1], 1);
    // The picture is only 2 pixels wide by now, so this rectangle misses it entirely and the copy
    // must leave it unchanged.
    RECT outside = {200, 0, 300, 10};
    source.CopyRectFrom(&source, &outside);
    EXPECT_EQ(source.GetWidth(), 2);
}

TEST_F(DIBSectionTest, FillSetsEveryPixelOfEveryRow)
{
    CDIBSection image;
    image.Create(5, 3);
    image.Fill(RGB(10, 20, 30), 40);
    const BYTE expected[4] = {30, 20, 10, 40};
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(std::equal(expected, expected + 4, image.GetBits() + i * 4)) << i;
    image.FillOpaque(RGB(1, 2, 3));
    EXPECT_EQ(image.CountColor(RGB(1, 2, 3)), 15);
    EXPECT_EQ(image.GetBits()[14 * 4 + 3], 255);
}

TEST_F(DIBSectionTest, CheckerMaskAndConversions)
{
    CDIBSection image;
    image.Create(16, 16);
    image.FillChecker(4, 4);
    EXPECT_EQ(image.GetBits()[0], 240);             // bottom-left cell
    EXPECT_EQ(image.GetBits()[4 * 4], 200);         // next cell to the right
    EXPECT_EQ(image.GetBits()[4 * 16 * 4], 200);    // next cell up
    // The 16 × 16 picture has 16 cells of 16 pixels, half of them light: 8 × 16 = 128.
    EXPECT_EQ(image.CountColor(RGB(240, 240, 240)), 128);
    image.FillColor(RGB(1, 1, 1));
    // A cell size of 32 exceeds the picture, and the call leaves the pixels as they were.
    image.FillChecker(32, 4);
    EXPECT_EQ(image.CountColor(RGB(1, 1, 1)), 256);

    std::vector<BYTE> mask(16 * 16, 0);
    mask[0] = 77; // first mask row is the top row
    image.SetAlphaFromMask(mask.data());
    EXPECT_EQ(image.GetBits()[(15 * 16) * 4 + 3], 77);
    std::vector<BYTE> plane(16 * 16);
    image.CopyChannelTo(plane.data(), 3);
    // The mask is read top row first, but the channel is copied out in memory order, so the value
    // given at mask[0] comes back at the start of the last plane row.
    EXPECT_EQ(plane[15 * 16], 77);

    const BYTE rgb[6] = {1, 2, 3, 4, 5, 6}; // 1 x 2, top pixel first
    CDIBSection fromRgb;
    fromRgb.CreateFromRGB24(rgb, 1, 2);
    EXPECT_EQ(fromRgb.GetBits()[0], 6); // bottom row is the second source row, blue first
    EXPECT_EQ(fromRgb.GetBits()[3], 255);
    const BYTE rgba[8] = {1, 2, 3, 9, 4, 5, 6, 8};
    fromRgb.CreateFromRGBA(rgba, 1, 2);
    // Red stays 4 although alpha is 8: colours are not multiplied by alpha.
    EXPECT_EQ(fromRgb.GetBits()[2], 4);
    EXPECT_EQ(fromRgb.GetBits()[3], 8);
}

TEST_F(DIBSectionTest, DrawsAndCapturesThroughDeviceContexts)
{
    CDIBSection image;
    image.Create(3, 2);
    image.FillOpaque(RGB(0, 0, 255));
    image.GetBits()[0] = 0; // bottom-left pixel black
    image.GetBits()[1] = 0;
    image.GetBits()[2] = 0;

    CDIBSection canvas;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_NE(canvas.CreateSection(&dc, 5, 5), nullptr);
    EXPECT_EQ(canvas.GetStoreKind(), CDIBSection::SectionStore);
    // The previous object is kept and selected back at the end, so the canvas bitmap is not still
    // selected in the context when it is destroyed.
    HGDIOBJ old = dc.SelectObject(canvas.GetSection());
    image.Draw(&dc, 1, 1);
    // GDI may batch drawing calls; the flush completes them before the pixels are examined.
    GdiFlush();
    // The picture is 2 rows high and drawn at (1, 1), so its bottom-left pixel lands at (1, 2).
    EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 1, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 1, 1), RGB(0, 0, 255));

    CDIBSection captured;
    captured.CaptureFromDC(&dc, 1, 1, 3, 2);
    ASSERT_FALSE(captured.IsEmpty());
    EXPECT_EQ(captured.CountColor(RGB(0, 0, 0)), 1);
    EXPECT_EQ(captured.GetBits()[2], 0);
    dc.SelectObject(old);
}

TEST_F(DIBSectionTest, SecondStoreResizesAndKeepsItsRawRecord)
{
    CDIBSection2 image;
    EXPECT_TRUE(image.IsEmpty());
    image.Create(4, 4);
    image.FillColor(RGB(50, 60, 70));
    // The picture has one colour, so the check holds whichever way the resize samples its pixels.
    image.Resize(8, 2);
    ASSERT_EQ(image.GetWidth(), 8);
    EXPECT_EQ(image.GetBits()[0], 70);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        image.Serialize(ar);
    }
    EXPECT_EQ(file.GetLength(), 16u + 8 * 2 * 4);
    // Storing left the file position at the end, so it must be rewound before loading.
    file.SeekToBegin();
    CDIBSection2 back;
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
    EXPECT_EQ(back.GetWidth(), 8);
    EXPECT_EQ(back.GetBits()[2], 50);
}

}  // namespace dib_section_test
