// The older-layout PSD writer: packets of up to 128 bytes, raw planes where
// packing does not pay, the layer-state resource, name padding, and a target
// left alone when the file cannot be written.

#include "PsdFixtures.h"

#include "exchange/PSDWrite4.h"

#include "common/NoiseBytes.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace psd_write4_test {

using namespace psdtest;

std::string Encode(const std::string& row)
{
    std::vector<BYTE> out(CPSDWrite4::EncodedRowLimit(row.size()));
    const size_t n = CPSDWrite4::EncodeRow(reinterpret_cast<const BYTE*>(row.data()), row.size(), out.data());
    return std::string(reinterpret_cast<const char*>(out.data()), n);
}

class PsdWrite4 : public ::testing::Test {
protected:
    std::string Write(const std::vector<const PsdLayer*>& layers, const std::vector<BYTE>& pixels, int w, int h)
    {
        CPSDWrite4 writer;
        writer.layers = layers;
        EXPECT_EQ(writer.Write(folder.Child("f.psd").c_str(), pixels.data(), w, h), 1);
        return folder.ReadFile("f.psd");
    }
    ScratchFolder folder;
};

TEST_F(PsdWrite4, RowsArePackedWithRunsOfUpTo128)
{
    const struct {
        std::string row, packed;
    } cases[] = {
        {std::string(300, 'A'), Bytes({0x81, 'A', 0x81, 'A', 0xD5, 'A'})},
        {"AB", Bytes({1, 'A', 'B'})},
        {"ABBC", Bytes({0, 'A', 0xFF, 'B', 0, 'C'})},
        {"AAB", Bytes({0xFF, 'A', 0, 'B'})},
    };
    for (const auto& c : cases) EXPECT_EQ(Encode(c.row), c.packed) << c.row.substr(0, 10);
}

TEST_F(PsdWrite4, AnEmptyListHoldsTheLayerStateAndACountOfZero)
{
    const std::vector<BYTE> pixels(40 * 2 * 4, 9);
    const std::string b = Write({}, pixels, 40, 2);
    EXPECT_EQ(b.substr(0, 4), "8BPS");
    EXPECT_EQ(BE16(b, 12), 3u);
    EXPECT_EQ(BE32(b, 26), 0u);
    EXPECT_EQ(BE32(b, 30), 14u);
    EXPECT_EQ(b.substr(34, 14), "8BIM" + Bytes({4, 0, 0, 0, 0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(BE32(b, 48), 6u);   // section
    EXPECT_EQ(BE32(b, 52), 2u);   // layer info
    EXPECT_EQ(BE16(b, 56), 0u);
    // One colour packs: compression 1, six counts of 2, then the rows.
    EXPECT_EQ(BE16(b, 58), 1u);
    EXPECT_EQ(BE16(b, 60), 2u);
    EXPECT_EQ(b.size(), 60u + 12 + 12);
}

TEST_F(PsdWrite4, NoiseIsStoredRawAndOneColourPacked)
{
    PsdLayer noise;
    noise.image = std::make_unique<CDIBSection>();
    noise.image->Create(16, 4);
    const std::vector<unsigned char> bytes = NoiseBytes(16 * 4 * 4, 5);
    std::copy(bytes.begin(), bytes.end(), noise.image->GetBits());
    for (int i = 0; i < 16 * 4; ++i) noise.image->GetBits()[i * 4 + 3] = 255;  // alpha of one value
    noise.name = u"abc";
    PsdLayer four = GradientLayer(2, 2, 1, 1, u"abcd", 3);

    const std::vector<BYTE> pixels(4 * 4 * 4, 0);
    const std::string b = Write({&noise, &four}, pixels, 4, 4);
    const size_t record = 58;
    EXPECT_EQ(BE16(b, record + 16), 4u);
    EXPECT_EQ(BE16(b, record + 18), 0xFFFFu);      // alpha first
    const uint32_t packedAlpha = BE32(b, record + 20);
    EXPECT_EQ(packedAlpha, 2u + 8 + 4 * 2);        // four rows of one repeat packet
    EXPECT_EQ(BE32(b, record + 26), 16u * 4 + 2);  // noise stays raw
    EXPECT_EQ(b.substr(record + 42, 8), "8BIMnorm");
    EXPECT_EQ(BE32(b, record + 54), 12u);          // 3 characters take 4 bytes
    EXPECT_EQ(b.substr(record + 66, 4), Bytes({3}) + "abc");
    const size_t second = record + 70;
    EXPECT_EQ(b.substr(second + 42, 8), "8BIMscrn");
    EXPECT_EQ(BE32(b, second + 54), 16u);          // 4 characters take 8 bytes
    EXPECT_EQ(b.substr(second + 66, 8), Bytes({4}) + "abcd" + Bytes({0, 0, 0}));

    // The channel data: alpha packed, then red raw.
    const size_t data = second + 74;
    EXPECT_EQ(BE16(b, data), 1u);
    EXPECT_EQ(BE16(b, data + packedAlpha), 0u);
    // Red is the third byte of each stored pixel, rows from the top.
    EXPECT_EQ(uint8_t(b[data + packedAlpha + 2]), bytes[(size_t(3) * 16) * 4 + 2]);
    EXPECT_EQ(BE32(b, 52) + 4, BE32(b, 48));       // no global mask, no padding
}

TEST_F(PsdWrite4, AFileThatCannotBeMadeAnswersMinusOneAndTheOldFileStays)
{
    const std::vector<BYTE> pixels(4, 0);
    CPSDWrite4 writer;
    EXPECT_EQ(writer.Write(folder.Child("missing/f.psd").c_str(), pixels.data(), 1, 1), -1);
    folder.WriteFile("old.psd", "old");
    EXPECT_EQ(writer.Write(folder.Child("old.psd").c_str(), pixels.data(), 30001, 1), -1);
    EXPECT_EQ(folder.ReadFile("old.psd"), "old");
}

}  // namespace psd_write4_test
