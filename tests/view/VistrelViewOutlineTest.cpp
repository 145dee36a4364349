// CVistrelView: lens kinds, colour correction, boolean combination, merging
// into a bitmap, the tracing round trips and the cut with the top object.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "tests/view/ViewServicesDouble.h"
#include "view/ColorCorrectionServices.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace vistrel_view_outline_test {

using doctest::BitmapObject;
using doctest::NodePath;
using doctest::Shape;
using viewtest::ViewFixture;

// Runs the view's operations on outlines and bitmap layers and checks the objects, the selection
// and the undo list afterwards. Some are reached by command id through the frame, others by
// calling the view directly, in both cases after the objects were selected or made current.
// Snapshots gives the length of the undo list, so a difference of 0 or 1 tells whether an
// operation took an undo step. Records turns the whole drawing into bytes, and equal records
// before and after show that a refused operation left the objects alone.
class OutlineTest : public ViewFixture {
protected:
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    size_t Snapshots() const { return doc->UndoList.size(); }
    // The drawing's objects as records, to tell whether anything changed.
    std::vector<std::vector<BYTE>> Records()
    {
        std::vector<std::vector<BYTE>> records;
        for (const auto& object : doc->Objects) {
            CMemFile file;
            {
                // The archive buffers its writes. The inner block ends its life, which flushes it,
                // before the length of the file is read.
                CArchive ar(&file, CArchive::store);
                object->SerializeObject(ar, 1);
            }
            const auto size = static_cast<size_t>(file.GetLength());
            std::vector<BYTE> bytes(size);
            // Writing leaves the position at the end, where a read would return nothing.
            file.SeekToBegin();
            file.Read(bytes.data(), static_cast<UINT>(size));
            // One record per object in drawing order, so a changed count or order shows as well as
            // a changed object.
            records.push_back(std::move(bytes));
        }
        return records;
    }
};

TEST_F(OutlineTest, ALensKindEmptiesTheBitmapLayerAndNamesTheObject)
{
    struct Case {
        int kind;
        const char16_t* name;
    };
    for (const Case c : {Case{14, u"Ripple"}, Case{11, u"Lens"}, Case{20, u"Flare"}, Case{10, u"Rays"}}) {
        SCOPED_TRACE(c.kind);
        // A new bitmap object for each kind, so there is a layer to empty every time.
        CDrawObject* object = Add(BitmapObject(50, 50, 20, 20));
        view->SetCurrentObject(object);
        view->SetLensKind(c.kind);
        EXPECT_EQ(object->DropType, c.kind);
        EXPECT_FALSE(object->HasBitmap());
        EXPECT_EQ(object->BitmapWidth, 0);
        EXPECT_EQ(object->BitmapHeight, 0);
        EXPECT_EQ(object->ObjectName, CString(c.name));
        // These three values come out the same for all four kinds.
        EXPECT_EQ(object->DropOffset, 9);
        EXPECT_EQ(object->DropIntensity, 255);
        EXPECT_EQ(object->DropAngle, 45);
    }
}

// Answers the dialog with fixed values and a fixed end.
class CorrectionDouble : public IColorCorrectionServices {
public:
    // The answers overwrite the caller's values even when the end is IDCANCEL, as a dialog with a
    // live preview would. Undoing that is left to the caller.
    int Run(const CString& title, double values[3], BYTE* preview, const BYTE*, int, int, CVistrelView*) override
    {
        shownTitle = title;
        for (int i = 0; i < 3; ++i) {
            seen[i] = values[i];
            values[i] = answer[i];
        }
        // Flipping all bits changes the byte whatever it held.
        if (preview)
            preview[0] ^= 0xFF;
        return end;
    }
    CString shownTitle;
    double seen[3] = {0, 0, 0};
    double answer[3] = {1.0, 1.0, 1.0};
    int end = IDCANCEL;
};

TEST_F(OutlineTest, ColourCorrectionCancelledRestoresExactValuesAndOkIsOneUndoStep)
{
    CorrectionDouble dialog;
    IColorCorrectionServices* previous = SwapViewService(&ViewServices::colorCorrection, &dialog);
    CDrawObject* object = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
    // Values of another correction mode, and a value that is not a number.
    const double odd[3] = {-3.25, 1.0, std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 3; ++i)
        object->ColorCorrection[i] = odd[i];
    view->SetCurrentObject(object);
    dialog.answer[0] = 0.5;
    const size_t before = Snapshots();
    Command(32948);
    EXPECT_EQ(dialog.shownTitle, CString(u"Object Color Correction"));
    EXPECT_EQ(dialog.seen[0], -3.25);
    EXPECT_EQ(object->ColorCorrection[0], -3.25);
    EXPECT_EQ(object->ColorCorrection[1], 1.0);
    // A NaN is unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(object->ColorCorrection[2]));
    EXPECT_EQ(Snapshots(), before);

    dialog.end = IDOK;
    // Only the end differs from the run before, so the kept 0.5 and the one new snapshot are due
    // to OK.
    Command(32948);
    EXPECT_EQ(object->ColorCorrection[0], 0.5);
    EXPECT_EQ(Snapshots(), before + 1);
    // The dialog double is local to this test, so the former service goes back before it is
    // destroyed.
    SwapViewService(&ViewServices::colorCorrection, previous);
}

TEST_F(OutlineTest, CombiningOneOutlineMakesItAPlainCurrentNodePath)
{
    CDrawObject* shape = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
    view->SelectObjects({shape});
    const size_t before = Snapshots();
    // There is no second outline to combine with, but the conversion still happens and counts as
    // one undo step.
    view->CombineSelection(3);
    EXPECT_TRUE(shape->IsPolynome());
    EXPECT_EQ(view->CurrentObject(), shape);
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(Snapshots(), before + 1);
}

TEST_F(OutlineTest, ABitmapSecondInACombinationHandsOverWithoutASnapshot)
{
    CDrawObject* shape = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
    CDrawObject* picture = Add(BitmapObject(60, 60, 20, 20));
    view->SelectObjects({shape, picture});
    const size_t before = Snapshots();
    view->CombineSelection(3);
    // The first object is converted before the bitmap is dealt with, while both objects stay in
    // the drawing and the undo list keeps its length.
    EXPECT_TRUE(shape->IsPolynome());
    EXPECT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(Snapshots(), before);
}

TEST_F(OutlineTest, CombiningTwoOutlinesLeavesOne)
{
    CDrawObject* a = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
    CDrawObject* b = Add(Shape(70, 70, 40, 40, RGB(0, 100, 50)));
    view->SelectObjects({a, b});
    view->CombineSelection(3);
    ASSERT_EQ(doc->Objects.size(), 1u);
    // The result is written into the first object, so pointers to it stay valid, and the second
    // one leaves the drawing.
    EXPECT_EQ(doc->Objects[0].get(), a);
    EXPECT_EQ(view->CurrentObject(), a);
    // The shapes span 50 to 90 and 70 to 110. Alone the first would end near 90, so 105 proves
    // that the second was joined, with some room for the curve's accuracy.
    EXPECT_GE(a->GetOuterRect().right, 105);
}

TEST_F(OutlineTest, MergeWithAndWithoutDeletingTheSources)
{
    for (const BOOL deleteSources : {FALSE, TRUE}) {
        SCOPED_TRACE(deleteSources);
        // Emptied for each pass, so that the object counts below start from zero.
        doc->Objects.clear();
        view->ClearSelectionNoRepaint();
        CDrawObject* a = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
        CDrawObject* b = Add(Shape(120, 60, 30, 30, RGB(0, 100, 50)));
        view->SelectObjects({a, b});
        view->MergeToBitmap(deleteSources, TRUE);
        CDrawObject* merged = view->CurrentObject();
        ASSERT_NE(merged, nullptr);
        EXPECT_TRUE(merged->IsBitmap());
        EXPECT_EQ(merged->ObjectName, CString(u"Bitmap"));
        EXPECT_FALSE(view->HasSelection());
        // Two sources and the merged object make 3. With the sources deleted only the merged one
        // is left.
        EXPECT_EQ(doc->Objects.size(), deleteSources ? 1u : 3u);
        // The new object lies above its sources.
        EXPECT_EQ(doc->Objects.back().get(), merged);
        // Its box covers both sources.
        EXPECT_LE(merged->GetBoxRect().left, 50);
        // The first source starts at 50 and the second ends at 120 + 30 = 150.
        EXPECT_GE(merged->GetBoxRect().right, 150);
    }
}

TEST_F(OutlineTest, SimplifyKeepsTheIdAndTheLockButMakesANodePath)
{
    CDrawObject* shape = Add(Shape(50, 50, 60, 40, RGB(200, 100, 50)));
    shape->ObjectId = u"KEEPME";
    shape->Lock = 1;
    view->SetCurrentObject(shape);
    Command(33206);
    // The conversion works on the same object, and the id and lock set above must outlast the
    // change of type.
    EXPECT_EQ(shape->ObjectId, CString(u"KEEPME"));
    EXPECT_EQ(shape->Lock, 1);
    EXPECT_TRUE(shape->IsPolynome());
    EXPECT_EQ(shape->FillColor, RGB(200, 100, 50));
    EXPECT_EQ(view->CurrentObject(), shape);
}

TEST_F(OutlineTest, TraceBitmapObjectAnswersTrueForWhatIsNoBitmap)
{
    CDrawObject* shape = Add(Shape(50, 50, 60, 40, RGB(200, 100, 50)));
    // True here means that nothing stands in the way, not that something was traced: the shape
    // keeps its type.
    EXPECT_TRUE(view->TraceBitmapObject(nullptr));
    EXPECT_TRUE(view->TraceBitmapObject(shape));
    EXPECT_FALSE(shape->IsPolynome());
}

TEST_F(OutlineTest, ACutSplitsTheBottomObjectAndBothPiecesKeepItsColour)
{
    CDrawObject* bottom = Add(Shape(50, 50, 100, 60, RGB(255, 0, 0)));
    // The bottom object covers x 50 to 150 and y 50 to 110. The knife starts at x 100 and reaches
    // past it above, below and to the right, so the cut leaves a piece on each side of x 100.
    CDrawObject* knife = Add(Shape(100, 20, 100, 120, RGB(0, 255, 0)));
    bottom->TimelineTrackId = 0;
    // The knife is listed first, yet the object lower in the drawing is the one that gets cut.
    view->SelectObjects({knife, bottom});
    const size_t before = Snapshots();
    Command(33181);
    ASSERT_EQ(doc->Objects.size(), 2u) << "the bottom object and the knife give way to two pieces";
    for (const auto& piece : doc->Objects) {
        EXPECT_TRUE(piece->IsPolynome());
        EXPECT_EQ(piece->FillColor, RGB(255, 0, 0));
    }
    // Both pieces are new objects. The old pointer is only compared here and must not be followed
    // any more.
    EXPECT_EQ(doc->IndexOf(bottom), -1);
    EXPECT_NE(view->CurrentObject(), nullptr);
    EXPECT_EQ(Snapshots(), before + 1);
}

TEST_F(OutlineTest, AFailedCutLeavesTheDrawingAsItWas)
{
    Add(Shape(50, 50, 60, 40, RGB(255, 0, 0)));
    // This shape starts at x 300 and the other ends at 110, so they don't touch and there is
    // nothing to cut.
    Add(Shape(300, 200, 60, 40, RGB(0, 255, 0)));
    view->SelectObjects({doc->Objects[0].get(), doc->Objects[1].get()});
    // Recorded after the selection is made, so that only the command can cause a difference.
    const auto records = Records();
    const size_t before = Snapshots();
    Command(33181);
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Snapshots(), before);
    ASSERT_EQ(doctest::Messages().size(), 1u);
    // Compares the first 17 characters only, which are exactly this sentence.
    EXPECT_EQ(doctest::Messages()[0].Left(17), CString(u"This didn't work."));
    EXPECT_EQ(view->CurrentObject(), doc->Objects[0].get());
}

TEST_F(OutlineTest, ACutNeedsTwoObjectsAndAVectorBottom)
{
    CDrawObject* picture = Add(BitmapObject(50, 50, 20, 20));
    CDrawObject* shape = Add(Shape(55, 55, 60, 40, RGB(255, 0, 0)));
    view->SelectObjects({shape});
    Command(33181);
    // One selected object ends the command silently, without a message.
    EXPECT_TRUE(doctest::Messages().empty());
    // The picture was added first and lies at the bottom, so it would be the object to cut.
    view->SelectObjects({picture, shape});
    Command(33181);
    ASSERT_EQ(doctest::Messages().size(), 1u);
    EXPECT_EQ(doctest::Messages()[0], CString(u"This doesn't work on bitmaps, only with vector objects."));
    EXPECT_EQ(doc->Objects.size(), 2u);
}

TEST_F(OutlineTest, FittingOneObjectConvertsItAndABitmapIsRefused)
{
    CDrawObject* shape = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
    view->SelectObjects({shape});
    // With one object there is no path to fit to, so the call only converts it and makes it
    // current.
    view->FitToPath(0);
    EXPECT_TRUE(shape->IsPolynome());
    EXPECT_EQ(view->CurrentObject(), shape);

    CDrawObject* picture = Add(BitmapObject(60, 60, 20, 20));
    view->SelectObjects({picture, shape});
    // Recorded after the picture was added, so the comparison covers both objects.
    const auto records = Records();
    view->FitToPath(0);
    EXPECT_EQ(Records(), records);
    ASSERT_EQ(doctest::Messages().size(), 1u);
    // The first 25 characters end inside a word, so the expected text does too.
    EXPECT_EQ(doctest::Messages()[0].Left(25), CString(u"A bitmap or package objec"));
}

TEST_F(OutlineTest, ABitmapRenderedIntoAnObjectGivesItsOwnPixels)
{
    CDrawObject* shape = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
    CDrawObject* picture = Add(BitmapObject(60, 60, 20, 20));
    // The source comes first and the object that receives the pixels second.
    view->RenderObjectIntoBitmap(picture, shape);
    ASSERT_EQ(shape->Bitmap.GetWidth(), 20);
    // The bitmap is 20 by 20 with 4 bytes a pixel. Equal bytes show that it was copied, not drawn
    // again.
    EXPECT_EQ(0, std::memcmp(shape->Bitmap.GetBits(), picture->Bitmap.GetBits(), 20 * 20 * 4));

    CDrawObject* other = Add(Shape(200, 50, 30, 30, RGB(0, 0, 255)));
    // A vector source has no pixels of its own and is rendered, so the layer is at least as wide
    // as its 30 wide box and may be wider.
    view->RenderObjectIntoBitmap(other, shape);
    EXPECT_EQ(shape->PaintLayerOn, 1);
    EXPECT_GE(shape->BitmapWidth, 30);
}

TEST_F(OutlineTest, EditTransparencyNeedsTheGradientNameSpeltExactly)
{
    CDrawObject* shape = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
    view->SetCurrentObject(shape);
    // The transparency's ramp counts, not a fill texture of the same name.
    shape->sTextureName = u"Linear.tmb";
    view->EditTransparencyGradient();
    EXPECT_EQ(view->ToolMode(), 0);
    // The lower-case name goes first, so the mode checked after the loop is the one the exact name
    // leads to.
    for (const char16_t* name : {u"linear.tmb", u"Linear.tmb"}) {
        shape->TranspType = name;
        view->EditTransparencyGradient();
    }
    EXPECT_EQ(view->ToolMode(), 28);
    // The loop would not show whether the lower-case name had set the mode as well, so it is tried
    // once more by itself, starting from mode 0.
    ViewTestAccess(*view).SetToolMode(0);
    shape->TranspType = u"linear.tmb";
    view->EditTransparencyGradient();
    EXPECT_EQ(view->ToolMode(), 0);
}

}  // namespace vistrel_view_outline_test
