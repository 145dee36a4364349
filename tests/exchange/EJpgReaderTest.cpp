// Reading e-JPG files: crafted files with both tag forms, empty, raw, older
// and damaged blocks, and trailers that point anywhere.

#include "exchange/ExportDlg.h"

#include "document/DocumentFixture.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

namespace e_jpg_reader_test {

using namespace doctest;

void Put32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
}

Bytes Tag(bool wide)
{
    if (!wide) return {5, 'C', 'M', 'P', 'K', 'V'};
    Bytes out = {0xFF, 0xFE, 0xFF, 5};
    for (char c : std::string("CMPKV")) out.insert(out.end(), {BYTE(c), 0});
    return out;
}

Bytes Compress(const Bytes& data)
{
    uLongf length = compressBound(data.size());
    Bytes out(length);
    compress(out.data(), &length, data.data(), data.size());
    out.resize(length);
    return out;
}

// A picture's bytes, the block and the trailer with the block's length (or `length`).
Bytes EJpg(const Bytes& block, int64_t length = -1)
{
    Bytes file = {0xFF, 0xD8, 0xFF, 0xE0, 'n', 'o', 't', ' ', 'r', 'e', 'a', 'd', 0xFF, 0xD9};
    file.insert(file.end(), block.begin(), block.end());
    for (char c : std::string("STANDALONE")) file.push_back(BYTE(c));
    Put32(file, uint32_t(length < 0 ? block.size() : uint64_t(length)));
    return file;
}

Bytes CompressedBlock(const Bytes& project, bool wide, uint32_t declared = 0)
{
    Bytes block = Tag(wide);
    const Bytes packed = Compress(project);
    Put32(block, declared ? declared : uint32_t(project.size()));
    Put32(block, uint32_t(packed.size()));
    block.insert(block.end(), packed.begin(), packed.end());
    return block;
}

class EJpgTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        CVistrelDoc source;
        source.CanvasColor = RGB(10, 20, 30);
        project = Store(source);
    }

    // The reader's answer on the file; `loaded` tells whether the project reached the document.
    int Read(const Bytes& file)
    {
        ScratchFolder folder;
        folder.WriteFile("picture.jpg", std::string(file.begin(), file.end()));
        CExportDlg dialog;
        dialog.Document = &doc;
        return dialog.ReadEJpg(folder.ChildC("picture.jpg"));
    }
    bool Loaded() const { return doc.CanvasColor == RGB(10, 20, 30); }

    Bytes project;
    CVistrelDoc doc;
};

TEST_F(EJpgTest, BothTagFormsLoadTheProject)
{
    for (bool wide : {false, true}) {
        doc.CanvasColor = 0xFFFFFF;
        EXPECT_EQ(Read(EJpg(CompressedBlock(project, wide))), 1) << wide;
        EXPECT_TRUE(Loaded()) << wide;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EJpgTest, EmptyRawAndOlderBlocks)
{
    Bytes empty = Tag(false);
    Put32(empty, 0);
    EXPECT_EQ(Read(EJpg(empty)), 1);
    EXPECT_FALSE(Loaded());

    // Raw: C = 0 and the project's bytes as they are.
    Bytes raw = Tag(true);
    Put32(raw, uint32_t(project.size()));
    Put32(raw, 0);
    raw.insert(raw.end(), project.begin(), project.end());
    EXPECT_EQ(Read(EJpg(raw)), 1);
    EXPECT_TRUE(Loaded());

    // The older layout has no C: the project follows N, and its first four
    // bytes, read as C, are above 10,000,000 (a project begins with its
    // signature), so they are taken as the project's start.
    uint32_t firstFour = 0;
    for (int i = 0; i < 4; ++i) firstFour |= uint32_t(project[size_t(i)]) << (8 * i);
    ASSERT_GT(firstFour, 10000000u);
    doc.CanvasColor = 0xFFFFFF;
    Bytes older = Tag(false);
    Put32(older, uint32_t(project.size()));
    older.insert(older.end(), project.begin(), project.end());
    EXPECT_EQ(Read(EJpg(older)), 1);
    EXPECT_TRUE(Loaded());
    // An older block whose N cannot hold the four bytes is refused.
    Bytes tiny = Tag(false);
    Put32(tiny, 3);
    tiny.insert(tiny.end(), project.begin(), project.begin() + 8);
    doc.CanvasColor = 0xFFFFFF;
    EXPECT_EQ(Read(EJpg(tiny)), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EJpgTest, DamagedFilesAreNoEJpg)
{
    struct Case {
        const char* what;
        Bytes file;
        const char16_t* message; // null: none
    };
    Bytes corrupt = {5, 'J', 'U', 'N', 'K', '!', 0, 0, 0, 0, 0, 0};
    Bytes longerPacked = CompressedBlock(project, false, uint32_t(project.size() + 1));
    Bytes shorterPacked = CompressedBlock(project, false, uint32_t(project.size() - 1));
    Bytes badStream = CompressedBlock(project, false);
    badStream[14] ^= 0x55;
    badStream[15] ^= 0x55;
    Bytes packedPastTheEnd = CompressedBlock(project, false);
    packedPastTheEnd[10] = 0xFF; // C grows by 255 × 2^16
    // A length byte other than 5 passes the quick look at the tag; read as a string it is another word.
    Bytes otherWord = {'X', 'C', 'M', 'P', 'K', 'V', 0, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {"a plain JPEG", {0xFF, 0xD8, 0xFF, 0xD9}, nullptr},
        {"an empty file", {}, nullptr},
        {"a block without the tag", EJpg(corrupt), u"Corrupted e-JPG file (2)"},
        {"a tag that reads as another word", EJpg(otherWord), nullptr},
        {"a block ending before C", EJpg(Bytes{5, 'C', 'M', 'P', 'K', 'V', 1, 0, 0, 0}), nullptr},
        {"inflates to more than N", EJpg(shorterPacked), u"Uncompression failed "},
        {"inflates to less than N", EJpg(longerPacked), u"Uncompression failed "},
        {"a damaged stream", EJpg(badStream), u"Uncompression failed "},
        {"C past the block", EJpg(packedPastTheEnd), u"Uncompression failed "},
        {"a length past the file's start", EJpg(CompressedBlock(project, false), 100000), nullptr},
        {"a length leaving no room for the tag", EJpg(Bytes{5, 'C', 'M'}, 3), nullptr},
        {"a length of 0xFFFFFFFF", EJpg(CompressedBlock(project, false), 0xFFFFFFFF), nullptr},
    };
    for (const Case& c : cases) {
        Messages().clear();
        doc.CanvasColor = 0xFFFFFF;
        EXPECT_EQ(Read(c.file), 0) << c.what;
        EXPECT_FALSE(Loaded()) << c.what;
        if (c.message) {
            ASSERT_EQ(Messages().size(), 1u) << c.what;
            EXPECT_EQ(Messages()[0], CString(c.message)) << c.what;
        } else {
            EXPECT_TRUE(Messages().empty()) << c.what;
        }
    }
}

TEST_F(EJpgTest, AFileThatCannotBeOpenedIsNamed)
{
    CExportDlg dialog;
    dialog.Document = &doc;
    EXPECT_EQ(dialog.ReadEJpg(u"/nonexistent/folder/a.jpg"), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Left(31), CString(u"Cannot Open /nonexistent/folder"));
}

TEST(EJpgCandidate, JpgAndJpegInAnyCase)
{
    for (const char16_t* name : {u"a.jpg", u"b.JPG", u"c.jpeg", u"d.JpEg", u"/x/y.Jpg"})
        EXPECT_TRUE(CExportDlg::IsEJpgCandidate(name)) << CString(name).ToUtf8();
    for (const char16_t* name : {u"a.jpe", u"b.png", u"jpg", u"c.jpg.png"})
        EXPECT_FALSE(CExportDlg::IsEJpgCandidate(name)) << CString(name).ToUtf8();
}

}  // namespace e_jpg_reader_test
