/*
 * Exercises the clipboard calls as a program would use them: data is put in one format and asked
 * for in the same or another, which the clipboard then has to convert. Put opens and closes the
 * clipboard itself, so it must be called while the clipboard is closed; the reads need it opened
 * again. The blocks obtained are copied at once and, for pictures and files, decoded with the
 * vsclip readers. Only handles the clipboard refuses remain the test's to free.
 */
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/gdi/GdiApi.h"

#include "platform/ClipboardBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace clipboard_test {

// Copies the bytes while the block is locked, so the result stays valid after the clipboard is
// closed or emptied. The block itself is not freed, as it belongs to the clipboard.
std::vector<uint8_t> BlockContents(HGLOBAL block)
{
    const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> bytes(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

void Put(UINT format, const void* data, size_t size) { PutOnClipboard(format, data, size); }

TEST(Clipboard, TextCrossesBetweenWideAndWindows1252)
{
    const char16_t wide[] = u"caf\u00E9 \u20AC";
    // sizeof counts the closing zero too; the comparisons below read the returned text up to that
    // zero.
    Put(CF_UNICODETEXT, wide, sizeof(wide));
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "already open";
    const std::vector<uint8_t> narrow = BlockContents(GetClipboardData(CF_TEXT));
    // In Windows-1252 the accented e is 0xE9 and the euro sign is 0x80.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(narrow.data())), "caf\xE9 \x80");
    const std::vector<uint8_t> back = BlockContents(GetClipboardData(CF_UNICODETEXT));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(back.data())), std::u16string(wide));
    // Text has no conversion to a file list, so the request yields null.
    EXPECT_EQ(GetClipboardData(CF_HDROP), nullptr);
    ASSERT_TRUE(CloseClipboard());
    // A second close fails because the clipboard is no longer open.
    EXPECT_FALSE(CloseClipboard());
}

TEST(Clipboard, PicturesKeepAlphaAcrossDibDibV5AndPng)
{
    vsclip::Pixels p;
    p.width = 2;
    p.height = 2;
    p.words = {0xFF112233, 0x80445566, 0x00000000, 0xFFABCDEF};
    const std::vector<uint8_t> dib = vsclip::WriteDib(p, true);
    Put(CF_DIBV5, dib.data(), dib.size());
    const UINT png = RegisterClipboardFormat(u"PNG");
    // Format names are compared without regard to case, so both spellings give one id.
    EXPECT_EQ(RegisterClipboardFormat(u"png"), png);
    ASSERT_TRUE(IsClipboardFormatAvailable(png));

    ASSERT_TRUE(OpenClipboard(nullptr));
    // The data was put as CF_DIBV5; the plain CF_DIB made from it must carry the same four alphas.
    for (UINT format : {CF_DIB, CF_DIBV5}) {
        const std::vector<uint8_t> got = BlockContents(GetClipboardData(format));
        vsclip::Pixels back;
        ASSERT_TRUE(vsclip::ReadDib(got.data(), got.size(), &back));
        EXPECT_EQ(back.words, p.words) << format;
    }
    const std::vector<uint8_t> pngBytes = BlockContents(GetClipboardData(png));
    // The PNG signature alone is 8 bytes, so a real picture must be longer.
    ASSERT_GT(pngBytes.size(), 8u);
    EXPECT_EQ(std::memcmp(pngBytes.data(), "\x89PNG", 4), 0);
    ASSERT_TRUE(CloseClipboard());

    // A damaged DIB is refused and leaves the caller its block.
    std::vector<uint8_t> damaged = dib;
    // 60 bytes end inside the version 5 header, which is 124 bytes long.
    damaged.resize(60);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL block = MakeTestBlock(damaged.data(), damaged.size());
    EXPECT_EQ(SetClipboardData(CF_DIB, block), nullptr);
    // Ownership passes to the clipboard only when SetClipboardData succeeds; after a refusal the
    // caller frees the block.
    GlobalFree(block);
    ASSERT_TRUE(CloseClipboard());
}

TEST(Clipboard, FilesAndOurOwnFormatsRoundTrip)
{
    const std::vector<uint8_t> drop = vsclip::WriteDropFiles({CString(u"/tmp/one.png"), CString(u"/tmp/tw o.vst")});
    Put(CF_HDROP, drop.data(), drop.size());
    ASSERT_TRUE(OpenClipboard(nullptr));
    const std::vector<uint8_t> got = BlockContents(GetClipboardData(CF_HDROP));
    std::vector<CString> paths;
    ASSERT_TRUE(vsclip::ReadDropFiles(got.data(), got.size(), &paths));
    EXPECT_EQ(paths, (std::vector<CString>{CString(u"/tmp/one.png"), CString(u"/tmp/tw o.vst")}));
    ASSERT_TRUE(CloseClipboard());

    const UINT line = RegisterClipboardFormat(u"KORVELLINE");
    // The MIME type is a fixed prefix followed by the format's name in lower case.
    EXPECT_EQ(CClipboard::MimeTypeOf(line), CString(u"application/x-vistrel-korvelline"));
    // The zero inside the record shows that private data travels by its size and does not end at a
    // zero byte.
    const uint8_t record[] = {1, 2, 3, 0, 5};
    Put(line, record, sizeof(record));
    // Put empties the clipboard first, so the file list from above is gone.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockContents(GetClipboardData(line)), std::vector<uint8_t>(record, record + sizeof(record)));
    // An id in the range of registered formats under which nothing was put gives null.
    EXPECT_EQ(GetClipboardData(0xC000 + 999), nullptr);
    ASSERT_TRUE(CloseClipboard());
}



TEST(Clipboard, DeviceBitmapsTravelAsOpaquePictures)
{
    // A 2 x 2 device bitmap, top row first: red, green / blue, white.
    const uint32_t words[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    // A negative height makes the rows run from the top, matching the order of words.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    std::memcpy(bits, words, sizeof words);
    // A CF_BITMAP handle is a bitmap and not a memory block, so Put cannot be used here.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_NE(SetClipboardData(CF_BITMAP, bitmap), nullptr);  // the clipboard owns it now
    ASSERT_TRUE(CloseClipboard());

    ASSERT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(OpenClipboard(nullptr));
    vsclip::Pixels dib;
    const std::vector<uint8_t> block = BlockContents(GetClipboardData(CF_DIB));
    ASSERT_TRUE(vsclip::ReadDib(block.data(), block.size(), &dib));
    // The words went in with a zero top byte and come out with alpha 0xFF: 0x00FF0000 becomes
    // 0xFFFF0000.
    EXPECT_EQ(dib.words, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
    HBITMAP back = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(back, nullptr);
    uint32_t read[4] = {};
    HDC screen = GetDC(nullptr);
    // Reusing info asks for the same layout, 32 bits and top row first; the result is the number
    // of rows copied.
    EXPECT_EQ(GetDIBits(screen, back, 0, 2, read, &info, DIB_RGB_COLORS), 2);
    ReleaseDC(nullptr, screen);
    // The top byte of a device bitmap carries no colour, so it is masked off.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read[i] & 0xFFFFFF, words[i]) << i;
    ASSERT_TRUE(CloseClipboard());
}

TEST(ClipboardFormats, TheDocumentsVersion5HeaderKeepsAlphaWithPlainRgb)
{
    // Room for the header and one row of two 4-byte pixels.
    std::vector<uint8_t> dib(vsclip::kDibV5HeaderBytes + 8);
    vsclip::WriteDibV5Header(dib.data(), 2, 1);
    const uint8_t pixels[8] = {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x00};  // B, G, R, A
    std::memcpy(dib.data() + vsclip::kDibV5HeaderBytes, pixels, sizeof pixels);
    vsclip::Pixels back;
    ASSERT_TRUE(vsclip::ReadDib(dib.data(), dib.size(), &back));
    // Bytes 10 20 30 80 form the word 0x80302010. The second pixel's alpha of 0 must stay 0 beside
    // the first one's 0x80.
    EXPECT_EQ(back.words, (std::vector<uint32_t>{0x80302010, 0x00605040}));
}

}  // namespace clipboard_test
