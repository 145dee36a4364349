// The document's layered, SVG and vector-path exports: the SVG bytes, the
// layers cut to the canvas, the layouts of the settings, and the vector
// commands with their question and file dialog.

#include "DrawingFixture.h"
#include "TempFolder.h"

#include "exchange/PsdLayer.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vistrel_doc_export_test {

using namespace drawingtest;

// Opens in binary mode so line endings reach the comparisons unchanged. A file that can't be
// opened gives an empty string, which the callers see as missing content.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds a temporary folder, a canvas of known size and a scripted file dialog to the drawing
// fixture. A test sets chosen before a command and reads requests after it.
class DocExportTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        folder = MakeTempFolder();
        // The expected numbers depend on this size: the SVG head states 600 by 400, the layer test
        // places an object beyond x = 600, and the EPS reader turns y around with 400.
        doc->CanvasSize = CSize(600, 400);
        doc->CanvasColor = RGB(255, 255, 255);
        // The request is recorded before the answer is decided, so a cancelled dialog is counted
        // too. An empty chosen means cancel.
        previousHook = VsSetFileDialogHook([this](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            requests.push_back(request);
            if (chosen.empty()) return false;
            answer.paths.push_back(Path(chosen));
            return true;
        });
    }
    void TearDown() override
    {
        VsSetFileDialogHook(previousHook);
        std::filesystem::remove_all(folder);
        DrawingTest::TearDown();
    }
    // A node path in (10, 20, 100, 50): a move, a line, a node of type 1 and a curve.
    CDrawObject* AddNodePath(bool open)
    {
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_POLYNOME;
        // Node coordinates are thousandths of the box. With the box at (10, 20) and 100 by 50 in
        // size, (500, 0) becomes (60, 20) and (1000, 500) becomes (110, 45).
        o->Polynome.AddNode(0, 0, NODE_START);
        o->Polynome.AddNode(500, 0, NODE_LINE);
        // This node type has no counterpart in the expected path text, which goes from L60 20
        // straight to the curve.
        o->Polynome.AddNode(0, 0, 1);
        // Three curve nodes in a row form one segment: two control points and the end point.
        o->Polynome.AddNode(1000, 0, NODE_CURVE);
        o->Polynome.AddNode(1000, 500, NODE_CURVE);
        o->Polynome.AddNode(1000, 1000, NODE_CURVE);
        o->Polynome.open = open ? 1 : 0;
        o->Box.Set(10, 20, 100, 50, 0);
        o->FillColor = RGB(255, 0, 0);
        // Shows only on the open path, where 20 comes out as a stroke width of 2.5.
        o->OpenLineSize = 20;
        // The document takes ownership; the returned pointer is for adjusting the object while it
        // stays in the document.
        return Add(std::move(o), open ? u"open" : u"closed");
    }

    std::filesystem::path folder;
    std::filesystem::path chosen;
    std::vector<VsFileDialogRequest> requests;
    VsFileDialogHook previousHook;
};

// Compared byte for byte, so the size here has to match the canvas set in SetUp.
constexpr char kSvgHead[] = "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"400\">\n"
                            "<title>Pentavo</title>\n";
constexpr char kSvgTail[] = "<!-- End of Pentavo generated image, https://www.orvanta.example/ -->\n</svg>\n";

TEST_F(DocExportTest, AnEmptyDrawingGivesTheSvgFrameOnly)
{
    const auto svg = folder / "empty.svg";
    // SaveSvg returns 1 on success and 0 when the file can't be created.
    EXPECT_EQ(doc->SaveSvg(Path(svg)), 1);
    EXPECT_EQ(ReadAll(svg), std::string(kSvgHead) + kSvgTail);
}

TEST_F(DocExportTest, NodePathsBecomeStyledPathElementsAndOddNodesWriteNothing)
{
    // 51 of 255 is one fifth, hence opacity:0.2. The second path keeps its transparency as it was
    // made and gets no opacity entry.
    AddNodePath(false)->TransparencyValue = 51;
    AddNodePath(true);
    // None of the next three objects may leave a trace. Because the whole file is compared, even
    // an empty element for one of them would fail the test.
    Add(Shape(300, 100, 20, 20, RGB(0, 0, 255)), u"hidden")->Hidden = 1;
    Add(Shape(300, 100, 20, 20, RGB(0, 0, 255)), u"sparkle")->DropType = EFF_SPARKLE;
    Add(HalfTransparentBitmap(0, 0, 8, 8), u"bitmap");
    const auto svg = folder / "paths.svg";
    EXPECT_EQ(doc->SaveSvg(Path(svg)), 1);
    // The closed path is filled and ends in z. The open one has no fill and no z, and is stroked
    // in the object's fill colour.
    EXPECT_EQ(ReadAll(svg), std::string(kSvgHead) +
                                "<path style=\"fill:#ff0000; fill-rule:evenodd; opacity:0.2; stroke:none\" d=\"M10 20 L60 20 "
                                "C110 20 110 45 110 70 z\"/>\n"
                                "<path style=\"fill:none; stroke:#ff0000; stroke-width:2.5\" d=\"M10 20 L60 20 "
                                "C110 20 110 45 110 70 \"/>\n" +
                                kSvgTail);
    EXPECT_EQ(shell.statusTexts.back(), CString(u"Working: 100%"));
    // The parent folder doesn't exist, so creating the file fails; the message must name the full
    // path.
    EXPECT_EQ(doc->SaveSvg(Path(folder / "missing" / "x.svg")), 0);
    EXPECT_EQ(Messages().back(), CString(u"Cannot Create ") + Path(folder / "missing" / "x.svg"));
}

TEST_F(DocExportTest, APathFilledByWindingLeavesTheSvgDefaultRule)
{
    // With this flag the fill-rule entry is left out altogether, and SVG then falls back to its
    // default, nonzero.
    AddNodePath(false)->PathParts = 1;
    const auto svg = folder / "winding.svg";
    ASSERT_EQ(doc->SaveSvg(Path(svg)), 1);
    const std::string text = ReadAll(svg);
    EXPECT_NE(text.find("<path style=\"fill:#ff0000; stroke:none\" d=\"M"), std::string::npos) << text;
}

TEST_F(DocExportTest, ABezierShapeIsWrittenAsCurvesFromItsFirstPoint)
{
    CDrawObject* o = Add(Shape(10, 10, 40, 20, RGB(0, 128, 255)), u"a");
    o->OutlineType = 1;
    // 120 comes out as a stroke width of 3.
    o->OutlineSize = 120;
    o->OutlineColor1 = RGB(1, 2, 3);
    const auto svg = folder / "bezier.svg";
    ASSERT_EQ(doc->SaveSvg(Path(svg)), 1);
    const std::string text = ReadAll(svg);
    EXPECT_NE(text.find("<path style=\"fill:#0080ff; fill-rule:evenodd; stroke:#010203; stroke-width:3\" d=\"M"), std::string::npos)
        << text;
    // Counting the letter works because neither the frame nor the style text contains a capital C.
    // The first point goes into the M and each curve takes three more, so 13 points would give 4
    // curves; the integer division drops the first point.
    const size_t curves = std::count(text.begin(), text.end(), 'C');
    EXPECT_EQ(curves, size_t(o->Bezier.GetCount() / 3));
    EXPECT_NE(text.find(" z\"/>\n"), std::string::npos);
}

TEST_F(DocExportTest, MergedLayersAreCutToTheCanvasUnlessWhollyOutside)
{
    // Starts 10 pixels left of and 6 above the canvas, so two of its sides have to be cut.
    Add(Shape(-10, -6, 30, 20, RGB(255, 0, 0)), u"a")->ObjectName = u"Partly";
    Add(Shape(700, 10, 30, 20, RGB(255, 0, 0)), u"b")->ObjectName = u"Outside";
    Add(Shape(100, 100, 30, 20, RGB(255, 0, 0)), u"c")->Hidden = 1;
    for (auto& o : doc->Objects) o->Render();
    std::vector<PsdLayer> layers;
    doc->BuildPsdLayers(layers, TRUE);
    // The hidden object gives no layer, while the one wholly outside the canvas still does.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, CString(u"Partly"));
    EXPECT_EQ(layers[0].left, 0);
    EXPECT_EQ(layers[0].top, 0);
    // The part left of and above the canvas is gone: the other layer keeps its full size.
    const int fullWidth = layers[1].image->GetWidth(), fullHeight = layers[1].image->GetHeight();
    EXPECT_GE(fullWidth, 30);
    // A layer can be larger than its 30 x 20 shape by an equal margin on each side. If the full
    // width were 34, the margin would be 2, the layer would start at -12, and 34 - 10 - 2 = 22
    // columns would remain. The height works the same way with 6 and 20.
    EXPECT_EQ(layers[0].image->GetWidth(), fullWidth - 10 - (fullWidth - 30) / 2);
    EXPECT_EQ(layers[0].image->GetHeight(), fullHeight - 6 - (fullHeight - 20) / 2);
    // The outside layer keeps its position as well as its size; it isn't pulled back to the canvas
    // edge.
    EXPECT_GE(layers[1].left, 600);
    // The canvas corner of the cut layer is the shape's red.
    const CDIBSection& cut = *layers[0].image;
    // Rows are stored bottom-up, so the top row is the last one in memory, and its first pixel is
    // the canvas corner. Each pixel is blue, green, red, alpha, which makes opaque red 0, 0, 255,
    // 255.
    const BYTE* corner = cut.GetBits() + size_t(cut.GetHeight() - 1) * size_t(cut.GetWidth()) * 4;
    EXPECT_EQ((std::array<int, 4>{corner[0], corner[1], corner[2], corner[3]}), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(layers[1].blend, 0);
}

TEST_F(DocExportTest, TheSettingsPickTheOlderLayoutAndHiddenObjectsGiveNoLayers)
{
    Add(Shape(10, 10, 30, 20, RGB(255, 0, 0)), u"a")->Hidden = 1;
    const auto older = folder / "older.psd", newer = folder / "newer.psd";
    doc->SaveLayeredPsdAsChosen(Path(older));
    doc->SaveLayeredPsd(Path(newer), TRUE);
    EXPECT_TRUE(Messages().empty());
    const std::string a = ReadAll(older), b = ReadAll(newer);
    // Guards the fixed offsets read below: a file that is too short stops the test here before
    // anything is read past its end.
    ASSERT_GT(a.size(), 60u);
    ASSERT_GT(b.size(), 60u);
    EXPECT_EQ(a[13], 3);                       // three channels
    // The length is passed explicitly because the expected text contains zero bytes, at which a
    // plain C string would end.
    EXPECT_EQ(a.substr(48, 10), std::string("\0\0\0\x06\0\0\0\x02\0\0", 10));
    EXPECT_EQ(b[13], 4);
    // The 26-byte file header is followed by two length fields of four bytes each, both for empty
    // sections, so the length of the layer section stands at offset 34.
    EXPECT_EQ(b.substr(34, 4), std::string(4, '\0'));  // no layer section

    doc->SaveLayeredPsd(Path(folder / "missing" / "x.psd"), TRUE);
    doc->SaveLayeredPsd4(Path(folder / "missing" / "x.psd"), TRUE);
    // The two writers report the same failure in different words, and the order of the messages is
    // the order of the calls.
    EXPECT_EQ(Messages(), (std::vector<CString>{u"Can't create the file",
                                                u"Can't save to disk. Probably not enough disk space."}));
}

TEST_F(DocExportTest, ThePathsCommandAsksAboutTextAndRemembersTheFolder)
{
    CDrawObject* text = AddNodePath(false);
    text->SubType = OBJ_POLYNOME_TEXT;
    // Text and shape get different colours, so the colours found in the file tell which of them
    // was exported.
    text->FillColor = RGB(0, 255, 0);
    Add(Shape(10, 10, 30, 20, RGB(255, 0, 0)), u"shape");

    // Cancelling the question ends the command before the file dialog, so no request is recorded.
    MessageAnswer() = IDCANCEL;
    doc->OnExportPathsSvg();
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"All text object will be exported as Composite paths.\n\nYes - export text as "
                                     u"paths\nNo -  skip any text objects"));

    // No skips the text objects but carries on with the export.
    MessageAnswer() = IDNO;
    chosen = folder / "paths.svg";
    doc->OnExportPathsSvg();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, CString(u"Export Paths"));
    ASSERT_EQ(requests[0].filters.size(), 1u);
    EXPECT_EQ(requests[0].filters[0].first, CString(u"Simple SVG file (*.svg)"));
    const std::string svg = ReadAll(chosen);
    EXPECT_NE(svg.find("#ff0000"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("#00ff00"), std::string::npos);  // the text was skipped
    // What is remembered is the folder of the chosen file, not the file itself.
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Export", u"Vector", u""), Path(folder));

    chosen = folder / "paths.ai";
    doc->OnExportIllustrator();
    EXPECT_EQ(requests.back().filters[0].first, CString(u"Illustartor 8 (*.ai)"));
    EXPECT_TRUE(std::filesystem::exists(chosen));
}

// The points of the EPS run that starts with the colour line, in canvas
// pixels (the file's y axis points up from the canvas's bottom edge).
std::vector<std::array<double, 2>> EpsRunPoints(const std::string& eps, const std::string& colourLine, int canvasHeight)
{
    std::vector<std::array<double, 2>> points;
    // The colour line must be directly followed by the opening *u, so the same colour used
    // elsewhere isn't taken for the run. Without a match the result is empty, which the callers
    // check first.
    const size_t start = eps.find(colourLine + "\n*u\n");
    if (start == std::string::npos) return points;
    // The search is case-sensitive: *U closes what *u opened.
    std::istringstream lines(eps.substr(start, eps.find("*U", start) - start));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<double> numbers;
        std::string word;
        // Only words made of digits, signs and points are numbers; the operator is left out here
        // and read separately below.
        while (words >> word)
            if (word.find_first_not_of("-.0123456789") == std::string::npos) numbers.push_back(std::stod(word));
        if (!words.eof() || numbers.size() % 2) continue;
        const char op = line.substr(0, line.find_last_not_of(' ') + 1).back();
        // Only move, line and curve operators carry points, so the four numbers of the colour
        // line, which ends in k, are ignored. A curve line has six numbers and gives three points,
        // control points included.
        for (size_t i = 0; i + 1 < numbers.size() && (op == 'm' || op == 'l' || op == 'c'); i += 2)
            points.push_back({numbers[i], canvasHeight - numbers[i + 1]});
    }
    return points;
}

TEST_F(DocExportTest, PureVectorExportWritesTheFormatOfTheExtensionAndTracesBitmaps)
{
    Add(Shape(10, 10, 30, 20, RGB(255, 0, 0)), u"shape");
    // Opaque over (100, 50)-(140, 110), clear to its right.
    CDrawObject* bitmap = Add(HalfTransparentBitmap(100, 50, 80, 60), u"bitmap");
    // The trace is drawn in this colour, which gives the bitmap a run of its own to search for:
    // blue is written as 1 1 0 0 k, the shape's red as 0 1 1 0 k.
    bitmap->FillColor = RGB(0, 0, 255);
    chosen = folder / "pure.eps";
    doc->OnPureVectorExport();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, CString(u"Pure Vector Export"));
    EXPECT_EQ(requests[0].filters.size(), 5u);
    const std::string eps = ReadAll(chosen);
    EXPECT_EQ(eps.substr(0, 4), "%!PS");
    EXPECT_EQ(shell.statusTexts.back(), CString(u"Working: 100%"));

    const auto corners = [](const std::vector<std::array<double, 2>>& points) {
        // Starting with the limits reversed lets the first point set all four sides. The result is
        // left, top, right, bottom; an empty list would leave the limits as they are, so emptiness
        // is ruled out before each call.
        std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
        for (const auto& p : points)
            box = {std::min(box[0], p[0]), std::min(box[1], p[1]), std::max(box[2], p[0]), std::max(box[3], p[1])};
        return box;
    };
    const auto shape = EpsRunPoints(eps, "0.000 1.000 1.000 0.000 k", 400);
    ASSERT_FALSE(shape.empty()) << eps;
    const std::array<double, 4> shapeBox = corners(shape);
    const auto traced = EpsRunPoints(eps, "1.000 1.000 0.000 0.000 k", 400);
    ASSERT_GE(traced.size(), 4u) << "the bitmap's trace is missing:\n" << eps;
    const std::array<double, 4> box = corners(traced);
    // The trace covers the opaque half and reaches at most the node path's
    // outline margin (2 pixels here) beyond it.
    const std::array<double, 4> opaque{100, 50, 140, 110};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(shapeBox[i], (std::array<double, 4>{10, 10, 40, 30}[i]), 0.01) << i;
        // Outward is positive when the trace reaches beyond the opaque part, whichever side it is:
        // a left edge at 98 gives 100 - 98 = 2, a right edge at 142 gives 142 - 140 = 2.
        const double outward = i < 2 ? opaque[i] - box[i] : box[i] - opaque[i];
        EXPECT_GE(outward, -0.5) << i;
        EXPECT_LE(outward, 2.5) << i;
    }
}

TEST_F(DocExportTest, APackageStandsForItsContentsPlacedOnItsBox)
{
    // The inner node path, recorded as the package block holds it.
    CDrawObject inner;
    inner.Type = OBJ_POLYNOME;
    inner.Polynome.AddNode(0, 0, NODE_START);
    inner.Polynome.AddNode(1000, 1000, NODE_LINE);
    inner.Box.Set(0, 0, 100, 50, 0);
    inner.FillColor = RGB(255, 0, 0);
    CMemFile file;
    {
        // The archive buffers what it writes and passes the rest to the file when it is closed, so
        // the scope must end before the buffer is read. A 1 goes before the object and a -1 ends
        // the list.
        CArchive ar(&file, CArchive::store);
        ar << 1;
        inner.SerializeObject(ar, 0);
        ar << -1;
    }
    CDrawObject* package = Add(Shape(200, 100, 200, 100, RGB(0, 0, 255)), u"package");
    package->SetPackageData(file.GetBufferPtr(), int(file.GetLength()));
    const std::vector<BYTE> empty{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // A package whose block holds no object must write nothing, not even its own green shape.
    Add(Shape(0, 0, 20, 20, RGB(0, 255, 0)), u"empty package")->SetPackageData(empty.data(), int(empty.size()));

    const auto svg = folder / "package.svg";
    ASSERT_EQ(doc->SaveSvg(Path(svg)), 1);
    const std::string text = ReadAll(svg);
    // One element: the inner path on the package's box, no package colours.
    EXPECT_EQ(std::count(text.begin(), text.end(), '<'), 7) << text;
    const size_t path = text.find("<path style=\"fill:#ff0000; fill-rule:evenodd; stroke:none\" d=\"M");
    ASSERT_NE(path, std::string::npos) << text;
    const size_t m = text.find('M', path + 20);
    // The inner path starts at the corner of its own box, so it must land near the package's
    // corner at (200, 100). The 60 pixels of room allow a small offset, yet still reject a path
    // left at its original place near zero.
    const double x = std::stod(text.substr(m + 1)), y = std::stod(text.substr(text.find(' ', m) + 1));
    EXPECT_GE(x, 200);
    EXPECT_LT(x, 260);
    EXPECT_GE(y, 100);
    EXPECT_LT(y, 160);

    // Text only inside packages asks nothing and goes out as paths.
    CDrawObject* innerText = AddNodePath(false);
    innerText->SubType = OBJ_POLYNOME_TEXT;
    CMemFile textFile;
    {
        CArchive ar(&textFile, CArchive::store);
        ar << 1;
        innerText->SerializeObject(ar, 0);
        ar << -1;
    }
    doc->Objects.pop_back();
    package->SetPackageData(textFile.GetBufferPtr(), int(textFile.GetLength()));
    chosen = folder / "text.svg";
    doc->OnExportPathsSvg();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(std::filesystem::exists(chosen));
}

}  // namespace vistrel_doc_export_test
