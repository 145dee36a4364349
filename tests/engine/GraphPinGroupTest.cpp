/*
 * Checks what CGraphPin and CGraphGroup hold right after construction, where their connection
 * points lie and how a group's label is coloured. No graph is run: the objects live on the stack
 * and their public members are read straight back, so a changed caption, index or colour has to be
 * changed here too. Group parameters are read one by one and also through FakeParamPanel, whose
 * count shows how many entries FillControl passes on.
 */
#include "engine/FakeParamPanel.h"
#include "engine/GraphGroup.h"
#include "engine/GraphParamKinds.h"
#include "engine/GraphPin.h"

#include <gtest/gtest.h>

namespace graph_pin_group_test {

using namespace torvane;

TEST(GraphPin, ConstructedAsABridge)
{
    CGraphPin pin;
    EXPECT_EQ(pin.m_name, CString(u"Bridge Pin"));
    EXPECT_EQ(pin.m_icon, CString(u"pin"));
    EXPECT_EQ(pin.m_width, 40);
    EXPECT_EQ(pin.m_height, 15);
    EXPECT_EQ(pin.m_color, 0x404040u);
    EXPECT_EQ(pin.m_category, 1);
    EXPECT_EQ(pin.IsUtility(), 1);
    EXPECT_EQ(pin.m_isPin, 1);
    EXPECT_EQ(pin.GetNumInputs(), 1);
    EXPECT_EQ(pin.m_numOutputs, 1);
    ASSERT_EQ(pin.GetParamCount(), 5);
    struct Row {
        const char16_t* text;
        int kind;
        double value, max, extra;
    };
    // In the colour rows value and extra hold the same number, and max is 16777215, which is
    // 0xFFFFFF.
    const Row rows[] = {
        {u"Pin", kParamEdit, 0, 0, 0},
        {u"Pin Color", kParamColor, 0x404040, 16777215, 0x404040},
        {u"Text Color", kParamColor, 0x010101, 16777215, 0x010101},
        {u"Min. Text Color", kParamColor, 0xBEBEBE, 16777215, 0xBEBEBE},
        {u"Bridge Pin can be used to put input and output connectors into Groups so they can become fully "
         u"autonomous.",
         kParamInfoText, 0, 4, 0},
    };
    for (int i = 0; i < 5; ++i) {
        CGraphParamItem entry;
        ASSERT_TRUE(pin.GetParams().GetEntryCopy(i, &entry));
        EXPECT_EQ(entry.text, CString(rows[i].text));
        EXPECT_EQ(entry.kind, rows[i].kind);
        EXPECT_EQ(entry.value, rows[i].value);
        EXPECT_EQ(entry.min, 0);
        EXPECT_EQ(entry.max, rows[i].max);
        EXPECT_EQ(entry.extra, rows[i].extra);
    }
}

TEST(GraphPin, PassesThroughAndPlacesItsPins)
{
    CGraphPin pin;
    CQuickBitmap in;
    in.Create(3, 3);
    EXPECT_EQ(pin.Process(&in), 1);
    EXPECT_EQ(pin.Process(nullptr), 1);
    EXPECT_FALSE(pin.GetOutput()->IsValid()); // the output is left alone

    EXPECT_EQ(pin.GetInputPinPos(1).x, 1);
    EXPECT_EQ(pin.GetInputPinPos(1).y, 7);
    EXPECT_EQ(pin.GetOutputPinPos().x, 39);
    EXPECT_EQ(pin.GetOutputPinPos().y, 7);
    pin.m_collapsed = 1; // never the collapsed positions
    EXPECT_EQ(pin.GetOutputPinPos().x, 39);
    EXPECT_EQ(pin.GetInputPinPos(1).x, 1);

    pin.SetNumInputs(2);
    // With two inputs the height is cut in three: 15 / 3 = 5, so pin 2 lies at 2 * 5 + 4 = 14.
    EXPECT_EQ(pin.GetInputPinPos(2).y, 2 * (15 / 3) + 4);
    // Without inputs no pin 1 exists, and its x becomes 0 instead of 1.
    pin.SetNumInputs(0);
    EXPECT_EQ(pin.GetInputPinPos(1).x, 0);
}

TEST(GraphGroup, ParametersAndShownEntries)
{
    CGraphGroup group;
    ASSERT_EQ(group.m_params.GetCount(), 12);
    // An index, not a count: last shown 9 means ten entries in the panel, and 11 means twelve.
    EXPECT_EQ(group.m_params.GetLastShown(), 9);
    EXPECT_EQ(group.m_params.GetLabel(5),
              CString(u"Solid Color|Metal Faceplate|Scratched Metal|Blueprint|Wooden Box|Hazard|Soft Grunge|"
                      u"Perforated Metal|Custom (Load Face Plate)"));
    EXPECT_EQ(group.m_params.GetListItem(5, 8), CString(u"Custom (Load Face Plate)"));
    EXPECT_EQ(group.m_params.GetKind(2), kParamSectionSwitch);
    EXPECT_EQ(group.m_params.GetExtra(2), 9);
    EXPECT_EQ(group.m_params.GetValue(8), 4603445);
    EXPECT_EQ(group.m_params.GetListItem(11, 1), CString(u"Alpha Channel"));
    // 0x463E35 is 4603445, the value of entry 8, so list and body colour start out alike.
    EXPECT_EQ(group.m_bodyColor, 0x463E35u);

    FakeParamPanel panel;
    group.m_params.FillControl(&panel);
    EXPECT_EQ(panel.GetCount(), 10);
    EXPECT_EQ(panel.DefinedCount(), 10);

    group.ShowMaskEntries(); // not a mask group
    EXPECT_EQ(group.m_params.GetLastShown(), 9);
    group.m_isMask = 1;
    group.ShowMaskEntries();
    EXPECT_EQ(group.m_params.GetLastShown(), 11);
    FakeParamPanel all;
    group.m_params.FillControl(&all);
    EXPECT_EQ(all.GetCount(), 12);

    group.SetName(u"Sky");
    EXPECT_EQ(group.GetName(), CString(u"Sky"));
    EXPECT_EQ(group.m_params.GetLabel(0), CString(u"Sky"));
    EXPECT_EQ(group.m_params.GetKind(0), kParamEdit);
}

TEST(GraphGroup, LabelColourAndSocket)
{
    struct Case {
        int id, selected;
        int red, green, blue;
    };
    // Ids 1, 15, 0 and -4 share one colour, and a selected label is 51 higher in each channel, as
    // in 110 + 51 = 161. Id 2 takes 800 thousandths of its colour, with 500 added to round: 0xFF
    // gives 204500 / 1000 = 204.
    const Case cases[] = {
        {1, 0, 110, 134, 182}, {1, 1, 161, 185, 233}, {15, 0, 110, 134, 182},
        {0, 0, 110, 134, 182}, {-4, 1, 161, 185, 233},
        {2, 0, (800 * 0xFF + 500) / 1000, (800 * 0xDB + 500) / 1000, (800 * 0x75 + 500) / 1000},
    };
    for (const Case& c : cases) {
        CGraphGroup group;
        group.SetId(c.id);
        const COLORREF colour = group.GetLabelColor(c.selected);
        EXPECT_EQ(GetRValue(colour), c.red) << c.id;
        EXPECT_EQ(GetGValue(colour), c.green) << c.id;
        EXPECT_EQ(GetBValue(colour), c.blue) << c.id;
    }

    CGraphGroup group;
    group.m_outerRect = RECT{-11, 5, 20, 40};
    // The socket sits at the middle of the bottom edge: the width is 20 + 11 = 31, half of it 15,
    // so x is 4.
    EXPECT_EQ(group.GetSocketPoint().x, -11 + 31 / 2);
    EXPECT_EQ(group.GetSocketPoint().y, 40);
}

}  // namespace graph_pin_group_test
