// The frame size and rate dialog through its controls: the preset grid with
// the user's "usersizes.lib", the Mega Render fields, the rate chooser and
// the preview's bounce; the preset file's bytes and its damaged forms.
#include "AnimationDialogFixture.h"

#include "animation/AnimationSizeDlg.h"
#include "platform/framework/File.h"

#include <array>
#include <fstream>
#include <iterator>

namespace animation_size_dlg_test {

using animtest::AnimationStoreTest;
using animtest::ClickControl;
using animtest::ControlText;
using animtest::DialogHookScope;
using D = CAnimationSizeDlg;

// Low byte first and without a terminator, since the file stores a length in front of each string
// instead.
std::vector<BYTE> Utf16(const char16_t* text)
{
    std::vector<BYTE> bytes;
    for (const char16_t* p = text; *p; ++p) {
        bytes.push_back(BYTE(*p & 0xFF));
        bytes.push_back(BYTE(*p >> 8));
    }
    return bytes;
}

// One array of one wide string, as the framework writes it.
void AppendArrayOfOne(std::vector<BYTE>& bytes, const char16_t* text)
{
    const std::vector<BYTE> units = Utf16(text);
    // The array's count as a little-endian 16-bit number, the three bytes that mark a wide string,
    // then the length in characters. The length has a single byte here, so this helper suits short
    // texts only: "My preset" gives 9.
    const BYTE head[] = {0x01, 0x00, 0xFF, 0xFE, 0xFF, BYTE(units.size() / 2)};
    bytes.insert(bytes.end(), std::begin(head), std::end(head));
    bytes.insert(bytes.end(), units.begin(), units.end());
}

// The file holds three parallel arrays, in the order names, descriptions, sizes; a preset is the
// entry at the same index in each.
std::vector<BYTE> MyPresetBytes()
{
    std::vector<BYTE> bytes;
    AppendArrayOfOne(bytes, u"My preset");
    AppendArrayOfOne(bytes, u"(640 x 480)");
    AppendArrayOfOne(bytes, u"640,480");
    return bytes;
}

// A file that cannot be opened gives an empty vector, so the comparison in the test fails instead
// of the helper.
std::vector<BYTE> ReadBytes(const CString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder is made first because ofstream does not create one. The stream is a temporary that
// closes at the end of the statement, so the bytes are on file before the next load.
void WriteBytes(const CString& path, const std::vector<BYTE>& bytes)
{
    VsCreateFolders(GetPathFolder(path));
    std::ofstream(path.ToUtf8(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class AnimationSizeDlgTest : public AnimationStoreTest {
protected:
    // The timer to stop belongs to the preview window, not to the dialog; without it the preview
    // moves only as the test drives it. The hook has to close the dialog for DoModal to return.
    INT_PTR Run(D& dialog, const std::function<void(D&)>& hook)
    {
        DialogHookScope scope([&](CDialog& d) {
            auto& size = static_cast<D&>(d);
            size.m_preview.KillTimer(CAnimSizeWnd::kTimer);
            hook(size);
        });
        return dialog.DoModal();
    }
    // Saves through the program's own writer and path. It has to run before the dialog opens, so
    // that the grid finds the rows.
    void WritePresets(std::initializer_list<std::array<const char16_t*, 3>> rows)
    {
        UserSizePresets presets;
        for (const auto& row : rows)
            presets.Add(row[0], row[1], row[2]);
        ASSERT_TRUE(SaveUserSizes(UserSizesPath(true), presets));
    }
    // Counts what is in the file, not what the dialog shows. The list starts with a stale entry,
    // so a load that fails without emptying it would return 1 instead of 0.
    int UserPresetCount() const
    {
        UserSizePresets presets;
        presets.Add(u"stale", u"", u"1,1");
        LoadUserSizes(UserFile("usersizes.lib"), presets);
        return presets.GetCount();
    }
    static std::vector<CString> Labels(D& d)
    {
        std::vector<CString> labels;
        for (int i = 0; i < d.m_grid.GetCount(); ++i)
            labels.push_back(d.m_grid.GetItemLabel(i));
        return labels;
    }
    // Positions count from 0 across the whole grid: the three built-in sizes take 0 to 2 and the
    // user's presets start at 3.
    static void Pick(D& d, int position)
    {
        VsTestClick(d.m_grid.m_hWnd, d.m_grid.CellRect(d.m_grid.ComputeLayout(), position).CenterPoint());
        VsTestPumpMessages();
    }
    static bool Shown(D& d, UINT id) { return d.GetDlgItem(id)->IsWindowVisible(); }
};

TEST_F(AnimationSizeDlgTest, MyPresetIsWrittenAndReadAsTheFrameworksThreeStringArrays)
{
    D dialog;
    dialog.m_width = 640;
    dialog.m_height = 480;
    Run(dialog, [&](D& d) {
        EXPECT_FALSE(Shown(d, D::IDC_PRESET_NAME));
        EXPECT_FALSE(Shown(d, D::IDC_SAVE));
        ClickControl(d, D::IDC_ADD_PRESET);
        EXPECT_TRUE(Shown(d, D::IDC_PRESET_NAME));
        EXPECT_EQ(ControlText(d, D::IDC_PRESET_NAME), u"My preset");
        ClickControl(d, D::IDC_SAVE);
        EXPECT_FALSE(Shown(d, D::IDC_SAVE));
        EXPECT_EQ(Labels(d), (std::vector<CString>{u"320x200", u"480x480", u"600x400", u"My preset"}));
        // An item's data is its index among the user's presets, so the first one, at position 3,
        // carries 0.
        EXPECT_EQ(d.m_grid.GetItemData(3), 0);
        EXPECT_EQ(d.m_grid.GetSelected(), -1);
        d.EndDialog(IDCANCEL);
    });
    // The dialog was closed with IDCANCEL, yet the preset is in the file: Save writes at once and
    // does not wait for OK.
    EXPECT_EQ(ReadBytes(UserFile("usersizes.lib")), MyPresetBytes());

    UserSizePresets read;
    LoadUserSizes(UserFile("usersizes.lib"), read);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.names[0], u"My preset");
    EXPECT_EQ(read.descriptions[0], u"(640 x 480)");
    EXPECT_EQ(read.sizes[0], u"640,480");
}

TEST_F(AnimationSizeDlgTest, PresetsSetTheSizeAndMegaRenderAndTheMultiplierFieldsFollow)
{
    // A size may begin with a multiplier, and the numbers after it are then the export size:
    // "2:1280,960" sets a frame of 640 x 480, and "4:400,200" one of 100 x 50.
    WritePresets({{u"Double", u"(640 x 480) 2x Mega Render", u"2:1280,960"},
                  {u"Quad", u"(100 x 50) 4x Mega Render", u"4:400,200"},
                  {u"Broken", u"(0 x 0)", u"wide,0"}});
    D dialog;
    dialog.m_width = 800;
    dialog.m_height = 600;
    Run(dialog, [&](D& d) {
        struct Case {
            int position;
            int mega;
            int width, height;
            const char16_t* multiplier;  // null: the fields are hidden
            const char16_t* exportWidth;
            const char16_t* exportHeight;
        };
        // The rows run in this order in one dialog, and the last depends on the one before it: the
        // 480 x 480 it expects is what position 1 left behind. The mega value is a choice, not a
        // factor: 0 is none, 1 is x 2 and 2 is x 4.
        const Case cases[] = {
            {3, 1, 640, 480, u"x 2 =", u"1280", u"960"},
            {4, 2, 100, 50, u"x 4 =", u"400", u"200"},
            {1, 0, 480, 480, nullptr, nullptr, nullptr},
            // Numbers that are not above 0 leave the size as it was.
            {5, 0, 480, 480, nullptr, nullptr, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.position);
            Pick(d, c.position);
            EXPECT_EQ(d.m_megaRender, c.mega);
            EXPECT_EQ(_ttoi(ControlText(d, D::IDC_WIDTH)), c.width);
            EXPECT_EQ(_ttoi(ControlText(d, D::IDC_HEIGHT)), c.height);
            for (UINT id : {D::IDC_MULTIPLIER, D::IDC_EXPORT_WIDTH, D::IDC_EXPORT_HEIGHT, D::IDC_EXPORT_LABEL})
                EXPECT_EQ(Shown(d, id), c.multiplier != nullptr) << id;
            if (c.multiplier) {
                EXPECT_EQ(ControlText(d, D::IDC_MULTIPLIER), c.multiplier);
                EXPECT_EQ(ControlText(d, D::IDC_EXPORT_WIDTH), c.exportWidth);
                EXPECT_EQ(ControlText(d, D::IDC_EXPORT_HEIGHT), c.exportHeight);
            }
            EXPECT_EQ(d.m_preview.m_width, c.width);
        }
        // Typing follows into the export size; below 1 counts as 1.
        Pick(d, 3);
        CWnd* width = d.GetDlgItem(D::IDC_WIDTH);
        width->SetFocus();
        // Selects the whole field, so that the typed 0 replaces the 640 instead of being added to
        // it.
        VsTestKey(width->m_hWnd, 'A', false, true);
        VsTestType(width->m_hWnd, u"0");
        VsTestPumpMessages();
        EXPECT_EQ(d.m_width, 1);
        EXPECT_EQ(ControlText(d, D::IDC_EXPORT_WIDTH), u"2");
        // Counting 0 as 1 does not rewrite the field, so the 5 joins the 0 and "05" reads as 5,
        // exported as 10. Had the field been changed to 1, it would read 15 and export 30.
        VsTestType(width->m_hWnd, u"5");
        VsTestPumpMessages();
        EXPECT_EQ(ControlText(d, D::IDC_EXPORT_WIDTH), u"10");
        ClickControl(d, IDOK);
    });
    // The caller gets the frame size and the Mega Render choice, not the multiplied export size of
    // 10.
    EXPECT_EQ(dialog.m_width, 5);
    EXPECT_EQ(dialog.m_height, 480);
    EXPECT_EQ(dialog.m_megaRender, 1);
}

TEST_F(AnimationSizeDlgTest, RemoveTakesOnlyTheSelectedUserPreset)
{
    WritePresets({{u"One", u"(1 x 1)", u"1,1"}, {u"Two", u"(2 x 2)", u"2,2"}});
    D dialog;
    Run(dialog, [&](D& d) {
        ClickControl(d, D::IDC_REMOVE_PRESET);  // nothing selected
        Pick(d, 0);                             // a built-in
        ClickControl(d, D::IDC_REMOVE_PRESET);
        // Neither click may touch the file: the first had no selection and the second a built-in
        // size.
        EXPECT_EQ(UserPresetCount(), 2);
        EXPECT_EQ(d.m_grid.GetCount(), 5);
        Pick(d, 3);
        ClickControl(d, D::IDC_REMOVE_PRESET);
        EXPECT_EQ(Labels(d), (std::vector<CString>{u"320x200", u"480x480", u"600x400", u"Two"}));
        // "Two" had index 1 and moves up to 0. A stale index here would make the next removal miss
        // its preset.
        EXPECT_EQ(d.m_grid.GetItemData(3), 0);
        d.EndDialog(IDCANCEL);
    });
    UserSizePresets left;
    LoadUserSizes(UserFile("usersizes.lib"), left);
    ASSERT_EQ(left.GetCount(), 1);
    EXPECT_EQ(left.sizes[0], u"2,2");
}

TEST_F(AnimationSizeDlgTest, TheRateChooserShowsTheCallersRateAndOkReturnsTheChosenOne)
{
    struct Case {
        int given;
        const char16_t* shown;
        int returned;            // OK at once
        int afterOneStepLeft;    // OK after the left arrow
        UINT previewPeriodAfter; // the preview's pace at that rate
    };
    // A rate the chooser lacks goes to a near stop, 29 to 30. Left steps run 24, 25, 30 and then
    // round to 24 again. The periods match twice the whole part of 1000 / rate: for 24 that is 41
    // doubled, 82, where 2000 / 24 would give 83.
    const Case cases[] = {
        {24, u"24 FPS", 24, 25, 80},
        {25, u"25 FPS", 25, 30, 66},
        {29, u"30 FPS", 30, 24, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Each rate gets a fresh dialog for each way: first OK alone, which already turns 29 into
        // 30, then OK after one step.
        for (bool step : {false, true}) {
            D dialog;
            dialog.m_frameRate = c.given;
            Run(dialog, [&](D& d) {
                EXPECT_EQ(d.m_rateSlider.GetStopText(d.m_rateSlider.GetPosition()), c.shown);
                if (step) {
                    animtest::StepStops(d.m_rateSlider, 1);
                    EXPECT_EQ(d.m_preview.m_rate, c.afterOneStepLeft);
                    EXPECT_EQ(CAnimSizeWnd::PeriodFor(d.m_preview.m_rate), c.previewPeriodAfter);
                }
                ClickControl(d, IDOK);
            });
            EXPECT_EQ(dialog.m_frameRate, step ? c.afterOneStepLeft : c.returned);
        }
    }
}

TEST_F(AnimationSizeDlgTest, CancelLeavesTheCallersValues)
{
    D dialog;
    dialog.m_width = 321;
    dialog.m_frameRate = 29;
    EXPECT_EQ(Run(dialog, [&](D& d) {
        Pick(d, 2);
        ClickControl(d, IDCANCEL);
    }),
              IDCANCEL);
    // OK would have returned 30 for this rate, so finding 29 shows that Cancel did not write the
    // chooser's rate back.
    EXPECT_EQ(dialog.m_frameRate, 29);
}

TEST_F(AnimationSizeDlgTest, DamagedPresetFilesGiveNoUserPresets)
{
    const std::vector<BYTE> good = MyPresetBytes();
    std::vector<std::vector<BYTE>> damaged;
    // The cuts fall inside the first count, just before the first length byte, in the middle of
    // the first name, and one byte before the end, where only the last size is incomplete.
    for (size_t cut : {size_t(1), size_t(5), size_t(20), good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(cut));
    // A count far beyond the bytes that follow, in both count forms.
    damaged.push_back({0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 'a', 0});
    // The long form: a 16-bit count of 0xFFFF says that a 32-bit count follows, here 0x7FFFFFFF
    // with no data after it. The row above uses the short form, 65534 strings with one present.
    damaged.push_back({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    // Three arrays that do not line up.
    std::vector<BYTE> uneven = good;
    // With a count of 0 the names end after two bytes, and the next array's count is then read
    // from the string mark FF FE, as 65279.
    uneven[0] = 0x00;
    damaged.push_back(uneven);

    for (const std::vector<BYTE>& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(UserFile("usersizes.lib"), bytes);
        EXPECT_EQ(UserPresetCount(), 0);
    }
    // The last damaged file is still in place, so the dialog has to open on it with just the three
    // built-in sizes.
    D dialog;
    Run(dialog, [&](D& d) {
        EXPECT_EQ(d.m_grid.GetCount(), 3);
        d.EndDialog(IDCANCEL);
    });
}

TEST(AnimSizeWnd, BounceEaseAtTheBreakpointsInSinglePrecision)
{
    struct Case {
        float t;
        float expected;
    };
    // The values follow four parabolas of the same steepness, 7.5625 x t², which meet at 4/11,
    // 8/11 and 10/11. For 0.25 that is 7.5625 x 0.0625 = 0.47265625; for 0.5, in the second arc,
    // 7.5625 x (0.5 - 6/11)² + 0.75 = 0.765625.
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.25f, 0.47265625f},
        {0.36363634f, 0.99999982f},  // just before the first bounce
        {0.36363637f, 1.0f},
        {0.5f, 0.765625f},
        {0.72727275f, 1.0f},
        {0.8f, 0.94f},
        {0.90909094f, 1.0f},
        {0.95f, 0.98453125f},
        {1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CAnimSizeWnd::BounceEase(c.t, 0.0f, 1.0f), c.expected) << c.t;
        // The last argument is the distance to travel, not the end point: from 10 by 200 the curve
        // ends at 210.
        EXPECT_FLOAT_EQ(CAnimSizeWnd::BounceEase(c.t, 10.0f, 200.0f), 10.0f + 200.0f * c.expected) << c.t;
    }
}

TEST(AnimSizeWnd, TheFrameIsFittedAndTheSquareRunsFromBlueToRed)
{
    const CRect client(0, 0, 200, 150);
    // 640 x 480 in 180 x 130: the width first, then the height caps it.
    const AnimSizeScene start = CAnimSizeWnd::Layout(client, 640, 480, 0, 30);
    // A width of 180 would need a height of 135, above the 130 there is, so the height becomes 130
    // and the width 173.33. Centred in 200, that runs from 13.33 to 186.67, and both edges are cut
    // to whole pixels.
    EXPECT_EQ(start.frame, CRect(13, 10, 186, 140));
    // Half side trunc(trunc(1120 / 8) x 173.33 / 640) / 2 = 18.
    EXPECT_EQ(start.square, CRect(13, 57, 49, 93));
    EXPECT_EQ(start.squareColor, RGB(0, 0x78, 255));
    const AnimSizeScene end = CAnimSizeWnd::Layout(client, 640, 480, 30, 30);
    // At the last frame the square's right edge meets the frame's, so it crosses the full width
    // without leaving it. Its green part stays 0x78 while blue gives way to red.
    EXPECT_EQ(end.square.right, 186);
    EXPECT_EQ(end.squareColor, RGB(255, 0x78, 0));
    // A frame smaller than the area keeps its size; no height counts as square.
    EXPECT_EQ(CAnimSizeWnd::Layout(client, 40, 20, 0, 30).frame, CRect(80, 65, 120, 85));
    // The missing height is taken as 400, and the square shrinks to 130 x 130, centred from 35 to
    // 165.
    EXPECT_EQ(CAnimSizeWnd::Layout(client, 400, 0, 0, 30).frame, CRect(35, 10, 165, 140));
}

}  // namespace animation_size_dlg_test
