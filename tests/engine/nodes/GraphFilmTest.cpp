// The Film Simulation node: presets found in the program's and the user's
// film folders, Hald lookups of 8 and 16 bits, the strength mix, the load
// status, and the record that finds a preset again by its file name.

#include "common/ArchiveBytes.h"
#include "common/Throws.h"
#include "engine/GraphParamItem.h"
#include "engine/nodes/GraphFilm.h"
#include "engine/nodes/NodeFolders.h"
#include "engine/nodes/NodePictures.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "tools/factory/HaldImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace graph_film_test {

using namespace torvane;
using nodetest::FillPicture;
using nodetest::ScopedNodeFolders;

// Gives each test its own preset folders and a node. The test framework builds a new fixture for
// every test, so files written by one are not listed in another.
class FilmTest : public ::testing::Test {
public:
    // Writes an image into the program's film folder and replaces a file of the same name, which
    // some tests rely on. A failed assertion here leaves only this helper, not the calling test.
    void WriteProgramPreset(const std::string& name, const factory::RgbImage& image)
    {
        std::filesystem::create_directories(folders.Program().Child("film"));
        ASSERT_TRUE(factory::WritePng(folders.Program().Child("film/" + name), image));
    }
    void WriteUserPreset(const std::string& name, const factory::RgbImage& image)
    {
        std::filesystem::create_directories(folders.UserFolder("film"));
        ASSERT_TRUE(factory::WritePng(folders.UserFolder("film") + "/" + name, image));
    }
    // Every byte value in each colour channel, in different combinations.
    static void FillAllValues(CQuickBitmap& bitmap)
    {
        // Each row runs through all 256 values in every channel. The factor 7 is odd, so x × 7
        // modulo 256 hits each value once, and the row number only shifts the green channel. Pixel
        // (1, 0) is 1, 7, 254 with alpha 1.
        bitmap.Create(256, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 256; ++x) {
                BYTE* p = bitmap.GetBits() + (y * 256 + x) * 4;
                p[0] = static_cast<BYTE>(x);
                p[1] = static_cast<BYTE>((x * 7 + y * 31) & 255);
                p[2] = static_cast<BYTE>(255 - x);
                p[3] = static_cast<BYTE>(x ^ y);
            }
    }
    CString Status() const { return film.GetParamText(CGraphFilm::kClutStatus); }

    // Declared before the node so that the folders are set up before it is constructed and outlive
    // it.
    ScopedNodeFolders folders;
    CGraphFilm film;
};

// Returns the bytes that the node writes for its extra data, for comparison or for loading into
// another node.
Bytes StoreRecord(CGraphFilm& node)
{
    CMemFile file;
    {
        // The inner block ends the archive before the buffer is read. The archive holds back bytes
        // until it is closed, so without the block the end of the record could be missing.
        CArchive ar(&file, CArchive::store);
        node.SerializeExtra(ar, 0);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// Feeds a record to the node. The bytes are taken by value because the memory file works on this
// buffer, which must stay alive and writable until loading ends. Exceptions of the archive pass
// through to the caller.
void LoadRecord(CGraphFilm& node, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    node.SerializeExtra(ar, 0);
}


TEST_F(FilmTest, IdentityHaldImagesOfEveryLevelKeepEveryPixelWithinOneUnit)
{
    CQuickBitmap in;
    FillAllValues(in);
    for (int bits : {8, 16}) {
        // Level 9 and above read the table as it is stored; below, spread.
        for (int level = 2; level <= (bits == 8 ? 9 : 8); ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", " << bits << " bits");
            // Every round overwrites the same file. A node keeps its table while the choice stays,
            // so only a new node is sure to read the new one.
            CGraphFilm node;
            WriteProgramPreset("identity_1.png", factory::MakeHald(level, bits, factory::IdentityMap));
            ASSERT_EQ(node.Process(&in), 1);
            EXPECT_EQ(node.GetLevel(), level);
            EXPECT_EQ(node.GetParamText(CGraphFilm::kClutStatus),
                      CString(bits == 16 ? u"48 bit CLUT loaded" : u"24 bit CLUT loaded"));
            const CQuickBitmap& out = *node.GetOutput();
            for (int i = 0; i < 256 * 8 * 4; ++i) {
                const int expected = in.GetBits()[i];
                const int got = out.GetBits()[i];
                // Alpha does not go through the table and must match exactly. Colours may lose one
                // unit, as table entries are rounded to the stored depth and the result becomes a
                // byte again.
                if (i % 4 == 3)
                    ASSERT_EQ(got, expected) << "alpha at " << i / 4;
                else
                    ASSERT_LE(std::abs(got - expected), 1) << "byte " << i;
            }
        }
    }
}

TEST_F(FilmTest, LevelEightHasSixtyFourEntriesAnAxisAndReachesTheTopEntryExactly)
{
    // Inverting: the lookup of a linear map is the map itself.
    WriteProgramPreset("negative_1.png", factory::MakeHald(8, 16, [](const double in[3], double out[3]) {
                           for (int c = 0; c < 3; ++c)
                               out[c] = 1 - in[c];
                       }));
    CQuickBitmap in;
    FillAllValues(in);
    ASSERT_EQ(film.Process(&in), 1);
    EXPECT_EQ(film.GetLevel() * film.GetLevel(), 64);
    const BYTE* o = film.GetOutput()->GetBits();
    // Only the first row is read. Blue is x there and becomes 255 - x, while red is 255 - x and
    // becomes x.
    for (int x = 0; x < 256; ++x) {
        EXPECT_LE(std::abs(o[x * 4] - (255 - x)), 1);
        EXPECT_LE(std::abs(o[x * 4 + 2] - x), 1);
    }
    // 255 reads entries N - 2 and N - 1 with fraction 1: the top entry, 0.
    EXPECT_EQ(o[255 * 4], 0);
    // Pixel 0 has red 255, so this reads the top entry along the other axis: 255 / 255 × 63 = 63.
    // The tolerance above would let a 1 pass, this does not.
    EXPECT_EQ(o[2], 0);
}

TEST_F(FilmTest, StrengthZeroKeepsTheInputUpToTruncationAndHundredIsThePureLookup)
{
    // The map gives all three channels the same value, so any difference between them in the
    // output would come from the input mixed in.
    WriteProgramPreset("mono_1.png", factory::MakeHald(4, 8, [](const double in[3], double out[3]) {
                           out[0] = out[1] = out[2] = (in[0] + in[1] + in[2]) / 3;
                       }));
    CQuickBitmap in;
    FillAllValues(in);
    film.SetParamValue(CGraphFilm::kStrength, 0);
    ASSERT_EQ(film.Process(&in), 1);
    for (int i = 0; i < 256 * 8 * 4; ++i) {
        if (i % 4 == 3)
            continue;
        const int c = in.GetBits()[i];
        // The expected value repeats the scaling to 0..1 and back in floating point. The product
        // can fall just below a whole number and the cast then drops one unit, so comparing with c
        // itself would be too strict.
        ASSERT_EQ(film.GetOutput()->GetBits()[i], static_cast<int>(c * 0.00392156862745098 * 255 * (1 - 0.0)));
    }
    // The same node and table are used again, so the new strength has to take effect without
    // choosing a preset.
    film.SetParamValue(CGraphFilm::kStrength, 100);
    ASSERT_EQ(film.Process(&in), 1);
    const BYTE* o = film.GetOutput()->GetBits();
    for (int x = 0; x < 256 * 8; ++x) {
        ASSERT_EQ(o[x * 4], o[x * 4 + 1]);
        ASSERT_EQ(o[x * 4], o[x * 4 + 2]);
    }
}

TEST_F(FilmTest, PresetsOfBothFoldersAreListedByLowerCasedPathWithTheirLabels)
{
    const auto tiny = factory::MakeHald(2, 8, factory::IdentityMap);
    WriteProgramPreset("word_12.png", tiny);
    // The extension counts in either case, so this file is listed. The text file and the directory
    // named like a PNG are not, which leaves three presets.
    WriteProgramPreset("Alpha_film.PNG", tiny);
    WriteProgramPreset("notes.txt", tiny);
    WriteUserPreset("mine_3.png", tiny);
    std::filesystem::create_directories(folders.Program().Child("film/folder.png"));
    film.ScanPresets();
    ASSERT_EQ(film.GetPresetPaths().size(), 3u);
    // Sorted by full path: the two folders' own paths decide which comes first.
    CString user = CString::FromUtf8(folders.UserFolder("film"));
    CString program = CString::FromUtf8(folders.Program().Path());
    // Both paths are lower-cased in place before the comparison, as the node does for its order.
    // Where the temporary folders lie depends on the machine, so the test accepts whichever order
    // follows from them.
    const bool userFirst = user.MakeLower() < program.MakeLower();
    const CString list = userFirst ? u"Mine 3|Alpha film|Word 12" : u"Alpha film|Word 12|Mine 3";
    EXPECT_EQ(film.GetParamText(CGraphFilm::kPreset), list);
    double min = 0, max = 0;
    film.GetParams().GetRange(CGraphFilm::kPreset, &min, &max);
    // The upper limit is the number of presets, one more than the last index 2. That extra value
    // stands for no preset.
    EXPECT_EQ(max, 3);
    EXPECT_EQ(CGraphFilm::PresetLabel(u"/x/word_12.png"), CString(u"Word 12"));
    // A dot at the start of the name does not begin an extension, so the name is kept whole.
    EXPECT_EQ(CGraphFilm::PresetLabel(u"/x/.hidden"), CString(u".hidden"));

    // The published list never carries this machine's presets; the panel does.
    CString saved = list;
    // The text passed in is replaced by a fixed placeholder, whatever list it held.
    film.GetParamSaveText(CGraphFilm::kPreset, &saved);
    EXPECT_EQ(saved, CString(u"<loaded on runtime>"));
    CGraphParamItem entry;
    film.SetParamValue(CGraphFilm::kPreset, 2);
    film.ExportParam(CGraphFilm::kPreset, &entry);
    EXPECT_EQ(entry.text, list);
    EXPECT_EQ(entry.value, 2);
    EXPECT_EQ(entry.max, 3);
}

TEST_F(FilmTest, LoadStatusAndPlainCopiesForFilesThatAreNoHaldImage)
{
    CQuickBitmap in;
    FillPicture(in, 31, 17);
    // Without presets the list is empty and the status stays.
    ASSERT_EQ(film.Process(&in), 1);
    EXPECT_EQ(Status(), CString(u"CLUT"));
    EXPECT_EQ(nodetest::Bytes(*film.GetOutput()), nodetest::Bytes(in));

    // Each case writes its own content to the one preset file and names the status to expect. The
    // callbacks take the fixture because they write through its folders.
    struct Case {
        const char* name;
        std::function<void(FilmTest&)> write;
        const char16_t* status;
    } cases[] = {
        {"not a PNG", [](FilmTest& t) { t.folders.Program().WriteFile("film/a_1.png", "GIF89a, not a PNG at all"); },
         u"Invalid CLUT!"},
        {"level 1", [](FilmTest& t) { t.WriteProgramPreset("a_1.png", factory::RgbImage(1, 1, 8)); },
         u"Invalid CLUT!"},
        {"not square", [](FilmTest& t) { t.WriteProgramPreset("a_1.png", factory::RgbImage(8, 27, 16)); },
         u"48 bit CLUT loaded"},
        {"no cube", [](FilmTest& t) { t.WriteProgramPreset("a_1.png", factory::RgbImage(10, 10, 8)); },
         u"24 bit CLUT loaded"},
    };
    // The node exists before its file is written, so the preset has to be found during Process.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGraphFilm node;
        c.write(*this);
        ASSERT_EQ(node.Process(&in), 1);
        EXPECT_EQ(node.GetParamText(CGraphFilm::kClutStatus), CString(c.status));
        // Level 0 means that there is no usable table. The status alone does not tell: 8 × 27
        // pixels and 10 × 10 pixels report a loaded CLUT, yet neither is a square with a side of
        // L³, and the picture is only copied.
        EXPECT_EQ(node.GetLevel(), 0);
        EXPECT_EQ(nodetest::Bytes(*node.GetOutput()), nodetest::Bytes(in));
    }
}

TEST_F(FilmTest, TheClutIsLoadedOnlyWhenTheChoiceChanges)
{
    const auto tiny = factory::MakeHald(2, 8, factory::IdentityMap);
    WriteProgramPreset("a_1.png", tiny);
    WriteProgramPreset("b_1.png", tiny);
    CQuickBitmap in;
    FillPicture(in, 9, 9);
    ASSERT_EQ(film.Process(&in), 1);
    // Replaced on disk: the held table stays until another preset is chosen.
    folders.Program().WriteFile("film/a_1.png", "damaged");
    ASSERT_EQ(film.Process(&in), 1);
    EXPECT_EQ(Status(), CString(u"24 bit CLUT loaded"));
    // Going to the other preset and back makes the node read the first file again, and only now
    // does the damage show.
    film.SetParamValue(CGraphFilm::kPreset, 1);
    ASSERT_EQ(film.Process(&in), 1);
    film.SetParamValue(CGraphFilm::kPreset, 0);
    ASSERT_EQ(film.Process(&in), 1);
    EXPECT_EQ(Status(), CString(u"Invalid CLUT!"));
    EXPECT_EQ(film.Process(nullptr), 0);
}

TEST_F(FilmTest, TheRecordFindsItsPresetByNameWhereverTheListPutsIt)
{
    const auto tiny = factory::MakeHald(2, 8, factory::IdentityMap);
    WriteProgramPreset("b_1.png", tiny);
    WriteProgramPreset("mono_1.png", tiny);
    film.ScanPresets();
    // The list is b_1, mono_1, so index 1 is the file whose name the record must hold. The index
    // itself is not stored.
    film.SetParamValue(CGraphFilm::kPreset, 1);
    const Bytes record = StoreRecord(film);
    // Golden: the framework's wide string of the file name.
    Bytes golden = {0xFF, 0xFE, 0xFF, 10};
    for (char c : std::string("mono_1.png")) {
        golden.push_back(static_cast<unsigned char>(c));
        golden.push_back(0);
    }
    EXPECT_EQ(record, golden);

    // Another machine lists more presets before it, in another case.
    WriteProgramPreset("a_1.png", tiny);
    WriteUserPreset("c_1.png", tiny);
    // The stored name is in small letters and the file now in capitals, so the search has to
    // ignore case.
    std::filesystem::rename(folders.Program().Child("film/mono_1.png"), folders.Program().Child("film/MONO_1.png"));
    CGraphFilm moved;
    // Neither a scan nor Process is called on this node, yet its list is complete once the record
    // is loaded.
    LoadRecord(moved, record);
    ASSERT_EQ(moved.GetPresetPaths().size(), 4u);
    // The program's presets in name order; the user's folder sorts by its
    // own path before or after them.
    const int index = static_cast<int>(moved.GetParamValue(CGraphFilm::kPreset));
    // Among the program's presets a_1, b_1 and MONO_1 it is index 2, and c_1 of the user moves it
    // to 3 if that folder sorts first.
    EXPECT_TRUE(index == 2 || index == 3) << index;
    EXPECT_EQ(moved.GetPresetPaths()[index].Right(10), CString(u"MONO_1.png"));

    // Where the file is gone, the first preset.
    std::filesystem::remove(folders.Program().Child("film/MONO_1.png"));
    CGraphFilm missing;
    // Starts away from 0, so the 0 expected below can only come from loading the record.
    missing.SetParamValue(CGraphFilm::kPreset, 1);
    LoadRecord(missing, record);
    EXPECT_EQ(missing.GetParamValue(CGraphFilm::kPreset), 0);

    // No preset chosen: an empty name.
    film.SetParamValue(CGraphFilm::kPreset, 2);
    EXPECT_EQ(StoreRecord(film), Bytes({0xFF, 0xFE, 0xFF, 0}));
}

TEST_F(FilmTest, DamagedRecordsAreRefused)
{
    Bytes golden = {0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0, 'c', 0};
    // Tries every shorter piece, from no bytes at all to one byte missing, so the cut falls in the
    // mark, the length and the middle of a character.
    for (size_t cut = 0; cut < golden.size(); ++cut) {
        CGraphFilm node;
        const Bytes truncated(golden.begin(), golden.begin() + cut);
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { LoadRecord(node, truncated); })) << cut;
    }
    // A length of 60000 units with six bytes left.
    CGraphFilm node;
    // A length byte of 0xFF announces a 16-bit length, low byte first: 0x60, 0xEA is 0xEA60 =
    // 60000. The node must throw rather than accept the three characters that are there.
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>(
        [&] { LoadRecord(node, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x60, 0xEA, 'a', 0, 'b', 0, 'c', 0})); }));
}

}  // namespace graph_film_test
