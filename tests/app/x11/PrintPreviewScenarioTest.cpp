// The whole program on a real display with a picture opened from a PNG file
// and a shape drawn over it: File > Print Preview, chosen by the real pointer,
// shows on its page the drawing as it will print, in the drawing's colours,
// not a grey block.

#include "MenuScenario.h"
#include "UserDialogs.h"

#include "platform/testsupport/PrintPreviewProbe.h"
#include "raster/DIBSection.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace print_preview_scenario_test {

constexpr int kWidth = 400, kHeight = 300;

// Quarters of strong colours: every pixel of the drawing stands apart from
// the white paper and the preview's grey background and shadows.
std::vector<BYTE> Quarters()
{
    std::vector<BYTE> rgb(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            BYTE* p = &rgb[(size_t(y) * kWidth + x) * 3];
            const bool right = x >= kWidth / 2, low = y >= kHeight / 2;
            p[0] = BYTE(right ? 0 : 230);
            p[1] = BYTE(low ? 200 : 0);
            p[2] = BYTE(right != low ? 220 : 0);
        }
    return rgb;
}

bool Colourful(DWORD rgb)
{
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}

class PrintPreviewScenario : public MenuScenario {
protected:
    void SetUp() override
    {
        MenuScenario::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(OpenPicture("quarters.png", Quarters(), kWidth, kHeight).IsEmpty());
        auto shape = std::make_unique<CDrawObject>();
        shape->Type = OBJ_BEZIER;
        shape->Bezier.MakeRectangle();
        shape->Box.Set(60, 40, 150, 90, 0);
        shape->FillColor = RGB(240, 0, 240);
        shape->SetSize(150, 90);
        Doc()->Objects.push_back(std::move(shape));
        View()->Invalidate();
        VsTestPumpMessages(200);
        // The preview runs a loop of its own; its pages are looked for there.
        ServeInMenuLoops();
    }
    void Serve() override
    {
        MenuScenario::Serve();
        RECT found{};
        const bool shown = VsTestPrintPreviewPageArea(found);
        std::lock_guard<std::mutex> lock(asking);
        previewShown = shown;
        if (shown)
            pageArea = found;
    }
    bool PreviewShown()
    {
        std::lock_guard<std::mutex> lock(asking);
        return previewShown;
    }

    bool previewShown = false;
    RECT pageArea{};
};

TEST_F(PrintPreviewScenario, ThePageShowsTheDrawingInItsOwnColours)
{
    std::vector<DWORD> screen;
    RECT area{};
    ASSERT_TRUE(Choose({'F', {}, ID_FILE_PRINT_PREVIEW},
                       [&] {
                           if (!VsXTestWaitUntil([&] { return PreviewShown(); }, 15000))
                               return;
                           Sleep(1000);  // the page is drawn once laid out
                           {
                               std::lock_guard<std::mutex> lock(asking);
                               area = pageArea;
                           }
                           VsXTestGrabScreen(area, screen);
                           VsXTestKey(VK_ESCAPE);
                       },
                       [&] { return !PreviewShown(); }));
    const int width = area.right - area.left, height = area.bottom - area.top;
    ASSERT_GT(width, 0) << "no preview was shown";
    ASSERT_EQ(screen.size(), size_t(width) * height);

    // Where the drawing shows on the page: every pixel of colour.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Colourful(screen[size_t(y) * width + x])) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "nothing of the drawing on the page";
    const int shownWidth = right - left + 1, shownHeight = bottom - top + 1;
    ASSERT_GT(shownWidth, 40);
    EXPECT_NEAR(double(shownWidth) / shownHeight, double(kWidth) / kHeight, 0.05);

    // The drawing as it prints, sampled at the preview's scale: the colours
    // agree wherever the preview's smoothing leaves the pixel whole.
    CDIBSection drawing;
    Doc()->RenderToBitmap(drawing, FALSE, RGB(255, 255, 255));
    ASSERT_EQ(drawing.GetWidth(), kWidth);
    ASSERT_EQ(drawing.GetHeight(), kHeight);
    int compared = 0, agreeing = 0;
    for (int y = 1; y + 1 < shownHeight; ++y)
        for (int x = 1; x + 1 < shownWidth; ++x) {
            const int dx = std::min(kWidth - 1, int((x + 0.5) * kWidth / shownWidth));
            const int dy = std::min(kHeight - 1, int((y + 0.5) * kHeight / shownHeight));
            const BYTE* want = drawing.GetBits() + (size_t(kHeight - 1 - dy) * kWidth + dx) * 4;
            const DWORD got = screen[size_t(top + y) * width + left + x];
            const int diff = std::max({std::abs(int(got >> 16 & 0xFF) - want[2]),
                                       std::abs(int(got >> 8 & 0xFF) - want[1]), std::abs(int(got & 0xFF) - want[0])});
            ++compared;
            agreeing += diff <= 24;
        }
    EXPECT_GE(agreeing, compared * 95 / 100) << agreeing << " of " << compared << " pixels as printed";
}

}  // namespace print_preview_scenario_test
