// The whole program on a real display with a photo as a bitmap object: the
// Hue/Saturation dialog from the frame's menu command, its hue slider dragged
// with the real pointer, then OK, changes the pixels exactly as the hue shift
// does and Undo gives them back; Color Trace with four colours typed into its
// dialog puts a group of at most four traced layers above the picture,
// answered by its message; Undo takes the layers and their group away again
// and Redo brings both back.

#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "effects/HueSatDlg.h"
#include "effects/NumColorsDlg.h"
#include "objects/Group.h"
#include "raster/LUTfunc.h"

#include <chrono>
#include <thread>

namespace bitmap_commands_scenario_test {

// Both sides are even, so the photo splits into four equal quarters of 80 by 60 pixels.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
const CPoint kPlace(60, 50);

// Four flat quarters with a little grain: a photo with four clear colours.
std::vector<BYTE> Photo()
{
    static const BYTE quarters[4][3] = {{40, 60, 200}, {30, 190, 60}, {210, 200, 40}, {200, 40, 160}};
    std::vector<BYTE> p(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The lower half adds 2 to the index and the right half adds 1: the pixel at x 100, y
            // 70 takes quarter 3.
            const BYTE* c = quarters[(y >= kHeight / 2) * 2 + (x >= kWidth / 2)];
            BYTE* q = &p[(size_t(y) * kWidth + x) * 4];
            // The grain adds 0 to 4 to each colour byte. The largest base value is 210, so the sum
            // stays at or below 214 and never wraps.
            for (int k = 0; k < 3; ++k)
                q[k] = BYTE(c[k] + ((x * 7 + y * 3) % 5));
            q[3] = 255;
        }
    return p;
}

// Returns a copy, so pixels taken before an edit can still be compared after it. A missing object
// or bitmap gives an empty vector, which lets a polling condition call this at any moment.
std::vector<BYTE> BitsOf(CDrawObject* object)
{
    const BYTE* bits = object ? object->GetBitmapBits() : nullptr;
    if (!bits)
        return {};
    return std::vector<BYTE>(bits, bits + size_t(object->Bitmap.GetWidth()) * object->Bitmap.GetHeight() * 4);
}

// Shared by all tests of the program, so SetUp empties it before each one.
std::vector<CString> messages;
int RecordMessage(const CString& text, const CString&, UINT)
{
    messages.push_back(text);
    return IDOK;
}

class BitmapCommandsScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        // The command is a toggle: called while edit mode is already on, it would switch it off.
        if (!Doc()->EditMode)
            Doc()->ToggleEditMode();
        auto o = std::make_unique<CDrawObject>();
        o->Bitmap.Create(kWidth, kHeight);
        const std::vector<BYTE> photo = Photo();
        std::copy(photo.begin(), photo.end(), o->Bitmap.GetBits());
        o->BitmapWidth = kWidth;
        o->BitmapHeight = kHeight;
        o->ConvertToBitmapObject(kPlace);
        o->Render();
        Doc()->Objects.push_back(std::move(o));
        // Saved only once the picture is in the list, so that the state a later Undo goes back to
        // contains it.
        View()->SaveUndo();
        View()->Invalidate(FALSE);
        VsTestPumpMessages(300);
        messages.clear();
        VsSetMessageBoxHandler(&RecordMessage);
    }
    CDrawObject* Picture() { return Doc()->Objects.empty() ? nullptr : Doc()->Objects.front().get(); }
    void ClickPicture()
    {
        // A quarter of the picture's size in from kPlace, not its middle: (60 + 40, 50 + 30) gives
        // (100, 80).
        const CPoint centre(kPlace.x + kWidth / 4, kPlace.y + kHeight / 4);
        Act(
            [&] {
                VsXTestClick(Screen(centre));
                Sleep(300);
            },
            [&] { return View()->CurrentObject() && View()->CurrentObject() == Picture(); });
    }
    void Undo()
    {
        // A posted command has not run yet when PostMessage returns; the pump gives it time, and
        // the tests still poll for the result.
        frame->PostMessage(WM_COMMAND, 57643);
        VsTestPumpMessages(300);
    }
    void Redo()
    {
        frame->PostMessage(WM_COMMAND, 57644);
        VsTestPumpMessages(300);
    }
};

TEST_F(BitmapCommandsScenario, HueDraggedInTheDialogShiftsThePixelsAndUndoRestoresThem)
{
    ClickPicture();
    ASSERT_EQ(View()->CurrentObject(), Picture());
    const std::vector<BYTE> original = BitsOf(Picture());
    // Without pixels here, the later comparisons could match one empty vector with another.
    ASSERT_FALSE(original.empty());

    CSliderEx* hueSlider = nullptr;
    HWND dialogWindow = nullptr;
    RECT hue{}, ok{};
    // Set last in the hook, after the slider and both rectangles are written, so the user's thread
    // reads those only once this is true.
    std::atomic<bool> placed{false};
    std::atomic<int> huePosition{-1};
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        if (d.m_nIDTemplate != CHueSatDlg::IDD || !VsXTestWaitPlaced(d.m_hWnd, 5000))
            return;
        hueSlider = dynamic_cast<CSliderEx*>(d.GetDlgItem(CHueSatDlg::IDC_HUE));
        dialogWindow = d.m_hWnd;
        VsTestPumpMessages(100);
        placed = hueSlider && VsXTestScreenRect(hueSlider->m_hWnd, hue) &&
                 VsXTestScreenRect(d.GetDlgItem(IDOK)->m_hWnd, ok);
    });
    // Posted, not sent: a sent command would not return until the modal dialog closed, and the
    // clicks that close it start only in Act below.
    frame->PostMessage(WM_COMMAND, 32951);
    Act(
        [&] {
            if (!VsXTestWaitUntil([&] { return placed.load(); }, 10000))
                return;
            const CRect track(hue);
            const int y = track.CenterPoint().y;
            // From the middle of the track to seven eighths of its width: on a track 200 wide
            // starting at 100, from 200 to 275.
            VsXTestDrag(POINT{track.CenterPoint().x, y}, POINT{track.left + track.Width() * 7 / 8, y});
            Sleep(400);
            // The program's thread sits in the dialog's modal loop, the
            // slider settled since the release: read where it stopped.
            huePosition = hueSlider->m_nPos;
            VsXTestClick(CRect(ok).CenterPoint());
        },
        [&] { return !IsWindow(dialogWindow); });
    // Put back before the first ASSERT, which may leave the test early: the hook refers to local
    // variables of this function.
    VsSetDialogHook(saved);
    ASSERT_TRUE(placed.load());
    // Position 180 means no shift. Anything above it proves that the drag arrived; the initial -1
    // fails here too.
    ASSERT_GT(huePosition.load(), 180);

    std::vector<BYTE> expected = original;
    // The slider position less 180 is the shift, so 300 would give 120. It is applied once to the
    // untouched pixels, so a dialog that piled one preview on another would not match.
    CLUTfunc().ApplyHueSaturation(expected.data(), kWidth, kHeight, huePosition - 180, 0, 0, 0);
    EXPECT_EQ(BitsOf(Picture()), expected);

    Undo();
    ASSERT_TRUE(Settled([&] { return BitsOf(Picture()) == original; }));
    EXPECT_EQ(Doc()->Objects.size(), 1u);
}

TEST_F(BitmapCommandsScenario, ColorTraceWithFourColoursMakesAGroupAboveThePictureUndoRemovesItAndRedoBringsItBack)
{
    ClickPicture();
    ASSERT_EQ(View()->CurrentObject(), Picture());
    CDrawObject* picture = Picture();

    RECT colours{}, ok{};
    std::atomic<bool> placed{false};
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        if (d.m_nIDTemplate != CNumColorsDlg::IDD || !VsXTestWaitPlaced(d.m_hWnd, 5000))
            return;
        VsTestPumpMessages(100);
        placed = VsXTestScreenRect(d.GetDlgItem(CNumColorsDlg::IDC_COLORS)->m_hWnd, colours) &&
                 VsXTestScreenRect(d.GetDlgItem(IDOK)->m_hWnd, ok);
    });
    frame->PostMessage(WM_COMMAND, 33204);
    Act(
        [&] {
            if (!VsXTestWaitUntil([&] { return placed.load(); }, 10000))
                return;
            VsXTestClick(CRect(colours).CenterPoint());
            Sleep(150);
            VsXTestKey(VK_END);
            // Four Backspaces from the end empty a field of up to four characters; surplus ones do
            // nothing. The 4 typed next then stands alone.
            for (int i = 0; i < 4; ++i)
                VsXTestKey(VK_BACK);
            VsXTestKey('4');
            Sleep(150);
            VsXTestClick(CRect(ok).CenterPoint());
        },
        [&] { return !messages.empty(); }, 60000);
    VsSetDialogHook(saved);
    ASSERT_TRUE(placed.load());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CString(u"A new vector group was created on top of the original image."));

    const size_t objects = Doc()->Objects.size();
    // The picture plus two to four traced layers.
    EXPECT_GE(objects, 3u);
    EXPECT_LE(objects, 5u);
    EXPECT_EQ(Doc()->Objects.front().get(), picture) << "the layers lie above the picture";
    for (size_t i = 1; i < objects; ++i)
        EXPECT_FALSE(Doc()->Objects[i]->IsBitmap()) << i;
    ASSERT_EQ(Doc()->Groups.size(), 1u);
    // Every object but the picture belongs to the group: five objects mean four members.
    EXPECT_EQ(size_t(Doc()->Groups.front()->Members.GetSize()), objects - 1);

    // Copied because Undo takes away the group that owns this list, and Redo is checked against
    // it.
    CStringArray members;
    members.Copy(Doc()->Groups.front()->Members);

    Undo();
    ASSERT_TRUE(Settled([&] { return Doc()->Objects.size() == 1; }));
    // Asks for the front object again instead of using the pointer kept from before Undo.
    EXPECT_TRUE(Picture()->IsBitmap());
    EXPECT_TRUE(Doc()->Groups.empty());

    Redo();
    ASSERT_TRUE(Settled([&] { return Doc()->Objects.size() == objects; }));
    ASSERT_EQ(Doc()->Groups.size(), 1u);
    const CGroup& group = *Doc()->Groups.front();
    // Must hold before the loop, which indexes both lists by the same counter.
    ASSERT_EQ(group.Members.GetSize(), members.GetSize());
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        EXPECT_EQ(group.Members[i], members[i]) << i;
        // Members follow the order of the layers, offset by one for the picture: member 0 is
        // object 1.
        EXPECT_EQ(group.Members[i], Doc()->Objects[size_t(i) + 1]->ObjectId) << i;
    }
}

}  // namespace bitmap_commands_scenario_test
