// CVistrelView: construction, first update, timer 10 and destruction.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "platform/framework/Profile.h"

#include <chrono>
#include <string>
#include <vector>

// Classes the view owns once their own code exists; here only their names.
class CLiquifyDlg;
class CScreenRecorderDlg;

namespace vistrel_view_test {

using viewtest::ViewFixture;

// Records when the view opened and when its first refresh came. The runtime class macros let the
// fixture create it in place of the plain view.
class CCountingView : public CVistrelView {
    DECLARE_DYNCREATE(CCountingView)
public:
    int firstRefreshes = 0;
    std::chrono::steady_clock::time_point opened, refreshed;
    void OnInitialUpdate() override
    {
        // The time is taken before the base class runs, so the measured wait cannot come out
        // shorter than the one that starts inside it.
        opened = std::chrono::steady_clock::now();
        CVistrelView::OnInitialUpdate();
    }

protected:
    void OnFirstRefresh() override
    {
        // The base version is not called, so the refresh is only counted here. The time is kept
        // for the first call, and a repeat would raise the count without moving it.
        if (++firstRefreshes == 1)
            refreshed = std::chrono::steady_clock::now();
    }
};
IMPLEMENT_DYNCREATE(CCountingView, CVistrelView)

using VistrelViewTest = ViewFixture;

// Both limits are themselves allowed: 0.02 and 22 are taken, 0.01 and 23 are refused. A refused
// scale leaves the zoom as it was and is not clamped to the nearest limit.
TEST_F(VistrelViewTest, TheFirstUpdateSetsTheCanvasLimits)
{
    EXPECT_EQ(view->GetZoomMode(), ZoomView::MODE_ZOOMIN);
    EXPECT_EQ(view->GetZoomMin(), 0.02f);
    EXPECT_EQ(view->GetZoomMax(), 22.0f);
    const struct {
        float scale;
        BOOL taken;
    } cases[] = {{0.01f, FALSE}, {0.02f, TRUE}, {22.0f, TRUE}, {23.0f, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Going back to 1.0 before each row lets a refusal be told from a scale left over from the
        // previous row.
        view->ZoomReset();
        EXPECT_EQ(view->SetZoomScale(c.scale), c.taken);
        EXPECT_EQ(view->GetZoomScale(), c.taken ? c.scale : 1.0f);
    }
}

TEST_F(VistrelViewTest, TheScrollSizesFollowTheCanvas)
{
    EXPECT_EQ(view->GetLogicalTotal(), CSize(640, 480));
    doc->CanvasSize = CSize(720, 576);
    // Changing the canvas size alone tells the view nothing; it is this update that brings over
    // the scroll size and the status pane text.
    doc->UpdateAllViews(nullptr, 100, nullptr);
    EXPECT_EQ(view->GetLogicalTotal(), CSize(720, 576));
    EXPECT_EQ(panes.panes[3], CString(u"PAL"));
}

TEST_F(VistrelViewTest, ARefittedCanvasIsFollowedAtOnce)
{
    // The shape sticks out past the left edge of the canvas, so the refit has something to change.
    Add(doctest::Shape(-30, 12, 300, 200, 0));
    // The flag is cleared by hand, so that the 1 found afterwards must come from RefitCanvas.
    ViewTestAccess(*view).SetRebuildBackBuffer(0);
    view->RefitCanvas();
    ASSERT_NE(doc->CanvasSize, CSize(640, 480));
    EXPECT_EQ(view->GetLogicalTotal(), doc->CanvasSize);
    EXPECT_EQ(ViewTestAccess(*view).BackBufferDue(), 1);
    EXPECT_EQ(panes.panes[3], CVistrelView::FrameSizeText(doc->CanvasSize));
    // Nothing to fit: nothing happens.
    ViewTestAccess(*view).SetRebuildBackBuffer(0);
    view->RefitCanvas();
    EXPECT_EQ(ViewTestAccess(*view).BackBufferDue(), 0);
}

// Names go by exact size, not by ratio: 1023 x 576 is a named frame, while 1024 x 576 falls
// through to plain numbers. A zero size is also written out as numbers.
TEST(FrameSizeText, VideoFramesAreNamed)
{
    const struct {
        CSize size;
        const char16_t* text;
    } cases[] = {{CSize(854, 480), u"16:9"},  {CSize(720, 540), u"4:3"},      {CSize(720, 480), u"NTSC"},
                 {CSize(720, 576), u"PAL"},   {CSize(768, 576), u"4:3 PAL"}, {CSize(1023, 576), u"16:9 PAL"},
                 {CSize(1024, 576), u"1024 x 576"}, {CSize(0, 0), u"0 x 0"}};
    for (const auto& c : cases)
        EXPECT_EQ(CVistrelView::FrameSizeText(c.size), CString(c.text));
}

class CountingViewTest : public ViewFixture {
protected:
    const CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CCountingView); }
    // The cast holds because ViewClass above makes the fixture create this very class.
    CCountingView* Counting() const { return static_cast<CCountingView*>(view); }
};

TEST_F(CountingViewTest, TimerTenFiresOnceAfterTwoHundredMilliseconds)
{
    // Messages must be pumped for a timer to arrive, and a second leaves ample time for one due
    // after 200 milliseconds.
    VsTestPumpMessages(1000);
    ASSERT_EQ(Counting()->firstRefreshes, 1);
    // Ten milliseconds of slack allow for the coarse grain of window timers.
    EXPECT_GE(Counting()->refreshed - Counting()->opened, std::chrono::milliseconds(190));
    // A timer left running would fire again at least twice in this half second.
    VsTestPumpMessages(500);
    EXPECT_EQ(Counting()->firstRefreshes, 1);
}

class FontProfileTest : public ViewFixture {
protected:
    // The profile has to be filled before the view is made, since the test looks at the font the
    // new view starts with.
    void BeforeView() override
    {
        CProfile& profile = AfxGetAppProfile();
        profile.WriteProfileInt(u"Font", u"Height", 36);
        profile.WriteProfileInt(u"Font", u"Weight", 700);
        profile.WriteProfileString(u"Font", u"Name", u"Liberation Mono");
        profile.WriteProfileString(u"Font", u"Face", u"Liberation Mono");
    }
    void TearDown() override
    {
        // A null entry removes the whole Font section, as in MFC. The profile belongs to the
        // application, so the values would otherwise carry over into other tests.
        AfxGetAppProfile().WriteProfileString(u"Font", nullptr, nullptr);
        ViewFixture::TearDown();
    }
};

// Height and weight come from the profile, but the face name written there is ignored.
TEST_F(FontProfileTest, NewTextTakesTheProfileSizeButAlwaysArial)
{
    EXPECT_EQ(ViewTestAccess(*view).TextFont().lfHeight, 36);
    EXPECT_EQ(ViewTestAccess(*view).TextFont().lfWeight, 700);
    EXPECT_EQ(CString(ViewTestAccess(*view).TextFont().lfFaceName), CString(u"Arial"));
    EXPECT_EQ(ViewTestAccess(*view).TextFont().lfPitchAndFamily, 0x20);
}

// A stand-in for an editor window: it logs each step of its ending.
struct FakeEditor {
    // Not owned. The log must outlive the window that writes to it, which is why the tests declare
    // it first.
    std::vector<std::string>* log;
    std::string name;
};

// Builds the three ending steps for an editor class that is merely declared here. The pointer
// really holds a FakeEditor, so each step casts it back before use, and the delete goes through
// the true type as well.
template <class T>
typename OwnedWindow<T>::Release LoggingRelease()
{
    typename OwnedWindow<T>::Release release;
    release.stop = [](T* w) {
        auto* fake = reinterpret_cast<FakeEditor*>(w);
        fake->log->push_back(fake->name + " stop");
    };
    release.destroy = [](T* w) {
        auto* fake = reinterpret_cast<FakeEditor*>(w);
        fake->log->push_back(fake->name + " destroy");
    };
    release.remove = [](T* w) {
        auto* fake = reinterpret_cast<FakeEditor*>(w);
        fake->log->push_back(fake->name + " delete");
        delete fake;
    };
    return release;
}

TEST_F(VistrelViewTest, ClosingStopsAndDestroysTheEditorsBeforeDeletingThem)
{
    std::vector<std::string> log;
    ViewTestAccess(*view).LiquifyEditorSlot().Adopt(reinterpret_cast<CLiquifyDlg*>(new FakeEditor{&log, "liquify"}),
                                                    LoggingRelease<CLiquifyDlg>());
    ViewTestAccess(*view).ScreenRecorderSlot().Adopt(
        reinterpret_cast<CScreenRecorderDlg*>(new FakeEditor{&log, "recorder"}), LoggingRelease<CScreenRecorderDlg>());
    // Closing the frame takes the view with it, and the view's slots then end their editors. Each
    // one is stopped, destroyed and deleted before the next begins.
    frame->DestroyWindow();
    // The frame is gone, so the fixture's teardown must not find the old pointer.
    frame = nullptr;
    const std::vector<std::string> expected = {"liquify stop",  "liquify destroy",  "liquify delete",
                                               "recorder stop", "recorder destroy", "recorder delete"};
    EXPECT_EQ(log, expected);
}

TEST(OwnedWindowTest, AdoptingAnotherEndsTheFirst)
{
    std::vector<std::string> log;
    OwnedWindow<FakeEditor> owned;
    // The stop step is left unset, so the owner has to skip a missing step and carry on with the
    // others.
    typename OwnedWindow<FakeEditor>::Release release;
    release.destroy = [](FakeEditor* w) { w->log->push_back(w->name + " destroy"); };
    release.remove = [](FakeEditor* w) {
        w->log->push_back(w->name + " delete");
        delete w;
    };
    owned.Adopt(new FakeEditor{&log, "a"}, release);
    owned.Adopt(new FakeEditor{&log, "b"}, release);
    EXPECT_EQ(log, (std::vector<std::string>{"a destroy", "a delete"}));
    owned.Reset();
    // The second reset finds nothing to end. The log stays at four entries, two for each editor,
    // where a repeated delete would add more.
    owned.Reset();
    EXPECT_FALSE(owned);
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace vistrel_view_test
