// "Metafile Import" through its controls: each choice with the width and
// package size it hands the import, and Cancel.

#include "../controls/DialogDriving.h"
#include "exchange/MetafileImportDlg.h"

#include <gtest/gtest.h>

namespace metafile_import_dlg_test {

using D = CMetafileImportDlg;

TEST(MetafileImportDlg, TheChoiceWidthAndPackageSizeReachTheImport)
{
    // A null text leaves that field alone, so the expected value is then the default, 400 for the
    // width or 200 for the package size. The last row changes the choice and the width but
    // cancels, and must leave all three options as they were.
    const struct {
        int radio;
        const char16_t* width;
        const char16_t* every;
        int answer;
        bool confirmed;
        CMetafileImportOptions expected;
    } cases[] = {
        {D::IDC_AS_BITMAP, nullptr, nullptr, IDOK, true, {0, 400, 200}},
        {D::IDC_ONE_PACKAGE, u"800", nullptr, IDOK, true, {1, 800, 200}},
        {D::IDC_ONE_GROUP, nullptr, u"50", IDOK, true, {2, 400, 50}},
        {D::IDC_JUST_OBJECTS, u"640", u"1000", IDOK, true, {3, 640, 1000}},
        {D::IDC_JUST_OBJECTS, u"640", nullptr, IDCANCEL, false, {0, 400, 200}},
    };
    for (const auto& c : cases) {
        CMetafileImportOptions options;
        // The hook works the dialog while Ask runs. It refers to the current row, so the earlier
        // hook is put back before the next one.
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            VsTestPumpMessages();
            // The defaults must show before anything is clicked or typed.
            EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_AS_BITMAP), 1u);
            EXPECT_EQ(d.GetDlgItemInt(D::IDC_WIDTH), 400u);
            EXPECT_EQ(d.GetDlgItemInt(D::IDC_PACKAGE_EVERY), 200u);
            ClickItem(d, c.radio);
            if (c.width) TypeInto(d, D::IDC_WIDTH, c.width);
            if (c.every) TypeInto(d, D::IDC_PACKAGE_EVERY, c.every);
            ClickItem(d, c.answer);
        });
        const bool confirmed = CMetafileImportDlg::Ask(options);
        VsSetDialogHook(saved);
        // The radio's id labels a failure; the last two rows share one, and differ in the answer.
        EXPECT_EQ(confirmed, c.confirmed) << c.radio;
        EXPECT_EQ(options.choice, c.expected.choice) << c.radio;
        EXPECT_EQ(options.width, c.expected.width) << c.radio;
        EXPECT_EQ(options.packageEvery, c.expected.packageEvery) << c.radio;
    }
}

}  // namespace metafile_import_dlg_test
