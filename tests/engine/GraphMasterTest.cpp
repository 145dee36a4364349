/*
 * Checks how the master keeps its graph: the default two nodes, the node factory, links and pins,
 * groups, image paths, published parameters and control nodes. Most tests change the graph through
 * the master and read the nodes or groups back directly; a few also run it to see that the
 * structure holds up. Node makers live in a table outside the master, so a test that replaces one
 * by hand saves the old maker and puts it back at its end.
 */
#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/GraphPin.h"
#include "engine/GraphTestNodes.h"
#include "engine/NodeTypes.h"
#include "platform/framework/Collections.h"

#include <gtest/gtest.h>

namespace graph_master_test {

using namespace torvane;
using namespace graphtest;

class COnCreateCounter : public CGraphNode {
public:
    void OnCreate() override { ++created; }
    // Shared by all instances and not reset by a new master, so the test sets it to 0 before
    // counting.
    static int created;
};
int COnCreateCounter::created = 0;

class CThrowingMaker {
public:
    // Fails the way a node class does when memory runs out during its construction.
    static CGraphNode* Make() { throw std::bad_alloc(); }
};

// An image input node: parameter 1 is its file.
class CImageNode : public CGraphNode {
public:
    CImageNode()
    {
        AddParameter(u"Name", 0, 0, 0, kParamEdit, 0);
        AddParameter(u"<file>", 0, 0, 0, kParamFile, 0);
    }
};


TEST(GraphMaster, AFreshMasterHoldsTheDefaultGraph)
{
    CGraphMaster master;
    ASSERT_EQ(master.GetNodeCount(), 2);
    EXPECT_EQ(master.m_mainImageId, 1);
    EXPECT_EQ(master.m_outputId, 2);
    // The last id handed out, not the next free one: the first node added to this graph gets 3.
    EXPECT_EQ(master.m_nextId, 2);
    EXPECT_EQ(master.m_currentNode, 0);
    EXPECT_EQ(master.m_outputDpi, 300);
    EXPECT_EQ(master.m_decorations, 1);
    EXPECT_EQ(master.m_doneId, 32813u);
    EXPECT_EQ(master.m_abortedId, 32817u);
    EXPECT_EQ(master.m_progressMsg, 2049u);
    CGraphNode* main = master.FindNode(1);
    CGraphNode* output = master.FindNode(2);
    ASSERT_TRUE(main && output);
    EXPECT_EQ(main->m_typeId, 0);
    EXPECT_EQ(main->m_x, 15);
    EXPECT_EQ(main->m_y, 15);
    EXPECT_EQ(main->m_name, CString(u"Main Image"));
    EXPECT_EQ(output->m_typeId, 1);
    EXPECT_EQ(output->m_x, 300);
    EXPECT_EQ(output->m_y, 200);
    EXPECT_EQ(output->GetInputId(1), 1);
    // With no outputs, the Output node can't be the source of a link.
    EXPECT_EQ(output->m_numOutputs, 0);
    EXPECT_EQ(output->m_name, CString(u"Output"));
    EXPECT_EQ(output->m_description,
              CString(u"This is the final output and it is shown on the the right monitor.<br>If you want to save the "
                      u"output use 'Export Output Image' form menu File."));
    EXPECT_EQ(output->m_icon, CString(u"output"));
    EXPECT_EQ(output->GetMaster(), &master);

    master.AddNode(kCopy, 50, 50, nullptr);
    master.m_outputDpi = 72;
    // Clearing rebuilds the default pair instead of leaving an empty graph, and it takes the id
    // counter and the dpi back as well. The current node is then 1, whereas a fresh master has 0.
    master.ClearGraph();
    EXPECT_EQ(master.GetNodeCount(), 2);
    EXPECT_EQ(master.m_nextId, 2);
    EXPECT_EQ(master.m_currentNode, 1);
    EXPECT_EQ(master.m_outputDpi, 300);
}

// Goes through the type table first, then through CreateNode for known, unknown, failing, plugin
// and plain types. CreateNode must give a node in each case, so a graph that names a strange type
// can still be built.
TEST(GraphMaster, TheFactoryMakesEveryTypeAndPinsForUnknownOnes)
{
    for (int type = 0; type <= 117; ++type) {
        const NodeTypeEntry* entry = FindNodeType(type);
        ASSERT_NE(entry, nullptr) << type;
        EXPECT_EQ(entry->type, type);
    }
    EXPECT_EQ(FindNodeType(CGraphNode::kPluginTypeId)->type, CGraphNode::kPluginTypeId);
    EXPECT_EQ(CString(FindNodeType(15)->name), u"Brightness && Contrast");
    EXPECT_EQ(FindNodeType(118), nullptr);

    CGraphMaster master;
    const NodeMaker saved = ReplaceNodeMaker(kCopy, &MakeNode<COnCreateCounter>);
    COnCreateCounter::created = 0;
    // CreateNode leaves the node with the caller, hence the unique_ptr; the master's list doesn't
    // hold it.
    std::unique_ptr<CGraphNode> made(master.CreateNode(kCopy, 1));
    EXPECT_EQ(COnCreateCounter::created, 1);
    EXPECT_EQ(made->m_id, 3);
    EXPECT_EQ(made->m_typeId, kCopy);

    for (int unknown : {118, -5, 16777214, 16777216}) {
        std::unique_ptr<CGraphNode> pin(master.CreateNode(unknown, 1));
        EXPECT_NE(dynamic_cast<CGraphPin*>(pin.get()), nullptr) << unknown;
        // The pin takes type 8, its own, and the unknown number that was asked for is not kept on
        // it.
        EXPECT_EQ(pin->m_typeId, 8) << unknown;
    }
    // A class that cannot be built gives a pin too, without OnCreate.
    ReplaceNodeMaker(kCopy, &CThrowingMaker::Make);
    // The exception is caught inside CreateNode and doesn't reach the caller.
    std::unique_ptr<CGraphNode> failed(master.CreateNode(kCopy, 1));
    EXPECT_NE(dynamic_cast<CGraphPin*>(failed.get()), nullptr);
    EXPECT_EQ(failed->m_typeId, 8);
    ReplaceNodeMaker(kCopy, saved);

    std::unique_ptr<CGraphNode> plugin(master.CreateNode(CGraphNode::kPluginTypeId, 1));
    EXPECT_EQ(plugin->m_typeId, CGraphNode::kPluginTypeId);
    // A type without a class yet: a plain node with its display name.
    std::unique_ptr<CGraphNode> plain(master.CreateNode(117, 1));
    EXPECT_EQ(plain->m_name, CString(u"Film Simulation"));
    EXPECT_EQ(plain->m_numInputs, 1);
    // The factory does not append: the list is as it was.
    EXPECT_EQ(master.GetNodeCount(), 2);
    // Ids are used up even by nodes that are never appended: eight calls, one of them with the
    // throwing maker, take the counter from 2 to 10.
    EXPECT_EQ(master.m_nextId, 10);
}

TEST(GraphMaster, AddNodeKeepsBoxesInsideTheWorkspace)
{
    CTestTypes types;
    CGraphMaster master;
    const int a = master.AddNode(kCopy, 5, 5, nullptr);
    // Adding a node also makes it the current one.
    EXPECT_EQ(master.m_currentNode, a);
    EXPECT_EQ(master.FindNode(a)->m_x, 10);
    EXPECT_EQ(master.FindNode(a)->m_y, 10);
    const int b = master.AddNode(kCopy, 2950, 1980, nullptr);
    // Positions are pulled back to the nearest allowed value: x from 2950 to 2890 and y from 1980
    // to 1940, just as 5 became 10 above.
    EXPECT_EQ(master.FindNode(b)->m_x, 2890);
    EXPECT_EQ(master.FindNode(b)->m_y, 1940);

    // Connect refuses a node to itself, missing nodes and sources without outputs.
    master.Connect(a, a, 1);
    EXPECT_EQ(master.FindNode(a)->GetInputId(1), 0);
    master.Connect(99, a, 1);
    EXPECT_EQ(master.FindNode(a)->GetInputId(1), 0);
    // Node 2 is the Output, which has no outputs to connect from.
    master.Connect(2, a, 1);
    EXPECT_EQ(master.FindNode(a)->GetInputId(1), 0);
    master.Connect(a, b, 1);
    EXPECT_EQ(master.FindNode(b)->GetInputId(1), a);
}

// A pin only passes on what it is linked to, so looking for a source has to walk back through pins
// to a real node. The test covers a chain of two, a pin with no link and a loop, where the walk
// must stop.
TEST(GraphMaster, ResolveSourceFollowsPinsAndEndsOnACycle)
{
    CTestTypes types;
    CGraphMaster master;
    const int blur = master.AddNode(kCopy, 0, 0, nullptr);
    const int pin1 = master.AddNode(8, 0, 0, nullptr);
    const int pin2 = master.AddNode(8, 0, 0, nullptr);
    master.FindNode(blur)->m_output.SetColorSpaceTag(3);
    master.FindNode(blur)->m_output.SetChannelTag(2);
    master.Connect(blur, pin1, 1);
    master.Connect(pin1, pin2, 1);
    EXPECT_EQ(master.ResolveSource(pin2), master.FindNode(blur));
    for (int pin : {pin1, pin2}) {
        // Both pins of the chain show the tags of the node behind them, not just the one next to
        // it.
        EXPECT_EQ(master.FindNode(pin)->m_output.GetColorSpaceTag(), 3);
        EXPECT_EQ(master.FindNode(pin)->m_output.GetChannelTag(), 2);
    }
    const int consumer = master.AddNode(kCopy, 0, 0, nullptr);
    master.Connect(pin2, consumer, 1);
    // The answer is the node that makes the picture, although the consumer's link names pin2.
    EXPECT_EQ(master.SourceOfInput(master.FindNode(consumer), 1), blur);
    EXPECT_EQ(master.ResolveSource(0), nullptr);
    EXPECT_EQ(master.ResolveSource(77), nullptr);

    const int loose = master.AddNode(8, 0, 0, nullptr);
    // A pin that leads nowhere is no source, the same answer as for id 0 or a missing node.
    EXPECT_EQ(master.ResolveSource(loose), nullptr);

    // A damaged file: two pins feeding each other.
    master.FindNode(pin1)->SetInputId(pin2, 1);
    EXPECT_EQ(master.ResolveSource(pin2), nullptr);
    // The loop gives source 0, so for the consumer it is the same as having no link, and the run
    // below sets the state for a missing source.
    EXPECT_EQ(master.SourceOfInput(master.FindNode(consumer), 1), 0);
    // A run over it ends, the consumer in error.
    SetMain(master, 4, 4);
    master.RunQuickNow(nullptr);
    EXPECT_EQ(master.FindNode(consumer)->m_state, 1);
}

TEST(GraphMaster, FindGroupTakesTheAddressedForm)
{
    CGraphMaster master;
    CGraphGroup* seven = master.CreateGroup(7);
    EXPECT_EQ(seven->m_name, CString(u"Group 7"));
    EXPECT_EQ(master.FindGroup(7), seven);
    // An id with 1000000 added finds the same group: 1000007 stands for 7.
    EXPECT_EQ(master.FindGroup(1000007), seven);
    EXPECT_EQ(master.FindGroup(8), nullptr);
    // Taking off 1000000 leaves 500007, and no such group exists.
    EXPECT_EQ(master.FindGroup(1500007), nullptr);
    CGraphGroup* big = master.CreateGroup(1500007);
    // An id above a million is found as it stands once a group really has it.
    EXPECT_EQ(master.FindGroup(1500007), big);
}

TEST(GraphMaster, GroupUpkeep)
{
    CTestTypes types;
    CGraphMaster master;
    const int ids[] = {3, 3, 5};
    for (int group : ids)
        master.FindNode(master.AddNode(kCopy, 0, 0, nullptr))->m_groupId = group;
    // Makes one group per distinct id, in the order in which the nodes first use them: 3, 3, 5
    // gives two groups.
    master.CreateMissingGroups();
    ASSERT_EQ(master.m_groups.size(), 2u);
    EXPECT_EQ(master.m_groups[0]->m_id, 3);
    EXPECT_EQ(master.m_groups[1]->m_id, 5);
    EXPECT_EQ(master.m_groups[1]->m_name, CString(u"Group 5"));

    master.m_groups.clear();
    for (int id : {4, 6, 4, 4})
        master.CreateGroup(id);
    master.m_groups[2]->m_name = u"third";
    // Each call removes at most one duplicate. From 4, 6, 4, 4 the second 4, named "third", goes
    // first, which moves the last 4 to index 2. The next call removes that one, and a further call
    // finds nothing to do.
    master.RemoveDuplicateGroup();
    ASSERT_EQ(master.m_groups.size(), 3u);
    EXPECT_NE(master.m_groups[2]->m_name, CString(u"third"));
    master.RemoveDuplicateGroup();
    EXPECT_EQ(master.m_groups.size(), 2u);
    master.RemoveDuplicateGroup();
    EXPECT_EQ(master.m_groups.size(), 2u);

    // Groups 4 and 6 have no members: one goes per call, the open one forgotten.
    master.m_openGroupId = 4;
    // Group 4 comes first in the list and goes. As it was also the open group, m_openGroupId is
    // reset, so it doesn't refer to a group that is gone.
    master.RemoveUnusedGroup();
    ASSERT_EQ(master.m_groups.size(), 1u);
    EXPECT_EQ(master.m_groups[0]->m_id, 6);
    EXPECT_EQ(master.m_openGroupId, 0);

    // Bypass leaves the main image, the Output node and utility nodes alone.
    const int member = master.AddNode(kCopy, 0, 0, nullptr);
    const int utility = master.AddNode(8, 0, 0, nullptr);
    for (int id : {1, 2, member, utility})
        master.FindNode(id)->m_groupId = 9;
    // All four nodes carry group id 9, so the exceptions below come from the kind of node and not
    // from membership.
    master.SetGroupBypass(9, 1);
    EXPECT_EQ(master.FindNode(member)->m_bypass, 1);
    for (int id : {1, 2, utility})
        EXPECT_EQ(master.FindNode(id)->m_bypass, 0) << id;
}

TEST(GraphMaster, ImagePathsAreCollectedRemappedAndReplaced)
{
    // The maker table is shared with other tests, so the old entry is kept for the last line of
    // this one.
    const NodeMaker saved = ReplaceNodeMaker(CGraphMaster::kImageInputType, &MakeNode<CImageNode>);
    CGraphMaster master;
    int inputs[3];
    const char16_t* paths[] = {u"/a/One.png", u"/b/two.png", u"/c/three.png"};
    for (int i = 0; i < 3; ++i) {
        inputs[i] = master.AddNode(CGraphMaster::kImageInputType, 0, 0, nullptr);
        master.FindNode(inputs[i])->GetParams().SetText(1, paths[i]);
    }
    CStringArray found;
    master.CollectImagePaths(found);
    ASSERT_EQ(found.GetSize(), 3);
    EXPECT_EQ(found[1], CString(u"/b/two.png"));

    CStringArray oldPaths;
    CStringArray newPaths;
    // The two arrays are matched by index, and the old path is compared without regard to case:
    // "/A/ONE.PNG" finds "/a/One.png". A path that isn't listed stays as it is.
    oldPaths.Add(u"/A/ONE.PNG");
    newPaths.Add(u"/copies/one.png");
    master.RemapImagePaths(oldPaths, newPaths);
    EXPECT_EQ(master.FindNode(inputs[0])->GetParamText(1), CString(u"/copies/one.png"));
    EXPECT_EQ(master.FindNode(inputs[1])->GetParamText(1), CString(u"/b/two.png"));

    // Each node gets a picture, so that dropping one of them can be seen.
    for (int id : inputs)
        FillImage(master.FindNode(id)->m_output, 2, 2, 0);
    // The number counts the image inputs from 0 and is not a node id. The chosen node loses its
    // old picture along with its old path, while its neighbours keep theirs.
    master.ReplaceInputImage(1, u"/new.png");
    EXPECT_EQ(master.FindNode(inputs[1])->GetParamText(1), CString(u"/new.png"));
    EXPECT_EQ(master.FindNode(inputs[1])->GetParamKind(1), kParamFile);
    EXPECT_FALSE(master.FindNode(inputs[1])->m_output.IsValid());
    EXPECT_TRUE(master.FindNode(inputs[0])->m_output.IsValid());
    EXPECT_TRUE(master.FindNode(inputs[2])->m_output.IsValid());
    // There are three image inputs, so index 5 names none of them and the call has to return
    // without doing anything.
    master.ReplaceInputImage(5, u"/none.png");
    ReplaceNodeMaker(CGraphMaster::kImageInputType, saved);
}

TEST(GraphMaster, OutputAndErrorsAndTheStopOfAllNodes)
{
    CTestTypes types;
    CGraphMaster master;
    int width = -1;
    int height = -1;
    EXPECT_EQ(master.GetOutput(&width, &height), nullptr);
    // Both sizes start at -1 to show that GetOutput writes 0 when it has no picture to return.
    EXPECT_EQ(width, 0);
    SetMain(master, 120, 60);
    master.RunFullNow(nullptr);
    EXPECT_NE(master.GetOutput(&width, &height), nullptr);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 60);
    EXPECT_EQ(master.FindNode(2)->m_preview.GetWidth(), 50);
    EXPECT_EQ(master.CountErrors(), 0);

    const int failing = master.AddNode(kFail, 0, 0, nullptr);
    master.Connect(1, failing, 1);
    const int longNode = master.AddNode(kLong, 0, 0, nullptr);
    // Reaches the nodes directly, even though no run is going on.
    master.StopAll();
    EXPECT_TRUE(NodeAs<CLongNode>(master, longNode)->aborted);
    // A stop request with no worker does not end the next in-thread run.
    SetMain(master, 120, 60);
    // Takes the unlinked long node out of the run, so the one error counted below is the failing
    // node's.
    master.FindNode(longNode)->m_notProcessed = 1;
    master.RunFullNow(nullptr);
    EXPECT_TRUE(master.FindNode(2)->m_outputValid);
    EXPECT_EQ(master.CountErrors(), 1);
}

TEST(GraphMaster, PublishedValuesReachTheirNodes)
{
    CTestTypes types;
    CGraphMaster master;
    const int target = master.AddNode(kCopy, 0, 0, nullptr);
    CGraphNode* node = master.FindNode(target);
    node->AddParameter(u"Amount", 0, 0, 10, kParamSlider, 0);
    node->AddParameter(u"Go", 0, 0, 2, kParamButton, 0);

    // A published entry repeats a parameter and adds where it belongs: the node id and the index
    // of the parameter in that node, as the last two numbers.
    CGraphParameter published;
    published.AddEntry(u"Amount", 7, 0, 10, kParamSlider, 0, target, 0);
    published.AddEntry(u"Go", 0, 0, 2, kParamButton, 0, target, 1);
    // Its node 99 doesn't exist; applying this entry must do nothing.
    published.AddEntry(u"Gone", 1, 0, 1, kParamSlider, 0, 99, 0);
    master.ApplyPublishedEntry(published, 0);
    EXPECT_EQ(node->GetParamValue(0), 7);
    master.ApplyPublishedEntry(published, 2);
    // The press leaves no value behind: the button reads 0 afterwards, in the node and in the
    // published list.
    EXPECT_EQ(master.PressPublishedButton(published, 1, 2, nullptr), 0);
    EXPECT_EQ(node->GetParamValue(1), 0);
    EXPECT_EQ(published.GetValue(1), 0);

    // Only nodes named by an entry are marked, so the main image stays at 0, and the entry for
    // node 99 is passed over.
    master.MarkPublishedNodes(published);
    EXPECT_EQ(node->m_hasPublished, 1);
    EXPECT_EQ(master.FindNode(1)->m_hasPublished, 0);
}

// Checks both directions of a control link. Called with the knob's id, PropagateControl moves the
// target's parameter; called with the target's id, it brings the knob up to date.
TEST(GraphMaster, AControlDrivesItsTargetAndFollowsIt)
{
    CTestTypes types;
    CGraphMaster master;
    const int target = master.AddNode(kCopy, 0, 0, nullptr);
    CGraphNode* node = master.FindNode(target);
    node->AddParameter(u"Radius", 0, 0, 200, kParamSlider, 0);
    const int knobId = master.AddNode(kCopy, 0, 0, nullptr);
    CGraphNode* knob = master.FindNode(knobId);
    knob->SetControlFlag();
    // Parameter 1 is the "Value" slider, added after the selector below, so the order of the two
    // AddParameter calls matters.
    knob->SetValueParamIndex(1);
    knob->AddParameter(u"No Link|Radius", 0, 0, 1, kParamSelector, 0);
    knob->AddParameter(u"Value", 0, 0, 100, kParamSlider, 0);
    const int pin = master.AddNode(8, 0, 0, nullptr);
    // The link from the target to the knob goes through a pin, so both directions have to see past
    // it.
    master.Connect(target, pin, 1);
    master.Connect(pin, knobId, 1);

    knob->SetValue(0.25);
    EXPECT_EQ(master.PropagateControl(knobId), 1);
    // The knob holds a fraction of the target's range: 0.25 of 0 to 200 is 50.
    EXPECT_DOUBLE_EQ(node->GetParamValue(0), 50);

    node->SetParamValue(0, 150);
    EXPECT_EQ(master.PropagateControl(target), 1);
    // The way back divides by the same range, 150 / 200 = 0.75, while the knob's value parameter
    // shows the target's own 150.
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
    EXPECT_DOUBLE_EQ(knob->GetParamValue(1), 150);
    // An id without a node gives 0 instead of 1.
    EXPECT_EQ(master.PropagateControl(99), 0);
}

}  // namespace graph_master_test
