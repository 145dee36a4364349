/*
 * Checks how the node names its picture files and when it writes them. Names come from the output
 * path or a documents folder plus suffix, number and node id, and kStart is a counter that moves
 * on with use. The file test uses a scratch folder and a master that supplies path and resolution.
 */
#include "engine/nodes/GraphWriteFile.h"

#include "engine/GraphMaster.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/NodePictures.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace graph_write_file_test {

using namespace torvane;
using namespace nodetest;

TEST(GraphWriteFile, NamesBesideTheOutputAndInDocuments)
{
    CGraphWriteFile node;
    node.m_id = 7;
    EXPECT_EQ(node.PathBeside(u"C:\\out\\photo.jpg"), CString(u"C:\\out\\photo_thumb0001.jpg"));
    // Building the name used number 1 and moved the counter to 2. PathInDocuments below shows 0002
    // but leaves the counter where it is.
    EXPECT_EQ(node.GetParamValue(CGraphWriteFile::kStart), 2);
    // Brackets and the dot are dropped, while letters, digits and spaces stay.
    EXPECT_EQ(CGraphWriteFile::CleanName(u"my file (v2).png").ToUtf8(), "my file v2png");
    EXPECT_EQ(node.PathInDocuments(u"/home/u/Documents").ToUtf8(), "/home/u/Documents/_thumb0002.png");
    EXPECT_EQ(node.GetParamValue(CGraphWriteFile::kStart), 2);
    node.SetParamValue(CGraphWriteFile::kSuffixOn, 0);
    node.SetParamValue(CGraphWriteFile::kNumberOn, 0);
    // With suffix and number both off, the id keeps the name distinct from the output file itself.
    EXPECT_EQ(node.PathBeside(u"C:\\out\\photo.jpg"), CString(u"C:\\out\\photo_ID7.jpg"));
    EXPECT_EQ(node.PathInDocuments(u"/d/"), CString(u"/d/temp.png"));
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphWriteFile::kStart), 1);
}

TEST(GraphWriteFile, WritesOnlyInRunsOnTheFullImage)
{
    ScratchFolder folder;
    CGraphMaster master;
    master.m_outputPath = folder.ChildC("photo.jpg");
    master.m_outputDpi = 150;
    CGraphWriteFile node;
    node.m_master = &master;
    CQuickBitmap in;
    FillPicture(in, 64, 48);
    // A 64 x 48 preview of a 128 x 96 image: Process succeeds but must leave no file.
    node.SetViewContext(128, 96, 64, 48, 0, 0, 1, 1, 0.5);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Child("photo_thumb0001.jpg")));
    node.SetViewContext(64, 48, 64, 48, 0, 0, 1, 1, 1.0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.m_state, 0);
    CISImageEx written;
    // LoadFile returns 0 on success. Reading the file back confirms its width and the resolution
    // taken from the master.
    ASSERT_EQ(written.LoadFile(folder.ChildC("photo_thumb0001.jpg")), 0);
    EXPECT_EQ(written.GetWidth(), 64);
    EXPECT_EQ(written.m_fileResX, 150);
    EXPECT_EQ(node.GetParamValue(CGraphWriteFile::kStart), 2);
    // A folder that cannot be written: the error state, and the run goes on.
    master.m_outputPath = folder.ChildC("missing/photo.jpg");
    EXPECT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.m_state, 1);
    node.m_master = nullptr;
}

}  // namespace graph_write_file_test
