// Poppler and qpdf read the PDF of JPEG pages: the file checks clean, the
// page is landscape Letter, the pictures stay DCT images of their sizes and
// the picture lies where the fit puts it.

#include "../JpegPagesPdfFixtures.h"

#include "PeerTools.h"

#include "exchange/JpegPagesPdf.h"

#include <gtest/gtest.h>

#include <regex>

namespace jpeg_pages_pdf_peer_test {

// Writes two JPEGs of different sizes into one PDF afresh for each test, then lets outside
// programs judge it: qpdf its structure, pdfinfo and pdfimages its pages and embedded images,
// pdftoppm the drawn position. RunPeer already fails a test when a program is missing or exits
// with an error, so the tests check only the output.
class JpegPagesPdfPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string first = MakeJpegPage(folder, "a.jpg", 600, 400, 1, 300, 300, false, 90);
        const std::string second = MakeJpegPage(folder, "b.jpg", 120, 90, 0, 0, 0, true);
        pdf = folder.Child("pages.pdf");
        // A fatal failure here makes gtest skip the test body, so no peer runs on a PDF that was
        // not written.
        ASSERT_TRUE(WriteJpegPagesPdf(pdf, {first, second}, 8.5, 11, 0.5, 0));
    }
    ScratchFolder folder;
    std::string pdf;
};

TEST_F(JpegPagesPdfPeer, QpdfFindsNoFault)
{
    const ChildResult r = RunPeer("qpdf", {"/usr/bin/qpdf", "--check", pdf});
    EXPECT_NE(r.output.find("No syntax or stream encoding errors found"), std::string::npos) << r.output;
}

TEST_F(JpegPagesPdfPeer, PdfinfoAndPdfimagesSeeTheLetterPagesAndTheDctPictures)
{
    const ChildResult info = RunPeer("poppler-utils", {"/usr/bin/pdfinfo", "-f", "1", "-l", "2", pdf});
    EXPECT_NE(info.output.find("Pages:           2"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Page    1 size:  792 x 612 pts"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Producer:        Vistrel Orvanta"), std::string::npos) << info.output;

    const ChildResult images = RunPeer("poppler-utils", {"/usr/bin/pdfimages", "-list", pdf});
    EXPECT_TRUE(std::regex_search(images.output, std::regex(R"(\n\s+1\s+0 image\s+600\s+400\s+rgb\s+3\s+8\s+jpeg)")))
        << images.output;
    // The second column counts images across the whole file, so page 2 holds image 1.
    EXPECT_TRUE(std::regex_search(images.output, std::regex(R"(\n\s+2\s+1 image\s+120\s+90\s+rgb\s+3\s+8\s+jpeg)")))
        << images.output;
}

TEST_F(JpegPagesPdfPeer, PdftoppmDrawsThePictureAt36By66)
{
    const std::string prefix = folder.Child("page");
    // At 72 dpi one pixel is one point, and -singlefile leaves the page number out of the name,
    // giving page.ppm.
    RunPeer("poppler-utils", {"/usr/bin/pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    const std::string ppm = folder.ReadFile("page.ppm");
    const std::string header = "P6\n792 612\n255\n";
    ASSERT_EQ(ppm.substr(0, header.size()), header);
    const auto grey = [&](int x, int y) {
        // Reads the first of three bytes: (40, 70) lies (70 * 792 + 40) * 3 = 166440 bytes past
        // the header.
        return uint8_t(ppm.at(header.size() + (size_t(y) * 792 + size_t(x)) * 3));
    };
    // Inside the picture grey, a few points outside it white.
    for (const auto& inside : {std::pair{40, 70}, std::pair{750, 540}, std::pair{400, 300}})
        EXPECT_NEAR(grey(inside.first, inside.second), 90, 4) << inside.first << "," << inside.second;
    // With 36 points left at each side, 600 x 400 scales to 720 x 480, spanning x 36 to 756 and y
    // 66 to 546.
    for (const auto& outside : {std::pair{32, 300}, std::pair{760, 300}, std::pair{400, 62}, std::pair{400, 550}})
        EXPECT_EQ(grey(outside.first, outside.second), 255) << outside.first << "," << outside.second;
}

}  // namespace jpeg_pages_pdf_peer_test
