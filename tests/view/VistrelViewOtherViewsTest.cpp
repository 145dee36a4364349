// CVistrelView: a second view of the same document follows what the user
// makes current or selects in the first one, and repaints.

#include "MouseFixture.h"
#include "ViewTestAccess.h"

#include <vector>

namespace vistrel_view_other_views_test {

using doctest::Shape;

class OtherViewsTest : public viewtest::MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        if (HasFatalFailure()) return;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CVistrelView);
        context.m_pCurrentDoc = doc;
        otherFrame = new CFrameWnd;
        ASSERT_TRUE(otherFrame->Create(nullptr, u"Second", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr,
                                       0, &context));
        otherFrame->InitialUpdateFrame(doc, TRUE);
        other = static_cast<CVistrelView*>(otherFrame->GetActiveView());
        ASSERT_NE(other, nullptr);
        ASSERT_NE(other, view);
        other->MoveWindow(0, 0, 600, 400);
        VsTestPumpMessages();
    }
    void TearDown() override
    {
        if (otherFrame && otherFrame->m_hWnd) otherFrame->DestroyWindow();
        MouseFixture::TearDown();
    }
    // Releases the button at a canvas point; whether the second view then
    // waits to repaint, asked before anything is painted (the release is
    // sent, so it is handled before the call returns).
    bool ReleaseRepaintsOther(CPoint canvas)
    {
        other->UpdateWindow();
        EXPECT_FALSE(other->GetUpdateRect(nullptr));
        const CPoint client = Client(canvas);
        view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
        const bool waiting = other->GetUpdateRect(nullptr) != FALSE;
        VsTestPumpMessages();
        return waiting;
    }

    CFrameWnd* otherFrame = nullptr;
    CVistrelView* other = nullptr;
};

TEST_F(OtherViewsTest, TheSecondViewTakesTheClickedObjectAndTheBandsSelection)
{
    CDrawObject* first = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* second = Add(Shape(300, 100, 50, 40, RGB(0, 0, 255)));
    doc->UpdateAllViews(nullptr, 0, nullptr);

    // A click on an object in the first view.
    Press(CPoint(120, 120));
    EXPECT_TRUE(ReleaseRepaintsOther(CPoint(120, 120)));
    EXPECT_EQ(view->CurrentObject(), first);
    EXPECT_EQ(other->CurrentObject(), first);
    EXPECT_TRUE(other->SelectedObjects().empty());

    // A band around both: the selection, without a current object.
    Press(CPoint(50, 50));
    Move(CPoint(500, 300));
    EXPECT_TRUE(ReleaseRepaintsOther(CPoint(500, 300)));
    ASSERT_EQ(view->SelectedObjects(), (std::vector<CDrawObject*>{first, second}));
    EXPECT_EQ(other->CurrentObject(), nullptr);
    EXPECT_EQ(other->SelectedObjects(), (std::vector<CDrawObject*>{first, second}));

    // A click on the empty canvas clears both.
    Press(CPoint(550, 350));
    Release(CPoint(550, 350));
    EXPECT_EQ(other->CurrentObject(), nullptr);
    EXPECT_TRUE(other->SelectedObjects().empty());
}

TEST_F(OtherViewsTest, AnObjectMovedInTheFirstViewIsCurrentInTheSecond)
{
    CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    doc->UpdateAllViews(nullptr, 0, nullptr);
    Press(CPoint(120, 120));
    Move(CPoint(160, 140));
    EXPECT_TRUE(ReleaseRepaintsOther(CPoint(160, 140)));
    EXPECT_EQ(object->GetOuterRect().TopLeft(), CPoint(140, 120));
    EXPECT_EQ(other->CurrentObject(), object);
}

TEST_F(OtherViewsTest, AViewsOwnSelectionPassedOnToEveryViewStaysWhole)
{
    CDrawObject* first = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* second = Add(Shape(300, 100, 50, 40, RGB(0, 0, 255)));
    doc->UpdateAllViews(nullptr, 0, nullptr);
    view->SelectObjects({first, second});
    // Without a sender the first view is told too, of its own selection.
    doc->UpdateOtherViews(nullptr, nullptr, view->SelectedObjects());
    EXPECT_EQ(view->SelectedObjects(), (std::vector<CDrawObject*>{first, second}));
    EXPECT_EQ(other->SelectedObjects(), (std::vector<CDrawObject*>{first, second}));
}

}  // namespace vistrel_view_other_views_test
