// CVistrelView: the package and clone pictures compacted to tinted previews,
// new clone numbers, the package editor found by its registry ids, the
// library thumbnails, the frame file's copy into the per-user cache, and the
// screen bitmaps of printing.

#include "ViewFixture.h"

#include "animation/UserDiffData.h"
#include "document/ObjectLinks.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Random.h"
#include "platform/gdi/GdiApi.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vistrel_view_package_services_test {

using doctest::Shape;
using viewtest::ViewFixture;

std::string FileBytes(const CString& path)
{
    // A file that is missing gives an empty string, so the size checks fail for it too. Binary
    // mode keeps the bytes as they are.
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads a little-endian number of up to 4 bytes by starting at the last one. The bytes 00 00 FF
// give 0xFF0000. The cast to uint8_t keeps bytes above 127 from being sign-extended.
uint32_t LE(const std::string& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

class PackageServicesTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Sends the per-user folder into the scratch folder, so that the cache test does not touch
        // the real one.
        CUserDiffData::SetDocumentsFolderOverride(folder.ChildC("Documents"));
    }
    void TearDown() override
    {
        // The override is static and would reach into later tests, so it is taken back while the
        // scratch folder still exists.
        CUserDiffData::SetDocumentsFolderOverride(CString());
        ViewFixture::TearDown();
    }
    // An object of w x h whose picture is one colour (B, G, R, A each).
    CDrawObject* Solid(int w, int h, BYTE value)
    {
        CDrawObject* object = Add(Shape(0, 0, w, h, RGB(value, value, value)));
        object->Bitmap.Create(w, h);
        object->Bitmap.Fill(RGB(value, value, value), 255);
        // The object keeps its picture's size apart from the bitmap, so both have to be set to
        // agree.
        object->BitmapWidth = w;
        object->BitmapHeight = h;
        return object;
    }
    ScratchFolder folder;
};

// Sizes are divided by 5 in whole numbers: 100 x 60 becomes 20 x 12. A width of 4 would become 0,
// so that package stays as it is.
TEST_F(PackageServicesTest, PackagesAndClonesCompactToAFifthSizeTintedPreview)
{
    struct Case {
        const char* name;
        int w, h;
        bool package;
        int cloneOf;
        BYTE value;
        int expectWidth;
        // Blue and green become 255, and red is half the old value plus half of 255, each cut to a
        // whole number: 0 gives 0 + 127, and 255 gives 127 + 127 = 254.
        BYTE red;
    } cases[] = {
        {"black package", 100, 60, true, 0, 0, 20, 127},
        {"white clone", 100, 60, false, 7, 255, 20, 254},
        {"neither", 100, 60, false, 0, 0, 100, 0},
        {"package under five units", 4, 60, true, 0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        // A second picture in the same drawing shows that only the object handed in is compacted.
        CDrawObject* other = Solid(30, 30, 90);
        CDrawObject* object = Solid(c.w, c.h, c.value);
        object->PackageDataSize = c.package ? 16 : 0;
        CloneOfNumber(*object) = c.cloneOf;
        view->CompactPackage(object);
        EXPECT_EQ(object->Bitmap.GetWidth(), c.expectWidth);
        EXPECT_EQ(other->Bitmap.GetWidth(), 30) << "other objects untouched";
        if (c.expectWidth == 20) {
            EXPECT_EQ(object->BitmapWidth, 20);
            EXPECT_EQ(object->BitmapHeight, 12);
            const BYTE* p = object->Bitmap.GetBits();
            EXPECT_EQ(p[0], 255);
            EXPECT_EQ(p[1], 255);
            EXPECT_EQ(p[2], c.red);
        }
    }
}

// The number is a random value times 114.154824, cut to a whole number. Values 1 to 32767 give 114
// to 3740511, the bounds checked below; a random 0 would give the forbidden 0.
TEST_F(PackageServicesTest, NewCloneNumbersAreNeverZeroNorTaken)
{
    // The first number the generator gives in this second and the next is taken.
    for (time_t t : {time(nullptr), time(nullptr) + 1}) {
        // Repeats the generator's steps: seed with the time, drop two values, use the third. Two
        // seconds are covered because the clock may tick before the view seeds.
        VsSrand(unsigned(t));
        VsRand();
        VsRand();
        CloneNumber(*Add(Shape(0, 0, 5, 5, 0))) = int(VsRand() * 1.14154824 * 100.0);
    }
    for (int i = 0; i < 3; ++i) {
        const int n = view->NewCloneNumber();
        EXPECT_NE(n, 0);
        EXPECT_FALSE(doc->CloneNumberExists(n)) << n;
        EXPECT_GE(n, 114);
        EXPECT_LE(n, 3740511);
    }
}

TEST_F(PackageServicesTest, ThePackageEditorIsFoundByTheRegistryIdsOfItsLink)
{
    CDrawObject* package = Add(Shape(0, 0, 20, 20, 0));
    package->ObjectId = u"pkg-1";
    CDrawObject* other = Add(Shape(0, 0, 20, 20, 0));
    other->ObjectId = u"pkg-2";

    CVistrelDoc* editor = new CVistrelDoc;
    // The document would otherwise delete itself when its last view goes, but the test still
    // deletes it at the end.
    editor->m_bAutoDelete = FALSE;
    editor->PackageEditing = 1;
    // The link is a pair, the parent document's registry id and the object's id. The checks below
    // break one half at a time.
    editor->ParentDocumentId = doc->GetRegistryId();
    editor->ParentObjectId = u"pkg-1";
    CCreateContext context;
    // With the view class and document in the context, Create makes the view and attaches it to
    // the editor document.
    context.m_pNewViewClass = RUNTIME_CLASS(CVistrelView);
    context.m_pCurrentDoc = editor;
    auto* editorFrame = new CFrameWnd;
    ASSERT_TRUE(editorFrame->Create(nullptr, u"Package", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr,
                                    0, &context));
    editorFrame->InitialUpdateFrame(editor, TRUE);

    EXPECT_TRUE(view->ActivatePackageEditor(package));
    EXPECT_FALSE(view->ActivatePackageEditor(other));
    // Another document's object of the same id is not this one.
    editor->ParentDocumentId = doc->GetRegistryId() + 1000;
    EXPECT_FALSE(view->ActivatePackageEditor(package));
    // The frame goes first, as its view still uses the document. An MFC frame deletes itself when
    // its window is destroyed, so only the document is deleted here.
    editorFrame->DestroyWindow();
    delete editor;
}

TEST_F(PackageServicesTest, ThumbnailsAreFiftySquareBmpsCentredOnTheObject)
{
    CDrawObject* wide = Add(Shape(100, 100, 200, 50, RGB(255, 0, 0)));
    const CRect redraw = wide->GetRedrawRect();
    struct Case {
        const char* name;
        BOOL checkerboard;
    } cases[] = {{"object on white", FALSE}, {"style on checks", TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = folder.ChildC("thumb.bmp");
        view->SaveObjectThumbnail(wide, path, c.checkerboard);
        const std::string bmp = FileBytes(path);
        // The headers take 14 + 40 bytes, and a row of 50 * 3 = 150 bytes is padded to 152, a
        // multiple of 4.
        ASSERT_EQ(bmp.size(), 54u + 50 * 152);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(LE(bmp, 18, 4), 50u);
        EXPECT_EQ(LE(bmp, 22, 4), 50u);
        EXPECT_EQ(LE(bmp, 28, 2), 24u);
        // Bottom-up rows of B, G, R padded to 152 bytes: the middle row is the object, the top and bottom its background.
        auto pixel = [&](int x, int yFromTop) { return LE(bmp, 54 + size_t(49 - yFromTop) * 152 + size_t(x) * 3, 3); };
        EXPECT_EQ(pixel(25, 25), 0xFF0000u);
        // White, or the checks' greys 200 and 240 blended by the scaling.
        const uint32_t top = pixel(25, 2);
        const uint32_t grey = top & 0xFF;
        // Multiplying the low byte by 0x010101 repeats it in each channel, so equality means a
        // pure grey.
        EXPECT_EQ(top, grey * 0x010101u) << std::hex << top;
        if (c.checkerboard)
            EXPECT_TRUE(grey >= 200 && grey <= 240) << grey;
        else
            EXPECT_EQ(grey, 255u);
        // The square is the redraw rectangle grown by 10: its band of the object is about 50 / 220 of it tall.
        const int band = (redraw.Height() + 20) * 50 / (redraw.Width() + 20);
        EXPECT_NE(pixel(25, 25 - band / 2 - 3), 0xFF0000u);
        EXPECT_EQ(pixel(25, 25 - band / 2 + 3), 0xFF0000u);
    }

    const CString list = folder.ChildC("list.bmp");
    view->SaveObjectsThumbnail({wide}, list);
    // The object is passed in both calls, so it is the selection that decides whether a file is
    // written.
    EXPECT_FALSE(std::filesystem::exists(list.ToUtf8())) << "nothing selected, nothing written";
    view->SelectObjects({wide});
    view->SaveObjectsThumbnail({wide}, list);
    EXPECT_EQ(FileBytes(list).size(), 54u + 50 * 152);
}

TEST_F(PackageServicesTest, FrameFilesAreCopiedIntoTheCacheOnceAndNeverOverAnother)
{
    // The place under the documents folder where the copies are expected.
    const std::filesystem::path cache = std::filesystem::path(folder.Child("Documents")) / "Vistrel5" / "FBFcache";
    auto write = [&](const char* name, const std::string& bytes) {
        folder.WriteFile(name, bytes);
        return folder.ChildC(name);
    };
    CDrawObject* object = Add(Shape(0, 0, 10, 10, 0));
    struct Case {
        const char* name;
        std::string bytes;
        // After the call the object holds a bare name in place of the path. The loop therefore
        // sets the full path again for each case.
        const char16_t* becomes;
        // Null where no copy is made; the object still takes the name of the file already there.
        const char* cached;
    } cases[] = {
        {"first copy", "frames-1", u"walk.fbf", "walk.fbf"},
        {"the same size again: not copied", "frames-2", u"walk.fbf", nullptr},
        {"another size beside it", "frames-three", u"walk_copy.fbf", "walk_copy.fbf"},
        {"and another: the next free name", "frames-four!", u"walk_copy2.fbf", "walk_copy2.fbf"},
    };
    std::filesystem::create_directories(folder.Child("src"));
    // Sizes are compared with walk.fbf alone. The last two files are both 12 bytes against its 8,
    // yet the last is not matched with walk_copy.fbf but gets a name of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object->sTextureName = write("src/walk.fbf", c.bytes);
        view->CopyFbfToCache(object);
        EXPECT_TRUE(object->sTextureName == c.becomes) << object->sTextureName.ToUtf8();
        if (c.cached) {
            EXPECT_EQ(FileBytes(CString::FromUtf8((cache / c.cached).string())), c.bytes);
        }
    }
    EXPECT_EQ(FileBytes(CString::FromUtf8((cache / "walk.fbf").string())), "frames-1") << "the first copy stays";
    // A bare name is already the cache's.
    view->CopyFbfToCache(object);
    EXPECT_TRUE(object->sTextureName == u"walk_copy2.fbf");
}

TEST_F(PackageServicesTest, PrintBitmapsOfTheDrawingAndOfABuffer)
{
    Add(Shape(10, 10, 20, 20, RGB(0, 0, 255)));
    CBitmap bitmap;
    ASSERT_TRUE(view->RenderDrawingToBitmap(bitmap));
    BITMAP info{};
    bitmap.GetObject(sizeof info, &info);
    // The bitmap covers the whole drawing and not just the 20 x 20 object in it.
    EXPECT_EQ(info.bmWidth, 640);
    EXPECT_EQ(info.bmHeight, 480);
    const BYTE rgb[6] = {1, 2, 3, 4, 5, 6};
    // Two pixels of three bytes each, put into the same CBitmap, so the call has to replace the
    // picture it already holds. A null buffer is refused with FALSE.
    EXPECT_TRUE(view->RgbToBitmap(rgb, 2, 1, bitmap));
    bitmap.GetObject(sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_FALSE(view->RgbToBitmap(nullptr, 2, 1, bitmap));
}

}  // namespace vistrel_view_package_services_test
