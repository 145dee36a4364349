// The Illustrator and simple SVG files of the document's path exports, and
// what every vector writer does when the file cannot be written.

#include "exchange/AIexport.h"
#include "exchange/SVGexport.h"
#include "exchange/VectorExport.h"

#include "ExportPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace path_file_export_test {

// ---- simple SVG ----

TEST(SVGexport, RedSquareWithMarginAndCarriageReturns)
{
    ScratchFolder folder;
    TestPaths paths;
    paths.Square(kRed, false, 0, 0, 10);
    CSVGexport exporter;
    // The size passed in is that of the picture alone. A margin of 5 is added on each side, so 20
    // × 10 gives an svg element of 30 × 20 and the corner (0, 0) is written as M5 5.
    EXPECT_EQ(exporter.Export(folder.ChildC("r.svg"), paths.List(), 20, 10), 1);
    EXPECT_EQ(folder.ReadFile("r.svg"), "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
                                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">\r\n"
                                        "<path style=\"fill:#ff0000; stroke:none;\" d=\"M5 5L15 5L15 15L5 15z\"/>\r\n"
                                        "</svg>\r\n");
}

// A run is one colour and one kind of paint: an open path after a closed one
// of its colour starts an element of its own, stroked, never filled.
TEST(SVGexport, RunsOfOneColourAndOnePaintEndWithZWhenClosed)
{
    ScratchFolder folder;
    TestPaths paths;
    // Neighbouring closed paths of one colour share an element, and only the last subpath gets a
    // z. The fill does not need the others, because SVG closes open subpaths when it fills them.
    for (int i = 0; i < 3; ++i)
        paths.Square(kGreen, false, i * 10, 0, 5);
    // 12.34567 plus the margin of 5 is 17.34567 and comes out as 17.3457, which is six significant
    // digits.
    paths.Add(kBlue, true, {Move(0, 0), LineTo(12.34567, 1)});
    paths.Add(RGB(1, 2, 3), true, {Move(0, 0), LineTo(1, 1)});
    paths.Square(RGB(1, 2, 3), false, 0, 0, 1);
    CSVGexport exporter;
    EXPECT_EQ(exporter.Export(folder.ChildC("z.svg"), paths.List(), 0, 0), 1);
    const std::vector<std::string> lines = SplitLines(folder.ReadFile("z.svg"));
    // Two opening lines, four path elements and the closing tag make seven. ASSERT ends the test
    // when the count is off, so the indexes below cannot run past the vector.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], "<path style=\"fill:#00ff00; stroke:none;\" d=\"M5 5L10 5L10 10L5 10M15 5L20 5L20 10L15 10"
                        "M25 5L30 5L30 10L25 10z\"/>\r");
    EXPECT_EQ(lines[3], "<path style=\"stroke:#0000ff; fill:none;\" d=\"M5 5L17.3457 6\"/>\r");
    EXPECT_EQ(lines[4], "<path style=\"stroke:#010203; fill:none;\" d=\"M5 5L6 6\"/>\r");
    EXPECT_EQ(lines[5], "<path style=\"fill:#010203; stroke:none;\" d=\"M5 5L6 5L6 6L5 6z\"/>\r");
}

TEST(SVGexport, EmptyListAndMissingList)
{
    ScratchFolder folder;
    CSVGexport exporter;
    // The temporary TestPaths lives until the end of the full expression, so its list still exists
    // while Export reads it. An empty list is a valid drawing: it succeeds and gives a file
    // without paths.
    EXPECT_EQ(exporter.Export(folder.ChildC("e.svg"), TestPaths().List(), 7, 8), 1);
    EXPECT_EQ(folder.ReadFile("e.svg"), "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
                                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"17\" height=\"18\">\r\n"
                                        "</svg>\r\n");
    // A null list, unlike an empty one, is a failure, and it must be noticed before the file is
    // created.
    EXPECT_EQ(exporter.Export(folder.ChildC("m.svg"), nullptr, 7, 8), 0);
    EXPECT_FALSE(VsFileExists(folder.ChildC("m.svg")));
}

// ---- Illustrator ----

std::string WriteAi(const ScratchFolder& folder, const TestPaths& paths, int width, int height)
{
    // The check below is an EXPECT because the ASSERT macros return without a value and would not
    // compile in a function that returns a string. After a failed export the file is therefore
    // still read.
    CAIexport exporter;
    EXPECT_EQ(exporter.Export(folder.ChildC("p.ai"), paths.List(), width, height), 1);
    return folder.ReadFile("p.ai");
}

TEST(AIexport, HeaderAndTrailerAroundNoPaths)
{
    ScratchFolder folder;
    std::string ai = WriteAi(folder, TestPaths(), 300, 200);
    // The prolog's procedure sets, which Ghostscript runs in the peer tests,
    // each stand in a resource of their own.
    const std::string prolog = Between(ai, "%%BeginProlog\r\n", "%%EndProlog\r\n");
    for (const char* set : {"Adobe_cmykcolor 1.1 0", "Adobe_customcolor 1.0 0", "Adobe_Illustrator_AI5 1.0 0"})
        EXPECT_NE(prolog.find(std::string("%%BeginResource: procset ") + set + "\r\n"), std::string::npos) << set;
    // The tail compared is 15 characters, the length of the last line with its line end. Without
    // the min, a shorter prolog would wrap the unsigned subtraction and substr would throw instead
    // of the check failing.
    EXPECT_EQ(prolog.substr(prolog.size() - std::min<size_t>(prolog.size(), 15)), "%%EndResource\r\n");
    // With the body of the prolog cut out, its two marker lines become neighbours and the rest can
    // be compared as one exact text.
    ai.erase(ai.find(prolog), prolog.size());
    EXPECT_EQ(ai,
              "%!PS-Adobe-3.0\r\n"
              "%%Creator: Adobe Illustrator(R) 8.0\r\n"
              "%%DocumentNeededResources: procset Adobe_level2_AI5 1.0 0\r\n"
              "%%+ procset Adobe_cmykcolor 1.1 0\r\n"
              "%%+ procset Adobe_customcolor 1.0 0\r\n"
              "%%+ procset Adobe_Illustrator_AI5 1.0 0\r\n"
              "%%BoundingBox: 0 0 300 200\r\n"
              "%AI3_TemplateBox: 0 0 300 200\r\n"
              "%%PageOrigin:0 0\r\n"
              "%AI5_FileFormat 3\r\n"
              "%AI3_ColorUsage: Color\r\n"
              "%%DocumentProcessColors: Cyan Magenta Yellow Black\r\n"
              "%%EndComments\r\n"
              "%%BeginProlog\r\n"
              "%%EndProlog\r\n"
              "%%BeginSetup\r\n"
              "Adobe_cmykcolor /initialize get exec\r\n"
              "Adobe_customcolor /initialize get exec\r\n"
              "Adobe_Illustrator_AI5 /initialize get exec\r\n"
              "%%EndSetup\r\n"
              "1 1 1 1 0 0 0 79 128 255 Lb\r\n"
              "(Layer_1_1) Ln\r\n"
              "LB\r\n"
              "%%PageTrailer\r\n"
              "gsave annotatepage grestore showpage\r\n"
              "%%Trailer\r\n"
              "Adobe_Illustrator_AI5 /terminate get exec\r\n"
              "Adobe_customcolor /terminate get exec\r\n"
              "Adobe_cmykcolor /terminate get exec\r\n"
              "%%EOF\r\n");
}

TEST(AIexport, PathsInSixthsWithTheirPaintAndSubpaths)
{
    // Nodes are thousandths of the box, with y turned over for PostScript's upward axis, and
    // results land on sixths. LineTo(2, 0) is 10 + 0.2 = 10.2, written as 61/6 = 10.167; the y of
    // CurveNode(0, 1) is 79 - 0.1 = 78.9, written as 473/6 = 78.833.
    ScratchFolder folder;
    TestPaths paths;
    // Box left 10, top 20, 100 × 100 on a page 100 high: node (0, 0) is (10, 79).
    paths.Add(kRed, false, {Move(0, 0), LineTo(2, 0), Move(0.5, 1000), CurveNode(1000, 1000.5), CurveNode(0, 1),
                            CurveNode(0, 0)},
              RECT{10, 20, 110, 120});
    CPolynome& open = paths.Add(kBlue, true, {Move(0, 0), LineTo(1000, 0)}, RECT{0, 0, 10, 10});
    open.lineWidth = 1;
    // The single curve node at the end must add nothing to the output, since a c operator needs
    // three points. The width of 7 is written as 1.75, a quarter of it, while the width of 1 above
    // is written as 0.5 and not 0.25.
    paths.Add(kGreen, true, {Move(0, 0), LineTo(1000, 0), CurveNode(0, 0)}, RECT{0, 0, 10, 10}).lineWidth = 7;
    const std::string ai = WriteAi(folder, paths, 50, 100);
    EXPECT_EQ(Between(ai, "(Layer_1_1) Ln\r\n", "LB\r\n"),
              "*u\r\n"
              "1.000 0.000 0.000 Xa\r\n"
              "1 XR\r\n"
              "10 79 m\r\n"
              "10.167 79 l\r\n"
              "f\r\n"
              "10 -21 m\r\n"
              "110 -21 10 78.833 10 79 c \r\n"
              "f\r\n"
              "*U\r\n"
              "0.500000 w\r\n"
              "1 J\r\n"
              "1 j\r\n"
              "*u\r\n"
              "0.000 0.000 1.000 XA\r\n"
              "1 XR\r\n"
              "0 99 m\r\n"
              "10 99 l\r\n"
              "S\r\n"
              "*U\r\n"
              "1.750000 w\r\n"
              "1 J\r\n"
              "1 j\r\n"
              "*u\r\n"
              "0.000 1.000 0.000 XA\r\n"
              "1 XR\r\n"
              "0 99 m\r\n"
              "10 99 l\r\n"
              "S\r\n"
              "*U\r\n");
}

// ---- failures ----

TEST(VectorWriters, MissingListOrFolderWritesNothing)
{
    ScratchFolder folder;
    TestPaths paths;
    paths.Square(kRed, false, 0, 0, 1);
    CVectorExport vector;
    EXPECT_EQ(vector.Export(folder.ChildC("a.eps"), nullptr, 10, 10), 0);
    EXPECT_FALSE(VsFileExists(folder.ChildC("a.eps")));
    // The folder "none" does not exist and Export must not answer success for it. The list is
    // valid here, so only the path can cause the 0.
    EXPECT_EQ(vector.Export(folder.ChildC("none/a.eps"), paths.List(), 10, 10), 0);
    CAIexport ai;
    EXPECT_EQ(ai.Export(folder.ChildC("none/a.ai"), paths.List(), 10, 10), 0);
    EXPECT_EQ(ai.Export(folder.ChildC("a.ai"), nullptr, 10, 10), 0);
    EXPECT_FALSE(VsFileExists(folder.ChildC("a.ai")));
    CSVGexport svg;
    EXPECT_EQ(svg.Export(folder.ChildC("none/a.svg"), paths.List(), 10, 10), 0);
}

// A write that fails part-way answers 0, leaves the old file as it was and
// no new file beside it. The file size limit makes the writes fail; it is
// set in a child process, so no other test sees it.
TEST(VectorWritersDeathTest, WriteErrorKeepsTheOldFile)
{
    ScratchFolder folder;
    TestPaths paths;
    // A named initializer_list keeps its backing array alive as long as itself, so the nodes can
    // be reused in every turn of the loop.
    std::initializer_list<TestNode> many = {Move(0, 0), LineTo(1, 1), LineTo(2, 2), LineTo(3, 3)};
    // Neighbours differ in colour and alternate between open and closed, so no writer can merge
    // them into one short run. That keeps each output well above the 4096 bytes allowed below.
    for (int i = 0; i < 2000; ++i)
        paths.Add(RGB(i & 255, 0, 0), i & 1, many);
    // The order matters: the first five go to CVectorExport, index 5 to CAIexport and index 6 to
    // CSVGexport, so SVG is covered by two writers.
    const char* names[] = {"w.emf", "w.eps", "w.pdf", "w.dxf", "w.svg", "w.ai", "s.svg"};
    for (const char* name : names)
        folder.WriteFile(name, "old");
    const auto writeAll = [&] {
            // By default SIGXFSZ kills a process that writes past its file size limit. Ignored, it
            // lets the write return an error, which is the case the writers have to handle.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            int failures = 0;
            CVectorExport vector;
            for (int i = 0; i < 5; ++i)
                failures += vector.Export(folder.ChildC(names[i]), paths.List(), 100, 100) == 0;
            failures += CAIexport().Export(folder.ChildC(names[5]), paths.List(), 100, 100) == 0;
            failures += CSVGexport().Export(folder.ChildC(names[6]), paths.List(), 100, 100) == 0;
            // The exit code is how the count reaches the parent, which cannot see the child's
            // variables. _exit skips exit handlers and destructors, that of folder included, so
            // the child leaves the files as the writers left them.
            _exit(failures);
    };
    // Seven is 5 + 1 + 1, one failure for each name. A writer that wrongly reports success lowers
    // the code.
    EXPECT_EXIT(writeAll(), ::testing::ExitedWithCode(7), "");
    for (const char* name : names)
        EXPECT_EQ(folder.ReadFile(name), "old") << name;
    // An eighth regular file would be a partly written one left behind next to its target.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        entries += entry.is_regular_file();
    EXPECT_EQ(entries, 7u);
}

}  // namespace path_file_export_test
