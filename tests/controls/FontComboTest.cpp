// The font combo over a made-up font table: the listing limit, the block of
// recent fonts and its order from one opening to the next, and a typed name
// that is no font.

#include "controls/FontCombo.h"

#include "ControlHost.h"
#include "platform/framework/Profile.h"

#include <gtest/gtest.h>

#include <vector>

namespace font_combo_test {

// Replaces the shared font table with fourteen made-up faces and opens real combos over it, so
// that the lists don't depend on the fonts of the machine. The combo takes its listing limit and
// recent fonts from the profile when it is created, so a test writes the settings first and calls
// Open afterwards. The table and the profile are shared by the whole process and are therefore
// reset around each test. The two-digit numbers make alphabetical order the same as numerical
// order.
CString Face(int i)
{
    CString face;
    face.Format(u"Face %02d", i);
    return face;
}

class FontComboTest : public ::testing::Test {
protected:
    // More than the 11 faces that the low limit lists, so the limit has something to cut off.
    static constexpr int kFaces = 14;
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        auto& table = CFontCombo::Fonts();
        // Emptied first, so that faces already read from the screen don't mix with the made-up
        // ones.
        table.clear();
        for (int i = 0; i < kFaces; ++i) {
            table[Face(i)] = std::make_unique<CFontObj>();
            table[Face(i)]->m_type = 1;
        }
        CProfile& profile = AfxGetAppProfile();
        for (int i = 0; i < CFontCombo::kRecentMax; ++i) profile.WriteProfileString(u"Font", Key(i), u"");
        // Far above 14, so the limit plays no part unless a test lowers it.
        profile.WriteProfileInt(u"Settings", u"maxFont", 1000);
    }
    // The next test's font lists read the screen's faces again, all of them.
    void TearDown() override
    {
        CFontCombo::Fonts().clear();
        // A null key removes the whole section, whereas the null value below removes just the one
        // entry and leaves the rest of "Settings" alone.
        AfxGetAppProfile().WriteProfileString(u"Font", nullptr, nullptr);
        AfxGetAppProfile().WriteProfileString(u"Settings", u"maxFont", nullptr);
    }
    static CString Key(int i)
    {
        CString key;
        key.Format(u"MRU%d", i);
        return key;
    }
    std::unique_ptr<CFontCombo> Open(DWORD kind = CBS_DROPDOWNLIST)
    {
        auto combo = std::make_unique<CFontCombo>();
        EXPECT_TRUE(combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | kind | CBS_OWNERDRAWFIXED |
                                      CBS_SORT | CBS_HASSTRINGS,
                                  CRect(10, 10, 200, 200), host.Wnd(), 1079));
        return combo;
    }
    // The recent fonts are the first RecentCount() entries of the list, ahead of the sorted faces,
    // even though the combo has CBS_SORT.
    static std::vector<CString> Block(const CFontCombo& combo)
    {
        std::vector<CString> block;
        for (int i = 0; i < combo.RecentCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            block.push_back(text);
        }
        return block;
    }
    ControlHost host;
};

TEST_F(FontComboTest, WithoutRecentFontsEveryListedFaceIsSortedAndMaxFontListsOneMore)
{
    struct Case {
        int maxFont;
        int listed;
    };
    // The limit lets one more through than it says: 10 lists 11 faces, while 1000 lists all 14.
    for (const Case& c : {Case{1000, kFaces}, Case{10, 11}}) {
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"maxFont", c.maxFont);
        auto combo = Open();
        EXPECT_EQ(combo->GetCount(), c.listed) << c.maxFont;
        EXPECT_EQ(combo->RecentCount(), 0);
        CString first;
        combo->GetLBText(0, first);
        EXPECT_EQ(first, Face(0));
        // The next round creates its combo with the same id in the same host, so this window goes
        // first.
        combo->DestroyWindow();
    }
}

TEST_F(FontComboTest, ASeventhFontPushesOutTheOldestAndAFontChosenAgainMovesToTheTop)
{
    auto combo = Open();
    // Seven fonts for six places: Face 00, the first one added, drops out and loses its m_inRecent
    // mark.
    for (int i = 0; i < 7; ++i) combo->AddRecent(Face(i));
    EXPECT_EQ(Block(*combo), (std::vector<CString>{Face(6), Face(5), Face(4), Face(3), Face(2), Face(1)}));
    EXPECT_FALSE(CFontCombo::Fonts()[Face(0)]->m_inRecent);
    EXPECT_TRUE(CFontCombo::Fonts()[Face(1)]->m_inRecent);
    // A recent font is listed twice, in the block and in its sorted place: 14 + 6 = 20 entries.
    EXPECT_EQ(combo->GetCount(), kFaces + 6);

    // Already in the block, so it moves to the top, the others keep their order and the count
    // stays at six.
    combo->AddRecent(Face(3));
    EXPECT_EQ(Block(*combo), (std::vector<CString>{Face(3), Face(6), Face(5), Face(4), Face(2), Face(1)}));
    // A name missing from the font table is ignored, so it neither joins the block nor pushes a
    // font out.
    combo->AddRecent(u"Not A Font");
    EXPECT_EQ(combo->RecentCount(), 6);
}

TEST_F(FontComboTest, TheRecentBlockComesBackInItsOrderAndStaleEntriesAreCleared)
{
    // Just the last slot is filled, with the five before it left blank, so reading has to skip
    // gaps.
    AfxGetAppProfile().WriteProfileString(u"Font", u"MRU5", u"Face 13");
    {
        auto combo = Open();
        // The stale entry was read back as the newest one.
        EXPECT_EQ(Block(*combo), std::vector<CString>{Face(13)});
        // Starting from 13, the block becomes 2 13, then 7 2 13, then 9 7 2 13; the second 7 moves
        // up to give 7 9 2 13.
        for (int i : {2, 7, 9, 7}) combo->AddRecent(Face(i));
        combo->DestroyWindow();
    }
    const std::vector<CString> expected{Face(7), Face(9), Face(2), Face(13)};
    // Four fonts take MRU0 to MRU3. The old MRU5 entry has to be blanked, or Face 13 would be
    // stored twice; the default "x" would give away a missing key.
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Font", u"MRU4", u"x"), CString());
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Font", u"MRU5", u"x"), CString());
    // The marks live in the shared table and outlast the combo. Clearing them imitates a fresh
    // start, where the profile alone can rebuild the block.
    for (auto& [face, font] : CFontCombo::Fonts()) font->m_inRecent = FALSE;
    auto again = Open();
    EXPECT_EQ(Block(*again), expected);
}

TEST_F(FontComboTest, ATypedNameThatIsNoFontGivesWayToTheTextBeforeIt)
{
    // A plain drop-down has an edit field to type in, which the default list kind lacks.
    auto combo = Open(CBS_DROPDOWN);
    combo->SetCurSel(combo->FindStringExact(-1, Face(4)));
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(220, 10, 300, 30), host.Wnd(), 1080));
    // Taking the focus is what stores the current text in m_lastGood, so it must come after the
    // selection.
    combo->SetFocus();
    VsTestPumpMessages();
    EXPECT_EQ(combo->m_lastGood, Face(4));
    combo->SetWindowText(u"");
    VsTestType(combo->m_hWnd, u"Nonsense");
    VsTestPumpMessages();
    // Moving the focus away makes the combo check the typed name and put Face 04 back.
    other.SetFocus();
    VsTestPumpMessages();
    CString text;
    combo->GetWindowText(text);
    EXPECT_EQ(text, Face(4));
}

}  // namespace font_combo_test
