// CVistrelView's text commands through the frame's routing: Edit Text with
// the text dialog answered, a text that yields no outline, fitting to a path
// in a mode and through the dialog, and colour swatches placed where the
// colour was picked.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "app/VistrelApp.h"
#include "objects/TextDialogRequest.h"
#include "platform/gdi/Gdi.h"
#include "tests/app/ApplicationServices.h"

#include <gtest/gtest.h>

namespace vistrel_view_text_test {

using doctest::BitmapObject;
using doctest::NodePath;
using doctest::Shape;
using viewtest::ViewFixture;

// Sends menu commands to the frame and checks what they do to text, fitted shapes and colour
// swatches. No dialog waits for a user: a text dialog runner or a dialog hook is installed first
// and answers while SendMessage is still running, so results can be checked as soon as Command
// returns. The runner and the hooks are global, so teardown removes them. Commands act on the
// current object or the selection, which each test sets up beforehand where it matters.
class TextCommandsTest : public ViewFixture {
protected:
    void TearDown() override
    {
        SetTextDialogRunner(nullptr);
        VsSetDialogHook(nullptr);
        ViewFixture::TearDown();
    }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    CDrawObject* AddText(const char16_t* text)
    {
        auto o = std::make_unique<CDrawObject>();
        o->TextSize = 20;
        // The name has 15 letters, so a count of 16 also copies the closing zero.
        std::copy_n(u"Liberation Sans", 16, o->Font.lfFaceName);
        CDrawObject* added = Add(std::move(o));
        // The outline is made after the object has joined the document, from the font and size set
        // above.
        EXPECT_TRUE(added->MakeText(CPoint(100, 100), text, 0));
        return added;
    }
};

TEST_F(TextCommandsTest, EditTextTakesTheDialogsChoiceAsTheNextTextsSettings)
{
    CDrawObject* text = AddText(u"Hello");
    view->SetCurrentObject(text);
    // The count is taken just before the command, so the check below proves that one edit adds one
    // undo step.
    const size_t snapshots = doc->UndoList.size();
    // The runner changes the request and returns 1 as if OK had been pressed. Those choices must
    // reach both the edited object and the settings for the next new text.
    SetTextDialogRunner([](CTextDialogRequest& r) {
        r.bold = 1;
        r.size = 33;
        std::copy_n(u"Liberation Serif", 17, r.font.lfFaceName);
        return 1;
    });
    Command(32891);
    EXPECT_EQ(text->TextBold, 1);
    EXPECT_EQ(ViewTestAccess(*view).NewTextSettings().value1, 1);
    EXPECT_EQ(ViewTestAccess(*view).NewTextSettings().size, 33.0);
    EXPECT_EQ(CString(ViewTestAccess(*view).TextFont().lfFaceName), CString(u"Liberation Serif"));
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    EXPECT_EQ(view->CurrentObject(), text);
}

TEST_F(TextCommandsTest, ATextThatYieldsNoOutlineIsDeletedAsOneStepOfUndo)
{
    CDrawObject* text = AddText(u"Gone");
    view->SetCurrentObject(text);
    view->SaveUndo();
    SetTextDialogRunner([](CTextDialogRequest&) { return 1; });
    // With no desktop window the text cannot get its outline. The switch is global, so it goes
    // back on right after the command, before undo brings the text back.
    VsSetDesktopWindowPresent(false);
    Command(32891);
    VsSetDesktopWindowPresent(true);
    EXPECT_TRUE(doc->Objects.empty());
    EXPECT_EQ(view->CurrentObject(), nullptr);
    doc->Undo();
    ASSERT_EQ(doc->Objects.size(), 1u);
    // The object is looked up again in the document, since the old pointer belongs to the deleted
    // text.
    EXPECT_EQ(doc->Objects[0]->Text, CString(u"Gone"));
}

TEST_F(TextCommandsTest, FittingNeedsTwoObjectsAndRefusesABitmapFirst)
{
    CDrawObject* shape = Add(Shape(50, 50, 40, 40, RGB(200, 100, 50)));
    // One object is too few for fitting; the command leaves it in place and makes it the current
    // object.
    view->SelectObjects({shape});
    Command(33037);
    EXPECT_TRUE(shape->IsPolynome());
    EXPECT_EQ(view->CurrentObject(), shape);

    CDrawObject* picture = Add(BitmapObject(60, 60, 20, 20));
    for (UINT command : {33042u, 33044u}) {
        // Messages pile up across commands, so the list is emptied to show that each command gives
        // exactly one.
        doctest::Messages().clear();
        view->SelectObjects({picture, shape});
        Command(command);
        ASSERT_EQ(doctest::Messages().size(), 1u) << command;
        EXPECT_EQ(doctest::Messages()[0], CString(u"A bitmap or package object cannot be fitted to a path.\n"
                                                  u"Try a text or a shape object instead."));
    }
}

TEST_F(TextCommandsTest, TextFollowPathTakesTheDialogsFitOnOkOnly)
{
    for (INT_PTR answer : {IDCANCEL, IDOK}) {
        // The view lets go of its objects before the document deletes them, so no pointer from the
        // previous round is left dangling.
        view->SetCurrentObject(nullptr);
        view->ClearSelection();
        doc->Objects.clear();
        CDrawObject* bar = Add(NodePath(20, 20, 80, 20));
        CDrawObject* curve = Add(doctest::Ellipse(200, 100, 200, 150));
        const CRect before = bar->GetOuterRect();
        view->SelectObjects({bar, curve});
        // The hook closes the dialog as soon as it is offered, with the answer of this round.
        VsSetDialogHook([answer](CDialog& d) { d.EndDialog(static_cast<int>(answer)); });
        Command(33044);
        VsSetDialogHook(nullptr);
        const CRect after = bar->GetOuterRect();
        if (answer == IDOK) {
            // The bar began near the top left corner, so passing these limits shows that it was
            // moved towards the curve. On cancel its rectangle must be exactly the old one.
            EXPECT_GT(after.left, 150);
            EXPECT_GT(after.top, 60);
        } else {
            EXPECT_EQ(after, before);
        }
        // With either answer the command ends the selection and leaves the first selected object
        // current.
        EXPECT_EQ(view->CurrentObject(), bar);
        EXPECT_FALSE(view->HasSelection());
    }
}

TEST_F(TextCommandsTest, ASwatchSitsOnThePickedPointOrInTheMiddleOfTheCanvas)
{
    CVistrelApp* app = TestVistrelApp();
    struct Case {
        const char* what;
        CPoint client;  // the picked point in the view; (-1, -1) off the view
    };
    for (const Case& c : {Case{"inside", CPoint(300, 200)}, Case{"outside", CPoint(-1, -1)}}) {
        view->SetCurrentObject(nullptr);
        doc->Objects.clear();
        app->m_crLastPick = RGB(10, 20, 30);
        CPoint screen = c.client.x >= 0 ? c.client : CPoint(-500, -500);
        // The application keeps the picked point in screen coordinates, so a point given in the
        // view is converted first. The other case stays far off the view.
        if (c.client.x >= 0) view->ClientToScreen(&screen);
        app->m_ptLastPick = screen;
        // The picker is cancelled: the last picked colour and point serve.
        VsSetDialogHook([](CDialog& d) { d.EndDialog(IDCANCEL); });
        Command(33157);
        VsSetDialogHook(nullptr);
        ASSERT_EQ(doc->Objects.size(), 1u) << c.what;
        CDrawObject* swatch = doc->Objects[0].get();
        EXPECT_EQ(swatch->Text, CString(u"#SW#RGB( 10, 20, 30 )")) << c.what;
        EXPECT_EQ(swatch->FillColor, RGB(10, 20, 30));
        EXPECT_EQ(view->CurrentObject(), swatch);
        const CRect r = swatch->GetRedrawRect();
        // A point off the view falls back to the middle of the 640 x 480 canvas, which is (320,
        // 240).
        const CPoint centre = c.client.x >= 0 ? view->ClientToCanvas(c.client) : CPoint(320, 240);
        // The outer corner goes half the redraw rectangle up and left of the point.
        const CRect outer = swatch->GetOuterRect();
        // Half of the redraw rectangle is subtracted, not half of the outer one. With a redraw
        // width of 80 and a centre at 320, the outer left would be 280.
        EXPECT_EQ(outer.left, centre.x - r.Width() / 2) << c.what;
        EXPECT_EQ(outer.top, centre.y - r.Height() / 2) << c.what;
    }
}

}  // namespace vistrel_view_text_test
