/*
 * Looks at another client's X windows through the Win32-style calls: GetWindow, GetParent,
 * GetWindowRect and the rest. The fixture installs CWindowTree first, and CWindowTree::FromNative
 * turns X window ids into handles. WindowUnder walks from the top-level window at a point down to
 * the innermost visible child, and the tests use it to check nesting and stacking. The remaining
 * tests cover windows that show nothing and windows that have been destroyed.
 */
#include <gtest/gtest.h>

#include "platform/desktop/WindowTree.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowStyles.h"

#include "platform/x11/ForeignClient.h"

namespace window_tree_test {

// Left and top belong to the rectangle, right and bottom do not. A window whose rectangle cannot
// be read contains no point.
bool Contains(HWND hwnd, POINT p)
{
    RECT r{};
    return GetWindowRect(hwnd, &r) && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The capture overlay's walk: the top-level window the server shows at the
// point, then down through the first visible child holding it, top-most first.
HWND WindowUnder(POINT p)
{
    HWND current = CWindowTree::TopLevelAt(p, nullptr);
    // Each pass goes down one level and ends at the first match; a pass without a match ends the
    // walk at the current window. With no top-level window at the point the loop never starts and
    // null comes back.
    for (bool deeper = current != nullptr; deeper;) {
        deeper = false;
        for (HWND child = GetWindow(current, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (IsWindowVisible(child) && Contains(child, p)) {
                current = child;
                deeper = true;
                break;
            }
        }
    }
    return current;
}

class WindowTreeTest : public ::testing::Test {
protected:
    void SetUp() override { CWindowTree::Install(); }
    ForeignClient m_other;
};

TEST_F(WindowTreeTest, FindsTheNestedWindowUnderAPoint)
{
    const Window outer = m_other.MakeWindow(300, 300, 100, 80, 0, "Outer");
    // The place is relative to the parent: 300 + 20 and 300 + 10 put the corner at 320, 310, and
    // the size of 30 ends it at 350, 340. The two escaped bytes are the UTF-8 form of U+00FC.
    m_other.MakeWindow(20, 10, 30, 30, outer, "Inner \xC3\xBC");
    // A hidden sibling on top must be passed over.
    Window hidden = XCreateSimpleWindow(m_other.display(), outer, 15, 5, 50, 50, 0, 0, 0);
    XSync(m_other.display(), False);

    HWND inner = WindowUnder(POINT{325, 315});
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(VsGetWindowText(inner), CString(u"Inner \u00FC"));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(inner, &r));
    EXPECT_EQ(r.left, 320);
    EXPECT_EQ(r.top, 310);
    EXPECT_EQ(r.right, 350);
    EXPECT_EQ(r.bottom, 340);

    // This point is inside the outer window, which ends at 400, 380, but beyond the inner one, so
    // the walk stops at the first level.
    HWND outerHandle = WindowUnder(POINT{390, 370});
    EXPECT_EQ(VsGetWindowText(outerHandle), CString(u"Outer"));
    EXPECT_EQ(GetParent(inner), outerHandle);
    EXPECT_EQ(GetParent(outerHandle), nullptr);

    XDestroyWindow(m_other.display(), hidden);
}

TEST_F(WindowTreeTest, StackingOrderPutsTheRaisedWindowFirst)
{
    const Window lower = m_other.MakeWindow(500, 100, 50, 50, 0, "Lower");
    const Window upper = m_other.MakeWindow(520, 120, 50, 50, 0, "Upper");
    // The windows overlap from 520, 120 to 550, 150, so both hold this point and stacking alone
    // decides.
    EXPECT_EQ(VsGetWindowText(WindowUnder(POINT{530, 130})), CString(u"Upper"));
    XRaiseWindow(m_other.display(), lower);
    XSync(m_other.display(), False);
    HWND top = WindowUnder(POINT{530, 130});
    EXPECT_EQ(VsGetWindowText(top), CString(u"Lower"));
    // GW_HWNDNEXT leads downwards in the stack and GW_HWNDPREV upwards, so the two calls must
    // mirror each other.
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), CWindowTree::FromNative(upper));
    EXPECT_EQ(GetWindow(CWindowTree::FromNative(upper), GW_HWNDPREV), top);
}

TEST_F(WindowTreeTest, AWindowTheServerDoesNotShowIsPassedOverForTheOneBelow)
{
    Display* d = m_other.display();
    const Window below = m_other.MakeWindow(700, 500, 80, 60, 0, "Below");
    const Window skipped = m_other.MakeWindow(700, 500, 80, 60, 0, "Skipped");
    const Window withdrawn = m_other.MakeWindow(700, 500, 80, 60, 0, "Withdrawn");
    XUnmapWindow(d, withdrawn);
    // Viewable, but draws nothing: input-only windows cover screens unseen.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window glass = XCreateWindow(d, m_other.root(), 650, 450, 200, 200, 0, 0, InputOnly, CopyFromParent,
                                       CWOverrideRedirect, &attributes);
    XMapRaised(d, glass);
    // A mapped window inside an unmapped one is not viewable either.
    const Window shut = m_other.MakeWindow(690, 490, 100, 80, 0, "Shut");
    m_other.MakeWindow(0, 0, 100, 80, shut, "Inside");
    XUnmapWindow(d, shut);
    XSync(d, False);

    const POINT p{720, 520};
    EXPECT_EQ(CWindowTree::TopLevelAt(p, nullptr), CWindowTree::FromNative(skipped));
    // The second argument names a window to leave out, which uncovers the next one down at the
    // same place.
    EXPECT_EQ(CWindowTree::TopLevelAt(p, CWindowTree::FromNative(skipped)), CWindowTree::FromNative(below));
    // 780 is the first column past the windows that start at 700 and are 80 wide. The input-only
    // window and the unmapped one still cover it, so both must be passed over here too.
    EXPECT_EQ(CWindowTree::TopLevelAt(POINT{780, 520}, nullptr), nullptr) << "right of every window";
    XDestroyWindow(d, glass);
}

TEST_F(WindowTreeTest, VanishedWindowsAnswerNothing)
{
    Window w = m_other.MakeWindow(600, 400, 20, 20, 0, "Gone soon");
    // The handle is taken while the window exists and kept after its destruction. The queries
    // below then name a dead X window, an error that ends the process under Xlib's default
    // handler, so they must answer with empty results instead.
    HWND hwnd = CWindowTree::FromNative(w);
    ASSERT_TRUE(IsWindow(hwnd));
    m_other.Destroy(w);
    RECT r{};
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_FALSE(GetWindowRect(hwnd, &r));
    EXPECT_EQ(VsGetWindowText(hwnd), CString());
    EXPECT_EQ(GetWindow(hwnd, GW_CHILD), nullptr);
    EXPECT_EQ(GetWindow(hwnd, GW_HWNDNEXT), nullptr);
}

}  // namespace window_tree_test
