/*
 * Drives the script node through its life: created by a graph or directly, given source, variables
 * and a view size, run on one or two pictures, and stopped. Process and ProcessPair answer 1 when
 * there is an output, a passed-through input included, and 0 when the input is refused or the
 * script is cut short. SameBits recognises a pass-through, and InkOf finds the red text of the
 * abort picture. Tests that abort a script hold a ToneLog, and ProgramFolder redirects the lookup
 * of the default script.
 */
#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodfxFixtures.h"
#include "engine/script/GraphScript.h"
#include "engine/script/ScriptTestSupport.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace graph_script_test {

using namespace scripttest;
using nodfxtest::LoadScriptRecord;

// Inverts red, green and blue of every pixel, so the red 100 that MakePicture puts in column 0
// becomes 155, and an inverted picture cannot be mistaken for a pass-through.
const CString kInvert = u"void main() { image a(INPUT); for (uint y = 0; y < a.height; y++)"
                        u" for (uint x = 0; x < a.width; x++) a.SetRGB(x, y, 255 - a.Red(x, y),"
                        u" 255 - a.Green(x, y), 255 - a.Blue(x, y)); a.SetOutput(); }";
const CString kEndless = u"void main() { while (true) {} }";

// The sizes are compared before the bytes because std::equal takes its length from a alone and
// would run past a smaller b. Two invalid bitmaps count as different.
bool SameBits(const CQuickBitmap& a, const CQuickBitmap& b)
{
    return a.IsValid() && b.IsValid() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::equal(a.GetBits(), a.GetBits() + size_t(a.GetWidth()) * a.GetHeight() * 4, b.GetBits());
}

// Rows holding red pixels, and whether everything else is opaque black or red alone.
struct Ink {
    // Both stay -1 when no row has red above 128, so a test that expects text must also check top
    // or the height of the ink.
    int top = -1, bottom = -1;
    bool onlyRed = true;
};
// Pixels are stored blue, green, red, alpha. Faint red of 128 or less does not move top or bottom,
// yet it still passes as red alone, so soft edges of letters do not spoil onlyRed.
Ink InkOf(const CQuickBitmap& image)
{
    Ink ink;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const BYTE* p = PixelFromTop(image, x, y);
            ink.onlyRed &= p[0] == 0 && p[1] == 0 && p[3] == 255;
            if (p[2] > 128) {
                // Rows are visited from the top down, so the first hit fixes top, while bottom is
                // overwritten until the last hit.
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
            }
        }
    }
    return ink;
}

// Points the program folder at a scratch folder for as long as the object lives. The member is
// constructed before the constructor's body and destroyed after the destructor's, so the setting
// never names a folder that is already gone.
class ProgramFolder {
public:
    ProgramFolder() { VsSetProgramFolder(CString::FromUtf8(m_folder.Path())); }
    ~ProgramFolder() { VsSetProgramFolder(CString()); }
    // The default script as UTF-16LE with a byte-order mark, in a folder of another case.
    void WriteDefaultScript(const CString& source)
    {
        std::string bytes = "\xFF\xFE";
        // The low byte of each unit goes first, as the mark FF FE announces: the letter v, 0x0076,
        // is written as 76 00.
        for (char16_t c : source.Str()) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        m_folder.WriteFile("modules/Default.TVSCRIPT", bytes);
    }

private:
    ScratchFolder m_folder;
};


TEST(GraphScript, FactoryMakesTheNodeWithHiddenVariablesAndAnIdleButton)
{
    CGraphMaster graph;
    const int id = graph.AddNode(CGraphScript::kTypeId, 100, 100, nullptr);
    auto* node = dynamic_cast<CGraphScript*>(graph.FindNode(id));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_name, u"Torvane Script");
    EXPECT_EQ(node->m_icon, u"Scriptc");
    EXPECT_EQ(node->m_storedOption, 1);
    EXPECT_EQ(node->m_height, 90);
    ASSERT_EQ(node->GetParamCount(), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(node->GetParamKind(i), kParamSlider + kParamHiddenOffset);
    EXPECT_EQ(node->GetParamText(5), u"Variable 6");
    EXPECT_EQ(node->GetParamKind(6), kParamButton);
    EXPECT_EQ(node->OnButton(6, 1), 1);
    // The engine was made on creation: a script builds at once.
    EXPECT_GE(node->m_script.Build(u"void main() {}"), 0);
    EXPECT_EQ(node->m_script.IsBuilt(), 1);

    EXPECT_EQ(node->SetViewContext(800, 600, 800, 600, 0, 0, 0, 0, 0.5), 1);
    // A call with a 0 among its sizes is refused as a whole: width, height and zoom all keep the
    // values of the call before.
    EXPECT_EQ(node->SetViewContext(900, 700, 800, 0, 0, 0, 0, 0, 0.25), 0);
    EXPECT_EQ(node->m_fullWidth, 800);
    EXPECT_EQ(node->m_fullHeight, 600);
    EXPECT_EQ(node->m_zoom, 0.5);
}

TEST(GraphScript, RunsItsScriptWithTheVariablesSetBeforeTheRun)
{
    CGraphMaster graph;
    auto* node = dynamic_cast<CGraphScript*>(graph.FindNode(graph.AddNode(CGraphScript::kTypeId, 0, 0, nullptr)));
    CQuickBitmap in;
    MakePicture(in, 30, 20);
    EXPECT_EQ(node->Process(nullptr), 0);
    EXPECT_EQ(node->m_status, u"Serious Error");
    CQuickBitmap empty;
    EXPECT_EQ(node->Process(&empty), 0);
    EXPECT_EQ(node->m_status, u"No Valid Input");

    node->m_script.SetSource(kInvert);
    node->m_script.Invalidate();
    ASSERT_EQ(node->Process(&in), 1);
    // MakePicture stores red as 100 + x, so column 3 holds 103 and its inverse is 152.
    EXPECT_EQ(PixelFromTop(node->m_output, 3, 2)[2], 255 - 103);
    EXPECT_EQ(node->m_isSlow, 0);

    node->SetParamValue(0, 42);
    node->SetParamValue(5, 7);
    node->SetViewContext(60, 40, 60, 40, 0, 0, 0, 0, 0.5);
    // The script hands over an image only if every value arrived. Were one wrong, the input would
    // pass through and the red at 0, 0 would be 100 instead of 1.
    node->m_script.Build(u"void main() { if (VAR1 == 42 && VAR6 == 7 && FULLWIDTH == 60 && FULLHEIGHT == 40"
                         u" && ZOOM == 0.5f) { image o(INPUT); o.Fill(1, 2, 3, 4); o.SetOutput(); } }");
    ASSERT_EQ(node->Process(&in), 1);
    EXPECT_EQ(PixelFromTop(node->m_output, 0, 0)[2], 1);
    node->ResetParams();
    EXPECT_EQ(node->GetParamValue(0), 0);

    // A script that hands nothing over, or does not build, passes the input through.
    node->m_script.Build(u"void main() { image o(INPUT); }");
    ASSERT_EQ(node->Process(&in), 1);
    EXPECT_TRUE(SameBits(node->m_output, in));
    node->m_script.Build(u"void main() { nothing(); }");
    ASSERT_EQ(node->Process(&in), 1);
    EXPECT_TRUE(SameBits(node->m_output, in));
}

TEST(GraphScript, RunsInsideAGraphOnThePreviewAndOnTheFullImage)
{
    CGraphMaster graph;
    const int id = graph.AddNode(CGraphScript::kTypeId, 100, 100, nullptr);
    graph.Connect(graph.m_mainImageId, id, 1);
    graph.Connect(id, graph.m_outputId, 1);
    auto* node = dynamic_cast<CGraphScript*>(graph.FindNode(id));
    // The sizes are painted as colours, red for the width and green for the height. Reading back
    // 24 and 16 shows that the script saw the size of the main input, although the graph's
    // SetViewContext is given zeros.
    node->m_script.SetSource(u"void main() { image a(INPUT); a.Fill(FULLWIDTH, FULLHEIGHT, 0, 255); a.SetOutput(); }");
    CQuickBitmap in;
    MakePicture(in, 24, 16);
    graph.SetMainInput(in.GetBits(), 24, 16);
    graph.SetViewContext(0, 0, 0, 0, 0, 0, 1.0);
    graph.RunFullNow(nullptr);
    int width = 0, height = 0;
    const BYTE* out = graph.GetOutput(&width, &height);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(out[2], 24);
    EXPECT_EQ(out[1], 16);
    EXPECT_EQ(node->m_state, 0);
}

TEST(GraphScript, APreviewLoopEndsAfterTheTimeOutWithTheAbortPicture)
{
    ToneLog tones;
    CGraphMaster graph;
    auto* node = dynamic_cast<CGraphScript*>(graph.FindNode(graph.AddNode(CGraphScript::kTypeId, 0, 0, nullptr)));
    node->SetViewContext(800, 400, 800, 400, 0, 0, 0, 0, 0.5);
    // Counted in seconds: the endless loop has to last at least 990 ms before it is cut off.
    node->m_script.m_timeout = 1;
    node->m_script.Build(kEndless);
    CQuickBitmap in;
    MakePicture(in, 400, 200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(node->Process(&in), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(990));
    EXPECT_TRUE(Contains(node->m_script.m_messages, u"Infinite Loop Protection Engaged"));
    EXPECT_EQ(node->m_script.m_messages.back(), u"Script aborted");
    EXPECT_EQ(node->m_state, 4);
    EXPECT_EQ(node->m_dirty, 0);
    const Ink ink = InkOf(node->m_output);
    EXPECT_EQ(node->m_output.GetWidth(), 400);
    EXPECT_TRUE(ink.onlyRed);
    // The text is centred on row 100 of 200 and about 400 / 40 = 10 rows high, so its ink has to
    // stay within rows 81 to 119.
    EXPECT_GT(ink.top, 80);
    EXPECT_LT(ink.bottom, 120);
}

TEST(GraphScript, AFinalRunEndsOnlyWhenTheGraphStops)
{
    ToneLog tones;
    CGraphMaster graph;
    auto* node = dynamic_cast<CGraphScript*>(graph.FindNode(graph.AddNode(CGraphScript::kTypeId, 0, 0, nullptr)));
    node->SetViewContext(800, 400, 800, 400, 0, 0, 0, 0, 1);
    node->m_script.m_timeout = 0;
    node->m_script.Build(kEndless);
    graph.m_finalRun = 1;
    CQuickBitmap in;
    MakePicture(in, 40, 20);
    int result = -1;
    // The thread borrows node, in and result by reference, so they must outlive it, and result may
    // be read only after join.
    std::thread runner([&] { result = node->Process(&in); });
    // The double-click below must meet a script that is already running; the case of a stop raised
    // beforehand comes at the end of the test.
    while (!node->m_script.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A time-out of 0 would have ended a protected run by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(node->m_script.IsRunning());
    // This is the one call made on the node that can end the endless script, and without its
    // effect join would never return. It answers 0 while a script runs and 1 once the node is
    // idle.
    EXPECT_EQ(node->OnDoubleClick(CPoint(0, 0), 0), 0);
    runner.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(node->m_state, 4);
    EXPECT_EQ(node->OnDoubleClick(CPoint(0, 0), 0), 1);

    // A stop raised before the script started still ends it.
    graph.RequestStop();
    EXPECT_EQ(node->Process(&in), 0);
    EXPECT_EQ(node->m_script.m_messages.back(), u"Script aborted");
}

TEST(GraphScript, TwoInputsOfOneSizeRunAndFailuresShowAsAborted)
{
    ToneLog tones;
    CGraphScript node;
    node.OnCreate();
    node.SetNumInputs(2);
    CQuickBitmap a, b, small;
    MakePicture(a, 8, 6);
    MakePicture(b, 8, 6);
    // One flat colour makes b differ from a, so an output equal to b proves that INPUT2 is the
    // second picture.
    b.Fill(RGB(9, 9, 9), 255);
    MakePicture(small, 4, 6);
    node.m_script.Build(u"void main() { image o(INPUT2); o.SetOutput(); }");
    EXPECT_EQ(node.ProcessPair(&a, &small), 0);
    EXPECT_TRUE(node.m_status.IsEmpty());
    EXPECT_EQ(node.ProcessPair(&a, nullptr), 0);
    EXPECT_EQ(node.m_status, u"Serious Error");
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    EXPECT_TRUE(SameBits(node.m_output, b));

    // The picture is 8 wide with columns 0 to 7, so column 8 is the first one outside. The
    // exception it raises must end in the abort picture, like a time-out.
    node.m_script.Build(u"void main() { image o(INPUT2); o.Red(8, 0) = 1; }");
    EXPECT_EQ(node.ProcessPair(&a, &b), 0);
    EXPECT_EQ(node.m_state, 4);
    EXPECT_TRUE(InkOf(node.m_output).onlyRed);
}

TEST(GraphScript, TheDefaultScriptIsReadOnlyWithoutSourceAndBytecode)
{
    ProgramFolder folder;
    CGraphScript node;
    node.OnCreate();
    CQuickBitmap in;
    MakePicture(in, 10, 8);
    // Missing: the input passes through, and the file is looked for at every run.
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_TRUE(SameBits(node.m_output, in));
    folder.WriteDefaultScript(kInvert);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.m_script.GetSource(), kInvert);
    EXPECT_EQ(PixelFromTop(node.m_output, 0, 0)[2], 255 - 100);

    // Stored bytecode without a source is neither run nor replaced by the default.
    CGraphScript stored;
    stored.OnCreate();
    LoadScriptRecord(stored.m_script, u"", {1, 2, 3, 4}, 5);
    ASSERT_EQ(stored.Process(&in), 1);
    EXPECT_TRUE(SameBits(stored.m_output, in));
    EXPECT_TRUE(stored.m_script.GetSource().IsEmpty());
    EXPECT_EQ(stored.m_script.m_messages, std::vector<CString>{u"Bytecode Not loaded"});

    // An empty name counts as success and a missing file as failure; after both, the source is
    // still the one read before.
    EXPECT_EQ(node.LoadScriptFile(u""), 1);
    EXPECT_EQ(node.LoadScriptFile(u"/nonexistent/x.tvscript"), 0);
    EXPECT_EQ(node.m_script.GetSource(), kInvert);
}

TEST(GraphScript, TheAbortTextIsAFortiethOfTheWidthHighAndAtLeastTen)
{
    CGraphScript node;
    for (const auto& [width, height] : {std::pair<int, int>{400, 60}, {1200, 120}}) {
        node.m_output.Create(width, height);
        node.DrawAbortMessage(width, height, u"'Torvane Script' was Aborted");
        const Ink ink = InkOf(node.m_output);
        // Width 400 gives 10 and width 1200 gives 30. The ink may then be 7 to 13 or 21 to 39 rows
        // high, and its middle may lie up to 5 or 15 rows off the centre.
        const int em = std::max(width / 40, 10);
        SCOPED_TRACE(width);
        EXPECT_TRUE(ink.onlyRed);
        EXPECT_GE(ink.bottom - ink.top + 1, em * 7 / 10);
        EXPECT_LE(ink.bottom - ink.top + 1, em * 13 / 10);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, height / 2.0, em / 2.0);
    }
}

}  // namespace graph_script_test
