/*
 * Checks how a colour chosen in the popup reaches the window that asked for it, either straight
 * from the popup as a message or through the picker button as a WM_COMMAND notification. An owner
 * window records both. Where a popup hook is set, it answers in place of the user; without one, a
 * real popup window opens and is clicked. The hook is global, so the fixture clears it after each
 * test. Popups are created with new and not deleted here, because they delete themselves.
 */
#include "platform/uikit/Uikit.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit_color_test {

// A window that records what the popup and the picker tell it.
class CColorOwner : public CWnd {
public:
    std::vector<COLORREF> received;
    std::vector<UINT> notifications;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The colour travels in wParam. This message ends here, while the WM_COMMAND below is
        // recorded and still passed on to the base class.
        if (message == WM_KIT_COLORSELECTED) {
            received.push_back(static_cast<COLORREF>(wParam));
            return 0;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == KITCPN_SELENDOK)
            notifications.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class KitColor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    // A hook may hold references to a test's local variables, so it must not survive into the next
    // test.
    void TearDown() override { VsSetKitColorPopupHook(nullptr); }
    CColorOwner owner;
};

TEST_F(KitColor, AcceptedColourIsSentAsMessage10028AndCancelSendsNothing)
{
    EXPECT_EQ(WM_KIT_COLORSELECTED, 0x272Cu);
    COLORREF seen = 0;
    // The return value says whether the colour was accepted; chosen carries the answer back.
    VsSetKitColorPopupHook([&](COLORREF initial, COLORREF& chosen) {
        seen = initial;
        chosen = RGB(10, 20, 30);
        return true;
    });
    auto* popup = new CKitColorPopup(TRUE, 0);
    ASSERT_TRUE(popup->Create(CRect(10, 10, 30, 30), &owner, 6, RGB(1, 2, 3), RGB(0, 0, 0)));
    // No messages are pumped in between: with a hook set, the owner has its answer by the time
    // Create returns.
    EXPECT_EQ(seen, RGB(1, 2, 3));
    EXPECT_EQ(owner.received, (std::vector<COLORREF>{RGB(10, 20, 30)}));

    VsSetKitColorPopupHook([](COLORREF, COLORREF&) { return false; });
    popup = new CKitColorPopup(TRUE, 0);
    ASSERT_TRUE(popup->Create(CRect(10, 10, 30, 30), &owner, 6, RGB(1, 2, 3), RGB(0, 0, 0)));
    // The list was not cleared, so the one entry is still that of the accepted popup.
    EXPECT_EQ(owner.received.size(), 1u);
}

TEST_F(KitColor, ClickingASwatchOrDefaultAcceptsEscapeCancels)
{
    struct Case {
        const char* what;
        int swatch;  // -1: the default entry, -2: Escape
        COLORREF expected;
    };
    for (const Case& c : {Case{"swatch", 16, RGB(255, 0, 0)}, Case{"default", -1, RGB(7, 8, 9)}, Case{"escape", -2, 0}}) {
        owner.received.clear();
        auto* popup = new CKitColorPopup(TRUE, 0);
        // No hook is set here, so Create leaves a real window open. The last colour is what the
        // default entry must deliver.
        ASSERT_TRUE(popup->Create(CRect(10, 10, 30, 30), &owner, KITCPS_DEFAULT | KITCPS_MORECOLORS, RGB(1, 2, 3),
                                  RGB(7, 8, 9)));
        // The handle is kept because the popup pointer is no longer valid once the popup has
        // deleted itself.
        const HWND hwnd = popup->m_hWnd;
        ASSERT_TRUE(::IsWindow(hwnd));
        if (c.swatch == -2) {
            popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        } else {
            const CRect r = c.swatch >= 0 ? popup->SwatchRect(c.swatch) : popup->DefaultRect();
            VsTestClick(hwnd, r.CenterPoint());
            VsTestPumpMessages();
        }
        // The popup is gone either way (it deleted itself).
        EXPECT_FALSE(::IsWindow(hwnd)) << c.what;
        if (c.swatch == -2)
            EXPECT_TRUE(owner.received.empty()) << c.what;
        else
            EXPECT_EQ(owner.received, (std::vector<COLORREF>{c.expected})) << c.what;
    }
}

TEST_F(KitColor, PickerButtonTakesTheChosenColourAndTellsItsParent)
{
    CKitColorPicker picker;
    ASSERT_TRUE(picker.Create(nullptr, u"Color", WS_CHILD | WS_VISIBLE, CRect(5, 5, 60, 28), &owner, 1048));
    picker.SetDefaultColor(RGB(0, 0, 0));
    picker.SetColor(RGB(200, 100, 50));
    // A value unlike the picker's colour, so the later check proves that the hook was handed the
    // current colour.
    COLORREF initial = 1;
    VsSetKitColorPopupHook([&](COLORREF start, COLORREF& chosen) {
        initial = start;
        chosen = RGB(0, 128, 0);
        return true;
    });
    VsTestClick(picker.m_hWnd, CPoint(10, 10));
    VsTestPumpMessages();
    EXPECT_EQ(initial, RGB(200, 100, 50));
    EXPECT_EQ(picker.GetColor(), RGB(0, 128, 0));
    EXPECT_EQ(owner.notifications, (std::vector<UINT>{1048}));

    // Cancelled: no change, no notification.
    VsSetKitColorPopupHook([](COLORREF, COLORREF&) { return false; });
    // Opened directly this time, not by a click; the single notification counted below is the
    // earlier one.
    picker.ShowPopup();
    EXPECT_EQ(picker.GetColor(), RGB(0, 128, 0));
    EXPECT_EQ(owner.notifications.size(), 1u);
}

}  // namespace kit_color_test
