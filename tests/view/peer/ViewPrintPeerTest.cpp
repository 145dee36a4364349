// The view's print commands on the PDF printer, read back by qpdf.

#include "../ViewFixture.h"

#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "common/ChildProcess.h"
#include "common/ScratchFolder.h"
#include "platform/desktop/Printing.h"
#include "tests/app/ApplicationServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace view_print_peer_test {

using viewtest::ViewFixture;

// Prints the view's drawing to a PDF and examines the result with outside programs. SetUp keeps
// the current printer settings and replaces them with ones that only name a file in the scratch
// folder; the tests then send the direct print command to the frame and look at that file. One
// test checks its structure and page count, the other renders the page and measures the picture in
// pixels. The settings are shared through CPrinting, so TearDown puts the saved ones back.
class ViewPrintPeer : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        saved = CPrinting::Settings();
        VsPrinterSettings pdf;
        pdf.pdfPath = folder.ChildC("drawing.pdf");
        CPrinting::SetSettings(pdf);
    }
    void TearDown() override
    {
        // Without this, later tests would go on printing to this test's path.
        CPrinting::SetSettings(saved);
        ViewFixture::TearDown();
    }
    ScratchFolder folder;
    VsPrinterSettings saved;
};

TEST_F(ViewPrintPeer, DirectPrintFromCaptureModeWritesOnePageAndSwitchesToEditMode)
{
    Add(doctest::Shape(40, 30, 200, 120, RGB(255, 0, 0)));
    doc->EditMode = 0;
    // SendMessage returns only when the command has been handled, so the edit mode and the file
    // can be checked straight away.
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    EXPECT_EQ(doc->EditMode, 1) << "printing from capture mode switches to edit mode";

    const std::string pdf = folder.Child("drawing.pdf");
    const ChildResult check = RunChild({"qpdf", "--check", pdf});
    ASSERT_TRUE(check.started) << "qpdf must be installed";
    // qpdf exits with 0 only when it found neither errors nor warnings.
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const ChildResult pages = RunChild({"qpdf", "--show-npages", pdf});
    EXPECT_EQ(pages.output, "1\n");
}

TEST_F(ViewPrintPeer, APlainPrintPutsThePictureOnThePageAtTheChosenSize)
{
    // 640 × 480 pixels at 160 DPI: 4 × 3 inches; the red inside the shape's soft
    // edge, 636 × 476 pixels, is 286 × 214 points.
    Add(doctest::Shape(0, 0, 640, 480, RGB(255, 0, 0)))->Render();
    CVistrelApp* app = TestVistrelApp();
    // Both values belong to the application and are put back right after the print, before the
    // first ASSERT that could leave the test early.
    const int mode = app->m_nPrintMode, dpi = app->m_nPrintDpi;
    app->m_nPrintMode = 1, app->m_nPrintDpi = 160;
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    app->m_nPrintMode = mode, app->m_nPrintDpi = dpi;

    const std::string pdf = folder.Child("drawing.pdf");
    const ChildResult info = RunChild({"/usr/bin/pdfinfo", pdf});
    ASSERT_TRUE(info.started) << "pdfinfo (poppler-utils) must be installed";
    EXPECT_NE(info.output.find("Pages:           1"), std::string::npos) << info.output;
    // At 72 dpi one rendered pixel is one point, so the runs measured below are already in points.
    const ChildResult render =
        RunChild({"/usr/bin/pdftoppm", "-r", "72", "-singlefile", pdf, folder.Child("page")});
    ASSERT_EQ(render.exitCode, 0) << render.output;
    std::ifstream in(folder.Child("page.ppm"), std::ios::binary);
    const std::string ppm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, limit = 0, used = 0;
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &limit, &used), 3);
    const size_t start = size_t(used) + 1;
    // Tells whether a rendered pixel is clearly red. The caller keeps x and y inside the page: an
    // x beyond the width would read from another row.
    const auto red = [&](int x, int y) {
        const size_t at = start + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return uint8_t(ppm.at(at)) > 200 && uint8_t(ppm.at(at + 1)) < 60 && uint8_t(ppm.at(at + 2)) < 60;
    };
    // The picture's first pixel, then its run to the right and down.
    int left = -1, top = -1;
    // The break leaves only the inner loop; the test of top ends the outer one. The hit is
    // therefore the leftmost red pixel of the highest row that has one.
    for (int y = 0; y < height && top < 0; ++y)
        for (int x = 0; x < width; ++x)
            if (red(x, y)) {
                left = x, top = y;
                break;
            }
    ASSERT_GE(left, 0) << "the picture is on the page";
    // Each run is measured five pixels inside the first red row or column, where the soft edge
    // cannot cut it short.
    int w = 0, h = 0;
    while (left + w < width && red(left + w, top + 5)) ++w;
    while (top + h < height && red(left + 5, top + h)) ++h;
    // 636 / 160 × 72 is 286.2 and 476 / 160 × 72 is 214.2; the tolerance takes up rounding and the
    // blurred edge.
    EXPECT_NEAR(w, 286, 2);
    EXPECT_NEAR(h, 214, 2);
}

}  // namespace view_print_peer_test
