// The Properties pane reaches the main window's active canvas only through
// the main window's link: a page button sets the stand-in canvas's selector
// mode and shows its selection, and without a link only the tick moves.

#include "controls/MainFrameServices.h"
#include "controls/MiddleServices.h"
#include "controls/PaneView.h"
#include "controls/ToolWindowServices.h"
#include "platform/windowing/View.h"
#include "tests/controls/MiddleServicesDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pane_view_link_test {

class StandInCanvas : public CView, public IToolWindowServices {
public:
    void ApplyColorWheelColor() override { calls.push_back("ApplyColorWheelColor"); }
    void ShowObjectOutline(CDrawObject*) override { calls.push_back("ShowObjectOutline"); }
    void InsertGlyph(const LOGFONT&, const CString&) override { calls.push_back("InsertGlyph"); }
    void SetSelectorMode(int page) override { calls.push_back("SetSelectorMode " + std::to_string(page)); }
    void ShowSelectionProperties() override { calls.push_back("ShowSelectionProperties"); }
    std::vector<std::string> calls;
};

class StandInFrame : public CNoMainFrameServices {
public:
    CView* GetActiveEditView() override { return active; }
    CView* active = nullptr;
};

class PaneViewLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.active = &canvas;
        previous = SwapMiddleService(&MiddleServices::mainFrame, nullptr);
    }
    void TearDown() override { SwapMiddleService(&MiddleServices::mainFrame, previous); }
    // The page button's command as the pane's tool bar routes it.
    BOOL Press(UINT command) { return pane.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr); }
    CPaneView pane;
    StandInCanvas canvas;
    StandInFrame frame;
    IMainFrameServices* previous = nullptr;
};

TEST_F(PaneViewLinkTest, APageButtonReachesTheActiveCanvasThroughTheLink)
{
    SwapMiddleService(&MiddleServices::mainFrame, &frame);
    int count = 0;
    const PaneViewPage* pages = PaneViewPages(count);
    ASSERT_GT(count, 1);
    EXPECT_TRUE(Press(pages[1].command));
    const std::vector<std::string> expected = {"SetSelectorMode " + std::to_string(pages[1].page),
                                               "ShowSelectionProperties"};
    EXPECT_EQ(canvas.calls, expected);
    EXPECT_EQ(pane.GetPage(), pages[1].page);
}

TEST_F(PaneViewLinkTest, WithoutAMainWindowOnlyTheTickMoves)
{
    int count = 0;
    const PaneViewPage* pages = PaneViewPages(count);
    EXPECT_TRUE(Press(pages[0].command));
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(pane.GetPage(), pages[0].page);
    EXPECT_EQ(GetMiddleServices().mainFrame->GetActiveEditView(), nullptr);
}

}  // namespace pane_view_link_test
