// The document's commands reach its canvas and the main window only through
// their links: the export steps stop and clear a stand-in canvas, and Start
// Up Settings opens through the main window's link.

#include "DocumentFixture.h"

#include "controls/MainFrameServices.h"
#include "document/CaptureSwitchServices.h"
#include "document/DocumentExportServices.h"
#include "document/DocumentViewServices.h"
#include "platform/windowing/View.h"
#include "tests/controls/MiddleServicesDouble.h"
#include "tests/document/DocumentServicesDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace document_view_link_test {

// Checks that commands issued on a document arrive at the canvas and the frame through replaceable
// service links. CCanvasExportHost gets its canvas from the ActiveView answer of the installed
// capture switch, so the fixture installs a switch whose answer the test can change in mid-run.
// StandInCanvas is a CView, as that answer requires, and also implements the view services; it
// logs calls as strings, which makes their order and arguments comparable. The frame test swaps
// its own double in and out around a single command.
class StandInCanvas : public CView, public IDocumentViewServices {
public:
    void StopPlayback() override { calls.push_back("StopPlayback"); }
    void ClearCurrentObjectAndRedraw(bool rebuild) override
    {
        calls.push_back(rebuild ? "Clear rebuild" : "Clear");
    }
    // Not part of the expected list, so a stray pane update or refit during the export steps would
    // make the comparison fail.
    void UpdatePanes() override { calls.push_back("UpdatePanes"); }
    void RefitCanvas() override { calls.push_back("RefitCanvas"); }
    std::vector<std::string> calls;
};

class ActiveCanvas : public CViewlessCaptureSwitch {
public:
    CView* ActiveView(CVistrelDoc&) override { return active; }
    // Null stands for a document without an active view; the export steps must then do nothing.
    CView* active = nullptr;
};

class StandInFrame : public CNoMainFrameServices {
public:
    void ShowStartupSettings() override { ++settings; }
    int settings = 0;
};

class DocumentViewLinkTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Installed after the base SetUp, so that this switch is the one in place when the test
        // body runs.
        SwapDocumentService(&DocumentServices::captureSwitch, &activeCanvas);
    }
    void TearDown() override
    {
        // Taken out while activeCanvas is still alive: it is a member of the fixture, and the
        // service table must not keep pointing at it afterwards.
        SwapDocumentService(&DocumentServices::captureSwitch, nullptr);
        DocumentTest::TearDown();
    }
    CVistrelDoc doc;
    StandInCanvas canvas;
    ActiveCanvas activeCanvas;
};

TEST_F(DocumentViewLinkTest, TheExportStepsReachTheActiveCanvas)
{
    CCanvasExportHost defaults;
    defaults.StopPlayback(doc);
    defaults.ClearCurrentObject(doc, false);
    EXPECT_TRUE(canvas.calls.empty()) << "no active canvas";
    activeCanvas.active = &canvas;
    defaults.StopPlayback(doc);
    defaults.ClearCurrentObject(doc, false);
    defaults.ClearCurrentObject(doc, true);
    const std::vector<std::string> expected = {"StopPlayback", "Clear", "Clear rebuild"};
    EXPECT_EQ(canvas.calls, expected);
}

TEST_F(DocumentViewLinkTest, StartUpSettingsOpenThroughTheMainWindowsLink)
{
    // "Start Up Settings..." of the Tools menu.
    constexpr UINT kStartupSettings = 33313;
    StandInFrame frame;
    // The frame is a local, so the previous service is put back before it goes out of scope; the
    // checks in between do not return early.
    IMainFrameServices* previous = SwapMiddleService(&MiddleServices::mainFrame, &frame);
    EXPECT_TRUE(doc.OnCmdMsg(kStartupSettings, CN_COMMAND, nullptr, nullptr));
    SwapMiddleService(&MiddleServices::mainFrame, previous);
    EXPECT_EQ(frame.settings, 1);
}

}  // namespace document_view_link_test
