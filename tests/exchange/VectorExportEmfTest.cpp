// The Enhanced Metafile writer, byte by byte.

#include "exchange/VectorExport.h"

#include "ExportPaths.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vector_export_emf_test {

// The tests read the metafile through this and U16 at fixed byte offsets. The copy avoids an
// unaligned read, takes the host's byte order and checks no bounds, so the caller must know that
// four bytes follow the offset.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
uint16_t U16(const std::string& bytes, size_t at)
{
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
}

// The type and size are the first eight bytes of a record, and the size counts those eight too.
// The offset lets a test reach the fields behind them, such as a handle at at + 8.
struct Record {
    uint32_t type, size;
    size_t at;
};

// Every record of the file, after checking that the sizes chain to its end.
std::vector<Record> Records(const std::string& bytes)
{
    std::vector<Record> records;
    size_t at = 0;
    // Eight bytes must remain, or reading the type and size would run past the end.
    while (at + 8 <= bytes.size()) {
        const Record r{U32(bytes, at), U32(bytes, at + 4), at};
        EXPECT_GE(r.size, 8u);
        // EXPECT_GE reports but does not stop, and a size of 0 would keep the loop on the same
        // record for ever.
        if (r.size < 8)
            break;
        records.push_back(r);
        at += r.size;
    }
    // Holds when the last record ends exactly at the end of the file; a tail too short for a
    // record shows up here.
    EXPECT_EQ(at, bytes.size());
    return records;
}

// Starting at a later index lets a test leave out the records that every file begins with and
// compare the run alone.
std::vector<uint32_t> Types(const std::vector<Record>& records, size_t from = 0)
{
    std::vector<uint32_t> types;
    for (size_t i = from; i < records.size(); ++i)
        types.push_back(records[i].type);
    return types;
}

class EmfWriter : public ::testing::Test {
protected:
    // Exports, reads the file back and checks the two totals in the header, so each test that
    // writes through here also checks the record chain. The checks are EXPECTs because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    std::string Write(const TestPaths& paths, const std::string& name = "a.emf", int width = 640, int height = 480)
    {
        CVectorExport exporter;
        EXPECT_EQ(exporter.Export(folder.ChildC(name), paths.List(), width, height), 1);
        const std::string bytes = folder.ReadFile(name);
        // The header's totals are the file's own.
        if (bytes.size() >= 56) {
            EXPECT_EQ(U32(bytes, 48), bytes.size());
            EXPECT_EQ(U32(bytes, 52), Records(bytes).size());
        }
        return bytes;
    }
    ScratchFolder folder;
};

TEST_F(EmfWriter, EmptyDrawingIsHeaderAndThreeRecordsInExactBytes)
{
    const std::string bytes = Write(TestPaths(), "a.emf", 640, 480);
    // Description "Pentavo ZEN", 0, "a.emf", 0, 0: 19 units, padded to 40 bytes.
    std::string expected;
    auto dword = [&](uint32_t v) { expected.append(reinterpret_cast<const char*>(&v), 4); };
    auto word = [&](uint16_t v) { expected.append(reinterpret_cast<const char*>(&v), 2); };
    // The frame is in hundredths of a millimetre, worked out from the device size below: 640 * 320
    // * 100 / 1280 = 16000 and 480 * 240 * 100 / 1024 = 11250. The file size is the sum of the
    // four records, 140 + 32 + 12 + 20 = 204.
    for (uint32_t v : {1u, 140u, 0u, 0u, 640u, 480u, 0u, 0u, 16000u, 11250u, 0x464D4520u, 0x10000u, 204u, 4u})
        dword(v);
    word(1);
    word(0);
    for (uint32_t v : {19u, 100u, 0u, 1280u, 1024u, 320u, 240u, 0u, 0u, 0u})
        dword(v);
    // The explicit length keeps the embedded zeros, at the first of which a plain literal would
    // end: 11 + 1 + 5 + 2 = 19 characters.
    for (char c : std::string("Pentavo ZEN\0a.emf\0\0", 19))
        word(uint16_t(c));
    word(0);
    // The fill mode is winding (2): the figures of a run are turned for it.
    for (uint32_t v : {35u, 32u, 0x3F800000u, 0u, 0u, 0x3F800000u, 0u, 0u, 19u, 12u, 2u, 14u, 20u, 0u, 16u, 20u})
        dword(v);
    EXPECT_EQ(bytes, expected);
}

TEST_F(EmfWriter, CurvesBatchUntilALineSplitsThem)
{
    // The figure already runs clockwise on the screen, so it is written in the order given here.
    // Its first six curve nodes are two curves in a row and share one record; the line forces the
    // last curve into a record of its own.
    TestPaths paths;
    paths.Add(kRed, false,
              {Move(10, 10), CurveNode(20, 0), CurveNode(30, 0), CurveNode(40, 10), CurveNode(50, 20),
               CurveNode(60, 20), CurveNode(70, 10), LineTo(70, 50), CurveNode(60, 60), CurveNode(20, 60),
               CurveNode(10, 50)});
    const std::string bytes = Write(paths);
    const std::vector<Record> records = Records(bytes);
    // header, world transform, pen, brush, fill mode, then the run.
    EXPECT_EQ(Types(records, 5), (std::vector<uint32_t>{59, 37, 37, 27, 88, 54, 88, 60, 62, 14}));
    const Record& first = records[9];
    // Six points of two 16-bit values take 24 bytes after the 28 fixed ones. The sixth point
    // starts at 28 + 5 * 4 = 48, so its y is at 50.
    EXPECT_EQ(first.size, 28u + 2 * 12);
    EXPECT_EQ(U32(bytes, first.at + 24), 6u);
    EXPECT_EQ(U16(bytes, first.at + 28), 20);
    EXPECT_EQ(U16(bytes, first.at + 50), 10);
    EXPECT_EQ(records[11].size, 28u + 12);
    // A closed path starting a run selects the null pen and its brush.
    EXPECT_EQ(U32(bytes, records[6].at + 8), 0x80000008u);
    EXPECT_EQ(U32(bytes, records[7].at + 8), 2u);
}

TEST_F(EmfWriter, OneColourStandsOnceForTwoRunsInReverseOrderOfAppearance)
{
    TestPaths paths;
    paths.Square(kRed, true, 0, 0, 10);
    paths.Square(kBlue, false, 20, 0, 10);
    paths.Square(kRed, true, 40, 0, 10);
    const std::string bytes = Write(paths);
    const std::vector<Record> records = Records(bytes);
    // Each colour takes a pen and a brush handle, and handle 0 is not theirs. Colour j has pen 2j
    // + 1 and brush 2j + 2, so blue has 1 and 2 and red has 3 and 4.
    EXPECT_EQ(U16(bytes, 56), 5);  // two colours: 2n + 1 handles
    // The table: blue (j 0) then red (j 1).
    EXPECT_EQ(Types(records, 2), (std::vector<uint32_t>{38, 39, 38, 39, 19, 59, 37, 37, 27, 54, 54, 54, 60, 64, 59,
                                                      37, 37, 27, 54, 54, 54, 60, 62, 59, 37, 37, 27, 54, 54, 54,
                                                      60, 64, 14}));
    EXPECT_EQ(U32(bytes, records[2].at + 8), 1u);
    EXPECT_EQ(U32(bytes, records[2].at + 24), kBlue);
    EXPECT_EQ(U32(bytes, records[4].at + 24), kRed);
    const auto selected = [&](size_t i) { return U32(bytes, records[i].at + 8); };
    EXPECT_EQ(selected(8), 3u);
    EXPECT_EQ(selected(9), 4u);
    EXPECT_EQ(selected(17), 0x80000008u);
    EXPECT_EQ(selected(18), 2u);
    // The third run selects the same handles as the first: the second red square made no new pen
    // or brush.
    EXPECT_EQ(selected(26), 3u);
    EXPECT_EQ(selected(27), 4u);
}

// A closed path and an open one of one colour are two runs: the first
// filled under the null pen, the second stroked with the colour's pen.
TEST_F(EmfWriter, ClosedThenOpenOfOneColourIsFilledThenStroked)
{
    TestPaths paths;
    paths.Square(kGreen, false, 0, 0, 10);
    paths.Square(kGreen, true, 20, 0, 10);
    const std::string bytes = Write(paths);
    const std::vector<Record> records = Records(bytes);
    EXPECT_EQ(Types(records, 5),
              (std::vector<uint32_t>{59, 37, 37, 27, 54, 54, 54, 60, 62, 59, 37, 37, 27, 54, 54, 54, 60, 64, 14}));
    EXPECT_EQ(U32(bytes, records[6].at + 8), 0x80000008u);
    EXPECT_EQ(U32(bytes, records[15].at + 8), 1u);
}

TEST_F(EmfWriter, TitleCharactersAreMaskedToSevenBits)
{
    const std::string bytes = Write(TestPaths(), "\xc3\xa9t\xc3\xa9.emf");  // "été.emf"
    // 'é' is 0xE9 in the 8-bit code page: masked, 0x69.
    EXPECT_EQ(U32(bytes, 60), 11u + 1 + 7 + 2);
    // The title follows the program name and its zero, 12 units of two bytes after the fixed 100.
    const size_t title = 100 + 2 * 12;
    EXPECT_EQ(U16(bytes, title), 0x69);
    EXPECT_EQ(U16(bytes, title + 2), 't');
    EXPECT_EQ(U16(bytes, title + 4), 0x69);
    // 21 units end at byte 142, and two more bytes bring the header to 144, a multiple of four.
    EXPECT_EQ(U32(bytes, 4), 100u + 2 * 21 + 2);
}

TEST_F(EmfWriter, ExtensionsChooseTheWriterWhateverTheirCase)
{
    TestPaths paths;
    paths.Square(kRed, false, 0, 0, 10);
    for (const char* name : {"b.EMF", "c.Emf"})
        EXPECT_EQ(U32(Write(paths, name), 40), 0x464D4520u) << name;
    // An extension without a writer still returns 1 and leaves an empty file. The separate
    // existence check tells an empty file from none at all.
    for (const char* name : {"d.jpeg", "e.em", "f"}) {
        CVectorExport exporter;
        EXPECT_EQ(exporter.Export(folder.ChildC(name), paths.List(), 10, 10), 1);
        EXPECT_TRUE(VsFileExists(folder.ChildC(name))) << name;
        EXPECT_EQ(folder.ReadFile(name), "") << name;
    }
}

TEST_F(EmfWriter, CurvePointsBeyondSixteenBitsTakeThirtyTwoBitRecords)
{
    TestPaths paths;
    paths.Add(kBlue, false,
              {Move(0, 0), CurveNode(40000, -5), CurveNode(-32769, 7), CurveNode(30, 30), LineTo(0, 30),
               CurveNode(32767, -32768), CurveNode(1, 1), CurveNode(0, 0)});
    const std::string bytes = Write(paths);
    const std::vector<Record> records = Records(bytes);
    // The figure runs anticlockwise, so it is written from its end: the
    // second curve first, its control points swapped.
    EXPECT_EQ(Types(records, 8), (std::vector<uint32_t>{27, 88, 54, 5, 60, 62, 14}));
    const Record& wide = records[11];
    // 40000 and -32769 do not fit 16 bits, so this curve's three points take eight bytes each. The
    // other curve touches the limits 32767 and -32768 and stays in the short form.
    EXPECT_EQ(wide.size, 28u + 3 * 8);
    EXPECT_EQ(int32_t(U32(bytes, wide.at + 28)), -32769);
    EXPECT_EQ(int32_t(U32(bytes, wide.at + 32)), 7);
    EXPECT_EQ(int32_t(U32(bytes, wide.at + 36)), 40000);
    EXPECT_EQ(records[9].size, 28u + 3 * 4);
    EXPECT_EQ(int16_t(U16(bytes, records[9].at + 34)), -32768);
}

TEST_F(EmfWriter, CurveLackingItsLastNodesEndsThePath)
{
    TestPaths paths;
    // The two curve nodes at the end lack a third and write nothing, but the next path still joins
    // the same run with its own move and line.
    paths.Add(kRed, true, {Move(0, 0), LineTo(5, 5), CurveNode(9, 9), CurveNode(9, 0)});
    paths.Add(kRed, true, {Move(1, 1), LineTo(2, 2)});
    EXPECT_EQ(Types(Records(Write(paths)), 5), (std::vector<uint32_t>{59, 37, 37, 27, 54, 27, 54, 60, 64, 14}));
}

TEST_F(EmfWriter, MoreColoursThanHandlesIsAnErrorNotABrokenFile)
{
    TestPaths paths;
    // 32768 colours need 2 * 32768 + 1 = 65537 handles, more than the header's 16-bit count can
    // hold; 32767 need exactly 65535. A single move is enough for a path to claim its colour.
    for (int i = 0; i < 32768; ++i)
        paths.Add(COLORREF(i), false, {Move(0, 0)});
    CVectorExport exporter;
    // An older file under the same name must survive, so the export has to refuse before it opens
    // the target for writing.
    folder.WriteFile("h.emf", "old");
    EXPECT_EQ(exporter.Export(folder.ChildC("h.emf"), paths.List(), 10, 10), 0);
    EXPECT_EQ(folder.ReadFile("h.emf"), "old");
    TestPaths fitting;  // 32767 colours still fit
    for (int i = 0; i < 32767; ++i)
        fitting.Add(COLORREF(i), false, {Move(0, 0)});
    EXPECT_EQ(U16(Write(fitting, "f.emf", 10, 10), 56), 65535);
}

}  // namespace vector_export_emf_test
