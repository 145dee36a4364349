// CVistrelView: drops on the canvas. Objects dragged in through the drop
// target land centred on the drop point, copy with Ctrl and move without; a
// text is read as the path of an object file through the bounded reader;
// files from the file manager are placed by their extension or the probe.

#include "PlacementDoubles.h"
#include "ViewFixture.h"

#include "animation/FrameFileFixtures.h"
#include "common/ScratchFolder.h"
#include "document/DocumentClipboardServices.h"
#include "document/ObjectTransfer.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "raster/ISImageEx.h"
#include "view/DEDropTarget.h"

#include <cstring>
#include <string>

namespace vistrel_view_drop_test {

using doctest::Shape;
using viewtest::ViewFixture;

HGLOBAL BlockOf(const void* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    return block;
}

// The terminating zero is part of the block, as the Unicode text format requires: two characters
// take six bytes.
HGLOBAL TextBlock(const std::u16string& text) { return BlockOf(text.c_str(), (text.size() + 1) * sizeof(char16_t)); }

class DropTest : public ViewFixture {
protected:
    // The data source takes over the block, so callers build a new one for each drop and do not
    // free it.
    DROPEFFECT Play(UINT format, HGLOBAL block, CPoint point, DWORD keys)
    {
        COleDataSource source;
        source.CacheGlobalData(format, block);
        return CDragDrop::PlayForTests(view->m_hWnd, source, point, keys, true);
    }
    CString ObjectFile(const char* name, const std::vector<CDrawObject*>& objects)
    {
        const CString path = folder.ChildC(name);
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        WriteTransferRecord(ar, objects);
        // The archive is closed before the file, since closing it writes out what it still
        // buffers.
        ar.Close();
        file.Close();
        return path;
    }
    ScratchFolder folder;
    viewtest::FakePlacementServices services;
};

TEST_F(DropTest, ObjectsLandCentredOnTheDropPointCopyWithCtrlMoveWithout)
{
    CDrawObject* a = Add(Shape(10, 10, 40, 20, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(70, 40, 20, 20, RGB(0, 0, 255)));
    HGLOBAL record = MakeTransferBlock({a, b});
    // The record is copied out of its block because two drops follow and each needs a block of its
    // own.
    const std::string bytes(static_cast<const char*>(GlobalLock(record)), GlobalSize(record));
    GlobalUnlock(record);
    GlobalFree(record);

    struct Case {
        DWORD keys;
        DROPEFFECT effect;
    } cases[] = {{MK_CONTROL, DROPEFFECT_COPY}, {0, DROPEFFECT_MOVE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // This removes the objects added by the previous case and keeps the first two, so the
        // pointers a and b stay valid.
        doc->Objects.resize(2);
        doc->UpdateAllViews(nullptr);
        const CPoint drop(300, 200);
        EXPECT_EQ(Play(ObjectClipboardFormat(), BlockOf(bytes.data(), bytes.size()), drop, c.keys), c.effect);
        ASSERT_EQ(doc->Objects.size(), 4u);
        // New objects are appended, so the dropped ones are at 2 and 3. The first of them is
        // centred on the point, not the pair as a whole; the second follows at (70 - 10, 40 - 10)
        // = (60, 30) from it.
        const CRect first = doc->Objects[2]->GetOuterRect();
        EXPECT_EQ(first.CenterPoint(), view->ClientToCanvas(drop));
        // The second keeps its distance to the first.
        EXPECT_EQ(doc->Objects[3]->GetOuterRect().TopLeft() - first.TopLeft(), CSize(60, 30));
        EXPECT_EQ(view->GetSelectedCount(), 2);
        EXPECT_EQ(a->GetOuterRect().TopLeft(), CPoint(10, 10)) << "the source keeps its objects";
    }
}

TEST_F(DropTest, ATextIsAnObjectFilePathReadOnlyThroughTheBoundedReader)
{
    CDrawObject* shape = Add(Shape(10, 10, 40, 20, RGB(255, 0, 0)));
    const CString file = ObjectFile("one.sww", {shape});
    const CString notARecord = folder.ChildC("notes.txt");
    folder.WriteFile("notes.txt", "\xFF\xFF\xFF\x7F just words, no record");
    // The middle row names a file that exists but holds no record; the last path, 601 units with
    // its slash, is over the limit. Both must leave the document as it was.
    struct Case {
        const char* name;
        std::u16string text;
        size_t added;
    } cases[] = {
        {"an object file", std::u16string(static_cast<LPCTSTR>(file)), 1},
        {"a file that holds no record", std::u16string(static_cast<LPCTSTR>(notARecord)), 0},
        {"a path longer than 520 units", u"/" + std::u16string(600, u'a'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.resize(1);
        doc->UpdateAllViews(nullptr);
        Play(CF_UNICODETEXT, TextBlock(c.text), CPoint(200, 100), 0);
        EXPECT_EQ(doc->Objects.size(), 1 + c.added);
        // Without an added object the last one would be the original shape, which has nothing to
        // do with the drop point.
        if (c.added) {
            EXPECT_EQ(doc->Objects.back()->GetOuterRect().CenterPoint(), view->ClientToCanvas(CPoint(200, 100)));
        }
    }
}

TEST_F(DropTest, ADragWithoutAnAcceptedFormatIsRefused)
{
    // The block is a proper 2 x 2 bitmap and the Ctrl key asks for a copy, so the refusal comes
    // from the format alone.
    const std::vector<uint8_t> dib = vsclip::WriteDib(vsclip::Pixels{2, 2, {0xFF000000, 0, 0, 0}}, false);
    EXPECT_EQ(Play(CF_DIB, BlockOf(dib.data(), dib.size()), CPoint(50, 50), MK_CONTROL), DROPEFFECT_NONE);
    EXPECT_TRUE(doc->Objects.empty());
}

TEST_F(DropTest, DroppedFilesArePlacedByExtensionOrProbeAndTheRestSkipped)
{
    // The JPEG and the frame file have real content because the view looks into them; the other
    // three hold plain text.
    CISImageEx picture;
    fixtures::SolidPicture(picture, 6, 4, 24, 200);
    const CString jpeg = folder.ChildC("photo.JPEG");
    ASSERT_EQ(picture.SaveFile(jpeg, IS_TYPE_JPEG), 0u);
    const CString frames = folder.ChildC("clip.fbf");
    ASSERT_TRUE(fixtures::WriteJpegFrames(frames, 3));
    folder.WriteFile("Shot.PNG", "placed by its name, not read here");
    folder.WriteFile("moving.gif", "asked about as an animation");
    folder.WriteFile("notes.xyz", "nothing the kit knows");

    // The last three numbers are requests to the image loader, questions about an animation, and
    // objects made. A GIF counts in all three, while a frame file becomes an object without
    // passing through the loader.
    struct Case {
        const char* name;
        CString path;
        int editMode;
        size_t loads, gifs, objects;
    } cases[] = {
        {".JPEG through the probe", jpeg, 1, 1, 0, 1},
        {".PNG by its extension", folder.ChildC("Shot.PNG"), 1, 1, 0, 1},
        {"a picture on a capture-mode document", folder.ChildC("Shot.PNG"), 0, 1, 0, 1},
        {".fbf as an animated object", frames, 1, 0, 0, 1},
        {".gif", folder.ChildC("moving.gif"), 1, 1, 1, 1},
        {"unknown: skipped", folder.ChildC("notes.xyz"), 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        doc->EditMode = c.editMode;
        // The flag is cleared just before the drop, so finding it set afterwards is this drop's
        // doing. That is expected even for the file that is skipped.
        doc->SetModifiedFlag(FALSE);
        services.asked.clear();
        services.gifs.clear();
        const std::vector<uint8_t> list = vsclip::WriteDropFiles({c.path});
        // The receiver of this message owns the handle, so the test does not free the block.
        view->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(BlockOf(list.data(), list.size())), 0);
        EXPECT_EQ(services.asked.size(), c.loads);
        EXPECT_EQ(services.gifs.size(), c.gifs);
        EXPECT_EQ(doc->Objects.size(), c.objects);
        EXPECT_EQ(doc->EditMode, 1) << "a placed picture is an object of the drawing";
        EXPECT_TRUE(doc->IsModified());
    }
}

}  // namespace vistrel_view_drop_test
