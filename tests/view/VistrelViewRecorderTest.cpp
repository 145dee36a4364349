// CVistrelView: the screen recorder's keys while it is open and its frames
// handed to the frame-file dialog once it stopped.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "animation/FrameFileFixtures.h"
#include "common/ScratchFolder.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/RecorderHandOverServices.h"

#include <string>
#include <vector>

// Drives the view's recorder handling without a real recorder window. A FakeRecorder travels under
// the dialog's pointer type in the view's slot, and FakeHandOver, installed as the view's
// hand-over service, casts it back to answer for its frames and rate. OpenRecorder fills the slot,
// the view is then told to forward a command or to finish, and the tests read what the fake
// service logged and whether the recorder was deleted.
class CScreenRecorderDlg;

namespace vistrel_view_recorder_test {

using viewtest::ViewFixture;

struct FakeRecorder {
    std::vector<CString> frames;
    int rate = 0;
    // Points at the fixture's flag, which can still be read once the fake itself is freed.
    bool* deleted = nullptr;
};

// The pointer is only carried under the foreign type; it must go back through AsFake before any
// member is touched.
CScreenRecorderDlg* AsRecorder(FakeRecorder* fake) { return reinterpret_cast<CScreenRecorderDlg*>(fake); }
FakeRecorder* AsFake(CScreenRecorderDlg* recorder) { return reinterpret_cast<FakeRecorder*>(recorder); }

class FakeHandOver : public CNoRecorderHandOver {
public:
    // Constructing the fake installs it and destroying it clears the slot, so the service pointer
    // never outlives the object.
    FakeHandOver() { SwapViewService(&ViewServices::recorderHandOver, this); }
    ~FakeHandOver() override { SwapViewService(&ViewServices::recorderHandOver, nullptr); }
    void SendCommand(CScreenRecorderDlg& recorder, UINT command) override
    {
        commands.push_back(command);
        (void)recorder;
    }
    std::vector<CString> FrameFiles(CScreenRecorderDlg& recorder) override { return AsFake(&recorder)->frames; }
    int FrameRate(CScreenRecorderDlg& recorder) override { return AsFake(&recorder)->rate; }
    CString CreateFrameFile(const std::vector<CString>& frameFiles, int documentRate, int recorderRate) override
    {
        ++dialogs;
        // Sampled during the call, because by the time FinishRecording returns the recorder is
        // deleted in either order.
        recorderGoneForDialog = recorderGone && *recorderGone;
        listed = frameFiles;
        rates = {documentRate, recorderRate};
        return answer;
    }

    std::vector<UINT> commands;
    int dialogs = 0;
    bool* recorderGone = nullptr;
    bool recorderGoneForDialog = false;
    std::vector<CString> listed;
    std::vector<int> rates;
    CString answer;
};

class RecorderTest : public ViewFixture {
protected:
    void OpenRecorder(std::vector<CString> frames)
    {
        deleted = false;
        auto* fake = new FakeRecorder{std::move(frames), 15, &deleted};
        OwnedWindow<CScreenRecorderDlg>::Release release;
        // The flag is set before the delete because the pointer to it lives inside the fake.
        release.remove = [](CScreenRecorderDlg* r) {
            *AsFake(r)->deleted = true;
            delete AsFake(r);
        };
        ViewTestAccess(*view).ScreenRecorderSlot().Adopt(AsRecorder(fake), release);
    }
    FakeHandOver handOver;
    bool deleted = false;
    ScratchFolder folder;
};

TEST_F(RecorderTest, TheRecordersKeysReachItOnlyWhileItIsOpen)
{
    view->ForwardRecorderCommand(33380);
    EXPECT_TRUE(handOver.commands.empty());
    OpenRecorder({});
    view->ForwardRecorderCommand(33380);
    view->ForwardRecorderCommand(33381);
    EXPECT_EQ(handOver.commands, (std::vector<UINT>{33380, 33381}));
}

TEST_F(RecorderTest, FramesBecomeOneFrameFileInTheDrawingAndNoFramesNoDialog)
{
    const CString made = folder.ChildC("Recording.fbf");
    ASSERT_TRUE(fixtures::WriteJpegFrames(made, 4));
    // 25 differs from the recorder's 15, so swapped rates would show up in the comparison below.
    doc->Timeline.SetFPS(25);
    handOver.recorderGone = &deleted;
    struct Case {
        std::vector<CString> frames;
        CString answer;
        int dialogs;
        size_t objects;
    } cases[] = {
        {{}, made, 0, 0},
        {{u"/tmp/a.fbf", u"/tmp/b.fbf"}, CString(), 1, 0},  // cancelled
        {{u"/tmp/a.fbf", u"/tmp/b.fbf"}, made, 1, 1},
    };
    for (const Case& c : cases) {
        // Tells the cases apart by number: 0 for no frames, 21 for two frames with an empty
        // answer, 20 for two frames with a file.
        SCOPED_TRACE(c.frames.size() * 10 + size_t(c.answer.IsEmpty()));
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        handOver.dialogs = 0;
        handOver.answer = c.answer;
        OpenRecorder(c.frames);
        view->FinishRecording();
        EXPECT_FALSE(ViewTestAccess(*view).ScreenRecorder());
        EXPECT_TRUE(deleted);
        EXPECT_EQ(handOver.dialogs, c.dialogs);
        EXPECT_EQ(doc->Objects.size(), c.objects);
        // Without a dialog CreateFrameFile never ran, so there is no list or rate to compare.
        if (c.dialogs == 0) continue;
        EXPECT_TRUE(handOver.recorderGoneForDialog) << "the recorder is gone before the dialog runs";
        EXPECT_EQ(handOver.listed, c.frames);
        EXPECT_EQ(handOver.rates, (std::vector<int>{25, 15}));
    }
    // The last case left one object, named after Recording.fbf without its extension.
    EXPECT_EQ(doc->Objects[0]->ObjectName, CString(u"Recording"));

    // Nothing is open: nothing to finish.
    handOver.dialogs = 0;
    view->FinishRecording();
    EXPECT_EQ(handOver.dialogs, 0);
}

}  // namespace vistrel_view_recorder_test
