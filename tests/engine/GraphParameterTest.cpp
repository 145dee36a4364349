/*
 * Checks the parameter list of a node: which groups each kind belongs to, how values and texts are
 * stored, and how entries travel to a panel and back. Kinds drive most of the behaviour, so the
 * tests vary the kind number and keep the rest simple. FakeParamPanel plays the interface:
 * FillControl writes the list into it, a test edits its slots as a user would, and
 * UpdateFromControl reads them back. The last test shares one list between two threads, since
 * texts and values may be written while they are being read.
 */
#include "engine/FakeParamPanel.h"
#include "engine/GraphParamKinds.h"
#include "engine/GraphParameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace graph_parameter_test {

using namespace torvane;

// The last two arguments of AddEntry are 0 throughout, since no test here needs them.
void Add(CGraphParameter& list, const char16_t* text, double value, double min, double max, int kind,
         double extra = 0)
{
    list.AddEntry(text, value, min, max, kind, extra, 0, 0);
}


TEST(GraphParamKinds, GroupsAsTable)
{
    struct Row {
        int kind;
        bool onOff, text, extraTravels, integerValued, knob, toggle;
    };
    // Each kind may belong to several groups: 1 is on/off, integer valued and bindable to a
    // switch, while 10 belongs to none. Kind 151 is kind 1 moved up by 150, and while hidden it
    // loses all of these memberships.
    const Row rows[] = {
        {0, false, false, false, false, true, false},   {1, true, false, false, true, false, true},
        {2, false, false, false, true, false, false},   {3, false, false, false, true, false, false},
        {4, false, false, false, true, true, false},    {5, false, true, false, false, false, false},
        {6, true, false, false, true, false, true},     {7, false, true, false, false, false, false},
        {8, false, false, false, true, false, false},   {9, false, true, false, true, false, false},
        {10, false, false, false, false, false, false}, {11, false, false, false, false, true, false},
        {12, false, false, false, true, false, false},  {13, false, false, true, false, true, false},
        {14, false, false, true, false, true, false},   {15, false, false, true, false, false, false},
        {16, false, false, false, true, true, false},   {17, false, true, false, false, false, false},
        {18, true, false, false, true, false, true},    {19, false, false, false, false, false, false},
        {20, false, false, true, false, false, false},  {21, false, false, true, false, false, false},
        {23, false, true, false, false, false, false},  {100, false, false, false, false, false, false},
        {151, false, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        // Puts the kind number into each failure message; otherwise the loop would not show which
        // row failed.
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(ParamKindIs(row.kind, kKindOnOff), row.onOff);
        EXPECT_EQ(ParamKindIs(row.kind, kKindText), row.text);
        EXPECT_EQ(ParamKindIs(row.kind, kKindExtraTravels), row.extraTravels);
        EXPECT_EQ(ParamKindIs(row.kind, kKindIntegerValued), row.integerValued);
        EXPECT_EQ(ParamKindIs(row.kind, kKindKnobBindable), row.knob);
        EXPECT_EQ(ParamKindIs(row.kind, kKindSwitchBindable), row.toggle);
    }
    // 24 and 25 are the two sides of the upper limit of the ordinary kinds; 100 is accepted beyond
    // it, but 150 is not.
    EXPECT_TRUE(IsKnownParamKind(24));
    EXPECT_TRUE(IsKnownParamKind(100));
    EXPECT_FALSE(IsKnownParamKind(25));
    EXPECT_FALSE(IsKnownParamKind(150));
}

TEST(GraphParameter, IntegerValuedKindZeroOnlyWithExtraOne)
{
    CGraphParameter list;
    // For kind 0 the extra value doubles as the integer flag and must be exactly 1; 2.0 does not
    // count. Kind 16 is integer valued by itself, so clearing the flag on it has no effect.
    Add(list, u"a", 0, 0, 1, 0, 1.0);
    Add(list, u"b", 0, 0, 1, 0, 0.0);
    Add(list, u"c", 0, 0, 1, 0, 2.0);
    Add(list, u"d", 0, 0, 1, 16);
    EXPECT_EQ(list.IsIntegerValued(0), 1);
    EXPECT_EQ(list.IsIntegerValued(1), 0);
    EXPECT_EQ(list.IsIntegerValued(2), 0);
    EXPECT_EQ(list.IsIntegerValued(3), 1);
    list.SetIntegerFlag(1, 1);
    EXPECT_EQ(list.IsIntegerValued(1), 1);
    list.SetIntegerFlag(3, 0); // not kind 0: stays
    EXPECT_EQ(list.IsIntegerValued(3), 1);
}

TEST(GraphParameter, ListItems)
{
    struct Case {
        const char16_t* text;
        int n;
        const char16_t* item;
    };
    const Case cases[] = {
        {u"Linear|Radial|Square|Cone", 0, u"Linear"},
        {u"Linear|Radial|Square|Cone", 3, u"Cone"},
        {u"Linear|Radial|Square|Cone", 4, u""},
        {u"Linear|Radial|Square|Cone", -1, u""},
        {u"Alone", 0, u"Alone"},
        {u"Alone", 1, u""},
        {u"a|", 1, u""},
        // An empty item ends the list: the rest, bar included, is one item.
        {u"a||b|c", 1, u"|b|c"},
        {u"a||b|c", 2, u""},
        {u"|x|y", 0, u"|x|y"},
        {u"|x|y", 1, u""},
        {u"", 0, u""},
    };
    CGraphParameter list;
    for (const Case& c : cases) {
        // The list is emptied for each case, so the text under test is always entry 0.
        list.RemoveAll();
        Add(list, c.text, 0, 0, 3, 3);
        EXPECT_EQ(list.GetListItem(0, c.n), CString(c.item)) << CString(c.text).ToUtf8() << " " << c.n;
    }
    EXPECT_EQ(list.GetListItem(5, 0), CString());
}

TEST(GraphParameter, NamesOfABindingSelector)
{
    CGraphParameter list;
    Add(list, u"Heading", 0, 0, 0, 2);
    Add(list, u"Amount", 5, 0, 10, 0);
    Add(list, u"Mono", 0, 0, 1, 1);
    Add(list, u"A|B", 0, 0, 1, 3);
    Add(list, u"some text", 0, 0, 0, 7);
    Add(list, u"more", 0, 0, 0, 17);
    Add(list, u"info", 0, 0, 0, 10);
    Add(list, u"<file>", 0, 0, 1, 5);
    Add(list, u"tex.png", 0, 0, 1, 23);
    Add(list, u"Rest", 0, 0, 1, 6);
    Add(list, u"X|Y", 0, 0, 1, 8);
    Add(list, u"Section", 0, 0, 1, 18);
    // Here each entry gives exactly one name, so a position in the selector matches the entry's
    // index. Lists such as A|B are replaced by the word Selector, as their own bars would add
    // items and shift the later ones. Names with a star stand for entries shown by type and not by
    // text.
    EXPECT_EQ(list.GetNames(), CString(u"*Label|Amount|(On/Off) Mono|Selector|*EditBox|*EditBox|*Text|*File|*File|"
                                       u"(On/Off) Rest|Selector|(On/Off) Section"));
    CGraphParameter empty;
    EXPECT_EQ(empty.GetNames(), CString());
}

TEST(GraphParameter, ValuesAreClampedNaNGivesMin)
{
    CGraphParameter list;
    Add(list, u"v", 5, 2, 8, 0);
    // NaN falls back to the entry's own minimum, 2 here, and not to 0.
    list.SetValue(0, std::nan(""));
    EXPECT_EQ(list.GetValue(0), 2);
    list.SetValue(0, 100);
    EXPECT_EQ(list.GetValue(0), 8);
    // The fraction is clamped as well: 1.5 counts as 1 and gives the maximum 8, and 0.5 gives 2 +
    // 0.5 × 6 = 5.
    list.SetValue01(0, 1.5);
    EXPECT_EQ(list.GetValue(0), 8);
    list.SetValue01(0, 0.5);
    EXPECT_EQ(list.GetValue(0), 5);
    EXPECT_DOUBLE_EQ(list.GetValue01(0), 0.5);
    list.SetValue01(0, std::nan(""));
    EXPECT_EQ(list.GetValue(0), 2);
}

TEST(GraphParameter, NeutralValuesOutsideTheList)
{
    CGraphParameter list;
    // With equal ends the width of the range is 0, so turning the value into a fraction must avoid
    // the division.
    Add(list, u"flat", 3, 3, 3, 0);
    EXPECT_EQ(list.GetEntry(1), nullptr);
    EXPECT_EQ(list.GetLabel(-1), CString(u"Nop"));
    EXPECT_EQ(list.GetValue(1), 0);
    EXPECT_EQ(list.GetExtra(1), 0);
    EXPECT_EQ(list.GetKind(1), -1);
    EXPECT_EQ(list.GetBoundNode(1), 0);
    EXPECT_EQ(list.IsOn(1), 0);
    EXPECT_EQ(list.ShowEntry(1, 0), -1);
    EXPECT_EQ(list.GetValue01(0), 0); // max equals min
    // The -7 shows that GetRange leaves its outputs untouched for an index outside the list. A
    // caller has to initialise them.
    double min = -7, max = -7;
    list.GetRange(1, &min, &max);
    EXPECT_EQ(min, -7);
    list.GetRange(0, &min, &max);
    EXPECT_EQ(min, 3);
    // The flat range 3 to 3 is reported as 3 to 4, so a control always gets some width to work
    // with.
    EXPECT_EQ(max, 4); // never an empty range
    // Writing outside the list neither fails nor adds an entry.
    list.SetValue(5, 1);
    list.SetText(5, u"x");
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(GraphParameter, ShowEntryMovesByOneHundredFifty)
{
    CGraphParameter list;
    Add(list, u"label", 0, 0, 0, 152);
    // Hiding adds 150 to the kind and showing takes it away, so 152 becomes 2. Repeating a call
    // must not shift the kind again, or the original would be lost.
    EXPECT_EQ(list.ShowEntry(0, 1), 2);
    EXPECT_EQ(list.ShowEntry(0, 1), 2);
    EXPECT_EQ(list.ShowEntry(0, 0), 152);
    EXPECT_EQ(list.ShowEntry(0, 0), 152);
}

TEST(GraphParameter, CopyCompareAndCopyValues)
{
    CGraphParameter a;
    Add(a, u"slider", 3, 0, 10, 0);
    Add(a, u"two", 1, 0, 10, 15, 7);
    Add(a, u"text a", 0, 0, 0, 7);
    Add(a, u"log", 2, 0, 10, 14, 0.25);
    a.MarkPublished(0);

    CGraphParameter b;
    b.CopyFrom(a);
    ASSERT_EQ(b.GetCount(), 4);
    // Published marks belong to the list they were set on and are not copied; Equals ignores the
    // difference.
    EXPECT_EQ(b.IsPublished(0), 0);
    EXPECT_EQ(b.Equals(a, -1), 1);

    b.SetValue(1, 9);
    EXPECT_EQ(b.Equals(a, -1), 0);
    // The second argument of Equals is an index to leave out, and -1 leaves out none. Entry 1 is
    // the only one changed, so skipping it makes the lists equal again.
    EXPECT_EQ(b.Equals(a, 1), 1);

    CGraphParameter c;
    Add(c, u"slider", 0, 0, 10, 0);
    Add(c, u"two", 0, 0, 10, 15, 0);
    Add(c, u"text c", 0, 0, 0, 7);
    Add(c, u"was log", 0, 0, 10, 0, 0); // another kind: left alone
    // What is copied depends on the kind: the value for the slider, the extra value too for kind
    // 15, and the text for kind 7. Entry 3 is kind 14 in one list and 0 in the other, so it keeps
    // its value and label.
    c.CopyValuesFrom(a);
    EXPECT_EQ(c.GetValue(0), 3);
    EXPECT_EQ(c.GetExtra(1), 7);
    EXPECT_EQ(c.GetLabel(2), CString(u"text a"));
    EXPECT_EQ(c.GetValue(3), 0);
    EXPECT_EQ(c.GetLabel(3), CString(u"was log"));

    a.CopyFrom(a); // itself: unchanged, no deadlock
    EXPECT_EQ(a.GetCount(), 4);
}

TEST(GraphParameter, FillAndUpdateThroughThePanel)
{
    CGraphParameter list;
    Add(list, u"Amount", 4, 0, 10, 0);
    Add(list, u"Go|Stop", 2, 0, 2, 12);
    Add(list, u"caption", 0, 0, 0, 7);
    Add(list, u"Pad", 1, 0, 10, 15, 3);
    Add(list, u"hidden", 5, 0, 10, 100);
    // The mark is expected to reach the panel slot along with the value.
    list.MarkPublished(0);

    FakeParamPanel panel;
    list.FillControl(&panel);
    EXPECT_EQ(panel.GetCount(), 5);
    EXPECT_EQ(panel.At(0).mark, 1);
    EXPECT_EQ(panel.At(0).value, 4);
    EXPECT_EQ(panel.At(1).value, 0); // a button is never filled pressed
    // Filling also clears the pending press in the list itself, which held 2 before.
    EXPECT_EQ(list.GetValue(1), 0);
    EXPECT_EQ(panel.At(2).label, CString(u"caption"));

    panel.At(0).value = 7;
    panel.At(1).value = 2; // the user presses the second button
    // The text is longer than the list accepts, so reading it back must cut it to kMaxTextLength.
    panel.At(2).label = CString(u'x', 600);
    panel.At(3).value = 6;
    panel.At(3).extra = 8;
    panel.At(4).value = 9;
    list.UpdateFromControl(&panel);
    EXPECT_EQ(list.GetValue(0), 7);
    EXPECT_EQ(list.GetValue(1), 2);
    // The press moves from the panel to the list. Clearing the slot keeps the next update from
    // reading it a second time.
    EXPECT_EQ(panel.At(1).value, 0); // released on the panel
    EXPECT_EQ(list.GetLabel(2).GetLength(), CGraphParameter::kMaxTextLength);
    EXPECT_EQ(list.GetValue(3), 6);
    EXPECT_EQ(list.GetExtra(3), 8);
    EXPECT_EQ(list.GetValue(4), 5); // placeholders are never read back
}

TEST(GraphParameter, FillShowsUpToLastShownAndNeverPastTheSlots)
{
    CGraphParameter twelve;
    for (int i = 0; i < 12; ++i)
        Add(twelve, u"p", i, 0, 20, 0);
    // The index is inclusive: last shown 9 means entries 0 to 9, so ten slots are defined and slot
    // 10 stays untouched.
    twelve.SetLastShown(9);
    FakeParamPanel panel;
    twelve.FillControl(&panel);
    EXPECT_EQ(panel.GetCount(), 10);
    EXPECT_EQ(panel.DefinedCount(), 10);
    EXPECT_FALSE(panel.At(10).defined);

    CGraphParameter many;
    // More entries than the panel has slots. Filling has to stop at the last slot, and the count
    // given to the panel ends one below the number of slots.
    for (int i = 0; i < 35; ++i)
        Add(many, u"p", i, 0, 40, 0);
    FakeParamPanel big;
    many.FillControl(&big);
    EXPECT_EQ(big.m_badMarks, 0);
    EXPECT_EQ(big.DefinedCount(), IParamPanel::kSlots);
    EXPECT_EQ(big.GetCount(), IParamPanel::kSlots - 1);
}

TEST(GraphParameter, ButtonPressIsTakenOnce)
{
    CGraphParameter list;
    Add(list, u"Reset", 2.7, 1, 3, 12);
    Add(list, u"Amount", 2, 0, 3, 0);
    // The press is returned unrounded, 2.7, and the value is then set to 0 past the usual clamp,
    // which would have stopped at the minimum 1. A second take finds 0. Entry 1 is not a button,
    // so its 2 is neither returned nor cleared.
    EXPECT_EQ(list.TakeButtonPress(0), 2.7);
    EXPECT_EQ(list.GetValue(0), 0); // 0 even below min
    EXPECT_EQ(list.TakeButtonPress(0), 0);
    EXPECT_EQ(list.TakeButtonPress(1), 0);
    EXPECT_EQ(list.GetValue(1), 2);
}

// A node's worker writes texts and values while the interface thread reads
// them; run once by hand under ThreadSanitizer as well.
TEST(GraphParameter, TextWrittenWhileAnotherThreadReads)
{
    CGraphParameter list;
    Add(list, u"start", 0, 0, 1000, 7);
    // Texts of 5 and 300 characters alternate, so a read that mixed two states of the string has a
    // good chance of showing up as a wrong beginning.
    const CString shortText(u"short");
    const CString longText(u'L', 300);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            list.SetText(0, i % 2 ? shortText : longText);
            list.SetValue(0, i % 1000);
            // Appending leaves the first characters alone, which is why the reader compares only
            // the first five and not the whole text.
            list.AppendText(0, u"!");
        }
        stop = true;
    });
    int seen = 0;
    while (!stop) {
        const CString text = list.GetLabel(0);
        ASSERT_TRUE(text == u"start" || text.Left(5) == u"short" || text.Left(5) == CString(u'L', 5));
        const double value = list.GetValue(0);
        // The writer stays within 0 to 999 and the range allows 1000, so anything outside means a
        // damaged read.
        ASSERT_TRUE(value >= 0 && value <= 1000);
        ++seen;
    }
    // The thread uses list and stop by reference, so it has to finish before they go out of scope.
    writer.join();
    // Guards against an empty pass: if the writer finished before the first read, the loop would
    // have checked nothing.
    EXPECT_GT(seen, 0);
}

}  // namespace graph_parameter_test
