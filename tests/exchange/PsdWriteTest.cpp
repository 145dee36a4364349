// The layered PSD writer: its row packets, the flat file, the layer record,
// and the sizes it refuses.

#include "PsdFixtures.h"

#include "exchange/PSDWrite.h"

#include <gtest/gtest.h>

#include <vector>

namespace psd_write_test {

using namespace psdtest;

std::string Encode(const std::string& row)
{
    std::vector<BYTE> out(CPSDWrite::EncodedRowLimit(row.size()));
    const size_t n = CPSDWrite::EncodeRow(reinterpret_cast<const BYTE*>(row.data()), row.size(), out.data());
    return std::string(reinterpret_cast<const char*>(out.data()), n);
}

std::string Written(CPSDWrite& writer, const std::vector<BYTE>& pixels, int w, int h)
{
    CMemFile file;
    EXPECT_EQ(writer.Write(file, pixels.data(), w, h), 1);
    return std::string(reinterpret_cast<const char*>(file.GetBufferPtr()), size_t(file.GetLength()));
}

TEST(PsdWrite, RowsArePackedInChunksOf127WithPairsAndLiteralsGrouped)
{
    const struct {
        std::string row, packed;
    } cases[] = {
        // 300 equal bytes: three repeat packets, cut by the chunks.
        {std::string(300, 'A'), Bytes({0x82, 'A', 0x82, 'A', 0xD3, 'A'})},
        {"AAB", Bytes({2, 'A', 'A', 'B'})},
        {"AABBCCC", Bytes({0xFF, 'A', 0xFF, 'B', 0xFE, 'C'})},
        {"AABBC", Bytes({4, 'A', 'A', 'B', 'B', 'C'})},
        // Five bytes encoded: one zero byte makes the count even.
        {"ABCCC", Bytes({1, 'A', 'B', 0xFE, 'C', 0})},
        {"A", Bytes({0, 'A'})},
    };
    for (const auto& c : cases) EXPECT_EQ(Encode(c.row), c.packed) << c.row.substr(0, 10);
}

TEST(PsdWrite, AnEmptyLayerListGivesAFlatFileWithFourChannels)
{
    CPSDWrite writer;
    const std::vector<BYTE> pixels(3 * 2 * 4, 7);
    const std::string b = Written(writer, pixels, 3, 2);
    EXPECT_EQ(b.substr(0, 4), "8BPS");
    EXPECT_EQ(BE16(b, 4), 1u);
    EXPECT_EQ(BE16(b, 12), 4u);
    EXPECT_EQ(BE32(b, 14), 2u);
    EXPECT_EQ(BE32(b, 18), 3u);
    EXPECT_EQ(BE32(b, 34), 0u);     // layer and mask section
    EXPECT_EQ(BE16(b, 38), 1u);     // compression
    // Eight rows (two of each channel), each 3 × 7 as one repeat packet.
    for (int row = 0; row < 8; ++row) EXPECT_EQ(BE16(b, 40 + size_t(row) * 2), 2u);
    EXPECT_EQ(b.size(), 40u + 16 + 8 * 2);
    EXPECT_EQ(b.substr(56, 2), Bytes({0xFE, 7}));
}

TEST(PsdWrite, TheLayerRecordIs150BytesWithItsNameAndLayerId)
{
    const PsdLayer first = GradientLayer(4, 3, -2, 5, u"abc", 10);
    const PsdLayer second = GradientLayer(2, 2, 0, 0, u"A name of thirty characters!!!", 1);
    CPSDWrite writer;
    writer.layers = {&first, &second};
    const std::vector<BYTE> pixels(8 * 8 * 4, 0);
    const std::string b = Written(writer, pixels, 8, 8);

    const size_t record = 44;
    EXPECT_EQ(BE16(b, 42), 2u);
    EXPECT_EQ(int32_t(BE32(b, record)), 5);        // top
    EXPECT_EQ(int32_t(BE32(b, record + 4)), -2);   // left
    EXPECT_EQ(int32_t(BE32(b, record + 8)), 8);    // bottom
    EXPECT_EQ(int32_t(BE32(b, record + 12)), 2);   // right
    EXPECT_EQ(BE16(b, record + 16), 4u);
    EXPECT_EQ(BE16(b, record + 18), 0u);
    EXPECT_EQ(BE16(b, record + 36), 0xFFFFu);      // alpha last
    EXPECT_EQ(b.substr(record + 42, 8), "8BIMnorm");  // "If Darker" has no key
    EXPECT_EQ(b.substr(record + 50, 4), Bytes({255, 0, 0, 0}));
    EXPECT_EQ(BE32(b, record + 54), 92u);
    EXPECT_EQ(BE32(b, record + 58), 0u);
    EXPECT_EQ(BE32(b, record + 62), 40u);
    EXPECT_EQ(b.substr(record + 66, 4), Bytes({0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(b.substr(record + 106, 28), Bytes({24}) + "abc" + std::string(21, ' ') + Bytes({0, 0, 0}));
    EXPECT_EQ(b.substr(record + 134, 12), "8BIMlyid" + Bytes({0, 0, 0, 4}));
    EXPECT_EQ(BE32(b, record + 146), 2u);          // the first layer's id

    const size_t next = record + 150;
    EXPECT_EQ(b.substr(next + 42, 8), "8BIMmul ");
    EXPECT_EQ(b.substr(next + 107, 24), "A name of thirty charact");
    EXPECT_EQ(BE32(b, next + 146), 3u);

    // The channel lengths are patched: the red channel of the first layer
    // holds its compression word, three row counts and three packed rows.
    const size_t data = record + 300;
    const uint32_t redLength = BE32(b, record + 20);
    EXPECT_EQ(BE16(b, data), 1u);
    EXPECT_EQ(redLength, 2 + 6 + BE16(b, data + 2) + BE16(b, data + 4) + BE16(b, data + 6));
    // The layer info length counts from the layer count to the global mask.
    const uint32_t info = BE32(b, 38);
    EXPECT_EQ(info % 2, 0u);
    EXPECT_EQ(BE32(b, 42 + info), 0u);
    EXPECT_EQ(BE32(b, 34), info + 8);
}

TEST(PsdWrite, SidesLongerThanTheFormatHoldsAreRefusedBeforeWriting)
{
    const std::vector<BYTE> pixels(30001 * 4, 0);
    CPSDWrite writer;
    CMemFile file;
    EXPECT_EQ(writer.Write(file, pixels.data(), 30001, 1), 0);
    EXPECT_EQ(file.GetLength(), 0u);

    PsdLayer wide;
    wide.image = std::make_unique<CDIBSection>();
    wide.image->Create(30001, 1);
    writer.layers = {&wide};
    EXPECT_EQ(writer.Write(file, pixels.data(), 1, 1), 0);
    EXPECT_EQ(file.GetLength(), 0u);
}

}  // namespace psd_write_test
