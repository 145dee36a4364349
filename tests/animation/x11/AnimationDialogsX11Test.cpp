// The animation dialogs under a real pointer: a point drawn on the custom
// motion curve and removed again with a right click; a scene dragged out of
// Arrange Scenes to the right and deleted after Yes; the texture DNA copied
// with the selector's Copy button, pasted by another program as text.

#include "animation/AnimationDialogFixture.h"
#include "common/ClipboardPeerRun.h"

#include "animation/AnimateTextureDlg.h"
#include "animation/ArrangeAnimDlg.h"
#include "animation/ProfileGraphDlg.h"
#include "document/VistrelDoc.h"
#include "objects/KeyFR.h"
#include "platform/testsupport/XTestInput.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace animation_dialogs_x11_test {

using animtest::DialogHookScope;

// The point comes in by value because ClientToScreen converts it in place; the caller's own point
// keeps its client coordinates.
POINT OnScreen(CWnd& window, CPoint client)
{
    window.ClientToScreen(&client);
    return POINT{client.x, client.y};
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The user's hands on a thread of their own while this one serves the dialog;
// false when they did not finish in time.
bool ByHand(const std::function<void()>& hands)
{
    std::atomic<bool> done{false};
    std::thread user([&] {
        hands();
        done = true;
    });
    const bool finished = VsXTestWaitUntil([&] { return done.load(); }, 20000);
    // A std::thread destroyed while joinable ends the program, so the join follows a timeout too
    // and then blocks until hands returns. The pumping after it lets the last input events reach
    // the dialog before the caller reads its state.
    user.join();
    VsTestPumpMessages(100);
    return finished;
}

bool ReadyForHands(CDialog& d)
{
    return VsXTestWaitActive(VsXTestWindowOf(d.m_hWnd)) && VsXTestWaitPlaced(d.m_hWnd);
}

class AnimationDialogsX11 : public animtest::AnimationStoreTest {
protected:
    // A failed ASSERT leaves SetUp at once, so without XTest the base fixture is not prepared and
    // gtest skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        AnimationStoreTest::SetUp();
    }
};

TEST_F(AnimationDialogsX11, ACurvePointIsDrawnAndRemovedWithARightClick)
{
    CKeyFR keyframe;
    CProfileGraphDlg dialog;
    dialog.m_keyframe = &keyframe;
    size_t drawn = 0, removed = 0;
    double raised = 0;
    DialogHookScope scope([&](CDialog& d) {
        ASSERT_TRUE(ReadyForHands(d));
        CBlackProfile& curve = static_cast<CProfileGraphDlg&>(d).m_curve;
        CRect r;
        curve.GetClientRect(&r);
        // The press is at half the height, the release a quarter of the height below the top. With
        // y running from 0 at the bottom to 1 at the top that is 1 - 0.25 = 0.75, the value
        // expected of the new point; the 0.05 leaves room for whole pixels.
        const POINT press = OnScreen(curve, CPoint(r.Width() / 2, r.Height() / 2));
        const POINT lifted = OnScreen(curve, CPoint(r.Width() / 2, r.Height() / 4));
        ASSERT_EQ(curve.m_points.size(), 2u);
        ASSERT_TRUE(ByHand([&] { VsXTestDrag(press, lifted); }));
        drawn = curve.m_points.size();
        // The new point lies between the two the curve opened with, hence index 1. With any other
        // count raised stays 0 and the check after DoModal fails.
        if (drawn == 3)
            raised = curve.m_points[1].y;
        // The drag left the pointer on the point already. One pixel aside and back gives the curve
        // real motion there before button 3, the right one, goes down.
        ASSERT_TRUE(ByHand([&] {
            VsXTestMovePointer(POINT{lifted.x + 1, lifted.y});
            Pause(100);
            VsXTestMovePointer(lifted);
            Pause(100);
            VsXTestClick(lifted, 3);
        }));
        removed = curve.m_points.size();
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(drawn, 3u);
    EXPECT_NEAR(raised, 0.75, 0.05);
    EXPECT_EQ(removed, 2u);
}

TEST_F(AnimationDialogsX11, ASceneDraggedOutToTheRightIsDeletedAfterYes)
{
    CVistrelDoc doc;
    doc.Scenes.SetSceneName(0, u"Intro");
    doc.Scenes.AddScene();
    doc.Scenes.SetSceneName(1, u"Middle");
    doc.Scenes.AddScene();
    doc.Scenes.SetSceneName(2, u"End");
    CArrangeAnimDlg dialog;
    dialog.m_document = &doc;
    animtest::AnsweredBoxes::Answers() = {IDYES};
    DialogHookScope scope([&](CDialog& d) {
        ASSERT_TRUE(ReadyForHands(d));
        CMultipleSelector& grid = static_cast<CArrangeAnimDlg&>(d).m_grid;
        // Index 1 is "Middle". The drag stays at the height of its cell and ends 60 pixels beyond
        // the grid's right edge.
        const CRect cell = grid.CellRect(grid.ComputeLayout(), 1);
        CRect client;
        grid.GetClientRect(&client);
        const POINT from = OnScreen(grid, cell.CenterPoint());
        const POINT to = OnScreen(grid, CPoint(client.right + 60, cell.CenterPoint().y));
        ASSERT_TRUE(ByHand([&] { VsXTestDrag(from, to, 20); }));
        d.EndDialog(IDOK);
    });
    dialog.DoModal();
    ASSERT_EQ(animtest::AnsweredBoxes::Asked().size(), 1u);
    EXPECT_EQ(animtest::AnsweredBoxes::Asked()[0], u"Delete 'Middle' ?");
    // "End" moves up from index 2 to 1.
    ASSERT_EQ(doc.Scenes.GetCount(), 2);
    EXPECT_EQ(doc.Scenes.GetSceneName(0), u"Intro");
    EXPECT_EQ(doc.Scenes.GetSceneName(1), u"End");
}

TEST_F(AnimationDialogsX11, CopiedDnaReachesAnotherProgramAsText)
{
    CAnimateTextureDlg dialog;
    std::string pasted;
    DialogHookScope scope([&](CDialog& d) {
        d.KillTimer(CAnimateTextureDlg::kTimer);
        ASSERT_TRUE(ReadyForHands(d));
        CBlackSlider& dna = static_cast<CAnimateTextureDlg&>(d).m_dna[CAnimateTextureDlg::FROM];
        // The painting measures the buttons.
        dna.UpdateWindow();
        const POINT copy = OnScreen(dna, dna.PartRect(1).CenterPoint());
        ASSERT_TRUE(ByHand([&] { VsXTestClick(copy); }));
        const std::string out = scratch.Child("pasted.txt");
        // In X11 the copying program itself hands out the text on request, so the paste has to
        // happen before the dialog ends.
        EXPECT_EQ(RunClipboardPeer({"paste", "UTF8_STRING", out}), 0);
        std::ifstream in(out, std::ios::binary);
        pasted.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(pasted, "1E0900F30000F300");
}

}  // namespace animation_dialogs_x11_test
