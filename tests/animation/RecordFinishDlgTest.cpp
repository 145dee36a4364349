/*
 * Feeds the finishing dialog small lossless pictures, has it write a frame file without showing
 * the dialog, and reads that file back record by record. AddPicture both creates a file and lists
 * it in a dialog, so the list order is the frame order. Records then opens the result through the
 * block storage and reduces each record to its kind and the frame it refers to. Other tests cover
 * what happens to the source files: they go after a successful write and stay after a failed one.
 */
#include "animation/RecordFinishDlg.h"

#include "animation/BlockStorage.h"
#include "animation/FBFCache.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace record_finish_dlg_test {

// Gives each test a folder of its own and a picture counter that spans several dialogs, so file
// names don't collide within a test.
class RecordFinishTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = VsJoinPath(VsTempFolder(), CString(("recfin-test-" + std::to_string(::getpid())).c_str()));
        VsCreateFolders(folder);
    }
    void TearDown() override { std::system(("rm -rf '" + folder.ToUtf8() + "'").c_str()); }

    // A lossless picture file of a grey level, changed pixels set to white, listed in dlg.
    CString AddPicture(CRecordFinishDlg& dlg, BYTE level, int changedPixels = 0)
    {
        CISImageEx picture;
        picture.Create(24, 16, 24);
        std::fill_n(picture.GetBits(), picture.ByteCount(), level);
        // Steps one row per pixel, changing the first pixel of each row; with 16 rows,
        // changedPixels must not exceed 16.
        for (int i = 0; i < changedPixels; ++i) std::fill_n(picture.GetBits() + picture.RowBytes() * i, 3, BYTE(255));
        CString path;
        // PNG keeps pixels exact, which the comparison tests need: JPEG loss could add differences
        // of its own.
        path.Format(u"%s/rec%06d.png", folder.GetString(), ++files);
        EXPECT_EQ(picture.SaveFile(path, IS_TYPE_PNG), 0u);
        dlg.m_recordedFiles.Add(path);
        return path;
    }

    // The kind is byte 0 of a stored record. The reference is a frame id counted from 1, or 0 for
    // a record that is not a reference.
    struct Record {
        int kind;
        int reference;
    };
    // Records by id 1 .. count: the kind and, for a reference, the frame it repeats.
    std::vector<Record> Records(const CString& path, UINT& rate, UINT& count)
    {
        CBlockStorage storage;
        EXPECT_TRUE(storage.Open(path));
        storage.GetFrameInfo(rate, count);
        std::vector<Record> records;
        for (int id = 1; id <= int(count); ++id) {
            // A negative index means that the id was not found. Records shorter than 8 bytes are
            // refused before bytes 4 and 5 are read; stopping early leaves the list short, which
            // the caller's size check reports.
            const int n = storage.FindRecordById(id);
            EXPECT_GE(n, 0) << id;
            if (n < 0 || storage.ReadRecord(n) < 8)
                break;
            const BYTE* d = storage.GetRecordData();
            // The frame id is stored low byte first: bytes 5 and 0 give 5, bytes 1 and 1 give 1 +
            // 256 = 257.
            records.push_back(Record{d[0], d[0] == FBF_KIND_REFERENCE ? int(d[4] | d[5] << 8) : 0});
        }
        // Closed before returning, since the next case writes to the same path and a file still
        // open can't be replaced.
        storage.Close();
        return records;
    }

    CString folder;
    int files = 0;
};

TEST_F(RecordFinishTest, StoresPicturesOnceAndPadsToTheProjectRate)
{
    // In the first row the pictures get ids 1, 3 and 5, because a reference follows each one. The
    // added count covers stored pictures, not references: 3 for those six records.
    const struct {
        int projectRate, captureRate, addReferences, removeRedundant;
        std::vector<BYTE> levels;
        std::vector<int> kinds; // 0 picture, 3 reference
        std::vector<int> references;
        int added, redundant;
        UINT storedRate;
    } cases[] = {
        // k = 2, three pictures: each followed by a reference to itself.
        {30, 15, 1, 1, {10, 120, 230}, {0, 3, 0, 3, 0, 3}, {0, 1, 0, 3, 0, 5}, 3, 0, 15},
        // The second picture repeats the first: a reference to frame 1.
        {30, 15, 0, 1, {10, 10, 230}, {0, 3, 0}, {0, 1, 0}, 2, 1, 15},
        // Not compared when redundant frames are kept.
        {30, 15, 0, 0, {10, 10, 230}, {0, 0, 0}, {0, 0, 0}, 3, 0, 15},
        // k = 25 / 30 = 0, raised to 1: no padding.
        {25, 30, 1, 1, {10, 120}, {0, 0}, {0, 0}, 2, 0, 30},
        // A capture rate of 0 counts as 1: k = 25, the file plays at 1.
        {25, 0, 0, 1, {10}, {0}, {0}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        // A new dialog per case starts with an empty file list.
        CRecordFinishDlg dlg;
        dlg.m_projectRate = c.projectRate;
        dlg.m_captureRate = c.captureRate;
        dlg.m_addReferenceFrames = c.addReferences;
        dlg.m_removeRedundant = c.removeRedundant;
        for (BYTE level : c.levels) AddPicture(dlg, level);
        const CString path = VsJoinPath(folder, u"out.fbf");
        ASSERT_EQ(dlg.WriteFrameFile(path), 1);
        EXPECT_EQ(dlg.m_outputPath, path);
        EXPECT_EQ(dlg.m_added, c.added);
        EXPECT_EQ(dlg.m_redundant, c.redundant);
        UINT rate = 0;
        UINT count = 0;
        const std::vector<Record> records = Records(path, rate, count);
        EXPECT_EQ(rate, c.storedRate);
        ASSERT_EQ(records.size(), c.kinds.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].kind, c.kinds[i]) << i;
            EXPECT_EQ(records[i].reference, c.references[i]) << i;
        }
    }
}

TEST_F(RecordFinishTest, TwoChangedPixelsAreTheSamePictureThreeAreNot)
{
    // The changed pixels go from 80 to 255 in all three channels, so their number decides, not the
    // size of the change. At 2 the second picture counts as redundant, at 3 it is stored.
    for (int changed : {2, 3}) {
        CRecordFinishDlg dlg;
        dlg.m_addReferenceFrames = 0;
        AddPicture(dlg, 80);
        AddPicture(dlg, 80, changed);
        ASSERT_EQ(dlg.WriteFrameFile(VsJoinPath(folder, u"out.fbf")), 1);
        EXPECT_EQ(dlg.m_redundant, changed == 2 ? 1 : 0) << changed;
    }
}

TEST_F(RecordFinishTest, DeletesOnlyThisRecordingsFilesAfterASave)
{
    CRecordFinishDlg dlg;
    const CString listed = AddPicture(dlg, 40);
    CRecordFinishDlg other;
    // It shares the folder and the naming pattern with the listed file, so deleting by pattern
    // instead of by list would remove it.
    const CString earlier = AddPicture(other, 90); // another recording's frame in the same folder
    const CString missing = VsJoinPath(folder, u"rec000099.png");
    dlg.m_recordedFiles.Add(missing); // listed, already gone, and unreadable: skipped
    // An unreadable entry doesn't fail the write: the result is still 1, with one picture added.
    ASSERT_EQ(dlg.WriteFrameFile(VsJoinPath(folder, u"out.fbf")), 1);
    EXPECT_FALSE(VsFileExists(listed));
    EXPECT_TRUE(VsFileExists(earlier));
    EXPECT_EQ(dlg.m_added, 1);
}

TEST_F(RecordFinishTest, ATargetThatCannotBeMadeKeepsTheFramesAndSaysSo)
{
    // Static so that the handler, a lambda without captures, can write to it.
    static CString shown;
    const VsMessageBoxHandler saved = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
        shown = text;
        return IDOK;
    });
    CRecordFinishDlg dlg;
    const CString listed = AddPicture(dlg, 40);
    CBlockStorage holder;
    const CString path = VsJoinPath(folder, u"held.fbf");
    // Keeps the target open for the whole attempt, which is what makes the write fail.
    ASSERT_TRUE(holder.Create(path));
    EXPECT_EQ(dlg.WriteFrameFile(path), 0);
    VsSetMessageBoxHandler(saved);
    EXPECT_EQ(shown, u"The file is open. Choose a different name or close the project that uses it.");
    // A failed write must also reset the dialog: no longer busy, no output path, and the source
    // picture still on disk.
    EXPECT_EQ(dlg.m_busy, 0);
    EXPECT_TRUE(dlg.m_outputPath.IsEmpty());
    EXPECT_TRUE(VsFileExists(listed));
    holder.Close();
}

TEST(RecordFinishSize, ShowsSizesBeyondTwoGigabytes)
{
    // 1536 / 1024 = 1.5. The cast below widens before the shift: 3 << 30 is 3221225472, more than
    // a signed 32-bit integer holds.
    EXPECT_EQ(CRecordFinishDlg::FormatSize(1536), u"1.50 KB");
    EXPECT_EQ(CRecordFinishDlg::FormatSize(100), u"100.00 B");
    EXPECT_EQ(CRecordFinishDlg::FormatSize(uint64_t(3) << 30), u"3.00 GB");
}

}  // namespace record_finish_dlg_test
