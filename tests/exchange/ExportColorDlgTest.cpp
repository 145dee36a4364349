// "Color Correction" driven through its controls: the triple's encoding of
// the mode, sliders and typed values, Remove, and the mode buttons' reset
// reaching the fields that OK reads.

#include "controls/DialogDriving.h"
#include "exchange/ExportColorDlg.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace export_color_dlg_test {

using D = CExportColorDlg;
using Triple = std::array<double, 3>;

// What a run leaves behind: the dialog's return code and the three values read from its members
// after it has closed, so one call gives a test both.
struct Outcome {
    INT_PTR result;
    Triple values;
};

// Stores the triple before the dialog starts, because the mode and the slider positions are set up
// from it. The hands must end the dialog themselves; in these tests each does so by clicking OK or
// Remove.
Outcome RunOn(const Triple& start, std::function<void(CExportColorDlg&)> hands, int rgbOnly = 0)
{
    CExportColorDlg dialog;
    dialog.m_value1 = start[0], dialog.m_value2 = start[1], dialog.m_value3 = start[2];
    dialog.m_rgbOnly = rgbOnly;
    // The hands get the captured dialog instead of the CDialog& the runner passes, since they need
    // members such as m_first that the base class lacks.
    const INT_PTR result = RunWith(dialog, [&](CDialog&) { hands(dialog); });
    return {result, {dialog.m_value1, dialog.m_value2, dialog.m_value3}};
}

TEST(ExportColorDlg, TheTripleCarriesTheModeAndSetsTheSliders)
{
    struct Case {
        Triple stored;
        bool hsl, colorize;
        std::array<int, 3> positions;
        const char16_t* firstLabel;
    };
    // The size of the stored numbers tells the mode: small ones are gammas, those around 1200 are
    // HSL shifts, those around 2400 are HSL with Colorize. Position 100 is neutral. Gamma 2.0
    // stands at 150 and 3.0 at 200, so 50 steps make 1.0 above neutral, while 0.1 is at 0. In HSL
    // a first value of 90 moves 50 steps; the other two move one step per unit.
    const Case cases[] = {
        {{1.0, 1.0, 1.0}, false, false, {100, 100, 100}, u"Red"},
        {{0.1, 2.0, 3.0}, false, false, {0, 150, 200}, u"Red"},
        {{1200, 1200, 1200}, true, false, {100, 100, 100}, u"Hue"},
        {{2400, 2400, 2400}, true, true, {100, 100, 100}, u"Hue"},
        {{1200 + 90, 1200 - 50, 1200 + 20}, true, false, {150, 50, 120}, u"Hue"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunOn(c.stored, [&](CExportColorDlg& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_HSL) != 0, c.hsl);
            EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_COLORIZE) != 0, c.colorize);
            EXPECT_EQ(d.GetDlgItem(D::IDC_COLORIZE)->IsWindowVisible() != 0, c.hsl);
            EXPECT_EQ((std::array<int, 3>{d.m_first.m_nPos, d.m_second.m_nPos, d.m_third.m_nPos}), c.positions);
            CString label;
            d.GetDlgItemText(D::IDC_FIRST_LABEL, label);
            EXPECT_EQ(label, CString(c.firstLabel));
            ClickItem(d, IDOK);
        });
        // OK without a change gives back what came in.
        EXPECT_EQ(run.result, IDOK);
        // The values must survive unrounded although the sliders hold whole positions.
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(run.values[size_t(k)], c.stored[size_t(k)]) << k;
    }
}

TEST(ExportColorDlg, SlidersTypedValuesAndTheButtonsGiveTheirResults)
{
    // Each row runs in a dialog of its own, so the order of the rows does not matter.
    struct Case {
        const char* what;
        Triple start;
        std::function<void(CExportColorDlg&)> hands;
        INT_PTR result;
        Triple values;
    };
    const Case cases[] = {
        {"slider 99 is still 1.0", {2.0, 1.0, 1.0},
         [](CExportColorDlg& d) {
             // The first value starts at 2.0, so a result of 1.0 can only come from the slider.
             // SetPos is followed by the notification with code 8, the one the preview test below
             // uses for a finished move.
             d.m_first.SetPos(99);
             d.m_first.NotifyParent(8);
             VsTestPumpMessages();
             ClickItem(d, IDOK);
         },
         IDOK, {1.0, 1.0, 1.0}},
        {"slider 200 is 3.0", {1.0, 1.0, 1.0},
         [](CExportColorDlg& d) {
             // 1.0 + (200 - 100) / 50 = 3.0, the top of the gamma range.
             d.m_third.SetPos(200);
             d.m_third.NotifyParent(8);
             VsTestPumpMessages();
             ClickItem(d, IDOK);
         },
         IDOK, {1.0, 1.0, 3.0}},
        {"a typed value counts", {1.0, 1.0, 1.0},
         [](CExportColorDlg& d) {
             TypeInto(d, D::IDC_FIRST_VALUE, u"2.0");
             ClickItem(d, IDOK);
         },
         IDOK, {2.0, 1.0, 1.0}},
        {"Remove confirms the neutral values", {0.5, 2.5, 1.5},
         [](CExportColorDlg& d) { ClickItem(d, D::IDC_REMOVE); }, IDOK, {1.0, 1.0, 1.0}},
        // The mode buttons reset the fields too, so OK cannot return the old shifts as gammas.
        {"RGB resets the fields", {1210, 1220, 1230},
         [](CExportColorDlg& d) {
             ClickItem(d, D::IDC_RGB);
             ClickItem(d, IDOK);
         },
         IDOK, {1.0, 1.0, 1.0}},
        {"HSL resets the fields", {2.0, 0.5, 1.5},
         [](CExportColorDlg& d) {
             ClickItem(d, D::IDC_HSL);
             ClickItem(d, IDOK);
         },
         IDOK, {1200, 1200, 1200}},
        {"Reset in HSL drops the colourising", {2400 + 30, 2400, 2400},
         [](CExportColorDlg& d) {
             // Reset keeps the HSL mode: the result is 1200, neutral without Colorize, and not the
             // gamma 1.0.
             ClickItem(d, D::IDC_RESET);
             ClickItem(d, IDOK);
         },
         IDOK, {1200, 1200, 1200}},
        {"a typed gamma beyond the range is held to it", {1.0, 1.0, 1.0},
         [](CExportColorDlg& d) {
             // 0.1 is the lowest gamma, the one that puts a slider at position 0.
             TypeInto(d, D::IDC_SECOND_VALUE, u"0");
             ClickItem(d, IDOK);
         },
         IDOK, {1.0, 0.1, 1.0}},
    };
    for (const Case& c : cases) {
        const Outcome run = RunOn(c.start, c.hands);
        EXPECT_EQ(run.result, c.result) << c.what;
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(run.values[size_t(k)], c.values[size_t(k)]) << c.what << k;
    }
}

TEST(ExportColorDlg, RgbOnlyHidesHslAndThePreviewWorksOnACopy)
{
    // One grey pixel; its gamma preview goes into the working pixels, the saved copy stays.
    const std::vector<BYTE> saved = {128, 128, 128, 255};
    // The dialog gets plain pointers to both buffers and to the window, so all three are declared
    // outside the run and outlive it.
    std::vector<BYTE> working = saved;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Preview", WS_OVERLAPPEDWINDOW, 0, 0, 40, 40, nullptr, nullptr));
    CExportColorDlg dialog;
    dialog.m_rgbOnly = 1;
    dialog.m_pixels = working.data();
    dialog.m_saved = saved.data();
    dialog.m_width = dialog.m_height = 1;
    dialog.m_previewWindow = &window;
    RunWith(dialog, [&](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(D::IDC_HSL)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(D::IDC_COLORIZE)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(D::IDC_RGB)->IsWindowEnabled());
        dialog.m_first.SetPos(200);  // red gamma 3.0: lighter red
        dialog.m_first.NotifyParent(5);
        VsTestPumpMessages();
        // Code 5 stands for a slider still moving and must leave the pixels alone; the same
        // position sent with code 8 then changes them.
        EXPECT_EQ(working, saved);  // no preview while the slider moves
        dialog.m_first.NotifyParent(8);
        VsTestPumpMessages();
        // The bytes run blue, green, red, alpha, so the red slider may raise byte 2 only; blue and
        // alpha are checked for staying put.
        EXPECT_GT(working[2], 128);
        EXPECT_EQ(working[0], 128);
        EXPECT_EQ(working[3], 255);
        EXPECT_EQ(saved[2], 128);
        d.EndDialog(IDCANCEL);
    });
    window.DestroyWindow();
}

TEST(ExportColorDlg, TheObjectRunnerShowsItsCaptionAndReturnsTheHslTriple)
{
    double values[3] = {1.0, 1.0, 1.0};
    CString title;
    // RunObjectColorCorrection creates the dialog itself, so the test cannot reach it through
    // RunWith and drives it from the dialog hook.
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        d.GetWindowText(title);
        // HSL comes first because the mode button resets the fields and would wipe a 90 typed
        // earlier. Colorize afterwards keeps the 90 and moves the base from 1200 to 2400.
        ClickItem(d, D::IDC_HSL);
        TypeInto(d, D::IDC_FIRST_VALUE, u"90");
        ClickItem(d, D::IDC_COLORIZE);
        ClickItem(d, IDOK);
    });
    const int result = RunObjectColorCorrection(u"Object Color Correction", values, nullptr, nullptr, 0, 0, nullptr);
    // The hook refers to locals of this test, so the previous one is put back before they go out
    // of scope.
    VsSetDialogHook(saved);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(title, CString(u"Object Color Correction"));
    EXPECT_DOUBLE_EQ(values[0], 2400 + 90);
    EXPECT_DOUBLE_EQ(values[1], 2400);
    EXPECT_DOUBLE_EQ(values[2], 2400);
}

}  // namespace export_color_dlg_test
