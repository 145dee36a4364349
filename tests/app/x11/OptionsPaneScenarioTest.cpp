// The Options pane as a user meets it in the program's own main window under
// real input: after a hot-key capture the user ticks "Add Border" and "Drop
// Shadow" and sets Resize B to 50 % in its dialog, and the output follows;
// "Add Preset" keeps the choices as "Mine" in "presets.lib"; with the
// choices cleared, choosing "Mine" from the list brings them back, and the
// next hot-key capture comes out the same way.

#include "ProgramScenario.h"
#include "UserDialogs.h"
#include "app/CapturePreset.h"
#include "app/MainFrame.h"
#include "app/NameDlg.h"
#include "app/PropertColor.h"
#include "app/VistrelApp.h"
#include "common/ScratchFolder.h"
#include "controls/ResizeDlg.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"
#include "view/VistrelView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace options_pane_scenario_test {

// A control's screen point near its left edge (a check box takes clicks on
// its box and text), or its centre.
POINT PointOf(CWnd* control, bool centre = false)
{
    CRect r;
    control->GetClientRect(&r);
    CPoint p(centre ? r.Width() / 2 : std::min(6, r.Width() / 2), r.Height() / 2);
    control->ClientToScreen(&p);
    return POINT{p.x, p.y};
}

// Where the user will click in a modal dialog, noted by the program's thread
// once the dialog is placed; the user's thread waits for them.
class DialogPoints {
public:
    void Note(CDialog& d, std::initializer_list<int> ids)
    {
        VsXTestWaitPlaced(d.m_hWnd, 5000);
        VsTestPumpMessages(100);
        std::lock_guard<std::mutex> lock(mutex);
        for (int id : ids) {
            if (CWnd* item = d.GetDlgItem(id)) points[id] = PointOf(item, id == IDOK || id == IDCANCEL);
        }
        dialog = d.m_nIDTemplate;
        ready = true;
    }
    POINT Wait(int id)
    {
        for (int waited = 0; waited < 10000 && !ready; waited += 20) Sleep(20);
        std::lock_guard<std::mutex> lock(mutex);
        return points[id];
    }
    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ready = false;
        points.clear();
    }
    std::atomic<bool> ready{false};
    std::atomic<UINT> dialog{0};

private:
    std::mutex mutex;
    std::map<int, POINT> points;
};

void TypeText(const char* text)
{
    for (const char* c = text; *c; ++c) {
        const bool upper = *c >= 'A' && *c <= 'Z';
        const UINT key = (*c >= 'a' && *c <= 'z') ? UINT(*c - 'a' + 'A') : UINT(*c);
        VsXTestKey(key, upper ? UINT(kXTestShift) : 0u);
        Sleep(20);
    }
}

// Replaces a short field's text as a user does: click, End, Backspace over it, type.
void ReplaceText(POINT field, const char* text)
{
    VsXTestClick(field);
    Sleep(100);
    VsXTestKey(VK_END);
    for (int i = 0; i < 16; ++i) VsXTestKey(VK_BACK), Sleep(10);
    TypeText(text);
}

class OptionsPaneScenario : public ProgramScenario {
protected:
    void PrepareSettings(CProfile& settings) override
    {
        settings.WriteProfileInt(u"Settings", u"Wait", 0);
        settings.WriteProfileInt(u"Send", u"Disk", 0);
        settings.WriteProfileInt(u"Send", u"Clipboard", 0);
    }
    bool Ready() override { return View() != nullptr && Options() != nullptr; }
    void SetUp() override
    {
        ProgramScenario::SetUp();
        if (HasFatalFailure()) return;
        saved = VsSetDialogHook([this](CDialog& d) {
            if (d.m_nIDTemplate == CResizeDlg::IDD)
                points.Note(d, {CResizeDlg::IDC_MODE_PERCENT, CResizeDlg::IDC_PERCENT, IDOK});
            else if (d.m_nIDTemplate == CNameDlg::IDD)
                points.Note(d, {CNameDlg::IDC_NAME, IDOK});
        });
    }
    void TearDown() override
    {
        VsSetDialogHook(saved);
        ProgramScenario::TearDown();
    }
    CPropertColor* Options() { return GetOptionsPane(); }
    // The pane scrolled, as a user would, so the control shows; its point.
    POINT Control(int id, bool centre = false)
    {
        CWnd* item = Options()->GetDlgItem(id);
        if (!item) return POINT{0, 0};
        if (auto* host = dynamic_cast<CScrollHost*>(Options()->GetParent())) host->EnsureVisible(item);
        VsTestPumpMessages(150);
        return PointOf(item, centre);
    }
    void Click(int id, const std::function<bool()>& done)
    {
        const POINT at = Control(id);
        Act([&] { VsXTestClick(at); }, done);
    }
    // A region capture by Ctrl+Shift+1 of a width x height area.
    void Capture(int width, int height)
    {
        CVistrelDoc* doc = Doc();
        const POINT from{420, 320}, to{420 + width, 320 + height};
        doc->CaptureWidth = 0;
        Act(
            [&] {
                VsXTestMovePointer(POINT{400, 300});
                VsXTestKey('1', kXTestControl | kXTestShift, 100);
                WaitGrab(true);
                Sleep(150);
                VsXTestMovePointer(from);
                Sleep(50);
                VsXTestDrag(from, to);
                Sleep(50);
                VsXTestClick(to);
                WaitGrab(false);
            },
            [&] { return doc->CaptureWidth == width; });
    }
    // Border, 20-pixel shadow, half size: the picture at (7, 7) framed in black.
    void ExpectFollowsTheChoices(int width, int height)
    {
        CVistrelDoc* doc = Doc();
        EXPECT_EQ(doc->OutputWidth, width / 2 + 20);
        EXPECT_EQ(doc->OutputHeight, height / 2 + 20);
        ASSERT_GE(doc->OutputImage.size(), size_t(doc->OutputWidth) * doc->OutputHeight * 3);
        const BYTE* corner = &doc->OutputImage[(size_t(7) * doc->OutputWidth + 7) * 3];
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << "the border";
        const int w = doc->OutputWidth, h = doc->OutputHeight;
        const BYTE* below = &doc->OutputImage[(size_t(h - 8) * w + w / 2) * 3];
        const BYTE* clear = &doc->OutputImage[(size_t(2) * w + w - 3) * 3];
        EXPECT_LT(below[0], clear[0]) << "the shadow under the picture";
    }

    DialogPoints points;
    VsDialogHook saved;
};

TEST_F(OptionsPaneScenario, ChoicesFollowTheOutputAndComeBackFromAPreset)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    Capture(200, 150);
    ASSERT_EQ(doc->CaptureWidth, 200);
    ASSERT_EQ(doc->OutputWidth, 200);

    Click(CPropertColor::IDC_BORDER, [&] { return doc->CaptureBorder == 1; });
    Click(CPropertColor::IDC_SHADOW, [&] { return doc->CaptureShadow == 1 && doc->OutputWidth == 220; });
    Click(CPropertColor::IDC_RESIZE_B, [&] { return doc->Resize2On == 1; });

    // Resize B's dialog: "Resize to" 50 %, OK.
    points.Reset();
    const POINT dots = Control(CPropertColor::IDC_RESIZE_B_EDIT, true);
    Act(
        [&] {
            VsXTestClick(dots);
            VsXTestClick(points.Wait(CResizeDlg::IDC_MODE_PERCENT));
            Sleep(50);
            ReplaceText(points.Wait(CResizeDlg::IDC_PERCENT), "50");
            Sleep(50);
            VsXTestClick(points.Wait(IDOK));
        },
        [&] { return doc->Resize2Percent == 50 && doc->OutputWidth == 120; });
    EXPECT_EQ(points.dialog.load(), UINT(CResizeDlg::IDD));
    ExpectFollowsTheChoices(200, 150);

    // "Add Preset": the name prompt, "Mine", OK.
    points.Reset();
    const POINT add = Control(CPropertColor::IDC_ADD_PRESET, true);
    Act(
        [&] {
            VsXTestClick(add);
            ReplaceText(points.Wait(CNameDlg::IDC_NAME), "Mine");
            Sleep(50);
            VsXTestClick(points.Wait(IDOK));
        },
        [&] { return Options()->Presets().size() == 1; });
    ASSERT_EQ(Options()->Presets().size(), 1u);
    EXPECT_EQ(Options()->Presets()[0]->name, CString(u"Mine"));

    // The choices cleared by the user: the output is the plain capture again.
    Click(CPropertColor::IDC_BORDER, [&] { return doc->CaptureBorder == 0; });
    Click(CPropertColor::IDC_SHADOW, [&] { return doc->CaptureShadow == 0; });
    Click(CPropertColor::IDC_RESIZE_B, [&] { return doc->Resize2On == 0 && doc->OutputWidth == 200; });
    EXPECT_EQ(static_cast<CComboBox*>(Options()->GetDlgItem(CPropertColor::IDC_PRESETS))->GetCurSel(), 0);
    // What the list holds is what the file holds.
    std::vector<CapturePreset> stored;
    ASSERT_TRUE(LoadCapturePresetsFile(CapturePresetsPath(), stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, CString(u"Mine"));

    // The list: open it, the next entry, Enter.
    const POINT list = Control(CPropertColor::IDC_PRESETS, true);
    auto* combo = static_cast<CComboBox*>(Options()->GetDlgItem(CPropertColor::IDC_PRESETS));
    Act([&] { VsXTestClick(list); }, [&] { return combo->GetDroppedState() != FALSE && VsXTestPointerGrabbed(); });
    Act(
        [&] {
            Sleep(300);
            VsXTestKey(VK_DOWN);
            Sleep(50);
            VsXTestKey(VK_RETURN);
        },
        [&] { return doc->CaptureBorder == 1 && doc->Resize2On == 1; });
    EXPECT_EQ(doc->CaptureShadow, 1);
    EXPECT_EQ(doc->Resize2On, 1);
    EXPECT_EQ(static_cast<CButton*>(Options()->GetDlgItem(CPropertColor::IDC_BORDER))->GetCheck(), BST_CHECKED);

    // The next hot-key capture follows them.
    Capture(160, 100);
    ASSERT_EQ(doc->CaptureWidth, 160);
    ExpectFollowsTheChoices(160, 100);
}

}  // namespace options_pane_scenario_test
