// CVistrelView: objects from strokes, glyphs, frame files, pasted pictures,
// the library's cursor arrows and the vector imports of metafiles and SVG.

#include "PlacementDoubles.h"
#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "animation/FrameFileFixtures.h"
#include "app/VistrelApp.h"
#include "common/ScratchFolder.h"
#include "document/ObjectTransfer.h"
#include "exchange/ImportFixtures.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/FileDialog.h"
#include "raster/ISImageEx.h"
#include "tests/app/ApplicationServices.h"

#include <filesystem>
#include <fstream>

namespace vistrel_view_import_test {

using namespace importtest;

using viewtest::ViewFixture;

class ImportIntoViewTest : public ViewFixture {
protected:
    // The items are allocated here and stay the test's to delete. They are appended at the tail,
    // so the list keeps the order in which the points were drawn.
    void Stroke(std::initializer_list<CPoint> points)
    {
        for (const CPoint& p : points) view->Drag().strokePoints.AddTail(new CBezierItem(p.x, p.y));
    }
    CString Written(const char* name, const std::string& bytes)
    {
        folder.WriteFile(name, bytes);
        return folder.ChildC(name);
    }
    viewtest::FakePlacementServices services;
    ScratchFolder folder;
};

// ---- free paths ----------------------------------------------------------------------

TEST_F(ImportIntoViewTest, AFreePathFollowsTheToolAndTakesTheShapeDefaults)
{
    // The tool mode picks the kind of path: mode 0 gives a Bezier path, closed or open as the
    // argument says, and mode 41 gives a polynome.
    struct Case {
        int toolMode;
        BOOL closed;
        int type;
        bool open;
    } cases[] = {
        {0, FALSE, OBJ_BEZIER, true},
        {0, TRUE, OBJ_BEZIER, false},
        {41, FALSE, OBJ_POLYNOME, true},
    };
    for (const Case& c : cases) {
        // Mode times ten plus the closed flag gives 0, 1 and 410, a different number for each
        // case.
        SCOPED_TRACE(c.toolMode * 10 + c.closed);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        ViewTestAccess(*view).SetToolMode(c.toolMode);
        Stroke({CPoint(10, 10), CPoint(60, 15), CPoint(120, 70), CPoint(90, 140), CPoint(30, 110)});
        view->InsertFreePath(c.closed);
        // Points left in the list would be joined to the next case's stroke, and the last check
        // needs the list empty. The list holds untyped pointers, so each item is cast back before
        // it is deleted.
        while (!view->Drag().strokePoints.IsEmpty())
            delete static_cast<CBezierItem*>(view->Drag().strokePoints.RemoveHead());
        ASSERT_EQ(doc->Objects.size(), 1u);
        CDrawObject* path = doc->Objects[0].get();
        EXPECT_EQ(path->Type, c.type);
        EXPECT_EQ(path->OpenLineSize, 6);
        EXPECT_EQ(path->FillColor, COLORREF(0x0000FF));
        EXPECT_EQ(view->CurrentObject(), path);
        // The two kinds store this the opposite way round: a Bezier path has a flag for being
        // closed, a polynome one for being open.
        const bool open = c.type == OBJ_BEZIER ? path->Bezier.Closed == 0 : path->Polynome.open != 0;
        EXPECT_EQ(open, c.open);
    }
    doc->Objects.clear();
    doc->UpdateAllViews(nullptr);
    view->InsertFreePath(FALSE);
    EXPECT_TRUE(doc->Objects.empty()) << "an empty stroke makes nothing";
}

// ---- glyphs --------------------------------------------------------------------------

TEST_F(ImportIntoViewTest, AGlyphBecomesANodePathCentredOnTheCanvasAndStaysUncommitted)
{
    // Starting from all zeros leaves a terminator behind the copied name, which takes 16 of the 32
    // characters in the array.
    LOGFONT font{};
    const std::u16string face = u"Liberation Serif";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    const size_t snapshots = doc->UndoList.size();
    view->InsertGlyph(font, u"Q");
    ASSERT_EQ(doc->Objects.size(), 1u);
    CDrawObject* glyph = doc->Objects[0].get();
    EXPECT_EQ(glyph->ObjectName, CString(u"Glyph"));
    EXPECT_EQ(glyph->Type, OBJ_POLYNOME);
    // The glyph has become plain nodes that can be edited as a path; it no longer counts as text.
    EXPECT_FALSE(glyph->IsPolynomeText());
    EXPECT_EQ(glyph->FillColor, COLORREF(0));
    EXPECT_EQ(glyph->TextSize, 160.0);
    // Centred as text; the outline's refit afterwards moves its edges a little.
    const CPoint centre = glyph->GetOuterRect().CenterPoint();
    // The point (320, 240) is the middle of a 640 x 480 canvas.
    EXPECT_NEAR(centre.x, 320, 12);
    EXPECT_NEAR(centre.y, 240, 12);
    EXPECT_GT(glyph->GetOuterRect().Height(), 60) << "drawn at size 160";
    // The character map stays open for more glyphs.
    EXPECT_EQ(view->CurrentObject(), nullptr);
    // No snapshot is taken by the insertion itself.
    EXPECT_EQ(doc->UndoList.size(), snapshots);

    view->InsertGlyph(font, CString());
    EXPECT_EQ(doc->Objects.size(), 1u) << "no glyph chosen, nothing made";
}

// ---- frame files ---------------------------------------------------------------------

TEST_F(ImportIntoViewTest, AFrameFileFillsTheCanvasAndInAnimationModeSpansItsFramesOnTheTimeline)
{
    // The object is named after the file without its extension; the space in the name has to
    // survive.
    const CString path = folder.ChildC("Walk Cycle.fbf");
    ASSERT_TRUE(fixtures::WriteJpegFrames(path, 12));
    struct Case {
        int animation;
        size_t keyframes;
    } cases[] = {{0, 0}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        doc->Objects.clear();
        // Tracks live in the timeline, not in the objects, so it is emptied as well; a track left
        // from an earlier pass would falsify the last frame.
        doc->Timeline.RemoveAll();
        doc->UpdateAllViews(nullptr);
        doc->AnimationMode = c.animation;
        const size_t snapshots = doc->UndoList.size();
        view->InsertFbfObject(path, 0);
        ASSERT_EQ(doc->Objects.size(), 1u);
        CDrawObject* clip = doc->Objects[0].get();
        EXPECT_EQ(clip->ObjectName, CString(u"Walk Cycle"));
        EXPECT_NE(clip->FBFID, 0);
        EXPECT_EQ(view->CurrentObject(), clip);
        EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
        // Outside animation mode the object has no track, so looking up its id must give null.
        const CAnimTrack* track = doc->Timeline.GetTrack(clip->TimelineTrackId);
        if (c.keyframes == 0) {
            EXPECT_EQ(track, nullptr);
            continue;
        }
        ASSERT_NE(track, nullptr);
        // Twelve frames: the clip's keyframes at 0 and 11.
        EXPECT_EQ(track->GetLastFrame(), 11);
        // The document's timeline ends at the clip's last frame: twelve frames counted from 0 end
        // at 11.
        EXPECT_EQ(doc->Timeline.GetLastFrame(), 11);
    }
    doc->AnimationMode = 0;
    doc->Objects.clear();
    doc->UpdateAllViews(nullptr);
    // The file exists under the right extension, so only its content can be the reason that no
    // object appears.
    view->InsertFbfObject(Written("not-frames.fbf", "plain text"), 0);
    EXPECT_TRUE(doc->Objects.empty()) << "a file the frame cache cannot read leaves nothing";
}

// ---- pictures from the clipboard -----------------------------------------------------

TEST_F(ImportIntoViewTest, APastedPictureKeepsItsAlphaAndOneWithoutAlphaIsOpaque)
{
    // The alpha of 0 in the 24-bit row has nowhere to be stored in the file; the pasted picture
    // must come out opaque at 255, not transparent.
    struct Case {
        UINT bits;
        BYTE alpha;
        BYTE expected;
    } cases[] = {{32, 90, 90}, {24, 0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        CISImageEx picture;
        fixtures::SolidPicture(picture, 7, 5, c.bits, 200, 100, 50, c.alpha);
        const CString path = folder.ChildC("clipboard.png");
        // The file type has to match the depth, or the alpha would be lost on saving, before the
        // paste is even tried.
        ASSERT_EQ(picture.SaveFile(path, c.bits == 32 ? IS_TYPE_PNG_RGBA : IS_TYPE_PNG), 0u);
        view->InsertClipboardImageFile(path);
        ASSERT_EQ(doc->Objects.size(), 1u);
        CDrawObject* pasted = doc->Objects[0].get();
        EXPECT_TRUE(pasted->IsBitmap());
        // The picture lands in the top left corner at one canvas unit per pixel.
        EXPECT_EQ(pasted->GetOuterRect(), CRect(0, 0, 7, 5));
        const BYTE* bgra = pasted->Bitmap.GetBits();
        ASSERT_NE(bgra, nullptr);
        // The colour was given as red 200, green 100, blue 50, and the object stores it in the
        // order blue, green, red, alpha.
        EXPECT_EQ(bgra[0], 50);
        EXPECT_EQ(bgra[1], 100);
        EXPECT_EQ(bgra[2], 200);
        EXPECT_EQ(bgra[3], c.expected);
        EXPECT_EQ(view->CurrentObject(), pasted);
    }
    doc->Objects.clear();
    doc->UpdateAllViews(nullptr);
    view->InsertClipboardImageFile(Written("broken.png", "\x89PNG but not really"));
    EXPECT_TRUE(doc->Objects.empty());
}

// Every pixel of a picture lands where the file has it, the store keeping the
// bottom row first as B, G, R, A.
TEST_F(ImportIntoViewTest, APastedPictureKeepsEveryPixelInPlace)
{
    // Both sizes are small enough for one byte to tell the columns apart by x and the rows by 2y,
    // at most 178. A 24-bit row takes 450 bytes, not a multiple of four, so a mistaken row padding
    // would shift the picture and show up.
    const UINT w = 150, h = 90;
    for (UINT bits : {32u, 24u}) {
        SCOPED_TRACE(bits);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        CISImageEx picture;
        ASSERT_EQ(picture.Create(w, h, bits), 0u);
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x) {
                // The source picture has its top row first and no padding between rows; its
                // channels run red, green, blue and, at 32 bits, alpha.
                BYTE* p = picture.GetBits() + (size_t(y) * w + x) * (bits / 8);
                p[0] = BYTE(x);
                p[1] = BYTE(y * 2);
                p[2] = BYTE(x * y);
                // The sum can pass 255 and wraps round; the comparison reads the same stored byte,
                // so that does no harm.
                if (bits == 32) p[3] = BYTE(x + y * 3);
            }
        const CString path = folder.ChildC("clipboard.png");
        ASSERT_EQ(picture.SaveFile(path, bits == 32 ? IS_TYPE_PNG_RGBA : IS_TYPE_PNG), 0u);
        view->InsertClipboardImageFile(path);
        ASSERT_EQ(doc->Objects.size(), 1u);
        const CDIBSection& bitmap = doc->Objects[0]->Bitmap;
        ASSERT_EQ(bitmap.GetWidth(), int(w));
        ASSERT_EQ(bitmap.GetHeight(), int(h));
        // Mismatches are counted and checked once, so a shifted picture gives one failure instead
        // of up to 13,500.
        size_t wrong = 0;
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x) {
                const BYTE* s = picture.GetBits() + (size_t(y) * w + x) * (bits / 8);
                // Rows are mirrored: row 0 of the source is looked for in row 89 of the object,
                // and row 89 in row 0.
                const BYTE* d = bitmap.GetBits() + (size_t(h - 1 - y) * w + x) * 4;
                // Red and blue change places between the two layouts, and a picture without alpha
                // must have 255 in the fourth byte.
                wrong += d[0] != s[2] || d[1] != s[1] || d[2] != s[0] || d[3] != (bits == 32 ? s[3] : 255);
            }
        EXPECT_EQ(wrong, 0u);
    }
    doc->Objects.clear();
    doc->UpdateAllViews(nullptr);
}

// ---- the library's cursor arrows -----------------------------------------------------

TEST_F(ImportIntoViewTest, TheCursorArrowIsTheLibrarysObjectFileCentredBelowAndRightOfTheClick)
{
    // The factory's arrows lie beside the program; each is one record the
    // object-file reader takes.
    const CString factory = VsJoinPath(VsJoinPath(VsProgramFolder(), u"Objects"), u"arrow.sww");
    view->InsertLibraryArrow(CPoint(100, 50));
    ASSERT_EQ(services.objectFiles.size(), 1u) << "the factory arrow is placed";
    EXPECT_EQ(services.objectFiles[0], factory);
    EXPECT_EQ(services.objectPoints[0], CPoint(107, 60));
    for (const char16_t* name : {u"arrow.sww", u"arrow2.sww"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        const size_t before = doc->Objects.size();
        // The flag starts as true, so the check also fails if the reader never sets it.
        bool damaged = true;
        const auto read = ReadTransferFile(*doc, VsJoinPath(VsJoinPath(VsProgramFolder(), u"Objects"), name),
                                           TransferReader::ObjectFile, &damaged);
        EXPECT_FALSE(damaged);
        EXPECT_GE(read.size(), 1u);
        // The reader adds the objects to the document itself and returns them as well, so both
        // counts have to agree.
        EXPECT_EQ(doc->Objects.size(), before + read.size());
    }

    // The user's own arrow in the library wins over the factory's.
    const CString user = TestVistrelApp()->GetLibraryFilePath(3, u"arrow.sww", false);
    // The folder of the user's library may not exist yet, and writing the file would then fail.
    std::filesystem::create_directories(std::filesystem::path(user.ToUtf8()).parent_path());
    // A few letters are enough, since the test only checks which path is chosen, and the service
    // records it.
    std::ofstream(user.ToUtf8()) << "record";
    view->InsertLibraryArrow(CPoint(100, 50));
    ASSERT_EQ(services.objectFiles.size(), 2u);
    EXPECT_EQ(services.objectFiles[1], user);
    // Left in place, the user's arrow would win in a later run on the same library folder and
    // break the first expectation above.
    std::filesystem::remove(user.ToUtf8());
}

// ---- metafiles and SVG ---------------------------------------------------------------

TEST_F(ImportIntoViewTest, AMetafileIsImportedAsOnePackageAGroupOrLooseObjects)
{
    WmfFixture wmf;
    DrawSample(wmf);
    const CString path = CString::FromUtf8(wmf.Path());
    // The sample drawing reads as four objects. Mode 1 packs them into a single object, mode 2
    // adds all four as one selected group, and mode 3 adds them loose with nothing selected.
    struct Case {
        int mode;
        size_t objects, groups;
        size_t selected;
    } cases[] = {
        {1, 1, 0, 0},
        {2, 4, 1, 4},
        {3, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        doc->Objects.clear();
        doc->Groups.clear();
        doc->UpdateAllViews(nullptr);
        view->ImportMetafile(path, c.mode, 10, 0);
        EXPECT_EQ(doc->Objects.size(), c.objects);
        EXPECT_EQ(doc->Groups.size(), c.groups);
        EXPECT_EQ(view->SelectedObjects().size(), c.selected);
        EXPECT_EQ(view->SelectedGroup() != nullptr, c.groups == 1);
        // The message counts the objects read from the file, so it says 4 even when they end up as
        // a single package.
        EXPECT_EQ(panes.panes[0], CString(u"Total number of objects read: 4"));
        EXPECT_EQ(ViewTestAccess(*view).BackBufferDue(), 1);
    }
    // A width below 30 took the canvas's: the drawing spans it.
    int right = 0;
    // The document still holds the loose objects of the last case, so their right edges show how
    // wide the drawing became.
    for (const auto& object : doc->Objects) right = std::max(right, int(object->GetOuterRect().right));
    EXPECT_GT(right, 400);

    // Chosen in the dialog that follows the loader's picture.
    doc->Objects.clear();
    doc->Groups.clear();
    doc->UpdateAllViews(nullptr);
    // The loader is made to return the metafile's path and the dialog to be confirmed with choice
    // 2, so the result must equal that of mode 2: four objects in one group.
    services.loadedName = path;
    services.metafileConfirmed = true;
    services.metafileAnswer.choice = 2;
    view->InsertImageFile(CPoint(0, 0), CString(), TRUE);
    EXPECT_EQ(doc->Objects.size(), 4u);
    EXPECT_EQ(doc->Groups.size(), 1u);
}

TEST_F(ImportIntoViewTest, SvgPathsAreSelectedAsOneGroupAndABadFileAddsNothing)
{
    const CString path = Written("shapes.svg",
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                                 "<rect x=\"10\" y=\"10\" width=\"50\" height=\"30\" fill=\"#ff0000\"/>"
                                 "<circle cx=\"120\" cy=\"50\" r=\"30\" fill=\"#0000ff\"/>"
                                 "<rect x=\"150\" y=\"60\" width=\"20\" height=\"20\" fill=\"#00ff00\"/></svg>");
    // An object that is already there and current shows that the import groups and selects only
    // its own: four objects in all, three selected, and the old one no longer current.
    Add(doctest::Shape(300, 300, 20, 20, 0));
    view->SetCurrentObject(doc->Objects[0].get());
    view->ImportSvgPaths(path);
    ASSERT_EQ(doc->Objects.size(), 4u);
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(view->SelectedObjects().size(), 3u);
    ASSERT_EQ(doc->Groups.size(), 1u);
    EXPECT_EQ(view->SelectedGroup(), doc->Groups[0].get());
    EXPECT_EQ(panes.panes[0], CString(u"You Created Group of 3 objects"));

    // The list is emptied first, because the comparison below expects exactly one message.
    doctest::Messages().clear();
    view->ImportSvgPaths(Written("bad.svg", "not svg at all"));
    EXPECT_EQ(doc->Objects.size(), 4u);
    EXPECT_EQ(doctest::Messages(), std::vector<CString>{CString(u"Error reading svg")});
}

TEST_F(ImportIntoViewTest, LoadwmfReadsAMetafileOrAnSvgFileAsOneUndoStep)
{
    WmfFixture wmf;
    DrawSample(wmf);
    const CString svg = Written("one.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                           "<rect x=\"10\" y=\"10\" width=\"50\" height=\"30\"/></svg>");
    // Each row gives the path the dialog returns, whether objects are expected, and how many
    // messages appear. Cancelling is silent, while a file that cannot be read is reported once.
    struct Case {
        CString path;  // empty: Cancel
        bool objects;
        size_t messages;
    };
    const Case cases[] = {
        {CString(), false, 0},
        {CString::FromUtf8(wmf.Path()), true, 0},
        {svg, true, 0},
        {Written("text.wmf", "no metafile here"), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.ToUtf8());
        doc->Objects.clear();
        doc->Groups.clear();
        doc->UpdateAllViews(nullptr);
        view->SaveUndo();
        // The count is taken after the explicit snapshot, so a difference can only come from the
        // command.
        const size_t snapshots = doc->UndoList.size();
        doctest::Messages().clear();
        VsFileDialogRequest asked{};
        // The hook runs while the command is being handled. It keeps the request for the title
        // check and returns false to act as Cancel.
        VsSetFileDialogHook([&](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            asked = request;
            if (c.path.IsEmpty())
                return false;
            answer.paths = {c.path};
            return true;
        });
        frame->SendMessage(WM_COMMAND, 32961, 0);
        // The hook refers to variables of this pass of the loop, so it is removed before they go
        // out of scope.
        VsSetFileDialogHook(nullptr);
        EXPECT_EQ(asked.title, CString(u"Load svg"));
        EXPECT_EQ(!doc->Objects.empty(), c.objects);
        // Only a load that brings in objects adds a snapshot, and just one; cancelling or failing
        // leaves the undo list alone.
        EXPECT_EQ(doc->UndoList.size(), snapshots + (c.objects ? 1 : 0));
        EXPECT_EQ(doctest::Messages().size(), c.messages);
    }
}

}  // namespace vistrel_view_import_test
