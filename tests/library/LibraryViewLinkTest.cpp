// The library panes reach the main window and the canvas only through their
// links: the Quick Palette is found and shown through the main window's
// link, and the panes hand their keys to the stand-in canvas the source
// names.

#include "controls/MainFrameServices.h"
#include "library/LibraryViewServices.h"
#include "library/ObjectLibraryDlg.h"
#include "library/StyleDlg.h"
#include "library/UniversalPropDlg.h"
#include "tests/controls/MiddleServicesDouble.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace library_view_link_test {

// Records pane requests instead of acting on them, and hands out the same borrowed content pointer
// whatever id is asked for. Leaving content null plays a frame that has no pane to give.
class StandInFrame : public CNoMainFrameServices {
public:
    void ShowPane(UINT id, BOOL show) override { shown.emplace_back(id, show); }
    CWnd* GetPaneContent(UINT id) override
    {
        asked.push_back(id);
        return content;
    }
    CWnd* content = nullptr;
    std::vector<std::pair<UINT, BOOL>> shown;
    std::vector<UINT> asked;
};

// Claims each key it is offered and notes its code, so a pane that forwards its key gets TRUE
// back. The other three calls do nothing, as no test here reaches for them.
class StandInView : public ILibraryViewServices {
public:
    void ApplyStyle(const CString&, int, int) override {}
    void InsertLibraryObjectFile(const CString&) override {}
    void ApplyAppearanceToSelection(CDrawObject*) override {}
    BOOL TranslatePaneKey(BOOL& result, MSG* msg) override
    {
        keys.push_back(UINT(msg->wParam));
        result = TRUE;
        return TRUE;
    }
    std::vector<UINT> keys;
};

// The view source is a lambda without captures, so it can't hold the test's local view and reads
// it from here. Cleared again before that view goes out of scope.
StandInView* g_keyView = nullptr;

TEST(LibraryViewLink, TheQuickPaletteIsFoundAndShownThroughTheMainWindowsLink)
{
    StandInFrame frame;
    CStyleDlg styles;
    frame.content = &styles;
    IMainFrameServices* previous = SwapMiddleService(&MiddleServices::mainFrame, &frame);
    EXPECT_EQ(FindStylesPane(false), &styles);
    EXPECT_TRUE(frame.shown.empty());
    EXPECT_EQ(FindStylesPane(true), &styles);
    ASSERT_EQ(frame.shown.size(), 1u);
    // The id is not spelled out: the one shown must equal the one the first, non-showing lookup
    // asked for.
    EXPECT_EQ(frame.shown[0], std::make_pair(frame.asked[0], BOOL(TRUE)));
    SwapMiddleService(&MiddleServices::mainFrame, nullptr);
    EXPECT_EQ(FindStylesPane(true), nullptr) << "no main window, no pane";
    SwapMiddleService(&MiddleServices::mainFrame, previous);
}

TEST(LibraryViewLink, ThePanesHandTheirKeysToTheCanvas)
{
    StandInView view;
    MSG key{};
    key.message = WM_KEYDOWN;
    key.wParam = 'G';

    CObjectLibraryDlg library;
    library.SetView(&view);
    EXPECT_TRUE(static_cast<CWnd&>(library).PreTranslateMessage(&key));

    // Unlike the object library, this pane is given no view of its own and must fetch it from the
    // source.
    g_keyView = &view;
    const PaneKeyViewSource previous = SetPaneKeyViewSource([]() -> ILibraryViewServices* { return g_keyView; });
    CUniversalPropDlg properties;
    key.wParam = 'H';
    EXPECT_TRUE(static_cast<CWnd&>(properties).PreTranslateMessage(&key));
    SetPaneKeyViewSource(previous);
    g_keyView = nullptr;

    // Both panes share one view, so this also shows that each key arrived exactly once and in
    // order.
    EXPECT_EQ(view.keys, (std::vector<UINT>{'G', 'H'}));
}

}  // namespace library_view_link_test
