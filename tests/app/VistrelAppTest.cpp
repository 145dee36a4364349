/*
 * Checks the app's byte multiplication table and its library file lookup. The lookup test builds
 * throwaway documents and program folders, points the process-wide settings at them, then adds
 * files step by step to see which folder wins.
 */
#include "app/VistrelApp.h"

#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"
#include "tests/app/ApplicationServices.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vistrel_app_test {

TEST(VistrelAppTest, ProductTable)
{
    EXPECT_EQ(ProductTable[255][255], 255);
    EXPECT_EQ(ProductTable[255][0], 0);
    EXPECT_EQ(ProductTable[200][128], 100); // 200 x 0.50196 = 100.39
    // 1 x 254 / 255 = 0.996 gives 0, so entries are cut down, not rounded to nearest.
    EXPECT_EQ(ProductTable[1][254], 0);
}

TEST(VistrelAppTest, LibraryFilesUserCopyFirstThenFactory)
{
    const ScratchFolder scratch;
    const CString root = CString::FromUtf8(scratch.Path());
    const CString documents = VsJoinPath(root, u"docs");
    const CString program = VsJoinPath(root, u"prog");
    const char* savedDocuments = getenv("XDG_DOCUMENTS_DIR");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    const std::string previous = savedDocuments ? savedDocuments : "";
    setenv("XDG_DOCUMENTS_DIR", documents.ToUtf8().c_str(), 1);
    VsSetProgramFolder(program);
    VsCreateFolders(VsJoinPath(program, u"Textures"));
    VsCreateFolders(VsJoinPath(VsJoinPath(documents, u"Vistrel5"), u"Textures"));
    auto touch = [](const CString& path) {
        FILE* f = std::fopen(path.ToUtf8().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    };
    // The capitals differ from the name looked up below, so a match must ignore case and return
    // the spelling on disk.
    touch(VsJoinPath(VsJoinPath(program, u"Textures"), u"Wood.PN0"));

    CVistrelApp* app = TestVistrelApp();
    EXPECT_EQ(app->GetLibraryFilePath(0, u"wood.pn0", true), VsJoinPath(VsJoinPath(program, u"Textures"), u"Wood.PN0"));
    const CString user = VsJoinPath(VsJoinPath(VsJoinPath(documents, u"Vistrel5"), u"Textures"), u"wood.pn0");
    // With false the user path comes back although no file exists there yet.
    EXPECT_EQ(app->GetLibraryFilePath(0, u"wood.pn0", false), user);
    touch(user);
    EXPECT_EQ(app->GetLibraryFilePath(0, u"wood.pn0", true), user);
    EXPECT_EQ(app->GetLibraryFilePath(1, u"wood.pn0", true), u"");
    EXPECT_EQ(CVistrelApp::GetLibraryFolderName(11), u"Temp");
    // Index 10 shares its folder name with index 0, used above.
    EXPECT_EQ(CVistrelApp::GetLibraryFolderName(10), u"Textures");

    app->m_MissingTextures.AddTail(CString(u"a.png"));
    app->ClearMissingTextures();
    EXPECT_TRUE(app->m_MissingTextures.IsEmpty());
    VsSetProgramFolder(u"");
    setenv("XDG_DOCUMENTS_DIR", previous.c_str(), 1);
}

}  // namespace vistrel_app_test
