// Sources and destinations: growing memory, file replacement only after a
// finished write, seeking.

#include "KitTestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kit_destination_test {

using namespace kittest;

// Rows are packed at three bytes per pixel, 60 bytes for the default width. The destination stays
// open, so the caller can look at its data or error before closing it.
UINT WriteSampleBmp(HISDEST dest, UINT width = 20, UINT height = 10)
{
    const Bytes pixels = TestPixels(width, height, 24);
    return _is6_WriteBMP(dest, pixels.data(), width, height, 24, width * 3, 0, nullptr, nullptr, 0);
}

TEST(KitMemoryDestTest, GrowsPastTheCallersBuffer)
{
    // Noise does not compress: the PNG is larger than its pixels.
    Bytes noise(300 * 300 * 3);
    // A linear congruential generator with a fixed seed gives the same noise on every run. The
    // shift by 16 skips the low bits, which repeat after short periods.
    uint32_t x = 12345;
    for (BYTE& b : noise) b = BYTE((x = x * 1103515245 + 12345) >> 16);
    BYTE buffer[100];
    HISDEST dest = _is6_OpenMemoryDest(buffer, sizeof buffer, 0);
    const UINT written = _is6_WritePNG(dest, noise.data(), 300, 300, 900, 8, 0, nullptr, IS6_PNG_RGB, 0, nullptr, 0);
    EXPECT_GT(written, noise.size());
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    EXPECT_EQ(length, written);
    // 270000 bytes of noise cannot fit into 100, so the data must now live in memory other than
    // the caller's buffer.
    EXPECT_NE(data, buffer);
    // Copied before closing, because the data belongs to the destination and must not be used
    // after it is closed.
    const Bytes copy(data, data + length);
    EXPECT_TRUE(_is6_CloseDest(dest));
    const Decoded d = ReadFromMemory(copy, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadPNG(s, w, h, 24, p, 0); }, 24);
    EXPECT_TRUE(d.pixels == noise);
}

TEST(KitMemoryDestTest, SmallPicturesStayInTheCallersBuffer)
{
    // The picture needs 54 bytes of headers and 10 rows of 60 bytes, 654 in all, well within the
    // buffer.
    BYTE buffer[4096];
    HISDEST dest = _is6_OpenMemoryDest(buffer, sizeof buffer, 0);
    const UINT written = WriteSampleBmp(dest);
    UINT length = 0;
    EXPECT_EQ(_is6_GetMemoryDestData(dest, &length), buffer);
    EXPECT_EQ(length, written);
    EXPECT_EQ(buffer[0], 'B');
    _is6_CloseDest(dest);
}

// Starts each test with a folder that holds one known file and a destination path naming that
// file.
class KitFileDestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(m_folder.Child("old.bmp"), m_old);
        m_target = m_folder.ChildC("old.bmp");
    }
    // Checks the folder listing as well as the bytes, so a temporary file left behind also fails
    // the test.
    void ExpectOldFileIntact()
    {
        EXPECT_TRUE(ReadFile(m_folder.Child("old.bmp")) == m_old);
        EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"old.bmp"});
    }

    ScratchFolder m_folder;
    // Does not begin with 'B', so a first byte of 'B' shows that a new BMP took its place.
    Bytes m_old = Bytes{'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    CString m_target;
};

// A work file, put in place without waiting for the disk, is as safe from a
// failed write as any other.
constexpr UINT kDestFlags[] = {0, IS6_DEST_WORK_FILE};

TEST_F(KitFileDestTest, RefusedWriteLeavesTheOldFile)
{
    for (const UINT flags : kDestFlags) {
        SCOPED_TRACE(flags);
        HISDEST dest = _is6_OpenFileDestW(m_target, flags);
        ASSERT_NE(dest, nullptr);
        const Bytes pixels = TestPixels(4, 4, 24);
        // A width of 0 is refused as a bad parameter before there is a picture to store.
        EXPECT_EQ(_is6_WriteBMP(dest, pixels.data(), 0, 4, 24, 12, 0, nullptr, nullptr, 0), 0u);
        EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADPARAM));
        EXPECT_FALSE(_is6_CloseDest(dest));
        EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADPARAM));  // closing keeps the writer's error
        ExpectOldFileIntact();
    }
}

TEST_F(KitFileDestTest, AbandonedDestinationLeavesTheOldFile)
{
    HISDEST dest = _is6_OpenFileDestW(m_target, 0);
    ASSERT_NE(dest, nullptr);
    // Nothing was written, so closing reports failure and must not put an empty file in place of
    // the old one.
    EXPECT_FALSE(_is6_CloseDest(dest));
    ExpectOldFileIntact();
    // Nor does it create a file that was not there.
    dest = _is6_OpenFileDestW(m_folder.ChildC("new.bmp"), 0);
    _is6_CloseDest(dest);
    ExpectOldFileIntact();
}

// The file system refuses the bytes half way through (file size limit): the
// writer reports error 4 and the old file stays.
TEST_F(KitFileDestTest, FailureInTheMiddleLeavesTheOldFile)
{
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit fails
    // with an error the writer can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, so it can be raised again without privileges. The 300 × 300
    // picture has 270000 bytes of pixels and runs far past 8192.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    HISDEST dest = _is6_OpenFileDestW(m_target, 0);
    // No assertion may return before the limit and the signal handler are restored, or the rest of
    // the process would keep them. A null destination therefore gets values that fail the checks
    // further down.
    const UINT written = dest ? WriteSampleBmp(dest, 300, 300) : 1;
    // Read before closing and before the clean-up calls, so that it is the writer's own error.
    const UINT error = _is6_GetLastError();
    const BOOL closed = dest ? _is6_CloseDest(dest) : TRUE;

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(error, UINT(IS_ERR_FILEWRITE));
    EXPECT_FALSE(closed);
    ExpectOldFileIntact();
}

TEST_F(KitFileDestTest, FinishedWriteReplacesTheFileAndKeepsItsPermissions)
{
    for (const UINT flags : kDestFlags) {
        SCOPED_TRACE(flags);
        // The previous pass replaced the file, so each pass puts the old contents back first.
        WriteFile(m_folder.Child("old.bmp"), m_old);
        ASSERT_EQ(chmod(m_folder.Child("old.bmp").c_str(), 0640), 0);
        HISDEST dest = _is6_OpenFileDestW(m_target, flags);
        ASSERT_NE(dest, nullptr);
        const UINT written = WriteSampleBmp(dest);
        EXPECT_TRUE(_is6_CloseDest(dest));
        EXPECT_EQ(_is6_GetLastError(), 0u);
        const Bytes now = ReadFile(m_folder.Child("old.bmp"));
        EXPECT_EQ(now.size(), written);
        EXPECT_EQ(now[0], 'B');
        struct stat st;
        ASSERT_EQ(stat(m_folder.Child("old.bmp").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"old.bmp"});
    }
}

TEST_F(KitFileDestTest, UnwritableTargetsAreRefusedAtOpening)
{
    // The parent folder does not exist, and opening already reports it instead of the first write.
    EXPECT_EQ(_is6_OpenFileDestW(m_folder.ChildC("missing/sub.bmp"), 0), nullptr);
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_FILEOPEN));
    EXPECT_EQ(_is6_OpenFileDestW(u"", 0), nullptr);
    // Refusals that hold for every user, root included.
    for (const char* name : {"old.bmp/sub.bmp", ""}) {  // under a file; the folder itself
        EXPECT_EQ(_is6_OpenFileDestW(m_folder.ChildC(name), 0), nullptr) << name;
        EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_FILEOPEN)) << name;
    }
    ExpectOldFileIntact();
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"old.bmp"});
    ASSERT_EQ(chmod(m_folder.Child("old.bmp").c_str(), 0444), 0);
    // Root may write a read-only file: only other users meet this refusal.
    if (access(m_folder.Child("old.bmp").c_str(), W_OK) != 0) {
        EXPECT_EQ(_is6_OpenFileDestW(m_target, 0), nullptr);
        EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_FILEOPEN));
        ExpectOldFileIntact();
    }
}

TEST(KitSourceTest, OpeningAndSeeking)
{
    ScratchFolder folder;
    EXPECT_EQ(_is6_OpenFileSourceW(folder.ChildC("missing.png")), nullptr);
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_FILEOPEN));
    EXPECT_EQ(_is6_OpenFileSourceW(folder.ChildC("")), nullptr);  // the folder itself

    const Bytes bytes = {1, 2, 3, 4, 5};
    HISSRC source = _is6_OpenMemorySource(bytes.data(), UINT(bytes.size()));
    // The last argument is the origin: 0 start, 1 current position, 2 end. Of five bytes, the
    // three calls reach 2, then 3, then 0, so the step of -1 that follows would leave the front
    // and is refused.
    EXPECT_TRUE(_is6_Seek(source, 2, 0));
    EXPECT_TRUE(_is6_Seek(source, 1, 1));
    EXPECT_TRUE(_is6_Seek(source, -5, 2));
    EXPECT_FALSE(_is6_Seek(source, -1, 1));
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADPARAM));
    // Position 6 lies beyond the end of five bytes, and 3 is not an origin.
    EXPECT_FALSE(_is6_Seek(source, 6, 0));
    EXPECT_FALSE(_is6_Seek(source, 0, 3));
    EXPECT_TRUE(_is6_Seek(source, 0, 0));
    // A successful call clears the error that the refused seeks left.
    EXPECT_EQ(_is6_GetLastError(), 0u);
    _is6_CloseSource(source);
}

}  // namespace kit_destination_test
