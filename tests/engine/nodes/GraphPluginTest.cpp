// The plug-in node over libraries the tests build against the public plug-in
// header: what a library without its entry points leaves, the box width and
// parameter table a plug-in declares, values that survive a reload by kind,
// and which events reach a plug-in by its flag bits.

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/PluginRegistry.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/GraphPlugin.h"
#include "platform/GdiTestCanvas.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace graph_plugin_test {

using namespace torvane;

CString PluginPath(const char* variant)
{
    return CString::FromUtf8(std::string(TEST_PLUGIN_DIR) + "/test_plugin_" + variant + ".so");
}

// What the loaded library logged since the last call.
std::string TakeLog(const char* variant)
{
    // RTLD_NOLOAD returns a handle only when the library is already in the process, so this reads
    // the log of the very copy the nodes use and never loads one itself.
    void* library = dlopen(PluginPath(variant).ToUtf8().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return "<not loaded>";
    auto log = reinterpret_cast<const char* (*)()>(dlsym(library, "TestPlugin_Log"));
    auto clear = reinterpret_cast<void (*)()>(dlsym(library, "TestPlugin_ClearLog"));
    // The text is copied before the log is cleared and the handle closed, because the pointer
    // refers to memory owned by the library.
    std::string text = log ? log() : "";
    if (clear)
        clear();
    // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this call the library
    // would stay loaded after its last node let go.
    dlclose(library);
    return text;
}

// Fills all four channels, alpha included, with i * 5 cut to a byte, so neighbouring bytes differ
// and a swapped channel or shifted pixel is noticed.
void Picture(CQuickBitmap& image, int width, int height)
{
    image.Create(width, height);
    for (int i = 0; i < width * height * 4; ++i)
        image.GetBits()[i] = static_cast<BYTE>(i * 5);
}


TEST(GraphPlugin, WithoutReleasePluginItIsAnErrorThatPassesImagesThrough)
{
    // Before any load the node has its own default name, description and width. The failed loads
    // below must leave it usable: it copies a picture, answers a null one with 0 and still takes
    // buttons, parameter changes and a draw without a device context.
    CGraphPlugin node;
    EXPECT_EQ(node.m_name, CString(u"Plugin"));
    EXPECT_EQ(node.m_description, CString(u"plugin"));
    EXPECT_EQ(node.m_width, 60);
    node.LoadFromPath(PluginPath("norelease"));
    EXPECT_FALSE(node.HasPlugin());
    node.LoadFromPath(PluginPath("absent"));
    EXPECT_FALSE(node.HasPlugin());
    CQuickBitmap in;
    Picture(in, 4, 3);
    ASSERT_EQ(node.Process(&in), 1);
    // 48 bytes are 4 × 3 pixels of 4 bytes.
    EXPECT_TRUE(std::equal(in.GetBits(), in.GetBits() + 48, node.GetOutput()->GetBits()));
    EXPECT_EQ(node.Process(nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
    EXPECT_EQ(node.OnButton(0, 1), 1);
    EXPECT_EQ(node.OnParamChanged(0), 0);
    node.Draw(nullptr, 0, 0, 0, 1);
    // No plug-in supplied a name, so just the suffix remains.
    EXPECT_EQ(node.m_name, CString(u" (Plug-In)"));
}

TEST(GraphPlugin, DrawModeOneDrawsTheBoxAndTheFrameAroundThePluginsOwnDrawing)
{
    CGraphPlugin node;
    node.LoadFromPath(PluginPath("plain"));
    ASSERT_TRUE(node.HasPlugin());
    node.m_id = 9;
    node.m_x = 20;
    node.m_y = 20;
    // Counts exact matches inside the node's box. The height and width are read at each call, so
    // the node's position must stay at the 20, 20 set above.
    const auto count = [&](GdiTestCanvas& canvas, COLORREF colour) {
        int n = 0;
        for (int y = 20; y < 20 + node.m_height; ++y)
            for (int x = 20; x < 20 + node.m_width; ++x)
                n += canvas.ColorAt(x, y) == colour ? 1 : 0;
        return n;
    };
    // The log belongs to the library and not to a node, so it is emptied here to leave just the
    // Draw that follows.
    TakeLog("plain");
    GdiTestCanvas idle(200, 150, RGB(102, 107, 121), true);
    // The current node's id is passed as -1, which differs from this node's 9, so no frame is due.
    ASSERT_EQ(node.Draw(CDC::FromHandle(idle.dc), 0, 0, -1, 1), 1);
    EXPECT_EQ(TakeLog("plain"), "Draw;");
    EXPECT_GT(count(idle, node.m_color), 100) << "the plug-in's box in its own colour";
    // No white at all without the frame: this is what lets the white pixels counted below stand
    // for the frame.
    EXPECT_EQ(count(idle, RGB(255, 255, 255)), 0);

    GdiTestCanvas current(200, 150, RGB(102, 107, 121), true);
    node.Draw(CDC::FromHandle(current.dc), 0, 0, node.m_id, 1);
    EXPECT_GT(count(current, RGB(255, 255, 255)), 10) << "the dotted frame of the current node";
    EXPECT_EQ(node.m_name, CString(u"Tester (Plug-In)"));
}

TEST(GraphPlugin, WithoutItsLibraryTheBoxSaysPluginErrorAndKeepsThePluginId)
{
    // As read from a file whose plug-in is not installed: the id is the icon name.
    CGraphPlugin node;
    node.m_id = 9;
    node.m_x = 20;
    node.m_y = 20;
    node.m_icon = u"absentplugin";
    GdiTestCanvas canvas(200, 150, RGB(102, 107, 121), true);
    ASSERT_EQ(node.Draw(CDC::FromHandle(canvas.dc), 0, 0, -1, 1), 1);
    int white = 0;
    // The top 18 rows of the box are left out of the count. The threshold of 240 on red and green,
    // in place of an exact match, also accepts smoothed edges of the lettering.
    for (int y = 20 + 18; y < 20 + node.m_height; ++y)
        for (int x = 20; x < 20 + node.m_width; ++x)
            white += GetRValue(canvas.ColorAt(x, y)) > 240 && GetGValue(canvas.ColorAt(x, y)) > 240 ? 1 : 0;
    EXPECT_GT(white, 10) << "\"Plugin Error\" in the box";
    // Drawing the error must not overwrite the icon name, since ReloadPlugin looks the library up
    // by it.
    EXPECT_EQ(node.m_icon, CString(u"absentplugin"));
}

TEST(GraphPlugin, BoxWidthIsHeldIn50To100)
{
    // The two libraries land on the two ends of the range, one on 50 and the other on 100.
    CGraphPlugin narrow, wide;
    narrow.LoadFromPath(PluginPath("plain"));
    wide.LoadFromPath(PluginPath("events"));
    ASSERT_TRUE(narrow.HasPlugin());
    EXPECT_EQ(narrow.m_width, 50);
    EXPECT_EQ(wide.m_width, 100);
    EXPECT_EQ(narrow.m_name, CString(u"Tester (Plug-In)"));
    EXPECT_EQ(narrow.m_description, CString(u"Logs its calls"));
    EXPECT_EQ(narrow.m_icon, CString(u"TestPlugin"));
    EXPECT_EQ(narrow.m_color, 0x112233u);
    EXPECT_EQ(narrow.m_color2, 0x445566u);
    EXPECT_EQ(narrow.GetNumInputs(), 1);
    // No picture beside the library: the factory's plug-in picture beside the program.
    EXPECT_TRUE(narrow.m_preview.IsValid());
    EXPECT_EQ(narrow.m_preview.GetWidth(), 48);
    // Without that either: 10 × 10 transparent.
    ScratchFolder program;
    // A fresh scratch folder holds no factory picture, which forces the last fallback.
    VsSetProgramFolder(CString::FromUtf8(program.Path()));
    CGraphPlugin bare;
    bare.LoadFromPath(PluginPath("plain"));
    // The program folder is shared by the whole process, so it is set back right after the load,
    // before anything is checked.
    VsSetProgramFolder(CString());
    EXPECT_TRUE(bare.m_preview.IsValid());
    EXPECT_EQ(bare.m_preview.GetWidth(), 10);
}

TEST(GraphPlugin, ControlPluginsGetTwoLeadingParametersAndAtMostThirty)
{
    CGraphPlugin three;
    three.LoadFromPath(PluginPath("control3"));
    ASSERT_TRUE(three.HasPlugin());
    EXPECT_TRUE(three.IsControl());
    // Record 0 is the link and record 1 the value, so the plug-in's own parameter i sits at i + 2:
    // its three parameters fill records 2 to 4 of 5.
    EXPECT_EQ(three.m_valueParam, 1);
    ASSERT_EQ(three.GetParamCount(), 5);
    EXPECT_EQ(three.GetTableCount(), 5);
    const char16_t* names[] = {u"<no link>", u"Value", u"Amount 0", u"Note 1", u"Amount 2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(three.GetParamText(i), CString(names[i])) << i;
    EXPECT_EQ(three.GetParamKind(3), kParamEdit);
    three.SetValue(0.4);
    three.GetParams().SetText(3, u"hello");
    // Values and texts set on the node reach the table handed to the plug-in through this call, so
    // it has to come before the table is read.
    three.UpdateTable();
    EXPECT_EQ(three.GetTable()[1].value, 0.4);
    EXPECT_EQ(three.GetParamValue(1), 0.4);
    EXPECT_EQ(three.GetTable()[2].value, three.GetParamValue(2));
    // A button the plug-in answers with 2.5 in record 1: the value stays in 0..1.
    EXPECT_EQ(three.OnButton(2, 1), 1);
    // The 2.5 is cut to 1, and the node's value and its parameter must agree afterwards.
    EXPECT_EQ(three.GetValue(), 1);
    EXPECT_EQ(three.GetParamValue(1), 1);

    CGraphPlugin forty;
    forty.LoadFromPath(PluginPath("control40"));
    ASSERT_TRUE(forty.HasPlugin());
    // The limit covers the whole table, the two leading records included, and the parameter list
    // is cut to the same length.
    EXPECT_EQ(forty.GetTableCount(), kPluginParamCount);
    EXPECT_EQ(forty.GetParamCount(), kPluginParamCount);
    // Writes every record of a full table, the case where a wrong count would run past its end.
    forty.UpdateTable();
}

TEST(GraphPlugin, ValuesReadFromAFileSurviveWhereKindsAgree)
{
    CGraphPlugin node;
    // As read from a file: a slider at 0.7, a text, and a slider where the
    // plug-in now declares an on/off.
    node.AddParameter(u"Amount 0", 0.7, 0, 1, kParamSlider, 0);
    node.AddParameter(u"Note 1", 0, 0, 1, kParamEdit, 0);
    node.GetParams().SetText(1, u"kept text");
    node.AddParameter(u"Amount 2", 1, 0, 1, kParamSlider, 0);
    // The load has to come after the parameters are added, because it compares the values already
    // present with the kinds the plug-in declares.
    node.LoadFromPath(PluginPath("plain"));
    ASSERT_EQ(node.GetParamCount(), 3);
    EXPECT_EQ(node.GetParamValue(0), 0.7);
    EXPECT_EQ(node.GetParamText(1), CString(u"kept text"));
    EXPECT_EQ(node.GetParamKind(2), kParamOnOff);
    // The stored 1 belonged to a slider and is dropped, not carried over into the on/off.
    EXPECT_EQ(node.GetParamValue(2), 0);
}

TEST(GraphPlugin, EventsReachAPluginOnlyByItsFlags)
{
    // Clears what earlier tests may have logged. If the library is not loaded yet, the call does
    // nothing.
    TakeLog("plain");
    CGraphPlugin plain;
    plain.LoadFromPath(PluginPath("plain"));
    EXPECT_EQ(plain.OnParamChanged(1), 0);
    EXPECT_EQ(plain.SetViewContext(100, 80, 50, 40, 0, 0, 1, 1, 0.5), 1);
    // A picture width of 0 is refused with 0, while the valid context above returns 1 even though
    // this plug-in is not told of it.
    EXPECT_EQ(plain.SetViewContext(0, 80, 50, 40, 0, 0, 1, 1, 0.5), 0);
    EXPECT_EQ(plain.OnLButtonDown(CPoint(5, 5), 0), 0);
    EXPECT_EQ(plain.OnMouseMove(CPoint(5, 5), 0), 0);
    EXPECT_EQ(plain.OnLButtonUp(CPoint(5, 5), 0), 0);
    CQuickBitmap in;
    Picture(in, 2, 2);
    ASSERT_EQ(plain.Process(&in), 1);
    // Byte 4 is the blue of the second pixel: 20 goes in and 235 comes out. Its green, byte 5,
    // stays 25.
    EXPECT_EQ(plain.GetOutput()->GetBits()[4], 255 - in.GetBits()[4]);
    EXPECT_EQ(plain.GetOutput()->GetBits()[5], in.GetBits()[5]);
    plain.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(plain.m_name, CString(u"Tester (Plug-In)"));
    // Parameter, view and mouse events left no trace, while Process and Draw arrived without a
    // flag.
    EXPECT_EQ(TakeLog("plain"), "Process;Draw;");

    CGraphPlugin events;
    events.LoadFromPath(PluginPath("events"));
    TakeLog("events");
    // The test makes no UpdateTable call here, yet the typed text must show up in the log of the
    // parameter event.
    events.GetParams().SetText(1, u"typed");
    EXPECT_EQ(events.OnParamChanged(1), 1);
    events.SetViewContext(100, 80, 50, 40, 0, 0, 1, 1, 0.5);
    EXPECT_EQ(events.OnLButtonDown(CPoint(5, 5), 0), 1);
    events.OnMouseMove(CPoint(6, 5), 0);
    events.OnLButtonUp(CPoint(6, 5), 0);
    CQuickBitmap b;
    Picture(b, 2, 2);
    EXPECT_EQ(events.ProcessPair(&in, &b), 1);
    // A pair needs both pictures. The refused call must not reach the plug-in either, so the log
    // below holds a single Pair.
    EXPECT_EQ(events.ProcessPair(&in, nullptr), 0);
    EXPECT_EQ(TakeLog("events"), "Param1=typed;View;Down;Move;Up;Pair;");
}

TEST(GraphPlugin, FilesFindTheirLibraryInThePluginFolderById)
{
    ScratchFolder program;
    std::filesystem::create_directories(program.Child("Plugins"));
    // The file name differs from the id \"TestPlugin\" on purpose of the lookup: the registry must
    // go by the id the library reports.
    std::filesystem::copy_file(PluginPath("plain").ToUtf8(), program.Child("Plugins/tester.so"));
    VsSetProgramFolder(CString::FromUtf8(program.Path()));
    // The registry is one instance for the whole process, so entries from an earlier folder have
    // to go before the lookup.
    CPluginRegistry::Instance().Clear();
    CGraphMaster master;
    CGraphNode* node = master.FindNode(master.AddNode(CGraphNode::kPluginTypeId, 100, 100, nullptr));
    ASSERT_NE(node, nullptr);
    node->m_icon = u"TestPlugin"; // as read from a file
    node->ReloadPlugin();
    auto* plugin = dynamic_cast<CGraphPlugin*>(node);
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(plugin->HasPlugin());
    // The id is asked for in lower case and still found, so the lookup ignores case.
    EXPECT_EQ(CPluginRegistry::Instance().FindPath(u"testplugin"), CString::FromUtf8(program.Child("Plugins/tester.so")));
    // An id nothing registered leaves the node without library.
    CGraphPlugin stranger;
    // AddNode is not used for this node, so its type id is set by hand.
    stranger.SetTypeId(CGraphNode::kPluginTypeId);
    stranger.m_icon = u"unknown";
    stranger.ReloadPlugin();
    EXPECT_FALSE(stranger.HasPlugin());
    // The graph's nodes go first, while the registry and program folder they were loaded through
    // are still in place. Both are then reset so that later tests do not meet paths into the
    // scratch folder.
    master.ClearGraph();
    CPluginRegistry::Instance().Clear();
    VsSetProgramFolder(CString());
}

TEST(GraphPlugin, WindowModeWorksOnTheMainImageFile)
{
    ScratchFolder folder;
    CISImageEx picture;
    // The file is twice the input's size in each direction, so the output size checked below shows
    // that the result is scaled to the input. One flat colour keeps its exact values through that
    // scaling.
    ASSERT_EQ(picture.Create(8, 4, 24), CISImageEx::resultOk);
    picture.FillSolid(RGB(10, 20, 30));
    ASSERT_EQ(picture.SaveFile(folder.ChildC("main.png"), CISImageEx::typePng), CISImageEx::resultOk);

    CGraphMaster master;
    auto* node = dynamic_cast<CGraphPlugin*>(
        master.FindNode(master.AddNode(CGraphNode::kPluginTypeId, 100, 100, nullptr)));
    ASSERT_NE(node, nullptr);
    node->LoadFromPath(PluginPath("window"));
    ASSERT_TRUE(node->HasPlugin());
    EXPECT_EQ(node->m_windowMode, 1);
    CQuickBitmap in;
    Picture(in, 4, 2);
    // No main-image file: the input passes through.
    ASSERT_EQ(node->Process(&in), 1);
    EXPECT_TRUE(std::equal(in.GetBits(), in.GetBits() + 32, node->GetOutput()->GetBits()));

    // The node finds the file through the master it belongs to, and the path is read at Process
    // time, so setting it between two runs is enough.
    master.m_mainImagePath = folder.ChildC("main.png");
    ASSERT_EQ(node->Process(&in), 1);
    const CQuickBitmap* out = node->GetOutput();
    ASSERT_EQ(out->GetWidth(), 4);
    ASSERT_EQ(out->GetHeight(), 2);
    // The plug-in saw top-down R, G, B, A and turned red into 255 - 10.
    EXPECT_EQ(out->GetBits()[0], 30);
    // The input's first bytes are 0, 5 and 10, so 30 and 20 can only come from the file. They also
    // show the order turned back to blue, green, red.
    EXPECT_EQ(out->GetBits()[1], 20);
    // Red was byte 0 for the plug-in and is byte 2 here: 255 - 10 = 245.
    EXPECT_EQ(out->GetBits()[2], 245);
    EXPECT_EQ(std::string(node->GetTable()[kPluginWindowRecord].name), "window");
    EXPECT_EQ(PluginWindowHandle(node->GetTable()[kPluginWindowRecord]), nullptr); // no main window here
}

}  // namespace graph_plugin_test
