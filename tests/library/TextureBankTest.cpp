/*
 * Fills a bank of named RGB pictures from files, pasted pixels and archive records, then reads it
 * back by name, by index and as stored bytes. The tests with files share a fixture that makes a
 * scratch folder the program folder, because stored paths are also looked up beside the program.
 * Purging takes three calls in order: clear the flags, mark the names in use, delete the rest. The
 * record tests fix the layout byte by byte and expect a CArchiveException for sizes or counts that
 * do not add up.
 */
#include "library/TextureBank.h"

#include "../common/ArchiveBytes.h"
#include "../common/Throws.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"
#include "raster/GifCodec.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace texture_bank_test {

// Writes a width × height RGB picture whose pixel (x, y) is (x, y, 7) as PNG.
void WritePng(const CString& path, int width, int height)
{
    // Makes the parent folder, such as Tex, before the picture is saved; a folder that already
    // exists is no error.
    std::filesystem::create_directories(std::filesystem::path(path.ToUtf8()).parent_path());
    CISImageEx image;
    // A failed ASSERT in a helper returns from the helper only, and the calling test goes on.
    ASSERT_EQ(image.Create(UINT(width), UINT(height), 24), 0u);
    // One pointer runs through all rows, which relies on rows of width * 3 bytes without padding:
    // 9 bytes for a width of 3.
    BYTE* p = image.GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3) p[0] = BYTE(x), p[1] = BYTE(y), p[2] = 7;
    ASSERT_EQ(image.SaveFile(path, IS_TYPE_PNG), 0u);
}

// A 2 × 1 GIF: palette entry 0 red, 1 blue.
void WriteGifFile(const std::string& path)
{
    int red[256] = {255, 0}, green[256] = {}, blue[256] = {0, 255};
    const BYTE indices[2] = {0, 1};
    GifDecodeState state;
    ASSERT_EQ(WriteGif(&state, indices, path.c_str(), 2, 1, 0, -1, red, green, blue), 1);
}

// A bank item made from pixels, without any file.
void AddPasted(CTextureBank& bank, int count = 1)
{
    // One pixel in B, G, R, A order, which the bank stores as R, G, B: 3, 2, 1.
    const BYTE pixels[4] = {1, 2, 3, 255};
    for (int i = 0; i < count; ++i) ASSERT_FALSE(bank.AddPastedTexture(pixels, 1, 1).IsEmpty());
}

// The program folder is set outside the fixture's own members and would outlast it, so TearDown
// has to clear it for the tests that follow.
class TextureBankFiles : public ::testing::Test {
protected:
    void SetUp() override { VsSetProgramFolder(CString::FromUtf8(scratch.Path())); }
    void TearDown() override { VsSetProgramFolder(CString()); }

    ScratchFolder scratch;
    CTextureBank bank;
};

TEST_F(TextureBankFiles, NamesAreTheLowerCasedFileNameOrTheWholeFullPath)
{
    WritePng(scratch.ChildC("Tex/wood.jpg"), 3, 2);  // PNG bytes under a .jpg name: found by content
    int w = 0, h = 0;
    // A stored Windows path: not there as written, found in the folder of that name beside the program.
    ASSERT_TRUE(bank.AddTexture(u"C:\\Tex\\wood.jpg", &w, &h, TEXTURE_KIND_FILL, 0));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ASSERT_EQ(bank.GetCount(), 1);
    EXPECT_EQ(bank.GetItem(0)->m_name, CString(u"wood.jpg"));
    const BYTE* found = bank.FindTexture(u"Wood.JPG", &w, &h, TEXTURE_KIND_FILL);
    ASSERT_TRUE(found);
    EXPECT_EQ(found[3 * 2 + 0], 2);  // pixel (2, 0): R = x
    // Pixel index 4 is 1 * 3 + 1: row 1, column 1 of a picture 3 wide.
    EXPECT_EQ(found[3 * 4 + 1], 1);  // pixel (1, 1): G = y

    // With 1 as the last argument the key is the whole path in lower case, so the same picture
    // gets a second item under another name.
    ASSERT_TRUE(bank.AddTexture(u"C:\\Tex\\Wood.jpg", &w, &h, TEXTURE_KIND_FILL, 1));
    EXPECT_EQ(bank.GetItem(1)->m_name, CString(u"c:\\tex\\wood.jpg"));

    const CString bare = scratch.ChildC("Tex/wood.jpg");
    ASSERT_TRUE(bank.AddTexture(bare, &w, &h, nullptr, 0));
    EXPECT_EQ(bank.GetItem(2)->m_name, CString(u"wood.jpg"));
    EXPECT_EQ(CTextureBank::MakeKey(u"Plain.PNG", 0), CString(u"plain.png"));
}

TEST_F(TextureBankFiles, AFileThatCannotBeReadLeavesTheBankUnchanged)
{
    scratch.WriteFile("Textures/broken.png", "not a picture");
    // The -1 shows whether a failed call writes to the size it was given; it must not.
    int w = -1, h = -1;
    EXPECT_FALSE(bank.AddTexture(scratch.ChildC("Textures/broken.png"), &w, &h, TEXTURE_KIND_FILL, 0));
    EXPECT_FALSE(bank.AddTexture(u"C:\\Nowhere\\missing.png", &w, &h, TEXTURE_KIND_FILL, 0));
    EXPECT_FALSE(bank.AddTexture(CString(), &w, &h, TEXTURE_KIND_FILL, 0));
    EXPECT_EQ(bank.GetCount(), 0);
    EXPECT_EQ(w, -1);
}

TEST_F(TextureBankFiles, GifsAndPalettePicturesBecome24Bits)
{
    WriteGifFile(scratch.Child("a.gif"));
    WriteGifFile(scratch.Child("b.pic"));  // a GIF under another name: read at 8 bits, widened
    for (const char* name : {"a.gif", "b.pic"}) {
        int w = 0, h = 0;
        const BYTE* pixels = bank.AddTexture(scratch.ChildC(name), &w, &h, TEXTURE_KIND_FILL, 0);
        ASSERT_TRUE(pixels) << name;
        // The size is asserted first because the comparison below reads 2 * 1 * 3 = 6 bytes.
        ASSERT_EQ(w, 2);
        ASSERT_EQ(h, 1);
        const BYTE want[6] = {255, 0, 0, 0, 0, 255};
        EXPECT_EQ(std::memcmp(pixels, want, 6), 0) << name;
    }
}

TEST_F(TextureBankFiles, ProgramExtensionsAreReadAsPng)
{
    WritePng(scratch.ChildC("Textures/stone.PN1"), 2, 2);
    int w = 0, h = 0;
    EXPECT_TRUE(bank.AddTexture(scratch.ChildC("Textures/stone.PN1"), &w, &h, TEXTURE_KIND_FILL, 0));
    EXPECT_EQ(w, 2);
}

TEST(TextureBank, LookupsByNameAndKind)
{
    CTextureBank bank;
    const BYTE pixels[8] = {};
    CTextureItem* made[3] = {};
    const struct {
        const char16_t* name;
        const char16_t* kind;
    } items[] = {{u"linear.tmb", u"TR"}, {u"linear.tmb", u"TXT"}, {u"project-texture", u""}};
    // Items as a loaded project holds them, built through the record.
    CMemFile file;
    {
        // The archive stands in a scope of its own so that its destructor flushes the buffer into
        // the file before the file is rewound. Each item is name, width, height, byte count,
        // pixels, a 0, kind and -1; another -1 ends the bank.
        CArchive ar(&file, CArchive::store);
        ar << int(3);
        for (const auto& item : items) {
            ar << CString(item.name) << int(1) << int(1) << int(3);
            ar.Write(pixels, 3);
            ar << int(0) << CString(item.kind) << int(-1);
        }
        ar << int(-1);
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        bank.Serialize(ar);
    }
    ASSERT_EQ(bank.GetCount(), 3);
    for (int i = 0; i < 3; ++i) made[i] = const_cast<CTextureItem*>(bank.GetItem(i));
    // All pixels were loaded as zero, so a different first byte in each item tells which one a
    // lookup returned.
    made[0]->GetPixels()[0] = 1;
    made[1]->GetPixels()[0] = 2;
    made[2]->GetPixels()[0] = 3;

    // A null or empty kind asks for any kind and gets the first item of that name. An item without
    // a kind answers to every kind asked for here, while linear.tmb under BUM finds nothing.
    const struct {
        const char16_t* name;
        LPCTSTR kind;
        int want;  // first pixel byte of the item found, 0 none
    } cases[] = {
        {u"linear.tmb", u"TXT", 2}, {u"LINEAR.TMB", u"TR", 1}, {u"linear.tmb", nullptr, 1},
        {u"linear.tmb", u"", 1},    {u"linear.tmb", u"BUM", 0}, {u"Project-Texture", u"TXT", 3},
        {u"project-texture", u"BRS", 3}, {u"", nullptr, 0},     {u"other.tmb", nullptr, 0},
    };
    for (const auto& c : cases) {
        int w = -1, h = -1;
        const BYTE* found = bank.FindTexture(c.name, &w, &h, c.kind);
        EXPECT_EQ(found ? found[0] : 0, c.want) << CString(c.name).ToUtf8() << " " << (c.kind ? CString(c.kind).ToUtf8() : "null");
        EXPECT_EQ(w, found ? 1 : -1);
    }
    EXPECT_EQ(bank.HasTexture(u"LINEAR.tmb"), 1);
    EXPECT_EQ(bank.HasTexture(u"none"), 0);
}

TEST(TextureBank, ProjectTexturesTakeTheFirstFreeNumber)
{
    CTextureBank bank;
    // Bottom row first B, G, R, A in; top row first R, G, B out.
    const BYTE pixels[2 * 4] = {10, 20, 30, 255, 40, 50, 60, 255};
    EXPECT_EQ(bank.AddPastedTexture(pixels, 1, 2), CString(u"project-texture"));
    EXPECT_EQ(bank.AddPastedTexture(pixels, 1, 2), CString(u"project-texture 1"));
    EXPECT_EQ(bank.AddPastedTexture(pixels, 1, 2), CString(u"project-texture 2"));
    EXPECT_EQ(bank.AddPastedTexture(nullptr, 1, 2), CString());
    const CTextureItem* item = bank.GetItem(0);
    // The top row came in last as 40, 50, 60 and goes out first as 60, 50, 40.
    const BYTE want[6] = {60, 50, 40, 30, 20, 10};
    EXPECT_EQ(std::memcmp(item->GetPixels(), want, 6), 0);
    EXPECT_TRUE(item->m_kind.IsEmpty());

    // Removing "project-texture 1" frees its number for the next one.
    bank.ClearUsedFlags();
    // Any of the four names can mark an item, whatever its case. Items 0 and 2 are marked here,
    // which leaves the middle one to be deleted.
    bank.MarkUsed(u"Project-Texture", u"", u"", u"project-texture 2");
    bank.DeleteUnmarked();
    EXPECT_EQ(bank.AddPastedTexture(pixels, 1, 2), CString(u"project-texture 1"));
}

TEST(TextureBank, PurgeDeletesWhatNoObjectNamesWhateverItsKind)
{
    CTextureBank bank;
    AddPasted(bank, 4);  // project-texture, project-texture 1, 2, 3
    // New items start out marked, so without this call the purge would delete nothing.
    bank.ClearUsedFlags();
    bank.MarkUsed(u"PROJECT-TEXTURE 1", u"", u"", u"");
    bank.MarkUsed(u"", u"project-texture 3", u"", u"");
    bank.DeleteUnmarked();
    ASSERT_EQ(bank.GetCount(), 2);
    EXPECT_EQ(bank.GetItem(0)->m_name, CString(u"project-texture 1"));
    EXPECT_EQ(bank.GetItem(1)->m_name, CString(u"project-texture 3"));
    // Added since the last purge: kept until the next one.
    AddPasted(bank);
    // No flags were cleared this time: the two survivors keep their marks and the new item brings
    // its own, 2 + 1 = 3.
    bank.DeleteUnmarked();
    EXPECT_EQ(bank.GetCount(), 3);
    bank.RemoveAll();
    EXPECT_EQ(bank.GetCount(), 0);
}

TEST(TextureBank, RecordGoldenBytesAndRoundTrip)
{
    CTextureBank empty;
    EXPECT_EQ(StoredBytes(empty), (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    CTextureBank bank;
    const BYTE pixels[4] = {1, 2, 3, 255};
    ASSERT_EQ(bank.AddPastedTexture(pixels, 1, 1), CString(u"project-texture"));
    const_cast<CTextureItem*>(bank.GetItem(0))->m_kind = u"TR";
    // After the item count of 1, the bytes FF FE FF announce a UTF-16 string and 15 is its length
    // in characters, not bytes.
    Bytes want{1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 15};
    for (char c : std::string("project-texture")) want.insert(want.end(), {BYTE(c), 0});
    // In order: width 1, height 1, byte count 3, the pixel as 3, 2, 1, a zero, the kind TR as a
    // string of 2 characters, then -1 for the item and -1 for the bank.
    want.insert(want.end(), {1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 3, 2, 1, 0, 0, 0, 0, 0xFF, 0xFE, 0xFF, 2, 'T', 0, 'R',
                             0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    const Bytes stored = StoredBytes(bank);
    EXPECT_EQ(stored, want);

    CTextureBank loaded;
    AddPasted(loaded, 2);  // replaced by the load
    LoadFromBytes(loaded, stored);
    ASSERT_EQ(loaded.GetCount(), 1);
    EXPECT_EQ(loaded.GetItem(0)->m_kind, CString(u"TR"));
    EXPECT_EQ(loaded.GetItem(0)->m_used, 1);
    EXPECT_EQ(StoredBytes(loaded), stored);

    LoadFromBytes(loaded, StoredBytes(empty));
    EXPECT_EQ(loaded.GetCount(), 0);
}

TEST(TextureBank, RecordsEndingAtTheMarkerAndEmptyPictures)
{
    // One record without pixels that ends at marker -1.
    Bytes bytes{1, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    CTextureBank bank;
    // The name is in the 8-bit string form, length 1 and one byte. Width, height and byte count
    // are 0, and -1 stands where a full record has its 0 and kind, so the item ends there and the
    // kind stays empty.
    LoadFromBytes(bank, bytes);
    ASSERT_EQ(bank.GetCount(), 1);
    EXPECT_EQ(bank.GetItem(0)->m_name, CString(u"a"));
    EXPECT_TRUE(bank.GetItem(0)->m_kind.IsEmpty());
    EXPECT_EQ(bank.GetItem(0)->GetPixels(), nullptr);
}

TEST(TextureBank, HostileRecordsRaiseBeforeAllocating)
{
    // The declared byte count and the bytes really written are separate arguments, so a record can
    // promise more than it holds.
    const auto record = [](int width, int height, int byteCount, int available) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << int(1) << CString(u"x") << width << height << byteCount;
            for (int i = 0; i < available; ++i) ar << BYTE(0);
            ar << int(0) << CString() << int(-1) << int(-1);
        }
        return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    };
    // The first case declares 11 bytes where 2 * 2 * 3 is 12. In the third, 0x40000000 * 4 is
    // 2^32, which wraps to 0 in 32 bits and would then agree with the byte count of 0, so the
    // product needs a wider type or a check beforehand.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"byte count other than w x h x 3", record(2, 2, 11, 11)},
        {"byte count past the end", record(1000, 1000, 3000000, 12)},
        {"size whose product wraps", record(0x40000000, 4, 0, 0)},
        {"sizes whose product of three passes 63 bits", record(0x7FFFFFFF, 0x7FFFFFFF, 3, 3)},
        {"negative size", record(-1, -3, 3, 3)},
        {"negative byte count", record(1, 1, -3, 3)},
        {"negative item count", Bytes{0xFF, 0xFF, 0xFF, 0xFF}},
        {"item count past the end", Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CTextureBank bank;
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { LoadFromBytes(bank, c.bytes); })) << c.what;
    }
}

}  // namespace texture_bank_test
