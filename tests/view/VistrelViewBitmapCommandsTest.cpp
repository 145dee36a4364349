// The view's bitmap commands through the frame's routing: every edit ends
// with an undo snapshot, preview dialogs give back every byte on Cancel, the
// colour count is held to what a palette can hold, the two-object commands
// choose bottom and top, and colour separation stacks its layers with
// near-black on top.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "controls/DialogDriving.h"
#include "document/VistrelDoc.h"
#include "effects/HueSatDlg.h"
#include "effects/NumColorsDlg.h"
#include "objects/DrawObject.h"
#include "platform/framework/MessageBox.h"
#include "raster/OilPaint.h"
#include "view/BrightContrastRunner.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace vistrel_view_bitmap_commands_test {

using viewtest::ViewFixture;

// Holds only the latest text: a second message box overwrites the first. A test that expects no
// message must empty it before the command, or an older text would still be there.
CString g_message;
int g_answer = IDOK;
// Stands in for the message box, so a command that reports something goes on at once with g_answer
// and waits for nobody.
int RecordMessage(const CString& text, const CString&, UINT)
{
    g_message = text;
    return g_answer;
}

class BitmapCommandsTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        oldBox = VsSetMessageBoxHandler(&RecordMessage);
        g_message.Empty();
        g_answer = IDOK;
        // A null value removes the entry. Settings stored by one test, such as the colour count,
        // would otherwise become the next test's starting values.
        for (const char16_t* key : {u"NumColors", u"VCTypeOfVect", u"VCWavelet", u"VCWaveletWindow", u"VCMedian",
                                    u"VCFidelity100", u"VCBlackOutline"})
            AfxGetAppProfile().WriteProfileString(u"Settings", key, nullptr);
    }
    // The hook is cleared here as well as in the tests: a failed ASSERT returns early and would
    // leave a hook holding references to locals that are gone.
    void TearDown() override
    {
        VsSetDialogHook(nullptr);
        VsSetMessageBoxHandler(oldBox);
        ViewFixture::TearDown();
    }
    // SendMessage returns only when the command has been handled, modal dialog included. Results
    // can therefore be checked on the next line, but a dialog hook has to be installed before the
    // call.
    void Run(UINT command) { frame->SendMessage(WM_COMMAND, command, 0); }
    // A bitmap object of the given B, G, R, A pixels, made current.
    CDrawObject* Picture(int w, int h, const std::vector<BYTE>& pixels, int x = 20, int y = 20)
    {
        auto object = std::make_unique<CDrawObject>();
        object->SetBitmap(pixels.data(), w, h, 0);
        object->BitmapWidth = w;
        object->BitmapHeight = h;
        object->ConvertToBitmapObject(CPoint(x, y));
        object->Render();
        // Add takes over ownership; the plain pointer stays usable as long as the document keeps
        // the object, so it must not be used after ClearDrawing.
        CDrawObject* added = Add(std::move(object));
        view->SetCurrentObject(added);
        return added;
    }
    // Blue rises across, red rises downwards, green cycles through 0, 90 and 180, and alpha runs
    // from 200 to 249, so that a change to any channel shows. In a 64 x 48 picture pixel 65 is
    // column 1, row 1: blue 255 / 63 = 4, green 2 * 90 = 180, red 255 / 47 = 5, alpha 215. Width
    // and height must be at least 2, since both are divided by after taking 1 away.
    static std::vector<BYTE> Gradient(int w, int h)
    {
        std::vector<BYTE> p(size_t(w) * h * 4);
        for (int i = 0; i < w * h; ++i) {
            p[size_t(i) * 4 + 0] = BYTE(i % w * 255 / (w - 1));
            p[size_t(i) * 4 + 1] = BYTE((i % w + i / w) % 3 * 90);
            p[size_t(i) * 4 + 2] = BYTE(i / w * 255 / (h - 1));
            p[size_t(i) * 4 + 3] = BYTE(200 + i % 50);
        }
        return p;
    }
    // Returns a copy, so a "before" value stays as it was while a command changes the object's own
    // bitmap. It reads four bytes per pixel with no gap between the rows.
    static std::vector<BYTE> Bytes(CDrawObject* o)
    {
        const BYTE* p = o->GetBitmapBits();
        return std::vector<BYTE>(p, p + size_t(o->Bitmap.GetWidth()) * o->Bitmap.GetHeight() * 4);
    }
    size_t Snapshots() const { return doc->UndoList.size(); }
    // The current object and the selection go first, because clearing the list destroys the
    // objects and the view would be left pointing at freed ones.
    void ClearDrawing()
    {
        view->SetCurrentObject(nullptr);
        ViewTestAccess(*view).SetSelectionOnly({});
        doc->Objects.clear();
    }

    VsMessageBoxHandler oldBox = nullptr;
};

// Each command must change the pixels in place, add exactly one undo entry and leave the same
// object current; with no current object it must add none.
TEST_F(BitmapCommandsTest, EveryPixelEditEndsWithASnapshot)
{
    struct Case {
        UINT id;
        const char* name;
    };
    const Case cases[] = {{32902, "Enhance Digital Photo"}, {32901, "Auto Level"}, {33196, "Desaturate"},
                          {33195, "Invert Colors"},         {32914, "Invert Alpha"}, {32890, "Soft Blur"},
                          {32888, "Simple Sharpen"},        {32889, "Sharpen More"}, {32954, "Oil Painting"},
                          {32967, "Pop Art"}};
    for (const Case& c : cases) {
        // Each command gets a fresh picture, so that its result does not depend on the one before.
        // The older pictures stay in the document, but only the current object is compared.
        CDrawObject* object = Picture(64, 48, Gradient(64, 48));
        const std::vector<BYTE> before = Bytes(object);
        // Counted after the picture has been added, so that the difference is the work of the
        // command alone.
        const size_t snapshots = Snapshots();
        Run(c.id);
        // The varied gradient matters here: on a flat picture a blur or a sharpen could return the
        // same bytes and the check would say nothing.
        EXPECT_NE(Bytes(object), before) << c.name;
        EXPECT_EQ(Snapshots(), snapshots + 1) << c.name;
        EXPECT_EQ(view->CurrentObject(), object) << c.name;
    }
    // Without a current object nothing happens.
    view->SetCurrentObject(nullptr);
    const size_t snapshots = Snapshots();
    for (const Case& c : cases)
        Run(c.id);
    EXPECT_EQ(Snapshots(), snapshots);
}

// The expected picture is made by running the filter directly on the test's own array after the
// command. A match in every byte, alpha included, shows that the command adds nothing of its own.
TEST_F(BitmapCommandsTest, OilPaintingIsTheFilterOnTheBitmap)
{
    std::vector<BYTE> pixels = Gradient(30, 20);
    CDrawObject* object = Picture(30, 20, pixels);
    Run(32954);
    OilPaintBGRA(pixels.data(), 30, 20);
    EXPECT_EQ(Bytes(object), pixels);
}

// The same steps run twice and only the closing button differs, so any difference in pixels or
// undo entries comes from the answer.
TEST_F(BitmapCommandsTest, PreviewDialogsGiveBackEveryByteOnCancelAndSnapshotOnOk)
{
    for (int answer : {IDCANCEL, IDOK}) {
        CDrawObject* object = Picture(24, 16, Gradient(24, 16));
        const std::vector<BYTE> before = Bytes(object);
        const size_t snapshots = Snapshots();
        // Run opens the dialog, and this body then acts as the user inside that call. It captures
        // the loop's locals by reference, so the hook has to be cleared before they go out of
        // scope.
        VsSetDialogHook([&](CDialog& d) {
            auto* dialog = dynamic_cast<CHueSatDlg*>(&d);
            ASSERT_NE(dialog, nullptr);
            VsTestPumpMessages();
            dialog->m_hue.SetPos(300);
            // Moving the slider and telling its parent are separate steps; the pump that follows
            // lets queued messages run before the pixels are read.
            dialog->m_hue.NotifyParent(8);
            VsTestPumpMessages();
            // Checked while the dialog is still open: the preview works on the object itself,
            // which is why Cancel has something to give back.
            EXPECT_NE(Bytes(object), before);
            ClickItem(d, answer);
        });
        Run(32951);
        VsSetDialogHook(nullptr);
        // One comparison serves both answers: after Cancel the bytes must be equal, after OK they
        // must differ.
        EXPECT_EQ(Bytes(object) == before, answer == IDCANCEL);
        EXPECT_EQ(Snapshots(), snapshots + (answer == IDOK ? 1 : 0));
    }
}

// A runner of the test's own takes the place of the dialog, which shows what the command hands
// over and what it does with a Cancel.
TEST_F(BitmapCommandsTest, BrightnessAndContrastRunsThroughItsRunner)
{
    CDrawObject* object = Picture(8, 8, Gradient(8, 8));
    const std::vector<BYTE> before = Bytes(object);
    int runs = 0;
    // The setter returns the runner it replaces. It is put back below, since the lambda refers to
    // locals of this test.
    const BrightContrastRunner old = SetBrightContrastRunner([&](BYTE* pixels, const BYTE* backup, int w, int h,
                                                                 CVistrelView* v) {
        ++runs;
        EXPECT_EQ(v, view);
        EXPECT_EQ(std::vector<BYTE>(backup, backup + size_t(w) * h * 4), before);
        // Flipping all bits is sure to change the byte: the gradient's first one goes from 0 to
        // 255. The last check then holds only if the Cancel undoes it.
        pixels[0] ^= 0xFF;
        return IDCANCEL;
    });
    Run(32900);
    SetBrightContrastRunner(old);
    // Without this count the test would also pass if the command never reached the runner, as the
    // bytes would simply be unchanged.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Bytes(object), before);
}

TEST_F(BitmapCommandsTest, ReduceColorsHoldsTheCountToWhatAPaletteHolds)
{
    struct Case {
        const char16_t* typed;
        int stored;
    };
    // The limits are 2 and 256: a typed 1 is raised to 2, 100000 is lowered to 256, and 3 lies
    // between them and stays.
    for (Case c : {Case{u"1", 2}, Case{u"3", 3}, Case{u"100000", 256}}) {
        CDrawObject* object = Picture(40, 30, Gradient(40, 30));
        VsSetDialogHook([&](CDialog& d) {
            VsTestPumpMessages();
            TypeInto(d, CNumColorsDlg::IDC_COLORS, c.typed);
            ClickItem(d, IDOK);
        });
        const size_t snapshots = Snapshots();
        Run(33202);
        VsSetDialogHook(nullptr);
        // The profile must hold the corrected count, not the typed one. The default of 0 is none
        // of the expected values, so an entry that was never written fails here.
        EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"NumColors", 0), UINT(c.stored));
        EXPECT_EQ(Snapshots(), snapshots + 1);
        std::set<unsigned> colours;
        const std::vector<BYTE> p = Bytes(object);
        // Packs blue, green and red into one number and leaves alpha out, so pixels that differ
        // only in alpha count as one colour.
        for (size_t i = 0; i < p.size(); i += 4)
            colours.insert(p[i] | p[i + 1] << 8 | p[i + 2] << 16);
        // An upper limit only: the reduction may end with fewer colours than were asked for.
        EXPECT_LE(colours.size(), size_t(c.stored));
    }
}

// Each command runs twice, first with the shape below the bitmap and then the other way round. The
// first run must only explain and keep both objects; the second must merge into the bottom one.
TEST_F(BitmapCommandsTest, BottomAndTopFollowTheDrawingAndTheBottomMustBeABitmap)
{
    struct Case {
        UINT id;
        const char16_t* message;
    };
    for (Case c : {Case{32892, u"The bottom object must be the Bitmap object you want to crop"},
                   Case{32848, u"The bottom object must be the Bitmap object"},
                   Case{32849, u"The bottom object must be the Bitmap object"},
                   Case{32842, u"The bottom object must be the Bitmap object"}}) {
        ClearDrawing();
        // Added first and therefore lowest in the drawing, while the selection below names the
        // bitmap first. A command that went by selection order would find a bitmap at the bottom
        // and give no message.
        CDrawObject* shape = Add(doctest::Shape(10, 10, 40, 40, RGB(0, 0, 255)));
        CDrawObject* bitmap = Picture(30, 30, Gradient(30, 30), 15, 15);
        // The shape lies below: whatever the selection order, it is the bottom.
        ViewTestAccess(*view).SetSelectionOnly({bitmap, shape});
        g_message.Empty();
        Run(c.id);
        EXPECT_EQ(g_message, CString(c.message)) << c.id;
        EXPECT_EQ(doc->Objects.size(), 2u);

        // With the bitmap below, the top object is used up.
        ClearDrawing();
        CDrawObject* bottom = Picture(30, 30, Gradient(30, 30), 15, 15);
        CDrawObject* top = Add(doctest::Shape(20, 20, 10, 10, RGB(0, 0, 255)));
        top->Render();
        // Again the selection runs against the drawing order, with the top object named first.
        ViewTestAccess(*view).SetSelectionOnly({top, bottom});
        g_message.Empty();
        const size_t snapshots = Snapshots();
        Run(c.id);
        EXPECT_TRUE(g_message.IsEmpty()) << c.id << " " << g_message.ToUtf8();
        ASSERT_EQ(doc->Objects.size(), 1u) << c.id;
        // The bitmap that lay at the bottom must survive as the same object, not be replaced by a
        // new one, and it must end up current.
        EXPECT_EQ(doc->Objects[0].get(), bottom);
        EXPECT_EQ(view->CurrentObject(), bottom);
        EXPECT_EQ(Snapshots(), snapshots + 1);
    }
}

TEST_F(BitmapCommandsTest, SeparationStacksLayersMostFrequentFirstAndNearBlackOnTop)
{
    // 60 x 10: 200 white, 100 blue and 300 near-black, the black the only
    // colour below 46 in every channel.
    std::vector<BYTE> pixels(size_t(60) * 10 * 4, 255);
    // Every row of 60 holds 20 white, 10 blue and 30 near-black pixels; ten rows give the 200, 100
    // and 300 that the layer counts are checked against. Alpha stays 255 throughout.
    for (int i = 0; i < 600; ++i) {
        BYTE* p = &pixels[size_t(i) * 4];
        if (i % 60 >= 20 && i % 60 < 30) p[0] = 200, p[1] = 40, p[2] = 10;
        else if (i % 60 >= 30) p[0] = p[1] = p[2] = 20;
    }
    struct Case {
        int blackOutline;
        bool blackLast;
    };
    // With the outline setting on, the largest colour, black, is moved to the end: 200, 100, 300.
    // With it off the order is by frequency alone: 300, 200, 100.
    for (Case c : {Case{1, true}, Case{0, false}}) {
        ClearDrawing();
        CDrawObject* source = Picture(60, 10, pixels);
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"VCBlackOutline", c.blackOutline);
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"VCWavelet", 0);
        VsSetDialogHook([&](CDialog& d) {
            VsTestPumpMessages();
            // With the wavelet setting at 0 the fidelity control must be greyed, so the settings
            // have to be written before the command opens the dialog.
            EXPECT_FALSE(d.GetDlgItem(CNumColorsDlg::IDC_FIDELITY)->IsWindowEnabled());
            TypeInto(d, CNumColorsDlg::IDC_COLORS, u"3");
            ClickItem(d, IDOK);
        });
        const size_t snapshots = Snapshots();
        Run(33207);
        VsSetDialogHook(nullptr);
        EXPECT_EQ(g_message, CString(u"A new bitmap group was created on top of the original image."));
        EXPECT_EQ(Snapshots(), snapshots + 1);
        // The source at the bottom and one layer for each of the three colours asked for.
        ASSERT_EQ(doc->Objects.size(), 4u);
        EXPECT_EQ(doc->Objects[0].get(), source);
        // Each layer keeps only its own colour opaque.
        std::vector<int> opaque;
        bool blackIsLast = false;
        for (size_t k = 1; k < doc->Objects.size(); ++k) {
            CDrawObject* layer = doc->Objects[k].get();
            const BYTE* p = layer->GetBitmapBits();
            int count = 0;
            for (int i = 0; i < 600; ++i)
                if (p[size_t(i) * 4 + 3] == 255) {
                    ++count;
                    // Index 3 is the topmost layer. A blue byte of 20 can only be the near-black,
                    // since white has 255 there and the blue colour 200.
                    if (k == 3) blackIsLast = p[size_t(i) * 4] == 20;
                }
            opaque.push_back(count);
        }
        EXPECT_EQ(blackIsLast, c.blackLast);
        EXPECT_EQ(opaque, c.blackLast ? (std::vector<int>{200, 100, 300}) : (std::vector<int>{300, 200, 100}));
    }
}

}  // namespace vistrel_view_bitmap_commands_test
