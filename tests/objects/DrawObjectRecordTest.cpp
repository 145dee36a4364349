// The object record: its exact bytes, a round trip of every stored member,
// the packed and derived fields, short records, nested state records and
// damaged sizes.

#include "animation/AnimRecordBytes.h"
#include "common/ArchiveBytes.h"
#include "common/Throws.h"
#include "objects/DrawObject.h"
#include "objects/DrawObjectMembers.h"
#include "objects/DrawObjectRecordBytes.h"
#include "platform/framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace draw_object_record_test {

// The record through the archive helpers, with the keepState of the caller.
struct Record {
    CDrawObject& object;
    int keepState;
    void Serialize(CArchive& ar) { object.SerializeObject(ar, keepState); }
};

Bytes RecordBytes(CDrawObject& o)
{
    Record r{o, 0};
    return StoredBytes(r);
}

void LoadRecord(CDrawObject& o, const Bytes& bytes, int keepState = 1)
{
    Record r{o, keepState};
    LoadFromBytes(r, bytes);
}

int RecordFailure(const Bytes& bytes)
{
    CDrawObject o;
    Record r{o, 0};
    return LoadFailure(r, bytes);
}

TEST(DrawObjectRecord, DefaultObjectWritesTheRecordByteForByte)
{
    CDrawObject o;
    const Bytes expected = ExpectedRecord(o);
    EXPECT_EQ(RecordBytes(o), expected);
}

// The member keeps left, top, right, bottom; the record left, right, top, bottom.
TEST(DrawObjectRecord, TheOriginalCropTravelsAsLeftRightTopBottom)
{
    CDrawObject o;
    const int crop[4] = {100, 200, 9000, 9500};
    std::copy(crop, crop + 4, o.OriginalCrop);
    const Bytes expected = ExpectedRecord(o);
    EXPECT_EQ(RecordBytes(o), expected);
    CDrawObject back;
    LoadRecord(back, expected);
    EXPECT_EQ(std::vector<int>(back.OriginalCrop, back.OriginalCrop + 4), std::vector<int>(crop, crop + 4));
}

// Members the record does not carry, and members it derives on reading.
const std::set<std::string> kNotRoundTripped = {
    "FlareRect", "FlareDirty", "FlareSkipOnce", "ObjectId", "RenderFlagE8", "MissingFile", "MissingFilePath",
    "FadeFactor", "FBFFrame", "AnimationFrame", "NPRShakeCoefUsed", "NPRJitterTable", "RenderScale",
    "RenderFlags", "TargetRectPending", "Rendered", "DropImage", "RenderedImage", "SpareD", "LastRenderTime",
    "ReshapeOriginX", "ReshapeOriginY", "RenderStat", "DropWidthD", "SubpictureExtra",
    // set by hand below
    "FBF ID", "State1On", "State2On", "NPR_Fill_on", "NPR_Pen_on", "BevelType", "DropType", "PackageDataSize",
    "PackageData", "WarpGrid", "WarpGridCols", "WarpGridRows", "SubpictureState1", "SubpictureState2",
    "SubpictureNormal", "PaintLayerSharpen", "PaintLayerDetail", "BitmapTransformOn"};

TEST(DrawObjectRecord, EveryStoredMemberSurvivesARoundTrip)
{
    CDrawObject o;
    size_t count = 0;
    const CDrawObjectMember* members = GetDrawObjectMembers(&count);
    for (size_t i = 0; i < count; ++i) {
        const CDrawObjectMember& m = members[i];
        if (kNotRoundTripped.count(m.label)) continue;
        for (int e = 0; m.setNumber && e < m.elements; ++e) m.setNumber(o, e, double((i * 7 + e * 3) % 250 + 2));
        if (m.setText) m.setText(o, CString(m.label) + _T("-text"));
    }
    o.BevelType = 99;
    o.DropType = EFF_HAZE;
    o.NPR_Fill_on = 3;
    o.NPR_Pen_on = 5;
    o.PaintLayerSharpen = 17;
    o.PaintLayerDetail = 4;
    o.BitmapTransformOn = 1;
    const BYTE package[5] = {9, 8, 7, 6, 5};
    o.SetPackageData(package, 5);
    const float grid[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    o.SetWarpGrid(grid, 3, 2);
    o.Font.lfItalic = 1;
    o.Font.lfQuality = 5;
    std::memcpy(o.Font.lfFaceName, u"Serif Face", sizeof(u"Serif Face"));
    o.Bitmap.Create(3, 2);
    o.BitmapWidth = 3;
    o.BitmapHeight = 2;
    o.TranspMaskImage.Create(2, 2);
    o.Bezier.MakeRectangle();
    o.Box.SetD(10.25, 20.5, 110.75, 60, 4);
    o.DropWidth = 7;
    o.DropWidthD = 7;

    CDrawObject back;
    LoadRecord(back, RecordBytes(o));
    for (size_t i = 0; i < count; ++i) {
        const CDrawObjectMember& m = members[i];
        if (kNotRoundTripped.count(m.label) && std::string(m.label) != "BevelType" &&
            std::string(m.label).rfind("Package", 0) != 0 && std::string(m.label).rfind("Warp", 0) != 0 &&
            std::string(m.label).rfind("NPR_", 0) != 0 && std::string(m.label).rfind("PaintLayer", 0) != 0)
            continue;
        if (m.IsNumeric()) {
            for (int e = 0; e < m.elements; ++e)
                EXPECT_EQ(m.getNumber(back, e), m.getNumber(o, e)) << m.label << "[" << e << "]";
        } else if (m.getText) {
            EXPECT_EQ(m.getText(back), m.getText(o)) << m.label;
        } else if (m.agree && m.storage != DrawMemberStorage::Owned && std::string(m.label) != "Bitmap" &&
                   std::string(m.label) != "TranspMaskImage") {
            EXPECT_TRUE(m.agree(back, o)) << m.label;
        }
    }
    ASSERT_TRUE(back.WarpGrid);
    EXPECT_EQ(std::memcmp(back.WarpGrid.get(), grid, sizeof grid), 0);
    EXPECT_EQ(back.Bitmap.GetWidth(), 3);
    EXPECT_EQ(back.TranspMaskImage.GetHeight(), 2);
    EXPECT_EQ(back.PackageData[4], 5);
    EXPECT_EQ(back.DropWidthD, 7.0);
    EXPECT_EQ(back.Box.LeftD, 10.25);
    EXPECT_EQ(back.Box.Border, 4);
    EXPECT_EQ(std::u16string(back.Font.lfFaceName), u"Serif Face");
    EXPECT_EQ(back.Font.lfQuality, 5);
    EXPECT_EQ(RecordBytes(back), RecordBytes(o));
}

// Offsets of the markers M1..M17 in a record, found by rewriting each one.
std::vector<size_t> MarkerOffsets(CDrawObject& o)
{
    const Bytes plain = RecordBytes(o);
    std::vector<size_t> offsets;
    // The writer writes 0 for every marker; the reader stops at -1. Cutting
    // the record after a marker that reads -1 must give a complete object.
    for (size_t at = 0; at + 4 <= plain.size(); ++at) {
        if (plain[at] || plain[at + 1] || plain[at + 2] || plain[at + 3]) continue;
        Bytes cut(plain.begin(), plain.begin() + at + 4);
        std::fill(cut.end() - 4, cut.end(), 0xFF);
        CDrawObject probe;
        Record r{probe, 1};
        if (LoadFailure(r, cut) == -1) offsets.push_back(at);
    }
    return offsets;
}

// Overwrites the int32 that follows the first occurrence of `before`.
Bytes PatchAfter(const Bytes& b, int32_t before, int32_t replacement)
{
    Bytes needle, with;
    PutInt(needle, before);
    PutInt(with, replacement);
    Bytes out = b;
    auto it = std::search(out.begin(), out.end(), needle.begin(), needle.end());
    EXPECT_NE(it, out.end());
    if (it != out.end()) std::copy(with.begin(), with.end(), it + 4);
    return out;
}

TEST(DrawObjectRecord, ARecordEndingAtTheFirstMarkerTakesItsBoxFromTheLegacyInts)
{
    CDrawObject o;
    o.TranspType = _T("Linear.tmb");
    o.TranspAngle = 90;
    // Unique neighbours of the legacy ints: height and x follow GradientAngle,
    // y follows Color Fill, width follows SubType.
    o.GradientAngle = 0x0D0D0D;
    o.ColorFill = 0x0E0E0E;
    o.SubType = 0x0F0F0F;
    const std::vector<size_t> markers = MarkerOffsets(o);
    ASSERT_EQ(markers.size(), 17u);
    Bytes b = RecordBytes(o);
    Bytes legacy = PatchAfter(PatchAfter(PatchAfter(b, 0x0D0D0D, 50), 0x0E0E0E, 30), 0x0F0F0F, 80);
    legacy = PatchAfter(legacy, 50, 20);  // x follows the height
    for (int withLegacy = 0; withLegacy < 2; ++withLegacy) {
        const Bytes& record = withLegacy ? legacy : b;
        Bytes cut(record.begin(), record.begin() + ptrdiff_t(markers[0]) + 4);
        std::fill(cut.end() - 4, cut.end(), 0xFF);
        CDrawObject shortRead;
        shortRead.SurfaceStrength = 77;  // a later setting keeps what the object held
        LoadRecord(shortRead, cut);
        const bool zero = !withLegacy;
        EXPECT_EQ(shortRead.GetOuterWidth(), zero ? 0 : 80);
        EXPECT_EQ(shortRead.GetOuterHeight(), zero ? 0 : 50);
        EXPECT_EQ(shortRead.Box.Left - shortRead.Box.Border, zero ? 0 : 20);
        EXPECT_EQ(shortRead.Box.Top - shortRead.Box.Border, zero ? 0 : 30);
        EXPECT_EQ(shortRead.SurfaceStrength, 77);
        EXPECT_NEAR(shortRead.TranspStartX, 0.5, 1e-9);
        EXPECT_NEAR(shortRead.TranspStartY, 1.0, 1e-9);
        EXPECT_NEAR(shortRead.TranspEndY, 0.0, 1e-9);
    }
}

TEST(DrawObjectRecord, ARecordEndingAtTheBoxMarkerKeepsTheBoxAndLaterDefaults)
{
    CDrawObject o;
    o.Box.SetD(5, 6, 45, 36, 3);
    o.NPRPaperMode = 9;
    o.AnchorX = 12;
    const std::vector<size_t> markers = MarkerOffsets(o);
    ASSERT_EQ(markers.size(), 17u);
    Bytes b = RecordBytes(o);
    Bytes cut(b.begin(), b.begin() + markers[8] + 4);
    std::fill(cut.end() - 4, cut.end(), 0xFF);
    CDrawObject back;
    LoadRecord(back, cut, 0);
    EXPECT_EQ(back.Box.Left, 5);
    EXPECT_EQ(back.Box.Width, 40);
    EXPECT_EQ(back.Box.Border, 3);
    // Finishing sizes the object to its outer box.
    EXPECT_EQ(back.RenderedImage.GetWidth(), back.GetOuterWidth());
    EXPECT_EQ(back.RenderedImage.GetHeight(), back.GetOuterHeight());
    CDrawObject fresh;
    EXPECT_EQ(back.NPRPaperMode, fresh.NPRPaperMode);
    EXPECT_EQ(back.AnchorX, fresh.AnchorX);
}

TEST(DrawObjectRecord, ARecordCutShortRaisesAnArchiveError)
{
    CDrawObject o;
    o.State1On = 1;
    const Bytes b = RecordBytes(o);
    // At every section boundary: the end-of-file error.
    for (size_t marker : MarkerOffsets(o)) {
        for (size_t n : {marker, marker + 4}) {
            const Bytes cut(b.begin(), b.begin() + ptrdiff_t(n));
            EXPECT_EQ(RecordFailure(cut), CArchiveException::endOfFile) << n;
        }
    }
    // Anywhere else: end of file, or a sub-record's count that the rest cannot hold.
    for (size_t n = 0; n < b.size(); n += 3) {
        const int cause = RecordFailure(Bytes(b.begin(), b.begin() + ptrdiff_t(n)));
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badSchema) << n;
    }
}

TEST(DrawObjectRecord, PackedSharpeningReadsBackByItsRule)
{
    struct Case {
        int sharpening, sharpen, detail;
    };
    for (const Case c : {Case{1000, 1000, 0}, Case{2005, 5, 2}, Case{999, 999, 0}}) {
        CDrawObject o;
        o.PaintLayerSharpen = c.sharpening;
        CDrawObject back;
        LoadRecord(back, RecordBytes(o));
        EXPECT_EQ(back.PaintLayerSharpen, c.sharpen) << c.sharpening;
        EXPECT_EQ(back.PaintLayerDetail, c.detail) << c.sharpening;
    }
}

// Packed switches that our writer never produces come from older files:
// the int32 of a record is replaced by them. A damaged negative value leaves
// both off, so that the record stores back as it loaded.
TEST(DrawObjectRecord, PackedSwitchesBelowTenSetBothAndOthersSplit)
{
    CDrawObject o;
    o.NPR_Fill_on = 4;  // packed 400 + 10 x 6 = 460, a value to find
    o.NPR_Pen_on = 6;
    Bytes b = RecordBytes(o);
    const unsigned char needle[4] = {0xCC, 0x01, 0, 0};
    auto it = std::search(b.begin(), b.end(), needle, needle + 4);
    ASSERT_NE(it, b.end());
    for (const auto& c : {std::array<int, 3>{7, 7, 7}, std::array<int, 3>{130, 1, 3}, std::array<int, 3>{-110, 0, 0}}) {
        Bytes patched = b;
        auto at = patched.begin() + (it - b.begin());
        for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(uint32_t(c[0]) >> (8 * i));
        CDrawObject back;
        LoadRecord(back, patched);
        EXPECT_EQ(back.NPR_Fill_on, c[1]) << c[0];
        EXPECT_EQ(back.NPR_Pen_on, c[2]) << c[0];
    }
}

TEST(DrawObjectRecord, DerivedFieldsOnReading)
{
    CDrawObject o;
    o.BevelType = BEVEL_SUBPICTURE + 3;
    o.DropWidth = 9;
    o.DropWidthD = 2.5;
    o.NPRPenColor = COLORREF(-2);
    o.UseFColor = 1;  // section 18 decides when present
    CDrawObject back;
    LoadRecord(back, RecordBytes(o));
    EXPECT_EQ(back.BevelType, NOBEVEL);
    EXPECT_EQ(back.DropWidthD, 2.5);  // section 2 carries its own value
    EXPECT_EQ(back.UseFColor, 1);

    // A record that ends at its first marker takes DropWidthD from DropWidth and UseFColor from the pen.
    o.NPRPenColor = 0x0A0A0A;
    const std::vector<size_t> markers = MarkerOffsets(o);
    ASSERT_FALSE(markers.empty());
    Bytes cut = RecordBytes(o);
    cut.resize(markers[0] + 4);
    std::fill(cut.end() - 4, cut.end(), 0xFF);
    CDrawObject shortRead;
    LoadRecord(shortRead, cut);
    EXPECT_EQ(shortRead.DropWidthD, 9.0);
    for (int pen : {-2, -1, 5}) {
        CDrawObject penObject;
        penObject.NPRPenColor = COLORREF(pen);
        penObject.UseFColor = 7;
        Bytes r = RecordBytes(penObject);
        const std::vector<size_t> m = MarkerOffsets(penObject);
        ASSERT_EQ(m.size(), 17u);
        r.resize(m[9] + 4);  // ends after section 10, before section 18
        std::fill(r.end() - 4, r.end(), 0xFF);
        CDrawObject penBack;
        LoadRecord(penBack, r);
        EXPECT_EQ(penBack.UseFColor, pen == -2 ? 2 : pen == -1 ? 1 : 0) << pen;
    }
}

TEST(DrawObjectRecord, FaceNamesLongerThanThirtyOneCharactersAreDropped)
{
    for (int length : {31, 32}) {
        CDrawObject o;
        const std::u16string face(size_t(length), u'F');
        // The font holds at most 31 characters: write the long name through a patched record.
        std::memcpy(o.Font.lfFaceName, u"Short", sizeof(u"Short"));
        Bytes b = RecordBytes(o);
        Bytes name, longName;
        PutString(name, CString(u"Short"));
        PutString(longName, CString(face.c_str()));
        auto it = std::search(b.begin(), b.end(), name.begin(), name.end());
        ASSERT_NE(it, b.end());
        const size_t at = size_t(it - b.begin());
        b.erase(b.begin() + at, b.begin() + at + name.size());
        b.insert(b.begin() + at, longName.begin(), longName.end());
        CDrawObject back;
        std::memcpy(back.Font.lfFaceName, u"Kept", sizeof(u"Kept"));
        LoadRecord(back, b);
        EXPECT_EQ(std::u16string(back.Font.lfFaceName), length == 31 ? face : u"Kept") << length;
    }
}

TEST(DrawObjectRecord, LensFlareAndXRayStoreNoPixels)
{
    for (int type : {EFF_LENSFLARE, EFF_XRAY}) {
        CDrawObject o;
        o.DropType = type;
        o.Bitmap.Create(40, 30);
        const Bytes b = RecordBytes(o);
        CDrawObject plain;
        plain.DropType = type;
        EXPECT_EQ(b.size(), RecordBytes(plain).size());
        CDrawObject back;
        LoadRecord(back, b);
        EXPECT_TRUE(back.Bitmap.IsEmpty());
    }
}

TEST(DrawObjectRecord, StateRecordsNestAndFollowTheirSwitches)
{
    CDrawObject off;
    off.State1On = 1;
    off.SubpicturesOff = 1;
    CDrawObject plain;
    // No nested record, only SubpictureExtra.
    EXPECT_EQ(RecordBytes(off).size(), RecordBytes(plain).size() + 4);

    // A state that is on without a snapshot still writes a complete record: the current look.
    CDrawObject noSnapshot;
    noSnapshot.State2On = 1;
    noSnapshot.FillColor = 0x123456;
    CDrawObject back;
    LoadRecord(back, RecordBytes(noSnapshot));
    ASSERT_TRUE(back.SubpictureState2);
    EXPECT_FALSE(back.SubpictureState1);
    EXPECT_EQ(back.SubpictureState2->FillColor, 0x123456u);
    EXPECT_EQ(back.AnchorX, noSnapshot.AnchorX);

    // Snapshots of both states and the normal look.
    CDrawObject states;
    states.ConfigureSubpictures(1, 1, 1, 0);
    states.FillColor = 0xAA;
    states.ConfigureSubpictures(0, 1, 1, 0);
    CDrawObject loaded;
    LoadRecord(loaded, RecordBytes(states), 0);
    ASSERT_TRUE(loaded.SubpictureState1 && loaded.SubpictureNormal);
    EXPECT_EQ(loaded.SubpictureState1->FillColor, 0xAAu);
    EXPECT_EQ(loaded.CurrentSubpicture, 0);
}

TEST(DrawObjectRecord, PackageSizeZeroStoresOnlyTheStamp)
{
    CDrawObject o;
    const Bytes empty = RecordBytes(o);
    const BYTE block[3] = {1, 2, 3};
    o.SetPackageData(block, 3);
    EXPECT_EQ(RecordBytes(o).size(), empty.size() + 3 + 8);
    CDrawObject back;
    LoadRecord(back, RecordBytes(o));
    ASSERT_EQ(back.PackageDataSize, 3);
    EXPECT_EQ(back.PackageData[2], 3);
}

TEST(DrawObjectRecord, AMissingAnimatedTextureMarksTheObject)
{
    CDrawObject o;
    o.FBFID = 5;
    o.sTextureName = _T("/nonexistent-folder-for-test/gone.fbf");
    CDrawObject back;
    LoadRecord(back, RecordBytes(o));
    EXPECT_EQ(back.FBFID, 0);
    EXPECT_EQ(back.FillColor, 0xFFFFFFu);
    EXPECT_EQ(back.MissingFile, 1);
    EXPECT_EQ(back.MissingFilePath, CString(_T("/nonexistent-folder-for-test/gone.fbf")));
    EXPECT_TRUE(back.sTextureName.IsEmpty());
}

TEST(DrawObjectRecord, HostileSizesAndDepthAreRefused)
{
    CDrawObject o;
    const BYTE small[3] = {7, 7, 7};
    o.SetPackageData(small, 3);
    o.LensEnvironment = 0x0B0B0B;  // the int32 before the package size
    EXPECT_EQ(RecordFailure(PatchAfter(RecordBytes(o), 0x0B0B0B, 0x7FFFFFF0)), CArchiveException::badSchema);

    CDrawObject warped;
    const float grid[4] = {1, 2, 3, 4};
    warped.SetWarpGrid(grid, 2, 1);
    warped.Box.SetD(0, 0, 10, 10, 0x0C0C0C);  // the border closes the box section just before the grid
    Bytes w = RecordBytes(warped);
    Bytes needle;
    for (int v : {0x0C0C0C, 0, 2, 1}) PutInt(needle, v);
    auto g = std::search(w.begin(), w.end(), needle.begin(), needle.end());
    ASSERT_NE(g, w.end());
    const int32_t side = 0x10000;  // 2^32 items of 8 bytes: wraps in 32 bits
    std::memcpy(&*(g + 8), &side, 4);
    std::memcpy(&*(g + 12), &side, 4);
    EXPECT_EQ(RecordFailure(w), CArchiveException::badSchema);
    // A negative count stores no grid: the record goes on after the counts.
    Bytes negative = w;
    const size_t counts = size_t(g - w.begin()) + 8;
    const int32_t minus = -3;
    std::memcpy(&negative[counts], &minus, 4);
    negative.erase(negative.begin() + ptrdiff_t(counts + 8), negative.begin() + ptrdiff_t(counts + 8 + sizeof grid));
    CDrawObject none;
    LoadRecord(none, negative);
    EXPECT_FALSE(none.WarpGrid);
    EXPECT_EQ(none.WarpGridCols, -3);
}

// A record whose State1On nests `levels` records inside each other.
Bytes NestedRecord(int levels)
{
    CDrawObject plainObject;
    const Bytes plain = RecordBytes(plainObject);
    CDrawObject outer;
    outer.State1On = 1;
    const Bytes one = RecordBytes(outer);
    const size_t state1 = size_t(std::mismatch(plain.begin(), plain.end(), one.begin()).first - plain.begin());
    const size_t prefix = state1 + 12;  // State1On, State2On, SubpicturesOff
    Bytes record = plain;
    for (int level = 0; level < levels; ++level) {
        Bytes next(one.begin(), one.begin() + ptrdiff_t(prefix));
        PutBytes(next, record);
        PutInt(next, 0);  // no normal-state record
        PutInt(next, 0);  // SubpictureExtra
        next.insert(next.end(), plain.begin() + ptrdiff_t(prefix), plain.end());
        record = next;
    }
    return record;
}

TEST(DrawObjectRecord, NestingIsLimitedInDepth)
{
    CDrawObject two;
    LoadRecord(two, NestedRecord(2), 0);
    ASSERT_TRUE(two.SubpictureState1 && two.SubpictureState1->SubpictureState1);
    EXPECT_EQ(RecordFailure(NestedRecord(40)), CArchiveException::badSchema);
}



// Damaged bytes anywhere in a record with every optional block give an
// archive error (end of file for data that ends inside the record, bad
// schema for a size the remaining bytes cannot hold, bad index for a Bezier
// record the outline refuses) or an object; what loads stores as a whole
// record that loads again.
TEST(DrawObjectRecord, DamagedRecordsLoadOrFailCleanly)
{
    CDrawObject o;
    o.State1On = 1;
    o.State2On = 1;
    const BYTE block[6] = {1, 2, 3, 4, 5, 6};
    o.SetPackageData(block, 6);
    const float grid[4] = {1, 2, 3, 4};
    o.SetWarpGrid(grid, 2, 1);
    o.BitmapTransformOn = 1;
    const Bytes b = RecordBytes(o);
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int loaded = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = b;
        for (int k = 0; k < 4; ++k) damaged[next() % damaged.size()] = static_cast<unsigned char>(next() >> 24);
        CDrawObject back;
        Record r{back, round % 2};
        const int cause = LoadFailure(r, damaged);
        if (cause != -1) {
            ++refused;
            EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badIndex ||
                        cause == CArchiveException::badSchema)
                << "round " << round << " cause " << cause;
            continue;
        }
        ++loaded;
        // What loaded is a whole record again: stored, it loads without an error.
        const Bytes stored = RecordBytes(back);
        CDrawObject again;
        Record r2{again, 1};
        EXPECT_EQ(LoadFailure(r2, stored), -1) << "round " << round;
        EXPECT_EQ(RecordBytes(again).size(), stored.size()) << "round " << round;
    }
    // Both outcomes occur, or the damage above tests less than it claims.
    EXPECT_GT(loaded, 30);
    EXPECT_GT(refused, 30);
}

}  // namespace draw_object_record_test
