// The whole program on a real display, in the edit look a click on "Edit
// Mode" brings: the Options pane, left with one check box, takes no more of
// its column than that (the Quick Palette under it gets the rest), and the
// Properties pane without an object says in one line how to fill it.

#include "ProgramScenario.h"

#include "app/PropertColor.h"
#include "app/Resource.h"
#include "controls/ColorWheelDlg.h"
#include "controls/CommandIds.h"
#include "controls/PaneView.h"

namespace edit_look_panes_scenario_test {

class EditLookPanesScenario : public ProgramScenario {};

TEST_F(EditLookPanesScenario, OptionsTakesItsContentsHeightAndPropertiesSaysHowToFillIt)
{
    CPropertColor* options = GetOptionsPane();
    ASSERT_NE(options, nullptr);
    CWnd* button = options->GetDlgItem(CPropertColor::IDC_EDIT_MODE);
    ASSERT_NE(button, nullptr);
    CRect r;
    button->GetClientRect(&r);
    CPoint centre = r.CenterPoint();
    button->ClientToScreen(&centre);
    Act([&] { VsXTestClick(centre); }, [&] { return Doc()->EditMode != 0; });
    ASSERT_NE(Doc()->EditMode, 0);

    CWnd* host = nullptr;
    CPaneView* properties = nullptr;
    CWnd* palette = nullptr;
    ASSERT_TRUE(Settled([&] {
        host = frame->GetPaneContent(ID_PANE_OPTIONS);
        properties = dynamic_cast<CPaneView*>(frame->GetPaneContent(ID_PANE_PROPERTIES));
        palette = frame->GetPaneContent(ID_PANE_QUICK_PALETTE);
        return host && host->IsWindowVisible() && properties && properties->IsWindowVisible() && palette &&
               palette->IsWindowVisible();
    }));
    // The pane's content ends a few units below the one check box.
    CRect content, shown;
    options->GetWindowRect(&content);
    const bool fitted = Settled([&] {
        host->GetWindowRect(&shown);
        return shown.Height() <= content.Height() + 8;
    });
    EXPECT_TRUE(fitted) << "the Options pane is " << shown.Height() << " high for " << content.Height()
                        << " of content";

    EXPECT_TRUE(properties->GetHint().IsWindowVisible());
    EXPECT_FALSE(properties->GetPanelHost().IsWindowVisible()) << "no idle panel without an object";
    CString line;
    properties->GetHint().GetWindowText(line);
    EXPECT_EQ(line, CString(u"Select an object to see its properties."));
}

// View > Color Wheel shows the wheel over the drawing; a click on "Finish
// Editing" brings the captured picture back, and the wheel goes with the
// drawing. "Edit Mode" brings both back.
TEST_F(EditLookPanesScenario, TheColourWheelLeavesWithTheDrawingAndComesBackWithIt)
{
    CPropertColor* options = GetOptionsPane();
    ASSERT_NE(options, nullptr);
    const auto clickEditButton = [&] {
        CWnd* button = options->GetDlgItem(CPropertColor::IDC_EDIT_MODE);
        CRect r;
        button->GetClientRect(&r);
        CPoint centre = r.CenterPoint();
        button->ClientToScreen(&centre);
        return centre;
    };
    POINT at = clickEditButton();
    Act([&] { VsXTestClick(at); }, [&] { return Doc()->EditMode != 0; });
    ASSERT_NE(Doc()->EditMode, 0);
    frame->SendMessage(WM_COMMAND, ID_COLOR_WHEEL, 0);
    const auto wheelShown = [&] {
        CWnd* wheel = View()->ColorWheel();
        return wheel && wheel->GetSafeHwnd() && wheel->IsWindowVisible();
    };
    ASSERT_TRUE(Settled(wheelShown));

    at = clickEditButton();
    Act([&] { VsXTestClick(at); }, [&] { return Doc()->EditMode == 0; });
    ASSERT_EQ(Doc()->EditMode, 0);
    EXPECT_TRUE(Settled([&] { return !wheelShown(); }, 3000)) << "the wheel stays over the captured picture";

    at = clickEditButton();
    Act([&] { VsXTestClick(at); }, [&] { return Doc()->EditMode != 0; });
    EXPECT_TRUE(Settled(wheelShown, 3000)) << "the wheel, still wanted, comes back over the drawing";
}

}  // namespace edit_look_panes_scenario_test
