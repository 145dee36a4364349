// Where library thumbnails are found and made, and when they are read again.
#include "library/ThumbnailCache.h"

#include "common/ScratchFolder.h"
#include "animation/UserDiffData.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace thumbnail_cache_test {

// Each test gets its own scratch folder and an empty cache. The "docs" folder takes the place of
// the user's documents and "prog" that of the installed program.
class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders are process-wide settings, so TearDown has to set them again before another
        // test runs.
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        VsSetProgramFolder(scratch.ChildC("prog"));
    }
    void TearDown() override
    {
        std::error_code ignored;
        // One test takes write permission from this folder, and files can't be removed from it
        // until that is given back. The error code overload keeps the call from throwing in tests
        // that never made the folder.
        fs::permissions(scratch.Child("prog/Styles/Bevel"), fs::perms::owner_all, ignored);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
    }
    // A picture of one colour in the given file type.
    void Picture(const std::string& name, int width, int height, BYTE red, int type)
    {
        fs::create_directories(fs::path(scratch.Child(name)).parent_path());
        CISImageEx image;
        ASSERT_EQ(image.Create(UINT(width), UINT(height), 24), 0u);
        BYTE* p = image.GetBits();
        // The value goes into the first byte of each pixel, which the tests read back as rgb[0].
        for (size_t i = 0; i < image.ByteCount(); i += 3) p[i] = red, p[i + 1] = 0, p[i + 2] = 0;
        ASSERT_EQ(image.SaveFile(scratch.ChildC(name), type), 0u);
    }

    ScratchFolder scratch;
    CThumbnailCache cache;
};

TEST_F(ThumbnailCacheTest, PreviewOfAFactoryItemBecomesAThumbnailInTheUserFolder)
{
    scratch.WriteFile("prog/Styles/Bevel/Glow.sty", "item");
    Picture("prog/Styles/Bevel/Glow.jpg", 40, 30, 200, IS_TYPE_JPEG);
    // The program folder is read-only, as an installed one is.
    fs::permissions(scratch.Child("prog/Styles/Bevel"), fs::perms::owner_read | fs::perms::owner_exec);

    const LibraryThumbnail* thumbnail = cache.Find(scratch.ChildC("prog/Styles/Bevel/Glow.sty"), u"Styles\\Bevel");
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->width, 40);
    EXPECT_EQ(thumbnail->height, 30);
    // The section u"Styles\\Bevel" becomes the subfolder under the user folder, with the item's
    // extension replaced by tmb.
    EXPECT_TRUE(fs::exists(scratch.Child("docs/Vistrel5/Styles/Bevel/Glow.tmb")));
    EXPECT_FALSE(fs::exists(scratch.Child("prog/Styles/Bevel/Glow.tmb")));
}

TEST_F(ThumbnailCacheTest, ThumbnailBesideTheItemComesFirstAndIsReadAgainWhenItChanges)
{
    scratch.WriteFile("docs/Vistrel5/Styles/Lib1/Mine.sty", "item");
    Picture("docs/Vistrel5/Styles/Lib1/Mine.tmb", 50, 50, 10, IS_TYPE_BMP);
    const CString item = scratch.ChildC("docs/Vistrel5/Styles/Lib1/Mine.sty");
    const LibraryThumbnail* first = cache.Find(item, u"Styles\\Lib1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rgb[0], 10);

    // Overwrites the same file with another width and colour, so an entry kept from the first
    // lookup would fail both checks. The pointer from the first lookup isn't used after this.
    Picture("docs/Vistrel5/Styles/Lib1/Mine.tmb", 20, 50, 90, IS_TYPE_BMP);
    const LibraryThumbnail* second = cache.Find(item, u"Styles\\Lib1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->width, 20);
    EXPECT_EQ(second->rgb[0], 90);
}

TEST_F(ThumbnailCacheTest, MissingOrUnreadableThumbnailsGiveNone)
{
    const CString section = u"Objects\\Misc";
    // Four ways to have no thumbnail follow: no item file, an item without any picture, a tmb with
    // only the first letters of a bitmap, and a jpg that can't be decoded.
    EXPECT_EQ(cache.Find(scratch.ChildC("prog/Objects/Misc/gone.obj"), section), nullptr);
    scratch.WriteFile("prog/Objects/Misc/plain.obj", "item");
    EXPECT_EQ(cache.Find(scratch.ChildC("prog/Objects/Misc/plain.obj"), section), nullptr);
    scratch.WriteFile("prog/Objects/Misc/bad.obj", "item");
    scratch.WriteFile("prog/Objects/Misc/bad.tmb", "BM not really");
    EXPECT_EQ(cache.Find(scratch.ChildC("prog/Objects/Misc/bad.obj"), section), nullptr);
    scratch.WriteFile("prog/Objects/Misc/broken.obj", "item");
    scratch.WriteFile("prog/Objects/Misc/broken.jpg", "not a picture");
    EXPECT_EQ(cache.Find(scratch.ChildC("prog/Objects/Misc/broken.obj"), section), nullptr);
    // A failed conversion must leave no file behind, or a later lookup would come upon a broken
    // thumbnail.
    EXPECT_FALSE(fs::exists(scratch.Child("docs/Vistrel5/Objects/Misc/broken.tmb")));
}

}  // namespace thumbnail_cache_test
