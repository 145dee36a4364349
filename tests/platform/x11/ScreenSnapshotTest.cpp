/*
 * Reads pixels of a window owned by another X client, once directly through CScreenSnapshot::Read
 * and once by BitBlt from the screen context. The fixture paints a computed pattern at a known
 * place, and the tests work the same pattern out again to compare. Each test runs twice, with
 * shared memory switched on and off, and both ways must give the same pixels.
 */
#include <gtest/gtest.h>

#include "platform/desktop/ScreenSnapshot.h"
#include "platform/gdi/Gdi.h"

#include "platform/x11/ForeignClient.h"

#include <vector>

namespace screen_snapshot_test {

// Different in every channel and at every pixel, so a swapped channel, a row
// off by one or a mirrored image all show.
uint32_t Pattern(int x, int y) { return uint32_t((x * 7 + y) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF); }

// The place is off the origin and the sides differ and are odd, so mixed-up axes or a wrong row
// length show up as wrong pixels.
constexpr int kLeft = 40, kTop = 30, kWidth = 61, kHeight = 37;

class ScreenSnapshotTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        CScreenSnapshot::UseSharedMemory(GetParam());
        const Window w = m_other.MakeWindow(kLeft, kTop, kWidth, kHeight);
        m_other.Paint(w, kWidth, kHeight, Pattern);
    }
    // The switch is static and outlasts the fixture, so it is put back to true for whatever runs
    // next.
    void TearDown() override { CScreenSnapshot::UseSharedMemory(true); }

    ForeignClient m_other;
};

TEST_P(ScreenSnapshotTest, ReadsAnotherClientsPixelsExactly)
{
    std::vector<uint32_t> pixels(kWidth * kHeight, 0);
    ASSERT_TRUE(CScreenSnapshot::Read(kLeft, kTop, kWidth, kHeight, reinterpret_cast<BYTE*>(pixels.data()), kWidth * 4));
    // The pattern leaves the top byte zero, while Read must deliver it as 0xFF.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(pixels[y * kWidth + x], 0xFF000000u | Pattern(x, y)) << x << "," << y;
}

TEST_P(ScreenSnapshotTest, ScreenContextCopiesTheDisplay)
{
    CScreenSnapshot::Install();
    HDC screen = GetDC(nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(CScreenSnapshot::GetSize(&width, &height));
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), width);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), height);

    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_TRUE(BitBlt(memory, 0, 0, kWidth, kHeight, screen, kLeft, kTop, SRCCOPY));
    for (int y = 0; y < kHeight; y += 5)
        for (int x = 0; x < kWidth; x += 3) {
            const uint32_t p = Pattern(x, y);
            // The pattern holds red in bits 16 to 23, whereas a COLORREF holds it in the lowest
            // byte, so the channels are taken apart and passed to RGB.
            ASSERT_EQ(GetPixel(memory, x, y), RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF)) << x << "," << y;
        }
    // A bitmap must be out of its context before it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_P(ScreenSnapshotTest, RefusesRectanglesOutsideTheDisplay)
{
    int width = 0, height = 0;
    ASSERT_TRUE(CScreenSnapshot::GetSize(&width, &height));
    uint32_t pixel = 0;
    BYTE* p = reinterpret_cast<BYTE*>(&pixel);
    EXPECT_FALSE(CScreenSnapshot::Read(-1, 0, 1, 1, p, 4));
    EXPECT_FALSE(CScreenSnapshot::Read(width, 0, 1, 1, p, 4));
    // Starts on the last row but asks for two, so a rectangle that is partly inside is refused
    // too, not cut down.
    EXPECT_FALSE(CScreenSnapshot::Read(0, height - 1, 1, 2, p, 4));
    EXPECT_FALSE(CScreenSnapshot::Read(0, 0, 0, 1, p, 4));
    EXPECT_TRUE(CScreenSnapshot::Read(width - 1, height - 1, 1, 1, p, 4));
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, ScreenSnapshotTest, ::testing::Values(true, false));

}  // namespace screen_snapshot_test
