// CVistrelView: applying a picked style to the current object, the selection
// or the defaults for new objects, and writing style and library items.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "../effects/PresetBytes.h"
#include "animation/UserDiffData.h"
#include "document/ObjectTransfer.h"
#include "library/StyleRecord.h"
#include "common/ScratchFolder.h"

#include <filesystem>
#include <functional>
#include <string>

namespace vistrel_view_style_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Runs style files, paint presets and library items through the view and compares object fields
// before and after. A style is built in memory, written to a scratch folder and handed to
// ApplyStyle by path; it then reaches the selection, the current object or, with neither, the
// defaults for new objects. The writing tests go the other way and read the saved file back into a
// fresh object or a second document. The documents folder is redirected into the scratch folder,
// so cached files can be checked there too.
class ViewStyleTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        CUserDiffData::SetDocumentsFolderOverride(folder.ChildC("Documents"));
    }
    void TearDown() override
    {
        // The override is static and would outlast this test, leaving later ones pointed at its
        // scratch folder.
        CUserDiffData::SetDocumentsFolderOverride(CString());
        ViewFixture::TearDown();
    }
    // A style file whose style object is made by dress.
    template <class Dress>
    CString Style(const std::string& name, Dress dress)
    {
        CDrawObject style;
        style.MakeCircle(RECT{0, 0, 65, 65});
        // dress runs after MakeCircle, so its settings are laid over the finished sample and are
        // what the file holds.
        dress(style);
        const CString path = folder.ChildC(name);
        EXPECT_TRUE(WriteStyleFile(path, style));
        return path;
    }
    ScratchFolder folder;
};

// Each tab takes its own group of fields from the style and leaves the rest of the target alone.
// Two objects are selected in each row, so the change has to reach the whole selection and not
// just one object.
TEST_F(ViewStyleTest, EachTabAppliesItsGroupToTheTargets)
{
    const CString bevel = Style("Bevel.sty", [](CDrawObject& s) {
        s.BevelType = FLAT;
        s.BevelIntensity = 40;
        s.FillColor = 0x808080;
    });
    const CString lights = Style("Lights.sty", [](CDrawObject& s) { s.LightsOn = 0; });
    const CString color = Style("Color.sty", [](CDrawObject& s) { s.FillColor = RGB(1, 2, 3); });
    struct Row {
        const char* what;
        CString path;
        int tab;
        std::function<void(CDrawObject&)> before;
        std::function<void(const CDrawObject&)> check;
    };
    // The first row starts from a subpicture bevel, which the FLAT style must not replace although
    // its intensity of 40 is taken.
    const Row rows[] = {
        {"subpicture bevel kept", bevel, kStyleTabBevel, [](CDrawObject& o) { o.BevelType = BEVEL_SUBPICTURE + 1; },
         [](const CDrawObject& o) {
             EXPECT_EQ(o.BevelType, BEVEL_SUBPICTURE + 1);
             EXPECT_EQ(o.BevelIntensity, 40);
             EXPECT_EQ(o.FillColor, RGB(200, 0, 0)) << "the bevel style's grey stays its own";
         }},
        {"lights off gives intensity 75", lights, kStyleTabLights,
         [](CDrawObject& o) {
             o.BevelType = SMOOTH;
             o.BevelIntensity = 10;
             o.LightsOn = 1;
         },
         [](const CDrawObject& o) {
             EXPECT_EQ(o.LightsOn, 0);
             // The target began at 10 and the style's dress sets no intensity, so the 75 comes
             // from switching the lights off.
             EXPECT_EQ(o.BevelIntensity, 75);
         }},
        {"swatch text rewritten", color, kStyleTabColor,
         [](CDrawObject& o) {
             // A swatch shows its colour as text, so a new fill has to rewrite the numbers in the
             // string or the label would contradict the fill.
             o.Type = OBJ_POLYNOME;
             o.SubType = OBJ_POLYNOME_TEXT;
             o.Text = u"#SW#RGB( 200, 0, 0 )";
         },
         [](const CDrawObject& o) {
             EXPECT_EQ(o.FillColor, RGB(1, 2, 3));
             EXPECT_EQ(o.Text, u"#SW#RGB( 1, 2, 3 )");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CDrawObject* a = Add(Shape(10, 10, 50, 50, RGB(200, 0, 0)));
        CDrawObject* b = Add(Shape(100, 10, 50, 50, RGB(200, 0, 0)));
        r.before(*a);
        r.before(*b);
        view->SelectObjects({a, b});
        view->ApplyStyle(r.path, r.tab, 0);
        r.check(*a);
        r.check(*b);
        // Objects of earlier rows stay in the document, so the selection is emptied before the
        // next pair is added.
        view->ClearSelection();
    }
}

TEST_F(ViewStyleTest, ATruncatedStyleChangesNothing)
{
    const CString whole = Style("Whole.sty", [](CDrawObject& s) {
        s.FillColor = RGB(9, 9, 9);
        s.BevelType = FLAT;
    });
    const std::string bytes = folder.ReadFile("Whole.sty");
    // Dropping the last eight bytes leaves the start of the file readable. The view must therefore
    // finish reading before it changes a target, since applying fields as they arrive could leave
    // a half-styled object.
    folder.WriteFile("Cut.sty", bytes.substr(0, bytes.size() - 8));
    CDrawObject* target = Add(Shape(10, 10, 50, 50, RGB(200, 0, 0)));
    view->SetCurrentObject(target);
    for (int tab : {kStyleTabColor, kStyleTabBevel, kStyleTabStyle}) {
        view->ApplyStyle(folder.ChildC("Cut.sty"), tab, 0);
        EXPECT_EQ(target->FillColor, RGB(200, 0, 0)) << tab;
        EXPECT_EQ(target->BevelType, NOBEVEL) << tab;
    }
    // With no target the same file takes the path to the defaults, which must be left untouched as
    // well. A COLORREF keeps red in its low byte, so 0x0000FF is the red that was there before.
    view->SetCurrentObject(nullptr);
    view->ApplyStyle(folder.ChildC("Cut.sty"), kStyleTabColor, 0);
    EXPECT_EQ(ViewTestAccess(*view).NewShapeColor(), COLORREF(0x0000FF));
    EXPECT_EQ(ViewTestAccess(*view).ObjectStyleDefaults(), nullptr);
    (void)whole;
}

// The style object decides which defaults it fills: the one built by MakeStyleSample goes to the
// text defaults, the plain circle to the object defaults. The status pane names the file without
// its extension.
TEST_F(ViewStyleTest, NothingSelectedMakesTheStyleTheDefault)
{
    const CString text = Style("TextStyle.sty", [](CDrawObject& s) {
        s.MakeStyleSample();
        s.FillColor = RGB(0, 0, 90);
        s.Grain = 5;
    });
    const CString shape = Style("ShapeStyle.sty", [](CDrawObject& s) {
        s.FillColor = RGB(0, 90, 0);
        s.BevelType = FLAT;
    });
    view->ApplyStyle(text, kStyleTabStyle, 3);
    EXPECT_EQ(panes.panes[0], u"Text Default: TextStyle");
    EXPECT_EQ(ViewTestAccess(*view).NewTextColor(), RGB(0, 0, 90));
    ASSERT_NE(ViewTestAccess(*view).TextStyleDefaults(), nullptr);
    EXPECT_EQ(ViewTestAccess(*view).ObjectStyleDefaults(), nullptr);

    // Although the bevel tab is given, the new rectangle below gets the style's fill as well as
    // its bevel. As a default the style counts as a whole, unlike on a selected object, where the
    // bevel tab leaves the fill alone.
    view->ApplyStyle(shape, kStyleTabBevel, 0);
    EXPECT_EQ(panes.panes[0], u"Object Default: ShapeStyle");
    view->InsertRectangle(CRect(0, 0, 40, 40));
    const CDrawObject* made = doc->Objects.back().get();
    EXPECT_EQ(made->FillColor, RGB(0, 90, 0));
    EXPECT_EQ(made->BevelType, FLAT);
}

// No object is selected here, yet the preset reaches objects already in the document. The one that
// starts with fill 2 and pen 3 keeps its paper mode 9 and strength 0.2, while the untouched one
// ends with 1, 3 and 0.5.
TEST_F(ViewStyleTest, APaintPresetKeepsTheHalvesObjectsHoldAsTheirOwn)
{
    CDrawObject* own = Add(Shape(10, 10, 50, 50, 0));
    CDrawObject* free = Add(Shape(100, 10, 50, 50, 0));
    own->NPR_Fill_on = 2;
    own->NPR_Pen_on = 3;
    own->NPRPaperMode = 9;
    own->NPRPenStrength = 0.2f;
    folder.WriteFile("Ink.prs", presettest::OnRecord(0).Int(-1).bytes);
    view->ApplyStyle(folder.ChildC("Ink.prs"), kStyleTabPaint, 4);
    // Texture names the machine lacks are dropped by the render; the numbers stay.
    EXPECT_EQ(own->NPRPaperMode, 9);
    EXPECT_EQ(own->NPRPenStrength, 0.2f);
    EXPECT_EQ(own->NPR_Fill_on, 2);
    EXPECT_EQ(free->NPR_Fill_on, 1);
    EXPECT_EQ(free->NPRPaperMode, 3);
    EXPECT_EQ(free->NPRPenStrength, 0.5f);
    // The last argument of ApplyStyle ends up in the document's default paint style.
    EXPECT_EQ(doc->DefaultPaintStyle.DefaultStyleLead, 4);
}

TEST_F(ViewStyleTest, LibraryItemsHoldTheSelectionInStackingOrder)
{
    CDrawObject* low = Add(Shape(10, 10, 50, 50, RGB(1, 0, 0)));
    CDrawObject* high = Add(Shape(100, 10, 50, 50, RGB(2, 0, 0)));
    // The objects are selected top one first, so the order read back can only match if the writer
    // sorts by the document's stacking and not by the selection.
    view->SelectObjects({high, low});
    const CString path = folder.ChildC("UserObject0001.obj");
    ASSERT_TRUE(view->WriteLibraryItem(path));
    EXPECT_TRUE(std::filesystem::exists(folder.Child("UserObject0001.tmb")));

    CVistrelDoc other;
    const auto read = ReadTransferFile(other, path, TransferReader::LibraryFile);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->FillColor, RGB(1, 0, 0));
    EXPECT_EQ(read[1]->FillColor, RGB(2, 0, 0));
}

// Writing the item must work on something other than the drawing's own object: the file holds a
// bare file name and a position at the origin, while the original keeps its full path and its
// place.
TEST_F(ViewStyleTest, ACurrentObjectIsStoredAtTheOriginWithItsFrameFileCached)
{
    folder.WriteFile("clips/walk.fbf", "frames");
    CDrawObject* object = Add(Shape(200, 150, 40, 30, RGB(5, 0, 0)));
    object->FBFID = 7;
    object->sTextureName = folder.ChildC("clips/walk.fbf");
    view->SetCurrentObject(object);
    EXPECT_TRUE(view->LibraryItemPlaysFrameFile());
    const CString path = folder.ChildC("UserObject0002.obj");
    ASSERT_TRUE(view->WriteLibraryItem(path));
    EXPECT_EQ(object->sTextureName, folder.ChildC("clips/walk.fbf")) << "the drawing keeps its own path";
    // The frame file has to be copied to the cache, because the stored item names just walk.fbf
    // and no folder.
    EXPECT_TRUE(std::filesystem::exists(folder.Child("Documents/Vistrel5/FBFcache/walk.fbf")));

    CVistrelDoc other;
    const auto read = ReadTransferFile(other, path, TransferReader::LibraryFile);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->sTextureName, u"walk.fbf");
    EXPECT_EQ(read[0]->GetOuterRect().TopLeft(), CPoint(0, 0));
    // The outer rectangle starts Border units left of the box, so an object placed at 200 still
    // begins at 200 - Border.
    EXPECT_EQ(object->GetOuterRect().left, 200 - object->Box.Border);
}

TEST_F(ViewStyleTest, AStyleItemIsTheTabsSampleWithItsThumbnail)
{
    CDrawObject* red = Add(Shape(10, 10, 50, 50, RGB(255, 0, 0)));
    red->BevelType = SMOOTH;
    view->SetCurrentObject(red);
    const CString path = folder.ChildC("UserStyle0001.sty");
    ASSERT_TRUE(view->WriteStyleItem(path, kStyleTabBevel));
    EXPECT_TRUE(std::filesystem::exists(folder.Child("UserStyle0001.tmb")));
    CDrawObject back;
    ASSERT_TRUE(ReadStyleFile(path, back));
    // The bevel tab saves a grey sample, so the object's red is not stored, but the bevel type is
    // taken from the object.
    EXPECT_EQ(back.FillColor, COLORREF(0x808080));
    EXPECT_EQ(back.BevelType, SMOOTH);
    view->SetCurrentObject(nullptr);
    // Without a current object there is nothing to take the style from, and the call reports
    // failure.
    EXPECT_FALSE(view->WriteStyleItem(folder.ChildC("UserStyle0002.sty"), kStyleTabBevel));
}

}  // namespace vistrel_view_style_test
