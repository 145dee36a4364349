// The file object over a new file: the target changes only on Commit, and a
// file abandoned or closed leaves it as it was.

#include "common/ScratchFolder.h"

#include "platform/framework/ReplacementCFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace replacement_c_file_test {

TEST(ReplacementCFile, TheTargetChangesOnlyWhenCommitted)
{
    ScratchFolder folder;
    folder.WriteFile("t.bin", "old");
    {
        CReplacementCFile file;
        ASSERT_TRUE(file.Create(folder.ChildC("t.bin")));
        file.Write("new bytes", 9);
        file.Seek(0, CFile::begin);
        file.Write("N", 1);
        EXPECT_EQ(folder.ReadFile("t.bin"), "old");
    }
    EXPECT_EQ(folder.ReadFile("t.bin"), "old");  // abandoned
    CReplacementCFile file;
    ASSERT_TRUE(file.Create(folder.ChildC("t.bin")));
    file.Write("new bytes", 9);
    file.Seek(0, CFile::begin);
    file.Write("N", 1);
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(folder.ReadFile("t.bin"), "New bytes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_FALSE(file.Create(folder.ChildC("missing/t.bin")));
}

}  // namespace replacement_c_file_test
