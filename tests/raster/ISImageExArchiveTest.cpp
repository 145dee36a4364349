#include "raster/ISImageEx.h"

#include "ISImageExPictures.h"
#include "common/Throws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace raster_is_image_ex_archive_test {

using ispic::Kind;

using Bytes = std::vector<BYTE>;
typedef void (CISImageEx::*Form)(CArchive&);

Bytes Store(CISImageEx& image, Form form)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        (image.*form)(ar);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// Loads one record followed by a sentinel, which must be where the record ended.
void Load(CISImageEx& image, Form form, Bytes bytes)
{
    const UINT sentinel = 0x5E5E5E5E;
    bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&sentinel), reinterpret_cast<const BYTE*>(&sentinel) + 4);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    (image.*form)(ar);
    UINT after = 0;
    ar >> after;
    EXPECT_EQ(after, sentinel);
}

UINT Word(const Bytes& bytes, size_t index)
{
    UINT v;
    std::memcpy(&v, &bytes[index * 4], 4);
    return v;
}

void SetWord(Bytes& bytes, size_t index, UINT v) { std::memcpy(&bytes[index * 4], &v, 4); }

struct FormCase {
    const char* name;
    Form form;
    Kind kind;
    bool grey; // stored from an 8-bit grey copy
    UINT bytesPerPixel;
    int tolerance;
};

const FormCase kForms[] = {
    // The JPEG form keeps the kit's chroma subsampling: a 24-bit grey picture has no colour edges to blur.
    {"jpeg", &CISImageEx::SerializeAsJpeg, Kind::Grey, false, 3, 4},
    {"grey", &CISImageEx::SerializeAsGreyJpeg, Kind::Grey, true, 1, 2},
    {"png", &CISImageEx::SerializeAsPng, Kind::Colours, false, 3, 0},
    {"png32", &CISImageEx::SerializeAsPng, Kind::Rgba, false, 4, 0},
};

TEST(ISImageExArchiveTest, EachFormRoundTrips)
{
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.name);
        CISImageEx image;
        ispic::Make(image, c.kind);
        Bytes bytes = Store(image, c.form);
        if (c.grey) {
            EXPECT_EQ(image.bitCount, 8u) << "the grey form turns the image itself grey";
        }
        ASSERT_GE(bytes.size(), 24u);
        EXPECT_EQ(Word(bytes, 0), 1u);
        EXPECT_EQ(Word(bytes, 1), image.width);
        EXPECT_EQ(Word(bytes, 2), image.height);
        EXPECT_EQ(Word(bytes, 3), c.bytesPerPixel);
        EXPECT_EQ(Word(bytes, 4), bytes.size() - 24);
        EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), Bytes(4, 0xFF));

        CISImageEx loaded;
        Load(loaded, c.form, bytes);
        EXPECT_EQ(ispic::Difference(loaded, image, c.tolerance), "");
        if (c.grey) {
            EXPECT_EQ(loaded.paletteCount, 256u);
            EXPECT_EQ(loaded.palette[77].rgbReserved, 77);
        }
    }
}

TEST(ISImageExArchiveTest, AnImageTheFormCannotHoldIsStoredAsAbsent)
{
    CISImageEx empty, rgba;
    ispic::Make(rgba, Kind::Rgba);
    const Bytes absent = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Store(empty, &CISImageEx::SerializeAsJpeg), absent);
    EXPECT_EQ(Store(rgba, &CISImageEx::SerializeAsJpeg), absent);
    EXPECT_EQ(Store(empty, &CISImageEx::SerializeAsPng), absent);
    EXPECT_EQ(Store(empty, &CISImageEx::SerializeAsGreyJpeg), absent);

    // An absent record leaves the image as it was.
    CISImageEx kept;
    ispic::Make(kept, Kind::Colours);
    Load(kept, &CISImageEx::SerializeAsJpeg, absent);
    EXPECT_EQ(kept.width, 40u);
}

// A picture wider than a JPEG can be is stored without a stream, and that
// record loads again as a blank picture of its size: the file stays readable.
TEST(ISImageExArchiveTest, APictureTheEncoderRefusesLoadsAgainBlankAtItsSize)
{
    CISImageEx wide;
    ASSERT_EQ(wide.Create(65501, 2, 8), UINT(IS_ERR_OK));
    std::memset(wide.GetBits(), 200, wide.ByteCount());
    wide.SetGreyPalette();
    const Bytes bytes = Store(wide, &CISImageEx::SerializeAsGreyJpeg);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(Word(bytes, 0), 1u);
    EXPECT_EQ(Word(bytes, 1), 65501u);
    EXPECT_EQ(Word(bytes, 4), 0u);

    for (Form form : {&CISImageEx::SerializeAsGreyJpeg, &CISImageEx::SerializeAsJpeg, &CISImageEx::SerializeAsPng}) {
        Bytes record = bytes;
        if (form != &CISImageEx::SerializeAsGreyJpeg) SetWord(record, 3, 3);
        CISImageEx loaded;
        Load(loaded, form, record);
        ASSERT_EQ(loaded.width, 65501u);
        ASSERT_EQ(loaded.height, 2u);
        ASSERT_EQ(loaded.bitCount, 8u * Word(record, 3));
        const BYTE* pixels = loaded.GetBits();
        EXPECT_TRUE(std::all_of(pixels, pixels + loaded.ByteCount(), [](BYTE b) { return b == 0; }));
    }
}

// A frame whose stream is larger than the first buffer still arrives whole.
TEST(ISImageExArchiveTest, StreamsLargerThanTheFirstBufferAreKept)
{
    CISImageEx noise;
    noise.Create(384, 384, 8);
    unsigned seed = 12345;
    for (size_t i = 0; i < noise.ByteCount(); ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.GetBits()[i] = BYTE(seed >> 16);
    }
    noise.SetGreyPalette();
    const Bytes bytes = Store(noise, &CISImageEx::SerializeAsGreyJpeg);
    // Grey noise at this quality takes more than its raw size and the slack.
    ASSERT_GT(Word(bytes, 4), noise.ByteCount() + 10000);
    EXPECT_EQ(Word(bytes, 4), bytes.size() - 24);
    CISImageEx loaded;
    Load(loaded, &CISImageEx::SerializeAsGreyJpeg, bytes);
    ASSERT_EQ(loaded.width, 384u);
    // Noise at this quality decodes close to what was stored.
    int far = 0;
    for (size_t i = 0; i < loaded.ByteCount(); ++i) far += std::abs(loaded.GetBits()[i] - noise.GetBits()[i]) > 24;
    EXPECT_LT(far, int(noise.ByteCount() / 20));
}

TEST(ISImageExArchiveTest, DamagedRecordsRaiseInsteadOfOverReading)
{
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.name);
        CISImageEx image;
        ispic::Make(image, c.kind);
        const Bytes good = Store(image, c.form);

        std::vector<Bytes> damaged;
        damaged.push_back(Bytes(good.begin(), good.begin() + long(good.size() / 2))); // cut short
        Bytes longer = good;
        SetWord(longer, 4, Word(good, 4) + 100); // stream length past the end
        damaged.push_back(longer);
        Bytes depth = good;
        SetWord(depth, 3, c.bytesPerPixel + 2); // a depth the form never stores
        damaged.push_back(depth);
        Bytes huge = good;
        SetWord(huge, 1, 0x40000000); // a size no picture has
        damaged.push_back(huge);
        Bytes zero = good;
        SetWord(zero, 2, 0);
        damaged.push_back(zero);

        for (size_t i = 0; i < damaged.size(); ++i) {
            CISImageEx loaded;
            EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] {
                CMemFile file(damaged[i].data(), static_cast<UINT>(damaged[i].size()));
                CArchive ar(&file, CArchive::load);
                (loaded.*c.form)(ar);
            })) << "damage " << i;
        }
    }
}

// A stream that decodes to another size than stored: the image has the
// stored size and defined (zero) pixels, and nothing is copied past the decode.
TEST(ISImageExArchiveTest, AStreamOfAnotherSizeLeavesBlankPixels)
{
    CISImageEx image;
    ispic::Make(image, Kind::Colours);
    Bytes bytes = Store(image, &CISImageEx::SerializeAsPng);
    SetWord(bytes, 1, 80);
    SetWord(bytes, 2, 48);
    CISImageEx loaded;
    Load(loaded, &CISImageEx::SerializeAsPng, bytes);
    ASSERT_EQ(loaded.width, 80u);
    ASSERT_EQ(loaded.height, 48u);
    ASSERT_EQ(loaded.bitCount, 24u);
    for (size_t i = 0; i < loaded.ByteCount(); ++i) ASSERT_EQ(loaded.GetBits()[i], 0) << i;

    Bytes garbage = Store(image, &CISImageEx::SerializeAsJpeg);
    for (size_t i = 24; i + 4 < garbage.size(); ++i) garbage[i] = BYTE(i);
    Load(loaded, &CISImageEx::SerializeAsJpeg, garbage);
    EXPECT_EQ(loaded.width, 40u);
}

}  // namespace raster_is_image_ex_archive_test
