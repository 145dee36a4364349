// Package objects: the data block byte for byte and back, short blocks, the
// editor's link to its parent by id (parent closed, object deleted), the
// caller link's two files and notice, and the package image rebuilt from
// its block.

#include "DrawingFixture.h"
#include "TempFolder.h"

#include "document/PackageBlock.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/windowing/ForeignWindows.h"
#include "raster/ISImageEx.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vistrel_doc_package_test {

using namespace drawingtest;

using Bytes = std::vector<BYTE>;

// Counts the ordinary saves a package editor falls back to.
class EditorDoc : public CVistrelDoc {
public:
    // Nothing is written and FALSE is returned; the count alone tells whether the package save
    // fell back to an ordinary one.
    BOOL DoFileSave() override
    {
        ++ordinarySaves;
        return FALSE;
    }
    int ordinarySaves = 0;
};

// Builds expected blocks as 32-bit values with the lowest byte first: 5 gives 05 00 00 00 and -1
// gives FF four times. Going through the unsigned type keeps the shifts well defined for negative
// values.
Bytes Ints(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(BYTE(u >> (8 * i)));
    }
    return bytes;
}

// Gives the bytes one object writes for itself, so that a test can put a block together by hand.
Bytes RecordOf(CDrawObject& object)
{
    CMemFile file;
    {
        // The archive lives in a scope of its own so that it is closed, and what it buffered is in
        // the file, before the bytes are copied out.
        CArchive ar(&file, CArchive::store);
        object.SerializeObject(ar, 0);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// A block of the one object's record that ends right after it.
void GiveOneObject(CDrawObject& package, CDrawObject& object)
{
    // The block is the object count, the record, then -1 as the end mark. None of the settings
    // that may follow the objects are there.
    Bytes block = Ints({1});
    const Bytes record = RecordOf(object);
    block.insert(block.end(), record.begin(), record.end());
    const Bytes end = Ints({-1});
    block.insert(block.end(), end.begin(), end.end());
    package.SetPackageData(block.data(), int(block.size()));
}

Bytes DataOf(const CDrawObject& object)
{
    return Bytes(object.PackageData.get(), object.PackageData.get() + object.PackageDataSize);
}

// `doc` is the parent and holds a bitmap object named "package"; `editor` is the document that
// edits its content. The tests write with one editor and often read with a second.
class PackageTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        doc->CanvasSize = CSize(400, 300);
        package = Add(HalfTransparentBitmap(100, 100, 50, 40), u"package");
        editor = std::make_unique<EditorDoc>();
        // The link is made of ids and not of pointers, so the parent can be closed or the object
        // deleted while the editor still refers to them.
        editor->ParentDocumentId = doc->GetRegistryId();
        editor->ParentObjectId = u"package";
    }
    void TearDown() override
    {
        editor.reset();
        DrawingTest::TearDown();
    }

    // A package editor's drawing written into the parent's object.
    void FillEditor()
    {
        auto a = Shape(20, 30, 40, 20, RGB(255, 0, 0));
        auto b = Shape(70, 60, 30, 30, RGB(0, 255, 0));
        a->ObjectId = u"inner-a";
        b->ObjectId = u"inner-b";
        editor->Objects.push_back(std::move(a));
        editor->Objects.push_back(std::move(b));
        editor->CanvasSize = CSize(200, 150);
        editor->CanvasColor = RGB(1, 2, 3);
        // The settings here and below get values of their own so that a loaded editor can be
        // checked for each of them.
        editor->SnapToGuidelines = 0;
        editor->VerticalGuides.Add(10);
        editor->VerticalGuides.Add(20);
        editor->HorizontalGuides.Add(30);
        editor->PackageOpaque = 1;
    }

    // An empty editor with the same link, as if the package were opened a second time.
    std::unique_ptr<EditorDoc> NewEditor()
    {
        auto next = std::make_unique<EditorDoc>();
        next->ParentDocumentId = doc->GetRegistryId();
        next->ParentObjectId = u"package";
        return next;
    }

    // Points into the parent's drawing. Tests that delete the object or close the parent must not
    // use it afterwards.
    CDrawObject* package = nullptr;
    std::unique_ptr<EditorDoc> editor;
};

TEST_F(PackageTest, TheBlockIsWrittenByteForByte)
{
    editor->SnapToGuidelines = 1;
    editor->VerticalGuides.Add(5);
    editor->CanvasColor = 0x00030201;
    editor->PackageFixedSize = 1;
    editor->PackageOpaque = 0;
    editor->UpdateParentPackage();
    // Twelve values, 48 bytes. The first is the object count of zero; further on, 1 and 5 are one
    // vertical guide at 5, the 0 after them says there are no horizontal guides, then comes the
    // colour, and -1 ends the block.
    EXPECT_EQ(DataOf(*package), Ints({0, 0, 1, 1, 5, 0, 0x030201, 0, 1, 0, 0, -1}));
    EXPECT_EQ(package->Bitmap.GetWidth(), 50);  // nothing to render: the picture stays
}

TEST_F(PackageTest, TheDrawingComesBackInANewEditor)
{
    FillEditor();
    editor->UpdateParentPackage();
    ASSERT_TRUE(package->IsPackage());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(editor->ordinarySaves, 0);
    EXPECT_FALSE(editor->IsModified());
    // Cropped to the objects' union: the package takes that size, scaled into its old box.
    CRect united = editor->Objects[0]->GetFullBoundRectFrom(editor->Objects[0]->GetRedrawRect());
    const CRect second = editor->Objects[1]->GetFullBoundRectFrom(editor->Objects[1]->GetRedrawRect());
    // The expected size is worked out from the redraw rectangles of both shapes, not from the 200
    // x 150 canvas, because the package picture is cropped to what is drawn.
    united.UnionRect(&united, &second);
    EXPECT_EQ(package->Bitmap.GetWidth(), united.Width());
    EXPECT_EQ(package->PackageExtra1, united.Width());
    EXPECT_EQ(package->PackageExtra2, united.Height());
    // The box moves by the crop's offset at a scale of 1, counted from the 100 where the package's
    // left edge was.
    EXPECT_EQ(package->GetOuterRect().left, int(united.left * 1.0 + 100));
    // The whole update is a single undo step in the parent.
    EXPECT_EQ(doc->UndoList.size(), 1u);

    auto next = NewEditor();
    next->LoadPackage();
    EXPECT_EQ(next->PackageEditing, 1);
    EXPECT_EQ(next->GetTitle(), CString(u"Package"));
    ASSERT_EQ(next->Objects.size(), 2u);
    EXPECT_EQ(next->SnapToGuidelines, 0);
    ASSERT_EQ(next->VerticalGuides.GetSize(), 2);
    EXPECT_EQ(next->VerticalGuides[1], 20u);
    ASSERT_EQ(next->HorizontalGuides.GetSize(), 1);
    EXPECT_EQ(next->CanvasColor, RGB(1, 2, 3));
    EXPECT_EQ(next->PackageOpaque, 1);
    // The canvas is now the cropped size and the objects were moved by the crop's offset, so the
    // first one starts at the origin.
    EXPECT_EQ(next->CanvasSize, CSize(united.Width(), united.Height()));
    const CRect first = next->Objects[0]->GetFullBoundRectFrom(next->Objects[0]->GetRedrawRect());
    EXPECT_EQ(first.TopLeft(), CPoint(0, 0));

    // Written again unchanged, the block is the same bytes.
    const Bytes before = DataOf(*package);
    // Loading moved the objects to the origin. They are put back by the same offset so that the
    // second write starts from the same positions as the first.
    next->Objects[0]->Box.Offset(united.left, united.top);
    next->Objects[1]->Box.Offset(united.left, united.top);
    next->UpdateParentPackage();
    EXPECT_EQ(DataOf(*package), before);
}

TEST_F(PackageTest, ABlockEndingAfterTheObjectsKeepsTheEditorsOwnSettings)
{
    GiveOneObject(*package, *Shape(5, 5, 20, 20, RGB(0, 0, 255)));
    // These settings are made before loading. The block has none of its own, so they must come
    // through untouched instead of being reset to defaults.
    editor->CanvasColor = RGB(9, 9, 9);
    editor->VerticalGuides.Add(77);
    editor->SnapToGuidelines = 1;
    editor->PackageOpaque = 1;
    editor->LoadPackage();
    ASSERT_EQ(editor->Objects.size(), 1u);
    EXPECT_EQ(editor->CanvasColor, RGB(9, 9, 9));
    ASSERT_EQ(editor->VerticalGuides.GetSize(), 1);
    EXPECT_EQ(editor->VerticalGuides[0], 77u);
    EXPECT_EQ(editor->SnapToGuidelines, 1);
    EXPECT_EQ(editor->PackageOpaque, 1);
}

TEST_F(PackageTest, AOneObjectPackageOpensAtTheOriginOnACanvasOfItsSize)
{
    // The object was stored at (50, 60) and is expected at (0, 0) after loading, with the canvas
    // just its outer size.
    GiveOneObject(*package, *Shape(50, 60, 20, 30, RGB(0, 0, 255)));
    editor->LoadPackage();
    ASSERT_EQ(editor->Objects.size(), 1u);
    const CDrawObject& only = *editor->Objects[0];
    EXPECT_EQ(only.GetFullBoundRectFrom(only.GetRedrawRect()).TopLeft(), CPoint(0, 0));
    EXPECT_EQ(editor->CanvasSize, CSize(only.GetOuterWidth(), only.GetOuterHeight()));
}

TEST_F(PackageTest, AClosedParentIsSaidAndTheEditorSavesLikeAnyDocument)
{
    FillEditor();
    // The parent is destroyed while the editor still holds its id, so the lookup by id has to find
    // nothing.
    doc.reset();
    editor->PackageEditing = 1;
    editor->UpdateParentPackage();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"The Parent document doesn't exist (was closed)"));
    // The link is given up, and from here on the editor is saved as a document of its own; the
    // ordinary save counted below is that fallback.
    EXPECT_EQ(editor->PackageEditing, 0);
    EXPECT_EQ(editor->ordinarySaves, 1);
    // Nothing to load from either.
    auto next = std::make_unique<EditorDoc>();
    next->ParentDocumentId = editor->ParentDocumentId;
    next->ParentObjectId = u"package";
    next->LoadPackage();
    EXPECT_EQ(next->PackageEditing, 0);
    EXPECT_TRUE(next->Objects.empty());
}

TEST_F(PackageTest, ADeletedPackageObjectIsSaidAndNothingIsSaved)
{
    FillEditor();
    // The parent stays open and just the object is gone. Unlike with a closed parent, there is no
    // fallback to an ordinary save.
    doc->RemoveObject(package);
    editor->UpdateParentPackage();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"The original Package object was deleted from Parent.\nCan't update..."));
    EXPECT_EQ(editor->ordinarySaves, 0);
}

TEST_F(PackageTest, ADamagedBlockSaysReadErrorAndLeavesThePackageAlone)
{
    FillEditor();
    editor->UpdateParentPackage();
    Bytes damaged = DataOf(*package);
    // Half the block keeps its object count but not all the data it promises, so the read breaks
    // off midway.
    damaged.resize(damaged.size() / 2);
    package->SetPackageData(damaged.data(), int(damaged.size()));
    // Picture width and reference size are noted so that a half-done rebuild would show.
    const int width = package->Bitmap.GetWidth(), reference = package->PackageExtra1;
    EXPECT_EQ(doc->RebuildPackageImage(package, nullptr), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"Read Error"));
    EXPECT_EQ(package->Bitmap.GetWidth(), width);
    EXPECT_EQ(package->PackageExtra1, reference);

    // A count of 2147483647 with no record behind it. The read must end with the error for missing
    // data and leave the editor without objects.
    const Bytes huge = Ints({0x7FFFFFFF});
    package->SetPackageData(huge.data(), int(huge.size()));
    EXPECT_EQ(doc->RebuildPackageImage(package, nullptr), 0);
    auto next = NewEditor();
    next->LoadPackage();
    EXPECT_TRUE(next->Objects.empty());
    EXPECT_EQ(Messages().back(), CString(u"Read Error"));
}

TEST_F(PackageTest, RebuildingUsesTheBlocksFlagsWithoutTakingThem)
{
    FillEditor();
    // With a fixed size the picture takes the package's reference size, 200 x 150, instead of the
    // crop to the objects.
    editor->PackageFixedSize = 1;
    package->PackageExtra1 = 200;
    package->PackageExtra2 = 150;
    editor->UpdateParentPackage();
    ASSERT_EQ(package->Bitmap.GetWidth(), 200);
    package->Bitmap.Create(1, 1);
    // The parent's own flags are set opposite to those in the block. The rebuild must follow the
    // block to reach 200 x 150 and still leave these at 0.
    doc->PackageFixedSize = 0;
    doc->PackageOpaque = 0;
    EXPECT_EQ(doc->RebuildPackageImage(package, nullptr), 1);
    EXPECT_EQ(package->Bitmap.GetWidth(), 200);
    EXPECT_EQ(package->Bitmap.GetHeight(), 150);
    EXPECT_EQ(doc->PackageFixedSize, 0);
    EXPECT_EQ(doc->PackageOpaque, 0);

    // No objects and the end mark. This counts as a success, not a read error, and sets the
    // reference size to zero.
    const Bytes empty = Ints({0, -1});
    package->SetPackageData(empty.data(), int(empty.size()));
    EXPECT_EQ(doc->RebuildPackageImage(package, nullptr), 1);
    EXPECT_EQ(package->PackageExtra1, 0);
    EXPECT_EQ(package->PackageExtra2, 0);
}

// Another program's window, as the desktop services would report it.
class CallerWindows : public VsForeignWindows {
public:
    bool Exists(HWND) override { return exists; }
    bool IsVisible(HWND) override { return exists; }
    bool GetRect(HWND, RECT*) override { return false; }
    CString GetText(HWND) override { return CString(); }
    HWND GetParent(HWND) override { return nullptr; }
    HWND GetWindow(HWND, UINT) override { return nullptr; }
    HWND NextToOwn(unsigned long long, UINT) override { return nullptr; }
    // Records the message and reports success without sending anything, so a test can check what
    // the caller would have received.
    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        posts.push_back({hwnd, message, wParam, lParam});
        return true;
    }
    struct Posted {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Set to false to play a caller that has been closed.
    bool exists = true;
    std::vector<Posted> posts;
};

// Adds a caller in another program to the package editor and sends the temporary files to a folder
// of the test's own.
class CallerTest : public PackageTest {
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        folder = MakeTempFolder();
        const char* old = std::getenv("TMPDIR");
        // An unset variable is remembered as an empty string, which is how TearDown knows to unset
        // it again.
        oldTemp = old ? old : "";
        // This comes after the folder was made, so the folder itself lies in the usual temporary
        // place and the files written by the save go into it.
        setenv("TMPDIR", folder.c_str(), 1);
        VsSetForeignWindows(&windows);
        editor->CallerWindow = reinterpret_cast<HWND>(kVsForeignHandleBase + 0x4321);
        editor->PackageId = 7;
    }
    void TearDown() override
    {
        VsSetForeignWindows(nullptr);
        if (oldTemp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTemp.c_str(), 1);
        std::filesystem::remove_all(folder);
        PackageTest::TearDown();
    }

    std::filesystem::path folder;
    std::string oldTemp;
    CallerWindows windows;
};

TEST_F(CallerTest, ASaveWritesTheTwoFilesAndTellsTheCaller)
{
    FillEditor();
    editor->UpdateCallerPackage();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "TEMP7.pnv"));
    CISImageEx picture;
    // Must be set before loading so that the alpha channel is kept and the 32 bits checked below
    // can be seen.
    picture.keepAlpha = true;
    ASSERT_EQ(picture.LoadFile(Path(folder / "TEMP7.png")), 0u);
    // The picture for a caller covers the whole 200 x 150 canvas, not the crop used for a parent's
    // package.
    EXPECT_EQ(picture.GetSize(), CSize(200, 150));
    EXPECT_EQ(picture.bitCount, 32u);
    ASSERT_EQ(windows.posts.size(), 1u);
    EXPECT_EQ(windows.posts[0].message, 0x815u);
    // The message carries the package id, the same 7 that is in both file names, so the caller can
    // tell which package was saved.
    EXPECT_EQ(windows.posts[0].wParam, WPARAM(7));
    EXPECT_EQ(windows.posts[0].lParam, LPARAM(0));
}

TEST_F(CallerTest, AClosedCallerBreaksTheLinkOnce)
{
    windows.exists = false;
    editor->UpdateCallerPackage();
    ASSERT_EQ(Messages().size(), 1u);
    // The handle is cleared with the first message. The second update then finds no caller and
    // adds no message, so the person is told once.
    EXPECT_EQ(editor->CallerWindow, nullptr);
    EXPECT_TRUE(windows.posts.empty());
    editor->UpdateCallerPackage();
    EXPECT_EQ(Messages().size(), 1u);
    // With the caller gone, neither of the two updates writes the project file.
    EXPECT_FALSE(std::filesystem::exists(folder / "TEMP7.pnv"));
}

}  // namespace vistrel_doc_package_test
