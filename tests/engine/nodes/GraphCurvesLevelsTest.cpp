/*
 * Runs the curves, levels, equalize and stretch nodes on small pictures and compares their output
 * bytes with values worked out by hand. Pixels are four bytes in the order blue, green, red,
 * alpha, and the nodes are expected to leave alpha alone. A fake curve editor, registered for the
 * length of one test, records the requests of a double click and supplies the curve that the node
 * reads back. Two helpers store a node in a memory file and load it again to check that an edited
 * curve survives.
 */
#include "engine/nodes/CurveEditor.h"
#include "engine/nodes/GraphCurves.h"
#include "engine/nodes/GraphLevelsNodes.h"

#include "engine/nodes/NodePictures.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/windowing/Wnd.h"

#include <gtest/gtest.h>

namespace graph_curves_levels_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;
using Pixel = std::array<BYTE, 4>;

// The in-place editor's stand-in: remembers what it was asked and answers
// with a curve of its own.
class CFakeCurveWindow : public CWnd, public ICurveEditorWindow {
public:
    // A real hidden popup is created, because the node is handed this object as a CWnd and not
    // just as the curve interface.
    CFakeCurveWindow() { CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    // The points come from answer, but the table is the inverse whatever the points are. The node
    // therefore has to take both from the window.
    void ReadCurve(std::vector<CurveEditorPoint>& points, BYTE table[256]) const override
    {
        points = answer;
        for (int i = 0; i < 256; ++i)
            table[i] = static_cast<BYTE>(255 - i);
    }
    std::vector<CurveEditorPoint> answer;
};

class CFakeCurveEditor : public ICurveEditor {
public:
    // Registers itself and keeps the editor that was set before, which the destructor puts back.
    // Two of these must be destroyed in the reverse order of their creation.
    CFakeCurveEditor() : previous(SetCurveEditor(this)) {}
    ~CFakeCurveEditor() override { SetCurveEditor(previous); }
    CWnd* OpenCurveEditor(const CurveEditorRequest& r) override
    {
        requests.push_back(r);
        // The same window is returned for each request and stays owned by this fake, so it must
        // not be used after the fake is gone.
        return &window;
    }
    ICurveEditor* previous;
    std::vector<CurveEditorRequest> requests;
    CFakeCurveWindow window;
};

// Stores the node in memory and returns the bytes of its record.
std::vector<BYTE> RecordOf(CGraphNode& node)
{
    CMemFile file;
    {
        // The archive lives in an inner block because it buffers its output. Its destructor writes
        // the rest to the file, which has to happen before the file's buffer is copied.
        CArchive ar(&file, CArchive::store);
        node.Serialize(ar, 0, 0, 0, 0, 0, 0);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// The bytes are taken by value since CMemFile needs a writable buffer, and the copy outlives both
// the file and the archive that read from it.
void LoadRecord(CGraphNode& node, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    node.Serialize(ar, 0, 0, 0, 0, 0, 0);
}


TEST(GraphCurves, ResetCurveCopiesAndOneChannelMapsOnlyItself)
{
    CQuickBitmap in;
    FillPicture(in, 31, 9);
    CGraphCurves node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    BYTE inverse[256];
    for (int i = 0; i < 256; ++i)
        inverse[i] = static_cast<BYTE>(255 - i);
    // Replaces the table alone. An inverse table makes a mapped byte easy to tell from a copied
    // one.
    node.SetCurveTable(inverse);
    node.SetParamValue(CGraphCurves::kChannel, 1);
    ASSERT_EQ(node.Process(&in), 1);
    const std::vector<BYTE> in8 = Bytes(in), out = Bytes(node.m_output);
    // Channel 1 is red, which is byte 2 of a pixel. The other two colours and alpha must come
    // through unchanged.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i % 4 == 2 ? 255 - in8[i] : in8[i]) << i;

    EXPECT_EQ(node.OnButton(CGraphCurves::kResetCurve, 1), 1);
    EXPECT_EQ(node.m_curveCount, 2);
    // Curve points are kept on a scale of 0 to 100, so the last point of the straight curve has x
    // = 100. The table entry 3 is 3 again, where the inverse had 252.
    EXPECT_EQ(node.GetCurvePoint(1).x, 100);
    EXPECT_EQ(node.m_curveTable[3], 3);
}

// The colour space and channel tags of the input decide what the selector offers, how the node is
// named when drawn and which bytes are mapped. The node picks them up in Process, so the tags are
// set before each run.
TEST(GraphCurves, TheSelectorFollowsTheImageTags)
{
    CQuickBitmap in;
    FillRow(in, {{10, 20, 30, 40}});
    CGraphCurves node;
    BYTE inverse[256];
    for (int i = 0; i < 256; ++i)
        inverse[i] = static_cast<BYTE>(255 - i);
    node.SetCurveTable(inverse);
    node.SetParamValue(CGraphCurves::kChannel, 2);

    in.SetColorSpaceTag(1);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetParamText(0), CString(u"HSL|H (Hue)|S (Saturation)|L (Lightness)"));
    // Item 2 is now S, stored in byte 1: 255 - 20 = 235, and the rest is copied.
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{10, 235, 30, 40}));
    node.Draw(nullptr, 5, 6, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Curves S"));
    EXPECT_EQ(node.m_color, CGraphNode::GetCategoryColor(1, 0));
    EXPECT_EQ(node.m_color2, COLORREF(0x202020));

    // One extracted channel: one item, and all three bytes map.
    in.SetChannelTag(1);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetParamText(0), CString(u"H Channel"));
    // The old selection 2 does not exist in a list of one item, so it falls back to 0, which maps
    // the three colour bytes.
    EXPECT_EQ(node.GetParamValue(CGraphCurves::kChannel), 0);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{245, 235, 225, 40}));
    EXPECT_EQ(PixelOf(node.m_output, 0)[3], 40);
}

TEST(GraphCurves, DoubleClickAsksTheEditorAndItsCurveComesBack)
{
    CQuickBitmap in;
    FillPicture(in, 20, 8);
    CGraphCurves node;
    // The editor opens inside a workspace window, so without one the double click is not handled.
    EXPECT_EQ(node.OnDoubleClick(CPoint(0, 0), 0), 0) << "no workspace window";
    CWnd workspace;
    ASSERT_TRUE(workspace.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    node.SetEditorWindow(&workspace);
    // Takes out whatever editor is registered to test that case, and puts it back right after the
    // check.
    ICurveEditor* registered = SetCurveEditor(nullptr);
    EXPECT_EQ(node.OnDoubleClick(CPoint(0, 0), 0), 0) << "no editor registered";
    SetCurveEditor(registered);

    CFakeCurveEditor editor;
    node.m_x = 330;
    node.m_y = 10;
    // Draw comes before the double click because it gives the node the scroll offset and zoom for
    // placing the editor: 330 + 20 = 350.
    node.Draw(nullptr, 20, 0, 0, 1);
    ASSERT_EQ(node.OnDoubleClick(CPoint(0, 0), 0), 1);
    ASSERT_EQ(editor.requests.size(), 1u);
    const CurveEditorRequest& r = editor.requests[0];
    // The box (350, 10, 100 × 80) grown by 80, moved back inside 400 × 300.
    EXPECT_EQ(CRect(r.rect), CRect(140, 0, 400, 240));
    EXPECT_EQ(r.tension, 0.1);
    EXPECT_EQ(r.curveColour, COLORREF(0x417CAE));
    EXPECT_EQ(r.parent, &workspace);
    EXPECT_EQ(r.title, CString(u"Curves RGB"));
    ASSERT_EQ(r.points.size(), 2u);
    // The editor works on a scale of 0 to 1, so the node's stored 100 is sent as 1.0.
    EXPECT_EQ(r.points[1].x, 1.0);
    // At zoom 0.5 the box shows at (175, 5), 50 × 40.
    node.Draw(nullptr, 20, 0, 0, 0.5f);
    ASSERT_EQ(node.OnDoubleClick(CPoint(0, 0), 0), 1);
    // The margin of 80 is not scaled with the zoom: (175, 5) to (225, 45) grows to (95, -75) to
    // (305, 125) and then moves down by 75.
    EXPECT_EQ(CRect(editor.requests.back().rect), CRect(95, 0, 305, 200));

    // On the way back the points are scaled up again, so (0.5, 0.25) is stored as (50, 25).
    editor.window.answer = {{0, 1}, {0.5, 0.25}, {1, 0}};
    EXPECT_EQ(node.ReadEditorWindow(&editor.window), 1);
    EXPECT_EQ(node.m_curveCount, 3);
    EXPECT_EQ(node.GetCurvePoint(1).x, 50);
    EXPECT_EQ(node.GetCurvePoint(1).y, 25);
    EXPECT_EQ(node.m_curveTable[0], 255);
    // More points than the record holds: the first ten stay.
    editor.window.answer.assign(12, {0.5, 0.5});
    node.ReadEditorWindow(&editor.window);
    EXPECT_EQ(node.m_curveCount, 10);
    editor.window.answer = {{0, 1}, {0.5, 0.25}, {1, 0}};
    node.ReadEditorWindow(&editor.window);
    // A null window still returns 1 but leaves the three points read before as they are.
    EXPECT_EQ(node.ReadEditorWindow(nullptr), 1);
    EXPECT_EQ(node.m_curveCount, 3);

    // The edited curve travels in the node record and processes the same.
    ASSERT_EQ(node.Process(&in), 1);
    CGraphCurves loaded;
    // The loaded node starts from the default curve, so equal output and an equal second record
    // show that the record holds both points and table.
    LoadRecord(loaded, RecordOf(node));
    EXPECT_EQ(loaded.m_curveCount, 3);
    EXPECT_EQ(loaded.GetCurvePoint(2).x, 100);
    ASSERT_EQ(loaded.Process(&in), 1);
    EXPECT_EQ(Bytes(loaded.m_output), Bytes(node.m_output));
    EXPECT_EQ(RecordOf(loaded), RecordOf(node));

    node.SetParamValue(CGraphCurves::kDoubleClickEdit, 0);
    EXPECT_EQ(node.OnDoubleClick(CPoint(0, 0), 0), 0);
    node.SetParamValue(CGraphCurves::kShowInDevices, 1);
    // The member follows the parameter when the change is notified, so the test calls
    // OnParamChanged after storing the value.
    node.OnParamChanged(CGraphCurves::kShowInDevices);
    EXPECT_EQ(node.m_showInDevices, 1);
}

TEST(GraphLevels, DefaultsCopyAndLevelsContinuePastTheOutputHighlight)
{
    CQuickBitmap in;
    FillPicture(in, 31, 9);
    CGraphLevels node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    FillRow(in, {{128, 160, 200, 1}, {0, 64, 255, 2}});
    // An input highlight below the brightest input makes the ramp go on past the output highlight
    // of 200 until it meets 255, instead of stopping at 200.
    node.SetParamValue(CGraphLevels::kInHighlight, 128);
    node.SetParamValue(CGraphLevels::kOutHighlight, 200);
    ASSERT_EQ(node.Process(&in), 1);
    // 200·j/128 + 0.5: 128 → 200, 160 → 250, 200 and more → 255
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{200, 250, 255, 1}));
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{0, 100, 255, 2}));

    node.SetParamValue(CGraphLevels::kChannel, 2); // green only
    ASSERT_EQ(node.Process(&in), 1);
    // Green is byte 1 and maps 160 to 250; blue 128 and red 200 stay as they were.
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{128, 250, 200, 1}));

    node.SetParamValue(CGraphLevels::kGamma, 2);
    // The second argument tells the buttons of one parameter apart. Button 2 resets gamma and
    // leaves the input highlight at 128, button 1 resets the channel and highlight too.
    EXPECT_EQ(node.OnButton(CGraphLevels::kReset, 2), 1); // Reset Gamma
    EXPECT_EQ(node.GetParamValue(CGraphLevels::kGamma), 1);
    EXPECT_EQ(node.GetParamValue(CGraphLevels::kInHighlight), 128);
    node.OnButton(CGraphLevels::kReset, 1); // Reset All
    EXPECT_EQ(node.GetParamValue(CGraphLevels::kInHighlight), 255);
    EXPECT_EQ(node.GetParamValue(CGraphLevels::kChannel), 0);
}

TEST(GraphLevels, HistogramPictureOnlyInReducedRuns)
{
    CQuickBitmap in;
    FillPicture(in, 16, 8);
    CGraphLevels node;
    node.SetParamValue(CGraphLevels::kInShadow, 10);
    // The full size and the run's size are equal here, which marks a final run. The second call
    // below describes a run at 16 × 8 of 100 × 50, a scale of 0.16.
    node.SetViewContext(100, 50, 100, 50, 0, 0, 1, 1, 1);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_FALSE(node.GetHistogramPicture().ready) << "final runs draw no picture";

    node.SetViewContext(100, 50, 16, 8, 0, 0, 1, 1, 0.16);
    ASSERT_EQ(node.Process(&in), 1);
    const NodeHistogramPicture& picture = node.GetHistogramPicture();
    ASSERT_TRUE(picture.ready);
    EXPECT_EQ(picture.width, 190);
    EXPECT_EQ(picture.height, 96);
    // The markers follow the input shadow and highlight. The shadow was set to 10 so that it
    // differs from a plain 0.
    EXPECT_EQ(picture.low, 10);
    EXPECT_EQ(picture.high, 255);
    EXPECT_EQ(picture.middle, 1) << "the gamma slider's position 0 gives 1";
    // Every fourth pixel of every fourth row: 4 × 2 samples, counted twice in the combined histogram.
    int red = 0, combined = 0;
    for (int i = 0; i < 256; ++i) {
        red += picture.red[i];
        combined += picture.combined[i];
    }
    EXPECT_EQ(red, 8);
    EXPECT_EQ(combined, 16);
    // Pixel (4, 4) lies on the sampling grid of every fourth row and column, so its red level must
    // have been counted.
    EXPECT_EQ(picture.red[PixelAt(in, 4, 4)[2]] > 0, true);
}

TEST(GraphHistoEqualize, ThresholdWindowsAndASingleValue)
{
    CQuickBitmap flat;
    // A single level leaves no range to spread over, and the node must copy the picture rather
    // than divide by a range of zero.
    FillRow(flat, {{90, 90, 90, 1}, {90, 90, 90, 2}});
    CGraphHistoEqualize node;
    ASSERT_EQ(node.Process(&flat), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(flat));

    CQuickBitmap in;
    FillRow(in, {{0, 0, 0, 9}, {10, 10, 10, 9}, {20, 20, 20, 9}, {200, 200, 200, 9}});
    ASSERT_EQ(node.Process(&in), 1);
    // Cumulative share of 12 values at each level, spread over 0..200.
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{50, 50, 50, 9}));
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{100, 100, 100, 9}));
    EXPECT_EQ(PixelOf(node.m_output, 3), (Pixel{200, 200, 200, 9}));
    const std::vector<BYTE> full = Bytes(node.m_output);
    // Both thresholds 0 with a zero in the image: the image's own range again.
    node.SetParamValue(CGraphHistoEqualize::kHighThreshold, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), full);
}

TEST(GraphHistoStretch, TolerancesMoveAllThreeBytesAlike)
{
    CQuickBitmap in;
    FillPicture(in, 40, 25);
    CGraphHistoStretch node;
    node.SetParamValue(CGraphHistoStretch::kShadowTolerance, 0);
    node.SetParamValue(CGraphHistoStretch::kHighlightTolerance, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    // Brings back the default tolerances after the zeros above; the high limit of 200 found below
    // depends on them.
    node.ResetParams();
    FillRow(in, {{0, 0, 0, 1}, {50, 50, 50, 1}, {100, 100, 100, 1}, {150, 150, 150, 1}, {200, 200, 200, 1},
                 {250, 250, 250, 1}, {120, 100, 80, 4}});
    ASSERT_EQ(node.Process(&in), 1);
    // Low 0, high 200: level 100 goes to 127, so the mean 100 rises by 27.
    EXPECT_EQ(node.m_histHigh, 200);
    EXPECT_EQ(PixelOf(node.m_output, 2), (Pixel{127, 127, 127, 1}));
    // The last pixel has the mean 100 too, so its three bytes get the same 27 added: 120, 100, 80
    // become 147, 127, 107.
    EXPECT_EQ(PixelOf(node.m_output, 6), (Pixel{147, 127, 107, 4})) << "colour differences are kept";

    // Every mean at 255: low = high = 0, an all-zero table, c − m limited to 0.
    in.Create(8, 8);
    in.Fill(0xFFFFFF, 7);
    ASSERT_EQ(node.Process(&in), 1);
    // White turns black in this case, but alpha keeps its 7.
    EXPECT_EQ(PixelOf(node.m_output, 0, 5), (Pixel{0, 0, 0, 7}));
    EXPECT_EQ(node.m_histLow, 0);
    EXPECT_EQ(node.m_histHigh, 0);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Auto-Stretch"));
    EXPECT_EQ(node.m_histMode, 4);
}

}  // namespace graph_curves_levels_test
