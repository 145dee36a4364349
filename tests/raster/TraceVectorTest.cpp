/*
 * Tests the tracer that hands pictures to a library loaded at run time and reads back outlines as
 * typed points. The fixture points the program folder at a scratch folder, where Install places a
 * real, incomplete or recording library under the name the tracer looks for, and it collects
 * message boxes in a list. A test then goes from LoadTracer to Trace or TraceToPoints and reads
 * the items by index, or the points member. Install has to come before LoadTracer, or loading
 * fails.
 */
#include "raster/TraceVector.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "raster/WorkProgressServices.h"

#include "common/ScratchFolder.h"
#include "tests/raster/RasterServicesDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace trace_vector_test {

// The message handler is a plain function without an object of its own, so the list it fills is a
// static one. It outlives a single test, which is why SetUp clears it.
std::vector<CString>& Messages()
{
    static std::vector<CString> messages;
    return messages;
}

// Answers as if OK had been pressed, so no dialog holds up the run.
int RecordMessage(const CString& text, const CString&, UINT)
{
    Messages().push_back(text);
    return IDOK;
}

// Pictures as the callers hand them over: 32-bit blue, green, red, alpha, the
// bottom row first, the shape white on black.
struct Picture {
    int width, height;
    std::vector<BYTE> bytes;
    // Every byte starts at 0, alpha too; Set makes a pixel opaque, so a black pixel that was Set
    // differs from one left alone.
    Picture(int w, int h) : width(w), height(h), bytes(size_t(w) * h * 4, 0) {}
    // Sets the pixel at (x, y), y counted from the top.
    void Set(int x, int y, BYTE b, BYTE g, BYTE r)
    {
        // Turns the row around: in a picture 2 high, y = 0 from the top goes to stored row 1.
        BYTE* p = &bytes[(size_t(height - 1 - y) * width + x) * 4];
        p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
    }
    void White(int x, int y) { Set(x, y, 255, 255, 255); }
};

// Redirects two process-wide settings, the program folder and the message box handler, for the
// length of one test. GoogleTest runs TearDown even when an ASSERT ends the body early, so the
// redirection does not reach the next test.
class TraceVectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the folder is redirected below, since Install copies the built
        // libraries from here.
        m_binFolder = VsProgramFolder();
        m_previousHandler = VsSetMessageBoxHandler(RecordMessage);
        Messages().clear();
        VsSetProgramFolder(CString::FromUtf8(m_folder.Path()));
    }
    void TearDown() override
    {
        VsSetProgramFolder(CString());
        VsSetMessageBoxHandler(m_previousHandler);
    }
    // Puts a library of the build beside the program under the tracer's name.
    void Install(const char* built)
    {
        // copy_file throws if the target already exists, so a test can install only one library
        // into its folder.
        std::filesystem::copy_file(m_binFolder.ToUtf8() + "/" + built, m_folder.Child(QUENLIB_FILE_NAME));
    }
    struct Item {
        int type;
        double x, y;
    };
    // Reads the results by index: GetData returns the item's type and writes its coordinates
    // through the two pointers.
    static std::vector<Item> Items(CTraceVector& tracer)
    {
        std::vector<Item> items;
        const int n = tracer.GetDataCount();
        for (int i = 0; i < n; ++i) {
            Item item{};
            item.type = tracer.GetData(i, &item.x, &item.y);
            items.push_back(item);
        }
        return items;
    }
    // Counts items of type 6, one for each figure: a filled square has one, a ring two.
    static int Figures(const std::vector<Item>& items)
    {
        int figures = 0;
        for (const Item& item : items) figures += item.type == 6;
        return figures;
    }

    ScratchFolder m_folder;
    CString m_binFolder;
    VsMessageBoxHandler m_previousHandler = nullptr;
};

TEST_F(TraceVectorTest, MissingLibraryIsReportedOnce)
{
    CTraceVector tracer;
    EXPECT_FALSE(tracer.LoadTracer());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"The file quenlib.so doesn't exist on the system.\nCan't execute this function"));
    Picture picture(2, 2);
    // After a failed load the tracer stays usable: Trace returns false and there are no items to
    // read.
    EXPECT_FALSE(tracer.Trace(picture.bytes.data(), 2, 2, 0, 0));
    EXPECT_EQ(tracer.GetDataCount(), 0);
}

TEST_F(TraceVectorTest, LibraryMissingAnEntryPointIsUnloaded)
{
    Install("quenlib_incomplete.so");
    CTraceVector tracer;
    EXPECT_FALSE(tracer.LoadTracer());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"There was a problem loading the plug-in."));
    double x = 0, y = 0;
    // The library did load but lacked a function, so it must be let go again; GetData then answers
    // 0 instead of calling into it.
    EXPECT_EQ(tracer.GetData(0, &x, &y), 0);
}

TEST_F(TraceVectorTest, FileThatIsNoLibrarySaysWhereItLooked)
{
    // The file exists, so the message about a missing file does not apply. Loading it fails
    // instead, which gives two messages, the path first and the general one after it.
    m_folder.WriteFile(QUENLIB_FILE_NAME, "not a library");
    CTraceVector tracer;
    EXPECT_FALSE(tracer.LoadTracer());
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], CString(u"Can't find") + m_folder.ChildC(QUENLIB_FILE_NAME));
    EXPECT_EQ(Messages()[1], CString(u"There was a problem loading the plug-in."));
}

TEST_F(TraceVectorTest, PictureReachesTheLibraryUprightAndInverted)
{
    // The recording library returns the bytes it was given as the x values of its items, so a test
    // can read what Trace passed on.
    Install("quenlib_recorder.so");
    CTraceVector tracer;
    ASSERT_TRUE(tracer.LoadTracer());
    // 2 × 1: white then black, left to right.
    Picture wide(2, 1);
    wide.White(0, 0);
    wide.Set(1, 0, 0, 0, 0);
    ASSERT_TRUE(tracer.Trace(wide.bytes.data(), 2, 1, 0, 0));
    std::vector<double> received;
    for (const Item& item : Items(tracer)) received.push_back(item.x);
    // Each pixel arrives as three bytes, inverted: white becomes 0, 0, 0 and black 255, 255, 255.
    EXPECT_EQ(received, (std::vector<double>{0, 0, 0, 255, 255, 255}));
    // 1 × 2: the top row comes first, channels as red, green, blue.
    Picture tall(1, 2);
    tall.Set(0, 0, 10, 20, 30);
    tall.White(0, 1);
    ASSERT_TRUE(tracer.Trace(tall.bytes.data(), 1, 2, 0, 0));
    received.clear();
    for (const Item& item : Items(tracer)) received.push_back(item.x);
    // Set took blue 10, green 20, red 30, so red comes first as 255 - 30 = 225, then 235 and 245.
    // The white bottom pixel follows as zeros.
    EXPECT_EQ(received, (std::vector<double>{225, 235, 245, 0, 0, 0}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TraceVectorTest, NothingToTraceNeverCallsTheLibrary)
{
    Install("quenlib_recorder.so");
    CTraceVector tracer;
    ASSERT_TRUE(tracer.LoadTracer());
    Picture one(1, 1);
    ASSERT_TRUE(tracer.Trace(one.bytes.data(), 1, 1, 0, 0));
    // One pixel gives three recorded bytes, hence three items. The refused calls below must leave
    // this count as it is.
    EXPECT_EQ(tracer.GetDataCount(), 3);
    EXPECT_FALSE(tracer.Trace(nullptr, 1, 1, 0, 0));
    EXPECT_FALSE(tracer.Trace(one.bytes.data(), 0, 1, 0, 0));
    // The buffer holds a single pixel, so the size has to be refused before any of it is read.
    EXPECT_FALSE(tracer.Trace(one.bytes.data(), 65536, 65536, 0, 0)); // 12 GiB of 24-bit pixels
    EXPECT_FALSE(tracer.TraceToPoints(nullptr, 1, 1, 0, 1));
    EXPECT_EQ(tracer.GetDataCount(), 3); // the earlier results stand
}

TEST_F(TraceVectorTest, FilledSquareGivesOneFigureWithItsCorners)
{
    Install(QUENLIB_FILE_NAME);
    CTraceVector tracer;
    ASSERT_TRUE(tracer.LoadTracer());
    Picture picture(40, 40);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) picture.White(x, y);
    ASSERT_TRUE(tracer.Trace(picture.bytes.data(), 40, 40, 0, 0));
    const std::vector<Item> items = Items(tracer);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].type, 6);
    EXPECT_EQ(Figures(items), 1);
    for (const Item& item : items) {
        EXPECT_TRUE(item.type == 6 || item.type == 2 || item.type == 4) << item.type;
        // The square covers pixels 10 to 29, so its outline runs along 10 and 30; one pixel of
        // slack is allowed on either side.
        EXPECT_GE(item.x, 9);
        EXPECT_LE(item.x, 31);
        EXPECT_GE(item.y, 9);
        EXPECT_LE(item.y, 31);
    }
    const double corners[4][2] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    for (const auto& corner : corners) {
        bool found = false;
        // A corner counts only as an item of type 2 within one pixel of it, so a rounded corner
        // made of other items would fail.
        for (const Item& item : items)
            found = found || (item.type == 2 && std::hypot(item.x - corner[0], item.y - corner[1]) <= 1.0);
        EXPECT_TRUE(found) << corner[0] << "," << corner[1];
    }
    double x = -1, y = -1;
    // An index one past the end or below 0 gives QUEN_NO_ITEM and leaves the outputs alone, so x
    // keeps its -1.
    EXPECT_EQ(tracer.GetData(int(items.size()), &x, &y), QUEN_NO_ITEM);
    EXPECT_EQ(tracer.GetData(-1, &x, &y), QUEN_NO_ITEM);
    EXPECT_EQ(x, -1);
}

TEST_F(TraceVectorTest, RingGivesTwoFiguresAndBlankGivesNone)
{
    Install(QUENLIB_FILE_NAME);
    CTraceVector tracer;
    ASSERT_TRUE(tracer.LoadTracer());
    Picture ring(60, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // Measures from the pixel's centre to the middle of the picture, which keeps the ring
            // symmetric. Its outer edge and its hole each make a figure.
            const double d = std::hypot(x + 0.5 - 30, y + 0.5 - 30);
            if (d >= 12 && d <= 24) ring.White(x, y);
        }
    ASSERT_TRUE(tracer.Trace(ring.bytes.data(), 60, 60, 0, 0));
    EXPECT_EQ(Figures(Items(tracer)), 2);

    Picture blank(30, 20);
    // Finding no shape is still a success: Trace returns true with no items, and the ring's items
    // are gone.
    ASSERT_TRUE(tracer.Trace(blank.bytes.data(), 30, 20, 0, 0));
    EXPECT_EQ(tracer.GetDataCount(), 0);
}

TEST_F(TraceVectorTest, TraceToPointsGivesFractionsOfThePicture)
{
    Install(QUENLIB_FILE_NAME);
    CTraceVector tracer;
    ASSERT_TRUE(tracer.LoadTracer());
    // 24-bit top-down, dark on light: a black bar across the top half.
    const int w = 40, h = 20;
    std::vector<BYTE> pixels(size_t(w) * h * 3, 255);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 30; ++x)
            for (int c = 0; c < 3; ++c) pixels[(size_t(y) * w + x) * 3 + c] = 0;
    // TraceToPoints takes dark shapes on light where Trace takes white on black, and fills the
    // points member. Positions are fractions of the picture: the bar's right edge is 30 / 40 =
    // 0.75 and its lower edge 10 / 20 = 0.5.
    ASSERT_TRUE(tracer.TraceToPoints(pixels.data(), w, h, 0, 1));
    ASSERT_FALSE(tracer.points.empty());
    EXPECT_EQ(tracer.points[0].Type, 6);
    for (const StrokePoint& p : tracer.points) {
        EXPECT_LT(p.Type, 8);
        EXPECT_GE(p.X, 0.2 - 0.03);
        EXPECT_LE(p.X, 0.75 + 0.03);
        EXPECT_GE(p.Y, -0.05);
        EXPECT_LE(p.Y, 0.55);
    }
    tracer.ClearPoints();
    EXPECT_TRUE(tracer.points.empty());
}

// A progress opener that records what the work shows in its window.
class RecordingProgress : public IWorkProgressServices {
public:
    // Writes into the RecordingProgress that opened it, so that object must outlive the window.
    // Its destruction is what counts as closing.
    struct Window : IProgressWindowServices {
        explicit Window(RecordingProgress& owner) : owner(owner) {}
        ~Window() override { owner.closed = true; }
        void SetPos(int position) override { owner.positions.push_back(position); }
        RecordingProgress& owner;
    };
    // The caller owns the returned window and closes it by letting the pointer go.
    std::unique_ptr<IProgressWindowServices> Open(const CString& caption, int lower, int upper) override
    {
        captions.push_back(caption);
        range = {lower, upper};
        return std::make_unique<Window>(*this);
    }
    std::vector<CString> captions;
    std::pair<int, int> range{};
    std::vector<int> positions;
    bool closed = false;
};

TEST_F(TraceVectorTest, TracingShowsItsProgressInTheOpenedWindowAndClosesIt)
{
    Install("quenlib_recorder.so");
    CTraceVector tracer;
    ASSERT_TRUE(tracer.LoadTracer());
    Picture picture(2, 2);
    RecordingProgress progress;
    // The installed pointer refers to a local object, so it is taken out again straight after
    // Trace, before the checks; the result waits in a variable until then.
    SwapRasterService(&RasterServices::workProgress, &progress);
    const BOOL traced = tracer.Trace(picture.bytes.data(), 2, 2, 0, 0);
    SwapRasterService(&RasterServices::workProgress, nullptr);
    EXPECT_TRUE(traced);
    EXPECT_EQ(progress.captions, std::vector<CString>{CString(u"Working")});
    EXPECT_EQ(progress.range, std::make_pair(0, 255));
    // The stand-in reports the end of its work once.
    EXPECT_EQ(progress.positions, std::vector<int>{255});
    EXPECT_TRUE(progress.closed);
}

}  // namespace trace_vector_test
