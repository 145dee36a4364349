/*
 * Checks the geometry helpers with tables of worked cases, then drives the capture loop against a
 * fake screen and reads back the JPEG files it leaves. A test prepares a capture with Reset and
 * stateRecording, then calls Run, which blocks until the loop is over. Control during that call
 * comes from callbacks: the fake grabber's afterGrab changes the capture state or a stop flag
 * after a chosen grab. The colour of a grab encodes its number, so a loaded file shows which grab
 * it came from.
 */
#include "animation/RecordCapture.h"

#include "animation/UserDiffData.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace record_capture_test {

TEST(RecordGeometry, HoleIsTheWindowLessInsetsAndOnePixel)
{
    // First row: left is 100 + 4 + 1 = 105 and top 50 + 24 + 1 = 75, while right is 500 - 4 - 1 =
    // 495 and bottom 350 - 4 - 1 = 345. With zero insets the one-pixel margin remains.
    const struct {
        RecordRect window, insets, hole;
    } cases[] = {
        {{100, 50, 500, 350}, {4, 24, 4, 4}, {105, 75, 495, 345}},
        {{0, 0, 20, 20}, {0, 0, 0, 0}, {1, 1, 19, 19}},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordHoleOf(c.window, c.insets), c.hole);
}

TEST(RecordGeometry, SavedPlaceIsPulledOntoTheMonitor)
{
    const RecordRect monitor{0, 0, 1920, 1080};
    // The size is kept and the corner moves: the second rectangle is 400 x 300, so its corner can
    // be at most 1920 - 400 = 1520 and 1080 - 300 = 780.
    const struct {
        RecordRect saved;
        LONG x, y;
    } cases[] = {
        {{100, 100, 500, 400}, 100, 100},     // inside: kept
        {{1800, 900, 2200, 1200}, 1520, 780}, // off the right and bottom
        {{-50, -20, 350, 280}, 0, 0},         // off the left and top
    };
    for (const auto& c : cases) {
        const POINT p = RecordPlaceOnMonitor(c.saved, monitor);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(RecordGeometry, GrabIsCutToTheDisplay)
{
    // A rectangle wholly outside the display becomes all zeros, not an inverted or zero-width
    // strip at the edge.
    const struct {
        RecordRect rect, clipped;
    } cases[] = {
        {{10, 10, 110, 60}, {10, 10, 110, 60}},
        {{-5, 1000, 100, 1200}, {0, 1000, 100, 1080}},
        {{2000, 0, 2100, 10}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordClipToDisplay(c.rect, 1920, 1080), c.clipped);
}

TEST(RecordGeometry, RateIsTheProjectRateOverTheDivisorAndAtLeastOne)
{
    // The division drops the remainder: 25 / 4 gives 6, hence 1000 / 6 = 166.667 ms. A divisor of
    // 0 acts as 1, and 3 / 4 = 0 is raised to 1 so that the interval never divides by zero.
    const struct {
        int project, divisor, rate;
        double interval;
    } cases[] = {
        {30, 2, 15, 66.667}, {25, 4, 6, 166.667}, {30, 0, 30, 33.333}, {3, 4, 1, 1000.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordCaptureRate(c.project, c.divisor), c.rate);
        EXPECT_NEAR(RecordInterval(c.rate), c.interval, 0.001);
    }
}

// A screen of one colour per grab (grab k has red 20 * k), with the fake
// cursor a white 2 x 2 square at the rectangle's top-left corner.
class FakeGrabber : public IRecordGrabberServices {
public:
    // A fake screen is always readable and holds nothing between recordings.
    bool Begin(const RecordRect&, bool, CString*) override { return true; }
    void End() override {}
    // Called after a grab, failed ones included, once the pixels are filled; a state set here
    // therefore takes effect after that grab.
    std::function<void(int)> afterGrab;
    std::vector<POINT> places;
    // Number of the grab that fails. Counting starts at 1, so 0 makes none fail.
    int failAt = 0;
    int grabs = 0;

    bool Grab(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        ++grabs;
        places.push_back(POINT{x, y});
        const bool ok = grabs != failAt;
        if (ok)
            for (int row = 0; row < height; ++row)
                for (int col = 0; col < width; ++col) {
                    // The signed pitch lets the same address sum serve top-down and bottom-up
                    // images. Bytes are blue, green, red, alpha; red is 20 * 12 = 240 at grab 12
                    // and would wrap in a byte from grab 13.
                    BYTE* p = topRow + pitch * row + col * 4;
                    p[0] = 40, p[1] = 80, p[2] = BYTE(20 * grabs), p[3] = 255;
                }
        if (afterGrab)
            afterGrab(grabs);
        return ok;
    }
    void DrawCursor(int, int, int, int, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col) std::fill_n(topRow + pitch * row + col * 4, 3, BYTE(255));
    }
};

class RecordCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = VsJoinPath(VsTempFolder(), CString::FromUtf8(("rec-test-" + std::to_string(::getpid())).c_str()));
        VsCreateFolders(folder);
        prefix = VsJoinPath(folder, u"rec");
    }
    void TearDown() override { std::system(("rm -rf '" + folder.ToUtf8() + "'").c_str()); }

    // Runs the loop at 500 frames a second until afterGrab stops it.
    void Record(CRecordCapture& capture, std::vector<int>* notes = nullptr, RecordRect rect = {10, 20, 42, 36})
    {
        // The state must be recording before Run starts. The stop flag stays false here, so the
        // loop ends only when afterGrab sets stateStopped; a test that never does so would hang.
        capture.Reset();
        capture.state = CRecordCapture::stateRecording;
        std::atomic<bool> stop{false};
        std::mutex m;
        capture.Run([&] { return rect; }, RecordInterval(500), prefix, [&] { return stop.load(); }, [&](int position) {
            std::lock_guard<std::mutex> lock(m);
            if (notes)
                notes->push_back(position);
        });
    }

    CString folder;
    CString prefix;
};

TEST_F(RecordCaptureTest, WritesEveryGrabAsANumberedJpegInOrder)
{
    FakeGrabber grabber;
    CRecordCapture capture(grabber);
    // Several writers may finish out of order, yet the list must still come back in grab order.
    capture.SetWriters(3);
    grabber.afterGrab = [&](int n) {
        if (n == 12)
            capture.state = CRecordCapture::stateStopped;
    };
    Record(capture);
    EXPECT_EQ(capture.FramesWritten(), 12);
    const std::vector<CString> files = capture.Files();
    ASSERT_EQ(files.size(), 12u);
    // File numbers start at 1 and the vector at 0, so file k is element k - 1.
    for (int k = 1; k <= 12; ++k) {
        CString expected;
        expected.Format(u"%s%06d.jpg", prefix.GetString(), k);
        ASSERT_EQ(files[size_t(k - 1)], expected);
        CISImageEx picture;
        ASSERT_EQ(picture.LoadFile(expected), 0u);
        ASSERT_EQ(picture.GetSize(), CSize(32, 16));
        // Frame k holds grab k (red 20 * k), away from the cursor corner; top row first in the file.
        const BYTE* centre = picture.GetBits() + size_t(picture.RowBytes()) * 8 + 16 * (picture.bitCount / 8);
        EXPECT_NEAR(centre[0], 20 * k, 3) << k; // loaded pictures are R, G, B
    }
}

TEST_F(RecordCaptureTest, CursorIsDrawnOnlyWhenIncluded)
{
    for (int include : {0, 1}) {
        FakeGrabber grabber;
        CRecordCapture capture(grabber);
        capture.includeCursor = include;
        grabber.afterGrab = [&](int) { capture.state = CRecordCapture::stateStopped; };
        Record(capture);
        ASSERT_EQ(capture.Files().size(), 1u);
        CISImageEx picture;
        ASSERT_EQ(picture.LoadFile(capture.Files()[0]), 0u);
        // The file's first row is the grab's top row, where the fake cursor sits.
        const BYTE* corner = picture.GetBits();
        // Grab 1 has red 20 and the cursor 255, so limits of 100 and 200 tell them apart even
        // after JPEG blurs the corner.
        if (include)
            EXPECT_GT(corner[0], 200) << "cursor missing";
        else
            EXPECT_LT(corner[0], 100) << "cursor drawn";
    }
}

TEST_F(RecordCaptureTest, FailuresSkipAGrabOrLeaveAFileOutOfTheList)
{
    // Grab 2 fails: no file and the number does not advance.
    FakeGrabber grabber;
    CRecordCapture capture(grabber);
    // Grabs 1, 3 and 4 succeed and become files 1, 2 and 3, so the last name ends in 000003
    // although four grabs were tried.
    grabber.failAt = 2;
    grabber.afterGrab = [&](int n) {
        if (n == 4)
            capture.state = CRecordCapture::stateStopped;
    };
    Record(capture);
    ASSERT_EQ(capture.Files().size(), 3u);
    EXPECT_EQ(capture.Files()[2], VsJoinPath(folder, u"rec000003.jpg"));

    // Writes that fail (no such folder) count nothing: the caption counts files written.
    FakeGrabber grabber2;
    CRecordCapture unwritable(grabber2);
    grabber2.afterGrab = [&](int n) {
        if (n == 3)
            unwritable.state = CRecordCapture::stateStopped;
    };
    // The subfolder is never created, so each write fails while the grabs themselves succeed.
    prefix = VsJoinPath(folder, u"missing/rec");
    Record(unwritable);
    EXPECT_EQ(unwritable.FramesGrabbed(), 3);
    EXPECT_EQ(unwritable.FramesWritten(), 0);
    EXPECT_TRUE(unwritable.Files().empty());
}

TEST_F(RecordCaptureTest, PauseWritesNothingAndAMovedHoleKeepsItsSize)
{
    FakeGrabber grabber;
    CRecordCapture capture(grabber);
    RecordRect rect{10, 20, 42, 36};
    std::atomic<int> pausedTicks{0};
    grabber.afterGrab = [&](int n) {
        // Pausing at grab 2 means that grab 3 can come only after the notification callback has
        // resumed the recording.
        if (n == 2)
            capture.state = CRecordCapture::statePaused;
        if (n == 3)
            capture.state = CRecordCapture::stateStopped;
    };
    capture.Reset();
    capture.state = CRecordCapture::stateRecording;
    std::atomic<bool> stop{false};
    std::mutex m;
    std::vector<int> notes;
    // The rectangle callback and the notification callback share one lock, because the second
    // changes the rectangle that the first returns.
    capture.Run([&] {
        std::lock_guard<std::mutex> lock(m);
        return rect;
    }, RecordInterval(500), prefix, [&] { return stop.load(); }, [&](int position) {
        std::lock_guard<std::mutex> lock(m);
        notes.push_back(position);
        if (position == CRecordCapture::notifyPaused && ++pausedTicks == 5) {
            // Moved and larger while paused: the grab follows the place, not the size.
            rect = RecordRect{100, 200, 180, 300};
            // Run is blocking the test, so the resume has to come from inside a callback. Resuming
            // on the fifth paused tick is why exactly five such notes are expected.
            capture.state = CRecordCapture::stateRecording;
        }
    });
    EXPECT_EQ(capture.FramesWritten(), 3);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), int(CRecordCapture::notifyPaused)), 5);
    ASSERT_EQ(grabber.places.size(), 3u);
    // The third grab uses the new corner (100, 200) but the size from the start, 42 - 10 = 32 by
    // 36 - 20 = 16.
    EXPECT_EQ(grabber.places[2].x, 100);
    CISImageEx last;
    ASSERT_EQ(last.LoadFile(capture.Files()[2]), 0u);
    EXPECT_EQ(last.GetSize(), CSize(32, 16));
}

TEST_F(RecordCaptureTest, StopFlagEndsTheLoopWithEveryFrameWritten)
{
    FakeGrabber grabber;
    CRecordCapture capture(grabber);
    // One writer with larger frames at 1 ms intervals lets grabs get ahead of the files. Finding
    // six written frames straight after Run shows that it waits for the pending ones.
    capture.SetWriters(1);
    std::atomic<bool> stop{false};
    grabber.afterGrab = [&](int n) {
        if (n == 6)
            stop = true;
    };
    capture.Reset();
    capture.state = CRecordCapture::stateRecording;
    // The state stays at recording, so the stop flag alone ends this loop. The notification
    // callback may be null.
    capture.Run([] { return RecordRect{0, 0, 400, 300}; }, RecordInterval(1000), prefix, [&] { return stop.load(); }, nullptr);
    EXPECT_EQ(capture.FramesWritten(), 6);
    for (const CString& file : capture.Files()) EXPECT_TRUE(VsFileExists(file));
}

}  // namespace record_capture_test
