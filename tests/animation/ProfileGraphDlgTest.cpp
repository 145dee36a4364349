// The custom motion editor through its controls: the curve it opens with,
// the preset library in the user store, the preview's pass and fade, and OK.
#include "AnimationDialogFixture.h"

#include "animation/ProfileGraphDlg.h"
#include "objects/KeyFR.h"

#include <cmath>

namespace profile_graph_dlg_test {

using animtest::AnimationStoreTest;
using animtest::ClickControl;
using animtest::DialogHookScope;
using D = CProfileGraphDlg;

// Drives the real dialog from inside its modal loop. Run passes the open dialog to a hook, and the
// other helpers read and click its preset list or put curve files in place before it opens. The
// dialog is gone once Run returns, so what a test wants to know about it has to be checked or
// copied out within the hook.
class ProfileGraphDlgTest : public AnimationStoreTest {
protected:
    // Runs the dialog; the hook gets it once it is up and must end it.
    INT_PTR Run(CKeyFR* keyframe, const std::function<void(D&)>& hook)
    {
        D dialog;
        dialog.m_keyframe = keyframe;
        DialogHookScope scope([&](CDialog& d) {
            // Stops the running preview, so that it advances only when a test sends WM_TIMER
            // itself and tick counts come out exact.
            d.KillTimer(D::kPreviewTimer);
            hook(static_cast<D&>(d));
        });
        // Returns once the hook, or a button it clicked, has ended the dialog; a hook that does
        // neither leaves the test waiting here.
        return dialog.DoModal();
    }
    static std::vector<CString> Listed(D& d)
    {
        auto* list = static_cast<CListBox*>(d.GetDlgItem(D::IDC_PRESETS));
        std::vector<CString> names;
        // Names come in the order shown, so a position in the result is also the index
        // ClickListItem takes.
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            names.push_back(text);
        }
        return names;
    }
    static void ClickListItem(D& d, int index)
    {
        auto* list = static_cast<CListBox*>(d.GetDlgItem(D::IDC_PRESETS));
        CRect item;
        list->GetItemRect(index, &item);
        // A click at the item's centre goes the way a user's would, and the pump lets the dialog
        // act on it before the test goes on.
        VsTestClick(list->m_hWnd, item.CenterPoint());
        VsTestPumpMessages();
    }
    // A curve file made by the editor's own writer.
    static void WriteCurve(const CString& path, std::vector<CBlackProfile::Point> points)
    {
        CBlackProfile curve;
        curve.m_points = std::move(points);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(curve.SaveToFile(path));
    }
};

TEST_F(ProfileGraphDlgTest, OpensOnTheKeyframesCurveOnlyWhenItEasesByIt)
{
    struct Case {
        int easing;
        size_t points;
        double secondY;
    };
    // Every case has the same points and table in the keyframe, so the easing alone decides: 100
    // opens the three stored points, other values the flat two-point line at 0.5.
    const Case cases[] = {{100, 3, 0.8}, {50, 2, 0.5}, {0, 2, 0.5}};
    for (const Case& c : cases) {
        CKeyFR key;
        key.easing = c.easing;
        key.profile.AddPoint(0, 0.5);
        key.profile.AddPoint(0.4, 0.8);
        key.profile.AddPoint(1, 0.5);
        BYTE table[256];
        std::fill(std::begin(table), std::end(table), BYTE(140));
        key.profile.SetTable(table);
        Run(&key, [&](D& d) {
            EXPECT_EQ(d.m_curve.m_points.size(), c.points) << c.easing;
            EXPECT_DOUBLE_EQ(d.m_curve.m_points[1].y, c.secondY) << c.easing;
            EXPECT_FALSE(d.GetDlgItem(D::IDC_PRESET_NAME)->IsWindowVisible());
            d.EndDialog(IDCANCEL);
        });
        // Cancelling must leave the keyframe's easing as it was.
        EXPECT_EQ(key.easing, c.easing);
    }
}

TEST_F(ProfileGraphDlgTest, SavingNamesTheFileSafelyAndEnterOrEscapeSaveWithoutClosing)
{
    struct Case {
        const char16_t* typed;
        const char* how;
        const char* file;
        const char16_t* listed;
    };
    // Each row pairs a typed name with one way to confirm it. The characters /, <, | and > become
    // underscores, both in the file name and in the list.
    const Case cases[] = {
        {u"a/b", "Save", "a_b.profile", u"a_b"},
        {u"<ease|in>", "Enter", "_ease_in_.profile", u"_ease_in_"},
        {u"Bounce", "Escape", "Bounce.profile", u"Bounce"},
    };
    for (const Case& c : cases) {
        // Copied out of the hook, because the dialog no longer exists when it is checked.
        bool stillOpen = false;
        Run(nullptr, [&](D& d) {
            d.m_curve.m_points = {{0, 0.5}, {0.5, 0.9}, {1, 0.5}};
            ClickControl(d, D::IDC_SAVE_CURRENT);
            ASSERT_TRUE(d.GetDlgItem(D::IDC_PRESET_NAME)->IsWindowVisible());
            EXPECT_EQ(animtest::ControlText(d, D::IDC_PRESET_NAME), u"MyEaseFunc");
            d.SetDlgItemText(D::IDC_PRESET_NAME, c.typed);
            const std::string how = c.how;
            if (how == "Save") {
                ClickControl(d, D::IDC_SAVE_NAME);
            } else {
                // The keys are meant for the name row, so the focus goes there first. In an
                // ordinary dialog Enter and Escape mean OK and Cancel, which is why the window is
                // tested for still being open.
                d.GetDlgItem(D::IDC_PRESET_NAME)->SetFocus();
                VsTestKey(d.m_hWnd, how == "Enter" ? VK_RETURN : VK_ESCAPE);
                VsTestPumpMessages();
            }
            stillOpen = d.IsWindowVisible() != FALSE;
            EXPECT_FALSE(d.GetDlgItem(D::IDC_PRESET_NAME)->IsWindowVisible()) << c.how;
            const std::vector<CString> listed = Listed(d);
            EXPECT_NE(std::find(listed.begin(), listed.end(), CString(c.listed)), listed.end()) << c.how;
            d.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(stillOpen) << c.how;
        CBlackProfile read;
        // Reading the file back shows that the edited curve was stored, not just a file of the
        // right name.
        ASSERT_TRUE(read.LoadFromFile(UserFile(c.file))) << c.file;
        ASSERT_EQ(read.m_points.size(), 3u);
        EXPECT_DOUBLE_EQ(read.m_points[1].y, 0.9);
    }
    // An empty name saves nothing and keeps the row open.
    Run(nullptr, [&](D& d) {
        ClickControl(d, D::IDC_SAVE_CURRENT);
        d.SetDlgItemText(D::IDC_PRESET_NAME, u"");
        ClickControl(d, D::IDC_SAVE_NAME);
        EXPECT_TRUE(d.GetDlgItem(D::IDC_PRESET_NAME)->IsWindowVisible());
        ClickControl(d, D::IDC_CANCEL_NAME);
        EXPECT_FALSE(d.GetDlgItem(D::IDC_PRESET_NAME)->IsWindowVisible());
        // The three presets of the loop above are still in the user store, and the empty name has
        // added none.
        EXPECT_EQ(Listed(d).size(), 3u);
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(ProfileGraphDlgTest, APresetLoadsAndDeletingAFactoryOneHidesItButKeepsItsFile)
{
    WriteCurve(FactoryFile("Factory Ease.profile"), {{0, 0.5}, {0.3, 0.2}, {1, 0.5}});
    // The user folder has to exist before a curve can be written into it.
    VsCreateFolders(UserFile(""));
    WriteCurve(UserFile("Mine.profile"), {{0, 0.5}, {0.6, 0.7}, {1, 0.5}});
    // The length is given because the bytes include zeros, at which a plain C string would end.
    scratch.WriteFile("docs/Vistrel5/Animation/Broken.profile", std::string("\x05\x00\x00\x00\x01", 5));
    Run(nullptr, [&](D& d) {
        // Factory and user presets share one alphabetical list; the indexes clicked below refer to
        // this order.
        ASSERT_EQ(Listed(d), (std::vector<CString>{u"Broken", u"Factory Ease", u"Mine"}));
        ClickListItem(d, 1);
        ASSERT_EQ(d.m_curve.m_points.size(), 3u);
        EXPECT_DOUBLE_EQ(d.m_curve.m_points[1].y, 0.2);
        // A damaged file leaves the curve as it was.
        ClickListItem(d, 0);
        EXPECT_DOUBLE_EQ(d.m_curve.m_points[1].y, 0.2);

        // The click on the damaged file moved the selection, so the factory preset is selected
        // again before it is deleted.
        ClickListItem(d, 1);
        // Answers the first question only. The second deletion finds no No waiting and goes
        // through.
        animtest::AnsweredBoxes::Answers() = {IDNO};
        ClickControl(d, D::IDC_DELETE_SELECTED);
        EXPECT_EQ(animtest::AnsweredBoxes::Asked().back(), u"Selete preset 'Factory Ease' ?");
        EXPECT_EQ(Listed(d).size(), 3u);
        ClickControl(d, D::IDC_DELETE_SELECTED);
        EXPECT_EQ(Listed(d), (std::vector<CString>{u"Broken", u"Mine"}));
        // With the factory preset hidden, Mine has moved up from index 2 to 1.
        ClickListItem(d, 1);
        ClickControl(d, D::IDC_DELETE_SELECTED);
        EXPECT_EQ(Listed(d), (std::vector<CString>{u"Broken"}));
        d.EndDialog(IDCANCEL);
    });
    // Deleting takes a factory preset off the list and leaves its file, but removes a user
    // preset's file.
    EXPECT_TRUE(VsFileExists(FactoryFile("Factory Ease.profile")));
    EXPECT_FALSE(VsFileExists(UserFile("Mine.profile")));
}

TEST_F(ProfileGraphDlgTest, TheFiveSecondPassTakes150TicksThenFadesOutAndIn)
{
    Run(nullptr, [&](D& d) {
        ClickControl(d, D::IDC_LOOP_5S);
        EXPECT_EQ(d.m_state.loopLength, 150);
        auto tick = [&] { d.SendMessage(WM_TIMER, D::kPreviewTimer); };
        // The first pass starts at frame 0; run it to its fade-out.
        while (d.m_state.fade != 10)
            tick();
        std::vector<double> fades;
        // The body runs before the test because fade is not 0 here. It does not reach 0 between
        // fading out and fading in either, so one loop records both.
        do {
            tick();
            // Rounded to tenths, so that the values can be compared exactly with the literals
            // below.
            fades.push_back(std::round(d.m_lastFade * 10) / 10);
        } while (d.m_state.fade != 0);
        // Ten steps out and ten in; the fade-in starts in the tick the fade-out ends.
        const std::vector<double> expected = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.0,
                                              0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1.0};
        // 19 values for twenty steps, because one tick both ends the fade-out and takes the first
        // step in.
        EXPECT_EQ(fades, expected);
        int pass = 0;
        // Counts a full pass from the end of the fade-in, including the tick that starts the next
        // fade-out: 150 ticks for five seconds, or 30 a second.
        while (d.m_state.fade == 0) {
            tick();
            ++pass;
        }
        EXPECT_EQ(pass, 150);
        ClickControl(d, D::IDC_LOOP_COLOR);
        EXPECT_EQ(d.m_state.mode, kPreviewColor);
        // Choosing the colour preview also replaces the length set by the five-second button.
        EXPECT_EQ(d.m_state.loopLength, 30);
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(ProfileGraphDlgTest, OkWritesTheCurveWithEasing100EvenForTheFlatLine)
{
    CKeyFR key;
    key.easing = 3;
    Run(&key, [&](D& d) {
        // The keyframe has no curve yet, so the editor starts with the flat line, and OK must
        // store even that.
        EXPECT_EQ(d.m_curve.m_points.size(), 2u);
        // OK closes the dialog here, so the hook has no EndDialog of its own.
        ClickControl(d, IDOK);
    });
    EXPECT_EQ(key.easing, 100);
    ASSERT_TRUE(key.profile.IsSet());
    EXPECT_EQ(key.profile.GetPointCount(), 2);
    // A flat line means even motion, so the progress equals the time. The tolerance is a little
    // more than one step in 256, about 0.0039.
    for (double t : {0.0, 0.25, 0.6, 1.0})
        EXPECT_NEAR(key.profile.Evaluate(t, 0, 1), t, 0.005) << t;

    // Without a keyframe OK does nothing.
    bool open = false;
    Run(nullptr, [&](D& d) {
        ClickControl(d, IDOK);
        // Taken before EndDialog, which the hook has to call because OK left the dialog open.
        open = d.IsWindowVisible() != FALSE;
        d.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(open);
}

}  // namespace profile_graph_dlg_test
