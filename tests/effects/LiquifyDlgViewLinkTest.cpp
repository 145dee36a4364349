// The Liquify dialog ends its session only through its link to the canvas:
// Apply, Cancel and Remove reach a stand-in view, and without a view the
// buttons do nothing.

#include "effects/EffectDialogServices.h"
#include "effects/LiquifyDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace liquify_dlg_view_link_test {

// Records each call by name in the order it arrives, so one comparison checks which calls came,
// how often and in what sequence.
class StandInView : public IEffectDialogServices {
public:
    void RerenderCurrentObject() override { calls.push_back("RerenderCurrentObject"); }
    void ApplyLiquify() override { calls.push_back("ApplyLiquify"); }
    void CancelLiquify() override { calls.push_back("CancelLiquify"); }
    void RemoveLiquifyEnvelope() override { calls.push_back("RemoveLiquifyEnvelope"); }
    std::vector<std::string> calls;
};

class LiquifyViewLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.CreateEx(0, nullptr, u"Canvas", WS_POPUP, 0, 0, 900, 700, nullptr, nullptr);
    }
    void TearDown() override { parent.DestroyWindow(); }
    // SendMessage returns only after the dialog has handled the click, so the recorded calls are
    // complete without pumping messages.
    void Press(CLiquifyDlg& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    CWnd parent;
};

TEST_F(LiquifyViewLinkTest, TheButtonsEndTheSessionThroughTheView)
{
    // Declared before the dialog, so it is destroyed after it and the dialog's plain pointer stays
    // valid.
    StandInView view;
    CLiquifyDlg dialog;
    dialog.m_pView = &view;
    ASSERT_TRUE(dialog.CreateOver(&parent, CRect(0, 0, 900, 700)));
    Press(dialog, IDOK);
    Press(dialog, IDCANCEL);
    Press(dialog, CLiquifyDlg::IDC_REMOVE);
    const std::vector<std::string> expected = {"ApplyLiquify", "CancelLiquify", "RemoveLiquifyEnvelope"};
    EXPECT_EQ(view.calls, expected);
    EXPECT_TRUE(dialog.GetSafeHwnd()) << "the view closes the dialog, not its buttons";
    dialog.DestroyWindow();
}

TEST_F(LiquifyViewLinkTest, WithoutAViewTheButtonsDoNothing)
{
    CLiquifyDlg dialog;
    ASSERT_TRUE(dialog.CreateOver(&parent, CRect(0, 0, 900, 700)));
    // The casts give the list one element type, which a braced range needs.
    for (UINT id : {UINT(IDOK), UINT(IDCANCEL), UINT(CLiquifyDlg::IDC_REMOVE)})
        Press(dialog, id);
    // OK and Cancel would close an ordinary dialog by default; this one must stay open even with
    // no view to tell.
    EXPECT_TRUE(dialog.GetSafeHwnd());
    // Closed here, before TearDown destroys the parent window.
    dialog.DestroyWindow();
}

}  // namespace liquify_dlg_view_link_test
