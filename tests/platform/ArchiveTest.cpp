/*
 * Checks the byte format that CArchive writes and reads, and the CFile and CMemFile it works on.
 * Values are stored through an archive into a file, the raw bytes are compared with literal ones,
 * and the same bytes are loaded back. Hand-made records cover forms the storing side is not asked
 * to produce here, as well as short or damaged input, which must end in a framework exception. A
 * storing archive has to be closed or destroyed before its file is inspected, since it may still
 * hold buffered data.
 */
#include "platform/framework/Archive.h"

#include "common/Throws.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace archive_test {

// Copies from the start of the buffer to the file's length, wherever the current position stands,
// so no seek is needed first.
std::vector<unsigned char> Bytes(CMemFile& file)
{
    return std::vector<unsigned char>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

std::vector<unsigned char> Stored(const CString& s)
{
    CMemFile file;
    {
        // The inner scope destroys the archive, and so flushes it, before the file's bytes are
        // taken.
        CArchive ar(&file, CArchive::store);
        ar << s;
    }
    return Bytes(file);
}

// Takes the bytes by value because CMemFile attaches to a writable buffer; the copy outlives both
// the file and the archive. An exception from the read passes through to the caller, which the
// damage test relies on.
CString LoadString(std::vector<unsigned char> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CString s;
    ar >> s;
    return s;
}

TEST(CArchiveTest, StringLengthPrefixes)
{
    // FF FE FF marks a wide string, then comes the count in UTF-16 units: one byte up to 254, else
    // FF and a 16-bit count, else FF FF FF and a 32-bit count. 65534 already needs the long form,
    // because 0xFFFE in the 16-bit place is the wide marker itself. 70000 is 0x11170, stored as 70
    // 11 01 00.
    struct Case {
        int units;
        std::vector<unsigned char> prefix;
    } const cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {1, {0xFF, 0xFE, 0xFF, 0x01}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CString s;
        for (int i = 0; i < c.units; ++i) s += static_cast<char16_t>(u'A' + i % 26);
        const std::vector<unsigned char> bytes = Stored(s);
        // Two bytes per unit follow the prefix and no terminator: 254 units give 4 + 508 = 512
        // bytes.
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2u * c.units) << c.units;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.units;
        // The first unit is 'A', 0x0041, so its low byte must come first.
        if (c.units) {
            EXPECT_EQ(bytes[c.prefix.size()], 'A');
            EXPECT_EQ(bytes[c.prefix.size() + 1], 0);
        }
        EXPECT_EQ(LoadString(bytes), s) << c.units;
    }
}

TEST(CArchiveTest, ReadsTheNarrowForms)
{
    // Without the wide marker the count is in bytes and the text is Windows-1252, where 0x80 is
    // the euro sign.
    EXPECT_EQ(LoadString({0x03, 'a', 'b', 0x80}).Str(), u"ab\u20AC");
    EXPECT_EQ(LoadString({0x00}), u"");
    // 0xFF escapes to a 16-bit count: 2C 01 is 0x012C, or 300, hence 3 prefix bytes and 300
    // letters.
    std::vector<unsigned char> longNarrow = {0xFF, 0x2C, 0x01};
    longNarrow.resize(3 + 300, 'z');
    EXPECT_EQ(LoadString(longNarrow).GetLength(), 300);
}

TEST(CArchiveTest, DamagedStringsRaiseInsteadOfAllocating)
{
    // A wide string claiming 2^32 - 2 units in a 10-byte record.
    const std::vector<std::vector<unsigned char>> damaged = {
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFE, 0xFF, 0x05, 'a', 0},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF},
        {0xFF},
    };
    // The other records announce 5 units but carry one, repeat the 0xFFFE marker where a count
    // belongs, and stop right after the escape byte.
    for (const auto& bytes : damaged) {
        // Starts at a value that matches neither accepted cause, so a handler that never ran would
        // fail the check below.
        int cause = -1;
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { LoadString(bytes); },
                                                                [&](CArchiveException* e) { cause = e->m_cause; }));
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badSchema);
    }
}

TEST(CArchiveTest, NumbersRoundTripLittleEndian)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << BYTE(0x12) << WORD(0x3456) << int(-2) << UINT(0x89ABCDEF) << LONG(7) << DWORD(8) << 1.5f << -0.1;
    }
    const std::vector<unsigned char> bytes = Bytes(file);
    ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 4 + 4 + 4 + 8);
    // The BYTE takes offset 0, so the WORD 0x3456 lies at 1 and 2 with its low byte first. The int
    // -2 fills offsets 3 to 6 as FE FF FF FF.
    EXPECT_EQ(bytes[1], 0x56);
    EXPECT_EQ(bytes[2], 0x34);
    EXPECT_EQ(bytes[3], 0xFE);
    EXPECT_EQ(bytes[6], 0xFF);

    // Storing left the position at the end; loading has to start from the first byte.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    BYTE b;
    WORD w;
    int i;
    UINT u;
    LONG l;
    DWORD d;
    float f;
    double x;
    ar >> b >> w >> i >> u >> l >> d >> f >> x;
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x89ABCDEFu);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(d, 8u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(x, -0.1);
    // All 31 bytes are used up, so one more read must raise an exception rather than leave a stale
    // value.
    EXPECT_EQ(ar.BytesRemaining(), 0u);
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { ar >> i; }));
}

TEST(CArchiveTest, FileArchiveRoundTripAndTruncation)
{
    const ScratchFolder folder;
    const CString path = folder.ChildC("archive-test.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < 5000; ++i) ar << i << CString(u"item");
        // The archive is closed before the file, as closing it may still write buffered data.
        ar.Close();
        file.Close();
    }
    CFile file(path, CFile::modeRead);
    // An int takes 4 bytes; the string takes a 4-byte prefix and 4 units of 2 bytes, 12 in all.
    // That makes 80000 bytes for the 5000 pairs.
    EXPECT_EQ(file.GetLength(), 5000u * (4 + 12));
    CArchive ar(&file, CArchive::load);
    int v = 0;
    CString s;
    for (int i = 0; i < 5000; ++i) {
        ar >> v >> s;
        ASSERT_EQ(v, i);
        ASSERT_EQ(s, u"item");
    }
    // The file was opened for reading, so changing its length must fail.
    EXPECT_TRUE(ThrowsFrameworkException<CFileException>([&] { file.SetLength(0); }));
}

TEST(CArchiveTest, TruncatedFileRaisesEndOfFile)
{
    const ScratchFolder folder;
    const CString path = folder.ChildC("archive-trunc.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < 3000; ++i) ar << i;
        // Flushes the values first, so that the cut below falls on the complete 12000 bytes.
        ar.Close();
        file.SetLength(4 * 3000 - 2);
    }
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    int v = 0;
    // 11998 bytes hold 2999 whole ints (11996 bytes) and 2 bytes of the last one.
    for (int i = 0; i < 2999; ++i) {
        ar >> v;
        ASSERT_EQ(v, i);
    }
    EXPECT_EQ(ar.BytesRemaining(), 2u);
    int cause = -1;
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { ar >> v; },
                                                            [&](CArchiveException* e) { cause = e->m_cause; }));
    EXPECT_EQ(cause, CArchiveException::endOfFile);
}

TEST(CMemFileTest, GrowsAndAttachesCallerBuffers)
{
    unsigned char fixed[4] = {1, 2, 3, 4};
    CMemFile view(fixed, sizeof fixed);
    EXPECT_EQ(view.GetLength(), 4u);
    unsigned char out[8] = {};
    // Asking for 8 bytes of a 4-byte file is no error: the count returned is short. It also leaves
    // the position at the end, so the write below would need a fifth byte.
    EXPECT_EQ(view.Read(out, 8), 4u);
    EXPECT_EQ(out[3], 4);
    // A fixed buffer cannot grow.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { view.Write(out, 1); }));

    CMemFile grow;
    std::vector<unsigned char> big(100000, 7);
    grow.Write(big.data(), static_cast<UINT>(big.size()));
    // Writing inside the file overwrites in place and must not cut the length back to 11.
    grow.Seek(10, CFile::begin);
    grow.Write("x", 1);
    EXPECT_EQ(grow.GetLength(), 100000u);
    // Detach passes the block to the caller, who releases it with free(), and leaves the file
    // empty.
    BYTE* taken = grow.Detach();
    EXPECT_EQ(taken[10], 'x');
    free(taken);
    EXPECT_EQ(grow.GetLength(), 0u);
}

// A reserved file is one block: writing up to the reservation keeps it in
// place, writing past it keeps every byte, and a large reserved block handed
// out by Detach is the caller's to free().
TEST(CMemFileTest, ReservedRoomTakesTheWritesWithoutMovingAndKeepsTheirBytes)
{
    // One small block and one of 3 MiB, as the two sizes may be allocated differently.
    for (size_t size : {size_t(100), size_t(3) << 20}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> data(size + 5000);
        // i * 7 alone would repeat after 256 bytes; the i / 251 term shifts the pattern, so a
        // block copied to the wrong place shows up.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + i / 251);
        CMemFile file;
        file.Write(data.data(), 10);
        file.Reserve(size);
        EXPECT_EQ(file.GetLength(), 10u);
        // Taken after Reserve, which may itself move the block. Reserving leaves the length at the
        // 10 bytes written.
        const BYTE* block = file.GetBufferPtr();
        file.Write(data.data() + 10, static_cast<UINT>(size - 10));
        EXPECT_EQ(file.GetBufferPtr(), block);
        file.Write(data.data() + size, 5000);
        EXPECT_EQ(Bytes(file), data);
        file.Seek(3, CFile::begin);
        unsigned char three[3] = {};
        EXPECT_EQ(file.Read(three, 3), 3u);
        EXPECT_EQ(three[0], data[3]);
        BYTE* taken = file.Detach();
        EXPECT_TRUE(std::equal(data.begin(), data.end(), taken));
        free(taken);
        EXPECT_EQ(file.GetLength(), 0u);
        // The file is usable again after Detach and starts at position 0: had it kept position 6
        // from the read above, the length would become 10.
        file.Write(data.data(), 4);
        EXPECT_EQ(file.GetLength(), 4u);
    }
    unsigned char fixed[4] = {};
    CMemFile view(fixed, sizeof fixed);
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { view.Reserve(8); }));
}

}  // namespace archive_test
