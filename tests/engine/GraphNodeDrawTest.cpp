// The node box drawing on memory contexts, probed at pixels computed from the
// box geometry: a node at (x, y) of w × h at zoom z covers int(x z) to
// int(w z + int(x z)).

#include "engine/GraphNode.h"
#include "engine/GraphPin.h"
#include "engine/imaging/ISImageEx.h"
#include "platform/GdiTestCanvas.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

namespace graph_node_draw_test {

using namespace torvane;

constexpr COLORREF kPaper = RGB(250, 250, 250);

CDC* Dc(GdiTestCanvas& canvas)
{
    return CDC::FromHandle(canvas.dc);
}

// A node of some ordinary type, no icon, in a colour of its own.
void Plain(CGraphNode& node, int x, int y, int w, int h, COLORREF fill)
{
    node.m_typeId = 5;
    node.m_icon = CString();
    node.m_x = x;
    node.m_y = y;
    node.m_width = w;
    node.m_height = h;
    node.m_color = fill;
    // The id 7 only matters where a test passes a current id: 7 makes this node the current one, 0
    // or 3 does not.
    node.m_id = 7;
    node.m_numInputs = 1;
    node.m_numOutputs = 1;
}

// Matches the colour exactly, so blended edge or text pixels are not counted. Callers therefore
// compare the result with a loose lower bound and not with an exact area.
int Count(GdiTestCanvas& canvas, int w, int h, COLORREF colour)
{
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += canvas.ColorAt(x, y) == colour;
    return n;
}

// A folder standing in for the program's, with Modules/<name>.png of one colour.
class ProgramWithIcon {
public:
    // The picture is written before the program folder is switched to the scratch root, so a node
    // can look for it as soon as the object exists. Keep the object alive for as long as nodes may
    // still load icons.
    ProgramWithIcon(const char16_t* name, COLORREF colour, int w, int h)
    {
        const CString root = CString::FromUtf8(m_folder.Path());
        const CString modules = VsJoinPath(root, u"Modules");
        VsCreateFolders(modules);
        CISImageEx image;
        image.Create(w, h, 24);
        BYTE* p = image.GetPixels();
        // Pixels are three bytes each, red first, and the index runs across row ends without a
        // stride. The widths used here, 20 and 4, give rows of 60 and 12 bytes, both already
        // multiples of four.
        for (int i = 0; i < w * h; ++i) {
            p[i * 3] = GetRValue(colour);
            p[i * 3 + 1] = GetGValue(colour);
            p[i * 3 + 2] = GetBValue(colour);
        }
        image.SaveFile(VsJoinPath(modules, CString(name) + u".png"), CISImageEx::typePng);
        VsSetProgramFolder(root);
    }
    // The program folder outlives the object that set it, so it is cleared here. The destructor
    // body runs before m_folder is destroyed, so the setting never names a folder that has gone.
    ~ProgramWithIcon() { VsSetProgramFolder(CString()); }

private:
    ScratchFolder m_folder;
};

TEST(NodeDraw, LightenAndPaletteColours)
{
    EXPECT_EQ(CGraphNode::LightenColor(RGB(250, 100, 236)), RGB(255, 120, 255));
    EXPECT_EQ(CGraphNode::LightenColor(RGB(235, 0, 255)), RGB(255, 20, 255));
    // A negative index must still yield a colour.
    EXPECT_EQ(CGraphNode::GetPaletteColor(-3), RGB(138, 168, 228));
    EXPECT_EQ(CGraphNode::GetPaletteColor(15), RGB(255, 219, 117));
    EXPECT_EQ(CGraphNode::GetPaletteColor(13), RGB(247, 152, 131));
}

TEST(NodeDraw, ScreenRectTruncatesEachEdgeFromTheScaledCorner)
{
    CGraphNode node;
    Plain(node, 10, 20, 100, 50, 0);
    // The offset is added before scaling: (10 + 3) × 1.5 = 19.5 gives left 19, and (20 - 5) × 1.5
    // = 22.5 gives top 22. The scaled size 150 × 75 is then added to that corner, giving 169 and
    // 97.
    const RECT r = node.GetScreenRect(3, -5, 1.5f);
    EXPECT_EQ(r.left, 19);
    EXPECT_EQ(r.top, 22);
    EXPECT_EQ(r.right, 169);
    EXPECT_EQ(r.bottom, 97);
}

// The slow-run badge needs more than 1000 ms, so 1000 and 1001 sit on either side of the limit.
// State 4 shows the plain error badge as well as its own wider one, which is why its row sets both
// flags.
TEST(NodeDraw, StatusBadgesByStateAndTime)
{
    // Box (20, 20)-(120, 70); the small badge (16, 60)-(40, 76).
    struct Case {
        int state, timeMs;
        bool err, time, aborted, mismatch;
    } cases[] = {
        {0, 1000, false, false, false, false}, {0, 1001, false, true, false, false},
        {1, 0, true, false, false, false},     {3, 0, false, false, false, true},
        {4, 0, true, false, true, false},
    };
    for (const Case& c : cases) {
        GdiTestCanvas canvas(200, 100, kPaper);
        CGraphNode node;
        Plain(node, 20, 20, 100, 50, RGB(56, 61, 72));
        node.m_state = c.state;
        node.m_timeMs = c.timeMs;
        node.DrawStatus(Dc(canvas), 0, 0, 1.0f);
        // Each probe sits where only one badge is expected to have that colour. The small badge
        // ends at x = 40, so red at 48 and at 107 together can only come from the wide one.
        EXPECT_EQ(canvas.ColorAt(17, 68) == RGB(255, 0, 0), c.err) << c.state;
        EXPECT_EQ(canvas.ColorAt(8, 68) == RGB(154, 43, 6), c.time) << c.timeMs;
        EXPECT_EQ(canvas.ColorAt(48, 68) == RGB(255, 0, 0) && canvas.ColorAt(107, 68) == RGB(255, 0, 0), c.aborted)
            << c.state;
        EXPECT_EQ(canvas.ColorAt(32, 75) == RGB(187, 133, 7), c.mismatch) << c.state;
    }
}

TEST(NodeDraw, ATwoInputNodeInErrorNamesTheMissingInput)
{
    struct Case {
        int state, input1, input2;
        // Only the sign is read; 1 and -1 are not pixel counts.
        int tagPixels;  // > 0: a tag, < 0: none
    } cases[] = {{1, 3, 0, 1}, {1, 0, 3, 1}, {1, 0, 0, -1}, {1, 3, 4, -1}, {0, 3, 0, -1}};
    // An input id of 0 means not connected. The tag appears only in state 1 with exactly one input
    // missing; with both missing, both connected, or no error, nothing is named.
    for (const Case& c : cases) {
        GdiTestCanvas canvas(200, 100, kPaper);
        CGraphNode node;
        Plain(node, 20, 20, 100, 50, RGB(56, 61, 72));
        node.m_numInputs = 2;
        node.m_state = c.state;
        node.m_input1 = c.input1;
        node.m_input2 = c.input2;
        node.DrawStatus(Dc(canvas), 0, 0, 1.0f);
        EXPECT_EQ(Count(canvas, 200, 100, RGB(204, 180, 38)) > 50, c.tagPixels > 0)
            << c.input1 << " " << c.input2 << " state " << c.state;
    }
}

TEST(NodeDraw, TheIconAreaIsInsetByFourAtZoomOneElseThreeTimesTheZoom)
{
    ProgramWithIcon program(u"probe", RGB(255, 0, 0), 20, 20);
    struct Case {
        float zoom;
        int x, lastRedRow;
    } cases[] = {{1.0f, 50, 45}, {1.1f, 55, 50}};
    // At zoom 1 the box ends at row 50, and an inset of 4 leaves 46, so the last icon row is 45.
    // At zoom 1.1 it ends at 55, the inset is 3.3, and 51.7 cut to 51 makes the last row 50. The
    // probed column is the middle of the box.
    for (const Case& c : cases) {
        GdiTestCanvas canvas(200, 100, kPaper);
        CGraphNode node;
        Plain(node, 0, 0, 100, 50, RGB(0, 0, 0));
        node.m_icon = u"probe";
        node.DrawIcon(Dc(canvas), 0, 0, 0, c.zoom);
        EXPECT_EQ(canvas.ColorAt(c.x, c.lastRedRow), RGB(255, 0, 0)) << c.zoom;
        EXPECT_NE(canvas.ColorAt(c.x, c.lastRedRow + 1), RGB(255, 0, 0)) << c.zoom;
        // A successful load fills m_preview and keeps the name, unlike a failed one, which empties
        // it.
        EXPECT_TRUE(node.m_preview.IsValid());
        EXPECT_EQ(node.m_icon, CString(u"probe"));
    }
}

TEST(NodeDraw, AMissingIconEmptiesTheNameOnceAndTheBoxStillDraws)
{
    ProgramWithIcon program(u"other", RGB(255, 0, 0), 4, 4);
    GdiTestCanvas canvas(200, 100, kPaper);
    CGraphNode node;
    Plain(node, 20, 20, 100, 50, RGB(10, 90, 10));
    node.m_icon = u"nothere";
    // Draw still returns 1 when the icon cannot be found. The emptied name records the failure, so
    // the next Draw has no name left to look up.
    EXPECT_EQ(node.Draw(Dc(canvas), 0, 0, 0, 1.0f), 1);
    EXPECT_EQ(node.m_icon, CString());
    EXPECT_FALSE(node.m_preview.IsValid());
    EXPECT_EQ(canvas.ColorAt(70, 50), RGB(10, 90, 10));
    // A picture read before shows while the name is empty.
    node.m_preview.Create(4, 4);
    node.m_preview.Fill(RGB(0, 0, 200), 255);
    node.m_color = 0;
    node.Draw(Dc(canvas), 0, 0, 0, 1.0f);
    EXPECT_EQ(canvas.ColorAt(70, 50), RGB(0, 0, 200));
}

TEST(NodeDraw, IconNamesArePlainFileNamesOnly)
{
    ProgramWithIcon program(u"bw", RGB(255, 0, 0), 4, 4);
    EXPECT_TRUE(CGraphNode::GetIconPath(u"bw").ToUtf8().find("/Modules/bw.png") != std::string::npos);
    // A separator of either kind, a drive colon, a parent step or an empty name gives an empty
    // path.
    for (const char16_t* name : {u"../bw", u"a/bw", u"a\\bw", u"C:bw", u"..", u""})
        EXPECT_TRUE(CGraphNode::GetIconPath(name).IsEmpty()) << CString(name).ToUtf8();
    CGraphNode node;
    Plain(node, 0, 0, 100, 50, 0);
    // Joined blindly to the Modules folder, this name would reach the existing bw.png. An invalid
    // preview therefore shows that the name itself is refused, not that the file is absent.
    node.m_icon = u"../Modules/bw";
    GdiTestCanvas canvas(120, 60, kPaper);
    node.DrawIcon(Dc(canvas), 0, 0, 0, 1.0f);
    EXPECT_FALSE(node.m_preview.IsValid());
    EXPECT_TRUE(node.m_icon.IsEmpty());
}

TEST(NodeDraw, ImageEndsShowTheirPreviewOnlyAboveZoomOne)
{
    for (int type : {0, 1}) {
        for (float zoom : {1.0f, 2.0f}) {
            GdiTestCanvas canvas(300, 200, kPaper);
            CGraphNode node;
            Plain(node, 20, 20, 100, 50, RGB(56, 61, 72));
            node.m_typeId = type;
            node.m_preview.Create(20, 10);
            node.m_preview.Fill(RGB(0, 255, 0), 255);
            // At zoom 2 the box starts at (40, 40) and is 200 × 100, so its bottom edge is centred
            // on (140, 140). The preview alone has 200 pixels, well above the bound of 100.
            node.Draw(Dc(canvas), 0, 0, 0, zoom);
            // Centred on the box's bottom edge: (140, 140) at zoom 2.
            EXPECT_EQ(Count(canvas, 300, 200, RGB(0, 255, 0)) > 100, zoom > 1.0f) << type << " " << zoom;
        }
    }
}

TEST(NodeDraw, TheCurrentNodeIsLightenedAndFramed)
{
    GdiTestCanvas canvas(200, 100, kPaper);
    CGraphNode node;
    Plain(node, 20, 20, 100, 50, RGB(56, 61, 72));
    // The third argument is the current id. It equals the node's 7, so the fill gains 20 per
    // channel, from (56, 61, 72) to (76, 81, 92), and a white frame appears; with 3 the fill stays
    // as set.
    node.Draw(Dc(canvas), 0, 0, 7, 1.0f);
    EXPECT_EQ(canvas.ColorAt(70, 55), RGB(76, 81, 92));
    EXPECT_GT(Count(canvas, 200, 100, RGB(255, 255, 255)), 40);
    GdiTestCanvas other(200, 100, kPaper);
    node.Draw(Dc(other), 0, 0, 3, 1.0f);
    EXPECT_EQ(other.ColorAt(70, 55), RGB(56, 61, 72));
}

TEST(NodeDraw, BridgePinCirclesByCollapsedSide)
{
    CGraphPin pin;
    pin.m_x = pin.m_y = 0;
    // The circle centres are fixed offsets from the pin's corner, (1, 7) and (39, 7). They are
    // scaled after the position is added: (10 + 1) × 2 = 22, (30 + 7) × 2 = 74 and (10 + 39) × 2 =
    // 98.
    EXPECT_EQ(pin.GetInputPinPos(1).x, 1);
    EXPECT_EQ(pin.GetInputPinPos(1).y, 7);
    EXPECT_EQ(pin.GetOutputPinPos().x, 39);
    EXPECT_EQ(pin.GetOutputPinPos().y, 7);

    // At (10, 30), zoom 2: input circle centred on (22, 74), output on (98, 74).
    struct Case {
        int collapsed, side, pinSide;
        bool input, output;
    } cases[] = {{0, 0, 0, true, true}, {1, 1, 0, false, true}, {1, 0, 0, true, false}, {0, 0, 1, false, true}};
    // When collapsed, side 1 hides the input circle and side 0 the output one; uncollapsed, the
    // side has no effect. A pinSide of 1 hides the input even on an uncollapsed pin.
    for (const Case& c : cases) {
        GdiTestCanvas canvas(160, 120, kPaper);
        CGraphPin p;
        p.m_x = 10;
        p.m_y = 30;
        p.m_id = 4;
        p.m_collapsed = c.collapsed;
        p.m_collapsedSide = c.side;
        p.m_pinSide = c.pinSide;
        p.Draw(Dc(canvas), 0, 0, 0, 2.0f);
        EXPECT_EQ(canvas.ColorAt(22, 74) == RGB(130, 130, 130), c.input) << c.collapsed << c.side << c.pinSide;
        EXPECT_EQ(canvas.ColorAt(98, 74) == RGB(130, 130, 130), c.output) << c.collapsed << c.side << c.pinSide;
    }
}

TEST(NodeDraw, HistogramPreviewComesFromSampledPixels)
{
    CQuickBitmap image;
    image.Create(64, 64);
    image.Fill(RGB(200, 100, 50), 255);
    CGraphNode node;
    node.RenderHistogramPreview(&image, 190, 96);
    ASSERT_TRUE(node.m_preview.IsValid());
    EXPECT_EQ(node.m_preview.GetWidth(), 190);
    EXPECT_EQ(node.m_preview.GetHeight(), 96);
    // A bitmap that was never created has no pixels to sample, so the call must leave the node
    // without a preview and not make a blank one.
    CQuickBitmap empty;
    CGraphNode untouched;
    untouched.RenderHistogramPreview(&empty, 190, 96);
    EXPECT_FALSE(untouched.m_preview.IsValid());
}

}  // namespace graph_node_draw_test
