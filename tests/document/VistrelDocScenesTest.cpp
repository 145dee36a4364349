// Scenes: storing and switching, empty scenes, deleting with the question,
// reversing, and damaged scene states.

#include "DrawingFixture.h"
#include "../raster/ImageStoreDouble.h"

#include "common/ArchiveBytes.h"
#include "common/Throws.h"
#include "objects/KeyFR.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <cstring>

namespace vistrel_doc_scenes_test {

using namespace drawingtest;

// Stores drawings as scenes, then switches, deletes, reverses and damages them, and checks what
// the document holds afterwards. Most tests fill the document with Populate, write it into the
// scene list with StoreScene and read it back with SwitchToScene or DeleteSceneAsk. The scene
// list, the live drawing and the undo lists are separate state, so the tests check them one by
// one. SceneBytes gives the raw bytes of a scene for the test that cuts them short.
class ScenesTest : public DrawingTest {
protected:
    // Two objects in a group, one locked on the canvas, a track, a painterly style.
    void Populate()
    {
        CDrawObject* a = Add(Shape(0, 0, 30, 20, RGB(10, 20, 30)), u"AAAAAAAAAAAA");
        CDrawObject* b = Add(Shape(40, 0, 30, 20, RGB(40, 50, 60)), u"BBBBBBBBBBBB");
        // The same id as the track added below. The lock is set on the object only, not on the
        // track.
        b->TimelineTrackId = 7;
        b->Unselectable = 1;
        doc->Timeline.AddTrack(7, u"Seven");
        doc->GroupSelection({a, b});
        // Both style values differ from those of an empty scene, so their loss or return can be
        // seen.
        doc->DefaultPaintStyle.DefaultPaintMode = 1;
        doc->DefaultPaintStyle.DefaultBrushName = u"Brush";
    }

    Bytes SceneBytes()
    {
        // StoredBytes works on something with a Serialize method, so this wrapper passes the
        // archive on to SerializeSceneState.
        struct State {
            CVistrelDoc& doc;
            void Serialize(CArchive& ar) { doc.SerializeSceneState(ar); }
        } state{*doc};
        return StoredBytes(state);
    }
};

TEST_F(ScenesTest, AStoredSceneComesBackWithObjectsGroupsTimelineAndStyle)
{
    // Has to exist before StoreScene runs, because its compress flag is read right after.
    ImageStoreDouble imageStore;
    Populate();
    doc->StoreScene(0);
    EXPECT_FALSE(imageStore.compress);
    int size = 0;
    ASSERT_NE(doc->Scenes.GetSceneData(0, size), nullptr);
    EXPECT_GT(size, 0);

    doc->Scenes.AddScene();
    // Scene 1 was added without data, so switching to it clears the drawing, the timeline and the
    // style.
    doc->SwitchToScene(1);
    EXPECT_TRUE(doc->Objects.empty());
    EXPECT_TRUE(doc->Groups.empty());
    EXPECT_EQ(doc->Timeline.GetTrackCount(), 0);
    EXPECT_EQ(doc->DefaultPaintStyle.DefaultPaintMode, 0);
    EXPECT_EQ(doc->MaxTrackId, 0);
    EXPECT_EQ(doc->Scenes.currentScene, 1);

    // Puts a snapshot in the list before the switch, so the count of one further down shows that
    // it was dropped.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    doc->SwitchToScene(0);
    EXPECT_EQ(doc->Scenes.currentScene, 0);
    ASSERT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(doc->Objects[0]->ObjectId, CString(u"AAAAAAAAAAAA"));
    EXPECT_EQ(doc->Objects[1]->FillColor, RGB(40, 50, 60));
    EXPECT_FALSE(doc->Objects[1]->RenderedImage.IsEmpty());
    ASSERT_EQ(doc->Groups.size(), 1u);
    EXPECT_EQ(doc->Groups[0]->Members.GetSize(), 2);
    // Went to 0 with the empty scene and is 7 again, the highest track id of the loaded one.
    EXPECT_EQ(doc->MaxTrackId, 7);
    // Populate locked only the object; after loading, the timeline reports the lock for its track
    // as well.
    EXPECT_EQ(doc->Timeline.IsLockedOnCanvas(7), 1);
    EXPECT_EQ(doc->DefaultPaintStyle.DefaultPaintMode, 1);
    EXPECT_EQ(doc->DefaultPaintStyle.DefaultBrushName, CString(u"Brush"));
    // The lists were emptied, then the loaded scene became the one snapshot.
    EXPECT_EQ(doc->UndoList.size(), 1u);
    EXPECT_FALSE(doc->CanUndo());
}

// A switch writes its snapshot into the memory of the one it drops, larger,
// smaller or of the same size: the snapshot is the one a new file would hold.
TEST_F(ScenesTest, TheSnapshotOfASwitchHoldsTheNewSceneWhateverMemoryItReuses)
{
    Add(HalfTransparentBitmap(0, 0, 200, 200), u"Big");
    doc->StoreScene(0);
    doc->Objects.clear();
    Populate();
    doc->StoreScene(1);
    // Goes from the large scene to the small one, to the same one again and back to the large one,
    // so reused memory is too big, just right and too small in turn.
    for (int scene : {0, 1, 1, 0}) {
        doc->SwitchToScene(scene);
        ASSERT_EQ(doc->UndoList.size(), 1u);
        CMemFile fresh;
        doc->WriteSnapshot(fresh, CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
        const CMemFile& kept = *doc->UndoList.front();
        // Stops the test on a length mismatch, as memcmp would otherwise read past the shorter
        // buffer.
        ASSERT_EQ(kept.GetLength(), fresh.GetLength()) << scene;
        EXPECT_EQ(std::memcmp(kept.GetBufferPtr(), fresh.GetBufferPtr(), size_t(fresh.GetLength())), 0) << scene;
        EXPECT_EQ(doc->Objects.size(), scene == 0 ? 1u : 2u);
    }
    EXPECT_EQ(doc->SnapshotMemory, nullptr);
}

TEST_F(ScenesTest, SwitchingToAnInvalidSceneEmptiesTheUndoListsOnly)
{
    Populate();
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    // There is no scene 5. The undo lists go all the same, but the drawing and the current scene
    // stay.
    doc->SwitchToScene(5);
    EXPECT_TRUE(doc->UndoList.empty());
    EXPECT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(doc->Scenes.currentScene, 0);
}

TEST_F(ScenesTest, DeletingAsksAndDecliningKeepsEverything)
{
    Populate();
    doc->Scenes.AddScene();
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    MessageAnswer() = IDNO;
    EXPECT_EQ(doc->DeleteSceneAsk(1), 0);
    ASSERT_EQ(Messages().size(), 1u);
    // The scene at index 1 is shown as number 2.
    EXPECT_EQ(Messages()[0], CString(u"Delete 'Scene 2' ?"));
    EXPECT_EQ(doc->Scenes.GetCount(), 2);
    EXPECT_EQ(doc->UndoList.size(), 2u);
    // No scene has index 9, so the answer is 0 without a question and the message count stays at
    // one.
    EXPECT_EQ(doc->DeleteSceneAsk(9), 0);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ScenesTest, DeletingTheLastSceneLeavesOneEmptyCurrentScene)
{
    Populate();
    doc->StoreScene(0);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    MessageAnswer() = IDYES;
    EXPECT_EQ(doc->DeleteSceneAsk(0), 1);
    // The list does not fall below one scene: the entry stays but loses its data.
    EXPECT_EQ(doc->Scenes.GetCount(), 1);
    int size = -1;
    EXPECT_EQ(doc->Scenes.GetSceneData(0, size), nullptr);
    EXPECT_EQ(doc->Scenes.currentScene, 0);
    EXPECT_TRUE(doc->Objects.empty());
    EXPECT_TRUE(doc->UndoList.empty());
    EXPECT_TRUE(doc->RedoList.empty());
}

TEST_F(ScenesTest, DeletingAMiddleSceneSwitchesToTheOneThatTakesItsPlace)
{
    // Scene 0 is stored while the drawing is still empty, scene 1 with two objects, and the third
    // is added without data.
    doc->StoreScene(0);
    Populate();
    doc->StoreScene(1);
    doc->Scenes.AddScene();
    EXPECT_EQ(doc->DeleteSceneAsk(1), 1);
    EXPECT_EQ(doc->Scenes.GetCount(), 2);
    EXPECT_EQ(doc->Scenes.currentScene, 1);
    EXPECT_TRUE(doc->Objects.empty());  // the new scene 1 was the empty third one
}

TEST_F(ScenesTest, ReversingStoresTheSceneWithItsKeyframesTurnedRound)
{
    Populate();
    CKeyFR key;
    key.x = 10;
    doc->Timeline.AddKeyframe(0, 7, u"Seven", key, LANE_MOTION, 0);
    key.x = 90;
    doc->Timeline.AddKeyframe(20, 7, u"Seven", key, LANE_MOTION, 0);
    doc->StoreScene(0);
    // Empties the live timeline, so the keyframes found at the end can only come from the stored
    // scene.
    doc->Timeline.RemoveAll();

    EXPECT_EQ(doc->ReverseSceneKeyframes(0), 1);
    EXPECT_EQ(doc->Scenes.currentScene, 0);
    // What was stored is the reversed scene: switching back reads it.
    doc->SwitchToScene(0);
    ASSERT_NE(doc->Timeline.FindKeyframe(0, 7, LANE_MOTION), nullptr);
    // The keys change places over the length of 20: x 90 moves from frame 20 to 0, and x 10 from 0
    // to 20.
    EXPECT_EQ(doc->Timeline.FindKeyframe(0, 7, LANE_MOTION)->x, 90);
    EXPECT_EQ(doc->Timeline.FindKeyframe(20, 7, LANE_MOTION)->x, 10);
}

TEST_F(ScenesTest, ADamagedSceneStateRaisesAndLeavesTheDocumentAsItWas)
{
    Populate();
    const Bytes whole = SceneBytes();
    auto other = std::make_unique<CVistrelDoc>();
    other->Objects.push_back(std::make_unique<CDrawObject>());
    other->Objects.back()->ObjectId = u"KeptKeptKept";
    other->Timeline.AddTrack(3, u"Kept");
    other->DefaultPaintStyle.DefaultPaintMode = 1;
    // Kept to show that the very same object survives, not an equal copy.
    CDrawObject* kept = other->Objects.back().get();
    struct State {
        CVistrelDoc& doc;
        void Serialize(CArchive& ar) { doc.SerializeSceneState(ar); }
    } state{*other};
    // The step is larger than a 23rd of the length, which gives at most 23 cuts from the first
    // byte on, all short of the whole.
    for (size_t cut = 1; cut < whole.size(); cut += whole.size() / 23 + 1) {
        const Bytes part(whole.begin(), whole.begin() + ptrdiff_t(cut));
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { LoadFromBytes(state, part); }))
            << "cut at " << cut;
        // Reading must finish before anything is replaced, otherwise a late cut would leave a mix
        // of old and new content.
        ASSERT_EQ(other->Objects.size(), 1u);
        EXPECT_EQ(other->Objects[0].get(), kept);
        EXPECT_EQ(other->Timeline.GetTrackCount(), 1);
        EXPECT_NE(other->Timeline.GetTrack(3), nullptr);
        EXPECT_EQ(other->DefaultPaintStyle.DefaultPaintMode, 1);
    }
    // The complete bytes then load into the same document, replacing its one object with two.
    LoadFromBytes(state, whole);
    EXPECT_EQ(other->Objects.size(), 2u);

    // A damaged scene in the list is reported; the current drawing stays.
    doc->Scenes.StoreScene(1, whole.data(), int(whole.size() / 2), 0);
    // Here the error does not reach the caller: SwitchToScene turns it into a message and stays on
    // scene 0.
    doc->SwitchToScene(1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"Read Error"));
    EXPECT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(doc->Scenes.currentScene, 0);
}

}  // namespace vistrel_doc_scenes_test
