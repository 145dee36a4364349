// The canvas view asks the main window for the editing or the capture look
// through the view's link alone: a stand-in main window hears which look an
// activated view wants, and without a main window nothing is asked.

#include "ViewFixture.h"

#include "tests/view/ViewServicesDouble.h"
#include "view/ViewFrameServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace view_frame_link_test {

class StandInFrame : public CNoViewFrameLink {
public:
    bool HasMainWindow() override { return true; }
    void ShowEditingTools(BOOL show) override { looks.push_back(show); }
    std::vector<BOOL> looks;
};

class ViewFrameLinkTest : public viewtest::ViewFixture {
protected:
    void Activate()
    {
        CVistrelView::ForgetActiveView(view);
        view->OnActivateView(TRUE, view, nullptr);
    }
};

TEST_F(ViewFrameLinkTest, AnActivatedViewAsksForTheLookOfItsMode)
{
    StandInFrame frame;
    IViewFrameServices* previous = SwapViewService(&ViewServices::frame, &frame);
    doc->EditMode = 1;
    Activate();
    doc->EditMode = 0;
    Activate();
    SwapViewService(&ViewServices::frame, previous);
    EXPECT_EQ(frame.looks, (std::vector<BOOL>{TRUE, FALSE}));
}

}  // namespace view_frame_link_test
