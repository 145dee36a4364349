// The appearance panel filled from objects, written back and applied to
// several objects, page by page, in a shown window.

#include "library/UniversalPropDlg.h"
#include "library/UniversalPropDlgPages.h"

#include "controls/ControlHost.h"
#include "platform/testsupport/DesktopLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace universal_prop_dlg_test {

using Prepare = std::function<void(CDrawObject&)>;

// Runs one dialog in a real host window. Tests put an object on a page with Show, change rows
// through the panel and then call WriteValues or ApplyToObject, which is when the object itself is
// changed.
class PropPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assertions stop the test here if no window can be made, since the dialog needs the
        // host as its parent.
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(dialog.Create(host.Wnd()));
        dialog.MoveWindow(0, 0, 220, 400);
    }
    // Shows a fresh object, set up by the case, on the page.
    CDrawObject& Show(int page, const Prepare& setup)
    {
        // Objects are held by pointer, so their addresses stay the same when the vector grows. The
        // dialog and the references returned earlier depend on that.
        objects.push_back(std::make_unique<CDrawObject>());
        // A case may pass nullptr for the setup; the empty function tests false and the object
        // keeps its default values.
        if (setup)
            setup(*objects.back());
        dialog.SetObject(objects.back().get(), page);
        return *objects.back();
    }
    double Row(int row) { return dialog.Panel().GetValue(row); }

    // Declared before the dialog, so the dialog is destroyed while its parent window still exists.
    ControlHost host;
    CUniversalPropDlg dialog{nullptr};
    std::vector<std::unique_ptr<CDrawObject>> objects;
};

TEST_F(PropPanel, FillingShowsEachPagesSettings)
{
    // One object setting and the row value that must show for it. For list rows the value is the
    // index of the chosen entry.
    struct Case {
        const char* what;
        int page;
        Prepare setup;
        int row;
        double value;
        const char16_t* entry;  // the list entry at value, when checked
    };
    // The row value often differs from the stored one. A PathProgress of 375 shows as 37.5, and an
    // unknown transparency name takes entry 5 under its own name. An effect that belongs to the
    // other page shows as that page's last choice, <LENSES> at 10 or <SHADOWS> at 12. Uneven edges
    // of 40 show as 0 while the flag is off.
    const Case cases[] = {
        {"custom transparency name", 1, [](CDrawObject& o) { o.TranspType = u"wood-mask.tmb"; }, 1, 5, u"wood-mask.tmb"},
        {"Flat.tmb", 1, [](CDrawObject& o) { o.TranspType = u"Flat.tmb"; }, 1, 0, u"Flat Transparency"},
        {"known transparency", 1, [](CDrawObject& o) { o.TranspType = u"Radial.tmb"; }, 1, 3, nullptr},
        {"known gradient", 4, [](CDrawObject& o) { o.sTextureName = u"Burst Gradient.tmb"; }, 1, 3, nullptr},
        {"no texture", 4, [](CDrawObject& o) { o.sTextureName = u"No Texture.bmp"; }, 1, 0, nullptr},
        {"completion in tenths", 5, [](CDrawObject& o) { o.PathProgress = 375; }, 4, 37.5, nullptr},
        {"blending mode", 5, [](CDrawObject& o) { o.MixingMode = 13; }, 1, 13, u"Colorize"},
        {"a lens on the shadow page", 3, [](CDrawObject& o) { o.DropType = 14; }, 1, 10, u"<LENSES>"},
        {"a shadow on the lens page", 6, [](CDrawObject& o) { o.DropType = 2; }, 1, 12, u"<SHADOWS>"},
        {"sparkle sits late in the lens list", 6, [](CDrawObject& o) { o.DropType = 10; }, 1, 10, u"Sparkle"},
        {"uneven edges without the flag", 9, [](CDrawObject& o) { o.NPRShakeCoef = 40; o.NPRShakeTexture = 0; }, 3, 0,
         nullptr},
        {"uneven edges with the flag", 9, [](CDrawObject& o) { o.NPRShakeCoef = 40; o.NPRShakeTexture = 1; }, 3, 40,
         nullptr},
        {"pen thickness as float", 8, [](CDrawObject& o) { o.NPRPenSize = 0.25f; }, 3, 0.25, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same dialog serves every case, so a value left over from the case before would also
        // be caught.
        Show(c.page, c.setup);
        EXPECT_EQ(dialog.GetPage(), c.page);
        EXPECT_DOUBLE_EQ(Row(c.row), c.value);
        if (c.entry) {
            // The value doubles as the list index, so the entry's text is looked up with it.
            EXPECT_EQ(dialog.Panel().GetListEntry(c.row, static_cast<int>(c.value)), CString(c.entry));
        }
    }
}

TEST_F(PropPanel, WritingStoresTheRowsAndAsksForTheOtherEffectPage)
{
    // A new value for one row, as a user would enter it.
    struct Edit {
        int row;
        double value;
    };
    // One round trip: fill the page from an object, make the edits, write back and check the
    // object. An empty list of edits tests that writing an untouched page loses nothing.
    struct Case {
        const char* what;
        int page;
        Prepare setup;
        std::vector<Edit> edits;
        std::function<void(const CDrawObject&)> check;
        // The page WriteValues asks to have opened next, or 0 for none. Choosing <LENSES> on page
        // 3 asks for 6, and <SHADOWS> on page 6 asks for 3.
        int requested;
    };
    // List entries are turned back into stored values, and the index isn't always the value: entry
    // 1 of the lens page stores DropType 11, while Sparkle is stored as 10 and also sits at entry
    // 10. Entries that stand for the other page's effects are special. Left alone they keep the
    // object's effect, but picked by the user they clear it to 0.
    const Case cases[] = {
        {"a custom transparency name is kept", 1, [](CDrawObject& o) { o.TranspType = u"wood-mask.tmb"; }, {},
         [](const CDrawObject& o) { EXPECT_EQ(o.TranspType, CString(u"wood-mask.tmb")); }, 0},
        {"Flat Transparency without an amount stores no name", 1, [](CDrawObject& o) { o.TranspType = u"Linear.tmb"; },
         {{1, 0}, {2, 0}}, [](const CDrawObject& o) { EXPECT_TRUE(o.TranspType.IsEmpty()); }, 0},
        {"Flat Transparency with an amount stores the flat profile", 1, nullptr, {{1, 0}, {2, 90}},
         [](const CDrawObject& o) {
             // With amount 90 the flat profile needs its name; with amount 0, as in the case
             // above, the name is stored empty.
             EXPECT_EQ(o.TranspType, CString(u"Flat.tmb"));
             EXPECT_EQ(o.TransparencyValue, 90);
         },
         0},
        {"Bilinear gets its file name", 1, nullptr, {{1, 2}, {2, 128}, {3, 1}},
         [](const CDrawObject& o) {
             EXPECT_EQ(o.TranspType, CString(u"Bilinear.tmb"));
             EXPECT_EQ(o.TransparencyValue, 128);
             EXPECT_EQ(o.TranspInvert, 1);
         },
         0},
        {"completion 37.5 stores 375", 5, nullptr, {{4, 37.5}},
         [](const CDrawObject& o) { EXPECT_EQ(o.PathProgress, 375); }, 0},
        {"an unchanged shadow page keeps the lens", 3, [](CDrawObject& o) { o.DropType = 14; }, {},
         [](const CDrawObject& o) { EXPECT_EQ(o.DropType, 14); }, 0},
        {"<LENSES> clears the effect", 3, [](CDrawObject& o) { o.DropType = 1; }, {{1, 10}},
         [](const CDrawObject& o) { EXPECT_EQ(o.DropType, 0); }, 6},
        {"Glow starts bright and wide", 3, nullptr, {{1, 3}},
         [](const CDrawObject& o) {
             // Only the effect row was edited, so the colour, width and offset checked here come
             // from the start settings of the new effect.
             EXPECT_EQ(o.DropType, 3);
             EXPECT_EQ(o.DropColor, 255u);
             EXPECT_DOUBLE_EQ(o.DropWidthD, 3.0);
             EXPECT_EQ(o.DropWidth, 3);
             EXPECT_EQ(o.DropOffset, 0);
         },
         0},
        {"Inset starts white", 3, nullptr, {{1, 5}},
         [](const CDrawObject& o) {
             EXPECT_EQ(o.DropColor, 0xFFFFFFu);
             EXPECT_EQ(o.DropOffset, 0);
         },
         0},
        {"the width keeps a whole-number copy", 3, [](CDrawObject& o) { o.DropType = 1; }, {{3, 4.75}},
         [](const CDrawObject& o) {
             // The fraction is cut off, not rounded: 4.75 gives 4. Both fields must be written
             // together, or they would describe different widths.
             EXPECT_DOUBLE_EQ(o.DropWidthD, 4.75);
             EXPECT_EQ(o.DropWidth, 4);
         },
         0},
        {"an unchanged lens page keeps the shadow", 6, [](CDrawObject& o) { o.DropType = 2; }, {},
         [](const CDrawObject& o) { EXPECT_EQ(o.DropType, 2); }, 0},
        {"<SHADOWS> clears the lens", 6, [](CDrawObject& o) { o.DropType = 15; }, {{1, 12}},
         [](const CDrawObject& o) { EXPECT_EQ(o.DropType, 0); }, 3},
        {"a new lens restarts the effect settings", 6, nullptr, {{1, 1}},
         [](const CDrawObject& o) {
             // Changing the lens resets offset, intensity and angle too, so no setting of an
             // earlier effect carries over.
             EXPECT_EQ(o.DropType, 11);
             EXPECT_EQ(o.DropOffset, 9);
             EXPECT_EQ(o.DropIntensity, 255);
             EXPECT_EQ(o.DropAngle, 45);
         },
         0},
        {"uneven edges set the flag", 9, nullptr, {{3, 25}},
         [](const CDrawObject& o) {
             // The amount and the flag go together. The page shows 0 whenever the flag is off, so
             // an amount stored without it would seem lost.
             EXPECT_EQ(o.NPRShakeCoef, 25);
             EXPECT_EQ(o.NPRShakeTexture, 1);
         },
         0},
        {"no uneven edges clear the flag", 9, [](CDrawObject& o) { o.NPRShakeTexture = 1; o.NPRShakeCoef = 50; },
         {{3, 0}},
         [](const CDrawObject& o) { EXPECT_EQ(o.NPRShakeTexture, 0); }, 0},
        {"a custom gradient name is kept", 4, [](CDrawObject& o) { o.sTextureName = u"wood.jpg"; }, {{2, 0x123456}},
         [](const CDrawObject& o) {
             // Editing the colour must not replace a texture name that the list doesn't know.
             EXPECT_EQ(o.sTextureName, CString(u"wood.jpg"));
             EXPECT_EQ(o.FillColor, 0x123456u);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDrawObject& object = Show(c.page, c.setup);
        for (const Edit& e : c.edits)
            dialog.Panel().SetValue(e.row, e.value);
        // Both start at -1, a value no case expects, so a call that fails to set them is noticed.
        int requested = -1, page = -1;
        // The return value 1 means the page was written; a page without rows returns 0.
        EXPECT_EQ(dialog.WriteValues(&object, requested, page), 1);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(requested, c.requested);
        c.check(object);
    }
}

TEST_F(PropPanel, APageWithoutRowsWritesNothing)
{
    // Page 7 builds no rows, so there is nothing to write, yet the page number is still reported
    // to the caller.
    CDrawObject& object = Show(7, nullptr);
    EXPECT_EQ(dialog.Panel().GetCount(), 0);
    int requested = -1, page = -1;
    EXPECT_EQ(dialog.WriteValues(&object, requested, page), 0);
    EXPECT_EQ(dialog.ApplyToObject(&object, requested, page), 0);
    EXPECT_EQ(page, 7);
}

TEST_F(PropPanel, RowStatesFollowTheChoices)
{
    // Sets choiceRow to choice and then expects the given row to be enabled or greyed.
    struct Case {
        int page;
        int choiceRow;
        double choice;
        int row;
        bool enabled;
    };
    const Case cases[] = {
        {8, 5, 0, 4, true},   // "Pen Color" while the pen has its own colour
        {8, 5, 1, 4, false},  // greyed while the foreground colour is used
        {8, 5, 2, 4, false},
        {4, 1, 0, 4, false},  // "Color Fill" needs a gradient
        {4, 1, 2, 4, true},
        {4, 1, 1, 5, true},   // "Gradient Angle" only on the linear gradient
        {4, 1, 3, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " choice " << c.choice << " row " << c.row);
        Show(c.page, nullptr);
        // The value is set from code, so the test also sends the message that ends an edit; the
        // row states are checked after it.
        dialog.Panel().SetValue(c.choiceRow, c.choice);
        // The panel's end-of-edit notification.
        dialog.SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
        // Turns the BOOL into a bool, so any nonzero value counts as enabled.
        EXPECT_EQ(dialog.Panel().IsItemEnabled(c.row) != FALSE, c.enabled);
    }
}

TEST_F(PropPanel, AnAnimatedTextureLocksTheFillList)
{
    // A nonzero FBFID greys the fill list. The second Show uses the same rows with a default
    // object, which proves that the lock is lifted again.
    Show(4, [](CDrawObject& o) { o.FBFID = 3; });
    EXPECT_FALSE(dialog.Panel().IsItemEnabled(1));
    Show(4, nullptr);
    EXPECT_TRUE(dialog.Panel().IsItemEnabled(1));
}

TEST_F(PropPanel, ApplyingToSeveralObjectsChangesOnlyTheEditedSetting)
{
    // Three objects that differ in every setting of the page.
    CDrawObject* three[3];
    // The values differ per object, and none has the opacity 200 that is set later. The opacities
    // are 50, 100 and 150, the mixing modes 1, 2 and 3.
    for (int i = 0; i < 3; ++i) {
        three[i] = &Show(5, [i](CDrawObject& o) {
            o.MixingMode = i + 1;
            o.GlobalOpacity = 50 * (i + 1);
            o.PathProgress = 100 * (i + 1);
            o.TransparencyValue = 10 * i;
            o.DropType = i;
        });
    }
    // The loop left the third object on the page. Going back to the first fills the rows with its
    // values, so writing all rows to the others would be noticed: mixing mode 1 would replace 2
    // and 3.
    dialog.SetObject(three[0], 5);
    dialog.Panel().SetValue(2, 200);  // "Global Opacity"
    // Copies taken before anything is applied, since ApplyToObject changes the objects in place.
    // CopyAppearance takes the target first.
    std::vector<std::unique_ptr<CDrawObject>> before;
    for (CDrawObject* o : three) {
        before.push_back(std::make_unique<CDrawObject>());
        CUniversalPropDlg::CopyAppearance(before.back().get(), o);
    }
    // The first object applied to is the one on the page. The edit must still count as an edit for
    // the second and third after it has been stored there.
    for (CDrawObject* o : three) {
        int requested = -1, page = -1;
        EXPECT_EQ(dialog.ApplyToObject(o, requested, page), 1);
        EXPECT_EQ(page, 5);
    }
    size_t count = 0;
    // Walking the table of appearance settings compares all its entries, so a setting added there
    // later is covered without a change here.
    const AppearanceSetting* settings = AppearanceSettings(count);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[i]->GlobalOpacity, 200);
        for (size_t s = 0; s < count; ++s) {
            if (std::string(settings[s].name) == "GlobalOpacity")
                continue;
            SCOPED_TRACE(settings[s].name);
            // Text and number settings are read through different getters, so the kind has to be
            // asked first.
            if (settings[s].IsText())
                EXPECT_EQ(settings[s].getText(*three[i]), settings[s].getText(*before[i]));
            else
                EXPECT_EQ(settings[s].get(*three[i]), settings[s].get(*before[i]));
        }
    }
}

TEST_F(PropPanel, RebuildsRowsOnlyForANewPageAndGreysWithoutAnObject)
{
    Show(1, [](CDrawObject& o) { o.TranspType = u"mine.tmb"; });
    EXPECT_EQ(dialog.Panel().GetCount(), 4);
    // The same page again refreshes the values: the custom entry goes back to "Custom".
    Show(1, [](CDrawObject& o) { o.TranspType = u"Burst.tmb"; });
    // Burst.tmb is a known profile at entry 4. Entry 5 held "mine.tmb" a moment ago and must lose
    // that name, although the rows weren't rebuilt.
    EXPECT_EQ(Row(1), 4);
    EXPECT_EQ(dialog.Panel().GetListEntry(1, 5), CString(u"Custom"));
    // Without an object the page still changes and gets its five rows, but the panel is greyed.
    dialog.SetObject(nullptr, 2);
    EXPECT_EQ(dialog.GetPage(), 2);
    EXPECT_EQ(dialog.Panel().GetCount(), 5);
    EXPECT_EQ(dialog.Panel().m_bPanelEnabled, 0);
    EXPECT_EQ(dialog.GetObject(), nullptr);
    // Page 0 and a dialog without a window change nothing.
    dialog.SetObject(objects.front().get(), 0);
    EXPECT_EQ(dialog.GetPage(), 2);
    // Create is never called on this one, so there is no panel window to fill and the page stays
    // 0.
    CUniversalPropDlg windowless;
    windowless.SetObject(objects.front().get(), 1);
    EXPECT_EQ(windowless.GetPage(), 0);
}

TEST_F(PropPanel, RowsCarryTheirLaneTags)
{
    struct Case {
        int page;
        int lane;  // the group title's tag: Color 5, Opacity 6, Effect 7
    };
    for (const Case c : {Case{1, 6}, Case{2, 7}, Case{3, 7}, Case{4, 5}, Case{5, 6}, Case{6, 7}}) {
        Show(c.page, nullptr);
        // Only the group title in row 0 carries the lane number; the first row under it has tag 0.
        EXPECT_EQ(dialog.Panel().Item(0).tag, c.lane) << "page " << c.page;
        EXPECT_EQ(dialog.Panel().Item(1).tag, 0) << "page " << c.page;
    }
    EXPECT_EQ(dialog.Panel().m_bDiamondTags, 1);
}


// Averages the three channels with whole-number division. The order of red and blue doesn't matter
// to the sum, so screen pixels and system colours can be compared. 0x2D2D2D gives 45.
int Brightness(DWORD rgb)
{
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

// The panel stands on the desktop's face and its labels read on it, also
// after the desktop turns to a dark palette.
TEST_F(PropPanel, TheGroundFollowsTheDesktopsFaceAndLabelsReadOnIt)
{
    Show(1, nullptr);
    dialog.ShowWindow(SW_SHOW);
    CMultiControl& panel = dialog.Panel();
    int slider = -1;
    // Takes the first item of kind 0 with a label; the index stays -1 if there is none, which the
    // assertion below turns into a clear failure.
    for (int i = 0; i < panel.GetCount() && slider < 0; ++i)
        if (panel.Item(i).kind == 0 && !panel.Item(i).label.IsEmpty())
            slider = i;
    ASSERT_GE(slider, 0);
    // The darkest and lightest pixels of the slider's label, left of its
    // value; the ground's brightness below the rows.
    auto labelInk = [&](int& darkest, int& lightest) {
        // Reads the pixels anew on each call, so the same helper serves before and after the
        // palette changes.
        const Shown shown = ShownPixels(panel);
        const CRect row = panel.GetRowRect(slider);
        // Starts at the opposite ends, so the first pixel read sets both.
        darkest = 255, lightest = 0;
        // The label stands in the 12 lines above the row's rectangle. The start is clamped at 0 in
        // case the row lies near the panel's top edge.
        for (int y = std::max(0, row.top - 12); y < row.top; ++y)
            for (int x = 0; x < 40; ++x) {
                darkest = std::min(darkest, Brightness(shown.At(x, y)));
                lightest = std::max(lightest, Brightness(shown.At(x, y)));
            }
        // Sampled in the middle, three lines from the bottom, where the few rows of this page
        // don't reach.
        return Brightness(shown.At(shown.width / 2, shown.height - 3));
    };
    int darkest = 0, lightest = 0;
    int ground = labelInk(darkest, lightest);
    // Uses the same average as Brightness, so both sides are cut down alike and can be compared
    // exactly.
    EXPECT_EQ(ground, (GetRValue(GetSysColor(COLOR_BTNFACE)) + GetGValue(GetSysColor(COLOR_BTNFACE)) +
                       GetBValue(GetSysColor(COLOR_BTNFACE))) / 3);
    EXPECT_LT(darkest, 60) << "dark letters on the light face";
    // The constructor darkens the palette at once, so this must come after the light checks. The
    // destructor restores it however the test ends, and later tests don't inherit the dark
    // palette.
    struct DarkDesktop {
        DarkDesktop() { VsTestUseDarkPalette(); }
        ~DarkDesktop() { VsTestRestorePalette(); }
    } dark;
    // Lets the waiting messages run, so the panel can take up the new palette and repaint before
    // its pixels are read.
    VsTestPumpMessages(50);
    ground = labelInk(darkest, lightest);
    EXPECT_EQ(ground, 45) << "the dark face";
    EXPECT_GT(lightest, 180) << "light letters on it";
}

}  // namespace universal_prop_dlg_test
