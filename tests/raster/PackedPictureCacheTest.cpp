// The pixels of packed picture records kept for the exact packed bytes: a
// record loaded again comes from the cache, one that differs by a byte never.

#include "raster/PackedPictureCache.h"

#include "ImageStoreDouble.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MessageBox.h"
#include "raster/DIBSection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace packed_picture_cache_test {

std::vector<BYTE> Filled(size_t count, BYTE first)
{
    std::vector<BYTE> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = BYTE(first + i * 7);
    return bytes;
}

// The bytes kept and handed back: the packed and the pixel bytes as given.
bool Holds(const std::shared_ptr<const CPackedPictureCache::Picture>& kept, const std::vector<BYTE>& packed,
           const std::vector<BYTE>& pixels)
{
    return kept && kept->packedBytes == packed.size() && kept->pixelBytes == pixels.size() &&
           std::memcmp(kept->packed.get(), packed.data(), packed.size()) == 0 &&
           std::memcmp(kept->pixels.get(), pixels.data(), pixels.size()) == 0;
}

TEST(PackedPictureCache, APictureIsOfferedForItsLengthsAndSmallOnesAreNotKept)
{
    CPackedPictureCache cache(1000, 16);
    const std::vector<BYTE> packed = Filled(10, 1), pixels = Filled(40, 50);
    cache.Keep(packed.data(), packed.size(), pixels.data(), pixels.size());
    EXPECT_TRUE(Holds(cache.Candidate(10, 40), packed, pixels));
    EXPECT_EQ(cache.Candidate(9, 40), nullptr);
    EXPECT_EQ(cache.Candidate(10, 36), nullptr);
    // Small pictures inflate quickly: they are not kept.
    const std::vector<BYTE> small = Filled(8, 3);
    cache.Keep(packed.data(), 5, small.data(), small.size());
    EXPECT_EQ(cache.Candidate(5, small.size()), nullptr);
}

TEST(PackedPictureCache, TheLeastRecentlyUsedPictureGoesFirst)
{
    // Room for two pictures of 10 packed and 30 or so unpacked bytes; the
    // pixel counts tell them apart.
    CPackedPictureCache cache(100, 16);
    const std::vector<BYTE> packed = Filled(10, 1), a = Filled(30, 2), b = Filled(31, 3), c = Filled(32, 4);
    cache.Keep(packed.data(), 10, a.data(), a.size());
    cache.Keep(packed.data(), 10, b.data(), b.size());
    const auto offeredB = cache.Candidate(10, b.size());
    cache.Used(cache.Candidate(10, a.size()));
    cache.Keep(packed.data(), 10, c.data(), c.size());
    EXPECT_TRUE(Holds(cache.Candidate(10, a.size()), packed, a));
    EXPECT_EQ(cache.Candidate(10, b.size()), nullptr);
    EXPECT_TRUE(Holds(cache.Candidate(10, c.size()), packed, c));
    // What was offered stays whole after the cache let it go.
    EXPECT_TRUE(Holds(offeredB, packed, b));
    // A picture larger than the whole cache is not kept.
    const std::vector<BYTE> large = Filled(200, 4);
    cache.Keep(packed.data(), 10, large.data(), large.size());
    EXPECT_EQ(cache.Candidate(10, large.size()), nullptr);
}

std::vector<CString> g_messages;

int RecordMessage(const CString& text, const CString&, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}

// Noise of the bits' width in every byte of the picture.
void FillNoise(CDIBSection& picture, uint32_t seed, BYTE mask)
{
    picture.Create(512, 512);
    for (size_t i = 0; i < picture.ByteCount(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        picture.GetBits()[i] = BYTE((seed >> 24) & mask);
    }
}

std::vector<BYTE> CompressedRecord(CDIBSection& picture)
{
    ImageStoreDouble imageStore;
    CMemFile file;
    {
        CCompressedImages compressed;
        CArchive ar(&file, CArchive::store);
        picture.Serialize(ar);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

void LoadRecord(std::vector<BYTE> bytes, CDIBSection& into)
{
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    into.Serialize(ar);
}

bool SamePixels(const CDIBSection& a, const CDIBSection& b)
{
    return a.ByteCount() == b.ByteCount() && std::memcmp(a.GetBits(), b.GetBits(), a.ByteCount()) == 0;
}

class PackedRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        m_previous = VsSetMessageBoxHandler(RecordMessage);
    }
    void TearDown() override { VsSetMessageBoxHandler(m_previous); }
    VsMessageBoxHandler m_previous = nullptr;
};

// A compressed record of a large picture loads the same pixels each time; the
// same record with one packed byte changed is inflated and fails as before,
// however alike the two records are.
TEST_F(PackedRecords, ARecordLoadsItsOwnPixelsEveryTime)
{
    CDIBSection picture;
    FillNoise(picture, 7, 0x0F);
    std::vector<BYTE> record = CompressedRecord(picture);
    for (int round = 0; round < 2; ++round) {
        CDIBSection back;
        LoadRecord(record, back);
        EXPECT_TRUE(SamePixels(back, picture)) << round;
    }
    EXPECT_TRUE(g_messages.empty());
    // The last bytes of the packed block are its checksum.
    record.back() ^= 0x55;
    CDIBSection damaged;
    LoadRecord(record, damaged);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], CString(u"Uncompression failed "));
}

// Pictures of noise pack into records of one length: each loads its own
// pixels while the other is the picture kept, whether the packed bytes part
// in their first piece or far into the record.
TEST_F(PackedRecords, RecordsOfOneLengthLoadTheirOwnPixels)
{
    for (size_t differFrom : {size_t(10), size_t(300000)}) {
        CDIBSection first, second;
        FillNoise(first, 11, 0xFF);
        FillNoise(second, 11, 0xFF);
        for (size_t i = differFrom; i < second.ByteCount(); i += 97) second.GetBits()[i] ^= 0x5A;
        const std::vector<BYTE> firstRecord = CompressedRecord(first), secondRecord = CompressedRecord(second);
        ASSERT_EQ(firstRecord.size(), secondRecord.size());
        for (int round = 0; round < 2; ++round) {
            CDIBSection a, b;
            LoadRecord(firstRecord, a);
            LoadRecord(secondRecord, b);
            EXPECT_TRUE(SamePixels(a, first)) << differFrom << " round " << round;
            EXPECT_TRUE(SamePixels(b, second)) << differFrom << " round " << round;
        }
    }
    EXPECT_TRUE(g_messages.empty());
}

}  // namespace packed_picture_cache_test
