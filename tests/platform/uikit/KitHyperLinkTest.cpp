#include "platform/desktop/ShellOpen.h"
#include "platform/uikit/KitHyperLink.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include "platform/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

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
        chmod(folder.Child("opener").c_str(), 0755);
        CShellOpen::SetOpenerForTests(folder.ChildC("opener"));
        ASSERT_TRUE(owner.CreateEx(0, nullptr, u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
    }
    void TearDown() override { CShellOpen::SetOpenerForTests(CString()); }
    std::string Opened()
    {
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

    CShellOpen::SetOpenerForTests(folder.ChildC("no-such-opener"));
    CKitHyperLink failing;
    ASSERT_TRUE(failing.Create(nullptr, u"https://example.org/x", WS_CHILD | WS_VISIBLE, CRect(0, 20, 120, 40), &owner, 2));
    EXPECT_FALSE(failing.Open());
    EXPECT_FALSE(failing.IsVisited());
    CKitHyperLink empty;
    ASSERT_TRUE(empty.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 40, 120, 60), &owner, 3));
    EXPECT_FALSE(empty.Open());
}

}  // namespace
