// Pictures and objects on the clipboard: the exact blocks the document hands
// over (DIBV5, file list, PNG bytes, output image), clipboard.png as the kit
// reads it back, the object transfer record and its reader resets, capture
// mode's paste, and clipboard files that cannot be written.

#include "DocumentFixture.h"
#include "RecordingClipboard.h"
#include "TempFolder.h"

#include "animation/UserDiffData.h"
#include "document/CaptureSwitchServices.h"
#include "document/ObjectLinks.h"
#include "document/ObjectTransfer.h"
#include "platform/imaging/KitFiles.h"
#include "tests/document/DocumentServicesDouble.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace vistrel_doc_clipboard_test {

using namespace doctest;

// Low byte first, whatever the host's order: 124 gives 7C 00 00 00. The braces build a string of
// exactly four characters, so zero bytes are kept.
std::string LE32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// Reads in binary mode so that no byte is translated. A file that can't be opened gives an empty
// string, not an error.
std::string TestBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Counts the calls the clipboard exchange makes of the mode switch and the
// view, and does what the defaults do.
class RecordingSwitch : public CViewlessCaptureSwitch {
public:
    RecordingSwitch() { SwapDocumentService(&DocumentServices::captureSwitch, this); }
    ~RecordingSwitch() override { SwapDocumentService(&DocumentServices::captureSwitch, nullptr); }
    // Only counts, as these tests have no view to refit.
    void RefitActiveView(CVistrelDoc&) override { ++refits; }
    void PasteObjects(CVistrelDoc& document, HGLOBAL records) override
    {
        ++pastes;
        // The default still does the pasting, so tests can check both the call and the objects it
        // leaves.
        CViewlessCaptureSwitch::PasteObjects(document, records);
    }
    int refits = 0, pastes = 0;
};

// Each test gets its own documents folder, clipboard, mode switch and document. The doubles are
// declared before doc and so outlive it even if TearDown doesn't get to reset it.
class ClipboardTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder = MakeTempFolder();
        // Set before the document is made, so nothing it writes can land in the user's real
        // documents folder.
        CUserDiffData::SetDocumentsFolderOverride(Path(folder));
        doc = std::make_unique<CVistrelDoc>();
        doc->UndoLevels = 5;
    }
    void TearDown() override
    {
        // The document goes while the override is still in force, so its clean-up can't reach the
        // real folder either.
        doc.reset();
        CUserDiffData::SetDocumentsFolderOverride(CString());
        std::filesystem::permissions(folder, std::filesystem::perms::all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(folder);
        DocumentTest::TearDown();
    }
    std::filesystem::path ClipboardFolder() const { return folder / "Vistrel5" / "Clipboard"; }
    // The document takes ownership. The returned pointer stays good as the list grows, because
    // only the owning pointers move, not the objects; it dies when the object leaves the list.
    CDrawObject* Add(std::unique_ptr<CDrawObject> object)
    {
        doc->Objects.push_back(std::move(object));
        return doc->Objects.back().get();
    }

    RecordingClipboard clipboard;
    RecordingSwitch captureSwitch;
    std::filesystem::path folder;
    std::unique_ptr<CVistrelDoc> doc;
};

TEST_F(ClipboardTest, DibV5BlockOfATwoByTwoPictureWithAlpha)
{
    CDIBSection image;
    image.Create(2, 2);
    const BYTE pixels[16] = {1, 2, 3, 0, 10, 20, 30, 128, 40, 50, 60, 255, 70, 80, 90, 64};  // B, G, R, A, bottom row first
    std::memcpy(image.GetBits(), pixels, sizeof pixels);
    // Something of another format is put there first, so that a single entry afterwards proves the
    // old content was cleared. The four bytes are one UTF-16 character and its terminator.
    clipboard.Offer(CF_UNICODETEXT, u"x", 4);
    doc->CopyBitmapAsDibV5(image);

    // The header field by field: its size, width, height, one plane of 32 bits, no compression, 16
    // bytes of pixels, then the zeroed resolution and palette counts, the four channel masks and
    // the colour fields. The positive height means the bottom row comes first. Strings with zero
    // bytes are given their length, since they would otherwise end at the first zero.
    std::string expected = LE32(124) + LE32(2) + LE32(2) + std::string("\x01\x00\x20\x00", 4) + LE32(0) + LE32(16) +
                           std::string(16, '\0') + LE32(0x00FF0000) + LE32(0x0000FF00) + LE32(0x000000FF) +
                           LE32(0xFF000000) + LE32(0x57696E20) + std::string(48, '\0') + LE32(2) +
                           std::string(12, '\0');
    ASSERT_EQ(expected.size(), 124u);
    // The pixels must follow the header unchanged, alpha included, even where alpha is 0.
    expected.append(reinterpret_cast<const char*>(pixels), sizeof pixels);
    // Checked before the lookup below, because indexing held with a missing format would add an
    // entry.
    ASSERT_EQ(clipboard.held.size(), 1u) << "the clipboard was emptied first";
    EXPECT_EQ(clipboard.held[CF_DIBV5], expected);
    EXPECT_FALSE(clipboard.open);
    EXPECT_EQ(clipboard.lastOwner, nullptr);
}

TEST_F(ClipboardTest, FileListBlockOfOnePath)
{
    doc->CopyFileHandleToClipboard(u"/tmp/\u00E9.png");
    // A file list starts with a 20-byte header: the offset of the names, which is 20 too, a drop
    // point of 0, 0, a zero flag and then 1 for wide characters.
    std::string expected = LE32(20) + LE32(0) + LE32(0) + LE32(0) + LE32(1);
    // Each UTF-16 unit goes low byte first, so U+00E9 becomes E9 00.
    for (char16_t c : std::u16string(u"/tmp/\u00E9.png")) expected += std::string{char(c), char(c >> 8)};
    // Two zero characters, one ending the path and one ending the list. With 10 characters in the
    // path that makes 20 + 20 + 4 = 44 bytes.
    expected += std::string(4, '\0');
    EXPECT_EQ(expected.size(), 2 * 10 + 24u);
    EXPECT_EQ(clipboard.held[CF_HDROP], expected);

    // An empty path, or a clipboard that cannot be opened, changes nothing.
    doc->CopyFileHandleToClipboard(CString());
    clipboard.refuseOpen = true;
    doc->CopyFileHandleToClipboard(u"/tmp/other.png");
    EXPECT_EQ(clipboard.held[CF_HDROP], expected);
}

TEST_F(ClipboardTest, ClipboardPngIsReadBackWithItsResolutionAndGoesOnTheClipboardAsBytes)
{
    doc->EditMode = 1;
    doc->CanvasColor = RGB(255, 255, 255);
    // Placed away from the origin so that fitting the canvas has an offset to remove as well as a
    // size to set.
    Add(BitmapObject(30, 20, 16, 10));
    const CString path = doc->CopyAllAsPngFile();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(std::filesystem::path(path.Str()), ClipboardFolder() / "clipboard.png");
    EXPECT_EQ(doc->CanvasSize, CSize(16, 10)) << "the canvas was fitted to the objects";

    HISSRC source = _is6_OpenFileSourceW(path);
    ASSERT_NE(source, nullptr);
    UINT width = 0, height = 0, bits = 0, type = 0;
    KitResolution resolution;
    ASSERT_TRUE(_is6_GetPNGDims(source, &width, &height, &bits, &type, &resolution));
    ASSERT_EQ(width, 16u);
    ASSERT_EQ(height, 10u);
    EXPECT_EQ(bits, 8u);
    EXPECT_EQ(type, UINT(IS6_PNG_RGBA));
    // 2835 pixels a metre is 72 to the inch: 72 / 0.0254 is about 2834.6, rounded up.
    EXPECT_EQ(resolution.x, 2835);
    EXPECT_EQ(resolution.y, 2835);
    EXPECT_EQ(resolution.unit, UINT(IS6_RES_PNG_PER_METRE));
    // Reading the dimensions has moved the source past its start, and the full read needs the file
    // from the beginning.
    _is6_Seek(source, 0, 0);
    HGLOBAL read = _is6_ReadPNG(source, &width, &height, 32, nullptr, 0);
    _is6_CloseSource(source);
    ASSERT_NE(read, nullptr);
    // The drawing's rows from the top, red and blue in file order.
    CDIBSection drawing;
    // The expected pixels come from a fresh rendering of the same drawing, so the test compares
    // the PNG with what the document draws, not with fixed values.
    doc->RenderToBitmap(drawing, TRUE, doc->CanvasColor);
    const BYTE* rgba = static_cast<const BYTE*>(GlobalLock(read));
    int mismatches = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) {
            // The PNG is read from the top row down with four bytes a pixel in R, G, B, A order.
            const BYTE* p = rgba + (size_t(y) * 16 + size_t(x)) * 4;
            // The section stores its bottom row first, so PNG row 0 is compared with row 9, and
            // red and blue trade places in the check below.
            const BYTE* q = drawing.GetBits() + (size_t(9 - y) * 16 + size_t(x)) * 4;
            mismatches += p[0] != q[2] || p[1] != q[1] || p[2] != q[0] || p[3] != q[3];
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(rgba[3], 255);
    GlobalUnlock(read);
    GlobalFree(read);

    EXPECT_EQ(doc->CopyFileToClipboard(path), 1);
    const std::string bytes = TestBytes(path.ToUtf8());
    EXPECT_EQ(clipboard.held[PngClipboardFormat()], bytes);
    // A missing file returns 0 before the clipboard is emptied, so the PNG from the copy before is
    // still there.
    EXPECT_EQ(doc->CopyFileToClipboard(Path(folder / "missing.png")), 0);
    EXPECT_EQ(clipboard.held[PngClipboardFormat()], bytes);
}

TEST_F(ClipboardTest, AClipboardFolderThatCannotBeWrittenPutsNothingOnTheClipboard)
{
    doc->EditMode = 1;
    Add(Shape(0, 0, 12, 12, RGB(0, 0, 255)));
    // The first copy succeeds and creates the folder and file that the failing copies below will
    // run into.
    ASSERT_FALSE(doc->CopyAllAsPngFile().IsEmpty());
    const std::string old = TestBytes(ClipboardFolder() / "clipboard.png");
    clipboard.Offer(CF_UNICODETEXT, u"k", 4);
    // The drawing now differs from the file on disk, so an overwritten clipboard.png could not
    // pass for the old one.
    doc->Objects.back()->FillColor = RGB(255, 0, 0);
    doc->Objects.back()->Render();

    // A read-only folder stops others; the superuser is stopped by a folder
    // name that is taken by a file.
    if (geteuid() != 0) {
        std::filesystem::permissions(ClipboardFolder(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    } else {
        std::filesystem::remove_all(ClipboardFolder());
        std::ofstream(ClipboardFolder()) << "not a folder";
    }
    Messages().clear();
    // Copy All as 32-bit PNG and Copy All as File.
    EXPECT_EQ(doc->CopyFileToClipboard(doc->CopyAllAsPngFile()), 0);
    doc->CopyFileHandleToClipboard(doc->CopyAllAsPngFile());
    // One message for each failed write; the copy calls that follow add none of their own.
    EXPECT_EQ(Messages().size(), 2u);
    // The clipboard must not even be opened, since opening and emptying it would lose the user's
    // text for nothing.
    EXPECT_EQ(clipboard.opens, 0);
    ASSERT_EQ(clipboard.held.size(), 1u);
    EXPECT_EQ(clipboard.held.count(CF_UNICODETEXT), 1u);
    // As superuser the old file was removed with its folder above, so there is nothing to compare.
    if (geteuid() != 0) {
        EXPECT_EQ(TestBytes(ClipboardFolder() / "clipboard.png"), old);
    }
}

TEST_F(ClipboardTest, ARecordOfThreeObjectsRoundTripsInDrawingOrder)
{
    CDrawObject* back = Add(Shape(0, 0, 20, 10, RGB(10, 0, 0)));
    CDrawObject* middle = Add(Ellipse(5, 5, 30, 20));
    CDrawObject* front = Add(NodePath(40, 10, 25, 25));
    back->ObjectId = u"Back00000001";
    // Selected top to bottom; the record lists them as drawn.
    const std::vector<CDrawObject*> record = InDrawingOrder(*doc, {front, middle, back});
    ASSERT_EQ(record, (std::vector<CDrawObject*>{back, middle, front}));
    HGLOBAL block = MakeTransferBlock(record);
    ASSERT_NE(block, nullptr);
    // The record opens with the number of objects as four bytes, low byte first.
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), 4), LE32(3));
    GlobalUnlock(block);

    CVistrelDoc other;
    // The target already holds an object, so the three that are read must land behind it, at
    // positions 1 to 3.
    other.Objects.push_back(Shape(0, 0, 5, 5, 0));
    // Starts as true so that the check below proves the reader cleared it.
    bool damaged = true;
    const std::vector<CDrawObject*> read = ReadTransferBlock(other, block, TransferReader::Paste, &damaged);
    GlobalFree(block);
    EXPECT_FALSE(damaged);
    ASSERT_EQ(read.size(), 3u);
    ASSERT_EQ(other.Objects.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        // The returned pointers are the document's own objects, not copies, so the document goes
        // on owning them.
        EXPECT_EQ(read[i], other.Objects[i + 1].get());
        EXPECT_EQ(read[i]->Type, record[i]->Type);
        EXPECT_EQ(read[i]->FillColor, record[i]->FillColor);
        EXPECT_EQ(read[i]->GetOuterRect(), record[i]->GetOuterRect());
    }
    EXPECT_NE(read[0]->ObjectId, back->ObjectId) << "the record carries no id";

    // The same record as a library object file keeps its group flag.
    const std::filesystem::path file = folder / "three.obj";
    {
        // The inner scope matters: the archive is destroyed first and flushes into the file, then
        // the file closes, and only then is it read back.
        CFile out(Path(file), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        // Set on one object only, to be found again at the head of the list after reading.
        back->Lock = 1;
        WriteTransferRecord(ar, record);
    }
    CVistrelDoc library;
    const auto loaded = ReadTransferFile(library, Path(file), TransferReader::LibraryFile);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0]->Lock, 1);
    EXPECT_TRUE(ReadTransferFile(library, Path(folder / "missing.obj"), TransferReader::ObjectFile).empty());
}

TEST_F(ClipboardTest, CopyingAColourSwatchAlsoGivesItsColourAsText)
{
    clipboard.Offer(CF_TEXT, "old", 4);
    EXPECT_FALSE(CopyObjectsToClipboard(nullptr, {}));
    EXPECT_EQ(clipboard.held.count(CF_TEXT), 1u) << "nothing to copy leaves the clipboard";

    CDrawObject* swatch = Add(NodePath(0, 0, 10, 10));
    // The swatch's text carries a marker and spaces; the clipboard text drops both and gives
    // "RGB(10,20,30)".
    swatch->Text = u"#SW#RGB( 10, 20, 30 )";
    ASSERT_TRUE(CopyObjectsToClipboard(nullptr, {swatch}));
    // The object record and the colour text; the old CF_TEXT entry is gone, so the clipboard was
    // emptied first.
    ASSERT_EQ(clipboard.held.size(), 2u);
    EXPECT_EQ(clipboard.held[ObjectClipboardFormat()].substr(0, 4), LE32(1));
    const std::u16string text(u"RGB(10,20,30)");
    // Thirteen characters and the terminator, two bytes each: 28 bytes.
    EXPECT_EQ(clipboard.held[CF_UNICODETEXT],
              std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2));

    CDrawObject* other = Add(Shape(0, 0, 10, 10, 0));
    ASSERT_TRUE(CopyObjectsToClipboard(nullptr, {swatch, other}));
    EXPECT_EQ(clipboard.held.size(), 1u) << "several objects give no text";
}

TEST_F(ClipboardTest, EachReaderResetsItsFields)
{
    // The copy of a linked clone, animated and in a group.
    CDrawObject* clone = Add(Shape(0, 0, 10, 10, RGB(1, 2, 3)));
    clone->TimelineTrackId = 5;
    // Every field that a reader may reset starts with a value other than zero, so a reset can't be
    // mistaken for a default.
    CloneNumber(*clone) = 77;
    CloneOfNumber(*clone) = 42;
    clone->Lock = 1;
    HGLOBAL block = MakeTransferBlock({clone});

    const struct {
        TransferReader reader;
        int cloneOfWithSource;
        int lock;
    } cases[] = {
        {TransferReader::Paste, 42, 0},      {TransferReader::Duplicate, 42, 0}, {TransferReader::Drop, 0, 0},
        {TransferReader::ObjectFile, 0, 1},  {TransferReader::LibraryFile, 0, 1},
    };
    for (const auto& c : cases) {
        // Without the object numbered 42 in the target, the link would point at nothing, so it
        // must come back as 0 whichever reader is used.
        for (const bool holdsSource : {true, false}) {
            // A new target each time, so objects from one reader can't serve as the source for the
            // next.
            CVistrelDoc target;
            if (holdsSource) {
                target.Objects.push_back(Shape(50, 50, 10, 10, 0));
                CloneNumber(*target.Objects.back()) = 42;
            }
            const std::vector<CDrawObject*> read = ReadTransferBlock(target, block, c.reader);
            ASSERT_EQ(read.size(), 1u);
            const CDrawObject& copy = *read[0];
            const int reader = int(c.reader);
            // The track and the clone's own number belong to the document copied from, so they are
            // cleared in all ten combinations.
            EXPECT_EQ(copy.TimelineTrackId, 0) << reader;
            EXPECT_EQ(CloneNumber(copy), 0) << reader;
            EXPECT_EQ(CloneOfNumber(copy), holdsSource ? c.cloneOfWithSource : 0) << reader << " " << holdsSource;
            EXPECT_EQ(copy.Lock, c.lock) << reader;
        }
    }
    GlobalFree(block);
}

TEST_F(ClipboardTest, ADamagedRecordKeepsTheObjectsReadBeforeTheDamage)
{
    CDrawObject* first = Add(Shape(0, 0, 10, 10, RGB(9, 9, 9)));
    CDrawObject* second = Add(Shape(20, 0, 10, 10, RGB(8, 8, 8)));
    HGLOBAL block = MakeTransferBlock({first, second});
    const size_t size = GlobalSize(block);
    std::string bytes(static_cast<const char*>(GlobalLock(block)), size);
    GlobalUnlock(block);
    GlobalFree(block);

    CVistrelDoc target;
    bool damaged = false;
    // The second record breaks off half-way.
    std::string cut = bytes.substr(0, size - (size - 4) / 4);
    auto read = ReadTransferBytes(target, reinterpret_cast<const BYTE*>(cut.data()), cut.size(),
                                  TransferReader::Drop, &damaged);
    EXPECT_TRUE(damaged);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(target.Objects.size(), 1u);
    EXPECT_EQ(read[0]->FillColor, RGB(9, 9, 9));

    // A count the bytes cannot hold makes no object at all.
    const std::string huge = LE32(100000) + bytes.substr(4);
    read = ReadTransferBytes(target, reinterpret_cast<const BYTE*>(huge.data()), huge.size(), TransferReader::Paste,
                             &damaged);
    EXPECT_TRUE(damaged);
    EXPECT_TRUE(read.empty());
    // The one object is left over from the cut record above.
    EXPECT_EQ(target.Objects.size(), 1u);
}

TEST_F(ClipboardTest, CaptureModePasteOfTextOnlyChangesNothingAndReleasesTheClipboard)
{
    doc->CaptureImage.assign(2 * 2 * 3, 7);
    doc->CaptureWidth = doc->CaptureHeight = 2;
    // A successful picture paste clears the objects, so one that is still there shows the paste
    // stopped early.
    Add(Shape(0, 0, 10, 10, 0));
    clipboard.Offer(CF_TEXT, "hello", 6);
    doc->PasteIntoCaptureMode(nullptr);
    EXPECT_FALSE(clipboard.open);
    // The clipboard has to be opened to look into it, so it must also be closed on the path that
    // finds nothing to use.
    EXPECT_EQ(clipboard.closes, 1);
    EXPECT_EQ(doc->CaptureImage, std::vector<BYTE>(12, 7));
    EXPECT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->EditMode, 0);
    EXPECT_EQ(captureSwitch.pastes, 0);
    EXPECT_TRUE(doc->OutputImage.empty()) << "no after-capture run";
}

TEST_F(ClipboardTest, CaptureModePasteOfARecordSwitchesToEditModeWithTheObjects)
{
    CVistrelDoc source;
    // Far from the origin, so the trim to (0, 0) at the end has something to move.
    source.Objects.push_back(Shape(300, 200, 20, 20, RGB(0, 90, 0)));
    source.Objects.push_back(Shape(330, 200, 20, 20, RGB(0, 0, 90)));
    HGLOBAL block = MakeTransferBlock({source.Objects[0].get(), source.Objects[1].get()});
    std::string record(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalFree(block);
    clipboard.Offer(ObjectClipboardFormat(), record.data(), record.size());

    doc->PasteIntoCaptureMode(nullptr);
    EXPECT_EQ(doc->EditMode, 1);
    // The objects arrive by way of the mode switch's PasteObjects, once for the whole record.
    EXPECT_EQ(captureSwitch.pastes, 1);
    ASSERT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(doc->Objects[1]->FillColor, RGB(0, 0, 90));
    EXPECT_EQ(doc->Objects[0]->GetTrimRect().TopLeft(), CPoint(0, 0)) << "the canvas was trimmed to them";
    EXPECT_FALSE(clipboard.open);
}

TEST_F(ClipboardTest, CaptureModePasteOfABitmapMakesANewCapture)
{
    const BYTE rgb[3 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Packed rows of three pixels, 9 bytes each; the capture must come back just as packed,
    // whatever padding the DIB rows had.
    HGLOBAL dib = _is6_RGBToDIB(rgb, 3, 2, 9, 0);
    clipboard.Offer(CF_DIB, GlobalLock(dib), GlobalSize(dib));
    GlobalFree(dib);
    // An existing object and a quick note, both of which a new capture has to clear.
    Add(Shape(0, 0, 10, 10, 0));
    doc->QuickNoteOn = 1;
    doc->PasteIntoCaptureMode(nullptr);
    EXPECT_EQ(doc->CaptureImage, std::vector<BYTE>(rgb, rgb + sizeof rgb));
    EXPECT_EQ(doc->CaptureWidth, 3);
    EXPECT_EQ(doc->CaptureHeight, 2);
    EXPECT_TRUE(doc->Objects.empty());
    EXPECT_EQ(doc->QuickNoteOn, 0);
    EXPECT_EQ(doc->OutputImage, doc->CaptureImage) << "the after-capture chain ran";
    EXPECT_FALSE(clipboard.open);

    // A damaged DIB gives no picture and leaves the capture.
    const std::string header = LE32(40) + LE32(30000) + LE32(30000) + std::string("\x01\x00\x18\x00", 4);
    // The clipboard still announces a bitmap for this entry, so the paste gets as far as asking
    // for one and receives null.
    clipboard.Offer(CF_DIB, header.data(), header.size());
    doc->PasteIntoCaptureMode(nullptr);
    EXPECT_EQ(doc->CaptureWidth, 3);
    EXPECT_EQ(doc->OutputImage, doc->CaptureImage);
}

TEST_F(ClipboardTest, OutputImageGoesOnAsDibOrDeviceBitmap)
{
    const BYTE rgb[2 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    doc->OutputImage.assign(rgb, rgb + sizeof rgb);
    doc->OutputWidth = doc->OutputHeight = 2;
    doc->ClipboardAsDib = 1;
    doc->CopyOutputToClipboard(nullptr);
    ASSERT_EQ(clipboard.held.count(CF_DIB), 1u);
    const std::string& dib = clipboard.held[CF_DIB];
    BYTE back[12] = {};
    // Read back with 6 bytes a row, two pixels of three, so any padding in the DIB's rows is left
    // out.
    ASSERT_TRUE(_is6_DIBToRGB(dib.data(), dib.size(), back, 6, 0));
    EXPECT_EQ(std::vector<BYTE>(back, back + 12), doc->OutputImage);

    doc->ClipboardAsDib = 0;
    doc->CopyOutputToClipboard(nullptr);
    // The DIB from the first copy is gone, so each copy replaces the whole content and doesn't add
    // a second format.
    ASSERT_EQ(clipboard.held.size(), 1u);
    EXPECT_EQ(clipboard.held[CF_BITMAP], LE32(2) + LE32(2) + std::string(reinterpret_cast<const char*>(rgb), 12));

    // A clipboard that cannot be opened keeps its content.
    clipboard.refuseOpen = true;
    // Switched back to DIB so that a copy which did go through would show as a different format.
    doc->ClipboardAsDib = 1;
    doc->CopyOutputToClipboard(nullptr);
    EXPECT_EQ(clipboard.held.count(CF_DIB), 0u);
    EXPECT_EQ(clipboard.held.count(CF_BITMAP), 1u);
}

TEST_F(ClipboardTest, CopyAllAsDibOfACaptureLeavesTheDocumentInEditMode)
{
    doc->CanvasSize = CSize(8, 6);
    doc->CopyAllAsDib();
    // The fixture's document starts in capture mode; the copy needs a drawing to render, so it
    // switches mode and doesn't switch back.
    EXPECT_EQ(doc->EditMode, 1);
    ASSERT_EQ(clipboard.held.count(CF_DIBV5), 1u);
    // Width and height follow the header's 4-byte size field, so bytes 4 to 11 hold the canvas
    // size.
    EXPECT_EQ(clipboard.held[CF_DIBV5].substr(4, 8), LE32(8) + LE32(6));
}

TEST_F(ClipboardTest, VectorCopiesWriteTheOutlinesIntoTheClipboardFolder)
{
    Add(Shape(0, 0, 10, 10, RGB(255, 0, 0)));
    CDrawObject* hidden = Add(Shape(20, 0, 10, 10, RGB(0, 0, 255)));
    hidden->Hidden = 1;
    // The hidden object is passed in explicitly, so it is the writer, not the caller, that has to
    // skip it.
    const std::vector<CDrawObject*> list{doc->Objects[0].get(), hidden};
    const CString ai = doc->WriteSelectionAsAiFile(list);
    const CString svg = doc->WriteSelectionAsSvgFile(list);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ai.Right(12), CString(u"clipboard.ai"));
    EXPECT_EQ(svg.Right(13), CString(u"clipboard.svg"));
    std::ifstream in(std::filesystem::u8path(svg.ToUtf8()), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The hidden blue square is left out.
    EXPECT_NE(text.find("#ff0000"), std::string::npos) << text;
    EXPECT_EQ(text.find("#0000ff"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(ai.ToUtf8())));
}

TEST_F(ClipboardTest, FittingTheCanvasMovesTheObjectsToTheOrigin)
{
    CDrawObject* a = Add(BitmapObject(50, 40, 20, 10));
    CDrawObject* b = Add(BitmapObject(80, 45, 10, 30));
    EXPECT_EQ(doc->FitCanvasToObjects(), 1);
    // Together the objects span x from 50 to 90 and y from 40 to 75, hence 40 by 35. Both move by
    // (-50, -40), which keeps their distance: the second goes from (80, 45) to (30, 5).
    EXPECT_EQ(doc->CanvasSize, CSize(40, 35));
    EXPECT_EQ(a->GetOuterRect().TopLeft(), CPoint(0, 0));
    EXPECT_EQ(b->GetOuterRect().TopLeft(), CPoint(30, 5));
    EXPECT_EQ(doc->FitCanvasToObjects(), 0) << "nothing left to change";
    doc->FixedFrameOn = 1;
    // Size and positions already fit, yet a fixed frame that is on makes the call report a change.
    EXPECT_EQ(doc->FitCanvasToObjects(), 1);
}

}  // namespace vistrel_doc_clipboard_test
