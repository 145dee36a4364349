// The document dialogs filled through their controls and closed with OK or
// Cancel: brightness and contrast, blueprint position, document properties
// and the effect editor hand-off.
#include "app/BrightContrDlg.h"

#include "controls/DialogDriving.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts the slider one step before the position and steps onto it with a
// key, so the dialog hears the move end as it would from a person.
void StepSliderTo(CSliderCtrl& slider, int position)
{
    const bool up = position > slider.GetRangeMin();
    slider.SetFocus();
    slider.SetPos(up ? position - 1 : position + 1);
    VsTestKey(slider.m_hWnd, up ? VK_RIGHT : VK_LEFT);
    VsTestPumpMessages(20);
}

std::vector<BYTE> Ramp(int width, int height)
{
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>((i * 37) % 256);
    return pixels;
}

TEST(BrightContrDlg, SlidersMapTheSavedCopyAndBackAtTheMiddleRestoreThePixels)
{
    const int w = 16, h = 8;
    const std::vector<BYTE> saved = Ramp(w, h);
    std::vector<BYTE> live = saved;
    CBrightContrDlg dialog;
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
        moved = live;
        StepSliderTo(dialog.m_brightness, CBrightContrDlg::kMiddle);
        StepSliderTo(dialog.m_contrast, CBrightContrDlg::kMiddle);
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 254);
    EXPECT_EQ(start, 127);

    // The two moves are one table over the saved copy, never one over the other.
    std::vector<BYTE> expected = saved;
    CLUTfunc lut;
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
    EXPECT_EQ(position, 10);
}

} // namespace
