// Undo and redo snapshots: list limits, kinds, the reuse of unchanged
// objects' images, the snapshot's bytes and damaged snapshots.

#include "DrawingFixture.h"

#include "common/Throws.h"
#include "objects/DrawObjectRecordBytes.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <functional>
#include <cstring>
#include <vector>

namespace vistrel_doc_undo_test {

using namespace drawingtest;

// Takes snapshots of a drawing, steps back and forth through them and checks that the objects,
// groups, timeline and images come back. A test changes the document first and calls SaveUndoState
// afterwards, so the newest snapshot, at the front of UndoList, is the present state and undo goes
// to the one behind it. Restoring a drawing can replace the objects, so tests read them from the
// document again and do not rely on old pointers. Images of unchanged objects are taken over from
// the live ones, which the render observer makes visible by counting renders.
class UndoTest : public DrawingTest {};

// Gives each change its own red value, from 0 for change 0 to 220 for change 11, so a colour tells
// which snapshot was restored.
COLORREF ColourAfterChange(int change) { return RGB(change * 20, 40, 90); }

TEST_F(UndoTest, SnapshotListsKeepTheirLimits)
{
    struct Case {
        int levels;
        int changes;
        size_t snapshots;
        int undos;
    };
    // The list keeps one snapshot more than the levels, because the newest one is the present
    // state: 10 levels and 12 changes leave 11 snapshots and 10 undos. With 0 levels nothing is
    // kept.
    for (const Case c : {Case{10, 12, 11, 10}, Case{10, 1, 1, 0}, Case{3, 3, 3, 2}, Case{0, 5, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, " << c.changes << " changes");
        // Each case needs a new document, and the shape must be added after this line to belong to
        // it.
        doc = std::make_unique<CVistrelDoc>();
        doc->UndoLevels = c.levels;
        CDrawObject* shape = Add(Shape(0, 0, 20, 20, 0), u"ShapeAAAAAAA");
        for (int i = 0; i < c.changes; ++i) {
            shape->FillColor = ColourAfterChange(i);
            doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        }
        EXPECT_EQ(doc->UndoList.size(), c.snapshots);
        int undos = 0;
        while (doc->Undo() != -1) ++undos;
        EXPECT_EQ(undos, c.undos);
        EXPECT_FALSE(doc->CanUndo());
        // Without a single undo nothing was restored, so there is no earlier colour to look for.
        if (c.undos > 0) {
            // For 12 changes and 10 undos this is change 12 - 1 - 10 = 1. Change 0 has dropped off
            // the end of the list.
            EXPECT_EQ(doc->Objects.front()->FillColor, ColourAfterChange(c.changes - 1 - c.undos));
        }
    }
}

TEST_F(UndoTest, UndoOfANewDocumentAnswersMinusOneAndChangesNothing)
{
    CDrawObject* shape = Add(Shape(0, 0, 20, 20, 0), u"ShapeAAAAAAA");
    // A single snapshot only describes the present state, so there is nothing to go back to.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
    EXPECT_EQ(doc->Undo(), -1);
    EXPECT_EQ(doc->Redo(), -1);
    // The same pointer shows that the refused calls did not rebuild the objects.
    EXPECT_EQ(doc->Objects.front().get(), shape);
    EXPECT_EQ(doc->UndoList.size(), 1u);
}

TEST_F(UndoTest, UndoRedoStepBothWaysAndANewChangeEmptiesRedo)
{
    CDrawObject* shape = Add(Shape(0, 0, 20, 20, RGB(1, 2, 3)), u"ShapeAAAAAAA");
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    shape->FillColor = RGB(9, 9, 9);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);

    // The result is the kind of snapshot that was undone; -1 is kept for having nothing to undo.
    EXPECT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    EXPECT_EQ(doc->Objects.front()->FillColor, RGB(1, 2, 3));
    EXPECT_TRUE(doc->CanRedo());
    EXPECT_EQ(doc->Redo(), CVistrelDoc::UNDO_DRAWING);
    EXPECT_EQ(doc->Objects.front()->FillColor, RGB(9, 9, 9));
    // Redo puts the undone snapshot back, so the list is at two again and can be undone once more.
    EXPECT_EQ(doc->UndoList.size(), 2u);

    EXPECT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    // Changed through the document's list, because the undo may have replaced the object behind
    // the first pointer.
    doc->Objects.front()->FillColor = RGB(5, 5, 5);
    // A new change after an undo starts another line of history, so the undone state can no longer
    // be redone.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    EXPECT_FALSE(doc->CanRedo());
    EXPECT_EQ(doc->Redo(), -1);
}

// A group made after a snapshot goes with its members on undo and comes back
// with them on redo; one broken comes back on undo.
TEST_F(UndoTest, GroupsGoAndComeBackWithTheirMembers)
{
    Add(Shape(0, 0, 20, 20, RGB(1, 2, 3)), u"PictureAAAAA");
    // This snapshot holds one object and no group, the state the first undo must return to.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    CDrawObject* a = Add(Shape(30, 0, 20, 20, RGB(9, 9, 9)), u"LayerAAAAAAA");
    CDrawObject* b = Add(Shape(60, 0, 20, 20, RGB(8, 8, 8)), u"LayerBBBBBBB");
    auto group = std::make_unique<CGroup>();
    group->BuildFromObjects({a, b});
    doc->Groups.push_back(std::move(group));
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);

    ASSERT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    EXPECT_EQ(doc->Objects.size(), 1u);
    EXPECT_TRUE(doc->Groups.empty());

    ASSERT_EQ(doc->Redo(), CVistrelDoc::UNDO_DRAWING);
    ASSERT_EQ(doc->Objects.size(), 3u);
    ASSERT_EQ(doc->Groups.size(), 1u);
    const CGroup& back = *doc->Groups.front();
    ASSERT_EQ(back.Members.GetSize(), 2);
    // The group names its members by id, so it still fits after the objects have been rebuilt.
    EXPECT_EQ(back.Members[0], doc->Objects[1]->ObjectId);
    EXPECT_EQ(back.Members[1], doc->Objects[2]->ObjectId);

    // Only the group goes and its members stay, so this undo has to restore the group on its own.
    doc->Groups.clear();
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    ASSERT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    EXPECT_EQ(doc->Groups.size(), 1u);
}

// Undoing a warp renders the picture without it: a grid on the live object
// only is a difference, not a picture to keep.
TEST_F(UndoTest, UndoingAWarpGivesThePictureBack)
{
    CDrawObject* picture = Add(HalfTransparentBitmap(0, 0, 40, 30), u"PictureAAAAA");
    picture->Render();
    // Copied out, because the next render overwrites the image.
    const std::vector<BYTE> plain(picture->RenderedImage.GetBits(),
                                  picture->RenderedImage.GetBits() + picture->RenderedImage.ByteCount());
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);

    const int w = picture->RenderedImage.GetWidth(), h = picture->RenderedImage.GetHeight();
    // Two floats for each pixel of the rendered image. The loop fills the first of each pair and
    // leaves the second at 0.
    std::vector<float> grid(size_t(w) * h * 2);
    for (size_t i = 0; i < grid.size(); i += 2) grid[i] = 7.0f;  // everything pulled sideways
    picture->SetWarpGrid(grid.data(), w, h);
    picture->Render();
    // Makes sure the warp really changed the picture; otherwise the comparison at the end would
    // prove nothing.
    ASSERT_NE(std::vector<BYTE>(picture->RenderedImage.GetBits(),
                                picture->RenderedImage.GetBits() + picture->RenderedImage.ByteCount()),
              plain);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);

    ASSERT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    const CDrawObject& back = *doc->Objects.front();
    EXPECT_FALSE(back.WarpGrid);
    EXPECT_EQ(std::vector<BYTE>(back.RenderedImage.GetBits(), back.RenderedImage.GetBits() + back.RenderedImage.ByteCount()),
              plain);
}

TEST_F(UndoTest, ATimelineSnapshotLeavesTheObjectsUntouched)
{
    CDrawObject* shape = Add(Shape(0, 0, 20, 20, 0), u"ShapeAAAAAAA");
    doc->Timeline.AddTrack(1, u"One");
    doc->SaveUndoState(CVistrelDoc::UNDO_KEYFRAMES);
    doc->Timeline.AddTrack(2, u"Two");
    doc->SaveUndoState(CVistrelDoc::UNDO_KEYFRAMES);
    // Changed without a snapshot. Undoing a timeline step must not touch it, as such a snapshot
    // does not restore objects.
    shape->FillColor = RGB(7, 7, 7);

    EXPECT_EQ(doc->Undo(), CVistrelDoc::UNDO_KEYFRAMES);
    EXPECT_EQ(doc->Timeline.GetTrackCount(), 1);
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->Objects.front().get(), shape);
    EXPECT_EQ(shape->FillColor, RGB(7, 7, 7));
}

TEST_F(UndoTest, EveryKindOfChangeMarksTheDocumentModified)
{
    // With 0 levels no snapshot is kept, but the change must still mark the document.
    for (int levels : {10, 0}) {
        for (int kind : {0, 1, 2}) {
            doc->SetModifiedFlag(FALSE);
            doc->UndoLevels = levels;
            doc->SaveUndoState(kind);
            EXPECT_TRUE(doc->IsModified()) << "kind " << kind << ", levels " << levels;
        }
    }
    doc->SetModifiedFlag(FALSE);
    // -1 is not a kind of change, so it leaves the flag alone.
    doc->SaveUndoState(-1);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(UndoTest, UndoOrRedoPastTheSavedStateLeavesTheDocumentModified)
{
    CDrawObject* shape = Add(Shape(0, 0, 20, 20, 0), u"ShapeAAAAAAA");
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    shape->FillColor = RGB(9, 9, 9);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    struct Case {
        const char* step;
        std::function<int()> run;
    };
    // The order counts: the undo of the first case gives the second one something to redo.
    const Case cases[] = {{"undo", [&] { return doc->Undo(); }}, {"redo", [&] { return doc->Redo(); }}};
    for (const Case& c : cases) {
        // As a save leaves it: the file holds the drawing as it is now.
        doc->SetModifiedFlag(FALSE);
        ASSERT_NE(c.run(), -1) << c.step;
        EXPECT_TRUE(doc->IsModified()) << c.step;
    }
    // Nothing to undo or redo changes nothing.
    doc->ClearRedo();
    doc->SetModifiedFlag(FALSE);
    EXPECT_EQ(doc->Redo(), -1);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(UndoTest, RestoringRendersOnlyTheChangedObjectAndCopiesTheOtherImages)
{
    for (int i = 0; i < 6; ++i) {
        CString id;
        id.Format(u"Object%06d", i);
        // The ids must differ, since a restored object finds its live counterpart by id.
        Add(Shape(i * 30, 10, 25, 20 + i, RGB(40 * i, 100, 200), i % 2 == 1), id);
    }
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    // Taken before the change to object 3, so the final comparison also proves that its old image
    // comes back.
    std::vector<std::vector<BYTE>> before;
    for (const auto& o : doc->Objects) {
        const BYTE* bits = o->RenderedImage.GetBits();
        before.emplace_back(bits, bits + size_t(o->RenderedImage.GetWidth()) * o->RenderedImage.GetHeight() * 4);
    }
    doc->Objects[3]->FillColor = RGB(1, 250, 1);
    doc->Objects[3]->Render();
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);

    std::vector<CString> rendered;
    // Installed after the test's own render of object 3, so only renders caused by the undo are
    // recorded.
    CDrawObject::SetRenderObserver([&](const CDrawObject& o, int) { rendered.push_back(o.ObjectId); });
    // A fresh recorder starts its counts at zero and leaves out calls made while the drawing was
    // built.
    shell = RecordingShell();
    ASSERT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    // The observer refers to a local list, so it is taken off as soon as the undo is done.
    CDrawObject::SetRenderObserver(nullptr);

    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered[0], CString(u"Object000003"));
    ASSERT_EQ(doc->Objects.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const CDIBSection& image = doc->Objects[i]->RenderedImage;
        ASSERT_FALSE(image.IsEmpty());
        const std::vector<BYTE> now(image.GetBits(),
                                    image.GetBits() + size_t(image.GetWidth()) * image.GetHeight() * 4);
        EXPECT_EQ(now, before[i]) << "object " << i;
    }
    // Six objects: the progress window opened once, went through them and closed.
    EXPECT_EQ(shell.progressOpened, 1);
    EXPECT_EQ(shell.progressClosed, 1);
    EXPECT_EQ(shell.progressUpper, 6);
    // Positions count from 0, so the last of six objects is 5.
    EXPECT_EQ(shell.lastPosition, 5);
    ASSERT_FALSE(shell.statusTexts.empty());
    EXPECT_EQ(shell.statusTexts.front(), CString(u"Working..."));
}

TEST_F(UndoTest, ASnapshotOfTwoDefaultObjectsIsWrittenByteForByte)
{
    Add(std::make_unique<CDrawObject>(), u"AAAAAAAAAAAA");
    Add(std::make_unique<CDrawObject>(), u"b1c2d3e4f5g6");
    CMemFile file;
    doc->WriteSnapshot(file, CVistrelDoc::UNDO_DRAWING);

    // Built separately from the code under test, in the order of the format: kind, object count,
    // id and record of each object, then the groups. A change to that order breaks this test.
    Bytes expected;
    PutInt(expected, 0);  // kind: the drawing
    PutInt(expected, 2);
    for (const auto& o : doc->Objects) {
        PutString(expected, o->ObjectId);
        PutBytes(expected, ExpectedRecord(*o));
    }
    PutInt(expected, 0);  // no groups
    PutInt(expected, -1);
    const Bytes written(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    EXPECT_EQ(written, expected);
}

TEST_F(UndoTest, ADamagedSnapshotRaisesAndLeavesTheDrawingAlone)
{
    CDrawObject* a = Add(Shape(0, 0, 20, 20, 0), u"AAAAAAAAAAAA");
    Add(Shape(30, 0, 20, 20, 0), u"BBBBBBBBBBBB");
    CMemFile file;
    doc->WriteSnapshot(file, CVistrelDoc::UNDO_DRAWING);
    const Bytes whole(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());

    const std::vector<CDrawObject*> order = Order();
    // The first cut ends after the kind, the second after the object count and the third within
    // the first object; the last one lacks a single byte.
    for (size_t cut : {size_t(4), size_t(8), size_t(30), whole.size() / 2, whole.size() - 1}) {
        Bytes part(whole.begin(), whole.begin() + ptrdiff_t(cut));
        CMemFile damaged(part.data(), UINT(part.size()));
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { doc->RestoreSnapshot(damaged); }))
            << "cut at " << cut;
        // Comparing pointers shows that the old objects stay in place until the whole snapshot has
        // been read.
        EXPECT_EQ(Order(), order);
    }
    // A count far beyond the bytes is refused before anything is made.
    Bytes hostile(whole);
    // Bytes 4 to 7 are the object count, low byte first. They turn from 2 into 0x7FFFFFFF, the
    // largest positive int.
    hostile[4] = 0xFF, hostile[5] = 0xFF, hostile[6] = 0xFF, hostile[7] = 0x7F;
    CMemFile damaged(hostile.data(), UINT(hostile.size()));
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { doc->RestoreSnapshot(damaged); }));
    EXPECT_EQ(doc->Objects.front().get(), a);
}



TEST_F(UndoTest, TwoObjectsWithOneIdBothComeBackWithImages)
{
    Add(Shape(0, 0, 20, 20, RGB(1, 1, 1)), u"TwinTwinTwin");
    Add(Shape(30, 0, 20, 20, RGB(1, 1, 1)), u"TwinTwinTwin");
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    // Two equal snapshots, so the undo restores the same drawing and the only question is where
    // the images come from.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    int renders = 0;
    CDrawObject::SetRenderObserver([&](const CDrawObject&, int) { ++renders; });
    ASSERT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    CDrawObject::SetRenderObserver(nullptr);
    // The first takes the live twin's images; the second is rendered afresh.
    EXPECT_EQ(renders, 1);
    for (const auto& o : doc->Objects) EXPECT_FALSE(o->RenderedImage.IsEmpty());
}



TEST_F(UndoTest, BitmapObjectsAreRenderedAgainOnlyWhenTheirPixelsChanged)
{
    CDrawObject* kept = Add(HalfTransparentBitmap(0, 0, 30, 20), u"KeptBitmap00");
    CDrawObject* painted = Add(HalfTransparentBitmap(40, 0, 30, 20), u"PaintedBitm0");
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    // Changes one byte of the source pixels and nothing else, so only a comparison of the pixels
    // can tell that this object differs.
    painted->Bitmap.GetBits()[5] ^= 0xFF;
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    // The address is noted, not the content, to tell later whether the buffer itself was handed
    // on.
    const BYTE* keptImage = kept->RenderedImage.GetBits();

    std::vector<CString> rendered;
    CDrawObject::SetRenderObserver([&](const CDrawObject& o, int) { rendered.push_back(o.ObjectId); });
    ASSERT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    CDrawObject::SetRenderObserver(nullptr);
    EXPECT_EQ(rendered, std::vector<CString>{CString(u"PaintedBitm0")});
    EXPECT_EQ(doc->Objects[0]->RenderedImage.GetBits(), keptImage);  // handed over, not copied
    // Handing over the rendered image must not cost the object its source pixels.
    EXPECT_FALSE(doc->Objects[0]->Bitmap.IsEmpty());
}



// A snapshot holding a picture of several megabytes: its bytes are those of
// one plain pass, undo takes the inserted picture away and redo brings back
// the same pixels and rendered image.
TEST_F(UndoTest, ASnapshotWithALargePictureUndoesAndRedoesItsInsertion)
{
    Add(Shape(0, 0, 20, 20, RGB(1, 2, 3)), u"ShapeAAAAAAA");
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    // 1500 by 1000 pixels at four bytes each make 6,000,000 bytes.
    CDrawObject* picture = Add(HalfTransparentBitmap(10, 10, 1500, 1000), u"PictureAAAAA");
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);

    CMemFile plain;
    {
        // The inner block ends the archive's life, which flushes its buffer; the length of the
        // file is right only after that.
        CArchive ar(&plain, CArchive::store);
        // The kind comes before the drawing, as in the document's own snapshots.
        ar << int(CVistrelDoc::UNDO_DRAWING);
        doc->SerializeDrawingSnapshot(ar);
    }
    // The newest snapshot is at the front, so this is the one that includes the picture.
    const CMemFile& snapshot = *doc->UndoList.front();
    ASSERT_EQ(snapshot.GetLength(), plain.GetLength());
    EXPECT_EQ(std::memcmp(snapshot.GetBufferPtr(), plain.GetBufferPtr(), size_t(plain.GetLength())), 0);

    const auto bytes = [](const CDIBSection& image) {
        return Bytes(image.GetBits(), image.GetBits() + image.ByteCount());
    };
    // Both images are copied before the undo, which takes the picture out of the drawing.
    const Bytes pixels = bytes(picture->Bitmap), rendered = bytes(picture->RenderedImage);
    ASSERT_EQ(doc->Undo(), CVistrelDoc::UNDO_DRAWING);
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->Objects.front()->FillColor, RGB(1, 2, 3));
    ASSERT_EQ(doc->Redo(), CVistrelDoc::UNDO_DRAWING);
    ASSERT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(bytes(doc->Objects[1]->Bitmap), pixels);
    EXPECT_EQ(bytes(doc->Objects[1]->RenderedImage), rendered);
}

}  // namespace vistrel_doc_undo_test
