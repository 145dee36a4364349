/*
 * Stores node graphs with StoreNodfx, reads them back with LoadNodfx and checks both the bytes and
 * the loaded objects. Some tests build or patch the bytes by hand to reach older layouts,
 * shortened records, wrong counts and unknown types. A load has three outcomes here: loaded
 * replaces the graph, damaged leaves the default graph of two nodes, and refused leaves the graph
 * as it was. Message boxes go to a recorder that shares the list g_boxes, and BuildRichGraph
 * supplies the graph for the widest round trip.
 */
#include "engine/NodfxFixtures.h"
#include "engine/ScopedHome.h"
#include "engine/UserData.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/GraphMargin.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphToneNodes.h"
#include "engine/script/GraphScript.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <thread>

namespace nodfx_file_test {

using namespace torvane;
using namespace nodfxtest;

// Texts of the boxes shown since the last BoxRecorder was made. It has no lock, so a test must
// join its threads before reading it.
std::vector<CString> g_boxes;
int RecordBox(const CString& text, const CString&, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

// Sends message boxes to RecordBox for as long as it lives, then puts the earlier handler back.
// Make it before the call that may show a box.
class BoxRecorder {
public:
    BoxRecorder() : m_saved(VsSetMessageBoxHandler(&RecordBox)) { g_boxes.clear(); }
    ~BoxRecorder() { VsSetMessageBoxHandler(m_saved); }

private:
    VsMessageBoxHandler m_saved;
};

// One grey: its JPEG decodes to the same grey, so a picture read back stores the same bytes again.
void Grey(CQuickBitmap& image, int width, int height)
{
    image.Create(width, height);
    image.Fill(RGB(128, 128, 128), 255);
}

// A graph that uses every part of the node and group records.
void BuildRichGraph(CGraphMaster& graph, bool withPictures = true)
{
    // A new graph already holds the main image as node 1 and the output as node 2, so the pin gets
    // id 3 and the script id 4. The round-trip test relies on these numbers.
    const int pin = graph.AddNode(8, 100, 40, nullptr);
    const int script = graph.AddNode(CGraphScript::kTypeId, 200, 40, nullptr);
    graph.Connect(graph.m_mainImageId, pin, 1);
    graph.Connect(pin, script, 1);
    graph.Connect(script, graph.m_outputId, 1);
    CGraphNode* node = graph.FindNode(script);
    node->m_curveCount = 3;
    // Sets every point although the curve count is 3, so the points past the count must be stored
    // too. Point 9 becomes (180, 75).
    for (int i = 0; i < CGraphNode::kCurvePoints; ++i)
        node->SetCurvePoint(i, i * 20, 255 - i * 20);
    node->m_curveTable[7] = 99;
    node->m_keepPreview = 1;
    if (withPictures)
        Grey(node->m_preview, 16, 12);
    node->m_bypass = 1;
    node->m_color2 = 0x123456;
    node->m_linkStyle = 2;
    node->m_groupId = 4;
    node->AddParameter(u"Amount", 0.25, 0, 1, 0, 0.5);
    auto* holder = dynamic_cast<CGraphScript*>(node);
    // The zero byte in the middle of the bytecode would cut it short if it were stored as text up
    // to a terminator.
    LoadScriptRecord(holder->m_script, u"void main() {}", {1, 2, 3, 0, 255}, 9);
    // The group id 4 only happens to equal the script's node id; the pin and the script both
    // belong to the group.
    graph.FindNode(pin)->m_groupId = 4;
    CGraphGroup* group = graph.CreateGroup(4);
    group->m_isMask = 1;
    group->m_maskNodeId = pin;
    group->m_maskChannel = 1;
    group->m_reservedB = 77;
    if (withPictures)
        Grey(group->m_facePlate, 8, 8);
}

Bytes StoreBytesOfNode(CGraphNode& node)
{
    // The archive buffers what it is given and hands it to the file when it is destroyed. The
    // inner scope forces that before the bytes are copied; otherwise the end of the record could
    // be missing.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        node.Serialize(ar, 0, 0, 0, 0, 0, 0);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}


TEST(NodfxFile, HelpTextTableIsItsOwnInverse)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // The input starts with the byte 0, so the table has to work by length and not stop at a
    // terminator.
    const std::string once = ScrambleHelpText(all);
    EXPECT_NE(once, all);
    EXPECT_EQ(ScrambleHelpText(once), all);
    EXPECT_EQ(ScrambleHelpText(""), "");
}

TEST(NodfxFile, SmallCurrentFileHasItsGoldenBytes)
{
    CGraphMaster graph;
    // A new graph comes with two nodes; clearing them leaves the smallest file, one with no node
    // records.
    graph.m_nodes.clear();
    CGraphParameter published;
    NodfxHeader header;
    header.m_name = u"Fx";
    header.m_color1 = 0x010203;
    header.m_boxWidth = 100;
    header.m_boxHeight = 80;
    // Numbers are little-endian: 0x40, 0x18, 0x05 is 0x051840, or 333888. Each string starts with
    // FF FE FF for 16-bit text and then its length in characters, 2 for "Fx". The lowest id is the
    // largest int because no node lowers it. A change to the layout fails here even when storing
    // and loading still agree with each other.
    const Bytes expected = {
        0x40, 0x18, 0x05, 0x00,                         // magic 333888
        0x00, 0x00, 0x00, 0x00,                         // no thumbnail
        0xFF, 0xFE, 0xFF, 0x02, 'F', 0, 'x', 0,         // name
        0xFF, 0xFE, 0xFF, 0x00,                         // description
        0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, // colours
        100, 0, 0, 0, 80, 0, 0, 0,                      // box
        0xFF, 0xFE, 0xFF, 0x00,                         // help text
        0, 0, 0, 0,                                     // published entries
        0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, // lowest, highest id, no nodes
        0, 0, 0, 0, 0, 0, 0, 0,                         // no groups, end
        0, 0, 0, 0, 0, 0, 0, 0,                         // no textures, end
    };
    EXPECT_EQ(StoreNodfx(graph, published, header), expected);

    CGraphMaster read;
    NodfxHeader back;
    ASSERT_EQ(LoadNodfx(expected, read, published, back), NodfxLoad::loaded);
    // Loading replaces the two default nodes of the new graph and does not add to them.
    EXPECT_EQ(read.GetNodeCount(), 0);
    EXPECT_EQ(back.m_name, u"Fx");
    EXPECT_EQ(back.m_boxHeight, 80);
}

TEST(NodfxFile, RichGraphRoundTripsRecordForRecord)
{
    CGraphMaster graph;
    BuildRichGraph(graph);
    CGraphParameter published;
    // The last two arguments are the node the entry is bound to, 4, and the parameter index there,
    // 5.
    published.AddEntry(u"Amount", 0.25, 0, 1, 0, 0.5, 4, 5);
    NodfxHeader header;
    header.m_name = u"Glow";
    header.m_description = u"Soft glow";
    header.m_color1 = 0x00FF00;
    header.m_color2 = 0x0000FF;
    // The dash and the accented letters lie outside ASCII, so they show whether the help text
    // keeps such characters through scrambling and back.
    header.m_helpText = u"Turn the knob — gently. été";
    Grey(header.m_thumbnail, 20, 10);
    const Bytes stored = StoreNodfx(graph, published, header);

    CGraphMaster read;
    CGraphParameter readPublished;
    NodfxHeader back;
    ASSERT_EQ(LoadNodfx(stored, read, readPublished, back), NodfxLoad::loaded);
    // Equal bytes cover every stored field at once, but a field that is neither stored nor read
    // would pass unseen. The field checks below close that gap.
    EXPECT_EQ(StoreNodfx(read, readPublished, back), stored);

    EXPECT_EQ(back.m_helpText, header.m_helpText);
    EXPECT_EQ(back.m_thumbnail.GetWidth(), 20);
    ASSERT_EQ(readPublished.GetCount(), 1);
    EXPECT_EQ(readPublished.GetBoundNode(0), 4);
    EXPECT_EQ(readPublished.GetBoundIndex(0), 5);
    ASSERT_EQ(read.GetNodeCount(), 4);
    auto* script = dynamic_cast<CGraphScript*>(read.FindNode(4));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->m_script.GetSource(), u"void main() {}");
    EXPECT_EQ(script->m_script.GetBytecode(), (std::vector<BYTE>{1, 2, 3, 0, 255}));
    EXPECT_EQ(script->m_script.m_timeout, 9);
    EXPECT_EQ(script->m_curveCount, 3);
    // Point 9 lies past the curve count of 3 and must still come back.
    EXPECT_EQ(script->GetCurvePoint(9).y, 255 - 180);
    EXPECT_EQ(script->m_curveTable[7], 99);
    EXPECT_EQ(script->m_preview.GetWidth(), 16);
    EXPECT_EQ(script->m_bypass, 1);
    EXPECT_EQ(script->m_color2, 0x123456u);
    EXPECT_EQ(script->m_linkStyle, 2);
    EXPECT_EQ(script->GetInputId(1), 3);
    // AddParameter appended "Amount" after whatever parameters the class has of its own, so it is
    // the last one.
    const int amount = script->GetParamCount() - 1;
    EXPECT_DOUBLE_EQ(script->GetParamValue(amount), 0.25);
    EXPECT_TRUE(script->GetParams().IsPublished(amount) == 0);
    // Despite its name, m_nextId holds the highest id in use after a load, here the script's 4.
    EXPECT_EQ(read.m_nextId, 4);
    ASSERT_EQ(read.m_groups.size(), 1u);
    const CGraphGroup& group = *read.m_groups[0];
    EXPECT_EQ(group.m_isMask, 1);
    EXPECT_EQ(group.m_maskNodeId, 3);
    EXPECT_EQ(group.m_maskChannel, 1);
    EXPECT_EQ(group.m_reservedB, 77);
    EXPECT_EQ(group.m_facePlate.GetWidth(), 8);
    // This value is derived on loading from the mask flag that BuildRichGraph set.
    EXPECT_EQ(group.m_params.GetLastShown(), CGraphGroup::kLastShownMask);
}

TEST(NodfxFile, OlderLayoutIsReadWithItsThumbnailLast)
{
    CGraphMaster source;
    CGraphParameter published;
    published.AddEntry(u"Size", 3, 0, 10, 0, 0, 2, 1);
    // The older layout, laid out by hand from the records.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Name, description, colours and box follow the magic directly. The current layout puts
        // the thumbnail flag between the magic and the name.
        ar << kNodfxMagicV1 << CString(u"Old") << CString(u"Desc") << 1 << 2 << 120 << 90;
        CString help(u"Help");
        // The help text goes through a named variable because the same function also reads into
        // its argument.
        SerializeHelpText(ar, help);
        published.SerializePublished(ar);
        source.Serialize(ar, 0);
        // The 1 says that a thumbnail follows; in this layout it comes after the graph.
        ar << 1;
        CISImageEx thumb;
        thumb.Create(6, 4, 24);
        thumb.SerializeAsJpeg(ar);
        ar << 0;
    }
    const Bytes old(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    CGraphMaster read;
    CGraphParameter readPublished;
    NodfxHeader back;
    ASSERT_EQ(LoadNodfx(old, read, readPublished, back), NodfxLoad::loaded);
    EXPECT_EQ(back.m_name, u"Old");
    EXPECT_EQ(back.m_description, u"Desc");
    EXPECT_EQ(back.m_boxWidth, 120);
    EXPECT_EQ(back.m_boxHeight, 90);
    EXPECT_EQ(back.m_helpText, u"Help");
    EXPECT_EQ(back.m_thumbnail.GetWidth(), 6);
    EXPECT_EQ(readPublished.GetBoundNode(0), 2);
    EXPECT_EQ(read.GetNodeCount(), 2);
    // Saved again it is a current file.
    EXPECT_EQ(StoreNodfx(read, readPublished, back)[0], 0x40);
}

TEST(NodfxFile, MarkersAfterTheClassRecordAreOptional)
{
    CGraphMaster graph;
    CGraphNode* output = graph.FindNode(graph.m_outputId);
    output->m_bypass = 1;
    output->m_color2 = 0xABCDEF;
    output->m_linkStyle = 3;
    const Bytes full = StoreBytesOfNode(*output);
    // The tail is: 255, bypass, 255, colour 2, link style.
    ASSERT_GE(full.size(), 20u);
    // Each case removes the 20-byte tail, five ints, and writes another. A 0 in place of a 255
    // marker ends the record there. An expected 0 for colour 2 or link style means the default of
    // a new CGraphNode, which a stored link style of 0 or -4 must also leave in place.
    struct Case {
        size_t cut;
        std::vector<int> tail;
        int bypass;
        COLORREF color2;
        int linkStyle;
    } cases[] = {
        {20, {0}, 0, 0, 0},
        {20, {255, 1, 0}, 1, 0, 0},
        {20, {255, 1, 255, 0xABCDEF, 0}, 1, 0xABCDEF, 0},
        {20, {255, 1, 255, 0xABCDEF, -4}, 1, 0xABCDEF, 0},
        {20, {255, 1, 255, 0xABCDEF, 3}, 1, 0xABCDEF, 3},
    };
    for (const Case& c : cases) {
        Bytes bytes(full.begin(), full.end() - static_cast<std::ptrdiff_t>(c.cut));
        for (int v : c.tail)
            AppendInt(bytes, v);
        CGraphNode node;
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        node.Serialize(ar, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(node.m_bypass, c.bypass);
        EXPECT_EQ(node.m_color2, c.color2 ? c.color2 : CGraphNode().m_color2);
        EXPECT_EQ(node.m_linkStyle, c.linkStyle ? c.linkStyle : CGraphNode().m_linkStyle);
        // The reader must use up the new tail exactly. In the second case that is three ints, 12
        // bytes; bytes left over would put the next record out of step.
        EXPECT_EQ(ar.BytesRemaining(), 0u);
    }
}

TEST(NodfxFile, NodeRecordOffsetsMoveIdsInputsAndPosition)
{
    CGraphMaster graph;
    CGraphNode* output = graph.FindNode(graph.m_outputId);
    output->SetNumInputs(2);
    output->SetInputId(1, 1);
    output->SetInputId(9, 2);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Storing subtracts the offsets: id 2 becomes 2 - 5 = -3, and the position moves by -10
        // and -20.
        output->Serialize(ar, 5, 10, 20, 0, 1, 1);
    }
    CGraphNode node;
    node.SetNumInputs(2);
    {
        // The storing archive is closed by now, so the whole record is in the file before it is
        // read from the start.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        node.Serialize(ar, 100, 0, 0, 0, 0, 0);
    }
    // Input 1 would be negative, input 2 was dropped: both stored as 0 and not moved back.
    EXPECT_EQ(node.m_id, 2 - 5 + 100);
    EXPECT_EQ(node.GetInputId(1), 0);
    EXPECT_EQ(node.GetInputId(2), 0);
    EXPECT_EQ(node.m_x, output->m_x - 10);
    EXPECT_EQ(node.m_y, output->m_y - 20);
}

TEST(NodfxFile, WrongMagicShowsTheBoxOnTheUiThreadOnlyAndReadsNothing)
{
    BoxRecorder boxes;
    CGraphMaster graph;
    // The third node tells a refused file from a damaged one: a damaged file would bring the count
    // back to 2.
    graph.AddNode(8, 50, 50, nullptr);
    Bytes bytes;
    // One below the current magic.
    AppendInt(bytes, 333887);
    AppendInt(bytes, 0);
    EXPECT_EQ(LoadNodfx(bytes, graph), NodfxLoad::refused);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], kNodfxNotCompatibleText);
    EXPECT_EQ(graph.GetNodeCount(), 3);

    std::thread worker([&] { EXPECT_EQ(LoadNodfx(bytes, graph), NodfxLoad::refused); });
    // Joining first makes it legal to read g_boxes here. The count is still 1, so the refusal on
    // the worker thread showed no box.
    worker.join();
    EXPECT_EQ(g_boxes.size(), 1u);
}

TEST(NodfxFile, EveryTruncationFailsCleanly)
{
    CGraphMaster graph;
    // Pictures are the image record's own tests; without them the file is small.
    BuildRichGraph(graph, false);
    CGraphParameter published;
    published.AddEntry(u"Amount", 0.25, 0, 1, 0, 0.5, 4, 0);
    NodfxHeader header;
    header.m_name = u"Cut";
    const Bytes full = StoreNodfx(graph, published, header);
    CGraphMaster read;
    // Stops one byte short of the whole file, which would load. Length 0 counts as damaged and not
    // as refused.
    for (size_t n = 0; n < full.size(); ++n) {
        // The extra node and the old entry give each failed load something to clear. The graph is
        // reused from pass to pass, so it goes from 2 nodes to 3 and must be back at 2 after the
        // load.
        read.AddNode(8, 50, 50, nullptr);
        CGraphParameter list;
        list.AddEntry(u"old", 0, 0, 1, 0, 0, 0, 0);
        NodfxHeader back;
        ASSERT_EQ(LoadNodfx(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)), read, list, back),
                  NodfxLoad::damaged)
            << n;
        // Never half-read: the default graph, no published entries, no header.
        ASSERT_EQ(read.GetNodeCount(), 2) << n;
        ASSERT_EQ(read.m_groups.size(), 0u) << n;
        ASSERT_EQ(list.GetCount(), 0) << n;
        ASSERT_TRUE(back.m_name.IsEmpty()) << n;
    }
}

TEST(NodfxFile, CountsLargerThanTheFileAndBadIdsAreDamage)
{
    CGraphMaster graph;
    const Bytes full = StoreNodfx(graph);
    // Offsets in an empty-header file: published count at 36, node count at 48.
    const size_t publishedAt = 36;
    const size_t nodesAt = 48;
    // Guards the offsets worked out above: a new graph stores two nodes, so a changed header shows
    // up here first.
    ASSERT_EQ(full[nodesAt], 2);
    // A node count of 3 is just one more than the file holds. After the count come the first
    // node's type and then its id, so the last three cases, at nodesAt + 8, change that id.
    struct Case {
        size_t at;
        int value;
    } cases[] = {{publishedAt, 1000000}, {publishedAt, -1}, {nodesAt, 0x7FFFFFFF}, {nodesAt, -2}, {nodesAt, 3},
                 {nodesAt + 4 + 4, INT_MAX}, {nodesAt + 4 + 4, 0}, {nodesAt + 4 + 4, 1000000}};
    for (const Case& c : cases) {
        Bytes bytes = full;
        // Writes the value lowest byte first, so 1000000 becomes 40 42 0F 00 in hex. The cast to
        // unsigned keeps the shifts well defined for -1 and -2.
        for (int i = 0; i < 4; ++i)
            bytes[c.at + i] = static_cast<unsigned char>(static_cast<unsigned>(c.value) >> (8 * i));
        CGraphMaster read;
        EXPECT_EQ(LoadNodfx(bytes, read), NodfxLoad::damaged) << c.at << " " << c.value;
        EXPECT_EQ(read.GetNodeCount(), 2);
    }
}


// Gives the node of id the type id 12345, before its record and inside it.
void MakeTypeUnknown(Bytes& bytes, int type, int id)
{
    Bytes pattern;
    AppendInt(pattern, type);
    AppendInt(pattern, id);
    AppendInt(pattern, type);
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    for (size_t offset : {0, 8}) {
        at[offset] = 0x39;
        at[offset + 1] = 0x30;
    }
}


TEST(NodfxFile, UnknownTypeIdBecomesAPinAndItsUnreadRecordIsDamage)
{
    // Without a class record to miss, the unknown node loads as a pin.
    CGraphMaster plain;
    const int pin = plain.AddNode(8, 60, 60, nullptr);
    Bytes pinBytes = StoreNodfx(plain);
    MakeTypeUnknown(pinBytes, 8, pin);
    CGraphMaster readPin;
    ASSERT_EQ(LoadNodfx(pinBytes, readPin), NodfxLoad::loaded);
    EXPECT_EQ(readPin.FindNode(pin)->m_isPin, 1);
    // Loading keeps the unknown id on the pin, unlike CreateNode, which gives the node the pin's
    // own type id.
    EXPECT_EQ(readPin.FindNode(pin)->m_typeId, 12345);

    // A script node's record is left unread: the rest reads out of step.
    CGraphMaster graph;
    const int script = graph.AddNode(CGraphScript::kTypeId, 200, 40, nullptr);
    dynamic_cast<CGraphScript*>(graph.FindNode(script))->m_script.SetSource(u"int x;");
    Bytes bytes = StoreNodfx(graph);
    MakeTypeUnknown(bytes, CGraphScript::kTypeId, script);
    CGraphMaster read;
    EXPECT_EQ(LoadNodfx(bytes, read), NodfxLoad::damaged);
    EXPECT_EQ(read.GetNodeCount(), 2);

    // A type id before the record that the record contradicts is damage.
    Bytes mixed = StoreNodfx(plain);
    Bytes pattern;
    AppendInt(pattern, 8);
    AppendInt(pattern, pin);
    auto at = std::search(mixed.begin(), mixed.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, mixed.end());
    // Changes only the type before the record, so the copy inside it still says 8 and the two
    // disagree.
    at[0] = CGraphScript::kTypeId;
    EXPECT_EQ(LoadNodfx(mixed, read), NodfxLoad::damaged);
}

TEST(NodfxFile, TextureNamesStayInsideTheTexturesFolder)
{
    // The name is what follows the last slash or backslash. Its dots are dropped, then "E_" and
    // ".jpg" are added, so Stone.png gives E_Stonepng.jpg, while E_wood.JPG already has both and
    // stays. An empty result means there is no usable name, as with "..", a trailing separator or
    // a control character.
    const struct {
        const char16_t* stored;
        const char16_t* name;
    } cases[] = {
        {u"C:\\img\\Stone.png", u"E_Stonepng.jpg"},
        {u"C:\\img\\E_wood.JPG", u"E_wood.JPG"},
        {u"pic.tar.gz", u"E_pictargz.jpg"},
        {u"/home/u/../../etc/passwd", u"E_passwd.jpg"},
        {u"..\\..\\x.png", u"E_xpng.jpg"},
        {u"a/..", u""},
        {u"a\\.", u""},
        {u"folder/", u""},
        {u"", u""},
        {u"bad\nname.png", u""},
        {u"tab\t.jpg", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextureFileName(c.stored), CString(c.name)) << CString(c.stored).ToUtf8();
}

TEST(NodfxFile, TexturesTravelInsideTheFileAndImageInputsFollowThem)
{
    ScopedHome home("Docs");
    const CString picture = home.Folder().ChildC("pictures/Stone.png");
    // Puts a first file in the pictures folder so that the folder exists before SaveFile writes
    // there.
    home.Folder().WriteFile("pictures/placeholder", "");
    CISImageEx image;
    ASSERT_EQ(image.Create(10, 7, 24), CISImageEx::resultOk);
    ASSERT_EQ(image.SaveFile(picture, CISImageEx::typePng), CISImageEx::resultOk);

    CGraphMaster graph;
    const int input = graph.AddNode(CGraphMaster::kImageInputType, 50, 50, nullptr);
    CGraphNode* node = graph.FindNode(input);
    // Parameter 1 of the Image node holds the file.
    node->GetParams().SetText(1, picture);
    // A second input names the same picture in other letter case (no file there).
    const int twin = graph.AddNode(CGraphMaster::kImageInputType, 50, 150, nullptr);
    CString shouted = picture;
    // Only the letter case differs, so the twin follows the texture only if the paths are compared
    // without regard to case.
    shouted.Replace(u"Stone", u"STONE");
    graph.FindNode(twin)->GetParams().SetText(1, shouted);
    CGraphParameter published;
    NodfxHeader header;
    // The last argument asks for the textures to be stored in the file.
    const Bytes stored = StoreNodfx(graph, published, header, 1);

    // Stored with the textures, the picture is read back even once its file is gone.
    std::filesystem::remove(picture.ToUtf8());
    CGraphMaster read;
    ASSERT_EQ(LoadNodfx(stored, read), NodfxLoad::loaded);
    const CString saved = home.Folder().ChildC("Docs/Torvane/Textures/E_Stonepng.jpg");
    EXPECT_TRUE(VsFileExists(saved));
    // Both inputs are pointed to the one file written in the textures folder, under the name that
    // TextureFileName gives.
    EXPECT_EQ(read.FindNode(input)->GetParamText(1), saved);
    EXPECT_EQ(read.FindNode(twin)->GetParamText(1), saved);
    CISImageEx back;
    ASSERT_EQ(back.LoadFile(saved), CISImageEx::resultOk);
    EXPECT_EQ(back.GetWidth(), 10);

    // Loading again writes the texture over the one there.
    ASSERT_EQ(LoadNodfx(stored, read), NodfxLoad::loaded);
    EXPECT_TRUE(VsFileExists(saved));
}

TEST(NodfxFile, TheSmallestNodeRecordsPassTheCountBound)
{
    // Two nodes in the shortest form a record can take: narrow empty strings,
    // no parameters, no curve, no preview, ending at the first marker.
    Bytes section;
    // Lowest id, highest id and node count, in the order of the golden bytes.
    for (int v : {1, 2, 2})
        AppendInt(section, v);
    for (int id : {1, 2}) {
        // Starts with the type, the id and the type again, so node 1 has type 0 and node 2 has
        // type 1.
        for (int v : {id - 1, id, id - 1, 10, 10, 50, 50, 1})
            AppendInt(section, v);
        // Three empty strings in the one-byte form, where the 16-bit form takes four bytes each.
        section.insert(section.end(), {0, 0, 0});
        for (int v : {0, 0, -1})
            AppendInt(section, v);
        section.insert(section.end(), 8, 0);
        // These 28 ints bring each node to 32 + 3 + 12 + 8 + 112 = 167 bytes, the type before the
        // record included. A count check that assumed more bytes for each node would turn this
        // valid section away.
        for (int i = 0; i < 6 + 2 + 1 + 18 + 1; ++i)
            AppendInt(section, 0);
    }
    // No groups, then the end.
    AppendInt(section, 0);
    AppendInt(section, 0);
    CGraphMaster graph;
    CMemFile file(section.data(), static_cast<UINT>(section.size()));
    CArchive ar(&file, CArchive::load);
    graph.Serialize(ar, 0);
    EXPECT_EQ(graph.GetNodeCount(), 2);
    EXPECT_EQ(ar.BytesRemaining(), 0u);
}

// Values a file may hold that no node expects (not a number, infinities, far
// outside the range, a widened range) are held to the range the node's class
// declared before any process sees them; the nodes then run clean.
TEST(NodfxFile, StoredValuesAreHeldToTheDeclaredRangesBeforeANodeRuns)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Finite values are moved to the nearer end of the declared range: 1e300 loads as 4000
    // although the stored range allows it. A value that is not a number loads as 0. So does 3000
    // for the bottom margin, which is in range itself but comes with a stored range that is not
    // finite.
    const struct {
        int type;
        int param;
        double stored;
        double storedMin, storedMax;
        double loaded;
    } cases[] = {
        {CGraphMargin::kTypeId, CGraphMargin::kLeft, kNaN, 0, 4000, 0},
        {CGraphMargin::kTypeId, CGraphMargin::kTop, 1e300, -1e300, 1e300, 4000},
        {CGraphMargin::kTypeId, CGraphMargin::kRight, -kInf, 0, 4000, 0},
        {CGraphMargin::kTypeId, CGraphMargin::kBottom, 3000, kNaN, kInf, 0},
        {CGraphHardClip::kTypeId, CGraphHardClip::kStart, 2e9, 0, 4e9, 255},
        {CGraphHardClip::kTypeId, CGraphHardClip::kWidth, 2147483647.0, 0, 255, 255},
        {CGraphHardClip::kTypeId, CGraphHardClip::kStart, -2e9, -4e9, 255, 0},
        {CGraphPip::kTypeId, CGraphPip::kSize, kNaN, 0, 100, 0},
        // A range the class itself moves to stays within its reach.
        {CGraphResize::kTypeId, CGraphResize::kPercent, 400, 100, 400, 400},
        {CGraphResize::kTypeId, CGraphResize::kPercent, 1e6, 100, 1e6, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.param << " = " << c.stored);
        CGraphMaster graph;
        const int id = graph.AddNode(c.type, 0, 0, nullptr);
        graph.Connect(graph.m_mainImageId, id, 1);
        // This node type gets the main image on its second input as well.
        if (c.type == CGraphPip::kTypeId)
            graph.Connect(graph.m_mainImageId, id, 2);
        graph.Connect(id, graph.m_outputId, 1);
        CGraphParamItem* entry = graph.FindNode(id)->GetParams().GetEntry(c.param);
        // Writes to the entry directly, so the value and range reach the file just as the table
        // gives them.
        entry->value = c.stored;
        entry->min = c.storedMin;
        entry->max = c.storedMax;
        const Bytes bytes = StoreNodfx(graph);

        CGraphMaster loaded;
        ASSERT_EQ(LoadNodfx(bytes, loaded), NodfxLoad::loaded);
        CGraphNode* node = loaded.FindNode(id);
        ASSERT_NE(node, nullptr);
        // A value that is not a number equals nothing, so one that got through would fail here,
        // and such a bound would fail the two range checks below.
        EXPECT_EQ(node->GetParamValue(c.param), c.loaded);
        double min = 0;
        double max = 0;
        node->GetParams().GetRange(c.param, &min, &max);
        EXPECT_LE(min, c.loaded);
        EXPECT_GE(max, c.loaded);
        CQuickBitmap picture;
        picture.Create(48, 32);
        loaded.SetMainInput(picture.GetBits(), 48, 32);
        loaded.SetViewContext(48, 32, 0, 0, 1, 1, 1.0);
        loaded.RunFullNow(nullptr);
        EXPECT_FALSE(loaded.RunFailed());
    }
}

}  // namespace nodfx_file_test
