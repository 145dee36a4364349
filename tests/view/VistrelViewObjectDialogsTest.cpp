// CVistrelView: the commands that open a dialog on the current object or the
// selection, with the dialogs answered by hooks and the effect graph by a
// test double.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "animation/FBFDlg.h"
#include "controls/RotateDlg.h"
#include "controls/ShiftColor.h"
#include "objects/SignatureDlg.h"
#include "platform/framework/Profile.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/PdfPagesServices.h"
#include "view/ShapeTorvaneServices.h"

#include <functional>

namespace vistrel_view_object_dialogs_test {

using doctest::NodePath;
using doctest::Shape;
using viewtest::ViewFixture;

// Sends the view the commands that open a dialog and checks what each one leaves in the objects,
// the profile and the undo list. A command that opens a CDialog is run through Answer, which sets
// a dialog hook, sends the command and puts the former hook back. A command that runs through a
// view service gets a double swapped in for that service, and the test swaps the former one back
// afterwards. Objects have to be made current or selected before the command is sent, since that
// is what the commands work on.
class ObjectDialogsTest : public ViewFixture {
protected:
    // SendMessage returns only after the command is handled, so results can be checked on the next
    // line and local hooks and doubles are still alive while it runs.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // Runs the command with the dialog of type D answered by the hands.
    template <class D>
    void Answer(UINT id, const std::function<int(D&)>& hands)
    {
        // The hook captures the hands by reference, which holds because the former hook is back
        // before Answer returns.
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            // The hands fill in the dialog's fields first, and their return value then ends it. A
            // dialog of another type is cancelled, so it can't pass for the expected one.
            if (auto* dialog = dynamic_cast<D*>(&d))
                d.EndDialog(hands(*dialog));
            else
                d.EndDialog(IDCANCEL);
        });
        Command(id);
        VsSetDialogHook(saved);
    }
};

TEST_F(ObjectDialogsTest, RotateKeepsTheAngleBelowAFullTurnWithItsSign)
{
    struct Case {
        int typed;
        int stored;
    };
    for (const Case c : {Case{370, 10}, Case{-370, -10}, Case{90, 90}}) {
        SCOPED_TRACE(c.typed);
        // Each case turns a new object, so no rotation carries over from the case before.
        CDrawObject* object = Add(NodePath(100, 100, 60, 40));
        view->SetCurrentObject(object);
        Answer<CRotateDlg>(32887, [&](CRotateDlg& d) {
            d.m_nAngle = c.typed;
            return IDOK;
        });
        // GetProfileInt returns a UINT, so the expected -10 is converted too and both sides hold
        // 4294967286.
        EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"Angle", 0), UINT(c.stored));
        // The profile keeps the sign, but the object holds 0 to 359: -10 becomes (-10 + 360) % 360
        // = 350, and 10 stays 10.
        EXPECT_EQ(object->RotationAngle, (c.stored + 360) % 360);
    }
}

TEST_F(ObjectDialogsTest, ShiftColorClampsEachChannel)
{
    CDrawObject* a = Add(Shape(10, 10, 40, 40, RGB(250, 10, 100)));
    CDrawObject* b = Add(Shape(60, 10, 40, 40, RGB(0, 0, 0)));
    view->SelectObjects({a, b});
    const size_t before = doc->UndoList.size();
    Answer<CShiftColor>(32897, [](CShiftColor& d) {
        d.m_crFrom = RGB(0, 20, 0);
        d.m_crTo = RGB(10, 0, 0);
        return IDOK;
    });
    // The shift is To minus From per channel, here +10, -20 and 0. So 250 + 10 stops at 255, 10 -
    // 20 stops at 0, and the blue 100 stays.
    EXPECT_EQ(a->FillColor, RGB(255, 0, 100));
    EXPECT_EQ(b->FillColor, RGB(10, 0, 0));
    // Two objects changed, but the command is one undo step.
    EXPECT_EQ(doc->UndoList.size(), before + 1);
    // Equal colours change nothing and take no snapshot.
    Answer<CShiftColor>(32897, [](CShiftColor& d) {
        d.m_crFrom = d.m_crTo = RGB(5, 5, 5);
        return IDOK;
    });
    EXPECT_EQ(doc->UndoList.size(), before + 1);
}

TEST_F(ObjectDialogsTest, ASignatureBecomesANodePathAndAnEmptyOneAddsNothing)
{
    // OK without a stroke must not leave an empty object in the drawing.
    Answer<CSignatureDlg>(33225, [](CSignatureDlg&) { return IDOK; });
    EXPECT_TRUE(doc->Objects.empty());
    Answer<CSignatureDlg>(33225, [](CSignatureDlg& d) {
        d.Canvas.Strokes.Aspect = 0.5;
        // The line runs from corner to corner of the unit square, so the object's box takes the
        // full width and height.
        d.Canvas.Strokes.AddPoint(0.0, 0.0, STROKE_START);
        d.Canvas.Strokes.AddPoint(1.0, 1.0, STROKE_LINE);
        return IDOK;
    });
    // An assertion, because front() on an empty list is undefined.
    ASSERT_EQ(doc->Objects.size(), 1u);
    CDrawObject* signature = doc->Objects.front().get();
    EXPECT_EQ(signature->Type, OBJ_POLYNOME);
    EXPECT_EQ(signature->ObjectName, CString(u"Signature"));
    // The stroke's ends are not joined, so the path has to stay open.
    EXPECT_EQ(signature->Polynome.open, 1);
    EXPECT_EQ(view->CurrentObject(), signature);
    // 400 wide and 400 x 0.5 high, in the outline margin.
    EXPECT_EQ(signature->Box.Width, 400);
    EXPECT_EQ(signature->Box.Height, 200);
}

TEST_F(ObjectDialogsTest, ARefusedFrameFileTurnsTheObjectWhiteAndKeepsItsPathAsMissing)
{
    CDrawObject* object = Add(Shape(10, 10, 40, 40, RGB(1, 2, 3)));
    // No file exists at this path, so loading it fails after the dialog ends with OK.
    object->sTextureName = u"/nowhere/clip.fbf";
    object->FBFID = 99;
    view->SetCurrentObject(object);
    Answer<CFBFDlg>(33356, [](CFBFDlg& d) {
        d.m_loop = 0;
        d.m_speed = 2.0f;
        return IDOK;
    });
    EXPECT_EQ(object->FillColor, RGB(255, 255, 255));
    EXPECT_EQ(object->MissingFile, 1);
    // The path moves from sTextureName to MissingFilePath, so the drawing still knows which file
    // it lacks.
    EXPECT_EQ(object->MissingFilePath, CString(u"/nowhere/clip.fbf"));
    EXPECT_TRUE(object->sTextureName.IsEmpty());
    // Loop and speed are taken from the dialog even though the file was refused.
    EXPECT_EQ(object->FBFLoop, 0);
    EXPECT_DOUBLE_EQ(object->FBFSpeed, 2.0);
}

// Answers with a fixed end; its output is the given image's alpha as a black disc.
class TorvaneDouble : public IShapeTorvaneServices {
public:
    // The output is written whatever the end is, so the cancelled run shows that the caller
    // ignores it.
    int Run(const CString& folder, const CDIBSection& image, CDIBSection& output, CVistrelView*) override
    {
        seenFolder = folder;
        seenSize = CSize(image.GetWidth(), image.GetHeight());
        output.Create(image.GetWidth(), image.GetHeight());
        output.Fill(RGB(0, 0, 0), 0);
        const int w = image.GetWidth(), h = image.GetHeight();
        // Only the middle half in each direction becomes opaque. For an image of 160 by 80 that is
        // columns 40 to 119 and rows 20 to 59.
        for (int y = h / 4; y < h * 3 / 4; ++y) {
            // Rows are w * 4 bytes apart, and the fourth byte of a pixel is its alpha.
            BYTE* row = output.GetBits() + size_t(y) * w * 4;
            for (int x = w / 4; x < w * 3 / 4; ++x)
                row[x * 4 + 3] = 255;
        }
        return end;
    }
    CString seenFolder;
    CSize seenSize{0, 0};
    int end = IDOK;
};

TEST_F(ObjectDialogsTest, ShapeTorvaneTracesTheGraphsOutputWithTheObjectsLook)
{
    CDrawObject* object = Add(Shape(100, 100, 100, 50, RGB(10, 200, 30)));
    object->ObjectName = u"Mine";
    view->SetCurrentObject(object);
    // Taken before the command, because the traced outline replaces the object's shape and with it
    // these bounds.
    CRect rendered = object->GetFullBoundRectFrom(object->GetRedrawRect());
    TorvaneDouble graph;
    IShapeTorvaneServices* saved = SwapViewService(&ViewServices::shapeTorvane, &graph);
    // The cancelled run comes first, while the object is still a Bezier shape and a change of type
    // would show.
    graph.end = IDCANCEL;
    Command(33229);
    EXPECT_EQ(object->Type, OBJ_BEZIER);
    graph.end = IDOK;
    Command(33229);
    // The double is a local object, so the former service must be back before the test ends.
    SwapViewService(&ViewServices::shapeTorvane, saved);
    EXPECT_EQ(graph.seenFolder, CString(u"TorvaneShape"));
    // The render's bounds with 0.3 of the box width around them.
    rendered.InflateRect(30, 30);
    EXPECT_EQ(graph.seenSize, rendered.Size());
    EXPECT_EQ(object->Type, OBJ_POLYNOME);
    EXPECT_EQ(object->FillColor, RGB(10, 200, 30));
    EXPECT_EQ(object->ObjectName, CString(u"Mine"));
    // The outline is the output's: its opaque middle half of the rendered area.
    const CRect traced(CPoint(object->Box.Left, object->Box.Top), CSize(object->Box.Width, object->Box.Height));
    // The quarter divisions round down and tracing moves edges slightly, hence the tolerance of 2.
    EXPECT_NEAR(traced.Width(), rendered.Width() / 2, 2);
    EXPECT_NEAR(traced.Height(), rendered.Height() / 2, 2);
    EXPECT_NEAR(traced.CenterPoint().x, rendered.CenterPoint().x, 2);
    EXPECT_NEAR(traced.CenterPoint().y, rendered.CenterPoint().y, 2);
    // The output is not laid over the fill: the outline shows the object's colour.
    EXPECT_TRUE(object->Bitmap.IsEmpty());
    const CDIBSection& look = object->RenderedImage;
    // The offset of the centre pixel is (rows above x width + half the width) x 4. Pixels are
    // stored as blue, green, red, alpha, so red is at index 2.
    const BYTE* middle = look.GetBits() + (size_t(look.GetHeight() / 2) * look.GetWidth() + look.GetWidth() / 2) * 4;
    EXPECT_EQ(RGB(middle[2], middle[1], middle[0]), RGB(10, 200, 30));
}

class PagesDouble : public IPdfPagesServices {
public:
    int Run(CVistrelDoc& document, CWnd*) override
    {
        seen = &document;
        return IDOK;
    }
    CVistrelDoc* seen = nullptr;
};

TEST_F(ObjectDialogsTest, ManagePagesRunsThePageListOverTheDocument)
{
    PagesDouble pages;
    IPdfPagesServices* saved = SwapViewService(&ViewServices::pdfPages, &pages);
    Command(33150);
    SwapViewService(&ViewServices::pdfPages, saved);
    // The service must get the view's own document, so the address is compared.
    EXPECT_EQ(pages.seen, doc);
}

TEST_F(ObjectDialogsTest, ClearAnchorClearsTheCurrentObjectAloneOrEverySelectedObject)
{
    struct Case {
        int current;                 // index, or -1 for none
        std::vector<int> selected;   // indexes
        std::vector<bool> cleared;
    };
    const Case cases[] = {
        {0, {}, {true, false, false}},
        {-1, {1, 2}, {false, true, true}},
        // With a selection the current object is left as it is unless selected.
        {0, {1, 2}, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // The selection and the current object point into doc->Objects, so both are dropped before
        // clear() destroys the objects.
        view->ClearSelection();
        view->SetCurrentObject(nullptr);
        doc->Objects.clear();
        std::vector<CDrawObject*> shapes;
        for (int i = 0; i < 3; ++i) {
            shapes.push_back(Add(Shape(10 + 60 * i, 10, 40, 40, 0)));
            // Any values other than the -1 that marks a cleared anchor would do. They differ so
            // that a mix-up of X and Y would show.
            shapes.back()->AnchorX = 5;
            shapes.back()->AnchorY = 6;
        }
        std::vector<CDrawObject*> selection;
        for (int i : c.selected)
            selection.push_back(shapes[size_t(i)]);
        view->SelectObjects(selection);
        // Set after the selection, so that the third case can have a current object that is not
        // among the selected ones.
        ViewTestAccess(*view).SetCurrentObjectOnly(c.current >= 0 ? shapes[size_t(c.current)] : nullptr);
        const size_t before = doc->UndoList.size();
        Command(33219);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(shapes[i]->AnchorX, c.cleared[i] ? -1 : 5) << i;
            EXPECT_EQ(shapes[i]->AnchorY, c.cleared[i] ? -1 : 6) << i;
            EXPECT_EQ(shapes[i]->HasAnchor(), !c.cleared[i]) << i;
        }
        // One undo step, whether one object or two were cleared.
        EXPECT_EQ(doc->UndoList.size(), before + 1);
        if (c.current >= 0) {
            EXPECT_EQ(view->CurrentObject(), shapes[size_t(c.current)]);
        }
    }
}

}  // namespace vistrel_view_object_dialogs_test
