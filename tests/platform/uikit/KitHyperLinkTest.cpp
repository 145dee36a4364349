/*
 * Checks that a hyperlink control hands its target to the desktop's opener and shows its visited
 * state. The opener is replaced by a small script that writes its arguments to a file, so a test
 * follows a link by opening it and then reading that file through Opened. Since the script is a
 * separate process, the result arrives some time after the click. The drawing test compares the
 * pixels on screen with the link colours of a fixed palette.
 */
#include "platform/desktop/ShellOpen.h"
#include "platform/uikit/KitHyperLink.h"
#include "platform/testsupport/DesktopLook.h"
#include "platform/testsupport/TestInput.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/WindowImage.h"
#include "platform/windowing/Windowing.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kit_hyper_link_test {

// Stands in for the desktop's opener: writes its arguments, one a line.
const char* const kOpener =
    "#!/bin/sh\n"
    "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
    "mv \"$0.tmp\" \"$0.out\"\n";

class KitHyperLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.WriteFile("opener", kOpener);
        // The script is started as a program, so it needs execute permission.
        chmod(folder.Child("opener").c_str(), 0755);
        CShellOpen::SetOpenerForTests(folder.ChildC("opener"));
        ASSERT_TRUE(owner.CreateEx(0, nullptr, u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
    }
    void TearDown() override
    {
        // Palette and opener outlast the test, so both are put back.
        VsTestRestorePalette();
        CShellOpen::SetOpenerForTests(CString());
    }
    std::string Opened()
    {
        // Polls every 10 ms for up to 5 seconds. The script renames its finished file into place,
        // so a non-empty read is complete; on timeout the empty result fails the caller's
        // comparison.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            const std::string text = folder.ReadFile("opener.out");
            if (!text.empty())
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    }
    ScratchFolder folder;
    CWnd owner;
};

TEST_F(KitHyperLink, AClickOpensTheTargetThroughTheShellOpenService)
{
    CKitHyperLink link;
    ASSERT_TRUE(link.Create(nullptr, u"Effect editor", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &owner, 1268));
    link.SetURL(u"https://example.org/editor");
    EXPECT_EQ(link.GetURL(), u"https://example.org/editor");
    VsTestClick(link.m_hWnd, CPoint(5, 5));
    VsTestPumpMessages();
    // The script ends each argument with a newline, so this exact text also proves that a single
    // argument was passed.
    EXPECT_EQ(Opened(), "https://example.org/editor\n");
    EXPECT_TRUE(link.IsVisited());
}

TEST_F(KitHyperLink, WithoutATargetTheTextIsOneAndAFailedOpenLeavesItUnvisited)
{
    CKitHyperLink plain;
    ASSERT_TRUE(plain.Create(nullptr, u"https://example.org/text", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &owner, 1));
    EXPECT_EQ(plain.GetURL(), u"https://example.org/text");
    EXPECT_TRUE(plain.Open());
    EXPECT_EQ(Opened(), "https://example.org/text\n");

    // From here on no opener can be started, so the working link above had to come first.
    CShellOpen::SetOpenerForTests(folder.ChildC("no-such-opener"));
    CKitHyperLink failing;
    ASSERT_TRUE(failing.Create(nullptr, u"https://example.org/x", WS_CHILD | WS_VISIBLE, CRect(0, 20, 120, 40), &owner, 2));
    EXPECT_FALSE(failing.Open());
    EXPECT_FALSE(failing.IsVisited());
    CKitHyperLink empty;
    ASSERT_TRUE(empty.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 40, 120, 60), &owner, 3));
    EXPECT_FALSE(empty.Open());
}

TEST_F(KitHyperLink, ItIsDrawnInTheDesktopsLinkColourAndItsVisitedColourAfterAnOpen)
{
    // Fixes the two link colours, so the distances below do not depend on the desktop's settings.
    VsTestUseDarkPalette();
    CKitHyperLink link;
    ASSERT_TRUE(link.Create(nullptr, u"Effect editor", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &owner, 1268));
    link.SetURL(u"https://example.org/editor");
    // How near the text's nearest pixel comes to a colour (squared distance):
    // text is drawn smoothed, but the middle of a stroke takes its colour.
    const auto closest = [&link](COLORREF c) {
        // Repaints at once, so the grabbed image shows the link's present state.
        link.Invalidate();
        link.UpdateWindow();
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(VsGrabWindowImage(link.m_hWnd, pixels, width, height));
        // The largest distance possible, 195075, so any pixel can improve on it.
        int best = 3 * 255 * 255;
        for (DWORD p : pixels) {
            // A grabbed pixel has red in its high byte, a COLORREF in its lowest, so the channels
            // are taken apart before comparing.
            const int r = int(p >> 16 & 0xFF) - GetRValue(c), g = int(p >> 8 & 0xFF) - GetGValue(c),
                      b = int(p & 0xFF) - GetBValue(c);
            best = std::min(best, r * r + g * g + b * b);
        }
        return best;
    };
    const KitPalette& palette = CKitPaintManager::Palette();
    ASSERT_EQ(palette.link, RGB(110, 175, 255));
    ASSERT_EQ(palette.linkVisited, RGB(200, 150, 255));
    // 12 allows each channel to be off by 2 (3 × 2²), while over 400 means more than 20 in a
    // single channel. The two colours lie 90² + 25² = 8725 apart, so one stroke cannot pass for
    // both.
    EXPECT_LE(closest(palette.link), 12);
    EXPECT_GT(closest(palette.linkVisited), 400);
    EXPECT_TRUE(link.Open());
    EXPECT_LE(closest(palette.linkVisited), 12);
    EXPECT_GT(closest(palette.link), 400);
}

}  // namespace kit_hyper_link_test
