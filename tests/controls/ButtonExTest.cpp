// The bitmap button's pictures, groups, double clicks and tooltip, and the
// folder picker's answers, through the toolkit's own clicks and the folder
// dialog's hook.
#include "controls/ButtonEx.h"
#include "controls/ButtonExArtwork.h"
#include "controls/ControlResourceServices.h"
#include "controls/DirDialog.h"

#include "ControlHost.h"
#include "controls/MiddleServices.h"
#include "tests/controls/MiddleServicesDouble.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace button_ex_test {

// The registered picture's pixels, 0x00RRGGBB, top row first.
std::vector<DWORD> Artwork(UINT id)
{
    // Registering comes before the lookup, and it runs on every call, so a test need not care
    // whether the pictures are registered yet.
    RegisterButtonExArtwork();
    const VsBitmapResource* bitmap = VsFindBitmap(id);
    EXPECT_NE(bitmap, nullptr) << id;
    // An unknown id fails the check above and gives an empty picture, so the test carries on
    // without reading through null.
    return bitmap ? bitmap->pixels : std::vector<DWORD>{};
}

class ButtonExTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Ok()); }
    // Creates the button at 40 × 30, a size that none of the bitmaps used here has, so a later
    // client size must come from LoadBitmaps.
    void Make(CButtonEx& button, UINT id, int x)
    {
        ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(x, 10, x + 40, 40), &host, id));
    }
    RecordingHost host{{WM_COMMAND}};
};

// Three buttons form a group by value: a button shows its pressed picture when the selection
// equals its own group value, and its normal one otherwise.
TEST_F(ButtonExTest, TheButtonTakesItsBitmapsSizeAndAGroupShowsExactlyOnePressedBitmap)
{
    struct Alignment {
        UINT normal, pressed;
    };
    const Alignment alignments[] = {{IDB_ALIGN_LEFT, IDB_ALIGN_LEFT_PRESSED},
                                    {IDB_ALIGN_CENTER, IDB_ALIGN_CENTER_PRESSED},
                                    {IDB_ALIGN_RIGHT, IDB_ALIGN_RIGHT_PRESSED}};
    CButtonEx buttons[3];
    for (int i = 0; i < 3; ++i) {
        Make(buttons[i], 1149 + i, 10 + 30 * i);
        ASSERT_TRUE(buttons[i].LoadBitmaps(alignments[i].normal, alignments[i].pressed, 0));
        buttons[i].SetGroupValue(i);
        CRect client;
        buttons[i].GetClientRect(&client);
        // The button was created at 40 × 30 and has shrunk to its bitmap.
        EXPECT_EQ(client.Size(), CSize(22, 22));
    }
    // The selection is given to all three buttons in turn, and the pictures are looked at only
    // after that, since the button selected before must also go back to normal.
    for (int selection : {0, 1, 2}) {
        for (CButtonEx& b : buttons)
            b.SetGroupSelection(selection);
        int pressedShown = 0;
        for (int i = 0; i < 3; ++i) {
            const Shown shown = ShownPixels(buttons[i]);
            const bool pressed = shown.pixels == Artwork(alignments[i].pressed);
            const bool normal = shown.pixels == Artwork(alignments[i].normal);
            // Exactly one of the two comparisons may hold. This also catches a button that shows
            // neither picture, or a pair of pictures that are the same.
            EXPECT_TRUE(pressed != normal) << selection << " " << i;
            EXPECT_EQ(pressed, i == selection) << selection << " " << i;
            pressedShown += pressed;
        }
        EXPECT_EQ(pressedShown, 1);
    }
}

TEST_F(ButtonExTest, ADisabledButtonShowsItsDisabledBitmapOrElseItsNormalOne)
{
    CButtonEx reset, bold;
    Make(reset, 1048, 10);
    Make(bold, 1147, 60);
    // The names are passed along as well, but no resources that know them are installed in this
    // test, so the button's own pictures are expected.
    ASSERT_TRUE(reset.LoadBitmaps(IDB_RESET_SIZE, IDB_RESET_SIZE_PRESSED, IDB_RESET_SIZE_DISABLED, u"X", u"XP", u"XD"));
    ASSERT_TRUE(bold.LoadBitmaps(IDB_BOLD, IDB_BOLD_PRESSED, 0));
    EXPECT_EQ(ShownPixels(reset).pixels, Artwork(IDB_RESET_SIZE));
    reset.EnableWindow(FALSE);
    bold.EnableWindow(FALSE);
    EXPECT_EQ(ShownPixels(reset).pixels, Artwork(IDB_RESET_SIZE_DISABLED));
    // This button was given 0 for its disabled bitmap, so it goes on showing the normal one.
    EXPECT_EQ(ShownPixels(bold).pixels, Artwork(IDB_BOLD));
    // The disabled pictures differ from the others, so the test above tells them apart.
    EXPECT_NE(Artwork(IDB_RESET_SIZE_DISABLED), Artwork(IDB_RESET_SIZE));
}

// Resources whose hook gives a 30 × 16 bitmap for the name "X".
class ExternalBitmaps : public IControlResourceServices {
public:
    // Puts itself in place of the current resources and remembers them. The destructor puts them
    // back, so the change lasts as long as the object. A copy would put them back a second time,
    // which is why copying is ruled out.
    ExternalBitmaps() : m_previous(SwapMiddleService(&MiddleServices::controlResources, this)) {}
    ~ExternalBitmaps() override { SwapMiddleService(&MiddleServices::controlResources, m_previous); }
    ExternalBitmaps(const ExternalBitmaps&) = delete;
    ExternalBitmaps& operator=(const ExternalBitmaps&) = delete;
    FontTable& SharedFontTable() override { return m_fonts; }
    HBITMAP LoadExternalBitmap(const CString& name) const override
    {
        asked.push_back(name);
        // Other names get null, which sends the button back to its own bitmap for that picture.
        return name == u"X" ? CreateBitmap(30, 16, 1, 32, nullptr) : nullptr;
    }
    // The names in the order they were asked for. It is mutable because the lookup is a const
    // method.
    mutable std::vector<CString> asked;

private:
    FontTable m_fonts;
    IControlResourceServices* m_previous;
};

TEST_F(ButtonExTest, TheApplicationsBitmapByNameComesBeforeTheButtonsOwn)
{
    // Has to exist before LoadBitmaps runs, as the lookup by name happens there. Declared ahead of
    // the buttons, it also outlives them.
    ExternalBitmaps resources;
    CButtonEx named, plain;
    Make(named, 1048, 10);
    Make(plain, 1147, 60);
    ASSERT_TRUE(named.LoadBitmaps(IDB_RESET_SIZE, IDB_RESET_SIZE_PRESSED, 0, u"X", u"XP"));
    ASSERT_TRUE(plain.LoadBitmaps(IDB_BOLD, IDB_BOLD_PRESSED, 0));
    // Asked once for each name passed and not at all for the button loaded without names.
    EXPECT_EQ(resources.asked, (std::vector<CString>{u"X", u"XP"}));
    CRect client;
    named.GetClientRect(&client);
    // The size follows the application's bitmap X, not the button's own picture for the same
    // state.
    EXPECT_EQ(client.Size(), CSize(30, 16));
    EXPECT_EQ(ShownPixels(plain).pixels, Artwork(IDB_BOLD));
}

// In a double click Windows sends WM_LBUTTONDBLCLK in place of the second WM_LBUTTONDOWN. A button
// that listened to the plain press alone would lose every second one of a series of fast clicks.
TEST_F(ButtonExTest, ADoubleClickCountsAsTwoClicks)
{
    CButtonEx bold;
    Make(bold, 1147, 10);
    ASSERT_TRUE(bold.LoadBitmaps(IDB_BOLD, IDB_BOLD_PRESSED, 0));
    const CPoint middle(11, 11);
    VsTestMouse(bold.m_hWnd, WM_LBUTTONDOWN, middle);
    VsTestMouse(bold.m_hWnd, WM_LBUTTONUP, middle);
    VsTestMouse(bold.m_hWnd, WM_LBUTTONDBLCLK, middle);
    VsTestMouse(bold.m_hWnd, WM_LBUTTONUP, middle);
    VsTestPumpMessages();
    int clicks = 0;
    // WM_COMMAND carries the control's id in the low word and the notification in the high word.
    // Both are compared, so other notifications of the button are not counted.
    for (const RecordingHost::Heard& h : host.heard)
        if (LOWORD(h.wParam) == 1147 && HIWORD(h.wParam) == BN_CLICKED)
            ++clicks;
    EXPECT_EQ(clicks, 2);
    // The second release must also have ended the pressed state that the double click began.
    EXPECT_EQ(bold.m_pressed, 0);
}

// A second call neither replaces the tooltip control nor adds a second tool to it.
TEST_F(ButtonExTest, TheFirstTooltipStays)
{
    CButtonEx bold;
    Make(bold, 1147, 10);
    bold.SetTooltip(u"Bold");
    ASSERT_NE(bold.m_tooltip, nullptr);
    CToolTipCtrl* first = bold.m_tooltip;
    bold.SetTooltip(u"Italic");
    EXPECT_EQ(bold.m_tooltip, first);
    EXPECT_EQ(first->GetToolCount(), 1);
}

class DirDialogTest : public ::testing::Test {
protected:
    // The hook refers to locals of the test by reference, so it must not stay installed after the
    // test has ended.
    void TearDown() override { VsSetFolderDialogHook(nullptr); }
    std::vector<VsFolderDialogRequest> asked;
};

TEST_F(DirDialogTest, TheChosenFolderComesBackAndCancelGivesFalse)
{
    const std::string top = ::testing::TempDir() + "dirdialog";
    // Succeeds as well when the folders are left from an earlier run. The folder "none" is not
    // created, which the last case depends on.
    std::filesystem::create_directories(top + "/Library");
    // The answer is what the hook returns in place of the user, and shown tells whether the dialog
    // may be reached at all.
    struct Case {
        const char* what;
        CString root;
        CString title;
        bool answer;
        BOOL result;
        CString path;
        bool shown;
        CString titleShown;
    };
    const CString library = CString(top + "/Library");
    // On cancel the hook still fills in a folder, so the empty path shows that a refused answer is
    // not taken over. An empty title is replaced by "Open". A root that does not exist gives FALSE
    // before any dialog appears.
    const Case cases[] = {
        {"chosen", CString(top), u"Browse to Object Library", true, TRUE, library, true, u"Browse to Object Library"},
        {"cancel", CString(), CString(), false, FALSE, CString(), true, u"Open"},
        {"no such root", CString(top + "/none"), CString(), true, FALSE, CString(), false, CString()},
    };
    for (const Case& c : cases) {
        asked.clear();
        VsSetFolderDialogHook([&](const VsFolderDialogRequest& request, CString& folder) {
            asked.push_back(request);
            folder = library;
            return c.answer;
        });
        CDirDialog dialog;
        dialog.m_strInitDir = c.root;
        dialog.m_strSelDir = library;
        dialog.m_strTitle = c.title;
        EXPECT_EQ(dialog.DoBrowse(), c.result) << c.what;
        EXPECT_EQ(dialog.m_strPath, c.path) << c.what;
        // Stops the test when the dialog did not appear as expected, because the checks below read
        // asked[0].
        ASSERT_EQ(asked.size(), c.shown ? 1u : 0u) << c.what;
        if (c.shown) {
            EXPECT_EQ(asked[0].title, c.titleShown) << c.what;
            // m_strSelDir arrives as the folder opened at the start, and m_strInitDir as the root
            // above it.
            EXPECT_EQ(asked[0].initialFolder, library) << c.what;
            EXPECT_EQ(asked[0].root, c.root) << c.what;
        }
    }
}

}  // namespace button_ex_test
