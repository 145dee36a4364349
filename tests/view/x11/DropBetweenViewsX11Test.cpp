// Objects dragged with the real pointer from one document window into
// another land in the second drawing centred on the drop point, and the
// first keeps its own.

#include "ShownViewFixture.h"

#include "platform/testsupport/XTestInput.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace drop_between_views_x11_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Sets up a second document and frame next to the fixture's own and drives one drag between them
// on the real display. OpenSecondWindow fills otherDoc and otherFrame, and TearDown releases them
// even when the test stops at a failed assertion. A helper thread plays the hand while the test
// thread handles messages, and the results are read once that thread is joined.
class DropBetweenViewsX11 : public viewtest::ShownViewFixture {
protected:
    void TearDown() override
    {
        // The frame goes before the document its view was created on. otherFrame is null if no
        // window was opened, and m_hWnd is null if Create failed.
        if (otherFrame && otherFrame->m_hWnd)
            otherFrame->DestroyWindow();
        delete otherDoc;
        ViewFixture::TearDown();
    }
    CVistrelView* OpenSecondWindow()
    {
        otherDoc = new CVistrelDoc;
        // TearDown deletes the document itself, so the framework must not do it when the last view
        // closes.
        otherDoc->m_bAutoDelete = FALSE;
        otherDoc->EditMode = 1;
        otherDoc->CanvasSize = CSize(640, 480);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CVistrelView);
        context.m_pCurrentDoc = otherDoc;
        otherFrame = new CFrameWnd;
        if (!otherFrame->Create(nullptr, u"Second", WS_OVERLAPPEDWINDOW, CRect(860, 40, 1260, 500), nullptr, nullptr,
                                0, &context))
            return nullptr;
        otherFrame->InitialUpdateFrame(otherDoc, TRUE);
        otherFrame->ShowWindow(SW_SHOW);
        if (!VsXTestWaitPlaced(otherFrame->m_hWnd))
            return nullptr;
        VsTestPumpMessages(100);
        return static_cast<CVistrelView*>(otherFrame->GetActiveView());
    }
    CVistrelDoc* otherDoc = nullptr;
    CFrameWnd* otherFrame = nullptr;
};

TEST_F(DropBetweenViewsX11, ASelectionDroppedOnAnotherViewLandsCentredOnTheDropPoint)
{
    CDrawObject* a = Add(Shape(100, 100, 60, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(220, 100, 60, 40, RGB(0, 0, 255)));
    view->SelectObjects({a, b});
    view->Invalidate(TRUE);
    VsTestPumpMessages(150);
    CVistrelView* second = OpenSecondWindow();
    ASSERT_NE(second, nullptr);
    CRect client;
    second->GetClientRect(&client);
    CPoint into = client.CenterPoint();
    second->ClientToScreen(&into);

    // The first shape spans 100 to 160 across and 100 to 140 down, so this grabs it 10 units left
    // of its centre (130, 120).
    CPoint start = view->CanvasToDevicePoint(CPoint(120, 120));
    view->ClientToScreen(&start);
    ASSERT_TRUE(VsXTestMovePointer(start));
    VsTestPumpMessages(150);
    ASSERT_TRUE(VsXTestButton(1, true));
    VsTestPumpMessages(150);
    // The drag loop runs inside the view's mouse handler on this thread:
    // another thread moves the pointer and lets go.
    std::atomic<bool> done{false};
    std::thread hand([&] {
        for (int i = 1; i <= 30; ++i) {
            VsXTestMovePointer(POINT{start.x + (into.x - start.x) * i / 30, start.y + (into.y - start.y) * i / 30});
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        VsXTestMovePointer(POINT{into.x + 1, into.y + 1});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        VsXTestMovePointer(into);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        VsXTestButton(1, false);
        done = true;
    });
    const bool arrived = VsXTestWaitUntil([&] { return otherDoc->Objects.size() == 2 && done.load(); }, 15000);
    // Joined before the assertion, because ASSERT_TRUE returns from the test and destroying a
    // joinable std::thread terminates the program. The thread also uses start, into and done by
    // reference.
    hand.join();
    VsTestPumpMessages(150);
    ASSERT_TRUE(arrived);
    CPoint dropClient = into;
    second->ScreenToClient(&dropClient);
    // The drop point is compared with the centre of the first shape, not of the whole selection;
    // the second shape keeps its offset of 220 - 100 = 120.
    const CPoint centre = otherDoc->Objects[0]->GetOuterRect().CenterPoint();
    const CPoint expected = second->ClientToCanvas(dropClient);
    EXPECT_NEAR(centre.x, expected.x, 1);
    EXPECT_NEAR(centre.y, expected.y, 1);
    EXPECT_EQ(otherDoc->Objects[1]->GetOuterRect().TopLeft() - otherDoc->Objects[0]->GetOuterRect().TopLeft(),
              CSize(120, 0));
    EXPECT_EQ(second->GetSelectedCount(), 2);
    ASSERT_EQ(doc->Objects.size(), 2u) << "the source keeps its objects";
    EXPECT_EQ(a->GetOuterRect().TopLeft(), CPoint(100, 100));
}

}  // namespace drop_between_views_x11_test
