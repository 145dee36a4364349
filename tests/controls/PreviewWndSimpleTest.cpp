// The preview window (fit and 1:1, regions, the detail picture, the
// progress strip) and the file preview static (the project file's head and
// its messages, image files).
#include "controls/ImageStatic.h"
#include "controls/PreviewWndSimple.h"

#include "ControlHost.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace preview_wnd_simple_test {

// Pixel (x, y) from the top of a source whose every pixel tells where it is.
DWORD Marked(int x, int y)
{
    return (DWORD(x & 0xFF) << 16) | (DWORD(y & 0xFF) << 8) | 0x40;
}

void MakeMarked(CQuickBitmap& picture, int w, int h)
{
    picture.Create(w, h);
    BYTE* bits = picture.GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = bits + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            const DWORD c = Marked(x, y);
            p[0] = BYTE(c), p[1] = BYTE(c >> 8), p[2] = BYTE(c >> 16), p[3] = 255;
        }
}

DWORD PixelFromTop(const CQuickBitmap& picture, int x, int y)
{
    const BYTE* p = picture.GetBits() + (static_cast<size_t>(picture.GetHeight() - 1 - y) * picture.GetWidth() + x) * 4;
    return (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0];
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(placeholder.Create(u"", WS_CHILD, CRect(20, 10, 221, 161), &host, 1001));
        ASSERT_TRUE(preview.CreateOverControl(&host, &placeholder));
    }
    RecordingHost host{{WM_HSCROLL}};
    CStatic placeholder;
    CPreviewWndSimple preview;
};

TEST_F(PreviewTest, ASourceIsFittedWithItsAspectOrShownOneToOne)
{
    EXPECT_EQ(preview.GetDlgCtrlID(), 1234567);
    EXPECT_EQ(preview.m_maxW, 200);
    EXPECT_EQ(preview.m_maxH, 150);
    struct Case {
        int w, h;
        BOOL fit;
        CSize shown;
        double zoom;
    };
    const Case cases[] = {
        {100, 50, TRUE, CSize(200, 100), 2.0},
        {50, 100, TRUE, CSize(75, 150), 1.5},
        {800, 300, TRUE, CSize(200, 75), 0.25},
        {100, 50, FALSE, CSize(100, 50), 1.0},
    };
    for (const Case& c : cases) {
        CQuickBitmap source;
        source.Create(c.w, c.h);
        source.Fill(RGB(30, 120, 210), 255);
        preview.m_caption = u"old";
        preview.SetSource(&source, c.fit);
        EXPECT_EQ(CSize(preview.m_display.GetWidth(), preview.m_display.GetHeight()), c.shown) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(preview.m_zoom, c.zoom) << c.w << "x" << c.h;
        EXPECT_TRUE(preview.m_caption.IsEmpty());
        EXPECT_EQ(preview.m_clean.GetWidth(), c.shown.cx);
        const Shown shown = ShownPixels(preview);
        EXPECT_EQ(shown.At(shown.width / 2, shown.height / 2), 0x1E78D2u) << c.w << "x" << c.h;
        EXPECT_EQ(shown.At(0, 0), 0x101010u);  // the frame
        // Left of a picture narrower than the window: the dark ground.
        if (c.shown.cx < 190) {
            EXPECT_EQ(shown.At(3, shown.height / 2), 0x101010u);
        }
    }
}

TEST_F(PreviewTest, ARegionIsClampedToTheSourceAndNeverSmallerThanTenByTen)
{
    CQuickBitmap source;
    MakeMarked(source, 100, 80);
    preview.SetSource(&source, FALSE);
    preview.ShowRegion(-20, 75, 5, 200, 2.0);
    ASSERT_EQ(preview.m_display.GetWidth(), 10);
    ASSERT_EQ(preview.m_display.GetHeight(), 10);
    EXPECT_DOUBLE_EQ(preview.m_region[0], 0.0);
    EXPECT_DOUBLE_EQ(preview.m_region[1], 0.05);
    EXPECT_DOUBLE_EQ(preview.m_region[2], 75.0 / 80);
    EXPECT_DOUBLE_EQ(preview.m_region[3], 1.0);
    EXPECT_DOUBLE_EQ(preview.m_zoom, 2.0);
    EXPECT_EQ(PixelFromTop(preview.m_display, 0, 0), Marked(0, 75));
    EXPECT_EQ(PixelFromTop(preview.m_display, 4, 4), Marked(4, 79));
    // Widened to ten inside the source; beyond its lower edge: zero.
    EXPECT_EQ(PixelFromTop(preview.m_display, 9, 0), Marked(9, 75));
    EXPECT_EQ(PixelFromTop(preview.m_display, 0, 5), 0u);
    // And beyond its right edge.
    preview.ShowRegion(95, 0, 200, 3, 1.0);
    ASSERT_EQ(preview.m_display.GetWidth(), 10);
    EXPECT_EQ(PixelFromTop(preview.m_display, 4, 9), Marked(99, 9));
    EXPECT_EQ(PixelFromTop(preview.m_display, 5, 0), 0u);

    preview.ShowRegion(30, 20, 90, 60, 1.0);
    EXPECT_EQ(preview.m_display.GetWidth(), 60);
    EXPECT_EQ(PixelFromTop(preview.m_display, 59, 39), Marked(89, 59));
    EXPECT_EQ(PixelFromTop(preview.m_clean, 59, 39), Marked(89, 59));
}

TEST_F(PreviewTest, AClickOnlyDismissesTheDetailPicture)
{
    preview.m_notifyClicks = TRUE;
    preview.m_detail = std::make_unique<CQuickBitmap>();
    preview.m_detail->Create(400, 300);
    preview.m_detail->Fill(RGB(0, 255, 0), 255);
    VsTestMouse(preview.m_hWnd, WM_MOUSEMOVE, CPoint(0, 0));
    VsTestPumpMessages();
    // Dragged by the pointer's place: at the left edge its offset is -50.
    EXPECT_EQ(preview.m_detailOffset.x, -50);
    host.heard.clear();
    VsTestClick(preview.m_hWnd, CPoint(100, 70));
    VsTestPumpMessages();
    EXPECT_EQ(preview.m_detail, nullptr);
    EXPECT_TRUE(host.heard.empty());
    // The next click reaches the parent.
    VsTestClick(preview.m_hWnd, CPoint(100, 70));
    VsTestPumpMessages();
    ASSERT_FALSE(host.heard.empty());
    EXPECT_EQ(host.heard.back().wParam, static_cast<WPARAM>(SB_ENDSCROLL));
    EXPECT_EQ(host.heard.back().lParam, reinterpret_cast<LPARAM>(preview.m_hWnd));
}

TEST_F(PreviewTest, TheProgressStripFillsAllCellsAt100AndIsGoneAtMinusOne)
{
    auto cells = [&](DWORD colour) {
        const Shown shown = ShownPixels(preview);
        const double step = (shown.width - 10) / 50.0;
        int n = 0;
        for (int k = 0; k < 50; ++k)
            n += shown.At(5 + static_cast<int>(k * step) + 4, shown.height - 20) == colour;
        return n;
    };
    // Cells 8 pixels wide: a framed cell's inside shows the ground.
    preview.MoveWindow(0, 0, 510, 200);
    preview.SetProgress(100);
    // The blink's first phase marks the last filled cell.
    EXPECT_EQ(cells(0x526CB5), 49);
    EXPECT_EQ(cells(0x542C61), 1);
    preview.SendMessage(WM_TIMER, CPreviewWndSimple::kBlinkTimer);
    EXPECT_EQ(cells(0x526CB5), 50);
    preview.SetProgress(20);
    EXPECT_EQ(cells(0x526CB5), 10);
    preview.m_pulseAll = TRUE;
    preview.SetProgress(20);
    EXPECT_EQ(cells(0xB55151), 11);

    preview.SetProgress(-1);
    EXPECT_EQ(cells(0x526CB5) + cells(0xB55151) + cells(0x542C61), 0);
    // The running timer stops at its next tick.
    preview.SendMessage(WM_TIMER, CPreviewWndSimple::kBlinkTimer);
    EXPECT_FALSE(preview.KillTimer(CPreviewWndSimple::kBlinkTimer));
}

TEST_F(PreviewTest, AMaskIsMeasuredAndShownOverTheCheckerboardAndABufferIsFittedAtPaint)
{
    CQuickBitmap source;
    source.Create(100, 50);
    source.Fill(RGB(255, 0, 0), 255);
    preview.SetSource(&source, FALSE);
    CQuickBitmap8 mask;
    mask.Create(100, 50);
    // Rows 0..19 from the bottom hold the mask; row 20 only a trace below 11.
    for (int row = 0; row < 20; ++row)
        std::memset(mask.GetBits() + row * 100, 255, 100);
    mask.GetBits()[20 * 100 + 3] = 10;
    EXPECT_DOUBLE_EQ(preview.SetMask(&mask, TRUE), 19.0 / 50);
    EXPECT_DOUBLE_EQ(preview.SetMask(&mask, FALSE), 1.0);
    EXPECT_DOUBLE_EQ(preview.SetMask(nullptr, TRUE), 1.0);
    ASSERT_TRUE(preview.m_maskView.IsValid());
    // Opaque rows show the picture, clear ones the checkerboard's white or grey.
    // (The composite's own rounding takes 255 to 254 and 204 to 203.)
    const DWORD opaque = PixelFromTop(preview.m_maskView, 50, 45);
    EXPECT_GE(opaque >> 16, 0xFEu) << std::hex << opaque;
    EXPECT_EQ(opaque & 0xFFFF, 0u) << std::hex << opaque;
    const DWORD clear = PixelFromTop(preview.m_maskView, 50, 5);
    EXPECT_TRUE(clear == 0xFEFEFEu || clear == 0xCBCBCBu) << std::hex << clear;

    // The picture's grey as the mask of a flat colour.
    preview.ShowAsMask(RGB(0, 0, 255));
    EXPECT_EQ(PixelFromTop(preview.m_display, 10, 10), 0x0000FFu);
    EXPECT_EQ(preview.m_mask.GetBits()[0], 85);

    // A caller's top-down RGB buffer, 400 × 100, fitted to 200 × 50 when painted.
    std::vector<BYTE> rgb(400 * 100 * 3, 0);
    for (size_t i = 1; i < rgb.size(); i += 3)
        rgb[i] = 255;
    preview.SetImage(rgb.data(), 400, 100, FALSE);
    EXPECT_TRUE(preview.m_fixedSize);
    EXPECT_EQ(CSize(preview.m_fixedW, preview.m_fixedH), CSize(200, 50));
    EXPECT_EQ(preview.m_display.GetWidth(), 400);
    preview.m_mask.Create(1, 1);  // a mask of another size shows no mask view
    preview.ShowAsMask(RGB(0, 255, 0));
    EXPECT_TRUE(preview.m_maskView.IsValid());
}

// ---- the file preview ----------------------------------------------------------------

std::string Write(const std::string& name, const std::vector<BYTE>& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

template <class Fill>
std::vector<BYTE> Stored(Fill fill)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fill(ar);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

TEST(ImageStatic, AProjectFilesHeadGivesItsThumbnailOrOneOfItsMessages)
{
    ControlHost host;
    ASSERT_TRUE(host.Ok());
    CImageStatic preview;
    ASSERT_TRUE(preview.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), host.Wnd(), 1300));
    std::vector<BYTE> thumb(CImageStatic::kThumbBytes);
    for (size_t i = 0; i < thumb.size(); ++i)
        thumb[i] = static_cast<BYTE>(i * 7);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int result;
        const char16_t* message;
    };
    const Case cases[] = {
        {"saved.pnv", Stored([&](CArchive& ar) { ar << CString(u"VUREVOZ5") << 1; ar.Write(thumb.data(), UINT(thumb.size())); }), 1, u""},
        {"nopreview.pnv", Stored([](CArchive& ar) { ar << CString(u"VUREVOZ5") << 0; }), 0, u"Pentavo file\nNo Preview saved."},
        {"older.PNV", Stored([](CArchive& ar) { ar << CString(u"VUREVOZ4") << 1; }), 0, u"Pentavo file\nWithout Preview"},
        {"other.pnv", Stored([](CArchive& ar) { ar << CString(u"NOTAPROJECT") << 1; }), 0, u"Not valid file"},
        // A header string whose length runs past the end of the file.
        {"long.pnv", {0xFF, 0xFE, 0xFF, 0x50, 'V', 0, 'U', 0}, 0, u"Not valid file"},
        // A thumbnail cut short.
        {"short.pnv", Stored([](CArchive& ar) { ar << CString(u"VUREVOZ5") << 1 << 7; }), 0, u"Not valid file"},
        {"old.idr", {1, 2, 3}, 0, u"Brevanto file\nNo Preview."},
        {"notes.txt", {'h', 'e', 'l', 'l', 'o'}, 0, u"No preview\nfor this file type"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(preview.LoadPreview(CString(path)), c.result) << c.name;
        EXPECT_EQ(preview.m_message, CString(c.message)) << c.name;
        EXPECT_EQ(preview.m_dib.IsEmpty(), c.result == 0) << c.name;
        EXPECT_EQ(preview.m_imageSize, CSize(0, 0)) << c.name;
    }
    // The thumbnail: top-down R, G, B, shown stretched into the inner area.
    ASSERT_EQ(preview.LoadPreview(CString(Write("saved.pnv", cases[0].bytes))), 1);
    EXPECT_EQ(preview.m_dib.GetWidth(), 120);
    const Shown shown = ShownPixels(preview);
    EXPECT_EQ(shown.At(100, 100) != 0x8C8C8Cu, true);
    EXPECT_EQ(shown.At(3, 3), 0x8C8C8Cu);
    // A missing project file shows nothing.
    EXPECT_EQ(preview.LoadPreview(CString(::testing::TempDir() + "none.pnv")), 0);
    EXPECT_TRUE(preview.m_message.IsEmpty());
}

TEST(ImageStatic, AnImageFileShowsItsPictureAndKeepsItsSize)
{
    ControlHost host;
    ASSERT_TRUE(host.Ok());
    CImageStatic preview;
    ASSERT_TRUE(preview.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 100), host.Wnd(), 1300));
    CISImageEx image;
    ASSERT_EQ(image.Create(300, 100, 24), 0u);
    for (size_t i = 0; i < image.ByteCount(); ++i)
        image.GetBits()[i] = static_cast<BYTE>(i % 3 == 0 ? 200 : 40);
    const std::string path = ::testing::TempDir() + "wide.png";
    ASSERT_EQ(image.SaveFile(CString(path)), 0u);
    ASSERT_EQ(preview.LoadPreview(CString(path)), 1);
    EXPECT_TRUE(preview.m_message.IsEmpty());
    EXPECT_GT(preview.m_imageSize.cx, 0);
    const Shown shown = ShownPixels(preview);
    // Fitted into the inner area (106 wide) and centred: red in the middle, grey above and below.
    EXPECT_EQ(shown.At(60, 50), 0xC82828u);
    EXPECT_EQ(shown.At(60, 9), 0x8C8C8Cu);
}

}  // namespace preview_wnd_simple_test
