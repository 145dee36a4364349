// The signature dialog run modally with its controls: the smoothing value
// kept in the settings, and the importer's worked numbers for a traced
// picture and an SVG drawing.

#include "objects/SignatureDlg.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/FileDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

namespace signature_dlg_test {

// The handler installed in SetUp captures nothing, so it reaches the collected texts through this
// function. The static list outlives each test, which is why SetUp empties it first.
std::vector<CString>& Boxes()
{
    static std::vector<CString> boxes;
    return boxes;
}

class SignatureDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        // Stands in for the user: the text is recorded and the box is answered with IDOK at once.
        // The previous handler is kept so that TearDown can put it back for other tests.
        savedBoxes = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            Boxes().push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { VsSetMessageBoxHandler(savedBoxes); }

    // Runs the dialog; the hands work inside it, then it ends with end.
    INT_PTR Run(CSignatureDlg& dialog, const std::function<void(CSignatureDlg&)>& hands, int end)
    {
        // The lambda may capture by reference because DoModal returns before Run does. The earlier
        // hook goes back afterwards, so that a later dialog does not run these hands.
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            VsTestPumpMessages();
            auto& signature = static_cast<CSignatureDlg&>(d);
            // The tests' placement numbers depend on this 600 x 400 canvas; another size changes
            // the expected y fractions. Erasing then gives the hands an empty stroke list.
            signature.Canvas.MoveWindow(0, 0, 600, 400);
            signature.Canvas.EraseAll();
            hands(signature);
            // The id sits in the low word and the high word is 0, which is BN_CLICKED, so this
            // arrives like a click on OK or Cancel and ends the modal loop.
            d.SendMessage(WM_COMMAND, end, 0);
        });
        const INT_PTR result = dialog.DoModal();
        VsSetDialogHook(saved);
        return result;
    }
    static CString WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = ::testing::TempDir() + name;
        // The temporary stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file is closed before the dialog opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return CString::FromUtf8(path);
    }
    // x and y ranges of the strokes.
    static void Span(const CStrokeList& strokes, double& x0, double& x1, double& y0, double& y1)
    {
        // Starting from reversed extremes lets the first point set all four limits. An empty list
        // leaves them at 1e9 and -1e9, which fails the callers' checks. Control points of cubics
        // count as well.
        x0 = y0 = 1e9;
        x1 = y1 = -1e9;
        for (int i = 0; i < strokes.GetCount(); ++i) {
            double x = 0, y = 0;
            strokes.GetPoint(i, x, y);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }

    VsMessageBoxHandler savedBoxes = nullptr;
};

TEST_F(SignatureDlgTest, OpensAtTheStoredSmoothingOrFiftyAndOkStoresIt)
{
    CProfile& profile = AfxGetAppProfile();
    // The null value removes the entry, so the dialog has to fall back to its default of 50.
    profile.WriteProfileString(u"Settings", u"LineRelax", nullptr);
    CSignatureDlg dialog;
    int shown = 0;
    // Starts as true, just as shown starts as 0, so the checks fail if the hands never run.
    bool animationVisible = true;
    EXPECT_EQ(Run(dialog,
                  [&](CSignatureDlg& d) {
                      shown = d.SmoothingSlider.GetPos();
                      animationVisible = d.GetDlgItem(CSignatureDlg::IDC_ANIMATION)->IsWindowVisible() ||
                                         d.GetDlgItem(CSignatureDlg::IDC_ANIMATION_HEAD)->IsWindowVisible();
                  },
                  IDOK),
              IDOK);
    EXPECT_EQ(shown, 50);
    EXPECT_EQ(dialog.SmoothingShown, 50);
    EXPECT_EQ(dialog.Canvas.Smoothing, 50);
    EXPECT_FALSE(animationVisible);
    EXPECT_EQ(dialog.AddAnimation, 0);
    // The fallback of 0 differs from 50, so this passes only if OK really wrote the value.
    EXPECT_EQ(profile.GetProfileInt(u"Settings", u"LineRelax", 0), 50u);
}

TEST_F(SignatureDlgTest, APictureTracedAt800IsPlacedNinetyPercentInFromFivePercent)
{
    CISImageEx picture;
    ASSERT_EQ(picture.Create(400, 100, 24), 0u);
    std::fill(picture.GetBits(), picture.GetBits() + picture.ByteCount(), BYTE(0));
    const CString path = CString::FromUtf8(::testing::TempDir() + "signature-trace.png");
    ASSERT_EQ(picture.SaveFile(path, IS_TYPE_PNG), 0u);
    CSignatureDlg dialog;
    // Cancel closes the window, but the stroke list is a member of the dialog object and can still
    // be read afterwards.
    Run(dialog, [&](CSignatureDlg& d) { d.ImportFile(path); }, IDCANCEL);
    ASSERT_GT(dialog.Canvas.Strokes.GetCount(), 3);
    double x0, x1, y0, y1;
    Span(dialog.Canvas.Strokes, x0, x1, y0, y1);
    EXPECT_NEAR(x0, 0.05, 1e-9);
    EXPECT_NEAR(x1, 0.95, 1e-9);
    EXPECT_NEAR(y0, 0.05, 1e-9);
    // Nine tenths of 600 is 540 pixels of width; at 4:1 that is 135 pixels of height, and 135 /
    // 400 = 0.3375. Added to the margin of 0.05 this gives 0.3875.
    EXPECT_NEAR(y1, 0.3875, 1e-9);
}

TEST_F(SignatureDlgTest, AnSvgPathGivesAStartAndThreeCubicPointsAndUpperCaseGoesToTheTracer)
{
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                            "<path d='M 0 0 C 50 0 100 50 200 100'/></svg>";
    const CString lower = WriteFile("signature.svg", svg);
    // Both files hold the same bytes, so only the case of the extension can make a difference.
    // Where the file system ignores case, this rewrites the same file with the same content.
    const CString upper = WriteFile("signature.SVG", svg);
    CSignatureDlg dialog;
    std::vector<int> kinds;
    int afterUpper = -1;
    Run(dialog,
        [&](CSignatureDlg& d) {
            d.ImportFile(lower);
            for (int i = 0; i < d.Canvas.Strokes.GetCount(); ++i)
                kinds.push_back(d.Canvas.Strokes.GetType(i));
            // The kinds were copied out before this second import, so they describe the first one
            // alone.
            d.ImportFile(upper);
            afterUpper = d.Canvas.Strokes.GetCount();
        },
        IDCANCEL);
    // M gives the start, kind 6, and the single C gives its two control points and its end, each
    // of kind 4.
    EXPECT_EQ(kinds, (std::vector<int>{6, 4, 4, 4}));
    // The picture loader refuses the drawing: the strokes stay.
    EXPECT_EQ(afterUpper, 4);
    double x0, x1, y0, y1;
    Span(dialog.Canvas.Strokes, x0, x1, y0, y1);
    // 600 x 400 canvas, drawing 2:1: 600 x 300 used, 94 % of it from 3 %.
    EXPECT_NEAR(x0, 0.03, 1e-6);
    EXPECT_NEAR(x1, 0.97, 1e-6);
    // 300 of 400 pixels is 0.75 of the height, 94 % of that is 0.705, and with the margin y1 is
    // 0.735.
    EXPECT_NEAR(y1, 0.03 + 0.94 * 300 / 400, 1e-6);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SignatureDlgTest, AnUnreadableSvgSaysSoAndKeepsTheStrokes)
{
    const CString broken = WriteFile("broken.svg", "<svg");
    CSignatureDlg dialog;
    Run(dialog,
        [&](CSignatureDlg& d) {
            // Added inside the hands because Run erases the canvas before calling them. The failed
            // import must leave this point alone.
            d.Canvas.Strokes.AddPoint(0.5, 0.5, STROKE_START);
            d.ImportFile(broken);
        },
        IDCANCEL);
    EXPECT_EQ(dialog.Canvas.Strokes.GetCount(), 1);
    // Stops the test here if no box came up, since the next line reads the first entry.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], CString(u"Error reading svg"));
}

}  // namespace signature_dlg_test
