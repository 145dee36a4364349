// The document model: defaults and the settings it reads, queries, the
// upkeep of groups and tracks, and the drawing-order moves.

#include "DocumentFixture.h"

#include "document/DocumentServices.h"
#include "objects/KeyFR.h"
#include "platform/framework/Profile.h"

namespace vistrel_doc_test {

using namespace doctest;

// Checks the document model without drawing anything: its start values, its look-ups, the clean-up
// of groups and tracks, and moves in the drawing order. Each test makes its own document, and most
// fill it through AddNamed, which puts objects straight into the list without rendering or undo
// steps. Position in that list is the drawing order, from the rearmost object at index 0 to the
// front, and Order turns it into a string such as "ABCD" to compare. Groups and look-ups name
// objects by their id, tracks by a number.
class VistrelDocModel : public DocumentTest {};

// Objects named A, B, C, ... in drawing order.
std::vector<CDrawObject*> AddNamed(CVistrelDoc& doc, const char* names)
{
    std::vector<CDrawObject*> out;
    for (const char* n = names; *n; ++n) {
        auto o = std::make_unique<CDrawObject>();
        o->ObjectId = CString(std::string(1, *n));
        // Places the objects side by side, A at 0 and B at 10, so that their rectangles differ.
        o->Box.Set(10 * int(out.size()), 0, 10, 10, 0);
        // The plain pointer is taken before the document becomes the owner; it is good only as
        // long as the object stays in that document.
        out.push_back(o.get());
        doc.Objects.push_back(std::move(o));
    }
    return out;
}

std::string Order(const CVistrelDoc& doc)
{
    std::string s;
    for (const auto& o : doc.Objects) s += o->ObjectId.ToUtf8();
    return s;
}


TEST_F(VistrelDocModel, ANewDocumentHasItsDefaults)
{
    // The constructor reads the profile, so these values hold only while no other test has left
    // settings there.
    CVistrelDoc doc;
    EXPECT_EQ(doc.UndoLevels, 10);
    EXPECT_EQ(doc.CanvasSize.cx, 0);
    EXPECT_EQ(doc.CanvasColor, 0xFFFFFFu);
    EXPECT_EQ(doc.SnapToGuidelines, 1);
    EXPECT_EQ(doc.ExtraInt2, 1200);
    EXPECT_EQ(doc.ExportResizeKeepAspect, 1);
    EXPECT_EQ(doc.ClipboardAsDib, 1);
    EXPECT_EQ(doc.GridSize, 20);
    EXPECT_EQ(doc.ExportDither, 2);
    EXPECT_DOUBLE_EQ(doc.DGamma, 1.8);
    EXPECT_DOUBLE_EQ(doc.ExportColorG, 1.0);
    EXPECT_EQ(doc.DefaultFont.lfHeight, 20);
    EXPECT_EQ(doc.DefaultFont.lfWeight, 400);
    EXPECT_EQ(doc.DefaultFont.lfPitchAndFamily, 0x20);
    EXPECT_EQ(CString(doc.DefaultFont.lfFaceName), CString(u"Arial"));
    EXPECT_EQ(doc.Resize3Type, 3);
    EXPECT_EQ(doc.Resize3Percent, 70);
    EXPECT_EQ(doc.CaptureDelay, 500);
    EXPECT_EQ(doc.Levels255, 255);
    EXPECT_EQ(doc.DefaultPaintStyle.DefaultPaintInt6, 100);
    EXPECT_FLOAT_EQ(doc.DefaultPaintStyle.DefaultPaintFloat1, 0.7f);
    // A new document already has one scene.
    EXPECT_EQ(doc.Scenes.GetCount(), 1);
}

TEST_F(VistrelDocModel, TheConstructorReadsTheProfile)
{
    CProfile& profile = AfxGetAppProfile();
    struct Case {
        const char16_t* section;
        const char16_t* key;
        int stored;
    };
    // The profile holds whole numbers, so fractions are stored scaled: Red 500 is read as 0.5 and
    // DGamma 220 as 2.2.
    const Case cases[] = {{u"Settings", u"Undo", 25}, {u"Export", u"Type", 7}, {u"Color", u"Red", 500},
                          {u"Settings", u"DGamma", 220}, {u"Resize", u"Percent2", 33}, {u"Font", u"Weight", 700},
                          {u"Font", u"Italic", 1}, {u"Font", u"Size", 14}, {u"Settings", u"CursorG", 1}};
    // Has to come before the document is made, as the settings are read in its constructor.
    for (const Case& c : cases) profile.WriteProfileInt(c.section, c.key, c.stored);
    profile.WriteProfileString(u"Font", u"Name", u"Liberation Serif");

    CVistrelDoc doc;
    EXPECT_EQ(doc.UndoLevels, 25);
    EXPECT_EQ(doc.ExportType, 0) << "a type above 3 becomes 0";
    EXPECT_DOUBLE_EQ(doc.ExportColorR, 0.5);
    EXPECT_DOUBLE_EQ(doc.DGamma, 2.2);
    EXPECT_EQ(doc.Resize2Percent, 33);
    EXPECT_EQ(doc.DefaultFont.lfWeight, 700);
    // One stored italic setting fills two fields, the font record and FontItalic.
    EXPECT_EQ(doc.DefaultFont.lfItalic, 1);
    EXPECT_EQ(doc.FontItalic, 1);
    EXPECT_DOUBLE_EQ(doc.FontSize, 14);
    EXPECT_EQ(doc.CursorRedGlow, 1);
    EXPECT_EQ(CString(doc.DefaultFont.lfFaceName), CString(u"Liberation Serif"));

    profile.WriteProfileInt(u"Export", u"Type", 3);
    // 3 is the highest type that is kept, while the 7 stored above became 0.
    EXPECT_EQ(CVistrelDoc().ExportType, 3);
    // Writing a null string removes the key, so documents made by later tests get their defaults
    // again.
    for (const Case& c : cases) profile.WriteProfileString(c.section, c.key, nullptr);
    profile.WriteProfileString(u"Font", u"Name", nullptr);
    profile.WriteProfileString(u"Export", u"Type", nullptr);
}

TEST_F(VistrelDocModel, TheOverrideSizeAnswersWhileSet)
{
    CVistrelDoc doc;
    doc.CanvasSize = CSize(800, 600);
    doc.CanvasOverrideSize = CSize(3200, 2400);
    // The override size is already filled in, but it has no effect until the flag is set.
    EXPECT_EQ(doc.GetCanvasSize().cx, 800);
    doc.CanvasOverride = 1;
    EXPECT_EQ(doc.GetCanvasSize().cx, 3200);
    EXPECT_EQ(doc.GetCanvasSize().cy, 2400);
}

TEST_F(VistrelDocModel, FindObjectMatchesTheIdExactly)
{
    CVistrelDoc doc;
    AddNamed(doc, "ab");
    doc.Objects[0]->ObjectId = u"Kx3pQ9wZa01b";
    EXPECT_EQ(doc.FindObject(u"Kx3pQ9wZa01b"), doc.Objects[0].get());
    // The look-up minds upper and lower case, and below, an id short of its last letter finds
    // nothing.
    EXPECT_EQ(doc.FindObject(u"kx3pq9wza01b"), nullptr);
    EXPECT_EQ(doc.FindObject(u"Kx3pQ9wZa01"), nullptr);
    EXPECT_EQ(doc.FindObject(u"b"), doc.Objects[1].get());
}

TEST_F(VistrelDocModel, MarkObjectsAboveHidesOnlyWhatIsInFront)
{
    CVistrelDoc doc;
    const auto o = AddNamed(doc, "ABCD");
    // A is hidden beforehand to show that the method also clears the mark on objects at or below
    // the given one.
    o[0]->Hidden = 1;
    doc.MarkObjectsAbove(o[1]);
    EXPECT_EQ(o[0]->Hidden, 0);
    EXPECT_EQ(o[1]->Hidden, 0);
    EXPECT_EQ(o[2]->Hidden, 1);
    EXPECT_EQ(o[3]->Hidden, 1);
}

TEST_F(VistrelDocModel, SendingAndBringingKeepTheMovedObjectsInOrder)
{
    {
        CVistrelDoc doc;
        const auto o = AddNamed(doc, "ABCD");
        // D is passed before B, yet the result starts with "BD": moved objects keep their drawing
        // order, not the order of the argument.
        doc.SendObjectsToBack({o[3], o[1]});
        EXPECT_EQ(Order(doc), "BDAC");
    }
    {
        CVistrelDoc doc;
        const auto o = AddNamed(doc, "ABCD");
        doc.BringObjectsToFront({o[3], o[1]});
        EXPECT_EQ(Order(doc), "ACBD");
        // "ACBD" becomes "CABD", and then moving A to the front gives "CBDA".
        doc.SendObjectToBack(o[2]);
        EXPECT_EQ(Order(doc), "CABD");
        doc.BringObjectToFront(o[0]);
        EXPECT_EQ(Order(doc), "CBDA");
        // Not in the document's list, so both calls must leave the order alone.
        CDrawObject stranger;
        doc.BringObjectToFront(&stranger);
        doc.SendObjectsToBack({&stranger});
        EXPECT_EQ(Order(doc), "CBDA");
    }
}

TEST_F(VistrelDocModel, SendingOrBringingASelectionIsOneUndoStep)
{
    // Replaces the taking of snapshots with a record of the kinds asked for, so the steps can be
    // counted.
    struct Counting : CVistrelDoc {
        void SaveUndoState(int kind) override { kinds.push_back(kind); }
        std::vector<int> kinds;
    } doc;
    const auto o = AddNamed(doc, "ABC");
    doc.SendObjectsToBack({o[1], o[2]});
    EXPECT_EQ(doc.kinds, (std::vector<int>{0}));
    // Moving all objects leaves their order as it is, but it still counts as one step.
    doc.BringObjectsToFront({o[0], o[1], o[2]});
    EXPECT_EQ(doc.kinds, (std::vector<int>{0, 0}));
    // Nothing of the drawing moves nothing and takes nothing.
    CDrawObject stranger;
    doc.SendObjectsToBack({&stranger});
    EXPECT_EQ(doc.kinds, (std::vector<int>{0, 0}));
}

TEST_F(VistrelDocModel, RefreshGroupsBlanksMissingMembersAndDropsEmptyGroups)
{
    CVistrelDoc doc;
    const auto o = AddNamed(doc, "AB");
    // Members are ids, not pointers. Only B has an object here, so the other two must be blanked.
    auto kept = std::make_unique<CGroup>();
    kept->Members.Add(u"gone");
    kept->Members.Add(u"B");
    kept->Members.Add(u"lost");
    auto emptied = std::make_unique<CGroup>();
    emptied->Members.Add(u"X");
    emptied->Members.Add(u"Y");
    // The group to be dropped goes first, so the kept one moves from index 1 to 0 during the
    // clean-up.
    doc.Groups.push_back(std::move(emptied));
    doc.Groups.push_back(std::move(kept));

    doc.RefreshGroups();
    ASSERT_EQ(doc.Groups.size(), 1u);
    const CGroup& group = *doc.Groups[0];
    // A missing member is blanked in place, so B stays at index 1.
    EXPECT_EQ(group.GetName(0), CString());
    EXPECT_EQ(group.GetName(1), CString(u"B"));
    EXPECT_EQ(group.GetName(2), CString());
    // With one member left, the bounds are just that object's redraw rectangle.
    EXPECT_EQ(group.Bounds, o[1]->GetRedrawRect());

    // Two members: the union of both redraw rectangles.
    doc.Groups[0]->SetName(0, u"A");
    doc.RefreshGroups();
    CRect both;
    both.UnionRect(o[0]->GetRedrawRect(), o[1]->GetRedrawRect());
    EXPECT_EQ(doc.Groups[0]->Bounds, both);
}

TEST_F(VistrelDocModel, TracksFollowTheObjects)
{
    CVistrelDoc doc;
    const auto o = AddNamed(doc, "AB");
    CKeyFR key;
    // Three tracks for two objects: nothing refers to track 6, which is why pruning removes it.
    for (int track : {5, 6, 7}) doc.Timeline.AddKeyframe(0, track, u"t", key, 0, 0);
    o[0]->TimelineTrackId = 5;
    o[1]->TimelineTrackId = 7;
    doc.PruneAnimationTracks();
    EXPECT_EQ(doc.Timeline.GetTrackCount(), 2);
    EXPECT_EQ(doc.Timeline.GetTrack(6), nullptr);

    // Sets the id to 0 on the object that uses track 7 and leaves the one on track 5 alone.
    doc.ClearTrackId(7);
    EXPECT_EQ(o[1]->TimelineTrackId, 0);
    EXPECT_EQ(o[0]->TimelineTrackId, 5);

    // Without tracks the ids stay.
    doc.Timeline.RemoveAll();
    doc.ClearTrackId(5);
    EXPECT_EQ(o[0]->TimelineTrackId, 5);
}

TEST_F(VistrelDocModel, ClearDrawingEmptiesObjectsGroupsSnapshotsAndPreview)
{
    CVistrelDoc doc;
    AddNamed(doc, "AB");
    doc.Groups.push_back(std::make_unique<CGroup>());
    // Empty placeholders are enough, since the test only looks at whether the lists and the cache
    // are released.
    doc.UndoList.push_back(std::make_unique<CMemFile>());
    doc.RedoList.push_back(std::make_unique<CMemFile>());
    doc.PreviewCache = std::make_unique<BYTE[]>(CVistrelDoc::kPreviewBytes);
    doc.CanvasSize = CSize(300, 200);
    doc.ClearDrawing();
    EXPECT_TRUE(doc.Objects.empty());
    EXPECT_TRUE(doc.Groups.empty());
    EXPECT_TRUE(doc.UndoList.empty());
    EXPECT_TRUE(doc.RedoList.empty());
    EXPECT_EQ(doc.PreviewCache, nullptr);
    EXPECT_EQ(doc.CanvasSize.cx, 300) << "the canvas stays";
}

TEST_F(VistrelDocModel, PackageAndTextureQueries)
{
    CVistrelDoc doc;
    const auto o = AddNamed(doc, "AB");
    EXPECT_FALSE(doc.HasPackageObjects());
    const BYTE data[3] = {1, 2, 3};
    o[1]->SetPackageData(data, 3);
    // One object with package data is enough for the answer.
    EXPECT_TRUE(doc.HasPackageObjects());
    EXPECT_FALSE(doc.HasBlueprint());
    EXPECT_EQ(doc.GetTextureCount(), 0);
    // Two by two pixels of four bytes each.
    const BYTE pixels[4 * 4] = {};
    // The texture goes into the program state's bank, not into the document, yet the document's
    // count includes it.
    GetDocumentServices().programState->TextureBank().AddPastedTexture(pixels, 2, 2);
    EXPECT_EQ(doc.GetTextureCount(), 1);
}

}  // namespace vistrel_doc_test
