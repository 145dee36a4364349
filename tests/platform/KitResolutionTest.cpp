// Resolutions written by the writers come back from the size queries.

#include "KitTestSupport.h"

namespace kit_resolution_test {

using namespace kittest;

// Each test writes a small picture with a resolution record, or with none, and asks the format's
// size query what the file says. A table of cases pairs what goes in with what must come out, and
// one writer and query lambda per format turn the shared check into a test of that format. The two
// sides differ where a format rounds, ignores the given unit or has its own answer for a missing
// record.
struct Case {
    const char* name;
    bool given;                // false: the writer gets no record
    KitResolution written;
    KitResolution expected;    // what the size query reports
};

using Query = std::function<BOOL(HISSRC, KitResolution*)>;

void Check(const Case& c, const std::function<UINT(HISDEST, const KitResolution*)>& write, const Query& query)
{
    const Bytes bytes = WriteToMemory([&](HISDEST d) { return write(d, c.given ? &c.written : nullptr); });
    HISSRC source = _is6_OpenMemorySource(bytes.data(), UINT(bytes.size()));
    // The starting values match no expected result, so a query that returns TRUE without filling
    // the record still fails below.
    KitResolution read{-1, -1, 99};
    EXPECT_TRUE(query(source, &read)) << c.name;
    _is6_CloseSource(source);
    // The tolerance is tight enough to show rounding: 118.11 read back where 118 is expected is
    // off by 0.11 and fails.
    EXPECT_NEAR(read.x, c.expected.x, 0.01) << c.name;
    EXPECT_NEAR(read.y, c.expected.y, 0.01) << c.name;
    EXPECT_EQ(read.unit, c.expected.unit) << c.name;
}

// The pointer stays valid because SampleRgb keeps its picture in a static vector.
const BYTE* Pixels()
{
    return SampleRgb().data();
}

TEST(KitResolutionTest, JpegDensity)
{
    // JPEG brings 118.11 back as 118. A zero density reads like a missing record, as 1 by 1
    // without a unit.
    const Case cases[] = {
        {"PerInch", true, {300, 150, IS6_RES_JPG_PER_INCH}, {300, 150, IS6_RES_JPG_PER_INCH}},
        {"PerCm", true, {118.11, 118.11, IS6_RES_JPG_PER_CM}, {118, 118, IS6_RES_JPG_PER_CM}},
        {"Aspect", true, {2, 1, IS6_RES_JPG_NONE}, {2, 1, IS6_RES_JPG_NONE}},
        {"None", false, {}, {1, 1, IS6_RES_JPG_NONE}},
        {"Zero", true, {0, 0, IS6_RES_JPG_PER_INCH}, {1, 1, IS6_RES_JPG_NONE}},
    };
    for (const Case& c : cases) {
        Check(c, [](HISDEST d, const KitResolution* r) { return _is6_WriteJPG(d, Pixels(), 20, 10, 24, 60, 90, r, FALSE); },
              [](HISSRC s, KitResolution* r) { return _is6_GetJPGDims(s, nullptr, nullptr, nullptr, r); });
    }
}

TEST(KitResolutionTest, PngPhys)
{
    const Case cases[] = {
        {"PerMetre", true, {2835, 2835, IS6_RES_PNG_PER_METRE}, {2835, 2835, IS6_RES_PNG_PER_METRE}},
        // 72 dpi × 39.37 = 2834.64 and 300 dpi × 39.37 = 11811 pixels per metre, rounded.
        {"Rounded", true, {72 * 39.37, 300 * 39.37, IS6_RES_PNG_PER_METRE}, {2835, 11811, IS6_RES_PNG_PER_METRE}},
        {"Aspect", true, {300, 300, IS6_RES_PNG_UNKNOWN}, {300, 300, IS6_RES_PNG_UNKNOWN}},
        {"None", false, {}, {0, 0, IS6_RES_PNG_UNKNOWN}},
    };
    for (const Case& c : cases) {
        Check(c, [](HISDEST d, const KitResolution* r) { return _is6_WritePNG(d, Pixels(), 20, 10, 60, 8, 0, nullptr, IS6_PNG_RGB, 0.345, r, 0); },
              [](HISSRC s, KitResolution* r) { return _is6_GetPNGDims(s, nullptr, nullptr, nullptr, nullptr, r); });
    }
}

TEST(KitResolutionTest, TiffResolution)
{
    // Fractions survive in TIFF: 118.5 and 59.25 come back unrounded.
    const Case cases[] = {
        {"PerInch", true, {300, 150, IS6_RES_TIFF_PER_INCH}, {300, 150, IS6_RES_TIFF_PER_INCH}},
        {"PerCm", true, {118.5, 59.25, IS6_RES_TIFF_PER_CM}, {118.5, 59.25, IS6_RES_TIFF_PER_CM}},
        {"NoUnit", true, {72, 72, IS6_RES_TIFF_NONE}, {72, 72, IS6_RES_TIFF_NONE}},
        {"None", false, {}, {0, 0, IS6_RES_TIFF_NONE}},
    };
    for (const Case& c : cases) {
        Check(c, [](HISDEST d, const KitResolution* r) { return _is6_WriteTIFF(d, Pixels(), 20, 10, 24, 60, nullptr, 1, r, 0); },
              [](HISSRC s, KitResolution* r) { return _is6_GetTIFFDims(s, nullptr, nullptr, nullptr, r); });
    }
}

TEST(KitResolutionTest, BmpPixelsPerMetre)
{
    // The unit written here is 0, yet the query reports pixels per metre once a density is stated;
    // 2834.64 comes back as 2835.
    const Case cases[] = {
        {"Stated", true, {2834.64, 3937, 0}, {2835, 3937, IS6_RES_BMP_PER_METRE}},
        {"None", false, {}, {0, 0, IS6_RES_BMP_NONE}},
    };
    for (const Case& c : cases) {
        Check(c, [](HISDEST d, const KitResolution* r) { return _is6_WriteBMP(d, Pixels(), 20, 10, 24, 60, 0, nullptr, r, 0); },
              [](HISSRC s, KitResolution* r) { return _is6_GetBMPDims(s, nullptr, nullptr, nullptr, r); });
    }
}

}  // namespace kit_resolution_test
