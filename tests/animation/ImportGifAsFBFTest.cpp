/*
 * Runs ImportGifAsFBF on small GIFs in a scratch folder and checks the returned path, the frame
 * file on disk and the boxes raised on the way. Boxes plays the user: it has to exist before the
 * import, since its constructor clears the record and installs the message box handler. The
 * finished file is read back through CBlockStorage, as raw bytes and through CFBFCache. An empty
 * path is the result of an import that was refused, failed or had nothing to animate.
 */
#include "FrameFileFixtures.h"
#include "animation/BlockStorage.h"
#include "animation/FBFCache.h"
#include "animation/ImportGifAsFBF.h"
#include "common/ScratchFolder.h"
#include "platform/framework/MessageBox.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <vector>

namespace import_gif_as_fbf_test {

// Records every box and gives the queued answers (Yes when none is left).
struct Boxes {
    // Static because the handler is a plain function with no object behind it, so use one Boxes at
    // a time.
    static std::vector<CString> asked;
    static std::deque<int> answers;
    static int Answer(const CString& text, const CString&, UINT)
    {
        asked.push_back(text);
        if (answers.empty()) return IDYES;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    Boxes(std::deque<int> queued = {})
    {
        asked.clear();
        answers = std::move(queued);
        // The handler found here is put back by the destructor, so later tests do not inherit this
        // one.
        saved = VsSetMessageBoxHandler(&Answer);
    }
    ~Boxes() { VsSetMessageBoxHandler(saved); }
    VsMessageBoxHandler saved;
};
std::vector<CString> Boxes::asked;
std::deque<int> Boxes::answers;

const char16_t kAskImport[] =
    u"This is an Animated GIF. Do you want to import it as an animation? (The GIF will be converted to FBF file)";

TEST(ImportGifAsFBF, NineFramesBecomeNinePngRecords)
{
    ScratchFolder dir;
    dir.WriteFile("walk.anim.gif", fixtures::AnimatedGif(std::vector<uint16_t>(9, 10)));
    Boxes boxes;
    const CString fbf = ImportGifAsFBF(dir.ChildC("walk.anim.gif"));
    EXPECT_EQ(fbf, dir.ChildC("walk.anim.fbf"));
    ASSERT_EQ(Boxes::asked.size(), 1u);
    EXPECT_EQ(Boxes::asked[0], kAskImport);

    CBlockStorage storage;
    ASSERT_TRUE(storage.Open(fbf));
    UINT rate = 0, count = 0;
    storage.GetFrameInfo(rate, count);
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(rate, 11u); // (9 + 1) ÷ 0.9 + 0.5, truncated
    // One record more than there are frames: record 0 is not a frame, so the loop below starts at
    // 1.
    ASSERT_EQ(storage.GetRecordCount(), 10);
    const std::string bytes = [&] {
        // Closed first, so that the raw read does not meet a file the storage still has open.
        storage.Close();
        std::ifstream in(fbf.ToUtf8(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const uint32_t index = fixtures::U32At(bytes, 24);
    for (int k = 1; k <= 9; ++k) {
        // An index entry takes 28 bytes: number at 0, block offset at 4, name at 8. For k = 1 it
        // starts at index + 44.
        const size_t entry = index + 16 + size_t(k) * 28;
        EXPECT_EQ(int(fixtures::U32At(bytes, entry)), k);
        // Going through c_str() ends the name at its first zero byte instead of at the end of the
        // file.
        EXPECT_EQ(std::string(bytes.c_str() + entry + 8), "Frame " + std::to_string(k));
        const uint32_t block = fixtures::U32At(bytes, entry + 4);
        EXPECT_EQ(fixtures::U32At(bytes, block + 16), uint32_t(FBF_KIND_PNG)) << k;
    }

    CFBFCache cache;
    const int id = cache.AddFile(fbf);
    int w = 0, h = 0, bpp = 0;
    // The cache counts frames from 0, so 8 is the ninth.
    const BYTE* last = cache.GetFrame(id, 8, w, h, bpp, false, false);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(bpp, 4);
    // Frame 9 was drawn in palette index 90: red 45, green 165, blue 90, opaque.
    EXPECT_EQ(std::vector<BYTE>(last, last + 4), (std::vector<BYTE>{45, 165, 90, 255}));
}

TEST(ImportGifAsFBF, DelaysOfZeroCountAsTenHundredths)
{
    ScratchFolder dir;
    dir.WriteFile("z.gif", fixtures::AnimatedGif({0, 0, 0}));
    Boxes boxes;
    const CString fbf = ImportGifAsFBF(dir.ChildC("z.gif"));
    ASSERT_FALSE(fbf.IsEmpty());
    CBlockStorage storage;
    ASSERT_TRUE(storage.Open(fbf));
    UINT rate = 0, count = 0;
    storage.GetFrameInfo(rate, count);
    EXPECT_EQ(count, 3u);
    // Each zero delay counts as 0.1 s, three make 0.3 s, and 13.8 is cut to 13.
    EXPECT_EQ(rate, 13u); // (3 + 1) ÷ 0.3 + 0.5
}

TEST(ImportGifAsFBF, StillPicturesRefusalsAndFailures)
{
    ScratchFolder dir;
    dir.WriteFile("still.gif", fixtures::AnimatedGif({10}));
    dir.WriteFile("noise.gif", std::string(64, 'n'));
    dir.WriteFile("anim.gif", fixtures::AnimatedGif({5, 5}));
    {
        Boxes boxes;
        EXPECT_TRUE(ImportGifAsFBF(dir.ChildC("still.gif")).IsEmpty());
        EXPECT_TRUE(ImportGifAsFBF(dir.ChildC("noise.gif")).IsEmpty());
        EXPECT_TRUE(ImportGifAsFBF(dir.ChildC("absent.gif")).IsEmpty());
        EXPECT_TRUE(Boxes::asked.empty()); // nothing asked for a picture that does not move
    }
    {
        // No to the import question ends the matter after one box, with no frame file written.
        Boxes boxes({IDNO});
        EXPECT_TRUE(ImportGifAsFBF(dir.ChildC("anim.gif")).IsEmpty());
        EXPECT_EQ(Boxes::asked.size(), 1u);
        EXPECT_TRUE(dir.ReadFile("anim.fbf").empty());
    }
    dir.WriteFile("anim.fbf", "keep me");
    {
        // Yes to the import, then No to the overwrite: the old bytes must survive.
        Boxes boxes({IDYES, IDNO});
        EXPECT_TRUE(ImportGifAsFBF(dir.ChildC("anim.gif")).IsEmpty());
        ASSERT_EQ(Boxes::asked.size(), 2u);
        EXPECT_EQ(Boxes::asked[1], CString(u"File already exist. Overwrite?\n") + dir.ChildC("anim.fbf"));
        EXPECT_EQ(dir.ReadFile("anim.fbf"), "keep me");
    }
    {
        // A frame file the cache holds cannot be written over.
        ASSERT_TRUE(fixtures::WriteJpegFrames(dir.ChildC("anim.fbf"), 2));
        // Has to stay in scope during the import, because it is what holds the file.
        CFBFCache cache;
        ASSERT_GT(cache.AddFile(dir.ChildC("anim.fbf")), 0);
        // With no answers queued both questions get Yes, and the third box reports the failed
        // write.
        Boxes boxes;
        EXPECT_TRUE(ImportGifAsFBF(dir.ChildC("anim.gif")).IsEmpty());
        ASSERT_EQ(Boxes::asked.size(), 3u);
        EXPECT_EQ(Boxes::asked[2], CString(u"Can't write the FBF file in the location:\n") + dir.ChildC("anim.fbf"));
    }
}

}  // namespace import_gif_as_fbf_test
