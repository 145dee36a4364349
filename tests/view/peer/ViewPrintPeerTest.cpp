// The view's print commands on the PDF printer, read back by qpdf.

#include "../ViewFixture.h"

#include "app/Resource.h"
#include "common/ChildProcess.h"
#include "platform/ScratchFolder.h"
#include "platform/desktop/Printing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using viewtest::ViewFixture;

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
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    EXPECT_EQ(doc->EditMode, 1) << "printing from capture mode switches to edit mode";

    const std::string pdf = folder.Child("drawing.pdf");
    const ChildResult check = RunChild({"qpdf", "--check", pdf});
    ASSERT_TRUE(check.started) << "qpdf must be installed";
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const ChildResult pages = RunChild({"qpdf", "--show-npages", pdf});
    EXPECT_EQ(pages.output, "1\n");
}

}  // namespace
