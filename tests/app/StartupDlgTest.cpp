// "Start Up Settings" driven through its controls, alone and through the
// main frame (its stored choices and the first-run question).
#include "app/StartupDlg.h"

#include "MainFrameFixture.h"
#include "MainFrameTestAccess.h"
#include "common/ScratchFolder.h"
#include "platform/desktop/StartupShortcut.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace startup_dlg_test {

// The autostart folder of a configuration folder of the test's own, so that
// tests running side by side never see each other's entry.
class PrivateConfig {
public:
    PrivateConfig()
    {
        // The value is copied into a string before setenv runs, because the pointer getenv
        // returned may no longer be valid once the environment changes.
        if (const char* saved = std::getenv("XDG_CONFIG_HOME")) {
            m_saved = saved;
            m_hadOne = true;
        }
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    }
    // Puts the variable back before m_folder is destroyed, since a destructor's body runs ahead of
    // its members' destructors. The environment belongs to the whole process, so a changed value
    // would otherwise reach later tests.
    ~PrivateConfig()
    {
        if (m_hadOne)
            setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

private:
    ScratchFolder m_folder;
    std::string m_saved;
    // Tells a variable that was set to an empty string from one that was not set at all: the first
    // is written back, the second is unset.
    bool m_hadOne = false;
};

// Asks a new CStartupShortcut each time, under the name the dialog uses, so the answer does not
// come from the dialog's own boxes or members.
bool EntryExists()
{
    return CStartupShortcut().StartupShortcutExists(CStartupDlg::kShortcutName);
}

// Sets the starting state of a test. A failed ASSERT_TRUE leaves only this helper, not the test
// that called it, and it compiles here only because the function returns void.
void SetEntry(bool present)
{
    if (present)
        ASSERT_TRUE(CStartupShortcut().CreateStartupShortcut(CStartupDlg::kShortcutName));
    else
        CStartupShortcut().RemoveStartupShortcut(CStartupDlg::kShortcutName);
}

void ClickItem(CDialog& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    ASSERT_NE(item, nullptr) << id;
    CRect r;
    // A client rectangle starts at 0,0, so its size gives the point directly: an item of 200 x 20
    // is clicked at (6, 10), one only 8 wide at x 4, its middle.
    item->GetClientRect(&r);
    // Near the left edge: a check box takes clicks on its box and text only.
    VsTestClick(item->m_hWnd, CPoint(std::min<int>(r.Width() / 2, 6), r.Height() / 2));
    // Handles what the click left in the queue, so that the caller can read the boxes and the
    // entry on its next line.
    VsTestPumpMessages();
}

// A box in the third, indeterminate state counts as not ticked.
bool Ticked(CDialog& dialog, int id)
{
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

// The id must belong to the dialog, because the item is used without a null test.
bool Enabled(CDialog& dialog, int id)
{
    return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

// What the dialog showed when it came up, then what the test's clicks did.
struct Seen {
    bool startWithWindows = false;
    bool closeToTray = false;
    bool startHidden = false;
    bool startHiddenEnabled = false;
    // Read before the clicks run, so it shows whether merely opening the dialog wrote the entry.
    bool entryWhileOpen = false;
    // Counts up with each dialog, while the other fields hold only the latest one's state.
    int opened = 0;
};

// Answers every dialog: notes what it shows, then runs the clicks.
class Answer {
public:
    // The hook keeps its own copy of the clicks but points back to this object, so an Answer has
    // to stay where it is while dialogs open. Whatever the clicks capture by reference must live
    // as long.
    explicit Answer(std::function<void(CDialog&)> clicks)
    {
        m_saved = VsSetDialogHook([this, clicks](CDialog& dialog) {
            ++seen.opened;
            // The readings come ahead of the clicks, which change these same boxes.
            seen.startWithWindows = Ticked(dialog, CStartupDlg::IDC_START_WITH_WINDOWS);
            seen.closeToTray = Ticked(dialog, CStartupDlg::IDC_CLOSE_TO_TRAY);
            seen.startHidden = Ticked(dialog, CStartupDlg::IDC_START_HIDDEN);
            seen.startHiddenEnabled = Enabled(dialog, CStartupDlg::IDC_START_HIDDEN);
            seen.entryWhileOpen = EntryExists();
            // The clicks have to end with OK or Cancel, as nothing else in the hook closes the
            // dialog.
            clicks(dialog);
        });
    }
    ~Answer() { VsSetDialogHook(m_saved); }
    Seen seen;

private:
    VsDialogHook m_saved;
};

// GoogleTest builds a new fixture for each test, so every test gets its own configuration folder,
// in place before its body starts.
class StartupDlgTest : public ::testing::Test {
protected:
    PrivateConfig config;
};

TEST_F(StartupDlgTest, TheStartBoxShowsWhetherTheEntryExistsWhateverTheSettingsSay)
{
    for (const bool present : {false, true}) {
        SetEntry(present);
        Answer answer([](CDialog& d) { ClickItem(d, IDCANCEL); });
        CStartupDlg dialog;
        // Both stored choices stay 1 in both passes and only the entry changes, so a start box
        // that follows the entry is unticked in the first pass and ticked in the second.
        dialog.m_bCloseToTray = 1;
        dialog.m_bStartHidden = 1;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(answer.seen.startWithWindows, present);
        EXPECT_TRUE(answer.seen.closeToTray);
        EXPECT_TRUE(answer.seen.startHidden);
        EXPECT_TRUE(answer.seen.startHiddenEnabled);
        EXPECT_EQ(EntryExists(), present);
    }
}

TEST_F(StartupDlgTest, StartHiddenIsEnabledOnlyWhileHideToTrayIsTicked)
{
    std::vector<bool> enabled;
    // Takes three readings around two clicks. The second click returns the tray box to its first
    // state, so OK hands back 0 for it, and the 1 of the disabled box must come through unchanged.
    Answer answer([&enabled](CDialog& d) {
        enabled.push_back(Enabled(d, CStartupDlg::IDC_START_HIDDEN));
        ClickItem(d, CStartupDlg::IDC_CLOSE_TO_TRAY);
        enabled.push_back(Enabled(d, CStartupDlg::IDC_START_HIDDEN));
        ClickItem(d, CStartupDlg::IDC_CLOSE_TO_TRAY);
        enabled.push_back(Enabled(d, CStartupDlg::IDC_START_HIDDEN));
        ClickItem(d, IDOK);
    });
    CStartupDlg dialog;
    dialog.m_bCloseToTray = 0;
    dialog.m_bStartHidden = 1; // stored 1 while disabled: kept, the start ignores it
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(dialog.m_bCloseToTray, 0);
    EXPECT_EQ(dialog.m_bStartHidden, 1);
}

TEST_F(StartupDlgTest, TheTwoChoicesTickOrClearAllThreeAndWriteOrRemoveTheEntryAtOnce)
{
    struct Case {
        int button;
        bool entryBefore;
        // One number for all three boxes and, as 1 or 0, for the entry being there or gone.
        int expected;
    };
    for (const Case& c : {Case{CStartupDlg::IDC_READY_WITH_HOTKEYS, false, 1},
                          Case{CStartupDlg::IDC_RUN_MANUALLY, true, 0}}) {
        SetEntry(c.entryBefore);
        bool entryAfterClick = c.entryBefore;
        bool hiddenEnabled = false;
        std::vector<bool> ticks;
        Answer answer([&](CDialog& d) {
            ClickItem(d, c.button);
            // Read before OK is clicked, which is what shows that the choice acts at once and does
            // not wait for the dialog to close.
            entryAfterClick = EntryExists();
            hiddenEnabled = Enabled(d, CStartupDlg::IDC_START_HIDDEN);
            for (int id : {CStartupDlg::IDC_START_WITH_WINDOWS, CStartupDlg::IDC_CLOSE_TO_TRAY,
                           CStartupDlg::IDC_START_HIDDEN})
                ticks.push_back(Ticked(d, id));
            ClickItem(d, IDOK);
        });
        CStartupDlg dialog;
        // The members start opposite to the expected result, as the entry does, so a button that
        // did nothing would fail. The first case goes from 0 to 1, the second from 1 to 0.
        dialog.m_bCloseToTray = 1 - c.expected;
        dialog.m_bStartHidden = 1 - c.expected;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(entryAfterClick, c.expected == 1) << c.button;
        EXPECT_EQ(hiddenEnabled, c.expected == 1) << c.button;
        EXPECT_EQ(ticks, std::vector<bool>(3, c.expected == 1)) << c.button;
        EXPECT_EQ(dialog.m_bStartWithWindows, c.expected);
        EXPECT_EQ(dialog.m_bCloseToTray, c.expected);
        EXPECT_EQ(dialog.m_bStartHidden, c.expected);
    }
}

TEST_F(StartupDlgTest, TheStartBoxWritesAndRemovesTheEntryAsItIsClicked)
{
    std::vector<bool> entries;
    // The box starts unticked because the folder is new, so three clicks write, remove and write
    // again. The odd count leaves an entry behind, which lets the check after Cancel notice if
    // closing took it away.
    Answer answer([&entries](CDialog& d) {
        ClickItem(d, CStartupDlg::IDC_START_WITH_WINDOWS);
        entries.push_back(EntryExists());
        ClickItem(d, CStartupDlg::IDC_START_WITH_WINDOWS);
        entries.push_back(EntryExists());
        ClickItem(d, CStartupDlg::IDC_START_WITH_WINDOWS);
        entries.push_back(EntryExists());
        ClickItem(d, IDCANCEL);
    });
    CStartupDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(entries, (std::vector<bool>{true, false, true}));
    // Cancel leaves the entry as the clicks left it.
    EXPECT_TRUE(EntryExists());
}

TEST_F(StartupDlgTest, TheHeaderIsTheSectionStripOfTheDialog)
{
    bool isHeader = false;
    Answer answer([&isHeader](CDialog& d) {
        // Looked up inside the hook, while the dialog's controls exist. IsKindOf also accepts a
        // class derived from CHeadStatic.
        isHeader = d.GetDlgItem(CStartupDlg::IDC_CURRENT_SETTINGS)->IsKindOf(RUNTIME_CLASS(CHeadStatic));
        ClickItem(d, IDCANCEL);
    });
    CStartupDlg dialog;
    dialog.DoModal();
    EXPECT_TRUE(isHeader);
}

class StartupSettingsFrameTest : public MainFrameTest {
protected:
    // The tests ask the first-run question themselves: the frame's own
    // 600 ms timer must not ask it again inside their dialogs.
    void SetUp() override
    {
        MainFrameTest::SetUp();
        Frame()->KillTimer(ID_TIMER_FIRST_RUN);
    }
    // Constructed before SetUp and destroyed after TearDown, so the private folder is in force for
    // the whole test body.
    PrivateConfig config;
    // A fallback of -1 tells a missing value from a stored 0 or 1.
    int Setting(const char16_t* name, int fallback) { return int(app.GetProfileInt(u"Settings", name, fallback)); }
};

TEST_F(StartupSettingsFrameTest, OkStoresTheTrayChoicesAndTheFrameTakesThem)
{
    Answer answer([](CDialog& d) {
        ClickItem(d, CStartupDlg::IDC_READY_WITH_HOTKEYS);
        ClickItem(d, IDOK);
    });
    // The stored value and the frame's own copy both start at 0, so each has to change for the
    // checks below to pass.
    app.WriteProfileInt(u"Settings", u"CloseTray", 0);
    MainFrameTestAccess(*Frame()).SetCloseToTray(0);
    Frame()->ShowStartupSettings();
    EXPECT_EQ(answer.seen.opened, 1);
    EXPECT_FALSE(answer.seen.closeToTray);
    EXPECT_FALSE(answer.seen.startHiddenEnabled);
    EXPECT_EQ(Setting(u"CloseTray", -1), 1);
    EXPECT_EQ(Setting(u"StartTray", -1), 1);
    EXPECT_EQ(MainFrameTestAccess(*Frame()).CloseToTray(), 1);
    EXPECT_TRUE(EntryExists());
}

TEST_F(StartupSettingsFrameTest, RunManuallyThenCancelRemovesTheEntryAndKeepsTheTraySettings)
{
    SetEntry(true);
    app.WriteProfileInt(u"Settings", u"CloseTray", 1);
    app.WriteProfileInt(u"Settings", u"StartTray", 1);
    Answer answer([](CDialog& d) {
        // Removes the entry at once but only unticks the tray boxes. Their new state would be
        // stored by OK, so after Cancel the settings must still read 1.
        ClickItem(d, CStartupDlg::IDC_RUN_MANUALLY);
        ClickItem(d, IDCANCEL);
    });
    Frame()->ShowStartupSettings();
    EXPECT_TRUE(answer.seen.startWithWindows);
    EXPECT_FALSE(EntryExists());
    EXPECT_EQ(Setting(u"CloseTray", -1), 1);
    EXPECT_EQ(Setting(u"StartTray", -1), 1);
    EXPECT_EQ(MainFrameTestAccess(*Frame()).CloseToTray(), 1);
}

// The first-run question proposes starting with the session but writes
// nothing until it is confirmed; it is asked once per user either way.
TEST_F(StartupSettingsFrameTest, TheFirstRunQuestionWritesTheEntryOnlyOnOkWithTheBoxTicked)
{
    struct Case {
        const char* name;
        std::vector<int> clicks;
        bool entry;
        // The value expected in the settings afterwards; -1 means nothing was stored.
        int closeTray;
    };
    const std::vector<Case> cases = {
        {"ok", {IDOK}, true, 1},
        {"cancel", {IDCANCEL}, false, -1},
        {"ready, cancel", {CStartupDlg::IDC_READY_WITH_HOTKEYS, IDCANCEL}, false, -1},
        {"untick, ok", {CStartupDlg::IDC_START_WITH_WINDOWS, IDOK}, false, 1},
        {"manual, ok", {CStartupDlg::IDC_RUN_MANUALLY, IDOK}, false, 0},
        {"manual, ready, ok", {CStartupDlg::IDC_RUN_MANUALLY, CStartupDlg::IDC_READY_WITH_HOTKEYS, IDOK}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEntry(false);
        // With 0 stored the question is asked again, although the case before left a 1 here.
        app.WriteProfileInt(u"Settings", u"AskStartup", 0);
        // A null value removes the key, so a number stored by the previous case cannot pass for
        // this one's result.
        app.profile.WriteProfileString(u"Settings", u"CloseTray", nullptr);
        // Starts as true, so the check below fails if no closing click was reached.
        bool entryBeforeConfirm = true;
        Answer answer([&](CDialog& d) {
            for (int id : c.clicks) {
                // Looks just before the closing click. In "ready, cancel" the Ready choice has
                // been clicked by then, yet the entry must still be absent, unlike in the dialog
                // opened from the settings.
                if (id == IDOK || id == IDCANCEL) entryBeforeConfirm = EntryExists();
                ClickItem(d, id);
            }
        });
        Frame()->AskFirstRun();
        EXPECT_EQ(answer.seen.opened, 1);
        EXPECT_TRUE(answer.seen.startWithWindows);
        EXPECT_FALSE(answer.seen.entryWhileOpen);
        EXPECT_FALSE(entryBeforeConfirm);
        EXPECT_EQ(EntryExists(), c.entry);
        EXPECT_EQ(Setting(u"AskStartup", 0), 1);
        EXPECT_EQ(Setting(u"CloseTray", -1), c.closeTray);

        // The hook is still in place, so a second dialog would raise the count to 2.
        Frame()->AskFirstRun();
        EXPECT_EQ(answer.seen.opened, 1) << "asked a second time";
    }
}

}  // namespace startup_dlg_test
