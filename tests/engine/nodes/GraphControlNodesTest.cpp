// Knobs, slider and switches: their catalogue identity, the dial and bar
// arithmetic, the texts their faces show, and the values they carry to and
// from the parameter they are bound to, alone and in linked groups.

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/GraphPin.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/ControlMaths.h"
#include "engine/nodes/GraphRotary.h"
#include "engine/nodes/GraphSlider.h"
#include "engine/nodes/GraphSwitch.h"

#include <gtest/gtest.h>

#include <vector>

namespace graph_control_nodes_test {

using namespace torvane;

// A node with one parameter of each kind the controls care about.
class CTargetNode : public CGraphNode {
public:
    // The values must follow the order of the AddParameter calls below, because the tests use them
    // as parameter indexes: kAmount is 2 since Amount is the third one added.
    enum { kLabel, kMono, kAmount, kSteps, kColour, kInvert };
    CTargetNode()
    {
        AddParameter(u"Title", 0, 0, 1, kParamLabel, 0);
        AddParameter(u"Mono", 0, 0, 1, kParamOnOff, 0);
        // 50 in -100..100 lies at (50 + 100) / 200 = 0.75, the fraction a knob has to show once it
        // is bound here.
        AddParameter(u"Amount", 50, -100, 100, kParamSlider, 0);
        // 4 in 2..12 gives the fraction (4 - 2) / 10 = 0.2. The integer kind also makes a bound
        // control show whole numbers and take a step of 1.
        AddParameter(u"Steps", 4, 2, 12, kParamInteger, 0);
        AddParameter(u"Tint", 0, 0, 16777215, kParamColor, 0);
        AddParameter(u"Invert", 1, 0, 1, kParamSectionSwitch, 0);
        m_numOutputs = 1;
    }
    int OnParamChanged(int index) override
    {
        // Indexes are kept in the order of arrival, so changed.back() names the parameter that was
        // notified last.
        changed.push_back(index);
        return 0;
    }
    std::vector<int> changed;
};

// The type number whose maker the fixture swaps. While the fixture lives, adding a node of this
// type to the graph builds a CTargetNode.
constexpr int kTargetType = 3;

// The graph with the target class in place of type 3 for the test's length.
class ControlGraph : public ::testing::Test {
protected:
    // ReplaceNodeMaker hands back the maker it displaced. It is kept in m_saved and put back by
    // the destructor, otherwise tests that run later in the same process would still get
    // CTargetNode for type 3.
    ControlGraph() : m_saved(ReplaceNodeMaker(kTargetType, &MakeNode<CTargetNode>)) {}
    ~ControlGraph() override { ReplaceNodeMaker(kTargetType, m_saved); }

    CTargetNode* AddTarget() { return Add<CTargetNode>(kTargetType); }
    // Node must be the class that the maker of this type builds, or a base of it. With any other
    // class the dynamic_cast gives null, and the tests use the result without checking it.
    template <class Node>
    Node* Add(int type)
    {
        return dynamic_cast<Node*>(master.FindNode(master.AddNode(type, 100, 100, nullptr)));
    }
    // The panel changes parameter index of node.
    void PanelSets(CGraphNode* node, int index, double value)
    {
        // The value is stored before the master is told, since the notification carries just the
        // node and the index. Tests that call SetParamValue alone store a value without this
        // notification.
        node->SetParamValue(index, value);
        master.OnNodeParamChanged(node, index);
    }

    CGraphMaster master;
    NodeMaker m_saved;
};


TEST(ControlNodes, CatalogueIdentity)
{
    // valueParam and groupLink are parameter indexes, and -1 stands for a node without a group
    // link. Switch Bypass is the one row with control 0, which matters when it is linked: it keeps
    // its link without binding to a parameter.
    const struct {
        int type;
        const char16_t* name;
        int width, height, params, valueParam, groupLink, control;
        COLORREF fill;
    } cases[] = {
        {6, u"Knob", 90, 108, 6, 2, 5, 1, 0x404040},
        {19, u"Knob (log)", 90, 108, 4, 2, -1, 1, 0x404055},
        {24, u"Slider", 150, 40, 8, 2, 7, 1, 0x303030},
        {25, u"Switch", 80, 40, 5, 2, -1, 1, 0x303030},
        {51, u"Switch Bypass", 80, 40, 8, 0, 7, 0, 0x303030},
    };
    for (const auto& c : cases) {
        const NodeTypeEntry* row = FindNodeType(c.type);
        ASSERT_TRUE(row && row->make) << c.type;
        // The maker returns a node that the caller owns, so the unique_ptr frees it at the end of
        // the row.
        std::unique_ptr<CGraphNode> node(row->make());
        EXPECT_EQ(node->m_name, CString(c.name));
        EXPECT_EQ(node->m_width, c.width);
        EXPECT_EQ(node->m_height, c.height);
        EXPECT_EQ(node->GetParamCount(), c.params) << c.type;
        EXPECT_EQ(node->m_valueParam, c.valueParam) << c.type;
        EXPECT_EQ(node->m_syncParam, c.groupLink) << c.type;
        EXPECT_EQ(node->IsControl(), c.control) << c.type;
        EXPECT_TRUE(node->IsUtility());
        EXPECT_EQ(node->m_color, c.fill);
        EXPECT_EQ(node->m_color2, 0x828282u);
        EXPECT_EQ(node->m_keywords, CString(u"binding"));
        EXPECT_EQ(node->GetNumInputs(), 1);
        EXPECT_EQ(node->m_numOutputs, 0);
    }
    CGraphRotary knob;
    EXPECT_EQ(knob.GetParamText(3).Right(7), CString(u"above. ")); // the trailing blank is kept
    // A knob has no picture to work on, so Process succeeds even without an input bitmap.
    EXPECT_EQ(knob.Process(nullptr), 1);
}

TEST(ControlNodes, DialWheelAndBarArithmetic)
{
    // A 90-wide face at (0, 0): straight down is the dead gap, left is a
    // quarter turn past its start.
    const struct {
        // The angle runs clockwise from straight down and is held in 20..340 degrees, and the dial
        // is (angle - 20) / 320. For (90, 45) the angle is 270 degrees, so the dial is 250 / 320.
        int x, y;
        double dial;
    } dials[] = {
        {44, 90, 0.0},          // just left of straight down: held at 20 degrees
        {0, 45, 70.0 / 320.0},  // 9 o'clock: 90 degrees
        {45, 0, 160.0 / 320.0}, // 12 o'clock: half a turn
        {90, 45, 250.0 / 320.0},
        {46, 90, 1.0},          // just right of straight down: held at 340
    };
    for (const auto& d : dials)
        EXPECT_NEAR(DialFromPointer(d.x, d.y, 0, 0, 90), d.dial, 1e-9) << d.x << "," << d.y;
    // The first argument is the present position, the second the wanted one. Going from 0.9 to 0.1
    // would leap over the gap at the bottom, so the present position is returned; 0.5 to 0.95 is a
    // move of 0.45 and goes through.
    EXPECT_EQ(RefuseGapJump(0.9, 0.1), 0.9);
    EXPECT_EQ(RefuseGapJump(0.1, 0.95), 0.1);
    EXPECT_EQ(RefuseGapJump(0.5, 0.95), 0.95);
    // A negative wheel delta raises the value and a positive one lowers it, by a twentieth of the
    // travel for one notch of 120.
    EXPECT_EQ(WheelStep(-120), 0.05);
    EXPECT_EQ(WheelStep(120), -0.05);
    EXPECT_EQ(WheelStep(0), 0);
    // The bar leaves 4 pixels free at both ends, so a width of 150 has 142 usable pixels: x = 75
    // gives (75 - 4) / 142. Positions past the end are limited to 1.
    EXPECT_EQ(SliderFraction(4, 0, 150), 0);
    EXPECT_EQ(SliderFraction(75, 0, 150), 71.0 / 142.0);
    EXPECT_EQ(SliderFraction(500, 0, 150), 1);
}

TEST(ControlNodes, FaceTexts)
{
    // Whole numbers are cut, not rounded: half of 0..255 is 127.5 and shows 127. The log knob
    // picks its decimals by the value itself, so the same range 0..100 shows 9.09 and 50.0. In the
    // tags 0.5 still counts as Off. A switch caption loses its trailing blanks first and then one
    // colon, which is why "Mono: :" keeps a colon and a blank.
    const struct {
        CString text, expected;
    } cases[] = {
        // Whole numbers once the top reaches 100, or for integer steps.
        {KnobValueText(-100, 100, false, 0.5), u"0"},
        {KnobValueText(-10, 10, false, 0.5), u"0.00"},
        {KnobValueText(-10, 10, true, 0.75), u"5"},
        {KnobValueText(0, 255, false, 0.5), u"127"},
        {LogKnobValueText(0, 100, 1.0 / 11), u"9.09"},
        {LogKnobValueText(0, 100, 0.5), u"50.0"},
        {LogKnobValueText(0, 1000, 0.5), u"500"},
        {SliderValueText(0, 1, false, 0.5), u"0.500"},
        {SliderValueText(0, 10, false, 0.25), u"2.50"},
        {SliderValueText(0, 10, true, 0.25), u"2"},
        {BoundParamTag(u"(On/Off) Mono", 1), u" Mono (On)"},
        {BoundParamTag(u"(On/Off) Mono", 0.5), u" Mono (Off)"},
        {BoundParamTag(u"Amount", 1), u"Amount"},
        {SwitchCaption(u"(On/Off) Mono:  "), u" Mono"},
        {SwitchCaption(u"(On/Off) Mono: :"), u" Mono: "},
        {GroupLinkLetter(2), u"B"},
        {GroupLinkLetter(5), u""},
        {BypassGroupTag(3), u"B3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.expected.ToUtf8() << " got " << c.text.ToUtf8();
    EXPECT_EQ(GroupLinkColour(4, 0x202020), 0x355B29u);
    // Link value 0 means no group, so the colour passed in comes back unchanged.
    EXPECT_EQ(GroupLinkColour(0, 0x202020), 0x202020u);
    EXPECT_EQ(BypassGroupColour(2, 0), 0x5B3B86u);
}

// Linking a control to input 1 makes it list the source's parameters in its selector, choose one
// that suits it and is not taken yet, and copy that parameter's value and range.
TEST_F(ControlGraph, LinkingBindsTheFirstFreeParameterAndTakesItsValue)
{
    CTargetNode* target = AddTarget();
    auto* knob = Add<CGraphRotary>(6);
    master.Connect(target->m_id, knob->m_id, 1);
    // The list keeps one entry for each parameter, including those a knob cannot use, so that the
    // selected position equals the parameter's index. The label gets a star and the two switch
    // kinds get the "(On/Off) " prefix, which the captions later strip.
    EXPECT_EQ(knob->GetParamText(0),
              CString(u"*Label|(On/Off) Mono|Amount|Steps|Tint|(On/Off) Invert"));
    EXPECT_EQ(knob->GetParamKind(0), kParamSelector);
    EXPECT_EQ(knob->GetParamValue(0), 2); // Amount: labels and switches are not for knobs
    // (50 + 100) / 200: the control holds a fraction of the range, while its parameter 2 holds the
    // value in the target's own units.
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
    EXPECT_EQ(knob->GetParamValue(2), 50);
    EXPECT_EQ(knob->GetTagText(), CString(u"Amount"));

    // A second knob takes the next free one; a switch the first on/off.
    auto* second = Add<CGraphRotary>(6);
    master.Connect(target->m_id, second->m_id, 1);
    // Amount is taken by the first knob, so the search goes on to Steps at index 3.
    EXPECT_EQ(second->GetParamValue(0), 3);
    EXPECT_EQ(second->GetValueText(), CString(u"4"));
    auto* toggle = Add<CGraphSwitch>(25);
    master.Connect(target->m_id, toggle->m_id, 1);
    // The switch passes over the label at index 0 and takes Mono, the first parameter of an on/off
    // kind.
    EXPECT_EQ(toggle->GetParamValue(0), 1);
    EXPECT_EQ(toggle->GetCaption(), CString(u" Mono"));

    // Nothing left to bind: the link is undone.
    auto* label = Add<CGraphRotary>(6);
    CTargetNode* bare = AddTarget();
    // Without parameters the binding search finds nothing, so the input must go back to id 0
    // rather than stay linked to a node it cannot drive.
    bare->GetParams().RemoveAll();
    master.Connect(bare->m_id, label->m_id, 1);
    EXPECT_EQ(label->GetInputId(1), 0);
}

// Values travel both ways through the master: a change on the knob reaches the bound parameter and
// notifies its node, and a change on the target moves the knob.
TEST_F(ControlGraph, KnobDrivesItsParameterAndFollowsIt)
{
    CTargetNode* target = AddTarget();
    auto* knob = Add<CGraphRotary>(6);
    master.Connect(target->m_id, knob->m_id, 1);
    // The panel moves the knob's value to the middle of -100..100.
    PanelSets(knob, CGraphRotary::kValueParam, 0);
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.5);
    EXPECT_EQ(target->GetParamValue(CTargetNode::kAmount), 0);
    EXPECT_EQ(target->changed.back(), CTargetNode::kAmount);
    EXPECT_EQ(knob->GetValueText(), CString(u"0"));

    // The bound parameter changes: the knob follows.
    PanelSets(target, CTargetNode::kAmount, -50);
    // (-50 + 100) / 200 = 0.25, and the knob's own value parameter takes over the -50 as well.
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.25);
    EXPECT_EQ(knob->GetParamValue(2), -50);

    // Another selection takes over that parameter's value, range and step.
    PanelSets(knob, 0, CTargetNode::kSteps);
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.2);
    double min = 0, max = 0;
    knob->GetParams().GetRange(2, &min, &max);
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 12);
    // The step of 1 comes with the integer kind of Steps.
    EXPECT_EQ(knob->GetParamExtra(2), 1);
}

TEST_F(ControlGraph, LogKnobHalfTurnIsATenthOfTheRange)
{
    CTargetNode* target = AddTarget();
    // Amount is redefined as 0..100 before the link is made, because the knob takes over the range
    // when it binds.
    target->SetParameter(CTargetNode::kAmount, u"Radius", 0, 0, 100, kParamSlider);
    auto* knob = Add<CGraphRotaryLog>(19);
    master.Connect(target->m_id, knob->m_id, 1);
    ASSERT_EQ(knob->GetParamValue(0), CTargetNode::kAmount);
    knob->m_dragging = 0;
    // The wheel turns the dial half-way from its start.
    knob->SetLogValue(0.5);
    // The dial position and the value are two different scales here. Half-way on the dial gives
    // 1/11 of the range, which equals (10 - 1) / (100 - 1), so low values get more of the turn.
    EXPECT_NEAR(knob->GetValue(), 1.0 / 11, 1e-12);
    // SetLogValue was called on the knob directly and no panel change has told the master, so the
    // test itself asks for the value to be carried to the target.
    master.PropagateControl(knob->m_id);
    EXPECT_NEAR(target->GetParamValue(CTargetNode::kAmount), 100.0 / 11, 1e-9);
    EXPECT_EQ(knob->GetValueText(), CString(u"9.09"));
    // The wheel step of 0.05 applies to the dial position, not to the value: 0.5 becomes 0.55. The
    // wide tolerance allows for small deviations of the dial.
    EXPECT_EQ(knob->OnMouseWheel(CPoint(0, 0), 0, -120), 1);
    EXPECT_NEAR(knob->GetDialPosition(), 0.55, 0.005);
}

// A group shares the fraction, not the value in units, and it may mix knobs and sliders. The moved
// value then goes on to the parameter that the other member is bound to.
TEST_F(ControlGraph, GroupLettersMoveKnobsTogether)
{
    CTargetNode* first = AddTarget();
    CTargetNode* second = AddTarget();
    auto* a1 = Add<CGraphRotary>(6);
    auto* a2 = Add<CGraphSlider>(24);
    auto* alone = Add<CGraphRotary>(6);
    master.Connect(first->m_id, a1->m_id, 1);
    master.Connect(second->m_id, a2->m_id, 1);
    // The slider already holds Amount of the same target, so this knob binds to Steps. That makes
    // Steps the parameter to watch for unwanted changes.
    master.Connect(second->m_id, alone->m_id, 1);
    // The letters are stored without a notification, so the panel change below is the first one
    // the group has to pass on.
    a1->SetParamValue(CGraphRotary::kGroupLinkParam, 1);
    a2->SetParamValue(CGraphSlider::kGroupLinkParam, 1);
    const double aloneBefore = alone->GetValue();

    PanelSets(a1, 2, 100); // the top of -100..100
    // 100 is the top of the first knob's range, so the fraction 1 reaches the slider, and from
    // there 100 reaches Amount of the second target.
    EXPECT_EQ(a2->GetValue(), 1);
    EXPECT_EQ(a2->GetParamValue(2), 100);
    EXPECT_EQ(second->GetParamValue(CTargetNode::kAmount), 100);
    EXPECT_EQ(alone->GetValue(), aloneBefore);
    // Still the initial 4: a control without a letter stays outside the group, even when it shares
    // its target with a member.
    EXPECT_EQ(second->GetParamValue(CTargetNode::kSteps), 4);
}

TEST_F(ControlGraph, KnobAndSliderMouse)
{
    auto* knob = Add<CGraphRotary>(6);
    // With the node at the origin, pointer positions equal positions on its face.
    knob->m_x = 0;
    knob->m_y = 0;
    EXPECT_EQ(knob->OnLButtonDown(CPoint(45, 10), 0), 0); // on the caption
    // The press on the caption was refused, so no drag is under way and the move is not handled.
    EXPECT_EQ(knob->OnMouseMove(CPoint(45, 10), 0), 0);
    knob->SetValue(0.5);
    ASSERT_EQ(knob->OnLButtonDown(CPoint(45, 50), 0), 1);
    EXPECT_EQ(knob->OnMouseMove(CPoint(0, 45), 0), 1); // 9 o'clock
    EXPECT_NEAR(knob->GetValue(), 70.0 / 320.0, 1e-12);
    // An unbound knob has the range 0..100, so its value parameter is 100 times the fraction.
    EXPECT_NEAR(knob->GetParamValue(2), 100 * 70.0 / 320.0, 1e-9);
    knob->OnMouseMove(CPoint(44, 90), 0); // into the gap from the left: the start
    EXPECT_EQ(knob->GetValue(), 0);
    // This point would be the dial's end, 1. Coming from 0 that is a leap over the gap, so the
    // knob stays at its start instead of jumping to full.
    knob->OnMouseMove(CPoint(46, 90), 0); // across the gap: refused
    EXPECT_EQ(knob->GetValue(), 0);
    EXPECT_EQ(knob->OnLButtonUp(CPoint(0, 0), 0), 1);
    // The first release ended the drag, so a second one finds nothing to end and returns 0.
    EXPECT_EQ(knob->OnLButtonUp(CPoint(0, 0), 0), 0);

    auto* slider = Add<CGraphSlider>(24);
    slider->m_x = 100;
    slider->m_y = 0;
    EXPECT_EQ(slider->OnLButtonDown(CPoint(150, 10), 0), 0);
    // x = 175 lies 75 pixels into a slider that begins at 100, which gives (75 - 4) / 142, exactly
    // half. The y of 30 is on the bar; 10 above was on the caption.
    ASSERT_EQ(slider->OnLButtonDown(CPoint(175, 30), 0), 1);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 71.0 / 142.0);
    // The drag goes on outside the node, and the position is limited to the right end of the bar.
    slider->OnMouseMove(CPoint(400, 30), 0);
    EXPECT_EQ(slider->GetValue(), 1);
    EXPECT_EQ(slider->GetParamValue(2), 100);
    // A delta of 0 is reported as not handled, so the value stays at 1 for the step down to 0.95
    // that follows.
    EXPECT_EQ(slider->OnMouseWheel(CPoint(0, 0), 0, 0), 0);
    EXPECT_EQ(slider->OnMouseWheel(CPoint(0, 0), 0, 120), 1);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 0.95);
    slider->SetParamValue(CGraphSlider::kHueParam, 1);
    // With the hue parameter on, the slider shows no number at all.
    EXPECT_EQ(slider->GetValueText(), CString());
    slider->ResetParams();
    EXPECT_EQ(slider->GetParamValue(2), 0);
}

TEST_F(ControlGraph, SwitchClickWheelAndBinding)
{
    CTargetNode* target = AddTarget();
    auto* toggle = Add<CGraphSwitch>(25);
    // The upper part of the face is the caption and refuses the press at y = 10; the lower part at
    // y = 30 accepts it.
    toggle->m_x = toggle->m_y = 0;
    // The base default 0.5 shows as off; a click turns it to 0.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(toggle->OnLButtonDown(CPoint(40, 10), 0), 0);
    ASSERT_EQ(toggle->OnLButtonDown(CPoint(40, 30), 0), 1);
    EXPECT_EQ(toggle->GetValue(), 0);
    // While the button is held the switch claims the mouse moves, although they do not change its
    // value.
    EXPECT_EQ(toggle->OnMouseMove(CPoint(0, 0), 0), 1);
    toggle->OnLButtonUp(CPoint(0, 0), 0);
    // The direction of the wheel sets the state: a negative delta turns the switch on, and a delta
    // of 0 is not handled.
    EXPECT_EQ(toggle->OnMouseWheel(CPoint(0, 0), 0, -120), 1);
    EXPECT_EQ(toggle->GetValue(), 1);
    EXPECT_EQ(toggle->OnMouseWheel(CPoint(0, 0), 0, 0), 0);

    master.Connect(target->m_id, toggle->m_id, 1);
    // The switch was on before the link, so the 0 shows that binding takes the target's value
    // rather than writing its own.
    EXPECT_EQ(toggle->GetValue(), 0); // Mono is off
    PanelSets(toggle, CGraphSwitch::kValueParam, 1);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(target->GetParamValue(CTargetNode::kMono), 1);
    // A text in the caption parameter takes the place of the bound parameter's name.
    toggle->GetParams().SetText(CGraphSwitch::kCaptionParam, u"Black & white");
    EXPECT_EQ(toggle->GetCaption(), CString(u"Black & white"));
    toggle->Draw(nullptr, 0, 0, 0, 1);
    // Drawing must leave the node's own name as it was, whatever caption the face showed.
    EXPECT_EQ(toggle->m_name, CString(u"Switch"));
    toggle->ResetParams();
    EXPECT_EQ(toggle->GetParamValue(CGraphSwitch::kColourParam), 16776960);
}

// A click flips the switch's state, copies it to the other switches with the same bypass group
// number, and sets m_bypass on the nodes they are linked to.
TEST_F(ControlGraph, SwitchBypassGroupsAndTargets)
{
    CTargetNode* first = AddTarget();
    CTargetNode* second = AddTarget();
    CTargetNode* third = AddTarget();
    auto* b2a = Add<CGraphSwitchBypass>(51);
    auto* b2b = Add<CGraphSwitchBypass>(51);
    auto* b3 = Add<CGraphSwitchBypass>(51);
    master.Connect(first->m_id, b2a->m_id, 1);
    master.Connect(second->m_id, b2b->m_id, 1);
    master.Connect(third->m_id, b3->m_id, 1);
    EXPECT_EQ(b2a->GetInputId(1), first->m_id); // not a control: linked as it is
    b2a->SetParamValue(CGraphSwitchBypass::kBypassGroupParam, 2);
    b2b->SetParamValue(CGraphSwitchBypass::kBypassGroupParam, 2);
    b3->SetParamValue(CGraphSwitchBypass::kBypassGroupParam, 3);

    b2a->m_x = b2a->m_y = 0;
    ASSERT_EQ(b2a->OnLButtonDown(CPoint(40, 30), 0), 1);
    EXPECT_EQ(b2a->GetParamValue(CGraphSwitchBypass::kStateParam), 1);
    EXPECT_EQ(first->m_bypass, 1);
    // b2b was not clicked: it takes the state through group 2 and passes it on to its own target.
    // b3 in group 3 keeps state 0.
    EXPECT_EQ(b2b->GetParamValue(CGraphSwitchBypass::kStateParam), 1);
    EXPECT_EQ(second->m_bypass, 1);
    EXPECT_EQ(b3->GetParamValue(CGraphSwitchBypass::kStateParam), 0);
    EXPECT_EQ(third->m_bypass, 0);
    EXPECT_TRUE(b2a->IsShownOn());
    b2a->SetParamValue(CGraphSwitchBypass::kInvertParam, 1);
    // Invert turns round what the face shows for the same state.
    EXPECT_FALSE(b2a->IsShownOn());

    // The whole group 7, the switch in it included, but never the switch itself.
    for (CGraphNode* node : std::initializer_list<CGraphNode*>{second, third, b3})
        node->m_groupId = 7;
    // Cleared by hand, so that the 1 expected below can come from nothing but the whole-group
    // switching.
    second->m_bypass = 0;
    b3->SetParamValue(CGraphSwitchBypass::kWholeGroupParam, 1);
    b3->SetParamValue(CGraphSwitchBypass::kStateParam, 1);
    // Set beforehand to show that the switch clears its own bypass, although it belongs to group 7
    // itself.
    b3->m_bypass = 1;
    b3->OnParamChanged(CGraphSwitchBypass::kStateParam);
    EXPECT_EQ(third->m_bypass, 1);
    EXPECT_EQ(second->m_bypass, 1);
    EXPECT_EQ(b3->m_bypass, 0);

    // Linked to a bridge pin, the pin is switched, not what lies behind it.
    auto* pin = Add<CGraphNode>(CGraphPin::kTypeId);
    pin->m_numOutputs = 1;
    CTargetNode* behind = AddTarget();
    master.Connect(behind->m_id, pin->m_id, 1);
    auto* viaPin = Add<CGraphSwitchBypass>(51);
    master.Connect(pin->m_id, viaPin->m_id, 1);
    viaPin->SetParamValue(CGraphSwitchBypass::kStateParam, 1);
    // Process also applies the state to the link, so the pin is bypassed here without a click or a
    // parameter notification.
    EXPECT_EQ(viaPin->Process(nullptr), 1);
    EXPECT_EQ(pin->m_bypass, 1);
    EXPECT_EQ(behind->m_bypass, 0);

    // Unlinked or linked to a node that is gone: nothing.
    CGraphSwitchBypass loose;
    loose.SetParamValue(CGraphSwitchBypass::kStateParam, 1);
    loose.ApplyBypassAndGroup();
}

}  // namespace graph_control_nodes_test
