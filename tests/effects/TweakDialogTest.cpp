// "Bitmap Color Tweak" driven through its controls: the preview's size, the
// Random button's positions, the sliders a filter choice resets, the height
// that follows the filter's parameter count, and Apply against Cancel.

#include "controls/DialogDriving.h"
#include "effects/FilterFactoryDlg.h"
#include "platform/framework/Random.h"
#include "platform/windowing/WindowImage.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tweak_dialog_test {

using D = CFilterFactoryDlg;

// Checks CFilterFactoryDlg both through its static size and random-position helpers and as a
// running dialog. Feed lends a dialog the pixels, RunWith opens it, and Choose selects a filter as
// the combo box would, which sets the sliders, the dialog's height and the preview. Separate
// CFilterFactory objects serve to find a filter with a wanted number of parameters and to compute
// the expected result, so the dialog's own factory is left alone. The caller's pixels may change
// on OK and must stay as they were until then.
std::vector<BYTE> Picture(int width, int height)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* q = &p[(size_t(y) * width + x) * 4];
            q[0] = BYTE(x * 255 / (width - 1));
            q[1] = BYTE((x / 3 + y / 3) % 2 ? 210 : 60);
            q[2] = BYTE(y * 255 / (height - 1));
            q[3] = 255;
        }
    return p;
}

// The dialog works on these pixels, of this size.
void Feed(D& dialog, std::vector<BYTE>& pixels, int width, int height)
{
    // Just the pointer is handed over, so the vector must outlive the dialog and must not be
    // resized while it runs. When OK applies the filter, the result lands in this same vector.
    dialog.m_pSource = pixels.data();
    dialog.m_sourceWidth = width;
    dialog.m_sourceHeight = height;
}

void Choose(CDialog& d, int index)
{
    auto* list = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_FILTER));
    // SetCurSel changes the selection without sending CBN_SELCHANGE, so the notice is sent by
    // hand; without it the dialog would keep the old filter.
    list->SetCurSel(index);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_FILTER, CBN_SELCHANGE), LPARAM(list->m_hWnd));
    VsTestPumpMessages();
}

// The first filter of the table with this many parameters.
int FilterWithParams(int count)
{
    CFilterFactory factory;
    // An empty name marks the end of the table. The parameter count belongs to the selected
    // filter, so each one is selected before it is asked; -1 means that none fits.
    for (int i = 0; !factory.GetFilterName(i).IsEmpty(); ++i) {
        factory.SelectFilter(i);
        if (factory.GetParamCount() == count)
            return i;
    }
    return -1;
}

CRect ClientRectOf(CDialog& d, CWnd& item)
{
    CRect r;
    item.GetWindowRect(&r);
    d.ScreenToClient(&r);
    return r;
}


TEST(TweakDialog, PreviewSizeIsOneToOneOnlyForASourceStrictlyInsideTheFrame)
{
    struct Case {
        int frameW, frameH, sourceW, sourceH, w, h;
    };
    // The smaller of the two ratios decides. For 400 x 150 in a 200 x 150 frame it is 200 / 400,
    // giving 200 x 75; for 100 x 600 it is 150 / 600, giving 25 x 150. A frame without width gives
    // an empty size.
    for (Case c : {Case{200, 150, 120, 90, 120, 90},   // smaller in both: 1:1
                   Case{200, 150, 200, 90, 200, 90},   // as wide: resampled at factor 1
                   Case{200, 150, 400, 150, 200, 75},  // wider: by width
                   Case{200, 150, 100, 600, 25, 150},  // taller: by height
                   Case{0, 150, 50, 50, 0, 0}}) {
        EXPECT_EQ(D::PreviewSize(c.frameW, c.frameH, c.sourceW, c.sourceH), CSize(c.w, c.h))
            << c.sourceW << "x" << c.sourceH;
    }
}

TEST(TweakDialog, RandomPositionsRoundTheDrawOntoTheSliderRange)
{
    // The expected position is draw * 255 / 32767, rounded. Draw 64 gives 0.498 and so 0, 65 gives
    // 0.506 and so 1; 16383 and 16384 lie on either side of 127.5.
    for (auto [draw, position] : std::vector<std::pair<int, int>>{
             {0, 0}, {64, 0}, {65, 1}, {16383, 127}, {16384, 128}, {32766, 255}, {32767, 255}})
        EXPECT_EQ(D::RandomPosition(draw), position) << draw;
}

TEST(TweakDialog, RandomMovesEverySliderAndAChoiceResetsThemToTheDefaults)
{
    const std::vector<BYTE> source = Picture(40, 30);
    std::vector<BYTE> pixels = source;
    D dialog;
    Feed(dialog, pixels, 40, 30);
    const int few = FilterWithParams(1);
    ASSERT_GE(few, 0);
    RunWith(dialog, [&](CDialog& d) {
        Choose(d, few);
        std::vector<int> defaults;
        for (CSliderEx& s : dialog.m_sliders)
            defaults.push_back(s.m_nPos);

        // The generator is seeded twice with the same value: first to work out the expected
        // positions, then so that the button draws the same numbers. This holds as long as the
        // button takes one draw per slider, in slider order, and nothing else draws in between.
        VsSrand(77);
        std::vector<int> expected;
        for (int i = 0; i < D::kSliders; ++i)
            expected.push_back(D::RandomPosition(VsRand()));
        VsSrand(77);
        ClickItem(d, D::IDC_RANDOM);
        std::vector<int> positions;
        for (CSliderEx& s : dialog.m_sliders)
            positions.push_back(s.m_nPos);
        EXPECT_EQ(positions, expected);  // the disabled sliders move too
        EXPECT_FALSE(dialog.m_sliders[1].IsWindowEnabled());

        // Choosing the filter that is already selected must reset the sliders as well.
        Choose(d, few);
        positions.clear();
        for (CSliderEx& s : dialog.m_sliders)
            positions.push_back(s.m_nPos);
        EXPECT_EQ(positions, defaults);
        ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(pixels, source);
}

TEST(TweakDialog, TheClientAreaEndsAMarginBelowTheFiltersLastSliderAndHidesTheRest)
{
    std::vector<BYTE> pixels = Picture(40, 30);
    D dialog;
    Feed(dialog, pixels, 40, 30);
    // One, four and all eight parameters; the table has no filter of eight,
    // so a test filter with eight is added after the others.
    CFilterFactory table;
    int filters = 0;
    while (!table.GetFilterName(filters).IsEmpty())
        ++filters;
    ASSERT_EQ(FilterWithParams(8), -1);
    const int one = FilterWithParams(1), four = FilterWithParams(4);
    ASSERT_GE(one, 0);
    ASSERT_GE(four, 0);
    RunWith(dialog, [&](CDialog& d) {
        CFilterFactory::ParamEntry eight[CFilterFactory::kParamCount] = {};
        for (auto& entry : eight)
            entry = {u"Test", 100, RGB(255, 255, 255)};
        // The new filter takes the first free index, and its combo box row is added last, so row
        // and table index agree. The parameter count checked in the loop would show it if they did
        // not.
        dialog.m_factory.AddFilter(filters, u"Eight", 8, eight);
        dialog.m_list.AddString(u"Eight");
        for (auto [index, count] : {std::pair{one, 1}, std::pair{four, 4}, std::pair{filters, 8}}) {
            Choose(d, index);
            EXPECT_EQ(dialog.m_factory.GetParamCount(), count);
            CRect client, margin(0, 0, 0, 7);
            d.GetClientRect(&client);
            // Turns the margin of 7 dialog units into pixels, which depend on the dialog's font.
            d.MapDialogRect(&margin);
            EXPECT_EQ(client.bottom, ClientRectOf(d, dialog.m_sliders[count - 1]).bottom + margin.bottom) << count;
            for (int i = 0; i < D::kSliders; ++i) {
                EXPECT_EQ(bool(dialog.m_sliders[i].IsWindowEnabled()), i < count) << count << " " << i;
                // The style bit is read because it belongs to the slider itself, whereas
                // IsWindowVisible would also depend on its parent.
                EXPECT_EQ(bool(dialog.m_sliders[i].GetStyle() & WS_VISIBLE), i < count) << count << " " << i;
            }
        }
        ClickItem(d, IDCANCEL);
    });
}

TEST(TweakDialog, TheFrameShowsThePreview)
{
    // What a person sees inside the preview's frame: the picture's many
    // colours, not the dialog's ground (it drew on the frame from outside
    // the frame's own paint, which nothing kept).
    std::vector<BYTE> pixels = Picture(120, 80);
    D dialog;
    Feed(dialog, pixels, 120, 80);
    size_t colours = 0;
    RunWith(dialog, [&](CDialog& d) {
        d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        VsTestPumpMessages();
        std::vector<DWORD> image;
        int width = 0, height = 0;
        ASSERT_TRUE(VsGrabWindowImage(d.m_hWnd, image, width, height));
        CRect window;
        d.GetClientRect(&window);
        // The grabbed image can have more pixels than the client area has units. With a client
        // width of 400 and an image width of 800 the scale is 2, so a frame starting at 10 is read
        // from pixel 20.
        const int scale = std::max(1, width / std::max(1, int(window.Width())));
        CRect frame = ClientRectOf(d, dialog.m_frame);
        std::set<DWORD> seen;
        // Alpha is forced to full before a pixel is counted, so two pixels that differ in alpha
        // alone count as one colour.
        for (int y = frame.top * scale; y < frame.bottom * scale && y < height; ++y)
            for (int x = frame.left * scale; x < frame.right * scale && x < width; ++x)
                seen.insert(image[size_t(y) * width + x] | 0xFF000000u);
        colours = seen.size();
        ClickItem(d, IDCANCEL);
    });
    EXPECT_GT(colours, 50u);
}

TEST(TweakDialog, ApplyFiltersTheWholeBitmapAndCancelLeavesIt)
{
    const std::vector<BYTE> source = Picture(300, 220);  // larger than the frame: a scaled preview
    const int filter = FilterWithParams(1);
    ASSERT_GE(filter, 0);
    for (int button : {IDCANCEL, IDOK}) {
        std::vector<BYTE> pixels = source;
        D dialog;
        Feed(dialog, pixels, 300, 220);
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            EXPECT_LT(dialog.m_previewWidth, 300);
            Choose(d, filter);
            dialog.m_sliders[0].SetPos(200);
            // The dialog takes up the new position when the slider notifies it; the parameter is
            // then checked to be 200 while the source is still untouched.
            dialog.m_sliders[0].NotifyParent(8);
            VsTestPumpMessages();
            EXPECT_EQ(dialog.m_factory.GetParam(0), 200);
            EXPECT_EQ(pixels, source);  // only the preview has changed so far
            ClickItem(d, button);
        });
        EXPECT_EQ(result, button);
        if (button == IDCANCEL) {
            EXPECT_EQ(pixels, source);
            continue;
        }
        // The expected result comes from filtering the full-size source directly. Equality shows
        // that OK ran the filter on the whole bitmap, not on an enlarged preview, and the last
        // check rules out a filter that changes nothing at 200.
        std::vector<BYTE> expected = source;
        CFilterFactory factory;
        factory.SelectFilter(filter);
        factory.SetParam(0, 200);
        ASSERT_TRUE(factory.SetImage(expected.data(), 300, 220));
        factory.Apply();
        EXPECT_EQ(pixels, expected);
        EXPECT_NE(pixels, source);
    }
}

}  // namespace tweak_dialog_test
