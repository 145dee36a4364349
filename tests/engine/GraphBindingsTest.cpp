/*
 * Checks how published entries and control nodes reach the node parameter they are bound to. A
 * published entry names its target by node id and parameter index, while a control node picks it
 * through a selector parameter of its own. Target records the callbacks it receives, so the tests
 * can check which one was called and with what, besides reading the parameters afterwards.
 */
#include "engine/GraphBindings.h"
#include "engine/GraphParamKinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace graph_bindings_test {

using namespace torvane;

class Target : public CGraphNode {
public:
    int OnButton(int index, int value) override
    {
        calls.push_back({1, index, value, nullptr});
        return 1;
    }
    int OnButtonNotify(int index, int value, CWnd* wnd) override
    {
        calls.push_back({2, index, value, wnd});
        return 1;
    }
    int OnParamChanged(int index) override
    {
        changed.push_back(index);
        return 0;
    }
    // The field which tells the callbacks apart: 1 for OnButton, 2 for OnButtonNotify. OnButton
    // receives no window, so its wnd is recorded as null.
    struct Call {
        int which, index, value;
        CWnd* wnd;
    };
    std::vector<Call> calls;
    std::vector<int> changed;
};


TEST(GraphBindings, PublishedEntryCarriesValueTextOrExtraByKind)
{
    Target node;
    node.m_id = 5;
    node.AddParameter(u"Amount", 0, 0, 10, kParamSlider, 0);
    node.AddParameter(u"old text", 0, 0, 0, kParamEdit, 0);
    node.AddParameter(u"Pad", 0, 0, 10, kParamTwoValueSlider, 0);

    // The last two arguments of AddEntry are the bound node's id and its parameter index. Applying
    // an entry returns that index, or -1 when the id is another node's, the id is 0, or there is
    // no such entry, as with 9 below.
    CGraphParameter published;
    published.AddEntry(u"published label", 25, 0, 100, kParamSlider, 0, 5, 0);
    published.AddEntry(u"new text", 0, 0, 0, kParamEdit, 0, 5, 1);
    published.AddEntry(u"Pad", 4, 0, 10, kParamTwoValueSlider, 6, 5, 2);
    published.AddEntry(u"elsewhere", 1, 0, 1, kParamSlider, 0, 9, 0);
    published.AddEntry(u"unbound", 1, 0, 1, kParamSlider, 0, 0, 0);

    EXPECT_EQ(ApplyPublishedEntry(published, 0, node), 0);
    EXPECT_EQ(node.GetParamValue(0), 10); // clamped to the node's range
    // A slider entry carries its value only: the published label does not replace the node's own
    // text.
    EXPECT_EQ(node.GetParamText(0), CString(u"Amount"));
    EXPECT_EQ(ApplyPublishedEntry(published, 1, node), 1);
    EXPECT_EQ(node.GetParamText(1), CString(u"new text"));
    EXPECT_EQ(ApplyPublishedEntry(published, 2, node), 2);
    EXPECT_EQ(node.GetParamValue(2), 4);
    EXPECT_EQ(node.GetParamExtra(2), 6);
    EXPECT_EQ(ApplyPublishedEntry(published, 3, node), -1);
    EXPECT_EQ(ApplyPublishedEntry(published, 4, node), -1);
    EXPECT_EQ(ApplyPublishedEntry(published, 9, node), -1);
}

TEST(GraphBindings, PublishedButtonPress)
{
    Target node;
    node.m_id = 3;
    node.AddParameter(u"Edit|Clear", 0, 0, 2, kParamButton, 0);
    node.AddParameter(u"Amount", 0, 0, 10, kParamSlider, 0);
    CGraphParameter published;
    published.AddEntry(u"Edit|Clear", 2, 0, 2, kParamButton, 0, 3, 0);
    // Published as a button but bound to a slider: the kind of the node's own parameter decides,
    // so the press is refused.
    published.AddEntry(u"Amount", 2, 0, 2, kParamButton, 0, 3, 1);

    // Not a real window: the pointer is only recorded and compared, and must never be
    // dereferenced.
    CWnd* const window = reinterpret_cast<CWnd*>(0x1000);
    EXPECT_EQ(PressPublishedButton(published, 0, node, window), 1);
    ASSERT_EQ(node.calls.size(), 1u);
    EXPECT_EQ(node.calls[0].which, 1);
    EXPECT_EQ(node.calls[0].value, 2);
    EXPECT_EQ(PressPublishedButton(published, 1, node, nullptr), 0); // bound parameter is no button

    node.SetTypeId(78); // the Mask node hears of its parameter 0 with the window
    // Set to 1 first, so that the 0 expected below shows that the press reset it.
    node.SetParamValue(0, 1);
    EXPECT_EQ(PressPublishedButton(published, 0, node, window), 1);
    ASSERT_EQ(node.calls.size(), 2u);
    EXPECT_EQ(node.calls[1].which, 2);
    EXPECT_EQ(node.calls[1].wnd, window);
    EXPECT_EQ(node.GetParamValue(0), 0);
}

TEST(GraphBindings, ControlsDriveAndFollowTheirTarget)
{
    EXPECT_TRUE(IsBindableKind(kParamLogSlider, 0));
    EXPECT_FALSE(IsBindableKind(kParamOnOff, 0));
    EXPECT_TRUE(IsBindableKind(kParamSectionSwitch, 1));
    EXPECT_FALSE(IsBindableKind(kParamSlider, 1));

    Target target;
    target.AddParameter(u"Mono", 0, 0, 1, kParamOnOff, 0);
    target.AddParameter(u"Steps", 4, 2, 12, kParamInteger, 0);

    CGraphNode knob;
    knob.SetControlFlag();
    knob.SetValueParamIndex(2);
    knob.m_syncParam = 3;
    // The selector lists the target's parameter names, and its value 1 picks the second, "Steps".
    // Parameter 2 holds the knob's value and parameter 3 its group link.
    knob.AddParameter(target.GetParamNames(), 1, 0, 1, kParamSelector, 0);
    knob.AddParameter(u"label", 0, 0, 0, kParamLabel, 0);
    knob.AddParameter(u"Value", 0, 0, 1, kParamSlider, 0);
    knob.AddParameter(u"No Linked Group |Link with Group A ", 1, 0, 4, kParamDropDown, 0);
    EXPECT_EQ(GetControlBoundIndex(knob), 1);
    EXPECT_EQ(GetControlGroupLink(knob), 1);

    // Steps is 4 in the range 2 to 12, so the knob stands at (4 - 2) / 10 = 0.2. Its value
    // parameter takes over the range and the whole-number stepping.
    FollowBoundParameter(knob, target);
    EXPECT_DOUBLE_EQ(knob.GetValue(), 0.2);
    EXPECT_EQ(knob.GetParams().IsIntegerValued(2), 1);
    double min = 0, max = 0;
    knob.GetParams().GetRange(2, &min, &max);
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 12);
    EXPECT_EQ(knob.GetParamValue(2), 4);

    // Half of the range 2 to 12 is 2 + 0.5 × 10 = 7, and the target hears of the change once.
    knob.SetValue(0.5);
    DriveBoundParameter(knob, target);
    EXPECT_EQ(target.GetParamValue(1), 7);
    ASSERT_EQ(target.changed.size(), 1u);
    EXPECT_EQ(target.changed[0], 1);

    TakeGroupLinkValue(knob, 1.0);
    EXPECT_EQ(knob.GetValue(), 1);
    EXPECT_EQ(knob.GetParamValue(2), 12);
    // With -1 the knob has no link parameter, so the link reads 0 although parameter 3 still holds
    // 1.
    knob.m_syncParam = -1;
    EXPECT_EQ(GetControlGroupLink(knob), 0);
}

}  // namespace graph_bindings_test
