/*
 * Exercises a graph node without drawing it: defaults, pass-through processing, the life of its
 * output, the control value, pins, parameters, colour texts, plugin loading and the editor window.
 * Most tests build their own nodes and read public fields directly, so field values are part of
 * what is pinned down. FillUniform supplies inputs, and RecordingNode captures the calls the base
 * class makes to its virtual hooks. The plugin test is the exception to the isolation: it changes
 * the program folder and the shared plugin registry, and has to restore both before it ends.
 */
#include "common/ScratchFolder.h"
#include "engine/GraphNode.h"
#include "engine/GraphParamKinds.h"
#include "engine/PluginRegistry.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

namespace graph_node_test {

using namespace torvane;

// Stands in for a concrete node type. FireButtons and ReloadPlugin in the base class reach these
// overrides, which keep the arguments in call order, so a test can see both that a call happened
// and that none did.
class RecordingNode : public CGraphNode {
public:
    int OnButton(int index, int value) override
    {
        buttons.emplace_back(index, value);
        return 1;
    }
    void LoadFromPath(const CString& path) override { loaded.push_back(path); }
    std::vector<std::pair<int, int>> buttons;
    std::vector<CString> loaded;
};

// Writes the same value to all four bytes of each pixel, alpha included, so a test may probe any
// byte index without caring about channel order.
void FillUniform(CQuickBitmap& image, int width, int height, BYTE value)
{
    image.Create(width, height);
    for (int i = 0; i < width * height * 4; ++i)
        image.GetBits()[i] = value;
}


TEST(GraphNode, Defaults)
{
    CGraphNode node;
    EXPECT_EQ(node.m_width, 100);
    EXPECT_EQ(node.m_height, 50);
    // A COLORREF holds blue in the high byte, so 0x483D38 is RGB(56, 61, 72), and 0x828282 below
    // is 130 in each channel.
    EXPECT_EQ(node.m_color, 0x483D38u);
    EXPECT_EQ(node.m_color2, 0x828282u);
    EXPECT_EQ(node.GetID(), -1);
    EXPECT_EQ(node.m_name, CString(u"default"));
    EXPECT_EQ(node.m_description, CString(u"none"));
    EXPECT_EQ(node.m_icon, CString(u"default"));
    EXPECT_EQ(node.GetValue(), 0.5);
    EXPECT_EQ(node.m_savedValue, 0.5);
    EXPECT_EQ(node.m_aux, -1);
    EXPECT_EQ(node.m_syncParam, -1);
    EXPECT_EQ(node.m_dirty, 1);
    EXPECT_EQ(node.m_showCaption, 1);
    EXPECT_EQ(node.GetNumInputs(), 1);
    EXPECT_EQ(node.m_numOutputs, 1);
    EXPECT_EQ(node.m_histHigh, 255);
    EXPECT_EQ(node.m_collapsedWidth, 50);
    EXPECT_EQ(node.GetMaster(), nullptr);
    EXPECT_EQ(node.GetParamCount(), 0);
    // The initial curve is the identity: each level maps to itself.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(node.m_curveTable[i], i);

    // The arguments are name, description and icon; the remaining fields keep their defaults, as
    // the width shows.
    CGraphNode output(u"Output", u"final", u"output");
    EXPECT_EQ(output.m_name, CString(u"Output"));
    EXPECT_EQ(output.m_icon, CString(u"output"));
    EXPECT_EQ(output.m_width, 100);

    // Setting the type also recolours the node: 0x25285A is RGB(90, 40, 37) and 0x5F3221 is
    // RGB(33, 50, 95). The same object is retyped throughout, so type 12 may either set the colour
    // of type 1 or keep it.
    node.SetTypeId(0);
    EXPECT_EQ(node.m_color, 0x25285Au);
    node.SetTypeId(1);
    EXPECT_EQ(node.m_color, 0x5F3221u);
    node.SetTypeId(12);
    EXPECT_EQ(node.m_color, 0x5F3221u);
    EXPECT_EQ(node.m_typeId, 12);
}

TEST(GraphNode, DefaultProcessing)
{
    CQuickBitmap in;
    FillUniform(in, 4, 3, 77);
    in.SetColorSpaceTag(2);
    CQuickBitmap empty;

    // Only types 0 and 1 pass their input through in the base class, copying the pixels and the
    // colour space tag. A null pointer and a bitmap without pixels both return 0 but leave
    // different status texts.
    for (int type : {0, 1}) {
        CGraphNode node;
        node.SetTypeId(type);
        EXPECT_EQ(node.Process(&in), 1);
        EXPECT_EQ(node.GetOutput()->GetWidth(), 4);
        EXPECT_EQ(node.GetOutput()->GetBits()[5], 77);
        EXPECT_EQ(node.GetOutputColorSpace(), 2);
        EXPECT_EQ(node.Process(nullptr), 0);
        EXPECT_EQ(node.m_status, CString(u"Serious Error"));
        EXPECT_EQ(node.Process(&empty), 0);
        EXPECT_EQ(node.m_status, CString(u"No Valid Input"));
    }
    // Any other type is expected to override Process. The base version refuses type 12 even with a
    // good input, and leaves the output invalid.
    CGraphNode other;
    other.SetTypeId(12);
    EXPECT_EQ(other.Process(&in), 0);
    EXPECT_EQ(other.m_status, CString(u"Serious Error"));
    EXPECT_FALSE(other.GetOutput()->IsValid());
    EXPECT_EQ(other.ProcessPair(&in, &in), 0);

    CQuickBitmap b;
    FillUniform(b, 2, 2, 9);
    // The quick variants copy regardless of type. With a pair the second image wins: the output is
    // 2 wide like b, not 4 like in.
    EXPECT_EQ(other.QuickProcessPair(&in, &b), 1);
    EXPECT_EQ(other.GetOutput()->GetWidth(), 2);
    EXPECT_EQ(other.QuickProcess(&in), 1);
    EXPECT_EQ(other.GetOutput()->GetWidth(), 4);
    EXPECT_EQ(other.QuickProcess(nullptr), 0);
}

TEST(GraphNode, StatusAndUseCounting)
{
    CGraphNode node;
    node.SetValid();
    EXPECT_EQ(node.m_outputValid, 1);
    EXPECT_EQ(node.m_dirty, 0);
    EXPECT_EQ(node.HasValidOutput(), 0); // valid mark without pixels is dropped
    EXPECT_EQ(node.m_outputValid, 0);

    // From here the output holds real pixels, so SetValid sticks. A size mismatch then keeps the
    // output usable, while an error or giving up withdraws the valid mark.
    FillUniform(node.m_output, 2, 2, 1);
    node.SetValid();
    node.SetSizeMismatch();
    EXPECT_EQ(node.m_state, 3);
    EXPECT_EQ(node.HasValidOutput(), 1);
    node.SetError();
    EXPECT_EQ(node.m_state, 1);
    EXPECT_EQ(node.m_outputValid, 0);
    node.SetValid();
    node.SetGaveUp();
    EXPECT_EQ(node.m_state, 2);
    EXPECT_EQ(node.m_outputValid, 0);

    // A final run frees the output at the previous run's count.
    node.SetValid();
    // With a total of 2, the first use returns 1 and keeps the pixels; the second reaches the
    // total, so they are freed and the valid mark is dropped. The argument 1 marks a final run.
    node.m_useTotal = 2;
    EXPECT_EQ(node.NoteOutputUsed(1), 1);
    EXPECT_TRUE(node.GetOutput()->IsValid());
    EXPECT_EQ(node.NoteOutputUsed(1), 2);
    EXPECT_FALSE(node.GetOutput()->IsValid());
    EXPECT_EQ(node.m_outputValid, 0);

    // No counting run before: nothing is freed early; a preview run never frees.
    CGraphNode uncounted;
    FillUniform(uncounted.m_output, 2, 2, 1);
    uncounted.NoteOutputUsed(1);
    uncounted.m_useTotal = 1;
    // The count is put back to 0 so that one more use would reach the total of 1. In a final run
    // that would free the output; the argument 0 makes it a preview run, which does not.
    uncounted.m_useCount = 0;
    uncounted.NoteOutputUsed(0);
    EXPECT_TRUE(uncounted.GetOutput()->IsValid());

    int width = 0, height = 0;
    EXPECT_NE(uncounted.GetOutputBits(&width, &height), nullptr);
    EXPECT_EQ(width, 2);
    // Two pixels of four bytes in one row. Index 4 is the first byte of the second pixel, hence 5,
    // and the output shrinks from two rows to one.
    const BYTE pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uncounted.SetOutputPixels(pixels, 2, 1);
    EXPECT_EQ(uncounted.GetOutputBits(&width, &height)[4], 5);
    EXPECT_EQ(height, 1);
}

TEST(GraphNode, ControlValueClampAndLogarithmicGrid)
{
    CGraphNode node;
    // NaN needs its own handling because every ordered comparison with it is false, so a plain
    // clamp could let it through. It becomes 0, and other values are held to 0 to 1.
    node.SetValue(std::nan(""));
    EXPECT_EQ(node.GetValue(), 0);
    node.SetValue(-0.2);
    EXPECT_EQ(node.GetValue(), 0);
    node.SetValue(1.5);
    EXPECT_EQ(node.GetValue(), 1);

    EXPECT_DOUBLE_EQ(node.SetLogValue(0), 0);
    EXPECT_NEAR(node.SetLogValue(1), 1, 1e-15);
    // The expected numbers follow (10^(1 + 2p) - 10) / 990: p = 0.5 gives (100 - 10) / 990 =
    // 0.0909. The inverse is (log10(10 + 990v) - 1) / 2, and v = 0.5 gives (log10(505) - 1) / 2 =
    // 0.8516.
    EXPECT_NEAR(node.SetLogValue(0.5), 0.0909090909, 1e-10);
    node.SetValue(0.5);
    EXPECT_DOUBLE_EQ(node.GetLogValue(), 0.8516456890593307);
    node.SetValue(0);
    EXPECT_DOUBLE_EQ(node.GetLogValue(), 0);

    // The round trip lands on the grid of 1/990.
    for (double v : {0.5, 0.25, 0.1, 0.777, 0.9999}) {
        node.SetValue(v);
        const double back = node.SetLogValue(node.GetLogValue());
        EXPECT_NEAR(back, std::round(v * 990) / 990, 1e-12) << v;
    }
    // A value between two grid steps: 0.25 × 990 = 247.5 rounds to 248, and 248 / 990 = 0.2505. So
    // a round trip may change the value slightly.
    node.SetValue(0.25);
    EXPECT_NEAR(node.SetLogValue(node.GetLogValue()), 0.2505050505, 1e-10);
    node.SetValue(0.3);
    node.SaveValue();
    EXPECT_EQ(node.m_savedValue, 0.3);
}

TEST(GraphNode, PinPositionsAndInputs)
{
    CGraphNode one;
    one.m_x = 10;
    one.m_y = 0;
    // A single input sits at half the height, 50 / 2 = 25, and the output on the right edge, 10 +
    // 100 = 110.
    EXPECT_EQ(one.GetInputPinPos(1).y, 25);
    EXPECT_EQ(one.GetOutputPinPos().x, 110);
    EXPECT_EQ(one.GetOutputPinPos().y, 25);

    CGraphNode two;
    two.SetNumInputs(2);
    // Two inputs sit at one and three quarters of the height. The quarter is truncated first, 50 /
    // 4 = 12, and then tripled to 36; truncating 37.5 instead would give 37.
    EXPECT_EQ(two.GetInputPinPos(1).y, 12);
    EXPECT_EQ(two.GetInputPinPos(2).y, 36);
    EXPECT_EQ(two.IsSecondInputAtBottom(), 0);

    CGraphNode collapsed;
    collapsed.m_x = 100;
    collapsed.m_y = 200;
    // An odd width shows that a collapsed node ignores it: the output is at x + 70 and the inputs
    // at x - 20, all 10 below the top. Once the pin flag is set, 333 counts again and the output
    // moves to 433.
    collapsed.m_width = 333;
    collapsed.m_collapsed = 1;
    EXPECT_EQ(collapsed.GetOutputPinPos().x, 170);
    EXPECT_EQ(collapsed.GetOutputPinPos().y, 210);
    EXPECT_EQ(collapsed.GetInputPinPos(1).x, 80);
    EXPECT_EQ(collapsed.GetInputPinPos(2).y, 210);
    collapsed.SetPinFlag(); // a collapsed bridge pin keeps the normal positions
    EXPECT_EQ(collapsed.GetOutputPinPos().x, 433);
    EXPECT_EQ(collapsed.GetOutputPinPos().y, 225);

    EXPECT_EQ(one.GetCenter().x, 60);
    // The last two arguments are half extents: 10 - 3 = 7 on the left and 20 + 4 = 24 at the
    // bottom.
    const RECT r = CGraphNode::RectAroundPoint(POINT{10, 20}, 3, 4);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.bottom, 24);

    struct Case {
        int inputs;
        int which;
        int expected; // 1: input 1, 2: input 2, 0: none
    };
    // A one-input node answers for input 1 whatever is asked, and a two-input node treats 3 as
    // input 1. Without inputs, reads give 0 and writes change nothing.
    const Case cases[] = {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 2}, {2, 3, 1}, {0, 1, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        CGraphNode node;
        node.SetNumInputs(c.inputs);
        node.m_input1 = 11;
        node.m_input2 = 22;
        const int id = c.expected == 1 ? 11 : c.expected == 2 ? 22 : 0;
        EXPECT_EQ(node.GetInputId(c.which), id) << c.inputs << " " << c.which;
        // SetInputId returns the id it replaces, so the caller can tell what was connected before.
        EXPECT_EQ(node.SetInputId(99, c.which), id);
        EXPECT_EQ(node.GetInputId(c.which), c.expected ? 99 : 0);
        if (!c.expected) {
            EXPECT_EQ(node.m_input1, 11);
            EXPECT_EQ(node.m_input2, 22);
        }
    }
}

TEST(GraphNode, ParametersAndButtons)
{
    RecordingNode node;
    node.AddParameter(u"Amount", 5, 0, 10, kParamSlider, 0);
    node.AddParameter(u"Reset|Apply", 2.7, 0, 2, kParamButton, 0);
    node.AddParameter(u"Mono", 3, 0, 10, kParamOnOff, 0);
    node.AppendParamText(0, u" %");
    EXPECT_EQ(node.GetParamText(0), CString(u"Amount %"));
    EXPECT_EQ(node.GetParamListItem(1, 1), CString(u"Apply"));
    EXPECT_EQ(node.GetParamText(7), CString(u"Nop"));
    EXPECT_EQ(node.GetParamKind(7), -1);
    EXPECT_EQ(node.GetParamEntry(7), nullptr);

    // The button value 2.7 reaches OnButton cut to 2, and the parameter is set back to 0 so that
    // the press fires once. Amount and Mono are still positive afterwards, yet the second call
    // finds nothing to fire.
    EXPECT_EQ(node.FireButtons(), 1);
    ASSERT_EQ(node.buttons.size(), 1u);
    EXPECT_EQ(node.buttons[0], std::make_pair(1, 2));
    EXPECT_EQ(node.GetParamValue(1), 0);
    EXPECT_EQ(node.FireButtons(), 0); // a positive value of another kind fires nothing

    node.SetParamValue(0, 20);
    EXPECT_EQ(node.GetParamValue(0), 10);
    node.SetParamValue01(0, 0.25);
    EXPECT_EQ(node.GetParamValue(0), 2.5);
    EXPECT_EQ(node.GetParamValue01(0), 0.25);
    // Being on depends on the range: 3 out of 0 to 10 is off and 10 is on, so a non-zero value
    // alone is not enough.
    EXPECT_EQ(node.IsParamOn(2), 0);
    node.SetParamValue(2, 10);
    EXPECT_EQ(node.IsParamOn(2), 1);

    // Redefining an entry replaces its text, kind, value and range but keeps the extra value set
    // before.
    node.GetParams().SetExtra(0, 3);
    node.SetParameter(0, u"Size", 1, 0, 4, kParamInteger);
    EXPECT_EQ(node.GetParamKind(0), kParamInteger);
    EXPECT_EQ(node.GetParamExtra(0), 3);
    // The button's text goes in unaltered, bar included, so three parameters read as four items
    // here.
    EXPECT_EQ(node.GetParamNames(), CString(u"Size|Reset|Apply|(On/Off) Mono"));

    node.MarkParamPublished(0);
    node.ClearPublishedMarks();
    EXPECT_EQ(node.GetParams().IsPublished(0), 0);
    node.MarkParamPublished(0);
    // Type 8 is what makes ClearPublishedMarks leave the marks alone; with the default type the
    // same call removed them above.
    node.SetTypeId(8); // bridge pins keep their marks
    node.ClearPublishedMarks();
    EXPECT_EQ(node.GetParams().IsPublished(0), 1);
}

TEST(GraphNode, CurvePoints)
{
    CGraphNode node;
    // Coordinates are kept as bytes, so 300 wraps to 300 - 256 = 44.
    node.SetCurvePoint(3, 300, 40);
    EXPECT_EQ(node.GetCurvePoint(3).x, 300 & 0xFF);
    EXPECT_EQ(node.GetCurvePoint(3).y, 40);
    // Indices -1 and 10 lie just outside the curve's points: writes there are dropped and reads
    // give (0, 0).
    node.SetCurvePoint(-1, 5, 5);
    node.SetCurvePoint(10, 5, 5);
    EXPECT_EQ(node.GetCurvePoint(10).x, 0);
    EXPECT_EQ(node.GetCurvePoint(-1).y, 0);
    BYTE table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<BYTE>(255 - i);
    node.SetCurveTable(table);
    EXPECT_EQ(node.m_curveTable[0], 255);
}

TEST(GraphNode, ColourSpaceTexts)
{
    struct Case {
        int space, composite, extra;
        const char16_t* text;
    };
    // The composite flag puts the whole space first, and the extra flag appends alpha. CMYK
    // ignores the extra flag, and an unknown space gives an empty list.
    const Case cases[] = {
        {0, 1, 0, u"RGB|Red Channel|Green Channel|Blue Channel"},
        {0, 0, 1, u"Red Channel|Green Channel|Blue Channel|Alpha Channel"},
        {1, 1, 1, u"HSL|H (Hue)|S (Saturation)|L (Lightness)|Alpha Channel"},
        {2, 0, 0, u"H (Hue)|S (Saturation)|V (Value)"},
        {3, 1, 0, u"Lab|L Channel|a Channel|b Channel"},
        {4, 1, 1, u"CMYK|C (Cyan) Channel|M (Magenta) Channel|Y (Yellow) Channel|K (Black) Channel"},
        {5, 1, 1, u""},
        {-1, 0, 0, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGraphNode::GetChannelList(c.space, c.composite, c.extra), CString(c.text)) << c.space;

    // Channel 0 names the whole space, as does a channel beyond the last, such as 9 for CMYK.
    // Channel 4 is alpha, except in CMYK where it is black.
    EXPECT_EQ(CGraphNode::GetColorSpaceName(1, 4), CString(u"A"));
    EXPECT_EQ(CGraphNode::GetColorSpaceName(4, 4), CString(u"K"));
    EXPECT_EQ(CGraphNode::GetColorSpaceName(3, 2), CString(u"a"));
    EXPECT_EQ(CGraphNode::GetColorSpaceName(2, 0), CString(u"HSV"));
    EXPECT_EQ(CGraphNode::GetColorSpaceName(4, 9), CString(u"CMYK"));
    EXPECT_EQ(CGraphNode::GetColorSpaceName(7, 1), CString());

    // Categories 0 and 9 fall back to the default node colour. For category 1 a second argument of
    // 1 selects the darker shade: RGB(117, 115, 8) against RGB(168, 166, 40).
    EXPECT_EQ(CGraphNode::GetCategoryColor(0, 1), 0x483D38u);
    EXPECT_EQ(CGraphNode::GetCategoryColor(1, 1), 0x087375u);
    EXPECT_EQ(CGraphNode::GetCategoryColor(1, 0), 0x28A6A8u);
    EXPECT_EQ(CGraphNode::GetCategoryColor(2, 0), 0x6AA828u);
    EXPECT_EQ(CGraphNode::GetCategoryColor(4, 0), 0x945FFFu);
    EXPECT_EQ(CGraphNode::GetCategoryColor(9, 1), 0x483D38u);
}

TEST(GraphNode, PluginLibrariesOnlyFromThePluginFolder)
{
    const CString root = CString::FromUtf8(MakeScratchFolder("vistrel-plugins").string());
    VsSetProgramFolder(root);
    const CString folder = CPluginRegistry::GetPluginFolder();
    ASSERT_TRUE(VsCreateFolders(folder));
    const CString inside = VsJoinPath(folder, u"blur.so");
    const CString outside = VsJoinPath(root, u"evil.so");
    // Both files really exist, so the refusals of the outside one below are about where it lies.
    // Only missing.so is refused for being absent.
    for (const CString& path : {inside, outside})
        std::fclose(std::fopen(path.ToUtf8().c_str(), "w"));

    RecordingNode node;
    node.SetTypeId(CGraphNode::kPluginTypeId);
    node.m_icon = u"MyBlur";
    node.ReloadPlugin(); // nothing registered: no library
    EXPECT_TRUE(node.loaded.empty());

    CPluginRegistry& registry = CPluginRegistry::Instance();
    EXPECT_FALSE(registry.Add(outside, u"myblur"));
    // This path begins with the plugin folder but resolves to the existing file outside it, so
    // comparing the start of the text is not enough.
    EXPECT_FALSE(registry.Add(VsJoinPath(folder, u"../evil.so"), u"myblur"));
    EXPECT_FALSE(registry.Add(VsJoinPath(folder, u"missing.so"), u"myblur"));
    EXPECT_TRUE(registry.Add(inside, u"myblur"));
    // The icon is MyBlur while the library was registered as myblur: the lookup ignores case.
    node.ReloadPlugin();
    ASSERT_EQ(node.loaded.size(), 1u);
    EXPECT_EQ(node.loaded[0], registry.FindPath(u"myblur"));

    // The name now matches a registered library, but the node keeps its default type, and that
    // alone must stop the load.
    RecordingNode notPlugin;
    notPlugin.m_icon = u"myblur";
    notPlugin.ReloadPlugin();
    EXPECT_TRUE(notPlugin.loaded.empty());

    // The registry and program folder are shared by the whole process, so later tests would see
    // these entries. The files go before the folders because rmdir removes only empty ones.
    registry.Clear();
    VsSetProgramFolder(CString());
    for (const CString& path : {inside, outside})
        std::remove(path.ToUtf8().c_str());
    rmdir(folder.ToUtf8().c_str());
    rmdir(root.ToUtf8().c_str());
}

TEST(GraphNode, EditorWindowForgottenOnceDestroyed)
{
    CGraphNode node;
    EXPECT_EQ(node.GetEditorWindow(), nullptr);
    auto* editor = new CWnd;
    ASSERT_TRUE(editor->CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    node.SetEditorWindow(editor);
    EXPECT_EQ(node.GetEditorWindow(), editor);
    delete editor; // the window goes with its object
    // The getter must not return a dangling pointer. The field is read after the getter, so the
    // check holds whether the window's destruction or the getter itself clears it.
    EXPECT_EQ(node.GetEditorWindow(), nullptr);
    EXPECT_EQ(node.m_editorWnd, nullptr);
}

}  // namespace graph_node_test
