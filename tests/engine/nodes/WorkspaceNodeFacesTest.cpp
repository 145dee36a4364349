// The faces of the workspace's own nodes and of the colour-space nodes on
// memory contexts at zoom 1 and 2: the monitors' dark panel below the caption
// with their picture on it, the label's dotted selection frame only while it
// is current, and a colour-space box split into its RGB half (on the side the
// pixels come from) and its model's half.

#include "engine/NodeFaceProbes.h"

#include "engine/nodes/GraphColorSpaceNodes.h"
#include "engine/nodes/GraphMonitors.h"
#include "engine/nodes/GraphTextNodes.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

namespace workspace_node_faces_test {

using namespace torvane;
using namespace facetest;

class WorkspaceNodeFaces : public ::testing::Test {
protected:
    void SetUp() override { VsSetProgramFolder(CString::FromUtf8(m_empty.Path())); }
    void TearDown() override { VsSetProgramFolder(CString()); }
    template <class Node>
    static void Place(Node& node)
    {
        node.m_id = 9;
        node.m_x = kNodeX;
        node.m_y = kNodeY;
    }
    ScratchFolder m_empty;
};

TEST_F(WorkspaceNodeFaces, MonitorsShowADarkPanelBelowTheCaptionAndTheirPictureOnIt)
{
    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        CGraphMonitor monitor;
        Place(monitor);
        Canvas empty;
        ASSERT_EQ(monitor.Draw(empty.Dc(), 0, 0, -1, zoom), 1);
        // 120 x 120: the panel from 20 units down to the bottom, inset by a unit.
        ExpectRegion(empty, RECT{10, 24, 110, 110}, zoom, Is(kDark), kAll);
        ExpectRegion(empty, RECT{10, 4, 110, 16}, zoom, Is(kDark), kNone);

        // A 2 : 1 picture as it is: 112 x 56, centred below the caption (rows 42 to 98).
        CQuickBitmap input;
        Solid(input, 400, 200, kThumb);
        monitor.SetParamValue(CGraphMonitor::kView, 1);
        ASSERT_EQ(monitor.Process(&input), 1);
        Canvas shown;
        monitor.Draw(shown.Dc(), 0, 0, -1, zoom);
        ExpectRegion(shown, RECT{30, 50, 90, 90}, zoom, Is(kThumb), kAll);
        ExpectRegion(shown, RECT{30, 102, 90, 110}, zoom, Is(kDark), kAll);

        // Minimised (100 x 120), so that it fits the canvas at zoom 2.
        CGraphMonitorVect scope;
        Place(scope);
        scope.OnDoubleClick(CPoint(), 0);
        Canvas scopeCanvas;
        ASSERT_EQ(scope.Draw(scopeCanvas.Dc(), 0, 0, -1, zoom), 1);
        ExpectRegion(scopeCanvas, RECT{10, 24, 90, 110}, zoom, Is(kDark), kAll);
    }
}

TEST_F(WorkspaceNodeFaces, ALabelShowsItsDottedFrameOnlyWhileCurrent)
{
    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        CGraphLabel label;
        Place(label);
        label.SetParamValue(CGraphLabel::kColor, RGB(20, 20, 20));
        Canvas idle;
        label.Draw(idle.Dc(), 0, 0, -1, zoom);
        ExpectRegion(idle, RECT{0, 0, label.m_width, label.m_height}, zoom, Is(kWhite), kNone);

        Canvas current;
        label.Draw(current.Dc(), 0, 0, label.m_id, zoom);
        ExpectRegion(current, RECT{0, 0, label.m_width, label.m_height}, zoom, Is(kWhite), kSome);

        label.m_collapsed = 1;
        Canvas collapsed;
        label.Draw(collapsed.Dc(), 0, 0, label.m_id, zoom);
        ExpectRegion(collapsed, RECT{0, 0, label.m_width, label.m_height}, zoom, Is(kWhite), kNone);
    }
}

TEST_F(WorkspaceNodeFaces, AColourSpaceBoxShowsItsRgbHalfOnTheSideThePixelsComeFrom)
{
    constexpr COLORREF kRgbFill = 0x483D38;
    constexpr COLORREF kHslFill = 0x28A6A8;
    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        // 100 x 50; the labels stand in the middle of each half.
        CGraphHSL toModel;
        Place(toModel);
        Canvas left;
        ASSERT_EQ(toModel.Draw(left.Dc(), 0, 0, -1, zoom), 1);
        EXPECT_EQ(toModel.m_name, CString(u"RGB : HSL"));
        ExpectRegion(left, RECT{6, 20, 12, 30}, zoom, Is(kRgbFill), kAll);
        ExpectRegion(left, RECT{88, 20, 94, 30}, zoom, Is(kHslFill), kAll);
        ExpectRegion(left, RECT{62, 17, 88, 33}, zoom, Near(kDark), kSome);

        CGraphHSL toRgb;
        Place(toRgb);
        toRgb.m_lastSensedToModel = 0;
        Canvas right;
        toRgb.Draw(right.Dc(), 0, 0, -1, zoom);
        EXPECT_EQ(toRgb.m_name, CString(u"HSL : RGB"));
        ExpectRegion(right, RECT{88, 20, 94, 30}, zoom, Is(kRgbFill), kAll);
        ExpectRegion(right, RECT{6, 20, 12, 30}, zoom, Is(kHslFill), kAll);

        Canvas current;
        toRgb.Draw(current.Dc(), 0, 0, toRgb.m_id, zoom);
        ExpectRegion(current, RECT{6, 20, 12, 30}, zoom, Is(CGraphNode::LightenColor(kHslFill)), kAll);
    }
}

}  // namespace workspace_node_faces_test
