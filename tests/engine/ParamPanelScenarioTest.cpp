// The parameter panel as a host meets it: a dialog creates the engine's panel
// through the exports, loads an effect of its own with a published parameter
// of every kind, and a slider dragged with the platform's input moves the
// effect's node and the preview.

#include "controls/ControlHost.h"
#include "controls/MultiControl.h"
#include "engine/GraphParamKinds.h"
#include "engine/GraphTestNodes.h"
#include "engine/NodfxFixtures.h"
#include "engine/TorvaneApi.h"
#include "common/ScratchFolder.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Time.h"
#include "platform/uikit/KitTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace param_panel_scenario_test {

using namespace torvane;
using namespace graphtest;
using namespace nodfxtest;

// Drives the parameter panel through the engine's exports, with a recording dialog as the host.
// One test builds an effect in memory, saves it, loads it into the panel and drags a slider, then
// follows the value from the control to the node and into the preview pixels. The other covers the
// panel's life: calls with no panel, background colours, a repeated create, resizing and cleanup.
// The engine's state is global, so the fixture stops and clears it after each test.
constexpr int kContrastType = 15;

// Time stands still unless a test moves it, so nothing here depends on how fast the machine runs.
DWORD g_clock = 500000;
DWORD Clock()
{
    return g_clock;
}

// Stands in for the message box, so that one raised by the engine is answered at once instead of
// waiting for a user.
int AnswerQuietly(const CString&, const CString&, UINT)
{
    return IDOK;
}

// main → Brightness && Contrast → Output; entry 0 is the node's brightness,
// the rest one of every other kind the engine's panel shows.
Bytes EveryKindEffect()
{
    CGraphMaster master;
    // The chain holds one inner node, so ids[0] is the contrast node that the published entries
    // refer to.
    const std::vector<int> ids = Chain(master, {kContrastType});
    CGraphParameter published;
    const int node = ids[0];
    // The final 0 ties this entry to the node's brightness. The entries added in the loop below
    // pass 7 there, so moving one of them does not address the brightness.
    published.AddEntry(u"Brightness", 0, -100, 100, kParamSlider, 0, node, 0);
    struct Entry {
        const char16_t* text;
        double value, min, max;
        int kind;
        double extra;
    };
    // For the choice lists the maximum is the last index, not the count: "One|Two|Three" runs from
    // 0 to 2. These 24 rows plus the brightness entry make the 25 controls the drag test expects,
    // so a new row means changing that number too.
    const Entry entries[] = {
        {u"Luminance only", 1, 0, 1, kParamOnOff, 0},
        {u"Label", 0, 0, 1, kParamLabel, 0},
        {u"One|Two|Three", 0, 0, 2, kParamSelector, 0},
        {u"Tint", 0x336699, 0, 16777215, kParamColor, 0},
        {u"/tmp/none.png", 0, 0, 1, kParamFile, 0},
        {u"Rest", 1, 0, 1, kParamOnOffRest, 0},
        {u"Some text", 0, 0, 1, kParamEdit, 0},
        {u"Red|Green|Blue", 1, 0, 2, kParamDropDown, 1},
        {u"Default", 0, 0, 10, kParamFont, 0},
        {u"Information|two lines", 0, 0, 1, kParamInfoText, 0},
        {u"Root", 4, 0, 16, kParamSqrtSlider, 0},
        {u"Go", 0, 0, 1, kParamButton, 0},
        {u"Gamma", 1, 0, 10, kParamGammaSlider, 0},
        {u"Log", 5, 0, 10, kParamLogSlider, 0},
        {u"Pad", 3, 0, 10, kParamTwoValueSlider, 4},
        {u"Count", 7, 0, 100, kParamInteger, 0},
        {u"Many|lines", 0, 0, 1, kParamMultiLineEdit, 0},
        {u"Section", 1, 0, 1, kParamSectionSwitch, 0},
        {u"", 0, 0, 8, kParamSpace, 0},
        {u"Colour pad", 30, 0, 100, kParamPadA, 60},
        {u"Cross pad", 30, 0, 100, kParamPadB, 60},
        {u"Pad text", 2, 0, 10, kParamPadButton, 3},
        {u"wall.png", 0, 0, 0, kParamTexture, 2},
        {u"Left|Right", 0, 0, 1, kParamSegments, 0},
    };
    for (const Entry& e : entries)
        published.AddEntry(e.text, e.value, e.min, e.max, e.kind, e.extra, node, 7);
    NodfxHeader header;
    header.m_name = u"Every kind";
    return StoreNodfx(master, published, header);
}

// Bytes stay between 60 and 179: index 1 gives 67, and index 18 wraps to 66 because 126 % 120 is
// 6. That leaves room below and above, so a brightness change shows up instead of being lost at 0
// or 255.
std::vector<unsigned char> Picture(int width, int height)
{
    std::vector<unsigned char> bits(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<unsigned char>(60 + (i * 7) % 120);
    return bits;
}

// The host's preview: a run in the caller's thread, its output read back.
std::vector<unsigned char> Preview(CWnd& window, std::vector<unsigned char>& bits, int width, int height)
{
    // An empty result stands for any failure: a run that did not return 1, an output of zero size,
    // or a refused read. Callers test for empty before comparing pictures.
    if (torvane_ProcessQuickImageNoMT(bits.data(), width, height, &window, width, height, 1.0) != 1)
        return {};
    // The size is asked for only after the run, and the buffer is made to fit the answer rather
    // than the input size.
    int w = 0, h = 0;
    torvane_GetOutputSize(w, h);
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    if (out.empty() || torvane_GetOutputBuffer(out.data(), w, h) != 1)
        return {};
    return out;
}

// Installs the clock and message box hooks around each test and owns the dialog that acts as the
// panel's parent. The members are destroyed after TearDown, so the dialog still exists when the
// engine drops its panel.
class ParamPanelScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        VsSetTickCountHook(&Clock);
        m_savedBox = VsSetMessageBoxHandler(&AnswerQuietly);
    }
    // Runs even when an ASSERT has ended the test early, perhaps with a run still going. The run
    // is therefore aborted before the engine's memory is cleared, and the hooks are taken away
    // only after both.
    void TearDown() override
    {
        torvane_Abort(1);
        torvane_CleanMemory();
        VsSetMessageBoxHandler(m_savedBox);
        VsSetTickCountHook(nullptr);
    }
    // Pumps first, so notifications still in the queue are counted, then keeps the low word of
    // each wParam: 0x00960005 gives 5. The record is not cleared here; a test clears dialog.heard
    // before the action it wants to watch.
    std::vector<int> Codes()
    {
        VsTestPumpMessages(10);
        std::vector<int> codes;
        for (const RecordingHost::Heard& h : dialog.heard)
            codes.push_back(static_cast<int>(h.wParam & 0xFFFF));
        return codes;
    }

    ScratchFolder m_folder;
    VsMessageBoxHandler m_savedBox = nullptr;
    RecordingHost dialog{{WM_HSCROLL}};
};

TEST_F(ParamPanelScenario, ADraggedSliderMovesTheNodeAndThePreview)
{
    ASSERT_TRUE(dialog.Ok());
    const std::string file = m_folder.Child("every-kind.nodfx");
    const Bytes bytes = EveryKindEffect();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const CString path = m_folder.ChildC("every-kind.nodfx");
    const std::wstring wide(path.Str().begin(), path.Str().end());

    // The host's calling order.
    torvane_ReInitGraph();
    torvane_SetMessages(32813, 32817, 2049);
    torvane_SetMultiControlLabelColor(0x645550, 0xC8C8C8);
    // The panel is created before the effect is loaded; the load then fills it, with no further
    // call before the count is checked.
    torvane_CreateMultiControl(&dialog, RECT{0, 0, 300, 240}, 1);
    const HWND panelWnd = torvane_GetMultiControlHWND();
    ASSERT_NE(panelWnd, nullptr);
    ASSERT_EQ(torvane_LoadNodfx(wide.c_str()), 1);
    auto* panel = static_cast<CMultiControl*>(CWnd::FromHandlePermanent(panelWnd));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetCount(), 25);
    // Compares each control with what the engine reports at the same index, so a control of the
    // wrong kind or out of order is named by its index.
    for (int i = 0; i < 25; ++i) {
        int kind = 0;
        double value = 0, min = 0, max = 0, extra = 0;
        torvane_GetAllParams(i, kind, value, min, max, extra);
        EXPECT_EQ(panel->GetKind(i), kind) << i;
    }
    torvane_UpdateMultiControl(1, nullptr);
    std::vector<unsigned char> input = Picture(40, 30);
    // The baseline has to be taken before the drag, from the same input that the later preview
    // uses.
    const std::vector<unsigned char> before = Preview(dialog, input, 40, 30);
    ASSERT_FALSE(before.empty());

    // A drag to the right along the brightness slider.
    panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    VsTestPumpMessages(20);
    // Drops whatever creating, loading and painting sent, so the codes read below come from the
    // drag alone.
    dialog.heard.clear();
    VsTestMouse(panelWnd, WM_LBUTTONDOWN, CPoint(140, 20));
    // Five moves, at 150, 170, 190, 210 and 230, each pumped on its own so that the slider handles
    // them as separate steps.
    for (int x = 150; x <= 230; x += 20) {
        VsTestMouse(panelWnd, WM_MOUSEMOVE, CPoint(x, 20), MK_LBUTTON);
        VsTestPumpMessages();
    }
    VsTestMouse(panelWnd, WM_LBUTTONUP, CPoint(230, 20));
    const std::vector<int> codes = Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.back(), 8);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 8), 1);
    // The last code must be the only 8 and everything before it a 5: 5, 5, 8 passes, while 5, 8,
    // 5, 8 fails on the count.
    EXPECT_TRUE(std::all_of(codes.begin(), codes.end() - 1, [](int c) { return c == 5; }));
    const double dragged = panel->GetValue(0);
    // Brightness was published at 0 in a range of -100 to 100, so a drag to the right must end
    // above 0.
    EXPECT_GT(dragged, 0);
    EXPECT_EQ(panel->GetLastChangedItem(), 0);

    // The host answers the notification: the value reaches the node, the preview changes.
    torvane_UpdateMultiControl(1, nullptr);
    EXPECT_EQ(torvane_GetParams(0), dragged);
    const std::vector<unsigned char> after = Preview(dialog, input, 40, 30);
    // With equal sizes settled first, the inequality below can only come from the pixels.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);

    // During a full run the panel is locked: a drag edits nothing.
    torvane_MultiControlLock(1);
    g_clock += 1000;
    std::vector<unsigned char> full = Picture(120, 90);
    ASSERT_EQ(torvane_ProcessFullImage(full.data(), 120, 90, &dialog), 1);
    dialog.heard.clear();
    // This drag goes left, so if the lock let it through, the value would move away from the one
    // kept in dragged.
    VsTestMouse(panelWnd, WM_LBUTTONDOWN, CPoint(60, 20));
    VsTestMouse(panelWnd, WM_MOUSEMOVE, CPoint(20, 20), MK_LBUTTON);
    VsTestMouse(panelWnd, WM_LBUTTONUP, CPoint(20, 20));
    VsTestPumpMessages(10);
    EXPECT_EQ(panel->GetValue(0), dragged);
    const std::vector<int> locked = Codes();
    EXPECT_EQ(std::count(locked.begin(), locked.end(), 5), 0);
    // The lock is lifted only once the run is over, and the picture passed to it stays in scope
    // until then.
    while (torvane_IsRunning())
        VsTestPumpMessages(10);
    torvane_MultiControlLock(0);

    // A window that is not the engine's panel is never taken for one.
    torvane_UpdateExtMultiControl(&dialog, 1, nullptr);
    torvane_UpdateExtMultiControl(nullptr, 1, nullptr);
    EXPECT_EQ(torvane_GetParams(0), dragged);
    torvane_DeleteMultiControl();
    EXPECT_EQ(torvane_GetMultiControlHWND(), nullptr);
}

TEST_F(ParamPanelScenario, BackgroundChoicesAndTheCallsWithoutAPanel)
{
    ASSERT_TRUE(dialog.Ok());
    // Without a panel every panel export does nothing.
    torvane_ResizeMultiControl(&dialog, RECT{0, 0, 10, 10});
    torvane_SetMultiControlLabelColor(1, 2);
    torvane_MultiControlLock(1);
    torvane_UpdateMultiControl(1, nullptr);
    torvane_UpdateMultiControl(0, nullptr);
    EXPECT_EQ(torvane_GetMultiControlHWND(), nullptr);

    struct Case {
        COLORREF asked, shown;
    };
    // 0 asks for the kit's button face colour and 1 for a fixed grey, while any other value is
    // used as given.
    const Case cases[] = {
        {0, CKitPaintManager::GetButtonFaceColor()},
        {1, 0x968984},
        {0x123456, 0x123456},
    };
    for (const Case& c : cases) {
        torvane_CreateMultiControl(&dialog, RECT{5, 5, 205, 105}, c.asked);
        auto* panel = static_cast<CMultiControl*>(CWnd::FromHandlePermanent(torvane_GetMultiControlHWND()));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->m_crBackground, c.shown) << c.asked;
        // A second create keeps the panel there is.
        torvane_CreateMultiControl(&dialog, RECT{0, 0, 50, 50}, 7);
        // The same pointer must come back: the second call neither replaces the panel nor adds
        // another.
        EXPECT_EQ(CWnd::FromHandlePermanent(torvane_GetMultiControlHWND()), panel);
        torvane_SetMultiControlLabelColor(0x111111, 0x222222);
        EXPECT_EQ(panel->m_crButtonFace, 0x111111u);
        EXPECT_EQ(panel->m_crButtonText, 0x222222u);
        // No parent is passed here. The rectangle gives edges, not a size: 110 - 10 by 70 - 20 is
        // the 100 by 50 expected below.
        torvane_ResizeMultiControl(nullptr, RECT{10, 20, 110, 70});
        CRect client;
        panel->GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(100, 50));
        // Cleanup removes the panel too, which lets the next round create one with its own
        // background instead of keeping this one.
        torvane_CleanMemory();
        EXPECT_EQ(torvane_GetMultiControlHWND(), nullptr);
    }
}

}  // namespace param_panel_scenario_test
