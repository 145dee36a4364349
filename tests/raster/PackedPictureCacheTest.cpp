// The pixels of packed picture records kept for the exact packed bytes: a
// record loaded again comes from the cache, one that differs by a byte never.

#include "raster/PackedPictureCache.h"

#include "app/VistrelApp.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MessageBox.h"
#include "raster/DIBSection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> Filled(size_t count, BYTE first)
{
    std::vector<BYTE> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = BYTE(first + i * 7);
    return bytes;
}

TEST(PackedPictureCache, PixelsComeBackOnlyForTheExactPackedBytes)
{
    CPackedPictureCache cache(1000, 16);
    const std::vector<BYTE> packed = Filled(10, 1), pixels = Filled(40, 50);
    cache.Keep(packed.data(), packed.size(), pixels.data(), pixels.size());
    std::vector<BYTE> out(40, 0);
    ASSERT_TRUE(cache.Find(packed.data(), packed.size(), out.data(), out.size()));
    EXPECT_TRUE(out == pixels);

    std::vector<BYTE> other = packed;
    other[9] ^= 1;
    std::vector<BYTE> untouched(40, 0);
    EXPECT_FALSE(cache.Find(other.data(), other.size(), untouched.data(), untouched.size()));
    EXPECT_FALSE(cache.Find(packed.data(), packed.size() - 1, untouched.data(), untouched.size()));
    EXPECT_FALSE(cache.Find(packed.data(), packed.size(), untouched.data(), untouched.size() - 4));
    EXPECT_TRUE(untouched == std::vector<BYTE>(40, 0));

    // Small pictures inflate quickly: they are not kept.
    const std::vector<BYTE> small = Filled(8, 3);
    cache.Keep(packed.data(), 5, small.data(), small.size());
    EXPECT_FALSE(cache.Find(packed.data(), 5, out.data(), small.size()));
}

TEST(PackedPictureCache, TheLeastRecentlyUsedPictureGoesFirst)
{
    // Room for two pictures of 10 packed and 30 unpacked bytes.
    CPackedPictureCache cache(100, 16);
    const std::vector<BYTE> a = Filled(10, 1), b = Filled(10, 2), c = Filled(10, 3), pixels = Filled(30, 9);
    std::vector<BYTE> out(30);
    cache.Keep(a.data(), 10, pixels.data(), 30);
    cache.Keep(b.data(), 10, pixels.data(), 30);
    EXPECT_TRUE(cache.Find(a.data(), 10, out.data(), 30));
    cache.Keep(c.data(), 10, pixels.data(), 30);
    EXPECT_TRUE(cache.Find(a.data(), 10, out.data(), 30));
    EXPECT_FALSE(cache.Find(b.data(), 10, out.data(), 30));
    EXPECT_TRUE(cache.Find(c.data(), 10, out.data(), 30));
    // A picture larger than the whole cache is not kept.
    const std::vector<BYTE> large = Filled(200, 4);
    cache.Keep(a.data(), 10, large.data(), large.size());
    EXPECT_FALSE(cache.Find(a.data(), 10, out.data(), large.size()));
}

std::vector<CString> g_messages;

int RecordMessage(const CString& text, const CString&, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}

// A compressed record of a large picture loads the same pixels each time; the
// same record with one packed byte changed is inflated and fails as before,
// however alike the two records are.
TEST(PackedPictureCache, ACompressedRecordLoadsItsOwnPixelsEveryTime)
{
    g_messages.clear();
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler(RecordMessage);
    CDIBSection picture;
    picture.Create(512, 512);
    uint32_t state = 7;
    for (size_t i = 0; i < picture.ByteCount(); ++i) {
        state = state * 1664525u + 1013904223u;
        picture.GetBits()[i] = BYTE((state >> 24) & 0x0F);
    }
    CMemFile file;
    GetVistrelApp()->m_bCompressImages = 1;
    {
        CArchive ar(&file, CArchive::store);
        picture.Serialize(ar);
    }
    GetVistrelApp()->m_bCompressImages = 0;
    std::vector<BYTE> record(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    auto load = [](std::vector<BYTE> bytes, CDIBSection& into) {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        into.Serialize(ar);
    };
    for (int round = 0; round < 2; ++round) {
        CDIBSection back;
        load(record, back);
        ASSERT_EQ(back.ByteCount(), picture.ByteCount());
        EXPECT_EQ(std::memcmp(back.GetBits(), picture.GetBits(), picture.ByteCount()), 0) << round;
    }
    EXPECT_TRUE(g_messages.empty());
    // The last bytes of the packed block are its checksum.
    record.back() ^= 0x55;
    CDIBSection damaged;
    load(record, damaged);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], CString(u"Uncompression failed "));
    VsSetMessageBoxHandler(previous);
}

} // namespace
