// CVistrelView: packages made from objects, taken apart, reloaded, cloned
// and compacted, through the frame's routing.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "document/ObjectLinks.h"
#include "document/PackageBlock.h"
#include "document/PackageRDlg.h"
#include "tests/app/ApplicationServices.h"

#include <cstring>

namespace vistrel_view_packages_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Sends menu commands to the frame and then reads the document, the view and the raw package bytes
// to see what packing, unpacking, reloading, cloning and inside editing did. The tests build
// shapes, make one or more of them current or selected, issue a command number and look the result
// up again through the document, because packing replaces objects. The application object outlives
// a single test, so a test that opens package editors has to close them before it ends.
class PackagesTest : public ViewFixture {
protected:
    // SendMessage returns only after the command has been handled, so a test can check the
    // document on the next line.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    std::vector<CDrawObject*> ThreeShapes()
    {
        // A braced list is evaluated left to right, so the red, green and blue shapes enter the
        // document in that order. Their distinct colours let a later check tell them apart.
        return {Add(Shape(10, 10, 40, 30, RGB(255, 0, 0))), Add(Shape(60, 20, 30, 30, RGB(0, 255, 0))),
                Add(Shape(30, 50, 50, 20, RGB(0, 0, 255)))};
    }
    CDrawObject* Package()
    {
        // Yields the first package in document order, or null when there is none. The document
        // keeps ownership, so the pointer is good only while the package stays in it.
        for (const auto& object : doc->Objects)
            if (object->IsPackage())
                return object.get();
        return nullptr;
    }
    // Edit Inside opens its editor through the application's File New: the
    // program's kind of document window, registered once for the process.
    static CVistrelApp* AppWithDocuments()
    {
        // The static initialiser runs on the first call only, so the template is added once
        // however many tests ask. The application takes ownership of the template, hence the bare
        // new.
        static CVistrelApp* app = [] {
            CVistrelApp* a = TestVistrelApp();
            a->AddDocTemplate(new CMultiDocTemplate(IDR_VISTRELTYPE, RUNTIME_CLASS(CVistrelDoc),
                                                    RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CVistrelView)));
            return a;
        }();
        return app;
    }
    // The package editors the application has open.
    static std::vector<CVistrelDoc*> Editors(CVistrelApp& app)
    {
        std::vector<CVistrelDoc*> editors;
        POSITION t = app.GetFirstDocTemplatePosition();
        // The conditional turns an exhausted position into a null template, which ends the loop
        // without calling GetNextDocTemplate on a null position.
        while (CDocTemplate* documents = t ? app.GetNextDocTemplate(t) : nullptr) {
            POSITION d = documents->GetFirstDocPosition();
            // GetNextDoc moves the position on before the document is tested, so documents that
            // are not package editors are passed over without stalling the walk.
            while (d)
                if (auto* open = dynamic_cast<CVistrelDoc*>(documents->GetNextDoc(d)); open && open->PackageEditing)
                    editors.push_back(open);
        }
        return editors;
    }
    // Nothing here reports a read that failed; a caller judges by the contents, such as the number
    // of objects.
    static CPackageBlock Block(const CDrawObject& package)
    {
        CPackageBlock block;
        ReadPackageBlock(package.PackageData.get(), package.PackageDataSize, 1, nullptr, block);
        return block;
    }
};

// The counts tell the two readings apart: packing the current object alone leaves 3 - 1 + 1 = 3
// objects, while packing the two selected ones would leave 3 - 2 + 1 = 2.
TEST_F(PackagesTest, ACurrentObjectIsPackedAloneWhateverIsSelected)
{
    auto shapes = ThreeShapes();
    view->SelectObjects({shapes[0], shapes[1]});
    ViewTestAccess(*view).SetCurrentObjectOnly(shapes[2]);
    Command(32940);
    CDrawObject* package = Package();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(Block(*package).objects.size(), 1u);
    EXPECT_EQ(doc->Objects.size(), 3u);
    EXPECT_EQ(package->ObjectName, CString(u"Anim.Group"));
    EXPECT_EQ(view->CurrentObject(), package);
}

TEST_F(PackagesTest, TheBlockIsTheCountTheRecordsAndTheEndMarker)
{
    CDrawObject* shape = Add(Shape(10, 10, 40, 30, RGB(255, 0, 0)));
    // A track other than 0 makes the comparison meaningful: a record written with the 5 still in
    // it would differ from the expected bytes.
    shape->TimelineTrackId = 5;
    CMemFile expected;
    {
        // The inner scope closes the archive, which flushes its buffer into the memory file before
        // the length and bytes are read.
        CArchive ar(&expected, CArchive::store);
        // The record is written with no animation track.
        shape->TimelineTrackId = 0;
        ar << 1;
        shape->SerializeObject(ar, 0);
        ar << -1;
        // The track goes back to 5 before the command runs, so it is the packing itself that has
        // to write the record with 0.
        shape->TimelineTrackId = 5;
    }
    view->SetCurrentObject(shape);
    Command(32940);
    CDrawObject* package = Package();
    ASSERT_NE(package, nullptr);
    // The sizes must agree before the memcmp, which reads the expected length from both buffers.
    ASSERT_EQ(package->PackageDataSize, int(expected.GetLength()));
    EXPECT_EQ(std::memcmp(package->PackageData.get(), expected.GetBufferPtr(), size_t(expected.GetLength())), 0);
    // The marker -1 is four bytes of 0xFF, and the AND of four bytes is 0xFF only when each of
    // them is.
    const BYTE* end = package->PackageData.get() + package->PackageDataSize - 4;
    EXPECT_EQ(end[0] & end[1] & end[2] & end[3], 0xFF);
}

TEST_F(PackagesTest, ThreeObjectsComeBackInOrderSelectedWhereThePackageWas)
{
    auto shapes = ThreeShapes();
    // Colours and places are copied before packing, because the checks at the end read whatever
    // objects the document then holds and not the pointers from before.
    std::vector<COLORREF> colours;
    std::vector<CRect> places;
    for (CDrawObject* s : shapes)
        colours.push_back(s->FillColor), places.push_back(s->GetOuterRect());
    view->SelectObjects(shapes);
    Command(32940);
    ASSERT_NE(Package(), nullptr);
    view->SetCurrentObject(Package());
    Command(32941);
    // Fatal on a wrong count, since the loop below indexes the first three objects.
    ASSERT_EQ(doc->Objects.size(), 3u);
    EXPECT_EQ(Package(), nullptr);
    EXPECT_EQ(view->GetSelectedCount(), 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(doc->Objects[i]->FillColor, colours[i]);
        EXPECT_TRUE(view->IsSelected(doc->Objects[i].get()));
        EXPECT_EQ(doc->Objects[i]->GetOuterRect(), places[i]);
    }
    EXPECT_EQ(panes.panes[0], CString(u" 3 objects selected"));
}

TEST_F(PackagesTest, AHalfSizePackageUnpacksAtFullSizeCentredOnIt)
{
    CDrawObject* shape = Add(Shape(100, 100, 80, 60, RGB(255, 0, 0)));
    view->SetCurrentObject(shape);
    Command(32940);
    CDrawObject* package = Package();
    ASSERT_NE(package, nullptr);
    package->SetSize(40, 30);
    // Taken before unpacking, while the package is still in the document.
    const CRect half = package->GetOuterRect();
    view->SetCurrentObject(package);
    Command(32941);
    ASSERT_EQ(doc->Objects.size(), 1u);
    const CRect back = doc->Objects.front()->GetOuterRect();
    // The size comes from the packed record, not from the shrunken package. Centring matters too:
    // placed at the package's top left corner instead, the shape's centre would be off by about 20
    // and 15 pixels, far beyond the tolerance of 4.
    EXPECT_EQ(back.Size(), CSize(80, 60));
    EXPECT_NEAR(back.CenterPoint().x, half.CenterPoint().x, 4);
    EXPECT_NEAR(back.CenterPoint().y, half.CenterPoint().y, 4);
}

TEST_F(PackagesTest, ADamagedBlockLeavesTheDrawingAsItWas)
{
    auto shapes = ThreeShapes();
    view->SelectObjects(shapes);
    Command(32940);
    CDrawObject* package = Package();
    ASSERT_NE(package, nullptr);
    // The third record cut short.
    package->PackageDataSize -= 40;
    view->SetCurrentObject(package);
    // Counted just before the command: an unpack that is refused must not leave an undo step
    // behind. The cut of 40 bytes removes the 4-byte end marker and 36 bytes before it.
    const size_t snapshots = doc->UndoList.size();
    Command(32941);
    ASSERT_EQ(doc->Objects.size(), 1u);
    // The same pointer, so the package itself stayed and was not replaced by a copy.
    EXPECT_EQ(doc->Objects.front().get(), package);
    EXPECT_EQ(doc->UndoList.size(), snapshots);
}

TEST_F(PackagesTest, ReloadChoiceOneKeepsTheWidthAndTakesThePackagesAspect)
{
    CDrawObject* shape = Add(Shape(10, 10, 80, 40, RGB(255, 0, 0)));
    view->SetCurrentObject(shape);
    Command(32940);
    CDrawObject* package = Package();
    ASSERT_NE(package, nullptr);
    package->SetSize(100, 100);
    view->SetCurrentObject(package);
    // The hook answers the modal dialog in place of a user. The cast holds only as long as the
    // reload command opens no other kind of dialog while the hook is set.
    const VsDialogHook saved = VsSetDialogHook([](CDialog& d) {
        static_cast<CPackageRDlg&>(d).m_nChoice = CPackageRDlg::PACKAGE_RATIO;
        d.EndDialog(IDOK);
    });
    Command(32942);
    // The previous hook goes back before the checks, so later dialogs are not answered by this
    // one.
    VsSetDialogHook(saved);
    EXPECT_EQ(package->GetOuterWidth(), 100);
    // Integer arithmetic on the two stored extents: with 80 and 40 the height would be 100 * 40 /
    // 80 = 50. The package was made square first, so a reload that changed nothing fails here.
    EXPECT_EQ(package->GetOuterHeight(), 100 * package->PackageExtra2 / package->PackageExtra1);
    EXPECT_EQ(view->CurrentObject(), package);
}

TEST_F(PackagesTest, TwoClonesOfAPackageShareOneLink)
{
    CDrawObject* shape = Add(Shape(10, 10, 40, 40, RGB(255, 0, 0)));
    view->SetCurrentObject(shape);
    Command(32940);
    CDrawObject* package = Package();
    ASSERT_NE(package, nullptr);
    std::vector<CDrawObject*> clones;
    for (int i = 0; i < 2; ++i) {
        // Each clone becomes the current object, so the package has to be made current again or
        // the second pass would start from the first clone.
        view->SetCurrentObject(package);
        Command(32974);
        clones.push_back(view->CurrentObject());
    }
    ASSERT_NE(clones[0], clones[1]);
    EXPECT_NE(CloneNumber(*package), 0);
    for (CDrawObject* clone : clones) {
        // Compared after both clones exist: had the second one given the package a new number, the
        // first would no longer match.
        EXPECT_EQ(CloneOfNumber(*clone), CloneNumber(*package));
        EXPECT_EQ(clone->ObjectName, CString(u"Clone"));
        EXPECT_EQ(clone->Type, OBJ_BITMAPC);
        EXPECT_EQ(clone->GetOuterRect(), package->GetOuterRect());
    }
}

TEST_F(PackagesTest, CompactWithNothingChosenStillTakesASnapshotAndSaysSo)
{
    Add(Shape(10, 10, 40, 40, RGB(255, 0, 0)));
    view->SetCurrentObject(nullptr);
    // Emptied so that the indexes below count only the messages of this call.
    doctest::Messages().clear();
    const size_t snapshots = doc->UndoList.size();
    // The menu offers the command only with a package or a selection; the handler itself is asked here.
    view->OnCompactPackages();
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    ASSERT_EQ(doctest::Messages().size(), 2u);
    EXPECT_EQ(doctest::Messages()[1],
              CString(u"Now is the time to save the file.\nAt this point please don't modify the objects."));
}

TEST_F(PackagesTest, EditInsideOpensThePackageOnceAndAClonesSourceInItsPlace)
{
    CVistrelApp& app = *AppWithDocuments();
    view->SelectObjects(ThreeShapes());
    Command(32940);
    CDrawObject* package = Package();
    ASSERT_NE(package, nullptr);
    // Packing leaves the package current, so the clone command acts on it without another
    // SetCurrentObject.
    Command(32974);
    CDrawObject* clone = view->CurrentObject();
    ASSERT_NE(clone, package);

    // From the clone: its source opens in a document of its own that holds the packed drawing.
    Command(32943);
    std::vector<CVistrelDoc*> editors = Editors(app);
    ASSERT_EQ(editors.size(), 1u);
    // The editor refers to the package although the command was given on the clone; the parent ids
    // tie it to the object and document it came from.
    EXPECT_EQ(editors[0]->ParentObjectId, package->ObjectId);
    EXPECT_EQ(editors[0]->ParentDocumentId, doc->GetRegistryId());
    EXPECT_EQ(editors[0]->Objects.size(), 3u);
    // The application's two package pointers must be null again once the editor is open.
    EXPECT_EQ(app.m_pPackageParentView, nullptr);
    EXPECT_EQ(app.m_pPackageObject, nullptr);

    // Asked again, from the package or the clone, the open editor stays the only one.
    for (CDrawObject* asked : {package, clone}) {
        view->SetCurrentObject(asked);
        Command(32943);
        EXPECT_EQ(Editors(app).size(), 1u);
    }
    // The application is shared by the tests, so an editor left open would be counted by the next
    // one.
    app.CloseAllDocuments(TRUE);
    EXPECT_TRUE(Editors(app).empty());
    // A clone still uses the number, so editing must not have cleared it.
    EXPECT_NE(CloneNumber(*package), 0);
}

TEST_F(PackagesTest, EditInsideUnlinksAnOrphanCloneAndForgetsACloneNumberNoCloneUses)
{
    CVistrelApp& app = *AppWithDocuments();
    CDrawObject* shape = Add(Shape(10, 10, 40, 40, RGB(255, 0, 0)));
    view->SetCurrentObject(shape);
    Command(32940);
    CDrawObject* package = Package();
    ASSERT_NE(package, nullptr);
    Command(32974);
    CDrawObject* clone = view->CurrentObject();
    // Copied as a value because the package is deleted before the number is used again.
    const int number = CloneNumber(*package);
    ASSERT_NE(number, 0);

    // The clone's source deleted: Edit Inside unlinks it and opens nothing.
    view->DeleteObject(package);
    ASSERT_EQ(doc->Objects.size(), 1u);
    view->SetCurrentObject(clone);
    Command(32943);
    EXPECT_EQ(CloneOfNumber(*clone), 0);
    EXPECT_TRUE(Editors(app).empty());

    // A package whose clones are all gone drops its number and opens.
    view->SetCurrentObject(clone);
    Command(32940);
    // The former clone, now unlinked, is what this second package contains.
    CDrawObject* second = Package();
    ASSERT_NE(second, nullptr);
    // The old number is put on the new package by hand, giving it a link that no object in the
    // drawing refers to.
    CloneNumber(*second) = number;
    view->SetCurrentObject(second);
    Command(32943);
    EXPECT_EQ(CloneNumber(*second), 0);
    EXPECT_EQ(Editors(app).size(), 1u);
    app.CloseAllDocuments(TRUE);
}

}  // namespace vistrel_view_packages_test
