/*
 * Checks a container file of linked blocks, both byte by byte and through the class that reads and
 * writes it. The file starts with an 8-byte header, followed by the signature block at offset 8
 * and the records from offset 44; Close adds an index block and enters its offset in the
 * signature. A block is a 16-byte head, its data and a 4-byte trailer repeating the block's own
 * offset. Most tests write a container, close it, then reopen it or alter its bytes, and compare
 * return values with the status code, which tells the reasons for a failure apart.
 */
#include "FrameFileFixtures.h"
#include "animation/BlockStorage.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

namespace block_storage_test {

using fixtures::U32At;

// Builds the expected bytes as 32-bit little-endian values, lowest byte first and independent of
// the host: 44 becomes 2C 00 00 00.
std::string Le(std::initializer_list<uint32_t> values)
{
    std::string s;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
    return s;
}

// Names fill a fixed field of 20 bytes, padded with zeros: "Frame 1" is 7 characters and 13 zeros.
std::string Name20(const char* name)
{
    std::string s(name);
    s.resize(20, '\0');
    return s;
}

TEST(BlockStorage, CreateThenCloseWritesTheSignatureAndAOneEntryIndex)
{
    ScratchFolder dir;
    CBlockStorage storage;
    ASSERT_TRUE(storage.Create(dir.ChildC("a.fbf")));
    // Fresh: the header and the signature block, 44 bytes.
    EXPECT_EQ(dir.ReadFile("a.fbf"), Le({8, 0}) + Le({0, 0, 16, 0}) + Le({0, 0xAA55BB66, 0, 0}) + Le({8}));
    ASSERT_TRUE(storage.Close());
    // The index is now the newest block and heads the list. Its next link leads to the older
    // signature at 8, whose prev link points back to 44. A block's first two values are these
    // links and the third is its data size, here 28 for one entry.
    const std::string expected = Le({44, 0}) +                                          // used head: the index
                                 Le({0, 44, 16, 0}) + Le({44, 0xAA55BB66, 0, 0}) + Le({8}) + // signature
                                 Le({8, 0, 28, 0}) + Le({0xFFFFFFFE, 8}) + Name20("*//*") + Le({44});
    EXPECT_EQ(dir.ReadFile("a.fbf"), expected);
    // Nothing is open any more, so a second Close answers false.
    EXPECT_FALSE(storage.Close());
}

TEST(BlockStorage, FrameInfoAndRecordsReadBack)
{
    ScratchFolder dir;
    const CString path = dir.ChildC("r.fbf");
    const std::string records[3] = {"first record", std::string(700, 'x'), "third"};
    {
        CBlockStorage storage;
        ASSERT_TRUE(storage.Create(path));
        // Records are numbered from 1, as number 0 is the signature. The number is separate from
        // the id, which may be negative.
        EXPECT_EQ(storage.AddRecord(records[0].data(), UINT(records[0].size()), "Frame 1", 11), 1);
        EXPECT_EQ(storage.AddRecord(records[1].data(), UINT(records[1].size()), "Frame 2", -7), 2);
        EXPECT_EQ(storage.AddRecord(records[2].data(), UINT(records[2].size()), "Twenty-five characters!!!", 13), 3);
        storage.SetFrameInfo(25, 120);
    } // the destructor closes
    const std::string bytes = dir.ReadFile("r.fbf");
    // The signature's data starts at 8 + 16 = 24, and its first value is the offset of the index.
    // It is read from the file because it depends on the sizes of the records before it.
    const uint32_t index = U32At(bytes, 24);
    EXPECT_EQ(bytes.substr(24, 16), Le({index, 0xAA55BB66, 25, 120}));
    // Entries {id, offset, name}: the signature's, then the three records'; a long name keeps 19 characters.
    EXPECT_EQ(U32At(bytes, index + 8), 4u * 28);
    EXPECT_EQ(bytes.substr(index + 16, 28), Le({0xFFFFFFFE, 8}) + Name20("*//*"));
    EXPECT_EQ(bytes.substr(index + 16 + 28, 28), Le({11, 44}) + Name20("Frame 1"));
    EXPECT_EQ(bytes.substr(index + 16 + 3 * 28 + 8, 20), Name20("Twenty-five charact"));

    CBlockStorage storage;
    ASSERT_TRUE(storage.Open(path));
    UINT rate = 0, count = 0;
    storage.GetFrameInfo(rate, count);
    EXPECT_EQ(rate, 25u);
    EXPECT_EQ(count, 120u);
    // The count includes the signature, so the valid record numbers are 1 to 3.
    EXPECT_EQ(storage.GetRecordCount(), 4);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(storage.ReadRecord(n), int(records[n - 1].size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(storage.GetRecordData()), storage.GetRecordSize()),
                  records[n - 1]);
    }
    EXPECT_EQ(storage.FindRecordById(11), 1);
    EXPECT_EQ(storage.FindRecordById(-7), 2);
    EXPECT_EQ(storage.FindRecordById(13), 3);
    EXPECT_EQ(storage.FindRecordById(CBlockStorage::kSignatureId), 0);
    EXPECT_EQ(storage.FindRecordById(99), -1);

    struct Case {
        int n;
        int status;
    };
    // The signature exists but is no record, so it fails with another status than a number out of
    // range. The last case shows that a successful read resets the status to 0.
    for (const Case c : {Case{0, 8}, Case{4, 5}, Case{-1, 5}, Case{2, 0}}) {
        EXPECT_EQ(storage.ReadRecord(c.n) > 0, c.status == 0) << c.n;
        EXPECT_EQ(storage.GetStatus(), c.status) << c.n;
    }
    // Opening again is refused while a file is open, and the open one stays usable, as the
    // successful Close shows.
    EXPECT_FALSE(storage.Open(path));
    EXPECT_EQ(storage.GetStatus(), 1);
    EXPECT_TRUE(storage.Close());
    EXPECT_EQ(storage.ReadRecord(1), 0);
    EXPECT_EQ(storage.GetStatus(), 7);
}

TEST(BlockStorage, DamagedAndUnfinishedContainers)
{
    ScratchFolder dir;
    const CString path = dir.ChildC("d.fbf");
    {
        CBlockStorage storage;
        ASSERT_TRUE(storage.Create(path));
        // An empty record can be added and gets a number, but reading it later returns 0 with a
        // status, just as a failure does.
        ASSERT_EQ(storage.AddRecord("", 0, "Frame 1", 1), 1);
        ASSERT_EQ(storage.AddRecord("abc", 3, "Frame 2", 2), 2);
        // Copied before Close: the signature names no index yet.
        std::filesystem::copy_file(dir.Child("d.fbf"), dir.Child("unfinished.fbf"));
    }
    CBlockStorage storage;
    // With no index to read, the container opens without error and has no records at all, not even
    // the signature.
    ASSERT_TRUE(storage.Open(dir.ChildC("unfinished.fbf")));
    EXPECT_EQ(storage.GetRecordCount(), 0);
    EXPECT_EQ(storage.ReadRecord(1), 0);
    EXPECT_EQ(storage.GetStatus(), 7);
    storage.Close();

    ASSERT_TRUE(storage.Open(path));
    EXPECT_EQ(storage.ReadRecord(1), 0); // an empty data area
    EXPECT_EQ(storage.GetStatus(), 9);
    EXPECT_EQ(storage.ReadRecord(2), 3);
    storage.Close();

    std::string bytes = dir.ReadFile("d.fbf");
    // The magic takes bytes 28 to 31, so this changes its second byte.
    bytes[29] ^= 0x40; // inside the magic
    dir.WriteFile("bad.fbf", bytes);
    EXPECT_FALSE(storage.Open(dir.ChildC("bad.fbf")));
    EXPECT_EQ(storage.GetStatus(), 2);
    // A failed Open leaves nothing open, which is why the same object can try the next file.
    EXPECT_FALSE(storage.IsOpen());
    // Thirty bytes end in the middle of the magic. The file counts as damaged, with another status
    // than a missing one.
    dir.WriteFile("short.fbf", bytes.substr(0, 30));
    EXPECT_FALSE(storage.Open(dir.ChildC("short.fbf")));
    EXPECT_EQ(storage.GetStatus(), 2);
    EXPECT_FALSE(storage.Open(dir.ChildC("missing.fbf")));
    EXPECT_EQ(storage.GetStatus(), 4);

    // A record whose trailer does not name its block counts as absent.
    bytes = dir.ReadFile("d.fbf");
    // Skips the index block's head, the entries of the signature and of record 1, and the id, to
    // reach the offset of record 2.
    const uint32_t second = U32At(bytes, U32At(bytes, 24) + 16 + 2 * 28 + 4);
    // The trailer directly follows the 3 data bytes, so this alters its lowest byte.
    bytes[second + 16 + 3] ^= 1;
    dir.WriteFile("trailer.fbf", bytes);
    ASSERT_TRUE(storage.Open(dir.ChildC("trailer.fbf")));
    EXPECT_EQ(storage.ReadRecord(2), 0);
    EXPECT_EQ(storage.GetStatus(), 9);
}

TEST(BlockStorage, ReadOnlyContainersAreNeverWritten)
{
    ScratchFolder dir;
    const CString path = dir.ChildC("ro.fbf");
    {
        CBlockStorage storage;
        ASSERT_TRUE(storage.Create(path));
        storage.AddRecord("abc", 3, "Frame 1", 1);
    }
    const std::string before = dir.ReadFile("ro.fbf");
    CBlockStorage storage;
    // AddRecord answers 0 when the object is not writing a container of its own making, and -1
    // when a created one can no longer take the record.
    EXPECT_EQ(storage.AddRecord("x", 1, "Frame 1", 1), 0); // never created
    ASSERT_TRUE(storage.Open(path));
    EXPECT_EQ(storage.AddRecord("xyz", 3, "Frame 2", 2), 0);
    // Has no effect on a container opened for reading; the byte comparison below would show a
    // changed signature.
    storage.SetFrameInfo(30, 3);
    EXPECT_TRUE(storage.Close());
    EXPECT_EQ(dir.ReadFile("ro.fbf"), before);

    CBlockStorage created;
    ASSERT_TRUE(created.Create(dir.ChildC("c.fbf")));
    EXPECT_TRUE(created.Close());
    EXPECT_EQ(created.AddRecord("x", 1, "Frame 1", 1), -1); // created, then closed
}

TEST(BlockStorage, WritesAreDeniedWhileAnyContainerHoldsTheFile)
{
    ScratchFolder dir;
    const CString path = dir.ChildC("s.fbf");
    {
        CBlockStorage storage;
        ASSERT_TRUE(storage.Create(path));
        storage.AddRecord("abc", 3, "Frame 1", 1);
    }
    const std::string before = dir.ReadFile("s.fbf");
    // All these objects live in one process, so the exclusion has to work between objects and not
    // just between processes.
    CBlockStorage reader, secondReader, writer;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(secondReader.Open(path)); // readers share
    EXPECT_FALSE(writer.Create(path));
    EXPECT_EQ(writer.GetStatus(), 3);
    // The refusal must come before the file is emptied, or a failed Create would destroy what the
    // readers hold.
    EXPECT_EQ(dir.ReadFile("s.fbf"), before);
    reader.Close();
    secondReader.Close();

    ASSERT_TRUE(writer.Create(path));
    EXPECT_FALSE(reader.Open(path)); // a file being written is not read
    EXPECT_EQ(reader.GetStatus(), 4);
    CBlockStorage other;
    EXPECT_FALSE(other.Create(path));
    EXPECT_EQ(other.GetStatus(), 3);
    EXPECT_TRUE(writer.Close());
    EXPECT_TRUE(reader.Open(path));
}

// A full disk, made by a file-size limit: a record that does not fit is
// refused with -1 and leaves the container usable; an index that does not
// fit makes Close answer false. Nothing raises.
TEST(BlockStorage, WriteErrorsAreReportedNotThrown)
{
    ScratchFolder dir;
    const CString path = dir.ChildC("full.fbf");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, so the process may raise it again at the end.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const std::string small(1000, 's'), large(5000, 'L');
    CBlockStorage storage;
    ASSERT_TRUE(storage.Create(path));
    EXPECT_EQ(storage.AddRecord(small.data(), UINT(small.size()), "Frame 1", 1), 1);
    EXPECT_EQ(storage.AddRecord(large.data(), UINT(large.size()), "Frame 2", 2), -1);
    // The refused record used up neither a number nor space. This one ends at 44 + 2 × 1020 =
    // 2084, which leaves room for the index below 4096.
    EXPECT_EQ(storage.AddRecord(small.data(), UINT(small.size()), "Frame 2", 2), 2);
    EXPECT_TRUE(storage.Close());

    CBlockStorage overfull;
    ASSERT_TRUE(overfull.Create(dir.ChildC("over.fbf")));
    // The record ends at 44 + 16 + 4000 + 4 = 4064, leaving 32 bytes. The index with two entries
    // needs 16 + 56 + 4 = 76.
    const std::string fits(4000, 'f');
    EXPECT_EQ(overfull.AddRecord(fits.data(), UINT(fits.size()), "Frame 1", 1), 1);
    EXPECT_FALSE(overfull.Close()); // the index no longer fits

    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(storage.Open(path));
    EXPECT_EQ(storage.GetRecordCount(), 3);
    EXPECT_EQ(storage.ReadRecord(2), int(small.size()));
    storage.Close();
    // The unfinished one opens as an empty container rather than a damaged one.
    ASSERT_TRUE(storage.Open(dir.ChildC("over.fbf")));
    EXPECT_EQ(storage.GetRecordCount(), 0);
}

TEST(BlockStorage, NothingGrowsPastFourGigabytes)
{
    ScratchFolder dir;
    CBlockStorage storage;
    ASSERT_TRUE(storage.Create(dir.ChildC("big.fbf")));
    // One byte is enough, as the length is refused before the data is touched. That length plus a
    // 16-byte head is exactly 4 GiB, which wraps to 0 in 32 bits, so the size check must not be
    // fooled by such a sum.
    static const char data[1] = {};
    // Refused before a byte is read or written: the block could not end below 4 GiB.
    EXPECT_EQ(storage.AddRecord(data, 0xFFFFFFF0u, "Frame 1", 1), -1);
    EXPECT_EQ(storage.GetRecordCount(), 1);
    EXPECT_EQ(std::filesystem::file_size(dir.Child("big.fbf")), 44u);
    EXPECT_TRUE(storage.Close());
}

TEST(BlockStorage, MoveBlockCarriesTheBlockAndRelinksItsNeighbours)
{
    ScratchFolder dir;
    CBlockStorage storage;
    ASSERT_TRUE(storage.Create(dir.ChildC("m.fbf")));
    const std::string payload(1300, 'p'); // more than two copy chunks
    ASSERT_EQ(storage.AddRecord(payload.data(), UINT(payload.size()), "Frame 1", 1), 1);
    ASSERT_EQ(storage.AddRecord("tail", 4, "Frame 2", 2), 2);
    // The first block takes 16 + 1300 + 4 = 1320 bytes from offset 44, so the second starts at
    // 1364.
    const uint32_t second = 44 + 1320;
    // Past the file's end, then forward and back over the block's own bytes.
    const std::pair<uint32_t, uint32_t> moves[] = {{44, 1488}, {1488, 1988}, {1988, 1600}};
    // The block is 1320 bytes long, so the second move, up by 500, and the third, down by 388,
    // overlap their source. Copying in the wrong direction would overwrite data not yet moved,
    // which the payload check would show.
    for (const auto& [from, to] : moves) {
        ASSERT_TRUE(storage.MoveBlock(from, to)) << to;
        const std::string bytes = dir.ReadFile("m.fbf");
        EXPECT_EQ(bytes.substr(to + 16, 1300), payload) << to;
        EXPECT_EQ(U32At(bytes, to + 16 + 1300), to) << "trailer";
        EXPECT_EQ(U32At(bytes, to), 8u) << "next: the signature";
        EXPECT_EQ(U32At(bytes, to + 4), second) << "prev: the newer block";
        EXPECT_EQ(U32At(bytes, second), to) << "the newer block's next";
        EXPECT_EQ(U32At(bytes, 8 + 4), to) << "the signature's prev";
    }
    // Moving a block onto itself succeeds.
    EXPECT_TRUE(storage.MoveBlock(8, 8));
}

}  // namespace block_storage_test
