/*
 * Checks CFBFCache on small frame files written on the spot: which record a frame number leads to,
 * how files get and keep their ids, and what alpha, references and damaged records do. The
 * pictures carry a red level derived from their record number, so the number can be read back from
 * the first pixel GetFrame returns. Frame numbers passed to the cache count from 0 and records
 * from 1, so frame 1 is record 2. The order of the GetFrame calls matters, because the picture
 * decoded last stays when a new one cannot be decoded.
 */
#include "FrameFileFixtures.h"
#include "animation/FBFCache.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fbf_cache_test {

using fixtures::FrameOfRed;

// The frame (1-based record) that GetFrame shows, or 0 for none.
int Shown(CFBFCache& cache, int id, int frame, bool loop, bool reverse)
{
    // GetFrame fills these in, but only the pixels matter here; a null result reads as 0.
    int w = 0, h = 0, bpp = 0;
    return FrameOfRed(cache.GetFrame(id, frame, w, h, bpp, loop, reverse));
}

// A frame file of the given records: each a byte string made by `make`.
template <typename Make>
void WriteRecords(const CString& path, int count, Make make)
{
    CBlockStorage storage;
    // A failed assertion leaves only this function, which has to return void for that; the calling
    // test goes on.
    ASSERT_TRUE(storage.Create(path));
    for (int k = 1; k <= count; ++k) make(storage, k);
    storage.SetFrameInfo(12, UINT(count));
    ASSERT_TRUE(storage.Close());
}

// Returns k when the record was stored under the number expected for it.
int AddJpeg(CBlockStorage& storage, int k)
{
    CISImageEx picture;
    fixtures::SolidPicture(picture, 16, 8, 24, fixtures::FrameRed(k));
    return AddPictureFrame(storage, k, FBF_KIND_JPEG, picture);
}

TEST(FBFCache, FramesFollowLoopAndReverse)
{
    ScratchFolder dir;
    ASSERT_TRUE(fixtures::WriteJpegFrames(dir.ChildC("ten.fbf"), 10, 24));
    CFBFCache cache;
    const int id = cache.AddFile(dir.ChildC("ten.fbf"));
    ASSERT_EQ(id, 1);
    int w = 0, h = 0, count = 0, rate = 0;
    ASSERT_TRUE(cache.GetInfo(id, w, h, count, rate));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(rate, 24);

    struct Case {
        int frame;
        bool loop, reverse;
        int record;
    };
    // Looping takes the remainder: 23 % 10 is 3, so record 4. Without looping the number stops at
    // the end, so 25 gives record 10. In reverse, frame 0 shows record 9 and the numbers run down
    // from there, so frames 8 and 9 both show record 1.
    const Case cases[] = {
        {0, true, false, 1},  {9, true, false, 10},  {10, true, false, 1}, {23, true, false, 4},
        {25, false, false, 10}, {3, false, false, 4},
        {0, true, true, 9},   {8, true, true, 1},    {9, true, true, 1},   {25, false, true, 1},
        {-3, true, false, 1}, {-13, false, true, 9}, // negative frames are frame 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(cache, id, c.frame, c.loop, c.reverse), c.record)
            << c.frame << " loop " << c.loop << " reverse " << c.reverse;

    int bpp = 0;
    const BYTE* once = cache.GetFrame(id, 5, w, h, bpp, true, false);
    EXPECT_EQ(bpp, 3);
    // The same frame again decodes nothing: the very same pixels come back.
    EXPECT_EQ(cache.GetFrame(id, 5, w, h, bpp, true, false), once);
    // No file was registered under id + 1, so there are neither pixels nor information for it.
    EXPECT_EQ(cache.GetFrame(id + 1, 0, w, h, bpp, true, false), nullptr);
    EXPECT_FALSE(cache.GetInfo(id + 1, w, h, count, rate));
}

TEST(FBFCache, RegistrationKeepsIdsAndReopensClosedFiles)
{
    ScratchFolder dir;
    ASSERT_TRUE(fixtures::WriteJpegFrames(dir.ChildC("a.fbf"), 4));
    std::filesystem::create_directory(dir.Child("other"));
    // Same name, same size, other folder, another animation (its rate differs).
    std::string other = dir.ReadFile("a.fbf");
    // Gives the copy a rate of 50 against the 25 of a.fbf while its size stays the same, so
    // GetInfo can tell which of the two files an id stands for.
    other[32] = 50;
    dir.WriteFile("other/a.fbf", other);

    CFBFCache cache;
    const int id = cache.AddFile(dir.ChildC("a.fbf"));
    EXPECT_EQ(cache.AddFile(dir.ChildC("a.fbf")), id);
    const int otherId = cache.AddFile(dir.ChildC("other/a.fbf"));
    EXPECT_NE(otherId, id);
    int w = 0, h = 0, count = 0, rate = 0;
    ASSERT_TRUE(cache.GetInfo(otherId, w, h, count, rate));
    EXPECT_EQ(rate, 50);
    // 0 is the answer for a file that cannot be found; ids given out start at 1.
    EXPECT_EQ(cache.AddFile(dir.ChildC("missing.fbf")), 0);

    // The cache holds its files against writers until it lets go of them.
    CBlockStorage writer;
    EXPECT_FALSE(writer.Create(dir.ChildC("a.fbf")));
    EXPECT_EQ(writer.GetStatus(), 3);
    // Decodes record 3, which becomes the picture that must outlast the closing below.
    EXPECT_EQ(Shown(cache, id, 2, true, false), 3);
    ASSERT_TRUE(cache.CloseFile(id));
    EXPECT_FALSE(cache.CloseFile(99));
    // Closed: the picture decoded last stays, whatever frame is asked for.
    EXPECT_EQ(Shown(cache, id, 0, true, false), 3);
    ASSERT_TRUE(writer.Create(dir.ChildC("b.fbf")));
    writer.Close();

    // Registering a closed file opens it again under its old id, so frame 0 is really decoded now
    // and shows record 1. The count stays at 2, as no entry is added.
    EXPECT_EQ(cache.AddFile(dir.ChildC("a.fbf")), id);
    EXPECT_EQ(Shown(cache, id, 0, true, false), 1);
    EXPECT_EQ(cache.GetCount(), 2);
    cache.RemoveAll();
    EXPECT_EQ(cache.GetCount(), 0);
    // Ids are never given twice.
    EXPECT_EQ(cache.AddFile(dir.ChildC("a.fbf")), otherId + 1);
}

// A path that does not exist is looked up by its bare file name in the Vistrel5/FBFcache folder
// below the user's documents.
TEST(FBFCache, MissingFilesAreFoundInTheUsersCacheFolder)
{
    const CString folder = VsJoinPath(VsJoinPath(VsUserDocumentsFolder(), u"Vistrel5"), u"FBFcache");
    ASSERT_TRUE(VsCreateFolders(folder));
    CString name;
    // The process id keeps test runs going on at the same time from using the same file, as the
    // folder is shared and not a scratch folder.
    name.Format(u"cached-%d.fbf", int(getpid()));
    const CString cached = VsJoinPath(folder, name);
    ASSERT_TRUE(fixtures::WriteJpegFrames(cached, 3));

    CFBFCache cache;
    const int id = cache.AddFile(CString(u"C:\\Users\\someone\\Documents\\") + name);
    ASSERT_GT(id, 0);
    int w = 0, h = 0, count = 0, rate = 0;
    ASSERT_TRUE(cache.GetInfo(id, w, h, count, rate));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(cache.AddFile(cached), id); // the same file under its real path
    // The cache lets go of the file before it is deleted; no scratch folder would clean it up.
    cache.RemoveAll();
    std::filesystem::remove(cached.ToUtf8());
}

TEST(FBFCache, RecordKinds)
{
    ScratchFolder dir;
    const CString path = dir.ChildC("kinds.fbf");
    WriteRecords(path, 6, [](CBlockStorage& storage, int k) {
        switch (k) {
        case 2: { // PNG with alpha
            CISImageEx picture;
            // PNG is lossless, so the alpha of 77 is compared exactly below, while the alpha of
            // 200 stored as a JPEG may be off by 2.
            fixtures::SolidPicture(picture, 16, 8, 32, fixtures::FrameRed(2), 60, 90, 77);
            ASSERT_EQ(AddPictureFrame(storage, k, FBF_KIND_PNG, picture), k);
            break;
        }
        case 3: { // JPEG and a grey alpha JPEG
            CISImageEx colour, alpha;
            fixtures::SolidPicture(colour, 16, 8, 24, fixtures::FrameRed(3));
            alpha.Create(16, 8, 8);
            alpha.SetGreyPalette();
            std::memset(alpha.GetBits(), 200, alpha.ByteCount());
            CMemFile bytes;
            CArchive ar(&bytes, CArchive::store);
            // The record is the kind, then the colour JPEG, then the grey JPEG that holds the
            // alpha; the reader depends on this order.
            ar << UINT(FBF_KIND_JPEG_ALPHA);
            colour.SerializeAsJpeg(ar);
            alpha.SerializeAsGreyJpeg(ar);
            // Closing flushes the archive's buffer into the memory file; without it the bytes
            // taken below could be incomplete.
            ar.Close();
            ASSERT_EQ(storage.AddRecord(bytes.GetBufferPtr(), UINT(bytes.GetLength()), "Frame 3", k), k);
            break;
        }
        case 5: ASSERT_EQ(AddReferenceFrame(storage, k, 4), k); break;
        case 6: { // a kind nobody knows
            const BYTE unknown[8] = {7, 0, 0, 0, 1, 2, 3, 4};
            ASSERT_EQ(storage.AddRecord(unknown, 8, "Frame 6", k), k);
            break;
        }
        default: ASSERT_EQ(AddJpeg(storage, k), k);
        }
    });
    CFBFCache cache;
    const int id = cache.AddFile(path);
    int w = 0, h = 0, bpp = 0;
    const BYTE* png = cache.GetFrame(id, 1, w, h, bpp, true, false);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(bpp, 4);
    EXPECT_EQ(FrameOfRed(png), 2);
    EXPECT_EQ(png[3], 77);
    const BYTE* withAlpha = cache.GetFrame(id, 2, w, h, bpp, true, false);
    ASSERT_NE(withAlpha, nullptr);
    EXPECT_EQ(bpp, 4);
    EXPECT_EQ(FrameOfRed(withAlpha), 3);
    EXPECT_NEAR(withAlpha[3], 200, 2);

    // A reference decodes exactly like the frame it names.
    std::vector<BYTE> fourth;
    const BYTE* p = cache.GetFrame(id, 3, w, h, bpp, true, false);
    ASSERT_NE(p, nullptr);
    // Copied because the pointer leads to the cache's own pixels, which the next decoding may
    // replace.
    fourth.assign(p, p + size_t(w) * h * bpp);
    // Decodes record 1 in between, so that the reference has to be decoded itself and cannot pass
    // by returning the picture left from record 4.
    Shown(cache, id, 0, true, false);
    p = cache.GetFrame(id, 4, w, h, bpp, true, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<BYTE>(p, p + size_t(w) * h * bpp), fourth);
    // An unknown kind leaves the picture shown before.
    EXPECT_EQ(Shown(cache, id, 5, true, false), 4);
}

TEST(FBFCache, ReferenceLoopsLeaveThePictureAsItWas)
{
    ScratchFolder dir;
    const CString path = dir.ChildC("loop.fbf");
    // Record 1 is the only real picture; the others are references that never reach one, so
    // looking them up has to end by itself.
    WriteRecords(path, 5, [](CBlockStorage& storage, int k) {
        if (k == 1) AddJpeg(storage, k);
        if (k == 2) AddReferenceFrame(storage, k, 3); // 2 → 3 → 2 …
        if (k == 3) AddReferenceFrame(storage, k, 2);
        if (k == 4) AddReferenceFrame(storage, k, 4); // itself
        if (k == 5) AddReferenceFrame(storage, k, 42); // nobody
    });
    CFBFCache cache;
    const int id = cache.AddFile(path);
    int w = 0, h = 0, count = 0, rate = 0;
    ASSERT_TRUE(cache.GetInfo(id, w, h, count, rate));
    EXPECT_EQ(count, 5);
    // Frame 0 is not asked for first, so the picture of record 1 must already be there from
    // registering the file. Frames 1 to 4 are the references, and none of them may change it.
    for (int frame = 1; frame < 5; ++frame) EXPECT_EQ(Shown(cache, id, frame, true, false), 1) << frame;
}

// One file is no frame file at all, the other is well formed but holds a JPEG record that is too
// short. Both still get an id, with a size and count of 0 and no pixels.
TEST(FBFCache, DamagedFramesRegisterWithoutFrames)
{
    ScratchFolder dir;
    dir.WriteFile("junk.fbf", std::string(300, 'j'));
    WriteRecords(dir.ChildC("cut.fbf"), 1, [](CBlockStorage& storage, int k) {
        const BYTE cut[12] = {0, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0}; // a JPEG record that ends early
        storage.AddRecord(cut, sizeof cut, "Frame 1", k);
    });
    CFBFCache cache;
    for (const char* name : {"junk.fbf", "cut.fbf"}) {
        const int id = cache.AddFile(dir.ChildC(name));
        ASSERT_GT(id, 0) << name;
        // Starting from -1 shows that GetInfo really writes the zeros: untouched values would add
        // up to -3.
        int w = -1, h = -1, count = -1, rate = -1;
        ASSERT_TRUE(cache.GetInfo(id, w, h, count, rate));
        EXPECT_EQ(w + h + count, 0) << name;
        int bpp = 0;
        EXPECT_EQ(cache.GetFrame(id, 0, w, h, bpp, true, false), nullptr) << name;
    }
}

}  // namespace fbf_cache_test
