// Recall Parameters: the bank text by kind, recall without clamping, the
// button marks, escaped texts, and the grey copy it makes of its input.

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphRecall.h"

#include <gtest/gtest.h>

#include <clocale>

namespace graph_recall_test {

using namespace torvane;

// Checks a node that saves another node's parameters as one line of text per bank and writes them
// back on demand. The fixture links a node with one parameter of each tested kind to input 1 of
// the recall node, and the tests press the store and recall buttons through OnButton. Store fills
// the recall node's own text parameters 8 to 13, one for each of the six banks, and recall reads
// them back into the linked node. Some tests write a bank text by hand to show how it is parsed.
// The last test uses a recall node without a graph.
class CBankedNode : public CGraphNode {
public:
    // These values are used as parameter indices, so they must keep the order of the AddParameter
    // calls below.
    enum { kAmount, kOn, kTint, kPath, kLabel, kPad };
    CBankedNode()
    {
        // Four decimals on purpose: a bank keeps three, so 12.3456 is stored as 12.346 and the
        // rounding shows after a recall.
        AddParameter(u"Amount", 12.3456, 0, 100, kParamSlider, 0);
        AddParameter(u"On", 1, 0, 1, kParamOnOff, 0);
        AddParameter(u"Tint", 65280, 0, 16777215, kParamColor, 0);
        AddParameter(u"/pictures/a b.png", 0, 0, 1, kParamFile, 0);
        // A label has nothing to save: the bank text goes straight from the path's token to the
        // pad's.
        AddParameter(u"Title", 0, 0, 1, kParamLabel, 0);
        // A pad carries two numbers, the value 0.25 and the extra 0.75, and both must survive in
        // one token.
        AddParameter(u"Centre", 0.25, 0, 1, kParamPadA, 0.75);
        m_numOutputs = 1;
    }
};

constexpr int kBankedType = 3;

class RecallGraph : public ::testing::Test {
protected:
    // The maker is swapped in the initializer, before the body adds a node of that type; the old
    // maker is kept for the destructor, because the registration outlives the test.
    RecallGraph() : m_saved(ReplaceNodeMaker(kBankedType, &MakeNode<CBankedNode>))
    {
        node = dynamic_cast<CBankedNode*>(master.FindNode(master.AddNode(kBankedType, 100, 100, nullptr)));
        recall = dynamic_cast<CGraphRecall*>(master.FindNode(master.AddNode(CGraphRecall::kTypeId, 0, 0, nullptr)));
        master.Connect(node->m_id, recall->m_id, 1);
    }
    ~RecallGraph() override { ReplaceNodeMaker(kBankedType, m_saved); }

    NodeMaker m_saved;
    CGraphMaster master;
    CBankedNode* node = nullptr;
    CGraphRecall* recall = nullptr;
};


TEST_F(RecallGraph, BankOneHoldsATokenPerKindAndComesBack)
{
    ASSERT_EQ(recall->GetInputId(1), node->m_id);
    // The second argument counts the buttons of a row from 1. Row 1 holds banks 1 to 3 and row 2
    // banks 4 to 6, so this press fills bank 1, which is parameter 8.
    EXPECT_EQ(recall->OnButton(CGraphRecall::kStoreRow1, 1), 1);
    EXPECT_EQ(recall->GetParamText(8), CString(u"##D12.346##C1##I65280##S/pictures/a b.png##P0.25|0.75"));
    EXPECT_EQ(recall->GetParamText(CGraphRecall::kStoreRow1), CString(u"1*|2|3"));
    EXPECT_EQ(recall->GetParamText(CGraphRecall::kRecallRow1), CString(u"1~|2|3"));

    // Every stored value is changed first, so that a recall that misses one is noticed.
    node->SetParamValue(CBankedNode::kAmount, 80);
    node->SetParamValue(CBankedNode::kOn, 0);
    node->SetParamValue(CBankedNode::kTint, 255);
    node->GetParams().SetText(CBankedNode::kPath, u"/elsewhere.png");
    node->SetParamValue(CBankedNode::kPad, 0.5);
    node->GetParams().SetExtra(CBankedNode::kPad, 0.5);
    recall->OnButton(CGraphRecall::kRecallRow1, 1);
    // The value comes from the text, so it is the rounded 12.346 and not the original 12.3456.
    EXPECT_EQ(node->GetParamValue(CBankedNode::kAmount), 12.346);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kOn), 1);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kTint), 65280);
    EXPECT_EQ(node->GetParamText(CBankedNode::kPath), CString(u"/pictures/a b.png"));
    EXPECT_EQ(node->GetParamValue(CBankedNode::kPad), 0.25);
    EXPECT_EQ(node->GetParamExtra(CBankedNode::kPad), 0.75);
}

TEST_F(RecallGraph, RecallIsNotClampedAndEmptyBanksChangeNothing)
{
    node->SetParamValue(CBankedNode::kAmount, 90);
    recall->OnButton(CGraphRecall::kStoreRow2, 3); // bank 6
    // The range shrinks after the store, so the banked 90 now lies outside 0 to 50 and a clamping
    // recall would give 50.
    node->GetParams().SetRange(CBankedNode::kAmount, 0, 50);
    node->SetParamValue(CBankedNode::kAmount, 10);
    recall->OnButton(CGraphRecall::kRecallRow2, 3);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kAmount), 90);

    node->SetParamValue(CBankedNode::kAmount, 10);
    recall->OnButton(CGraphRecall::kRecallRow1, 2); // "Dummy 2": no token
    EXPECT_EQ(node->GetParamValue(CBankedNode::kAmount), 10);
    EXPECT_EQ(recall->GetParamText(9), CString(u"Dummy 2"));
}

TEST_F(RecallGraph, MarksAreAddedOnceAndHidingKeepsThem)
{
    recall->OnButton(CGraphRecall::kStoreRow2, 2); // bank 5
    // A second store to the same bank must leave "5*", not "5**".
    recall->OnButton(CGraphRecall::kStoreRow2, 2);
    EXPECT_EQ(recall->GetParamText(CGraphRecall::kStoreRow2), CString(u"4|5*|6"));
    EXPECT_EQ(recall->GetParamText(CGraphRecall::kRecallRow2), CString(u"4|5~|6"));

    recall->SetParamValue(CGraphRecall::kHideStoreParam, 1);
    EXPECT_EQ(recall->OnParamChanged(CGraphRecall::kHideStoreParam), 0);
    // Hiding only changes the kind of the two store rows to a space. Their texts stay, which is
    // why the marks are back when the rows are shown again.
    EXPECT_EQ(recall->GetParamKind(1), kParamSpace);
    EXPECT_EQ(recall->GetParamKind(2), kParamSpace);
    recall->SetParamValue(CGraphRecall::kHideStoreParam, 0);
    recall->OnParamChanged(CGraphRecall::kHideStoreParam);
    EXPECT_EQ(recall->GetParamKind(2), kParamButton);
    EXPECT_EQ(recall->GetParamText(CGraphRecall::kStoreRow2), CString(u"4|5*|6"));

    // Unlinked: nothing is stored, the marks still show.
    recall->SetInputId(0, 1);
    // Input id 0 leaves the bank's text as it was, while the unknown id further down overwrites it
    // with an empty one.
    recall->OnButton(CGraphRecall::kStoreRow1, 3);
    EXPECT_EQ(recall->GetParamText(10), CString(u"Dummy 3"));
    EXPECT_EQ(recall->GetParamText(CGraphRecall::kStoreRow1), CString(u"1|2|3*"));
    // A linked id that names no node empties the bank.
    recall->SetInputId(4242, 1);
    recall->OnButton(CGraphRecall::kStoreRow1, 3);
    EXPECT_EQ(recall->GetParamText(10), CString());
}

TEST_F(RecallGraph, TextsWithHashesCannotSplitTheBank)
{
    node->GetParams().SetText(CBankedNode::kPath, u"#1 ## 100%");
    recall->OnButton(CGraphRecall::kStoreRow1, 2);
    // A text with "#" or "%" gets the tag E and is escaped, "#" as %23 and "%" as %25. Unescaped,
    // its "##" would read as the start of a new token.
    EXPECT_EQ(recall->GetParamText(9), CString(u"##D12.346##C1##I65280##E%231 %23%23 100%25##P0.25|0.75"));
    node->GetParams().SetText(CBankedNode::kPath, u"x");
    node->SetParamValue(CBankedNode::kPad, 1);
    recall->OnButton(CGraphRecall::kRecallRow1, 2);
    EXPECT_EQ(node->GetParamText(CBankedNode::kPath), CString(u"#1 ## 100%"));
    EXPECT_EQ(node->GetParamValue(CBankedNode::kPad), 0.25);

    // A bank written before reads as it always did: "%23" in a plain text stays.
    recall->GetParams().SetText(10, u"##D1.5##C0##I7##Sa%23b");
    recall->OnButton(CGraphRecall::kRecallRow1, 3);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kAmount), 1.5);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kOn), 0);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kTint), 7);
    EXPECT_EQ(node->GetParamText(CBankedNode::kPath), CString(u"a%23b"));
    // The pad had no token left: it keeps its value.
    EXPECT_EQ(node->GetParamValue(CBankedNode::kPad), 0.25);
}

TEST_F(RecallGraph, TokensOfAnotherKindAreSkippedInOrder)
{
    // A bank whose first token is no slider's: the slider keeps its value,
    // the next parameter takes the next token only when its tag matches.
    recall->GetParams().SetText(8, u"##Sx##C0##I99");
    // By the time the on/off parameter has its turn, "##Sx" is out of the way, so "##C0" still
    // reaches it and "##I99" reaches the colour.
    recall->OnButton(CGraphRecall::kRecallRow1, 1);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kAmount), 12.3456);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kOn), 0);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kTint), 99);

    CString rest = u"junk##Dabc##I1";
    CString tag, value;
    // NextToken drops what stands before the first "##", splits off tag and value, and shortens
    // rest to start at the following token.
    CGraphRecall::NextToken(rest, &tag, &value);
    EXPECT_EQ(tag, CString(u"##D"));
    EXPECT_EQ(value, CString(u"abc"));
    EXPECT_EQ(rest, CString(u"##I1"));
    rest = u"no tokens";
    CGraphRecall::NextToken(rest, &tag, &value);
    // An empty tag tells the caller that no token is left; rest is then untouched.
    EXPECT_TRUE(tag.IsEmpty());
    EXPECT_EQ(rest, CString(u"no tokens"));
}

TEST_F(RecallGraph, NumbersIgnoreTheUserLocale)
{
    // German writes a decimal comma, so number formatting that followed the locale would store
    // "12,346". Null means the locale is not installed and the current one stays in force.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    recall->OnButton(CGraphRecall::kStoreRow1, 1);
    EXPECT_EQ(recall->GetParamText(8).Left(11), CString(u"##D12.346##"));
    node->SetParamValue(CBankedNode::kAmount, 1);
    recall->OnButton(CGraphRecall::kRecallRow1, 1);
    EXPECT_EQ(node->GetParamValue(CBankedNode::kAmount), 12.346);
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
    if (!german)
        GTEST_LOG_(INFO) << "no German locale here: the classic form was checked alone";
}

TEST(GraphRecall, GreyCopyAndBox)
{
    CGraphRecall recall;
    EXPECT_EQ(recall.GetParamCount(), 14);
    EXPECT_EQ(recall.GetParamText(13), CString(u"Dummy 6"));
    EXPECT_EQ(recall.GetParamKind(13), kParamPlaceholder);
    CQuickBitmap in;
    in.Create(3, 1);
    const BYTE pixels[] = {10, 20, 30, 40, 255, 255, 254, 7, 0, 0, 2, 9};
    std::copy(std::begin(pixels), std::end(pixels), in.GetBits());
    ASSERT_EQ(recall.Process(&in), 1);
    // Grey is the plain mean of the three colour bytes, rounded down: (10 + 20 + 30) / 3 = 20, 764
    // / 3 = 254, 2 / 3 = 0. The fourth byte of each pixel passes through.
    const BYTE grey[] = {20, 20, 20, 40, 254, 254, 254, 7, 0, 0, 0, 9};
    EXPECT_TRUE(std::equal(std::begin(grey), std::end(grey), recall.GetOutput()->GetBits()));
    EXPECT_EQ(recall.Process(nullptr), 0);
    EXPECT_EQ(recall.m_status, CString(u"Serious Error"));

    // A double click switches between the widths 140 and 70.
    EXPECT_EQ(recall.OnDoubleClick(CPoint(0, 0), 0), 0);
    EXPECT_EQ(recall.m_width, 140);
    EXPECT_EQ(recall.m_height, 100);
    recall.OnDoubleClick(CPoint(0, 0), 0);
    EXPECT_EQ(recall.m_width, 70);
    recall.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(recall.m_name, CString(u"Recall Parameters"));
}

}  // namespace graph_recall_test
