// The node faces under real input: the workspace host in a managed window on
// the X server, driven by XTest. A double click on a Curves node opens the
// curve editor over its box, a dragged point comes back through message 2038
// and shows in the next preview, Escape closes the editor without it; a knob
// turned by the mouse turns its face and the blur it is bound to; a click on
// a switch toggles the parameter it is bound to.

#include "engine/BlackProfile.h"
#include "engine/GraphMaster.h"
#include "engine/InplaceWnd.h"
#include "engine/TorvaneApi.h"
#include "engine/TorvaneGlobals.h"
#include "engine/WorkspaceHost.h"
#include "engine/nodes/GraphCurves.h"
#include "engine/nodes/GraphRotary.h"
#include "engine/nodes/GraphSwitch.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace node_faces_x11_test {

using namespace torvane;

constexpr int kCurvesType = 16;
constexpr int kGaussianType = 12;
constexpr int kKnobType = 6;
constexpr int kSwitchType = 25;

int Add(CGraphMaster& g, int type, int x, int y)
{
    const int id = g.AddNode(type, x, y, nullptr);
    CGraphNode* node = g.FindNode(id);
    node->m_x = x;
    node->m_y = y;
    return id;
}

void Preview()
{
    std::vector<unsigned char> image(160 * 120 * 4);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(40 + i * 7 % 150);
    torvane_ProcessQuickImageNoMT(image.data(), 160, 120, nullptr, 640, 480, 0.25);
}

long long Sum(const CQuickBitmap& image)
{
    long long sum = 0;
    const BYTE* p = image.GetBits();
    for (size_t i = 0; i < static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 4; i += 4)
        sum += p[i] + p[i + 1] + p[i + 2];
    return sum;
}

class NodeFacesX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        Globals().graph = std::make_unique<CGraphMaster>();
        CGraphMaster& g = *Globals().graph;
        g.ClearGraph();
        m_main = g.m_mainImageId;
        g.FindNode(m_main)->m_x = 20;
        g.FindNode(m_main)->m_y = 40;
        g.FindNode(g.m_outputId)->m_x = 520;
        g.FindNode(g.m_outputId)->m_y = 40;
        m_curves = Add(g, kCurvesType, 240, 40);
        m_blur = Add(g, kGaussianType, 240, 220);
        m_knob = Add(g, kKnobType, 60, 200);
        m_switch = Add(g, kSwitchType, 420, 220);
        g.Connect(m_main, m_curves, 1);
        g.Connect(m_curves, g.m_outputId, 1);
        g.Connect(m_main, m_blur, 1);
        g.Connect(m_blur, m_knob, 1);
        g.Connect(m_curves, m_switch, 1);
        g.m_currentNode = 0;
        Preview();

        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, u"Workspace", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 700, 420,
                                     nullptr, nullptr));
        CRect client;
        m_frame.GetClientRect(&client);
        ASSERT_TRUE(m_host.Open(&m_frame, 0, 0, client.Width(), client.Height()));
        const VsXWindow x = VsXTestWindowOf(m_frame.GetSafeHwnd());
        ASSERT_TRUE(VsXTestWaitMapped(x));
        ASSERT_TRUE(VsXTestWaitActive(x));
        ASSERT_TRUE(VsXTestWaitPlaced(m_frame.GetSafeHwnd()));
        VsTestPumpMessages(100);
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        m_frame.DestroyWindow();
        Globals().graph.reset();
    }

    CGraphNode* Node(int id) { return CurrentGraph()->FindNode(id); }
    POINT Screen(int x, int y)
    {
        CPoint p(x, y);
        m_host.ClientToScreen(&p);
        return POINT{p.x, p.y};
    }
    POINT Screen(CWnd& wnd, int x, int y)
    {
        CPoint p(x, y);
        wnd.ClientToScreen(&p);
        return POINT{p.x, p.y};
    }
    void DoubleClick(POINT p)
    {
        ASSERT_TRUE(VsXTestClick(p));
        ASSERT_TRUE(VsXTestClick(p));
    }
    CInplaceWnd* Editor() { return dynamic_cast<CInplaceWnd*>(m_host.GetDlgItem(CInplaceWnd::kChildId)); }
    DWORD PixelAt(int x, int y)
    {
        std::vector<DWORD> pixels;
        int w = 0, h = 0;
        if (!VsTestGrabClient(m_host.GetSafeHwnd(), pixels, w, h) || x >= w || y >= h)
            return 0xFFFFFFFF;
        return pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
    }

    CWnd m_frame;
    WorkspaceHost m_host;
    int m_main = 0, m_curves = 0, m_blur = 0, m_knob = 0, m_switch = 0;
};

TEST_F(NodeFacesX11, ADoubleClickedCurvesNodeIsEditedInPlaceAndTheNextPreviewShowsTheCurve)
{
    CGraphNode* curves = Node(m_curves);
    const long long before = Sum(curves->m_output);
    ASSERT_GT(before, 0);
    DoubleClick(Screen(curves->m_x + curves->m_width / 2, curves->m_y + curves->m_height / 2));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return Editor() != nullptr; }, 5000));
    CInplaceWnd* frame = Editor();
    // Over the box, with the margin the node asks for.
    CRect rect;
    frame->GetWindowRect(&rect);
    m_host.ScreenToClient(&rect);
    CRect box(curves->m_x, curves->m_y, curves->m_x + curves->m_width, curves->m_y + curves->m_height);
    EXPECT_TRUE(rect.PtInRect(box.TopLeft()));
    EXPECT_TRUE(rect.PtInRect(CPoint(box.right - 1, box.bottom - 1)));
    auto* profile = dynamic_cast<CBlackProfile*>(frame->m_editor);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_fillColor, COLORREF{0x417CAE});
    EXPECT_DOUBLE_EQ(profile->m_smoothness, 0.1);

    // The middle of the curve raised to three quarters.
    CRect client;
    profile->GetClientRect(&client);
    ASSERT_TRUE(VsXTestDrag(Screen(*profile, client.Width() / 2, client.Height() / 2),
                            Screen(*profile, client.Width() / 2, client.Height() / 4)));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return m_host.m_edits == 1; }, 5000));
    EXPECT_EQ(curves->m_curveCount, 3);
    EXPECT_GT(curves->m_curveTable[128], 170);
    Preview();
    EXPECT_GT(Sum(curves->m_output), before + before / 10);

    // Escape closes it without a word more to the host.
    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return Editor() == nullptr; }, 5000));
    VsTestPumpMessages(100);
    EXPECT_EQ(m_host.m_edits, 1);
}

TEST_F(NodeFacesX11, AKnobTurnedRoundTurnsItsFaceAndTheBoundBlur)
{
    auto* knob = dynamic_cast<CGraphRotary*>(Node(m_knob));
    ASSERT_NE(knob, nullptr);
    CGraphNode* blur = Node(m_blur);
    const int bound = static_cast<int>(knob->GetParamValue(0));
    ASSERT_GE(bound, 0);
    // The right of the ring is track before the turn.
    const int cx = knob->m_x + 45;
    const int cy = knob->m_y + 62;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return PixelAt(cx + 30, cy) == 0x505050; }, 3000))
        << std::hex << PixelAt(cx + 30, cy);

    // Pressed at the left of the dial, round over the top to its right.
    ASSERT_TRUE(VsXTestMovePointer(Screen(cx - 30, cy)));
    VsTestPumpMessages(30);
    ASSERT_TRUE(VsXTestButton(1, true));
    for (int degrees = -90; degrees <= 90; degrees += 15) {
        const double a = degrees * 3.14159265358979323846 / 180;
        ASSERT_TRUE(VsXTestMovePointer(
            Screen(cx + static_cast<int>(std::sin(a) * 30), cy - static_cast<int>(std::cos(a) * 30))));
        VsTestPumpMessages(15);
    }
    ASSERT_TRUE(VsXTestButton(1, false));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return knob->m_dragging == 0 && knob->GetValue() > 0.8; }, 5000))
        << knob->GetValue();
    EXPECT_NEAR(blur->GetParamValue01(bound), knob->GetValue(), 0.02);
    EXPECT_TRUE(VsXTestWaitUntil([&] { return PixelAt(cx + 30, cy) == 0xBEBEBE; }, 3000))
        << std::hex << PixelAt(cx + 30, cy);
}

TEST_F(NodeFacesX11, AClickOnASwitchTogglesItsTarget)
{
    auto* toggle = dynamic_cast<CGraphSwitch*>(Node(m_switch));
    ASSERT_NE(toggle, nullptr);
    CGraphNode* curves = Node(m_curves);
    const int bound = static_cast<int>(toggle->GetParamValue(0));
    EXPECT_EQ(bound, CGraphCurves::kShowInDevices);
    EXPECT_EQ(curves->GetParamValue(bound), 0);
    const POINT at = Screen(toggle->m_x + 40, toggle->m_y + 26);
    ASSERT_TRUE(VsXTestClick(at));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return curves->GetParamValue(bound) == 1; }, 5000));
    EXPECT_TRUE(toggle->IsOn());
    // The track in the switch's colour (0xDF9856 as red, green, blue 0x56, 0x98, 0xDF).
    EXPECT_TRUE(VsXTestWaitUntil([&] { return PixelAt(toggle->m_x + 40, toggle->m_y + 18) == 0x5698DF; }, 3000));
    // A second click, past the double-click time, switches it back.
    VsTestPumpMessages(800);
    ASSERT_TRUE(VsXTestClick(at));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return curves->GetParamValue(bound) == 0; }, 5000));
}

}  // namespace node_faces_x11_test
