/*
 * Checks the paths CUserData builds, and the folders it makes on the way, on a real file system
 * under a temporary HOME. Each test creates its ScopedHome before the CUserData, so that every
 * lookup sees the redirected environment, and builds its expected paths from that same scratch
 * folder.
 */
#include "engine/ScopedHome.h"
#include "engine/UserData.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace user_data_test {

using namespace torvane;

TEST(UserData, SubFoldersAreMadeInTheDocumentsFolder)
{
    ScopedHome home("My Docs/");
    CUserData data(u"Torvane", 0);
    EXPECT_EQ(data.GetDocumentsFolder(), home.Folder().ChildC("My Docs"));
    // A trailing separator on the documents folder is never doubled.
    const CString textures = data.GetSubFolder(u"Textures");
    EXPECT_EQ(textures, home.Folder().ChildC("My Docs/Torvane/Textures"));
    EXPECT_TRUE(VsFolderExists(textures));
    // Both exist now: asking again changes nothing.
    home.Folder().WriteFile("My Docs/Torvane/Textures/kept.png", "x");
    EXPECT_EQ(data.GetSubFolder(u"Textures"), textures);
    EXPECT_EQ(home.Folder().ReadFile("My Docs/Torvane/Textures/kept.png"), "x");

    // Asking for a file path makes the film folder but leaves the file itself to the caller.
    EXPECT_EQ(data.GetFilePath(u"film", u"warm.png"), home.Folder().ChildC("My Docs/Torvane/film/warm.png"));
    EXPECT_TRUE(VsFolderExists(home.Folder().ChildC("My Docs/Torvane/film")));
    EXPECT_FALSE(VsFileExists(home.Folder().ChildC("My Docs/Torvane/film/warm.png")));
}

TEST(UserData, WithoutADocumentsSettingTheHomeDocumentsFolderServes)
{
    ScopedHome home("");
    CUserData data(u"Torvane", 0);
    // HOME lies in the scratch folder as well, so this fallback stays out of the real documents of
    // whoever runs the test.
    EXPECT_EQ(data.GetSubFolder(u"NODFX"), home.Folder().ChildC("Documents/Torvane/NODFX"));
    EXPECT_TRUE(VsFolderExists(home.Folder().ChildC("Documents/Torvane/NODFX")));
}

TEST(UserData, ANameFromAFileStaysInItsFolder)
{
    ScopedHome home("Documents");
    CUserData data(u"Torvane", 0);
    const CString folder = home.Folder().ChildC("Documents/Torvane/Textures/");
    // Slash and backslash both separate, and what follows the last one is kept.
    const struct {
        const char16_t* name;
        const char16_t* file;
    } cases[] = {
        {u"..\\..\\evil.png", u"evil.png"},
        {u"../../../.profile", u".profile"},
        {u"C:\\Textures\\wood.jpg", u"wood.jpg"},
        {u"/etc/passwd", u"passwd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data.GetFilePath(u"Textures", c.name), folder + c.file);
    // Here the last part is empty, "." or "..", which names no file: the result is an empty path,
    // not the folder.
    for (const char16_t* bad : {u"", u"..", u"a/.", u"x\\"})
        EXPECT_EQ(data.GetFilePath(u"Textures", bad), CString()) << CString(bad).ToUtf8();
}

}  // namespace user_data_test
