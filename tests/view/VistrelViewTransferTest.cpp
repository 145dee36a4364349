// CVistrelView: objects entering the canvas as a transfer record: where a
// duplicate, a drop, a far-away paste and the object files land, what
// becomes current, selected or grouped, the links of clones, the snapshot,
// and the selection written as a PNG file.

#include "ViewFixture.h"

#include "controls/CommandIds.h"
#include "document/ObjectLinks.h"
#include "document/ObjectTransfer.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace vistrel_view_transfer_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Sends objects through the view's transfer paths (duplicate, drop, paste, object files) and
// checks where the copies land and what state they arrive in. Copies are appended to the
// document's list, so the tests find them behind the originals by index or at the back. Positions
// are compared as outer top-left corners, and the expected values come from rectangles measured
// before the transfer. The undo list's length, read before and after, shows how many snapshots an
// operation took.
class TransferTest : public ViewFixture {
protected:
    size_t Snapshots() const { return doc->UndoList.size(); }
    std::vector<CDrawObject*> Drawing() const
    {
        std::vector<CDrawObject*> all;
        for (const auto& object : doc->Objects)
            all.push_back(object.get());
        return all;
    }
    // An object file holding the objects' record.
    CString WriteObjectFile(const char* name, const std::vector<CDrawObject*>& objects)
    {
        // The name is joined directly to the folder, as TempDir ends with a separator. Creating
        // the file empties one left by an earlier run.
        const CString path = CString(std::string(testing::TempDir()) + name);
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        WriteTransferRecord(ar, objects);
        // The archive buffers its output and writes the rest when closed, so it has to be closed
        // before the file below it.
        ar.Close();
        file.Close();
        return path;
    }
};

TEST_F(TransferTest, DuplicateOffsetsTheCopyByAQuarterOfItsRedrawRectangle)
{
    struct Case {
        const char* name;
        int dropType;
    };
    for (const Case& c : {Case{"plain", NO_EFFECT}, Case{"with a drop shadow", EFF_NORMALDROP}}) {
        SCOPED_TRACE(c.name);
        // The previous case's objects are destroyed here, so the views are told at once, before
        // new ones are added.
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* source = Add(Shape(100, 100, 100, 40, RGB(255, 0, 0)));
        source->DropType = c.dropType;
        source->DropOffset = 8;
        // Measured after the drop settings are in place, since the offset is taken from the
        // rectangle that belongs to them.
        const CRect redraw = source->GetRedrawRect();
        view->SetCurrentObject(source);
        const size_t before = Snapshots();
        // Through the frame's routing, as the menu sends it.
        frame->SendMessage(WM_COMMAND, ID_EDIT_DUPLICATE, 0);
        ASSERT_EQ(doc->Objects.size(), 2u);
        CDrawObject* copy = doc->Objects.back().get();
        EXPECT_EQ(view->CurrentObject(), copy);
        // The division drops the remainder: a redraw rectangle 107 wide would move the copy by 26,
        // to x = 126.
        EXPECT_EQ(copy->GetOuterRect().TopLeft(), CPoint(100 + redraw.Width() / 4, 100 + redraw.Height() / 4));
        // A little more than 25 x 10: the redraw rectangle holds the edge's room.
        EXPECT_GE(redraw.Width() / 4, 25);
        EXPECT_GE(redraw.Height() / 4, 10);
        EXPECT_EQ(Snapshots(), before + 1);
        EXPECT_EQ(source->GetOuterRect().TopLeft(), CPoint(100, 100));
    }
}

TEST_F(TransferTest, DuplicatingASelectionKeepsTheDrawingOrderAndMovesItAsOneBlock)
{
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(200, 150, 50, 40, RGB(0, 255, 0)));
    CDrawObject* c = Add(Shape(300, 100, 50, 40, RGB(0, 0, 255)));
    // Selected top to bottom, against the drawing order.
    view->SelectObjects({c, a, b});
    // The test saves the state with three objects itself, so that the Undo at the end has it to
    // return to.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    // Read before the duplication, which moves the selection to the copies.
    const CRect frame = view->GetSelectionRect(false);
    view->DuplicateSelection();
    ASSERT_EQ(doc->Objects.size(), 6u);
    // One offset, a quarter of the whole frame, serves the three copies. The shapes alone span 250
    // by 90, so it is at least 62 by 22, where a single 50 by 40 shape would give only 12 by 10.
    const CSize offset(frame.Width() / 4, frame.Height() / 4);
    // Listed in drawing order. The copies sit at indexes 3 to 5, and the fill colour tells which
    // source each came from; copying in selection order would put the blue one first.
    const CDrawObject* sources[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const CDrawObject* copy = doc->Objects[3 + i].get();
        EXPECT_EQ(copy->FillColor, sources[i]->FillColor) << "copy " << i;
        EXPECT_EQ(copy->GetOuterRect().TopLeft(), sources[i]->GetOuterRect().TopLeft() + offset);
    }
    // With several objects selected, none of them is the current one.
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(view->GetSelectedCount(), 3);
    EXPECT_EQ(panes.panes[0], CString(u" 3 objects selected"));
    // One step back removes the copies.
    doc->Undo();
    EXPECT_EQ(doc->Objects.size(), 3u);
}

TEST_F(TransferTest, TwoDroppedObjectsLandWithTheFirstCentredAndKeepTheirDistance)
{
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(300, 180, 30, 20, RGB(0, 255, 0)));
    // Track, lock and clone number get values other than zero so that their clearing in the copies
    // can be seen.
    a->TimelineTrackId = 4;
    b->Lock = 1;
    CloneOfNumber(*b) = 9;
    // The block belongs to the test, which frees it once the drop has read it.
    HGLOBAL block = MakeTransferBlock({a, b});
    ASSERT_NE(block, nullptr);
    const CPoint canvasPoint(400, 300);
    // The drop takes a device point while the expectation is in canvas units. The conversion there
    // and back can round, hence the tolerance of 1 below.
    view->DropObjects(block, view->CanvasToDevicePoint(canvasPoint));
    GlobalFree(block);
    ASSERT_EQ(doc->Objects.size(), 4u);
    CDrawObject* first = doc->Objects[2].get();
    CDrawObject* second = doc->Objects[3].get();
    // Half of the first object's 50 by 40 size leads from its corner to its centre.
    const CPoint centre = first->GetOuterRect().TopLeft() + CSize(25, 20);
    EXPECT_LE(std::abs(centre.x - canvasPoint.x), 1);
    EXPECT_LE(std::abs(centre.y - canvasPoint.y), 1);
    // The distance between the sources: 300 - 100 across and 180 - 100 down. Only the first object
    // is centred; the second follows it.
    EXPECT_EQ(second->GetOuterRect().TopLeft() - first->GetOuterRect().TopLeft(), CSize(200, 80));
    // A dropped copy belongs to no track, group or clone until the user adds it.
    for (const CDrawObject* copy : {first, second}) {
        EXPECT_EQ(copy->TimelineTrackId, 0);
        EXPECT_EQ(copy->Lock, 0);
        EXPECT_EQ(CloneOfNumber(*copy), 0);
    }
    EXPECT_EQ(view->GetSelectedCount(), 2);
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(TransferTest, ObjectsFromFarOutsideTheCanvasArePastedAtItsOrigin)
{
    struct Case {
        const char* name;
        std::vector<CPoint> places;
        CPoint landsAt;  // the object's outer top-left, or the selection frame's
    };
    const Case cases[] = {
        {"one object beyond the width", {CPoint(2000, 10)}, CPoint(0, 0)},
        {"one object on the canvas stays", {CPoint(600, 400)}, CPoint(600, 400)},
        // The union of the two, grown by 4, goes to the origin.
        {"two objects beyond the height", {CPoint(50, 900), CPoint(150, 950)}, CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        std::vector<CDrawObject*> sources;
        for (CPoint p : c.places)
            sources.push_back(Add(Shape(p.x, p.y, 50, 40, RGB(255, 0, 0))));
        HGLOBAL block = MakeTransferBlock(sources);
        // The result points to objects and not into the block, so the block can be freed before
        // the transfer is finished.
        const auto read = ReadTransferBlock(*doc, block, TransferReader::Paste);
        GlobalFree(block);
        view->FinishTransfer(read, static_cast<int>(TransferReader::Paste), CPoint(0, 0));
        // Guards the indexing of one or two entries below.
        ASSERT_EQ(read.size(), c.places.size());
        // A single object is placed by its own outer corner, several by their common frame, so the
        // two cases need different measurements.
        if (read.size() == 1) {
            EXPECT_EQ(read[0]->GetOuterRect().TopLeft(), c.landsAt);
        } else {
            // The selection's frame (grown by 4) goes to the origin, the objects keep their distance.
            EXPECT_EQ(view->GetSelectionRect(false).TopLeft(), c.landsAt);
            // The stored places differ by 150 - 50 and 950 - 900, and the move to the origin must
            // keep that.
            EXPECT_EQ(read[1]->GetOuterRect().TopLeft() - read[0]->GetOuterRect().TopLeft(), CSize(100, 50));
        }
    }
}

TEST_F(TransferTest, ADuplicatedCloneStaysLinkedOnlyBesideItsSource)
{
    CDrawObject* source = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* clone = Add(Shape(200, 100, 50, 40, RGB(255, 0, 0)));
    // The link is a matching number: the source carries 5 as its own number, and the clone names 5
    // as the one it was made from.
    CloneNumber(*source) = 5;
    CloneOfNumber(*clone) = 5;
    view->SetCurrentObject(clone);
    view->DuplicateSelection();
    // The copy becomes a second clone of the same source. It does not become a source itself, so
    // its own number is 0.
    EXPECT_EQ(CloneOfNumber(*doc->Objects.back()), 5);
    EXPECT_EQ(CloneNumber(*doc->Objects.back()), 0);

    // The first copy still names 5, but no object carries 5 as its own number any more. A fellow
    // clone does not keep the link alive, so the next copy must come out unlinked.
    doc->RemoveObject(source);
    // Set again because a duplication makes the copy current.
    view->SetCurrentObject(clone);
    view->DuplicateSelection();
    EXPECT_EQ(CloneOfNumber(*doc->Objects.back()), 0);
}

TEST_F(TransferTest, ObjectFilesLandCentredOrWhereStoredAndSeveralBecomeAGroup)
{
    CDrawObject* a = Add(Shape(0, 0, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(60, 0, 50, 40, RGB(0, 255, 0)));
    const CString one = WriteObjectFile("one.vobj", {a});
    const CString two = WriteObjectFile("two.vobj", {a, b});
    // Destroys a and b, so from here on the files are the only source of the two shapes.
    doc->Objects.clear();
    doc->UpdateAllViews(nullptr, 0, nullptr);

    view->InsertObjectFile(one, CPoint(300, 200), FALSE);
    ASSERT_EQ(doc->Objects.size(), 1u);
    // The point given is the centre of the 50 by 40 shape: 300 - 25 = 275 and 200 - 20 = 180.
    EXPECT_EQ(doc->Objects[0]->GetOuterRect().TopLeft(), CPoint(275, 180));
    EXPECT_EQ(view->CurrentObject(), doc->Objects[0].get());

    const size_t before = Snapshots();
    view->InsertLibraryObjectFile(two);
    ASSERT_EQ(doc->Objects.size(), 3u);
    // Index 0 is the object from the first file. The library path takes no point and leaves the
    // objects at their stored corners.
    EXPECT_EQ(doc->Objects[1]->GetOuterRect().TopLeft(), CPoint(0, 0));
    EXPECT_EQ(doc->Objects[2]->GetOuterRect().TopLeft(), CPoint(60, 0));
    EXPECT_EQ(view->GetSelectedCount(), 2);
    EXPECT_EQ(doc->Groups.size(), 1u);
    EXPECT_EQ(view->SelectedGroup(), doc->Groups.front().get());
    EXPECT_EQ(panes.panes[0], CString(u"You Created Group of 2 objects"));
    // Two objects and their group cost one snapshot, so they go in a single undo step.
    EXPECT_EQ(Snapshots(), before + 1);

    // A file that cannot be opened changes nothing, without a message.
    view->InsertObjectFile(CString(std::string(testing::TempDir()) + "missing.vobj"), CPoint(0, 0), FALSE);
    view->InsertLibraryObjectFile(CString(std::string(testing::TempDir()) + "missing.vobj"));
    EXPECT_EQ(doc->Objects.size(), 3u);
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_TRUE(doctest::Messages().empty());
}

TEST_F(TransferTest, TheSelectionBecomesAPngFileOnlyWhenThereIsOne)
{
    EXPECT_TRUE(view->SelectionToPngFile().IsEmpty());
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(300, 100, 30, 20, RGB(0, 255, 0)));
    view->SelectObjects({b, a});
    const CString path = view->SelectionToPngFile();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_TRUE(CVistrelView::FileExists(path));
    // Opened as binary, because a PNG signature contains line-end bytes that text mode could
    // change.
    std::ifstream png(path.ToUtf8(), std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    // The letters PNG stand at bytes 1 to 3 of the signature. The array starts zeroed, so a file
    // too short to read fails the comparison.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(CVistrelView::FileExists(CString()));
    EXPECT_FALSE(CVistrelView::FileExists(path + u".gone"));
}

}  // namespace vistrel_view_transfer_test
