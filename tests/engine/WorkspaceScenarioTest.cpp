// From an effect file to the workspace a host shows: the file is written,
// loaded and previewed, and a real child window paints it with the drawing
// exports; what the window shows equals torvane_Draw on a memory context.

#include "engine/GraphMaster.h"
#include "engine/InplaceWnd.h"
#include "engine/NodeFaceProbes.h"
#include "engine/TorvaneApi.h"
#include "engine/TorvaneGlobals.h"
#include "engine/WorkspaceHost.h"
#include "engine/imaging/MaskEditor.h"
#include "engine/nodes/GraphMask.h"
#include "engine/nodes/GraphRunEx.h"
#include "engine/nodes/GraphSlider.h"
#include "platform/GdiTestCanvas.h"
#include "common/ScratchFolder.h"
#include "platform/testsupport/TestInput.h"
#include "tools/WorkspacePicture/WorkspaceSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace workspace_scenario_test {

using namespace torvane;

constexpr int kWidth = 560;
constexpr int kHeight = 360;

struct Grab {
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Grab GrabOf(CWnd& wnd)
{
    VsTestPumpMessages(50);
    Grab g;
    VsTestGrabClient(wnd.GetSafeHwnd(), g.pixels, g.width, g.height);
    return g;
}

std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

class WorkspaceScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            CGraphMaster graph;
            Build(graph);
            ASSERT_TRUE(workspacesamples::WriteEffect(graph, m_folder.Child("scenario.nodfx")));
        }
        ASSERT_EQ(torvane_LoadNodfx(Wide(m_folder.Child("scenario.nodfx")).c_str()), 1);
        std::vector<unsigned char> image(160 * 120 * 4);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned char>(i * 7 % 251);
        torvane_ProcessQuickImageNoMT(image.data(), 160, 120, nullptr, 640, 480, 0.25);
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                     nullptr));
        ASSERT_TRUE(m_host.Open(&m_frame, 0, 0, kWidth, kHeight));
    }
    virtual void Build(CGraphMaster& graph) { workspacesamples::BuildScenario(graph); }
    void TearDown() override
    {
        m_host.DestroyWindow();
        m_frame.DestroyWindow();
        torvane_CleanMemory();
    }
    // What torvane_Draw paints on a memory context with the host's origin and zoom.
    void ExpectHostShowsDraw(const char* what)
    {
        const Grab shown = GrabOf(m_host);
        ASSERT_EQ(shown.width, kWidth) << what;
        ASSERT_EQ(shown.height, kHeight) << what;
        GdiTestCanvas canvas(kWidth, kHeight, RGB(0, 0, 0));
        const CRect clip(0, 0, static_cast<int>(std::ceil(kWidth / m_host.m_zoom)),
                         static_cast<int>(std::ceil(kHeight / m_host.m_zoom)));
        torvane_Draw(CDC::FromHandle(canvas.dc), m_host.m_originX, m_host.m_originY, clip, m_host.m_zoom, 0);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF c = canvas.ColorAt(x, y);
                const DWORD expected = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
                differing += (shown.At(x, y) & 0xFFFFFF) != expected;
            }
        EXPECT_EQ(differing, 0) << what;
    }

    ScratchFolder m_folder;
    CWnd m_frame;
    WorkspaceHost m_host;
};

TEST_F(WorkspaceScenario, TheHostWindowShowsWhatDrawPaintsAtZoomOneAndTwo)
{
    CGraphMaster* graph = CurrentGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetNodeCount(), 12);
    ASSERT_EQ(static_cast<int>(graph->m_groups.size()), 3);

    m_host.ScrollTo(0, 40);
    ExpectHostShowsDraw("zoom 1");
    EXPECT_GE(m_host.m_paints, 1);
    const Grab one = GrabOf(m_host);
    // The minimised group's black box and the Levels node's histogram picture show.
    int black = 0;
    for (DWORD p : one.pixels)
        black += (p & 0xFFFFFF) == 0x2D2D2D;
    EXPECT_GT(black, 500);

    m_host.SetZoom(2.0f);
    m_host.ScrollTo(400, 150);
    ExpectHostShowsDraw("zoom 2");
}

TEST_F(WorkspaceScenario, AScrollRepaintsTheSamePictureMoved)
{
    m_host.ScrollTo(0, 0);
    const Grab before = GrabOf(m_host);
    m_host.ScrollTo(100, 50);
    const Grab after = GrabOf(m_host);
    int differing = 0;
    for (int y = 0; y < kHeight - 50; ++y)
        for (int x = 0; x < kWidth - 100; ++x)
            differing += after.At(x, y) != before.At(x + 100, y + 50);
    // The dotted group frames start their dot pattern where their outline
    // starts, which the scroll moves out of the window: a few of their dots
    // may fall one pixel apart. Nothing else may differ.
    EXPECT_LE(differing, 40);
}

TEST_F(WorkspaceScenario, HitTestsFindTheTopmostBoxAndTheMouseReachesIt)
{
    CGraphMaster* graph = CurrentGraph();
    const CGraphNode* curves = nullptr;
    for (int i = 0; i < graph->GetNodeCount(); ++i)
        if (graph->GetNodeAt(i)->m_typeId == workspacesamples::kCurves)
            curves = graph->GetNodeAt(i);
    ASSERT_NE(curves, nullptr);
    m_host.ScrollTo(0, 40);
    VsTestPumpMessages(20);
    const CPoint inside(curves->m_x + 10, curves->m_y - 40 + 10);
    EXPECT_EQ(m_host.HitTest(inside), curves->m_id);
    EXPECT_EQ(m_host.HitTest(CPoint(5, 5)), 0);
    VsTestClick(m_host.GetSafeHwnd(), inside);
    VsTestPumpMessages(20);
    EXPECT_EQ(m_host.m_mouseNode, curves->m_id);
}

TEST_F(WorkspaceScenario, TheCardAndTheFlowShowTheNodeAndTheWholeGraph)
{
    CGraphMaster* graph = CurrentGraph();
    std::vector<unsigned char> card(220 * 160 * 4, 0);
    torvane_GrabCurrentNode(nullptr, card.data(), 220, 160, 0, RGB(255, 255, 255), 40, 120);
    // The main image node's fill at its box's middle: (90, 95) from the top.
    const CGraphNode* main = graph->FindNode(graph->m_mainImageId);
    const unsigned char* p = &card[(static_cast<size_t>(160 - 1 - 95) * 220 + 90) * 4];
    EXPECT_EQ(RGB(p[2], p[1], p[0]), main->m_color);
    EXPECT_EQ(p[3], 255);

    int w = 0, h = 0;
    torvane_GetDrawSize(w, h);
    ASSERT_GT(w, 900);
    ASSERT_GT(h, 400);
    std::vector<unsigned char> flow(static_cast<size_t>(w) * h * 4, 0);
    torvane_GetDrawFlow(flow.data(), w, h);
    // The Output node, rightmost of all, is in the picture.
    const CGraphNode* output = graph->FindNode(graph->m_outputId);
    RECT extent{0, 0, 0, 0};
    extent.left = extent.top = 1 << 30;
    for (int i = 0; i < graph->GetNodeCount(); ++i) {
        extent.left = std::min<LONG>(extent.left, graph->GetNodeAt(i)->m_x);
        extent.top = std::min<LONG>(extent.top, graph->GetNodeAt(i)->m_y);
    }
    const int ox = output->m_x - extent.left + 20 + output->m_width / 2;
    const int oy = output->m_y - extent.top + 20 + 30;
    const unsigned char* q = &flow[(static_cast<size_t>(h - 1 - oy) * w + ox) * 4];
    EXPECT_EQ(RGB(q[2], q[1], q[0]), output->m_color);
}

// The source and control nodes' faces in a host after a preview: the host
// shows what torvane_Draw paints at zoom 1 and 2; "Edit Mask" opens the
// mask editor over the workspace, a stroke shows in the next preview, and
// the saved effect reads back the same mask.
class NodeFacesScenario : public WorkspaceScenario {
protected:
    void Build(CGraphMaster& graph) override { workspacesamples::BuildFaces(graph); }

    template <class Node>
    Node* Find()
    {
        CGraphMaster* graph = CurrentGraph();
        for (int i = 0; i < graph->GetNodeCount(); ++i)
            if (auto* node = dynamic_cast<Node*>(graph->GetNodeAt(i)))
                return node;
        return nullptr;
    }
};

TEST_F(NodeFacesScenario, TheHostShowsTheFacesAtZoomOneAndTwo)
{
    auto* runEx = Find<CGraphRunEx>();
    ASSERT_NE(runEx, nullptr);
    auto* slider = Find<CGraphSlider>();
    ASSERT_NE(slider, nullptr);
    // Bound at load: the slider to the blend, the knob to the blur.
    double min = 0, max = 0;
    slider->GetParams().GetRange(0, &min, &max);
    EXPECT_GT(max, 0);
    m_host.ScrollTo(0, 0);
    ExpectHostShowsDraw("zoom 1");
    m_host.ScrollTo(0, 120);
    ExpectHostShowsDraw("zoom 1, lower");
    // Run External App made its temporary picture in the preview and grew.
    EXPECT_EQ(runEx->m_height, 65);
    m_host.SetZoom(2.0f);
    m_host.ScrollTo(150, 20);
    ExpectHostShowsDraw("zoom 2");
}

TEST_F(NodeFacesScenario, EditMaskOpensTheEditorAndAStrokeReachesThePreviewAndTheFile)
{
    auto* mask = Find<CGraphMask>();
    ASSERT_NE(mask, nullptr);
    // A host's preview names its window for the nodes' requests.
    std::vector<unsigned char> image(160 * 120 * 4, 100);
    torvane_ProcessQuickImageNoMT(image.data(), 160, 120, &m_host, 640, 480, 0.25);
    // The host's full-size image under the mask; a fine brush.
    m_host.m_image.Create(640, 480);
    std::fill_n(m_host.m_image.GetBits(), 640 * 480 * 4, BYTE{120});
    mask->SetParamValue(CGraphMask::kBrushSize, 10);
    mask->OnParamChanged(CGraphMask::kBrushSize);
    EXPECT_EQ(mask->OnButton(CGraphMask::kEditMask, 1), 1);
    ASSERT_EQ(m_host.m_requests, 1);
    auto* editor = dynamic_cast<CMaskEditor*>(m_host.m_maskEditor);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->m_view.m_source.IsValid());

    // A stroke across the middle of the editor, as the mouse gives it.
    CRect view;
    editor->m_view.GetClientRect(&view);
    const HWND hwnd = editor->m_view.GetSafeHwnd();
    VsTestMouse(hwnd, WM_LBUTTONDOWN, POINT{view.Width() / 4, view.Height() / 2});
    for (int x = view.Width() / 4; x <= view.Width() * 3 / 4; x += 4)
        VsTestMouse(hwnd, WM_MOUSEMOVE, POINT{x, view.Height() / 2}, MK_LBUTTON);
    VsTestMouse(hwnd, WM_LBUTTONUP, POINT{view.Width() * 3 / 4, view.Height() / 2});
    VsTestPumpMessages(20);
    EXPECT_EQ(editor->m_strokes, 1);
    ASSERT_TRUE(mask->HasMask());

    // The next preview's mask output is white along the stroke, black elsewhere.
    torvane_ProcessQuickImageNoMT(image.data(), 160, 120, nullptr, 640, 480, 0.25);
    const CQuickBitmap& out = mask->m_output;
    ASSERT_EQ(out.GetWidth(), 160);
    EXPECT_GT(out.GetBits()[(60 * 160 + 80) * 4], 200);
    EXPECT_EQ(out.GetBits()[(5 * 160 + 80) * 4], 0);

    // Saved and read back: the same mask bytes.
    const CQuickBitmap8& painted = mask->GetMask();
    const std::vector<BYTE> bytes(painted.GetBits(),
                                  painted.GetBits() + static_cast<size_t>(painted.GetWidth()) * painted.GetHeight());
    const int width = painted.GetWidth();
    ASSERT_TRUE(workspacesamples::WriteEffect(*CurrentGraph(), m_folder.Child("painted.nodfx")));
    m_host.m_maskEditor = nullptr;
    ASSERT_EQ(torvane_LoadNodfx(Wide(m_folder.Child("painted.nodfx")).c_str()), 1);
    auto* loaded = Find<CGraphMask>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetMask().GetWidth(), width);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), loaded->GetMask().GetBits()));
}

// The effect with every compositing, channel, generator, gradient,
// screen-mask, kernel and displacement face, after a preview run.
class CompositingFacesScenario : public WorkspaceScenario {
protected:
    void Build(CGraphMaster& graph) override { workspacesamples::BuildCompositingFaces(graph); }

    const CGraphNode* NodeOfType(int type)
    {
        CGraphMaster* graph = CurrentGraph();
        for (int i = 0; i < graph->GetNodeCount(); ++i)
            if (graph->GetNodeAt(i)->m_typeId == type)
                return graph->GetNodeAt(i);
        return nullptr;
    }
};

struct ScenarioProbe {
    int type;
    float onlyAtZoom; // 0: at 1 and 2
    RECT region;      // workspace units from the box's corner
    facetest::Match match;
    facetest::Expect expect;
};

TEST_F(CompositingFacesScenario, EveryFaceHoldsItsProbesOnTheWindowAtZoomOneAndTwo)
{
    using namespace facetest;
    using namespace workspacesamples;
    CurrentGraph()->m_currentNode = 0;
    const COLORREF lab = CGraphNode::GetCategoryColor(3, 0);
    const auto tagBand = [](int width, int height) { return RECT{width / 2 - 8, height + 1, width / 2 + 8, height + 5}; };
    const ScenarioProbe probes[] = {
        {kBlend, 0, tagBand(80, 60), Is(CGraphNode::GetPaletteColor(0)), kSome},
        {kBlend, 0, RECT{40, 4, 70, 12}, Is(0x724372), kAll},
        {kBlend, 0, RECT{5, 38, 16, 50}, Near(kDark), kSome},
        {kGradientBlend, 0, tagBand(80, 60), Is(kDark), Over(kWhite)},
        {kGradientBlend, 1, RECT{34, 20, 54, 27}, Is(0x663399), kAll},
        {kGradientBlend, 2, RECT{34, 20, 54, 27}, Is(0x663399), kNone},
        {kAlphaMerge, 0, RECT{10, 20, 70, 21}, Is(kDark), kSome},
        {kAlphaMerge, 2, RECT{25, 42, 55, 57}, Near(RGB(150, 150, 150), 12), kSome},
        {kSplit, 0, RECT{3, 28, 6, 34}, Is(lab), kAll},
        {kSplit, 0, RECT{-40, 17, -8, 33}, Near(kDark), kSome},
        {kMerge, 0, RECT{2, 28, 4, 34}, Is(lab), kAll},
        {kMerge, 0, RECT{12, 24, 38, 44}, Near(kDark), kSome},
        {kMerge, 0, tagBand(50, 50), Is(0x26B4CC), kNone},
        {kGenerator, 0, RECT{5, 25, 10, 35}, Is(0x1E2977), kAll},
        {kGenerator, 0, tagBand(100, 50), Is(CGraphNode::GetPaletteColor(0)), kSome},
        {kGradient, 1, RECT{4, 20, 66, 66}, Bright(), kNone},
        {kGradient, 2, RECT{4, 20, 66, 66}, Bright(), kSome},
        {kGradientMask, 1, RECT{4, 20, 86, 66}, Bright(), kNone},
        {kGradientMask, 2, RECT{4, 20, 86, 66}, Bright(), kSome},
        {kScreenMask, 0, RECT{6, 6, 40, 19}, Near(kDark), kSome},
        {kScreenMask, 0, RECT{6, 31, 70, 44}, Near(kDark), kSome},
        {kDisplacement, 0, RECT{6, 31, 90, 44}, Near(kDark), kSome},
        {kEllipse, 0, RECT{3, 3, 44, 47}, Is(RGB(0, 0, 0)), kSome},
        {kHexagon, 0, RECT{3, 3, 44, 47}, Is(RGB(0, 0, 0)), kSome},
    };
    for (float zoom : {1.0f, 2.0f}) {
        m_host.SetZoom(zoom);
        for (const ScenarioProbe& probe : probes) {
            if (probe.onlyAtZoom != 0 && probe.onlyAtZoom != zoom)
                continue;
            const CGraphNode* node = NodeOfType(probe.type);
            ASSERT_NE(node, nullptr) << probe.type;
            SCOPED_TRACE(testing::Message() << "type " << probe.type << " at zoom " << zoom);
            // The box 60 units from the window's corner.
            m_host.ScrollTo(node->m_x - 60, node->m_y - 60);
            const Grab shown = GrabOf(m_host);
            const PixelAt at = [&shown](int x, int y) {
                if (x < 0 || y < 0 || x >= shown.width || y >= shown.height)
                    return CLR_INVALID;
                const DWORD p = shown.At(x, y);
                return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            };
            ExpectPixels(at, PixelsOf(probe.region, zoom, 60, 60), probe.match, probe.expect);
        }
    }
    ExpectHostShowsDraw("faces at zoom 2");
    m_host.SetZoom(1.0f);
    ExpectHostShowsDraw("faces at zoom 1");
    // Names after drawing: the lasting ones, or the call's put back.
    EXPECT_EQ(NodeOfType(kFractalNoise)->m_name, CString(u"Fractal Noise"));
    EXPECT_EQ(NodeOfType(kHarmonic)->m_name, CString(u"Harmonic Blend"));
    EXPECT_EQ(NodeOfType(kNeural)->m_name, CString(u"Neural"));
}

// Stands in for a hosted editor: notes its own deletion.
class NotingEditor : public CWnd {
public:
    explicit NotingEditor(bool* deleted) : m_deleted(deleted) {}
    ~NotingEditor() override { *m_deleted = true; }
    bool* m_deleted;
};

// The parent of the in-place window: counts message 2038.
class EditParent : public CWnd {
public:
    int edits = 0;

protected:
    afx_msg LRESULT OnEdited(WPARAM, LPARAM)
    {
        ++edits;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EditParent, CWnd)
    ON_MESSAGE(2038, &EditParent::OnEdited)
END_MESSAGE_MAP()

TEST(InplaceWnd, EscapeClosesItAndDeletesTheEditorWithoutAnEdit)
{
    EditParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    bool deleted = false;
    auto* editor = new NotingEditor(&deleted);
    auto* inplace = new CInplaceWnd();
    ASSERT_TRUE(inplace->Open(CRect(20, 20, 220, 160), &parent, editor, 7, RGB(80, 90, 100), u"Curves"));
    const CRect area = inplace->GetEditorRect();
    EXPECT_EQ(area, CRect(2, 20, 198, 138));
    ASSERT_TRUE(editor->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, area, inplace, 1));
    VsTestPumpMessages(20);
    // Frame in the node's colour, title bar line 18 pixels down.
    Grab shown = GrabOf(parent);
    EXPECT_EQ(shown.At(20 + 30, 20 + 10) & 0xFFFFFF, 0x505A64u);
    const HWND hwnd = inplace->GetSafeHwnd();
    VsTestKey(hwnd, VK_ESCAPE);
    VsTestPumpMessages(50);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(parent.edits, 0);
    parent.DestroyWindow();
}

TEST(InplaceWnd, AnEndOfScrollFromTheEditorReachesTheParentAs2038)
{
    EditParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    bool deleted = false;
    auto* editor = new NotingEditor(&deleted);
    auto* inplace = new CInplaceWnd();
    ASSERT_TRUE(inplace->Open(CRect(20, 20, 220, 160), &parent, editor, 7, RGB(80, 90, 100), u"Curves"));
    ASSERT_TRUE(editor->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, inplace->GetEditorRect(), inplace, 1));
    inplace->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(editor->GetSafeHwnd()));
    EXPECT_EQ(parent.edits, 1);
    inplace->DestroyWindow();
    EXPECT_TRUE(deleted);
    parent.DestroyWindow();
}

}  // namespace workspace_scenario_test
