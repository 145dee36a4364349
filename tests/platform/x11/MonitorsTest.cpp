/*
 * Checks monitor lookup and per-monitor device contexts against a display cut into two halves. The
 * fixture defines the two monitors through RandR on its own connection, and the tests then ask the
 * program's monitor functions about points, rectangles and pixels. Expected values come from the
 * real display size, with the seam at m_width / 2. The monitors belong to the screen and not to
 * the connection, so TearDown has to delete them by name.
 */
#include <gtest/gtest.h>

#include "platform/desktop/Monitors.h"
#include "platform/desktop/Printing.h"
#include "platform/gdi/GdiApi.h"

#include "platform/x11/ForeignClient.h"

#include <X11/extensions/Xrandr.h>

namespace monitors_test {

// Splits the display into two RandR monitors, left and right halves, for the
// life of the fixture.
class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override
    {
        Display* d = m_client.display();
        m_width = DisplayWidth(d, DefaultScreen(d));
        m_height = DisplayHeight(d, DefaultScreen(d));
        // The left half takes over the screen's output, which retires the
        // server's own monitor for it.
        XRRScreenResources* resources = XRRGetScreenResources(d, m_client.root());
        // The id is copied out before the resources are freed. With no output, 0 is passed on and
        // Add then defines the left monitor without one.
        RROutput output = resources && resources->noutput > 0 ? resources->outputs[0] : 0;
        if (resources) XRRFreeScreenResources(resources);
        Add("VS-LEFT", 0, True, output);
        Add("VS-RIGHT", m_width / 2, False, 0);
        // The program asks over a different connection, so the server must have handled both
        // definitions before a test starts.
        XSync(d, False);
    }
    void TearDown() override
    {
        for (Atom name : m_names) XRRDeleteMonitor(m_client.display(), m_client.root(), name);
        XSync(m_client.display(), False);
    }

    void Add(const char* name, int x, Bool primary, RROutput output)
    {
        XRRMonitorInfo info{};
        info.noutput = output ? 1 : 0;
        // Points at this call's own parameter, which lives until XRRSetMonitor below has returned.
        info.outputs = output ? &output : nullptr;
        info.name = XInternAtom(m_client.display(), name, False);
        info.primary = primary;
        info.automatic = False;
        info.x = x;
        info.y = 0;
        info.width = m_width / 2;
        info.height = m_height;
        // The size in millimetres is made up at four pixels to one: a half 960 pixels wide counts
        // as 240 mm.
        info.mwidth = info.width / 4;
        info.mheight = info.height / 4;
        XRRSetMonitor(m_client.display(), m_client.root(), &info);
        m_names.push_back(info.name);
    }

    ForeignClient m_client;
    std::vector<Atom> m_names;
    int m_width = 0;
    int m_height = 0;
};

TEST_F(TwoMonitors, EnumeratesBothPrimaryFirst)
{
    std::vector<RECT> seen;
    // A callback without captures is needed for a plain function pointer, so the vector travels
    // through the LPARAM. Returning TRUE keeps the enumeration going.
    EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR, HDC, LPRECT r, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<RECT>*>(data)->push_back(*r);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].left, 0);
    EXPECT_EQ(seen[0].right, m_width / 2);
    EXPECT_EQ(seen[1].left, m_width / 2);
    EXPECT_EQ(seen[1].bottom, m_height);
}

TEST_F(TwoMonitors, FindsTheMonitorUnderThePointer)
{
    Display* d = m_client.display();
    // Three quarters across is the middle of the right half: on a display 1920 wide, x is 1440 and
    // the seam is at 960.
    XWarpPointer(d, None, m_client.root(), 0, 0, 0, 0, m_width * 3 / 4, 10);
    XSync(d, False);
    Window rootReturn, child;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    ASSERT_TRUE(XQueryPointer(d, m_client.root(), &rootReturn, &child, &x, &y, &wx, &wy, &mask));

    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.rcMonitor.left, m_width / 2);
    // No flags means it is not the primary monitor, which is the left one.
    EXPECT_EQ(info.dwFlags, 0u);
}

TEST_F(TwoMonitors, PointsAndRectanglesOffTheMonitorsFollowTheFlags)
{
    const POINT outside{-50, 10};
    // With MONITOR_DEFAULTTONULL a point on no monitor gives null; the other two flags below
    // always choose a monitor, the nearest or the primary.
    EXPECT_EQ(MonitorFromPoint(outside, MONITOR_DEFAULTTONULL), nullptr);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{m_width + 500, 5}, MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_EQ(info.rcMonitor.left, m_width / 2);
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{m_width + 500, 5}, MONITOR_DEFAULTTOPRIMARY), &info));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

    // A rectangle across the seam belongs where most of it lies.
    const RECT mostlyLeft{m_width / 2 - 100, 0, m_width / 2 + 10, 50};
    ASSERT_TRUE(GetMonitorInfo(MonitorFromRect(&mostlyLeft, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.rcMonitor.left, 0);

    // A handle that names no monitor is refused, and so is a structure whose cbSize is too small.
    EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(uintptr_t(3)), &info));
    info.cbSize = 4;
    EXPECT_FALSE(GetMonitorInfo(MonitorFromPoint(POINT{1, 1}, MONITOR_DEFAULTTONULL), &info));
}

TEST_F(TwoMonitors, OneMonitorsContextReadsThatMonitorFromItsCorner)
{
    // Placed 20 right of the seam and 30 down, so in the right monitor's own coordinates the
    // window starts at 20,30.
    const Window w = m_client.MakeWindow(m_width / 2 + 20, 30, 16, 8);
    m_client.Paint(w, 16, 8, [](int x, int) { return x < 8 ? 0x3060C0u : 0xC06030u; });

    MONITORINFOEX info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{m_width - 1, 0}, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(CString(info.szDevice), CString(u"\\\\.\\DISPLAY2"));
    HDC dc = CreateDC(u"DISPLAY", info.szDevice, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), m_width / 2);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), m_height);
    EXPECT_EQ(GetPixel(dc, 20, 30), RGB(0x30, 0x60, 0xC0));
    // Column 8 and row 7 of the window: the first column of the second colour, on the last row.
    EXPECT_EQ(GetPixel(dc, 28, 37), RGB(0xC0, 0x60, 0x30));
    DeleteDC(dc);

    // Device numbers start at 1, so with two monitors both 3 and 0 name nothing and no context is
    // made.
    EXPECT_EQ(CreateDC(u"DISPLAY", u"\\\\.\\DISPLAY3", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDC(u"DISPLAY", u"\\\\.\\DISPLAY0", nullptr, nullptr), nullptr);
}

}  // namespace monitors_test
