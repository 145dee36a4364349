// The image record of effect-graph files: round trip, the empty record, and
// damaged records that must not size allocations or copies.

#include "ISImageExTestSupport.h"

#include "common/Throws.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/imaging/ImagingKit.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace imaging_is_image_ex_archive_test {

using namespace isimagetest;

// Runs the storing half of SerializeAsJpeg into memory. The archive buffers its output, so it is
// closed before the file's bytes and length are read.
std::string Store(CISImageEx& image)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        image.SerializeAsJpeg(ar);
        ar.Close();
    }
    return std::string(reinterpret_cast<const char*>(file.GetBufferPtr()), size_t(file.GetLength()));
}

// CMemFile wants a writable buffer, hence the copy. It is declared before the file and the archive
// so that it outlives both.
void Load(const std::string& bytes, CISImageEx& image)
{
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    image.SerializeAsJpeg(ar);
}

// Copies the int in the machine's own byte order, matching how the archive writes it.
std::string Int32(int v)
{
    std::string s(4, '\0');
    std::memcpy(&s[0], &v, 4);
    return s;
}

// Builds a record by hand in the stored order: a 1 for a picture present, width, height, bytes per
// pixel, stream length, the stream and a closing -1. The sizes are written as given, so they may
// contradict the stream.
std::string Record(int width, int height, int bytesPerPixel, const std::string& jpeg)
{
    return Int32(1) + Int32(width) + Int32(height) + Int32(bytesPerPixel) + Int32(int(jpeg.size())) + jpeg +
           Int32(-1);
}


TEST(ISImageExArchiveTest, ATrueColourPictureComesBackAndOthersStoreNoPicture)
{
    CISImageEx image;
    MakeBlocks(image);
    const std::string bytes = Store(image);
    EXPECT_EQ(bytes.substr(0, 16), Int32(1) + Int32(64) + Int32(32) + Int32(3));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), Int32(-1));
    CISImageEx loaded;
    Load(bytes, loaded);
    ASSERT_EQ(loaded.GetBits(), 24);
    ASSERT_EQ(loaded.GetWidth(), 64);
    for (int y = kBlock / 2; y < 32; y += kBlock)
        for (int x = kBlock / 2; x < 64; x += kBlock)
            EXPECT_LE(ChannelDistance(PixelAt(loaded, x, y), BlockColourAt(x, y)), 8);

    for (int bits : {0, 8, 32}) {
        CISImageEx other;
        if (bits) {
            ASSERT_EQ(other.Create(4, 4, bits), 0);
        }
        // Without a 24-bit picture the record is only the flag 0 and the end marker, eight bytes.
        // Loading it also drops the picture left in loaded by the round trip above.
        EXPECT_EQ(Store(other), Int32(0) + Int32(-1)) << bits;
        Load(Int32(0) + Int32(-1), loaded);
        EXPECT_FALSE(loaded.HasPixels());
    }
}

TEST(ISImageExArchiveTest, DamagedRecordsRaiseAndMismatchedStreamsLeaveBlack)
{
    CISImageEx small;
    MakeBlocks(small, 16, 16);
    const std::string stored = Store(small);
    // Five ints, 20 bytes, stand before the stream and the 4-byte end marker after it, so 24 bytes
    // of the record are not JPEG data.
    const std::string jpeg = stored.substr(20, stored.size() - 24);

    // Each entry breaks one rule: a dimension, the pixel format, the total size, the stream length
    // or the record's end. The last has valid fields, but claims 8000 × 8000 pixels for the few
    // bytes of a 16 × 16 stream.
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"huge width", Record(100000, 16, 3, jpeg)},
        {"negative height", Record(16, -5, 3, jpeg)},
        {"four bytes a pixel", Record(16, 16, 4, jpeg)},
        {"too many bytes for the kit", Record(65536, 65536, 3, jpeg)},
        {"stream past the end", Int32(1) + Int32(16) + Int32(16) + Int32(3) + Int32(1 << 30) + jpeg},
        {"negative stream", Int32(1) + Int32(16) + Int32(16) + Int32(3) + Int32(-8) + jpeg},
        {"cut off", stored.substr(0, 10)},
        {"no end marker", stored.substr(0, stored.size() - 2)},
        {"stream too short for the size", Record(8000, 8000, 3, jpeg)},
    };
    // A damaged record raises and leaves the picture that was there.
    for (const auto& d : damaged) {
        CISImageEx image;
        MakeBlocks(image, 16, 16);
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { Load(d.bytes, image); })) << d.what;
        ASSERT_TRUE(image.HasPixels()) << d.what;
        EXPECT_EQ(image.GetWidth(), 16) << d.what;
        // Compared with the source picture, so a load that overwrote pixels before raising would
        // show here.
        EXPECT_EQ(PixelAt(image, 3, 3), PixelAt(small, 3, 3)) << d.what;
    }

    // A stream of another size, or none: the stored size with black pixels.
    for (const std::string& stream : {jpeg, std::string()}) {
        CISImageEx image;
        Load(Record(8, 4, 3, stream), image);
        ASSERT_EQ(image.GetWidth(), 8);
        ASSERT_EQ(image.GetHeight(), 4);
        // Eight pixels of three bytes make 24-byte rows without padding, and four rows make 96
        // bytes.
        EXPECT_EQ(std::vector<BYTE>(image.GetPixels(), image.GetPixels() + 96), std::vector<BYTE>(96, 0));
    }
}

// A picture wider than a JPEG can be is stored without a stream; the record
// loads again as a black picture of its size, so the file stays readable.
TEST(ISImageExArchiveTest, APictureTheEncoderRefusesComesBackBlackAtItsSize)
{
    CISImageEx wide;
    ASSERT_EQ(wide.Create(65501, 2, 24), 0);
    // Filled with a value other than 0, so the black after loading cannot be pixels that were
    // carried over.
    std::memset(wide.GetPixels(), 200, size_t(wide.GetRowBytes()) * 2);
    const std::string bytes = Store(wide);
    // Saving does not fail: the size is kept and the stream length is 0.
    EXPECT_EQ(bytes, Record(65501, 2, 3, std::string()));
    CISImageEx loaded;
    Load(bytes, loaded);
    ASSERT_EQ(loaded.GetWidth(), 65501);
    ASSERT_EQ(loaded.GetHeight(), 2);
    const BYTE* pixels = loaded.GetPixels();
    EXPECT_TRUE(std::all_of(pixels, pixels + size_t(loaded.GetRowBytes()) * 2, [](BYTE b) { return b == 0; }));
}

}  // namespace imaging_is_image_ex_archive_test
