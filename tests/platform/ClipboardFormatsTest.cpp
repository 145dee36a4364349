/*
 * Checks the conversions between clipboard blocks and plain values: DIBs to and from Pixels,
 * drop-file lists and URI lists to and from paths. Most tests write a block, read it back and
 * compare. Others build a block by hand or patch one field of a good one, to pin down forms the
 * writers are not used for and input the readers must refuse.
 */
#include "platform/desktop/ClipboardFormats.h"

#include <gtest/gtest.h>

#include <cstring>

namespace clipboard_formats_test {

using namespace vsclip;

// Words are 0xAARRGGBB, top row first. The alphas mix opaque, partial and zero, so a reader that
// dropped or forced alpha would be noticed.
Pixels Sample()
{
    Pixels p;
    p.width = 3;
    p.height = 2;
    p.words = {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF, 0x01020304, 0xFF0000FF};
    return p;
}

// Stores x with its low byte first, as DIB and drop-file headers have it. The caller makes sure
// that at + 4 is within v.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

TEST(ClipboardFormats, DibsRoundTripWithAlphaInBothHeaders)
{
    for (bool v5 : {false, true}) {
        const std::vector<uint8_t> dib = WriteDib(Sample(), v5);
        Pixels back;
        ASSERT_TRUE(ReadDib(dib.data(), dib.size(), &back)) << v5;
        EXPECT_EQ(back.width, 3);
        EXPECT_EQ(back.height, 2);
        EXPECT_EQ(back.words, Sample().words) << v5;
    }
}

TEST(ClipboardFormats, A32BitDibWithoutAnyAlphaIsOpaqueAndPalettedDibsRead)
{
    Pixels p = Sample();
    // With the alpha byte zero in the whole picture, the reader takes it as unused: 0x00102030
    // comes back as 0xFF102030.
    for (uint32_t& w : p.words) w &= 0xFFFFFF;
    std::vector<uint8_t> dib = WriteDib(p, false);
    Pixels back;
    ASSERT_TRUE(ReadDib(dib.data(), dib.size(), &back));
    EXPECT_EQ(back.words[0], 0xFF102030u);

    // 2 x 2, 1 bit, top-down, palette black and red.
    std::vector<uint8_t> mono(40 + 8 + 8, 0);
    // A 40-byte header, two 4-byte palette entries and two rows padded to 4 bytes. Palette entry 1
    // is at 44 and the rows start at 48; the negative height means the top row comes first.
    Put32(mono, 0, 40);
    Put32(mono, 4, 2);
    Put32(mono, 8, uint32_t(-2));
    mono[12] = 1;
    mono[14] = 1;
    Put32(mono, 44, 0xFF0000);
    mono[48] = 0x40;  // row 0: 0 1
    mono[52] = 0x80;  // row 1: 1 0
    ASSERT_TRUE(ReadDib(mono.data(), mono.size(), &back));
    EXPECT_EQ(back.words, (std::vector<uint32_t>{0xFF000000, 0xFFFF0000, 0xFFFF0000, 0xFF000000}));
}

TEST(ClipboardFormats, DamagedDibsAreRefused)
{
    const std::vector<uint8_t> good = WriteDib(Sample(), false);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {{"header larger than the block", 0, 4000}, {"header too small", 0, 12},
                 {"zero width", 4, 0}, {"huge height", 8, 0x7FFFFFFF}, {"odd depth", 14, 7},
                 {"compressed", 16, 1}, {"palette past the end", 32, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // The bit depth is a 16-bit field; a 4-byte write here would run into the compression
        // field at 16.
        if (c.at == 14) {
            bad[14] = uint8_t(c.value);
        } else if (std::strcmp(c.what, "palette past the end") == 0) {
            // At 8 bits, 256 palette entries need 1024 bytes, more than the whole block. This case
            // sets two fields and ignores its table value.
            bad[14] = 8;
            Put32(bad, 32, 256);
        } else {
            Put32(bad, c.at, c.value);
        }
        Pixels out;
        EXPECT_FALSE(ReadDib(bad.data(), bad.size(), &out)) << c.what;
    }
    Pixels out;
    EXPECT_FALSE(ReadDib(good.data(), good.size() - 1, &out)) << "pixels cut short";
    EXPECT_FALSE(ReadDib(good.data(), 39, &out));
}

TEST(ClipboardFormats, DropFilesRoundTripAndDamageIsRefused)
{
    const std::vector<CString> paths{CString(u"/tmp/a b.png"), CString(u"/home/x/\u00E9t\u00E9.vst")};
    std::vector<uint8_t> block = WriteDropFiles(paths);
    std::vector<CString> back;
    ASSERT_TRUE(ReadDropFiles(block.data(), block.size(), &back));
    EXPECT_EQ(back, paths);

    // Narrow names are Windows-1252.
    std::vector<uint8_t> narrow(20, 0);
    // The list starts right behind the 20-byte header. The wide flag in that header stays 0, which
    // marks the names as narrow.
    Put32(narrow, 0, 20);
    for (char c : std::string("C:\\x\xE9.png")) narrow.push_back(uint8_t(c));
    // One zero ends the name, the second ends the list.
    narrow.insert(narrow.end(), {0, 0});
    ASSERT_TRUE(ReadDropFiles(narrow.data(), narrow.size(), &back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], CString(u"C:\\x\u00E9.png"));

    EXPECT_FALSE(ReadDropFiles(block.data(), block.size() - 2, &back)) << "no closing empty name";
    std::vector<uint8_t> offsetOut = block;
    // An offset equal to the block's size points just past its last byte.
    Put32(offsetOut, 0, uint32_t(block.size()));
    EXPECT_FALSE(ReadDropFiles(offsetOut.data(), offsetOut.size(), &back));
    Put32(offsetOut, 0, 4);
    EXPECT_FALSE(ReadDropFiles(offsetOut.data(), offsetOut.size(), &back)) << "list inside the header";
    EXPECT_FALSE(ReadDropFiles(block.data(), 19, &back));
}

TEST(ClipboardFormats, UriListsCarryLocalFilesOnly)
{
    const std::vector<CString> paths{CString(u"/tmp/a b#1.png"), CString(u"/home/x/\u00E9.vst")};
    // The space and the '#' have to be escaped in a URI, where a bare '#' would start a fragment;
    // the round trip must restore both.
    const std::string list = WriteUriList(paths);
    EXPECT_EQ(ReadUriList(list), paths);
    // The comment, the http address and the blank line are skipped, and a bare line feed ends a
    // line as well as CR LF does.
    EXPECT_EQ(ReadUriList("# comment\r\nhttp://example.org/x.png\r\nfile:///tmp/y.png\n\n"),
              (std::vector<CString>{CString(u"/tmp/y.png")}));
}

}  // namespace clipboard_formats_test
