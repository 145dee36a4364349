// The document dialogs filled through their controls and closed with OK or
// Cancel: brightness and contrast, blueprint position, document properties
// and the effect editor hand-off.
#include "app/BrightContrDlg.h"
#include "app/DocPropertDlg.h"
#include "document/DocProperties.h"
#include "effects/EditTorvaneDlg.h"

#include "controls/DialogDriving.h"
#include "common/ScratchFolder.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>
#include <vector>

namespace document_dialogs_test {

// Puts the slider one step before the position and steps onto it with a
// key, so the dialog hears the move end as it would from a person.
void StepSliderTo(CSliderCtrl& slider, int position)
{
    // Coming from below works for targets above the minimum: 200 is reached from 199 with Right.
    // The minimum has no step below it, so 0 is reached from 1 with Left.
    const bool up = position > slider.GetRangeMin();
    slider.SetFocus();
    slider.SetPos(up ? position - 1 : position + 1);
    VsTestKey(slider.m_hWnd, up ? VK_RIGHT : VK_LEFT);
    VsTestPumpMessages(20);
}

std::vector<BYTE> Ramp(int width, int height)
{
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 4);
    // 37 is odd, so the first 256 bytes all differ: 0, 37, 74, 111 for the first pixel and so on.
    // Alpha bytes vary as well, which lets a test notice one that was changed.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>((i * 37) % 256);
    return pixels;
}

TEST(BrightContrDlg, SlidersMapTheSavedCopyAndBackAtTheMiddleRestoreThePixels)
{
    const int w = 16, h = 8;
    const std::vector<BYTE> saved = Ramp(w, h);
    std::vector<BYTE> live = saved;
    CBrightContrDlg dialog;
    // The dialog writes into live and reads saved, so both vectors have to outlive the run and
    // keep their storage.
    dialog.m_pPixels = live.data();
    dialog.m_pSaved = saved.data();
    dialog.m_nWidth = w;
    dialog.m_nHeight = h;
    int minimum = -1, maximum = -1, start = -1;
    std::vector<BYTE> moved;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        dialog.m_brightness.GetRange(minimum, maximum);
        start = dialog.m_contrast.GetPos();
        StepSliderTo(dialog.m_brightness, 200);
        StepSliderTo(dialog.m_contrast, 40);
        // Copied while both sliders stand off the middle; the next two moves overwrite live.
        moved = live;
        StepSliderTo(dialog.m_brightness, CBrightContrDlg::kMiddle);
        StepSliderTo(dialog.m_contrast, CBrightContrDlg::kMiddle);
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 254);
    // 127 is the exact middle of 0 to 254, with 127 steps on either side.
    EXPECT_EQ(start, 127);

    // The two moves are one table over the saved copy, never one over the other.
    std::vector<BYTE> expected = saved;
    CLUTfunc lut;
    // Slider positions become signed amounts by taking off the middle: 200 gives 73 and 40 gives
    // -87.
    lut.SetBrightnessContrast(200 - 127, 40 - 127);
    lut.ApplyToBGRA(expected.data(), w, h);
    EXPECT_EQ(moved, expected);
    for (size_t i = 3; i < saved.size(); i += 4) ASSERT_EQ(moved[i], saved[i]) << "alpha kept at " << i;
    EXPECT_EQ(live, saved);
}

TEST(BrightContrDlg, WithoutPixelsAMoveChangesNothing)
{
    CBrightContrDlg dialog;
    int position = -1;
    EXPECT_EQ(RunWith(dialog, [&](CDialog& d) {
                  StepSliderTo(dialog.m_brightness, 10);
                  position = dialog.m_brightness.GetPos();
                  ClickItem(d, IDCANCEL);
              }),
              IDCANCEL);
    // The slider itself still moves to 10 although there is no picture to change.
    EXPECT_EQ(position, 10);
}

// The document's values through the dialog as its Canvas Color command runs it.
bool RunProperties(CDocPropertiesValues& values, std::function<void(CDocPropertDlg&)> hands)
{
    // The hook runs while the dialog is open and must end it, so the hands passed in finish with a
    // click on OK or Cancel. The cast is unchecked, so no other kind of dialog may open during the
    // run.
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        hands(static_cast<CDocPropertDlg&>(d));
    });
    const bool ok = CDocPropertDlg::Run(values);
    VsSetDialogHook(saved);
    return ok;
}

CString WebText(CDialog& d)
{
    CString text;
    d.GetDlgItemText(CDocPropertDlg::IDC_WEB, text);
    return text;
}

TEST(DocPropertDlg, TheWebTextIsCleanedAndSetsTheColourOnlyWithSixDigits)
{
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        COLORREF color;  // the strip's colour after typing
    };
    const COLORREF start = RGB(1, 2, 3);
    // Characters that are not hex digits go, letters become capitals and six digits are kept:
    // #zz12g3a4b5c6 loses #, z, z and g, leaving 123a4b5c6, and is cut to 123A4B. Three digits
    // such as FF8 are shown but leave the colour at its start.
    for (const Case& c : {Case{u"ff8", u"FF8", start}, Case{u"FF8000", u"FF8000", RGB(255, 128, 0)},
                          Case{u"#zz12g3a4b5c6", u"123A4B", RGB(0x12, 0x3A, 0x4B)},
                          Case{u"c0c0c0ff", u"C0C0C0", RGB(192, 192, 192)}}) {
        SCOPED_TRACE(CString(c.typed).ToUtf8());
        CDocPropertiesValues values;
        values.canvasColor = start;
        CString before, shown;
        COLORREF strip = 0;
        EXPECT_TRUE(RunProperties(values, [&](CDocPropertDlg& d) {
            before = WebText(d);
            TypeInto(d, CDocPropertDlg::IDC_WEB, c.typed);
            shown = WebText(d);
            strip = d.m_colorStrip.m_crPrimary;
            ClickItem(d, IDOK);
        }));
        // RGB(1, 2, 3) reads 010203: red first, two digits for each part with leading zeros.
        EXPECT_EQ(before, CString(u"010203"));
        EXPECT_EQ(shown, CString(c.shown));
        EXPECT_EQ(strip, c.color);
        EXPECT_EQ(values.canvasColor, c.color);
    }
}

TEST(DocPropertDlg, TheListSetsTheColourAndItsFirstItemLeavesIt)
{
    const COLORREF start = RGB(10, 20, 30);
    const COLORREF expected[] = {start, RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192)};
    for (int item = 0; item < 5; ++item) {
        CDocPropertiesValues values;
        values.canvasColor = start;
        CString shown;
        RunProperties(values, [&](CDocPropertDlg& d) {
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(CDocPropertDlg::IDC_COLOR_LIST));
            list->SetCurSel(item);
            // SetCurSel does not notify the parent, so the message a person's choice would send is
            // sent by hand.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CDocPropertDlg::IDC_COLOR_LIST, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(list->m_hWnd));
            shown = WebText(d);
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(values.canvasColor, expected[item]) << item;
        EXPECT_EQ(shown, CDocPropertDlg::WebTextOfColor(expected[item]));
    }
}

TEST(DocPropertDlg, OkReturnsAnyCanvasSizeUncheckedAndCancelReturnsNothing)
{
    struct Case {
        int end;
        int package;
    };
    // OK and Cancel are both tried with the package options shown, so a click on an option can be
    // seen to count or to be dropped.
    for (const Case& c : {Case{IDOK, 0}, Case{IDCANCEL, 1}, Case{IDOK, 1}}) {
        CDocPropertiesValues values;
        values.canvasWidth = 4000;
        values.canvasHeight = 3000;
        values.canvasColor = RGB(5, 5, 5);
        values.objectCount = 7;
        values.packageEditing = c.package;
        values.dynamicPackageSize = 1;
        CString objects;
        bool optionsShown = false;
        int bandAboveButtons = 0, units = 0, belowWindow = 0;
        const bool ok = RunProperties(values, [&](CDocPropertDlg& d) {
            d.GetDlgItemText(CDocPropertDlg::IDC_OBJECTS, objects);
            optionsShown = d.GetDlgItem(CDocPropertDlg::IDC_DYNAMIC_PACKAGE)->IsWindowVisible() != FALSE;
            // The buttons follow the last control shown, and the window ends under them.
            CRect last, button, client;
            // With the options hidden the colour list is the lowest control, otherwise the
            // transparent package box is.
            d.GetDlgItem(optionsShown ? CDocPropertDlg::IDC_TRANSPARENT_PACKAGE : CDocPropertDlg::IDC_COLOR_LIST)
                ->GetWindowRect(&last);
            d.ScreenToClient(&last);
            d.GetDlgItem(IDOK)->GetWindowRect(&button);
            d.ScreenToClient(&button);
            d.GetClientRect(&client);
            bandAboveButtons = button.top - last.bottom;
            belowWindow = client.bottom - button.bottom;
            // Ten vertical dialog units turned into pixels, so the limits below follow the
            // dialog's font instead of a fixed size.
            CRect unit(0, 0, 0, 10);
            d.MapDialogRect(&unit);
            units = unit.Height();
            if (c.package) ClickItem(d, CDocPropertDlg::IDC_DYNAMIC_PACKAGE);
            TypeInto(d, CDocPropertDlg::IDC_WEB, u"00FF00");
            ClickItem(d, c.end);
        });
        EXPECT_EQ(ok, c.end == IDOK);
        EXPECT_EQ(objects, CString(u"7"));
        EXPECT_EQ(optionsShown, c.package != 0);
        EXPECT_GT(bandAboveButtons, 0);
        EXPECT_LT(bandAboveButtons, 2 * units) << "no empty band above the buttons";
        EXPECT_GT(belowWindow, 0);
        EXPECT_LT(belowWindow, units);
        EXPECT_EQ(values.canvasWidth, 4000);
        EXPECT_EQ(values.canvasHeight, 3000);
        EXPECT_EQ(values.canvasColor, ok ? RGB(0, 255, 0) : RGB(5, 5, 5));
        // The value starts at 1 and the click turns it to 0, but this reaches the caller after OK
        // alone; without package editing nothing was clicked.
        EXPECT_EQ(values.dynamicPackageSize, ok && c.package ? 0 : 1);
    }
}

TEST(EditTorvaneDlg, TheLinkOpensTheEffectNotesBesideTheProgramAndReloadIsOk)
{
    // A stand-in for the desktop's opener that writes down what it was given.
    ScratchFolder folder;
    // The script writes its first argument to a .tmp file and renames that to .out. The rename
    // puts the whole text in place at once, so the polling below cannot read half of it.
    folder.WriteFile("opener", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\"; mv \"$0.tmp\" \"$0.out\"\n");
    chmod(folder.Child("opener").c_str(), 0755);
    CShellOpen::SetOpenerForTests(folder.ChildC("opener"));
    CEditTorvaneDlg dialog;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        ClickItem(d, CEditTorvaneDlg::IDC_LINK);
        ClickItem(d, IDOK);
    });
    std::string opened;
    // The opener runs on its own, so its output is polled for: 500 tries 10 ms apart, about five
    // seconds of waiting.
    for (int i = 0; i < 500 && opened.empty(); ++i) {
        opened = folder.ReadFile("opener.out");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CShellOpen::SetOpenerForTests(CString());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(opened, CEditTorvaneDlg::LinkTarget().ToUtf8());
    EXPECT_TRUE(VsFileExists(CEditTorvaneDlg::LinkTarget())) << opened;
}

}  // namespace document_dialogs_test
