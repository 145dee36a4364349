// "Reload from Package" driven through its controls: each picture button
// closes the dialog with its choice, the "Reset All" box gives the flag, and
// the buttons show their pictures with their tool tips.

#include "../controls/DialogDriving.h"
#include "document/PackageRDlg.h"
#include "platform/windowing/Resources.h"

#include <gtest/gtest.h>

namespace package_r_dlg_test {

TEST(PackageRDlg, EachButtonClosesWithItsChoiceAndTheResetFlag)
{
    struct Case {
        UINT button;
        int choice;
        bool untick;
    } cases[] = {
        {CPackageRDlg::IDC_KEEP_RATIO, 0, false},
        {CPackageRDlg::IDC_PACKAGE_RATIO, 1, true},
        {CPackageRDlg::IDC_ORIGINAL_SIZE, 2, false},
        {CPackageRDlg::IDC_NOTHING, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        CPackageRDlg dialog;
        dialog.m_bResetAll = TRUE;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(CPackageRDlg::IDC_RESET_ALL), 1u);
            if (c.untick)
                ClickItem(d, CPackageRDlg::IDC_RESET_ALL);
            ClickItem(d, int(c.button));
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.m_nChoice, c.choice);
        EXPECT_EQ(dialog.m_bResetAll, c.untick ? FALSE : TRUE);
    }
}

TEST(PackageRDlg, TheButtonsShowTheirPicturesAndTips)
{
    CPackageRDlg dialog;
    RunWith(dialog, [&](CDialog& d) {
        const UINT bitmaps[] = {269, 23307, 23308, 23309};
        const char16_t* tips[] = {u"Reload, keep Current ratio", u"Reload, set Original ratio",
                                  u"Reload, Reset size to Original", u"None of these, I am just clicking around..."};
        for (int i = 0; i < 4; ++i) {
            auto* button = dynamic_cast<COXBitmapButton*>(d.GetDlgItem(CPackageRDlg::IDC_KEEP_RATIO + i));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetBitmapId(), bitmaps[i]);
            CString text;
            button->GetWindowText(text);
            EXPECT_TRUE(text == tips[i]);
            // Drawn by the program at both sizes, with the see-through magenta around.
            const VsBitmapResource* small = VsFindBitmap(bitmaps[i]);
            const VsBitmapResource* sharp = VsFindBitmap(bitmaps[i] | 0x10000);
            ASSERT_TRUE(small && sharp);
            EXPECT_EQ(sharp->width, 2 * small->width);
            EXPECT_EQ(small->pixels[0], 0x00FF00FFu);
        }
        d.EndDialog(IDCANCEL);
    });
}

}  // namespace package_r_dlg_test
