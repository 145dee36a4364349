// The screen through the desktop portal, in a Wayland session of its own
// (tools/wayland-session.sh): the portal's picture is the whole screen at
// Xwayland's size, a capture of a rectangle is that rectangle of it, and the
// portal's file of the picture does not stay behind.

#include "platform/desktop/ScreenPortal.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/gdi/GuiApplication.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

TEST(ScreenPortal, ACaptureIsItsRectangleOfThePortalsPictureOfTheWholeScreen)
{
    ASSERT_TRUE(CScreenPortal::IsWaylandSession()) << "run under tools/wayland-session.sh";
    ASSERT_TRUE(CScreenSnapshot::CapturesThroughPortal());
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(CScreenSnapshot::GetSize(&screenWidth, &screenHeight));

    std::vector<uint32_t> picture;
    int width = 0, height = 0;
    CString reason;
    ASSERT_TRUE(CScreenPortal::Take(&picture, &width, &height, &reason)) << reason.ToUtf8();
    EXPECT_EQ(width, screenWidth);
    EXPECT_EQ(height, screenHeight);
    ASSERT_EQ(picture.size(), size_t(width) * size_t(height));

    // The desktop's background stays put between the two pictures.
    const int left = 37, top = 21, w = 50, h = 30;
    std::vector<uint32_t> part(size_t(w) * h, 0);
    ASSERT_TRUE(CScreenSnapshot::Capture(left, top, w, h, reinterpret_cast<BYTE*>(part.data()), w * 4));
    EXPECT_TRUE(CScreenSnapshot::Refusal().IsEmpty());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(part[size_t(y) * w + x], picture[size_t(top + y) * width + left + x] | 0xFF000000u) << x << "," << y;

    // Outside the screen nothing is asked.
    EXPECT_FALSE(CScreenSnapshot::Capture(screenWidth - 10, 0, 20, 10, reinterpret_cast<BYTE*>(part.data()), 80));
}

// The portal's picture file (the wlroots back end writes one into the
// temporary folder, readable by everyone) is gone once the picture is read.
TEST(ScreenPortal, NoPictureOfTheScreenStaysInTheTemporaryFolders)
{
    ASSERT_TRUE(CScreenPortal::IsWaylandSession()) << "run under tools/wayland-session.sh";
    namespace fs = std::filesystem;
    const auto before = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    std::vector<uint32_t> picture;
    int width = 0, height = 0;
    CString reason;
    ASSERT_TRUE(CScreenPortal::Take(&picture, &width, &height, &reason)) << reason.ToUtf8();

    std::vector<fs::path> folders{"/tmp", "/var/tmp"};
    if (const char* own = std::getenv("TMPDIR"); own && *own) folders.emplace_back(own);
    for (const fs::path& folder : folders) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (!entry.is_regular_file(error) || entry.last_write_time(error) < before) continue;
            // Other tests run beside this one and may write pictures of their
            // own there; only a picture of the screen's size is the portal's.
            unsigned char head[24] = {};
            std::ifstream(entry.path(), std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
            if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0) continue;
            const auto bigEndian = [&head](int at) {
                return int(uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
                           head[at + 3]);
            };
            EXPECT_FALSE(bigEndian(16) == width && bigEndian(20) == height) << entry.path() << " is left";
        }
    }
}

namespace screen_portal_test {

// A capture the program starts from a timer while a picture is still asked.
struct Second {
    UINT_PTR timer = 0;
    bool asking = false;
    bool ranWhileAsking = false;
    bool taken = true;
    CString reason;
};
Second g_second;

void CALLBACK TakeASecondPicture(HWND, UINT, UINT_PTR, DWORD)
{
    ::KillTimer(nullptr, g_second.timer);
    g_second.ranWhileAsking = g_second.asking;
    std::vector<uint32_t> picture;
    int width = 0, height = 0;
    g_second.taken = CScreenPortal::Take(&picture, &width, &height, &g_second.reason);
}

// The wait for the portal's answer serves the program's timers; a picture
// asked from one is refused, and the first request keeps its own.
TEST(ScreenPortal, ASecondRequestWhileTheFirstAwaitsItsAnswerIsRefused)
{
    ASSERT_TRUE(CScreenPortal::IsWaylandSession()) << "run under tools/wayland-session.sh";
    // The program's timers run in its toolkit's event loop.
    ASSERT_TRUE(VsEnsureGuiApplication());
    g_second.timer = ::SetTimer(nullptr, 0, 0, &TakeASecondPicture);
    ASSERT_NE(g_second.timer, 0u);
    std::vector<uint32_t> picture;
    int width = 0, height = 0;
    CString reason;
    g_second.asking = true;
    const bool taken = CScreenPortal::Take(&picture, &width, &height, &reason);
    g_second.asking = false;
    ::KillTimer(nullptr, g_second.timer);
    ASSERT_TRUE(g_second.ranWhileAsking) << "the timer fired while the portal was asked";
    EXPECT_TRUE(taken) << reason.ToUtf8();
    EXPECT_EQ(picture.size(), size_t(width) * size_t(height));
    EXPECT_FALSE(g_second.taken);
    EXPECT_EQ(g_second.reason.ToUtf8(), "another screenshot is still being taken");

    // Once the first has its picture, the next request is served.
    EXPECT_TRUE(CScreenPortal::Take(&picture, &width, &height, &reason)) << reason.ToUtf8();
}

}  // namespace screen_portal_test
