// A slider draws the marks the program asks for: its two ends, the marks set
// one by one (a few of them never become a band of one mark per unit), or
// one per step with automatic marks.

#include "platform/windowing/WindowImage.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace slider_ticks_test {

std::vector<DWORD> Picture(HWND window, int& width, int& height)
{
    std::vector<DWORD> pixels;
    if (!VsGrabWindowImage(window, pixels, width, height))
        pixels.clear();
    return pixels;
}

int Grey(DWORD p) { return int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF); }

// The most separate marks on one row of the slider's picture: runs of
// pixels clearly darker than the window behind, a few pixels wide at most,
// on rows where the same slider without marks (its groove and thumb) draws
// nothing dark.
int MarksOnARow(CSliderCtrl& slider)
{
    int width = 0, height = 0;
    const std::vector<DWORD> marked = Picture(slider.m_hWnd, width, height);
    slider.ModifyStyle(TBS_BOTH | TBS_TOP | TBS_AUTOTICKS, TBS_NOTICKS);
    int plainWidth = 0, plainHeight = 0;
    const std::vector<DWORD> plain = Picture(slider.m_hWnd, plainWidth, plainHeight);
    if (marked.empty() || plain.size() != marked.size())
        return -1;
    const int ground = Grey(marked[0]);
    const auto dark = [&](const std::vector<DWORD>& pixels, int x, int y) {
        return Grey(pixels[size_t(y) * width + x]) < ground - 90;
    };
    int most = 0;
    for (int y = 0; y < height; ++y) {
        bool bare = true;
        for (int x = 0; x < width && bare; ++x)
            bare = !dark(plain, x, y);
        if (!bare)
            continue;
        int marks = 0, run = 0;
        for (int x = 0; x <= width; ++x) {
            if (x < width && dark(marked, x, y)) {
                ++run;
                continue;
            }
            if (run > 0 && run <= 4)
                ++marks;
            run = 0;
        }
        most = std::max(most, marks);
    }
    return most;
}

struct TicksCase {
    const char* what;
    DWORD style;
    int maximum;
    std::vector<int> tics;
    int frequency;  // 0: none set
    int fewest, most;
};

TEST(SliderTicks, TheSliderDrawsTheEndsTheMarksSetOrOnePerStep)
{
    const std::vector<TicksCase> cases = {
        {"the two ends only", TBS_BOTH, 254, {}, 0, 2, 2},
        {"three marks between the ends", TBS_BOTH, 254, {63, 127, 191}, 0, 5, 6},
        {"one mark per unit", TBS_BOTH | TBS_AUTOTICKS, 10, {}, 0, 11, 11},
        {"one mark per five units", TBS_BOTH | TBS_AUTOTICKS, 50, {}, 5, 11, 11},
    };
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Sliders", WS_POPUP | WS_VISIBLE, 0, 0, 300, 80, nullptr, nullptr));
    for (const TicksCase& c : cases) {
        CSliderCtrl slider;
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 290, 50), &parent, 1)) << c.what;
        slider.SetRange(0, c.maximum);
        slider.ClearTics();
        for (int tic : c.tics)
            EXPECT_TRUE(slider.SetTic(tic)) << c.what;
        if (c.frequency)
            slider.SetTicFreq(c.frequency);
        EXPECT_FALSE(slider.SetTic(c.maximum + 1)) << c.what << ": a mark off the range is refused";
        const int marks = MarksOnARow(slider);
        EXPECT_GE(marks, c.fewest) << c.what;
        EXPECT_LE(marks, c.most) << c.what;
        slider.DestroyWindow();
    }
    parent.DestroyWindow();
}

}  // namespace slider_ticks_test
