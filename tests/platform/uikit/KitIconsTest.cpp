#include "common/ScratchFolder.h"
#include "platform/testsupport/DesktopLook.h"
#include "platform/uikit/KitIcons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_icons_test {

BYTE Alpha(DWORD pixel) { return static_cast<BYTE>(pixel >> 24); }

// A desktop theme of the test's own: one icon drawn in a colour none of the
// program's icons uses, and one whose left edge lies half a unit into a pixel.
class KitIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.WriteFile("testtheme/index.theme",
                         "[Icon Theme]\nName=testtheme\nDirectories=scalable/actions\n\n"
                         "[scalable/actions]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        folder.WriteFile("testtheme/scalable/actions/edit-undo.svg",
                         "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
                         "<rect width='16' height='16' fill='#ff00ff'/></svg>");
        folder.WriteFile("testtheme/scalable/actions/test-half-edge.svg",
                         "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
                         "<rect x='8' width='0.5' height='16' fill='#000000'/></svg>");
        VsTestUseIconTheme(CString::FromUtf8(folder.Path()), u"testtheme");
    }
    void TearDown() override
    {
        VsTestRestoreIconTheme();
        VsTestRestorePalette();
        for (UINT id = firstId; id < firstId + 10; ++id)
            KitRegisterCommandIcon(id, nullptr);
    }

    static constexpr UINT firstId = 61000;
    ScratchFolder folder;
};

TEST_F(KitIcons, ThemeNameFirstThenOwnSvgElseNone)
{
    struct Case {
        LPCTSTR name;
        enum { Theme, Own, None } from;
    };
    const Case cases[] = {
        {u"edit-undo", Case::Theme},       // the desktop's theme has it
        {u"edit-redo", Case::Own},         // only the program's set has it
        {u"document-open", Case::Own},
        {u"no-such-icon", Case::None},
        {u"../icons/edit-redo", Case::None},  // a name is never a path
        {u"", Case::None},
    };
    UINT id = firstId;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        KitRegisterCommandIcon(id, c.name);
        std::vector<DWORD> pixels, own;
        const BOOL drawn = KitRenderCommandIcon(id, 16, 1, pixels);
        EXPECT_EQ(KitHasCommandIcon(id), c.from != Case::None);
        ASSERT_EQ(drawn, c.from != Case::None);
        if (c.from == Case::Theme) {
            ASSERT_EQ(pixels.size(), 256u);
            EXPECT_EQ(pixels[8 * 16 + 8], 0xFFFF00FFu);
        } else if (c.from == Case::Own) {
            ASSERT_TRUE(KitRenderOwnIcon(c.name, 16, 1, own));
            EXPECT_EQ(pixels, own);
        }
        ++id;
    }
}

TEST_F(KitIcons, UnknownOrWithdrawnCommandHasNoIcon)
{
    std::vector<DWORD> pixels;
    EXPECT_FALSE(KitHasCommandIcon(firstId));
    EXPECT_FALSE(KitRenderCommandIcon(firstId, 16, 1, pixels));
    EXPECT_TRUE(KitCommandIconName(firstId).IsEmpty());

    KitRegisterCommandIcon(firstId, u"edit-redo");
    EXPECT_EQ(KitCommandIconName(firstId), CString(u"edit-redo"));
    EXPECT_TRUE(KitHasCommandIcon(firstId));
    KitRegisterCommandIcon(firstId, nullptr);
    EXPECT_FALSE(KitHasCommandIcon(firstId));
    EXPECT_TRUE(pixels.empty());
}

TEST_F(KitIcons, TwiceTheScaleIsDrawnFromTheVectorNotEnlarged)
{
    KitRegisterCommandIcon(firstId, u"test-half-edge");
    std::vector<DWORD> single, twice;
    ASSERT_TRUE(KitRenderCommandIcon(firstId, 16, 1, single));
    ASSERT_TRUE(KitRenderCommandIcon(firstId, 16, 2, twice));
    ASSERT_EQ(single.size(), 16u * 16u);
    ASSERT_EQ(twice.size(), 32u * 32u);
    // At 1x the edge half covers pixel 8; at 2x it covers pixel 16 whole and
    // leaves 17 empty, where an enlarged 1x would give two half-covered pixels.
    EXPECT_GT(Alpha(single[4 * 16 + 8]), 64);
    EXPECT_LT(Alpha(single[4 * 16 + 8]), 192);
    EXPECT_EQ(Alpha(twice[8 * 32 + 16]), 255);
    EXPECT_EQ(Alpha(twice[8 * 32 + 17]), 0);
    EXPECT_EQ(Alpha(twice[8 * 32 + 15]), 0);
}

// On a dark palette the outlines of our icons turn light, so they stay
// visible; the colours inside them stay as drawn.
TEST_F(KitIcons, OwnOutlinesTurnLightOnADarkPalette)
{
    auto lightness = [](DWORD p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
    std::vector<DWORD> onLight, onDark, bitmapOnLight, bitmapOnDark;
    VsTestUsePalette(RGB(240, 240, 240), RGB(0, 0, 0));
    ASSERT_TRUE(KitRenderOwnIcon(u"tool-text", 16, 2, onLight));
    ASSERT_TRUE(KitRenderOwnIcon(u"tool-bitmap", 16, 2, bitmapOnLight));
    VsTestUsePalette(RGB(40, 40, 40), RGB(230, 230, 230));
    ASSERT_TRUE(KitRenderOwnIcon(u"tool-text", 16, 2, onDark));
    ASSERT_TRUE(KitRenderOwnIcon(u"tool-bitmap", 16, 2, bitmapOnDark));
    VsTestRestorePalette();
    // The letter's left stem, solid outline colour at 2x.
    const DWORD stemLight = onLight[22 * 32 + 8], stemDark = onDark[22 * 32 + 8];
    EXPECT_EQ(stemLight >> 24, 255u);
    EXPECT_EQ(stemDark >> 24, 255u);
    EXPECT_LT(lightness(stemLight), 3 * 96);
    EXPECT_GT(lightness(stemDark), 3 * 160);
    // Inside the picture frame: the sky keeps its colour.
    EXPECT_EQ(bitmapOnLight[10 * 32 + 6], bitmapOnDark[10 * 32 + 6]);
}

// Every icon of the program's own set draws something at the sizes bars
// use, and its 2x pixmap is the vector drawn at the device size.
TEST_F(KitIcons, OwnSetDrawsAtEverySizeFromTheVector)
{
    const std::vector<CString> names = KitOwnIconNames();
    ASSERT_FALSE(names.empty());
    for (const CString& name : names) {
        SCOPED_TRACE(name.ToUtf8());
        for (int size : {16, 24}) {
            std::vector<DWORD> single, twice, large;
            ASSERT_TRUE(KitRenderOwnIcon(name, size, 1, single));
            ASSERT_TRUE(KitRenderOwnIcon(name, size, 2, twice));
            ASSERT_TRUE(KitRenderOwnIcon(name, size * 2, 1, large));
            // Something a person sees: at least a sixteenth of the square
            // mostly covered.
            int covered = 0;
            for (DWORD p : single)
                covered += Alpha(p) >= 128;
            EXPECT_GE(covered, size * size / 16) << "at " << size;
            EXPECT_EQ(twice, large) << "at " << size;
        }
    }
}

}  // namespace kit_icons_test
