// The text writers of the flat vector export: EPS, PDF 1.2, DXF and SVG.

#include "exchange/AIexport.h"
#include "exchange/SVGexport.h"
#include "exchange/VectorExport.h"

#include "ExportPaths.h"
#include "common/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace vector_export_text_test {

// The tests write through this fixture and compare the text that comes back. Write expects
// success, so a test for a refused export would have to call the exporter itself.
class TextWriter : public ::testing::Test {
protected:
    std::string Write(const TestPaths& paths, const std::string& name, int width = 640, int height = 480)
    {
        CVectorExport exporter;
        EXPECT_EQ(exporter.Export(folder.ChildC(name), paths.List(), width, height), 1);
        return folder.ReadFile(name);
    }
    ScratchFolder folder;
};

// ---- EPS ----

TEST_F(TextWriter, EpsPrologAndEmptyBody)
{
    const std::string eps = Write(TestPaths(), "x.eps", 200, 100);
    const std::vector<std::string> lines = SplitLines(eps);
    // ASSERT, because the lines below are read by index.
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(lines[1], "%%Creator: Adobe Illustrator by Pentavo Zen");
    EXPECT_EQ(lines[2], "%%Title: x.eps");
    EXPECT_EQ(lines[3].size(), 16u + 24);  // "%%CreationDate: " and the ctime text
    EXPECT_EQ(lines[4], "%%BoundingBox: 0 0 200 100");
    EXPECT_EQ(lines[17], "/*U { /incompound false def f} bd");
    EXPECT_EQ(Between(eps, "%%EndSetup\n", "%%Trailer\n"), "*U\n");
    // The tail is 3 + 10 + 6 = 19 characters long, line feeds included.
    EXPECT_EQ(eps.substr(eps.size() - 19), "*U\n%%Trailer\n%%EOF\n");
    EXPECT_EQ(eps.find('\r'), std::string::npos);
}

TEST_F(TextWriter, EpsTitleStaysOnItsCommentLine)
{
    // A line feed or carriage return in the name would end the title comment, and showpage would
    // then stand on a line of its own as a PostScript command. Each of the two becomes a question
    // mark.
    const std::string eps = Write(TestPaths(), "a\nshowpage\r.eps", 10, 10);
    EXPECT_EQ(SplitLines(eps)[2], "%%Title: a?showpage?.eps");
}

TEST_F(TextWriter, EpsSnapsToSixthsFlipsAndWritesCompoundRuns)
{
    TestPaths paths;
    // Canvas height 100: y 87.5 is written 12.5, 87.51 becomes 12.49 and snaps to 12.5.
    // The first figure runs anticlockwise, so it is written from its end.
    paths.Add(kRed, false, {Move(12.5, 87.51), LineTo(12.0, 88), CurveNode(12.49, 0), CurveNode(1, 1),
                            CurveNode(2, 99)});
    // The same colour and also closed, so it joins the compound group of the first figure: one *u
    // and *U pair, with an f after each figure.
    paths.Add(kRed, false, {Move(0, 0), LineTo(1, 0)});
    // An open path of another colour starts a new group and is stroked, hence K and S in place of
    // k and f. The colour is written as its complement: 1 - 128 / 255 = 0.498 for green.
    paths.Add(RGB(0, 128, 255), true, {Move(0, 0), LineTo(1, 0)});
    const std::string body = Between(Write(paths, "x.eps", 100, 100), "%%EndSetup\n", "%%Trailer\n");
    EXPECT_EQ(body, "0.000 1.000 1.000 0.000 k\n"
                    "*u\n"
                    "2 1 m\n"
                    "1 99  12.500 100  12 12  c \n"
                    "12.500 12.500 l\n"
                    "f\n"
                    "0 100 m\n"
                    "1 100 l\n"
                    "f\n"
                    "*U\n"
                    "1.000 0.498 0.000 0.000 K\n"
                    "*u\n"
                    "0 100 m\n"
                    "1 100 l\n"
                    "S\n"
                    "*U\n");
}

TEST(VectorNumbers, SixthsAndNumbersFollowTheCLibrary)
{
    // Values are rounded to the nearest sixth and carry a trailing space. 12.49 * 6 = 74.94
    // becomes 75, which is 12.5 again; 10.2 * 6 = 61.2 becomes 61, or 10.167. A whole result is
    // written without decimals.
    EXPECT_EQ(FormatSixth(12.5f), "12.500 ");
    EXPECT_EQ(FormatSixth(12.49f), "12.500 ");
    EXPECT_EQ(FormatSixth(12.0f), "12 ");
    EXPECT_EQ(FormatSixth(10.2), "10.167 ");
    EXPECT_EQ(FormatSixth(0.05), "0 ");
    EXPECT_EQ(FormatSixth(-0.1), "-0.167 ");
    EXPECT_EQ(FormatSixth(-1.0 / 12), "-0.167 ");  // halves away from zero
    // Six significant digits, as printf's %g gives them, with an exponent for very small and very
    // large values.
    EXPECT_EQ(FormatGeneral(12.34567f), "12.3457");
    EXPECT_EQ(FormatGeneral(1e-5), "1e-05");
    EXPECT_EQ(FormatGeneral(1234567.0), "1.23457e+06");
    EXPECT_EQ(FormatGeneral(5), "5");
    // The sign stays even when all printed digits are zero.
    EXPECT_EQ(FormatFixed(-0.0004, 3), "-0.000");
    // The exact half goes to the even neighbour here, unlike the sixths above.
    EXPECT_EQ(FormatFixed(2.5, 0), "2");
    // 301 digits, the point and six decimals: the formatter must not count on a short result.
    EXPECT_EQ(FormatFixed(1e300, 6).size(), 301u + 7);
    // The minus sign counts towards the width.
    EXPECT_EQ(DecimalWidth(-640), 4);
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    // A plain cast of a value beyond the range, or of a NaN, to int is undefined in C++, so the
    // function must settle these cases itself: the limit for the one and 0 for the other.
    EXPECT_EQ(TruncateToInt32(1e12), INT32_MAX);
    EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
}

// ---- PDF ----

TEST_F(TextWriter, PdfObjectsStandAtTheirFixedOffsets)
{
    TestPaths paths;
    paths.Square(kRed, false, 10, 10, 100);
    paths.Square(kBlue, true, 200, 10, 100);
    const std::string pdf = Write(paths, "a.pdf", 640, 480);
    // The first five offsets do not depend on the drawing's paths, but the digits of the page size
    // shift the later ones. The sixth also depends on the length of the content stream, so it is
    // searched for.
    EXPECT_EQ(pdf.find("1 0 obj"), 9u);
    EXPECT_EQ(pdf.find("2 0 obj"), 92u);
    EXPECT_EQ(pdf.find("3 0 obj"), 150u);
    EXPECT_EQ(pdf.find("4 0 obj"), 225u);
    EXPECT_EQ(pdf.find("5 0 obj"), 374u);
    const size_t object6 = pdf.find("6 0 obj");
    EXPECT_EQ(pdf.find("xref"), object6 + 25);
    // A cross-reference entry holds the offset as ten digits padded with zeros, so the expected
    // text is padded by hand to match.
    EXPECT_NE(pdf.find("0000000374 00000 n \n" + std::string(10 - std::to_string(object6).size(), '0') +
                       std::to_string(object6) + " 00000 n \ntrailer\n"),
              std::string::npos);
    EXPECT_EQ(Between(pdf, "startxref\n", "\n"), std::to_string(object6 + 25));
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    EXPECT_NE(pdf.find("      /MediaBox [0 0 640 480]\n"), std::string::npos);
    // A closed run painted with f, then the open run's stroke colour.
    const std::string content = Between(pdf, "stream\n", "endstream\n");
    // The length covers everything between the two keywords' lines, the last line feed included; a
    // wrong count would cut the stream or run past it.
    EXPECT_EQ(Between(pdf, "/Length ", " >>"), std::to_string(content.size()));
    // The page's y axis points up, so y 10 on a canvas of 480 is written as 470.
    EXPECT_EQ(content, "1.000 0.000 0.000 rg\n"
                       "10.000 470.000 m\n110.000 470.000 l\n110.000 370.000 l\n10.000 370.000 l\n"
                       "f\n"
                       "0.000 0.000 1.000 RG\n"
                       "200.000 470.000 m\n300.000 470.000 l\n300.000 370.000 l\n200.000 370.000 l\n"
                       "S\n");
}

// A paint without a path is an error to a reader: an empty drawing's page
// has an empty content stream.
TEST_F(TextWriter, PdfWithoutPathsHasAnEmptyContentStream)
{
    const std::string pdf = Write(TestPaths(), "e.pdf", 5, 1234);
    // The widths of 5 and 1234 add up to five digits where 640 and 480 have six, so the object
    // starts at 373 instead of 374.
    EXPECT_EQ(pdf.find("5 0 obj"), 366u + 1 + 1 + 1 + 4);
    EXPECT_EQ(Between(pdf, "5 0 obj\n", "endobj"), "   << /Length 0 >>\nstream\nendstream\n");
    // Object 5 takes 50 fixed bytes, one digit for the length and no content.
    EXPECT_EQ(pdf.find("6 0 obj"), 373u + 50 + 1 + 0);
}

// ---- DXF ----

TEST(DxfColours, NearestIndexFollowsTheTableAndItsOddities)
{
    // The cases pin the index chosen, not a distance. Pure red gives 1, but a green of 9 already
    // moves it to 10; grey 254 still gives 7 like white, and black gives 18.
    struct Case {
        int r, g, b, index;
    } cases[] = {
        {0, 0, 0, 18},       {255, 255, 255, 7}, {128, 128, 128, 251}, {255, 0, 0, 1},   {255, 9, 0, 10},
        {255, 128, 0, 30},   {42, 160, 0, 82},   {0, 0, 255, 5},       {84, 84, 84, 250}, {254, 254, 254, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVectorExport::NearestAciColor(c.r, c.g, c.b), c.index) << c.r << " " << c.g << " " << c.b;
}

TEST_F(TextWriter, DxfLayersFollowTheColoursUsed)
{
    TestPaths paths;
    // Red maps to index 1 and black to 18, which name the layers C1 and C18 that follow layer 0 in
    // the table. With a height of 50, y 2 comes out as 48.
    paths.Add(kRed, true, {Move(1, 2), LineTo(3, 4)});
    paths.Add(kBlack, false, {Move(5, 6), LineTo(7, 8)});
    const std::string dxf = Write(paths, "a.dxf", 100, 50);
    const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$EXTMIN\n  10\n"
                               " 0.000000\n  20\n 0.000000\n  30\n 0.000000\n  9\n$EXTMAX\n  10\n 100.000000\n"
                               "  20\n 50.000000\n  30\n 0.000000\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n";
    EXPECT_EQ(dxf.substr(0, header.size()), header);
    EXPECT_EQ(Between(dxf, "TABLES\n", "ENTITIES\n"),
              "  0\nTABLE\n  2\nLAYER\n  70\n     2048\n"
              "  0\nLAYER\n  2\n0\n  70\n    0\n  62\n     7\n  6\nCONTINUOUS\n"
              "  0\nLAYER\n   2\nC1\n  70\n     64\n  62\n1\n  6\nCONTINUOUS\n"
              "  0\nLAYER\n   2\nC18\n  70\n     64\n  62\n18\n  6\nCONTINUOUS\n"
              "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\n");
    // The start point stands twice, once in the POLYLINE and again as its first VERTEX.
    EXPECT_EQ(Between(dxf, "ENTITIES\n", "  0\nENDSEC\n  0\nEOF\n"),
              "  0\nPOLYLINE\n  8\nC1\n  66\n1\n  10\n1.000000\n  20\n48.000000\n"
              "  0\nVERTEX\n  8\nC1\n  10\n1.000000\n  20\n48.000000\n"
              "  0\nVERTEX\n  8\nC1\n  10\n3.000000\n  20\n46.000000\n"
              "  0\nSEQEND\n  8\nC18\n"
              "  0\nPOLYLINE\n  8\nC18\n  66\n1\n  10\n5.000000\n  20\n44.000000\n"
              "  0\nVERTEX\n  8\nC18\n  10\n5.000000\n  20\n44.000000\n"
              "  0\nVERTEX\n  8\nC18\n  10\n7.000000\n  20\n42.000000\n"
              "  0\nSEQEND\n  8\n0\n");
}

TEST_F(TextWriter, DxfCurvesBecomeFiftyOneVertices)
{
    TestPaths paths;
    // The plain start point keeps its fraction, but the curve works from whole numbers: 10.7 is
    // cut to 10 and then moved by 0.5. The y is flipped before the cut, so 0.2 becomes 99.8, then
    // 99 and finally 99.5.
    paths.Add(kWhite, false, {Move(10.7, 0), CurveNode(10, 50), CurveNode(90, 50), CurveNode(90.9, 0.2)});
    const std::string dxf = Write(paths, "c.dxf", 100, 100);
    const std::string entities = Between(dxf, "ENTITIES\n", "ENDSEC\n");
    size_t vertices = 0;
    for (size_t at = 0; (at = entities.find("VERTEX", at)) != std::string::npos; ++at)
        ++vertices;
    // One vertex for the move and 51 for the curve.
    EXPECT_EQ(vertices, 1u + 51);
    EXPECT_NE(dxf.find("   2\nC7\n"), std::string::npos);
    // The first curve vertex at the truncated start point plus 0.5.
    EXPECT_NE(entities.find("  10\n10.700000\n  20\n100.000000\n  0\nVERTEX\n  8\nC7\n  10\n10.500000\n"
                            "  20\n100.500000\n"),
              std::string::npos);
    // The last just short of the truncated end point plus 0.5: (90.5, 99.5).
    const std::vector<std::string> lines = SplitLines(entities);
    const size_t last = lines.size() - 6;  // the last y, before the closing SEQEND
    // The y is the line at last, its group code the line before it and the x the one before that.
    EXPECT_NEAR(std::atof(lines[last - 2].c_str()), 90.5, 0.01);
    EXPECT_NEAR(std::atof(lines[last].c_str()), 99.5, 0.01);
}

TEST_F(TextWriter, DxfWithoutPathsHasAnEmptyEntitiesSection)
{
    const std::string dxf = Write(TestPaths(), "e.dxf", 10, 10);
    // What remains is the group code that belongs to the closing ENDSEC.
    EXPECT_EQ(Between(dxf, "ENTITIES\n", "ENDSEC\n"), "  0\n");
    EXPECT_EQ(Between(dxf, "TABLES\n", "ENDTAB"),
              "  0\nTABLE\n  2\nLAYER\n  70\n     2048\n  0\nLAYER\n  2\n0\n  70\n    0\n  62\n     7\n  6\n"
              "CONTINUOUS\n  0\n");
}

// ---- SVG (the branch of the flat export) ----

TEST_F(TextWriter, SvgRunsWithoutMarginAndLineFeedsOnly)
{
    // One colour, but one path is open and the other closed, so each gets its own element: stroke
    // without fill, then fill without stroke and a closing z. Numbers have six significant digits,
    // which shortens 12.34567 to 12.3457.
    TestPaths paths;
    paths.Add(kRed, true, {Move(12.34567, 1), LineTo(2, 3)});
    // A closed figure runs clockwise on the screen: this one is written from its end.
    paths.Add(kRed, false, {Move(0, 0), CurveNode(1, 2), CurveNode(3, 4), CurveNode(5, 6)});
    EXPECT_EQ(Write(paths, "s.svg", 30, 20),
              "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">\n"
              "<path style=\"stroke:#ff0000; fill:none;\" d=\"M12.3457 1L2 3\"/>\n"
              "<path style=\"fill:#ff0000; stroke:none;\" d=\"M5 6C3 4 1 2 0 0z\"/>\n"
              "</svg>\n");
}

// ---- every text writer under a decimal comma ----

TEST_F(TextWriter, DecimalCommaLocaleReachesNoFile)
{
    // The coordinates and colour need decimals, so a comma would show wherever a writer follows
    // the locale.
    TestPaths paths;
    paths.Add(RGB(10, 20, 30), true, {Move(1.25, 2.5), CurveNode(3.5, 4.75), CurveNode(5.5, 6.5), CurveNode(7, 8)});
    // Every writer, the Illustrator and simple SVG files last.
    const auto writeAll = [&](const std::string& stem) {
        // The order matters to the checks at the end: index 0 is the EPS, 1 the PDF and 4 the
        // Illustrator file.
        std::vector<std::string> files;
        for (const char* extension : {".eps", ".pdf", ".dxf", ".svg"})
            files.push_back(Write(paths, stem + extension, 20, 20));
        EXPECT_EQ(CAIexport().Export(folder.ChildC(stem + ".ai"), paths.List(), 20, 20), 1);
        EXPECT_EQ(CSVGexport().Export(folder.ChildC(stem + "s.svg"), paths.List(), 20, 20), 1);
        files.push_back(folder.ReadFile(stem + ".ai"));
        files.push_back(folder.ReadFile(stem + "s.svg"));
        return files;
    };
    // The reference is written before the locale changes; the second round below must give the
    // same bytes.
    const std::vector<std::string> expected = writeAll("n");

    DecimalCommaLocale german;
    // If the locale could not be set, the comparison would pass without having tested anything.
    ASSERT_TRUE(german.Set());
    const std::vector<std::string> written = writeAll("c");
    // A writer may not get its decimal point by leaving the program in another locale.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");  // and the locale stays the user's
    // Restored before the comparisons, so they and later tests run under the former locale.
    german.Restore();

    for (size_t i = 0; i < written.size(); ++i) {
        // The EPS carries its title and the time of writing.
        if (i == 0) {
            EXPECT_EQ(Between(written[i], "%%EndComments", "%%EOF"), Between(expected[i], "%%EndComments", "%%EOF"));
            continue;
        }
        EXPECT_EQ(written[i], expected[i]) << i;
    }
    // Points are looked for directly as well, since two files with the same mistake would also
    // compare equal. For the PDF, y 2.5 on a height of 20 gives 17.5.
    EXPECT_NE(expected[1].find("1.250 17.500 m"), std::string::npos);
    // 1.25 is 7.5 sixths, rounded to 8, hence 1.333.
    EXPECT_NE(expected[4].find("1.333 16.500 m"), std::string::npos);
}

}  // namespace vector_export_text_test
