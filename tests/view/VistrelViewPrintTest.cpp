// The view's print routine on a recording printer page: the size each print
// mode gives, the Fine Print render used for one print only, the fallbacks
// of printers without block transfer, and the failures it reports.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "animation/UserDiffData.h"
#include "app/VistrelApp.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/imaging/KitFiles.h"
#include "tests/app/ApplicationServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace vistrel_view_print_test {

using viewtest::ViewFixture;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A printer page of 4 × 5 inches at 300 dpi that keeps what is drawn on it.
class RecordingPage {
public:
    explicit RecordingPage(int rasterCaps = -1) : pixels(size_t(kWidth) * kHeight * 4, 0xFF)
    {
        VsDeviceInfo info;
        info.logPixelsX = info.logPixelsY = 300;
        info.technology = DT_RASPRINTER;
        info.rasterCaps = rasterCaps;
        dc.Attach(VsCreateDeviceDC(pixels.data(), kWidth * 4, kWidth, kHeight, info));
        dc.m_bPrinting = TRUE;
    }
    ~RecordingPage() { DeleteDC(dc.Detach()); }
    COLORREF At(int x, int y) const
    {
        const BYTE* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
        return RGB(p[2], p[1], p[0]);
    }
    static constexpr int kWidth = 1200, kHeight = 1500;
    std::vector<BYTE> pixels;
    CDC dc;
};

class ViewPrintTest : public ViewFixture {
protected:
    void PrepareDocument(CVistrelDoc& document) override
    {
        document.EditMode = 1;
        document.CanvasSize = CSize(600, 400);
    }
    void SetUp() override
    {
        // The Fine Print render ("print.png") lives in the user's store: a
        // store of this test's own, so tests run side by side cannot see it.
        CUserDiffData::SetDocumentsFolderOverride(documents.ChildC("docs"));
        ViewFixture::SetUp();
        app = TestVistrelApp();
        Add(doctest::Shape(0, 0, 600, 400, kRed))->Render();
        std::remove(FinePrintFile().ToUtf8().c_str());
        std::filesystem::create_directories(std::filesystem::path(FinePrintFile().ToUtf8()).parent_path());
    }
    void TearDown() override
    {
        std::remove(FinePrintFile().ToUtf8().c_str());
        ViewFixture::TearDown();
        CUserDiffData::SetDocumentsFolderOverride(CString());
    }
    ScratchFolder documents;
    CString FinePrintFile() const { return app->GetLibraryFilePath(11, u"print.png", false); }
    void SetPrintSettings(int mode, int dpi, double width, double height)
    {
        app->m_nPrintMode = mode, app->m_nPrintDpi = dpi, app->m_dPrintWidth = width, app->m_dPrintHeight = height;
    }
    // The printed width and height: the pixels of the colour along row and column 20.
    static CSize Printed(const RecordingPage& page, COLORREF colour)
    {
        int w = 0, h = 0;
        for (int x = 0; x < RecordingPage::kWidth; ++x) w += page.At(x, 20) == colour;
        for (int y = 0; y < RecordingPage::kHeight; ++y) h += page.At(20, y) == colour;
        return CSize(w, h);
    }
    CVistrelApp* app = nullptr;
};

TEST_F(ViewPrintTest, EachModePlacesTheDrawingAtItsSize)
{
    // The shape's red is 596 × 396 of the 600 × 400 drawing (its edge is soft):
    // printed at a scale, it covers that many page pixels times the scale.
    const struct {
        const char* what;
        int mode, dpi;
        double width, height;
        double scale;
    } cases[] = {
        // 600 pixels at 300 dpi are 2 inches of the 300-dpi page.
        {"at a DPI", 1, 300, 0, 0, 1.0},
        {"at 150 DPI", 1, 150, 0, 0, 2.0},
        // The page is 4 × 5 inches: the width limits first.
        {"stretched to the paper", 0, 300, 0, 0, 2.0},
        {"into 1 × 1 inch", 2, 300, 1.0, 1.0, 0.5},
        {"into 0 inches wide", 2, 300, 0.0, 1.0, 0},
        {"at DPI 0", 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SetPrintSettings(c.mode, c.dpi, c.width, c.height);
        RecordingPage page;
        view->PrintDrawing(&page.dc);
        const CSize printed = Printed(page, kRed);
        EXPECT_NEAR(printed.cx, 596 * c.scale, 2) << c.what;
        EXPECT_NEAR(printed.cy, 396 * c.scale, 2) << c.what;
    }
    EXPECT_TRUE(doctest::Messages().empty());
}

TEST_F(ViewPrintTest, PrintersWithoutBlockTransferStretchOrPrintAnEmptyPage)
{
    SetPrintSettings(1, 300, 0, 0);
    const struct {
        int caps;
        CSize printed;
    } cases[] = {{RC_STRETCHDIB, CSize(596, 396)}, {RC_BITBLT, CSize(0, 0)}, {0, CSize(0, 0)}};
    for (const auto& c : cases) {
        RecordingPage page(c.caps);
        view->PrintDrawing(&page.dc);
        const CSize printed = Printed(page, kRed);
        EXPECT_NEAR(printed.cx, c.printed.cx, 2) << c.caps;
        EXPECT_NEAR(printed.cy, c.printed.cy, 2) << c.caps;
    }
    EXPECT_TRUE(doctest::Messages().empty()) << "an empty page comes without a message";
}

TEST_F(ViewPrintTest, AFinePrintRenderServesExactlyOnePrint)
{
    // A 300 × 150 render in blue, printed at 150 dpi: 2 inches wide.
    std::vector<BYTE> rgb(size_t(300) * 150 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i + 2] = 255;
    HISDEST dest = _is6_OpenFileDestW(FinePrintFile(), 0);
    ASSERT_NE(dest, nullptr);
    ASSERT_NE(_is6_WritePNG(dest, rgb.data(), 300, 150, 300 * 3, 8, 0, nullptr, IS6_PNG_RGB, 0.0, nullptr, 0), 0u);
    _is6_CloseDest(dest);
    SetPrintSettings(1, 300, 0, 0);
    ViewTestAccess(*view).SetPrintPlacement(1, 150);
    ViewTestAccess(*view).SetEnhancedPrint(1);
    {
        RecordingPage page;
        view->PrintDrawing(&page.dc);
        const CSize render = Printed(page, kBlue);
        EXPECT_NEAR(render.cx, 600, 3);
        EXPECT_NEAR(render.cy, 300, 3);
    }
    EXPECT_EQ(ViewTestAccess(*view).EnhancedPrint(), 0);
    RecordingPage next;
    view->PrintDrawing(&next.dc);
    const CSize plain = Printed(next, kRed);
    EXPECT_NEAR(plain.cx, 596, 2) << "the next print takes the program's settings";
    EXPECT_NEAR(plain.cy, 396, 2);
}

TEST_F(ViewPrintTest, FailuresAndScreenContextsPrintNothing)
{
    ViewTestAccess(*view).SetEnhancedPrint(1);
    RecordingPage page;
    view->PrintDrawing(&page.dc);
    ASSERT_EQ(doctest::Messages().size(), 1u);
    EXPECT_EQ(doctest::Messages()[0], CString(u"Can't open temporary file...not enough disk space?"));
    EXPECT_EQ(page.At(20, 20), kWhite);

    // A context that is not printing: the flag is spent all the same.
    ViewTestAccess(*view).SetEnhancedPrint(1);
    RecordingPage screen;
    screen.dc.m_bPrinting = FALSE;
    view->PrintDrawing(&screen.dc);
    EXPECT_EQ(ViewTestAccess(*view).EnhancedPrint(), 0);
    EXPECT_EQ(screen.At(20, 20), kWhite);
    EXPECT_EQ(doctest::Messages().size(), 1u);
}



class DragOutFileTest : public viewtest::ViewFixture {};

TEST_F(DragOutFileTest, TheTraysFileFollowsModeSelectionAndKind)
{
    // A capture without an output image has nothing to drag.
    doc->EditMode = 0;
    EXPECT_TRUE(view->MakeDragOutFile(1).IsEmpty());

    doc->EditMode = 1;
    EXPECT_TRUE(view->MakeDragOutFile(0).IsEmpty()) << "an empty drawing";
    CDrawObject* shape = Add(doctest::Shape(10, 10, 60, 40, RGB(0, 128, 0)));
    shape->Render();
    const struct {
        int kind;
        const char16_t* name;
    } whole[] = {{0, u"clipboard.png"}, {1, u"clipboard.svg"}, {2, u"clipboard.ai"}, {3, nullptr}};
    for (const auto& c : whole) {
        const CString path = view->MakeDragOutFile(c.kind);
        if (!c.name) {
            EXPECT_TRUE(path.IsEmpty());
            continue;
        }
        EXPECT_EQ(path.Right(CString(c.name).GetLength()), CString(c.name)) << c.kind;
        EXPECT_TRUE(CVistrelView::FileExists(path)) << c.kind;
    }
    // With a current bitmap object every kind is a PNG of the selection.
    (void)shape;
    view->SetCurrentObject(Add(doctest::BitmapObject(80, 10, 30, 20)));
    EXPECT_EQ(view->MakeDragOutFile(1).Right(13), CString(u"clipboard.png"));
}

}  // namespace vistrel_view_print_test
