// JPEGs that carry an EXIF orientation: the value is read from the first
// segment only, and with the turn-upright option every orientation loads upright.

#include "ISImageExTestSupport.h"

#include "engine/imaging/JpegOrientation.h"
#include "common/ScratchFolder.h"
#include "platform/imaging/ImagingKit.h"

#include <string>

namespace jpeg_orientation_test {

using namespace isimagetest;
using torvane::CJpegOrientation;

constexpr int kUprightWidth = 64;
constexpr int kUprightHeight = 32;

// Where stored pixel (x, y) shows when the picture is viewed as orientation
// `o` says, for a stored picture of width × height.
POINT VisualPosition(int o, int x, int y, int width, int height)
{
    switch (o) {
    case 2: return {width - 1 - x, y};
    case 3: return {width - 1 - x, height - 1 - y};
    case 4: return {x, height - 1 - y};
    case 5: return {y, x};
    case 6: return {height - 1 - y, x};
    case 7: return {height - 1 - y, width - 1 - x};
    case 8: return {y, width - 1 - x};
    default: return {x, y};
    }
}

void PutBE16(std::string& s, int v)
{
    s.push_back(char(v >> 8));
    s.push_back(char(v & 0xFF));
}

// An APP1 segment with one directory entry: the orientation, in either byte order.
std::string ExifSegment(int orientation, bool bigEndian)
{
    auto u16 = [bigEndian](std::string& s, int v) {
        if (bigEndian) PutBE16(s, v);
        else {
            s.push_back(char(v & 0xFF));
            s.push_back(char(v >> 8));
        }
    };
    auto u32 = [&u16, bigEndian](std::string& s, int v) {
        u16(s, bigEndian ? v >> 16 : v & 0xFFFF);
        u16(s, bigEndian ? v & 0xFFFF : v >> 16);
    };
    std::string tiff = bigEndian ? "MM" : "II";
    u16(tiff, 42);
    u32(tiff, 8);                  // first directory
    u16(tiff, 1);                  // one entry
    u16(tiff, 0x0112);             // orientation
    u16(tiff, 3);                  // SHORT
    u32(tiff, 1);                  // one value
    u16(tiff, orientation);        // the value, left in its field
    u16(tiff, 0);
    u32(tiff, 0);                  // no next directory
    std::string segment("\xFF\xE1", 2);
    PutBE16(segment, int(2 + 6 + tiff.size()));
    segment += std::string("Exif\0\0", 6) + tiff;
    return segment;
}

// The kit's JPEG of the picture with its JFIF segment taken out: start of
// image, then everything after the APP0 segment.
std::string JpegBody(const CISImageEx& image)
{
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    EXPECT_GT(_is6_WriteJPG(dest, image.GetPixels(), image.GetWidth(), image.GetHeight(), 24, image.GetRowBytes(), 95,
                            nullptr, FALSE),
              0u);
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    std::string jpeg(reinterpret_cast<const char*>(data), length);
    _is6_CloseDest(dest);
    EXPECT_EQ(jpeg.substr(0, 4), std::string("\xFF\xD8\xFF\xE0", 4));
    const size_t app0 = size_t(BYTE(jpeg[4])) << 8 | BYTE(jpeg[5]);
    return jpeg.substr(4 + app0);
}

// The upright blocks stored as orientation `o` would store them.
void MakeStored(CISImageEx& stored, int o)
{
    const bool turned = o >= 5;
    const int width = turned ? kUprightHeight : kUprightWidth;
    const int height = turned ? kUprightWidth : kUprightHeight;
    ASSERT_EQ(stored.Create(width, height, 24), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const POINT v = VisualPosition(o, x, y, width, height);
            const COLORREF c = BlockColourAt(v.x, v.y);
            BYTE* p = stored.GetPixels() + size_t(y) * stored.GetRowBytes() + x * 3;
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
        }
}


TEST(JpegOrientationTest, EveryOrientationLoadsUprightWhenAsked)
{
    ScratchFolder folder;
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        CISImageEx stored;
        MakeStored(stored, o);
        const std::string name = "o" + std::to_string(o) + ".jpg";
        folder.WriteFile(name, std::string("\xFF\xD8", 2) + ExifSegment(o, o % 2 == 1) + JpegBody(stored));
        EXPECT_EQ(CJpegOrientation().ReadOrientation(folder.ChildC(name)), o);

        CISImageEx asStored;
        ASSERT_EQ(asStored.LoadFile(folder.ChildC(name)), 0);
        EXPECT_EQ(asStored.GetWidth(), stored.GetWidth()) << "the option is off by default";

        CISImageEx upright;
        upright.m_turnUpright = 1;
        ASSERT_EQ(upright.LoadFile(folder.ChildC(name)), 0);
        ASSERT_EQ(upright.GetWidth(), kUprightWidth);
        ASSERT_EQ(upright.GetHeight(), kUprightHeight);
        for (int y = kBlock / 2; y < kUprightHeight; y += kBlock)
            for (int x = kBlock / 2; x < kUprightWidth; x += kBlock)
                EXPECT_LE(ChannelDistance(PixelAt(upright, x, y), BlockColourAt(x, y)), 24) << x << "," << y;
    }
}

TEST(JpegOrientationTest, OnlyALeadingWellFormedExifSegmentCounts)
{
    ScratchFolder folder;
    CISImageEx picture;
    MakeBlocks(picture);
    const std::string body = JpegBody(picture);
    const std::string soi("\xFF\xD8", 2);
    const std::string app0("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    const std::string exif = ExifSegment(6, false);
    const std::string nine = ExifSegment(9, true);
    // The segment claims more bytes than the file holds: the entry's value is cut off.
    const std::string cut = exif.substr(0, exif.size() - 8);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"app0-first.jpg", soi + app0 + exif + body},
        {"value-nine.jpg", soi + nine + body},
        {"cut-short.jpg", soi + cut},
        {"not-exif.jpg", soi + std::string("\xFF\xE1\x00\x10XMP\0\0\0\0\0\0\0\0\0", 16) + body},
        {"empty.jpg", std::string()},
    };
    // One reader for all, after a good file filled its buffer.
    CJpegOrientation reader;
    folder.WriteFile("good.jpg", soi + exif + body);
    EXPECT_EQ(reader.ReadOrientation(folder.ChildC("good.jpg")), 6);
    for (const auto& c : cases) {
        folder.WriteFile(c.name, c.bytes);
        EXPECT_EQ(reader.ReadOrientation(folder.ChildC(c.name)), 0) << c.name;
    }
    EXPECT_EQ(reader.ReadOrientation(folder.ChildC("missing.jpg")), 0);

    // A picture whose orientation is not read stays as stored.
    CISImageEx loaded;
    loaded.m_turnUpright = 1;
    ASSERT_EQ(loaded.LoadFile(folder.ChildC("app0-first.jpg")), 0);
    EXPECT_EQ(loaded.GetWidth(), kUprightWidth);
}

}  // namespace jpeg_orientation_test
