// The picture file the desktop portal hands back: read as the screen's
// pixels with alpha 255, refused when it is no picture or claims more pixels
// than any screen has, and removed after reading where that is safe.

#include "LevelFiles.h"

#include "platform/desktop/ScreenPortal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace screen_portal_picture_test {

using kittest::Bytes;

// A PNG header that claims width × height grey pixels over one short row.
Bytes ClaimedSizePng(uint32_t width, uint32_t height)
{
    kittest::ByteBuilder png;
    png.Raw({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    kittest::ByteBuilder header;
    header.U32BE(width).U32BE(height).Raw({8, 0, 0, 0, 0});
    kittest::PngChunk(png, "IHDR", header.bytes);
    kittest::PngChunk(png, "IDAT", {0x78, 0x01, 0x01, 0x02, 0x00, 0xFD, 0xFF, 0x00, 0x80, 0x00, 0x82, 0x00, 0x81});
    kittest::PngChunk(png, "IEND", {});
    return png.bytes;
}

bool Read(const Bytes& file, std::vector<uint32_t>* pixels, int* width, int* height)
{
    ScratchFolder folder;
    kittest::WriteFile(folder.Child("screenshot.png"), file);
    return CScreenPortal::ReadPicture(folder.ChildC("screenshot.png"), pixels, width, height);
}


TEST(ScreenPortalPicture, ReadsThePixelsOpaqueAndRefusesWhatNoScreenShows)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(Read(kittest::Grey16Png({0xFFFF, 0x0000, 0x8080}, 3), &pixels, &width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFFFFFFFFu, 0xFF000000u, 0xFF808080u}));

    EXPECT_FALSE(Read(ClaimedSizePng(20000, 20000), &pixels, &width, &height));
    EXPECT_FALSE(Read(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}, &pixels, &width, &height));
}

TEST(ScreenPortalPicture, OnlyTheUsersOwnFileInATemporaryFolderIsRemovedAfterReading)
{
    ScratchFolder temporary;  // below the temporary folder
    temporary.WriteFile("out.png", "picture");
    temporary.WriteFile("kept/target.png", "picture");
    ASSERT_EQ(symlink(temporary.Child("kept/target.png").c_str(), temporary.Child("link.png").c_str()), 0);
    // A folder outside every temporary one, whatever the build's folder is.
    const std::string outside = "/dev/shm/vistrel-portal-picture-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE((std::ofstream(outside) << "picture").good());
    const struct {
        std::string path;
        bool removed;
    } cases[] = {
        {temporary.Child("out.png"), true},
        {temporary.Child("link.png"), false},   // a link is not followed, nor removed
        {temporary.Child("kept"), false},       // a folder
        {temporary.Child("missing.png"), false},
        {outside, false},
        {"relative.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CScreenPortal::RemovePictureFile(CString::FromUtf8(c.path)), c.removed);
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(c.path)),
                  !c.removed && c.path.find("missing") == std::string::npos && c.path != "relative.png");
    }
    EXPECT_TRUE(std::filesystem::exists(temporary.Child("kept/target.png")));
    std::filesystem::remove(outside);
}

}  // namespace screen_portal_picture_test
