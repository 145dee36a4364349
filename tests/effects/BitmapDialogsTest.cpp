// The bitmap adjustment dialogs driven through their controls: the blur's
// filter and profile, hue/saturation and levels previews that always start
// from the backup, and the colour-count dialog's fields.

#include "controls/DialogDriving.h"
#include "effects/GaussianBlurDlg.h"
#include "effects/HueSatDlg.h"
#include "effects/LevelsDlg.h"
#include "effects/NumColorsDlg.h"
#include "platform/framework/Profile.h"

#include <gtest/gtest.h>

#include <vector>

namespace bitmap_dialogs_test {

// Runs the blur, hue/saturation, levels and colour-count dialogs and works their controls from a
// callback while they are open. For the picture dialogs, the expected pixels come from calling the
// filter or lookup table directly on the untouched source, so a preview passes when it equals one
// application of the current settings. The blur dialog also keeps its settings in the
// application's profile, which outlives the dialog, so its tests clear the profile before relying
// on defaults.
std::vector<BYTE> Picture(int width, int height)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* q = &p[(size_t(y) * width + x) * 4];
            // Blue ramps across and red ramps down, each from 0 to 255; a width or height of 1
            // would divide by zero here.
            q[0] = BYTE(x * 255 / (width - 1));
            q[1] = BYTE((x / 3 + y / 3) % 2 ? 230 : 40);
            q[2] = BYTE(y * 255 / (height - 1));
            q[3] = BYTE(x * 7 + y);
        }
    return p;
}

// Clears the stored settings in both blur sections; a null value deletes the key, as in MFC, so
// the next dialog opens with its defaults.
void ForgetBlurProfile()
{
    for (const char16_t* section : {u"GausBl", u"GausSh"})
        for (const char16_t* key : {u"Radius", u"Amount", u"Tresh"})
            AfxGetAppProfile().WriteProfileString(section, key, nullptr);
}

// Placing the slider and telling the parent are separate steps, and the pump lets queued messages
// finish before the caller looks at the result. The blur dialog recomputes on code 8 but not on
// code 5.
void Release(CSliderEx& slider, int position, int code)
{
    slider.SetPos(position);
    slider.NotifyParent(code);
    VsTestPumpMessages();
}

// ---- Gaussian blur and unsharp mask ---------------------------------------------------

TEST(GaussianBlurFilter, RadiusZeroCopiesAndAlphaIsNeverTouched)
{
    const std::vector<BYTE> source = Picture(20, 16);
    for (int mode : {0, 1})
        for (double radius : {0.0, -1.0, 1.0, 10.0}) {
            // Bytes the filter leaves unwritten would keep the filler 9, so the check below asks
            // for alpha to be copied across, not merely left alone.
            std::vector<BYTE> dest(source.size(), 9);
            CGaussianBlurDlg::ApplyFilter(mode, source.data(), dest.data(), 20, 16, radius, 1.0, 0);
            for (size_t i = 3; i < dest.size(); i += 4)
                ASSERT_EQ(dest[i], source[i]) << mode << " " << radius;
            if (radius <= 0)
                EXPECT_EQ(dest, source);
            else
                EXPECT_NE(dest, source);
        }
}

TEST(GaussianBlurFilter, ThresholdsKeepDarkChannelsAndSmallDifferences)
{
    // Blur at threshold 200: a bright channel blurs, a dark one stays sharp.
    const int w = 16, h = 1;
    // Alpha stays 0 along this row and the bright channel is still expected to blur, so the filter
    // must not weight colours by alpha.
    std::vector<BYTE> source(size_t(w) * 4, 0);
    for (int x = 0; x < w; ++x) {
        source[size_t(x) * 4 + 0] = x < 8 ? 250 : 210;  // bright: blurs
        source[size_t(x) * 4 + 1] = x < 8 ? 150 : 10;   // dark: kept
    }
    std::vector<BYTE> dest(source.size());
    CGaussianBlurDlg::ApplyFilter(0, source.data(), dest.data(), w, h, 2.0, 1.0, 200);
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(dest[size_t(x) * 4 + 1], source[size_t(x) * 4 + 1]) << x;
    EXPECT_LT(dest[7 * 4 + 0], 250);
    EXPECT_GT(dest[8 * 4 + 0], 210);

    // Unsharp at threshold 10: a step of 4 stays, a step of 40 is sharpened.
    struct Case {
        BYTE low, high;
        bool sharpened;
    };
    // A blurred value lies between the two levels. With 100 and 104 it is at most 4 away from its
    // source, under the threshold of 10; with 100 and 140 the difference at the edge can exceed
    // it.
    for (Case c : {Case{100, 104, false}, Case{100, 140, true}}) {
        std::vector<BYTE> step(size_t(w) * 4, 0);
        for (int x = 0; x < w; ++x)
            step[size_t(x) * 4 + 2] = x < 8 ? c.low : c.high;
        std::vector<BYTE> out(step.size());
        CGaussianBlurDlg::ApplyFilter(1, step.data(), out.data(), w, h, 2.0, 1.0, 10);
        EXPECT_EQ(out[7 * 4 + 2] < c.low && out[8 * 4 + 2] > c.high, c.sharpened) << int(c.high);
        // The check above would also pass if just one side of the step had moved, so the small
        // step must match in full.
        if (!c.sharpened) {
            EXPECT_EQ(out, step);
        }
    }
}

TEST(GaussianBlurDlg, DefaultsDamagedProfilesAndWhatOkStores)
{
    struct Case {
        int mode;
        const char16_t* caption;
        int amountPosition;
    };
    for (Case c : {Case{0, u"Gaussian Blur", 255}, Case{1, u"Gaussian Sharpen (Unsharp Mask)", 128}}) {
        ForgetBlurProfile();
        CGaussianBlurDlg first;
        first.m_mode = c.mode;
        EXPECT_EQ(RunWith(first, [&](CDialog& d) {
                      CString caption;
                      d.GetWindowText(caption);
                      EXPECT_EQ(caption, CString(c.caption));
                      EXPECT_EQ(first.m_radiusSlider.m_nPos, 10);
                      EXPECT_EQ(first.m_amountSlider.m_nPos, c.amountPosition);
                      EXPECT_EQ(first.m_thresholdSlider.m_nPos, 0);
                      ClickItem(d, IDCANCEL);
                  }),
                  IDCANCEL);
        // Cancel stores nothing.
        EXPECT_EQ(AfxGetAppProfile().GetProfileInt(CGaussianBlurDlg::Section(c.mode), u"Radius", -1), -1);

        // A damaged profile is held to the sliders' ranges.
        AfxGetAppProfile().WriteProfileInt(CGaussianBlurDlg::Section(c.mode), u"Radius", 99999999);
        AfxGetAppProfile().WriteProfileInt(CGaussianBlurDlg::Section(c.mode), u"Tresh", -40);
        CGaussianBlurDlg damaged;
        damaged.m_mode = c.mode;
        EXPECT_EQ(RunWith(damaged, [&](CDialog& d) {
                      EXPECT_EQ(damaged.m_radiusSlider.m_nPos, 100);
                      EXPECT_EQ(damaged.m_thresholdSlider.m_nPos, 0);
                      Release(damaged.m_radiusSlider, 25, 8);
                      Release(damaged.m_thresholdSlider, 12, 8);
                      ClickItem(d, IDOK);
                  }),
                  IDOK);
        CProfile& profile = AfxGetAppProfile();
        // The slider counts tenths and the profile hundredths: position 25 is radius 2.5, stored
        // as 250. The threshold is stored as it stands.
        EXPECT_EQ(profile.GetProfileInt(CGaussianBlurDlg::Section(c.mode), u"Radius", -1), 250);
        EXPECT_EQ(profile.GetProfileInt(CGaussianBlurDlg::Section(c.mode), u"Tresh", -1), 12);
        // Nobody moved the amount. Its default position is 255 in one mode and 128 in the other,
        // yet both are stored as 100, so the slider's scale depends on the mode.
        EXPECT_EQ(profile.GetProfileInt(CGaussianBlurDlg::Section(c.mode), u"Amount", -1), 100);
    }
    ForgetBlurProfile();
}

TEST(GaussianBlurDlg, OnlyTheReleaseRecomputes)
{
    ForgetBlurProfile();
    const std::vector<BYTE> source = Picture(24, 20);
    std::vector<BYTE> dest(source.size());
    CGaussianBlurDlg dialog;
    // The dialog gets raw pointers, so both vectors must outlive it. They have to be set before it
    // runs, because opening already fills dest.
    dialog.m_pSource = source.data();
    dialog.m_pDest = dest.data();
    dialog.m_width = 24;
    dialog.m_height = 20;
    RunWith(dialog, [&](CDialog& d) {
        std::vector<BYTE> expected(source.size());
        CGaussianBlurDlg::ApplyFilter(0, source.data(), expected.data(), 24, 20, 1.0, 1.0, 0);
        EXPECT_EQ(dest, expected);  // the opening preview
        Release(dialog.m_radiusSlider, 0, 5);
        EXPECT_EQ(dest, expected);
        Release(dialog.m_radiusSlider, 0, 8);
        EXPECT_EQ(dest, source);
        ClickItem(d, IDCANCEL);
    });
}

// ---- hue/saturation and levels ---------------------------------------------------------

TEST(HueSatDlg, ReleasesApplyFromTheBackupAtTheRangeEnds)
{
    const std::vector<BYTE> backup = Picture(12, 10);
    struct Case {
        int hue, saturation, lightness;
    };
    // Positions are offsets from the neutral 180, 100 and 100: the last case means hue -90,
    // saturation +100 and lightness -80.
    for (Case c : {Case{0, 100, 100}, Case{360, 100, 100}, Case{180, 0, 150}, Case{90, 200, 20}}) {
        std::vector<BYTE> pixels = backup;
        CHueSatDlg dialog;
        dialog.m_pTarget = pixels.data();
        dialog.m_pBackup = backup.data();
        dialog.m_width = 12;
        dialog.m_height = 10;
        RunWith(dialog, [&](CDialog& d) {
            EXPECT_EQ(dialog.m_hue.ValueText(), CString(u"0"));
            Release(dialog.m_saturation, c.saturation, 8);
            Release(dialog.m_lightness, c.lightness, 8);
            Release(dialog.m_hue, c.hue, 5);
            Release(dialog.m_hue, c.hue, 8);
            // A second release at the same place does not pile up.
            Release(dialog.m_hue, c.hue, 8);
            ClickItem(d, IDOK);
        });
        std::vector<BYTE> expected = backup;
        // Lightness goes before saturation in this call, the reverse of the order in Case. A
        // single application must equal all the releases together, which holds only if each one
        // starts again from the backup.
        CLUTfunc().ApplyHueSaturation(expected.data(), 12, 10, c.hue - 180, c.lightness - 100, c.saturation - 100, 0);
        EXPECT_EQ(pixels, expected) << c.hue;
    }
}

TEST(LevelsDlg, GammaFromThePositionAndResetGivesTheOpeningPixels)
{
    struct Case {
        int position;
        double gamma;
    };
    // Up to 100 the gamma is position / 100, held to at least 0.01. Above that each step adds
    // 0.02, so 150 gives 1 + 50 * 0.02 = 2.0.
    for (Case c : {Case{0, 0.01}, Case{1, 0.01}, Case{50, 0.5}, Case{100, 1.0}, Case{150, 2.0}, Case{200, 3.0}})
        EXPECT_DOUBLE_EQ(CLevelsDlg::GammaOf(c.position), c.gamma) << c.position;

    const std::vector<BYTE> backup = Picture(12, 10);
    std::vector<BYTE> pixels = backup;
    CLevelsDlg dialog;
    dialog.m_pTarget = pixels.data();
    dialog.m_pBackup = backup.data();
    dialog.m_width = 12;
    dialog.m_height = 10;
    RunWith(dialog, [&](CDialog& d) {
        Release(dialog.m_inLow, 40, 8);
        Release(dialog.m_gamma, 30, 8);
        EXPECT_NE(pixels, backup);
        // Two releases must give the same pixels as one table built from both settings; gamma
        // position 30 is 0.3.
        std::vector<BYTE> expected = backup;
        CLUTfunc lut;
        lut.SetLevels(40, 255, 0, 255, 0.3);
        lut.ApplyToBGRA(expected.data(), 12, 10);
        EXPECT_EQ(pixels, expected);
        ClickItem(d, CLevelsDlg::IDC_RESET);
        EXPECT_EQ(dialog.m_inLow.m_nPos, 0);
        EXPECT_EQ(dialog.m_gamma.m_nPos, 100);
        ClickItem(d, IDOK);
    });
    // Compared after OK, so the reset has to bring back the pixels and not just the slider
    // positions.
    EXPECT_EQ(pixels, backup);
}

// ---- colour count --------------------------------------------------------------------------

TEST(NumColorsDlg, ShowsItsMembersAndKeepsOpenOnANonNumber)
{
    for (int separation : {0, 1}) {
        CNumColorsDlg dialog;
        dialog.m_numColors = 12;
        dialog.m_noiseFilter = 1;
        dialog.m_despeckle = 1;
        dialog.m_blackOnTop = 1;
        dialog.m_fidelityDisabled = separation;
        // The handler captures nothing, so it can pass the text out only through a static. That is
        // constructed once, hence the Empty in each round.
        static CString shown;
        shown.Empty();
        const VsMessageBoxHandler old = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            shown = text;
            return IDOK;
        });
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemInt(CNumColorsDlg::IDC_COLORS), 12u);
            EXPECT_EQ(d.GetDlgItemInt(CNumColorsDlg::IDC_NOISE_STRENGTH), 100u);
            EXPECT_EQ(d.GetDlgItemInt(CNumColorsDlg::IDC_FIDELITY), 200u);
            EXPECT_TRUE(d.IsDlgButtonChecked(CNumColorsDlg::IDC_CUTOUT));
            EXPECT_TRUE(d.IsDlgButtonChecked(CNumColorsDlg::IDC_NOISE));
            EXPECT_TRUE(d.IsDlgButtonChecked(CNumColorsDlg::IDC_DESPECKLE));
            EXPECT_TRUE(d.IsDlgButtonChecked(CNumColorsDlg::IDC_BLACK_ON_TOP));
            EXPECT_EQ(d.GetDlgItem(CNumColorsDlg::IDC_FIDELITY)->IsWindowEnabled() != 0, separation == 0);
            TypeInto(d, CNumColorsDlg::IDC_COLORS, u"many");
            // The refused OK must show a message and leave the dialog open, so that the same run
            // can go on with a valid number.
            ClickItem(d, IDOK);
            EXPECT_TRUE(d.IsWindowVisible());
            EXPECT_FALSE(shown.IsEmpty());
            TypeInto(d, CNumColorsDlg::IDC_COLORS, u"4");
            ClickItem(d, CNumColorsDlg::IDC_STACKED);
            // Despeckle opened checked, so this click clears it.
            ClickItem(d, CNumColorsDlg::IDC_DESPECKLE);
            ClickItem(d, IDOK);
        });
        VsSetMessageBoxHandler(old);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.m_numColors, 4u);
        EXPECT_EQ(dialog.m_layerKind, 1);
        EXPECT_EQ(dialog.m_despeckle, 0);
    }
}

}  // namespace bitmap_dialogs_test
