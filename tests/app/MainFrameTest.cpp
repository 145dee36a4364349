#include "MainFrameFixture.h"

namespace {

TEST_F(MainFrameTest, IsTheApplicationsMainFrame)
{
    EXPECT_EQ(GetMainFrame(), Frame());
    EXPECT_TRUE(Frame()->IsKindOf(RUNTIME_CLASS(CKitMDIFrameWnd)));
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title.Left(11), u"Vistrel ZEN");
}

}  // namespace
