// The project file: golden bytes of a new document, round trips of full
// drawings, the older forms, damaged files, the preview and the save that
// must leave the user's file alone when it fails.

#include "common/ScratchFolder.h"
#include "DocumentFixture.h"
#include "ProgramStateDouble.h"
#include "../raster/ImageStoreDouble.h"

#include "document/DocumentServices.h"
#include "objects/KeyFR.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace project_file_test {

using namespace doctest;

// The file's fields written one by one.
class ByteWriter {
public:
    // Writes the low byte first. The conversion to unsigned makes negative values well defined: -1
    // becomes four bytes of 0xFF.
    ByteWriter& Int(int v)
    {
        for (int i = 0; i < 4; ++i) bytes.push_back(BYTE(uint32_t(v) >> (8 * i)));
        return *this;
    }
    // Copies the bit pattern instead of converting the value, so 1.0f is written as 0x3F800000.
    ByteWriter& Float(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return Int(int(u));
    }
    // Two integers, the low half first, which gives the eight bytes in little-endian order.
    ByteWriter& Double(double v)
    {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        Int(int(uint32_t(u)));
        return Int(int(uint32_t(u >> 32)));
    }
    // The archive's form of a Unicode string: the prefix FF FE FF, a length in characters, then
    // two bytes for each. The length is a single byte here, so only strings shorter than 255
    // characters may be passed. An empty string takes 4 bytes and "VUREVOZ5" takes 4 + 16 = 20;
    // the offsets computed in the tests rest on these sizes.
    ByteWriter& Text(const std::u16string& s)
    {
        bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, BYTE(s.size())});
        for (char16_t c : s) bytes.insert(bytes.end(), {BYTE(c), BYTE(c >> 8)});
        return *this;
    }
    ByteWriter& Raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // The default-style block of a new document, then its tail.
    ByteWriter& DefaultStyle(int pen = 0, bool withMarker = true)
    {
        Int(0).Int(0).Text(u"").Text(u"").Float(0.7f).Float(1.0f).Float(1.0f);
        Int(0).Int(1).Int(1).Int(0).Int(1).Int(pen).Int(5).Int(0).Int(100).Int(0).Int(0).Int(1).Int(0).Int(0).Int(0);
        // Without this pair the -1 below stands where 255 would be, and the block ends early. With
        // it, the last eight bytes are the stored fill switch and the -1.
        if (withMarker) Int(255).Int(0);
        return Int(-1);
    }

    Bytes bytes;
};

// Everything up to and including the groups of a file holding no object.
ByteWriter EmptyDrawing(const std::u16string& header = u"VUREVOZ5")
{
    ByteWriter w;
    w.Text(header);
    // Only a header with '5' after its first seven characters carries the preview flag. The size
    // check keeps shorter headers from being indexed past their text. With the default header the
    // whole drawing is 20 + 4 + 16 + 4 + 20 + 4 = 68 bytes.
    if (header.size() > 7 && header[7] == u'5') w.Int(0);
    w.Int(0).Int(0).Int(0xFFFFFF).Int(0);  // canvas, colour, no textures
    w.Int(0);                              // objects
    w.Int(0).Int(0).Int(0).Int(0).Int(0);  // fixed frame and its flags
    w.Int(0);                              // groups
    return w;
}

// Sections 1 to 7 of a new document and the end.
void NewDocumentSections(ByteWriter& w)
{
    // The marker that opens section 1. Any number added to or removed from this function shifts
    // the offsets that the guideline, damage and early-end tests calculate by hand.
    w.Int(0);
    w.Int(1).Int(0).Int(0).Int(0).Int(1).Int(0).Int(0);  // no blueprint, hidden, offset, snap on, no guides
    w.Text(u"").Int(0).Double(1.0).Double(1.0).Double(1.0);
    // These eight numbers end section 1, whose body is 28 + 32 + 32 = 92 bytes after its marker.
    w.Int(95).Int(0).Int(0).Int(0).Int(0).Int(2).Int(64).Int(20);
    w.Int(0);
    for (int i = 0; i < 6; ++i) w.Text(u"");
    // Six empty texts and these five numbers make the 44 bytes of section 2.
    w.Int(0).Int(0).Int(0).Int(0).Int(1);
    w.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0);  // render values and two empty lists
    w.Int(0).Int(0);                              // the oldest files' records: none
    w.Int(0).Int(0).Int(1200);
    w.Int(0).DefaultStyle().Int(0);
    w.Int(0);
    w.Int(0).Int(30).Int(1).Int(255);                       // timeline: no track, 30 fps, auto capture
    w.Int(0);                                               // frame render mode
    w.Int(0).Int(1).Text(u"Scene 1").Int(0).Int(0).Int(255).Int(255);  // one empty scene
    w.Int(-1);
}

// The program's texture registry, preview switch and image compression are
// the test's own: files are written without their preview unless a test
// turns it on.
class ProjectFile : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        program.preview = false;
    }

    // Both doubles are built with the fixture and outlive the documents in a test body, so saves
    // and loads there work on this texture registry and these switches.
    ProgramStateDouble program;
    ImageStoreDouble imageStore;

    // A drawing with every kind of object, groups, guidelines, notes, a
    // blueprint, textures, a timeline and scenes.
    static void FillDrawing(CVistrelDoc& doc)
    {
        doc.CanvasSize = CSize(320, 240);
        doc.CanvasColor = RGB(10, 20, 30);
        doc.Objects.push_back(Shape(10, 10, 60, 40, RGB(255, 0, 0)));
        doc.Objects.push_back(Ellipse(50, 30, 40, 40));
        doc.Objects.push_back(NodePath(100, 100, 50, 30));
        doc.Objects.push_back(BitmapObject(150, 60, 24, 16));
        // A text object: its outline, text and font.
        auto text = NodePath(20, 150, 70, 20);
        // Turns the plain path into a text object.
        text->SubType = OBJ_POLYNOME_TEXT;
        text->Text = u"Vistrel \u00E9t\u00E9";
        text->Font = doc.DefaultFont;
        text->TextSize = 18;
        doc.Objects.push_back(std::move(text));
        auto button = Shape(200, 150, 30, 20, RGB(0, 200, 0));
        button->ConfigureSubpictures(0, 1, 0, 0);
        doc.Objects.push_back(std::move(button));
        auto package = Shape(250, 10, 30, 30, RGB(1, 2, 3));
        const BYTE data[5] = {9, 8, 7, 6, 5};
        package->SetPackageData(data, 5);
        doc.Objects.push_back(std::move(package));
        // Tracks 3 and 9 match the keyframes added below. The highest id must come back as
        // MaxTrackId, and the unselectable object must come back as a canvas lock on track 9
        // alone.
        doc.Objects[0]->TimelineTrackId = 3;
        doc.Objects[2]->TimelineTrackId = 9;
        doc.Objects[2]->Unselectable = 1;

        auto group = std::make_unique<CGroup>();
        // Members are named by object id and not by index, so the objects must already be in the
        // document when the group is built.
        group->Members.Add(doc.Objects[0]->ObjectId);
        group->Members.Add(doc.Objects[1]->ObjectId);
        doc.Groups.push_back(std::move(group));
        // Brings the groups up to date with their new members before the drawing is stored; the
        // full round trip compares Bounds.
        doc.RefreshGroups();

        doc.FixedFrame = CRect(5, 6, 300, 200);
        doc.FixedFrameOn = 1;
        // Together with the timeline tracks this makes the loaded document start in animation
        // mode.
        doc.StaticCanvasSize = 1;
        Bytes blue(8 * 6 * 4, 200);
        doc.Blueprint.CreateFromBGRA(blue.data(), 8, 6);
        doc.BlueprintShown = 1;
        doc.BlueprintOffset = CPoint(-4, 7);
        doc.SnapToGuidelines = 0;
        doc.LockGuidelines = 1;
        doc.VerticalGuides.Add(12);
        doc.VerticalGuides.Add(300);
        // Guides are held as unsigned values; a position left of or above the canvas survives only
        // as its bit pattern and is cast back to int when read.
        doc.HorizontalGuides.Add(DWORD(-5));
        doc.ExportPath = u"/home/someone/Pictures/out.png";
        doc.ExportType = 2;
        doc.ExportColorB = 0.25;
        doc.ExportNumColors = 16;
        doc.GridSize = 8;
        const char16_t* notes[6] = {u"Ann", u"Poster", u"(c) 2026", u"1.2", u"today", u"long\r\nnote"};
        for (int i = 0; i < 6; ++i) doc.Notes[i] = notes[i];
        doc.ShowNotesOnLoad = 1;
        doc.ExportResizeOn = 1, doc.ExportResizeWidth = 640, doc.ExportResizeKeepAspect = 0;
        doc.RenderValue2 = 4;
        doc.RenderList1.Add(u"one");
        doc.RenderList2.Add(u"two");
        // An empty entry must still count as an entry, so the list comes back with two.
        doc.RenderList2.Add(u"");
        doc.ExtraInt1 = 77;
        doc.DefaultPaintStyle.DefaultBrushName = u"Brush 3";
        doc.DefaultPaintStyle.DefaultPaintPair1[0] = -1;
        doc.DefaultPaintStyle.DefaultPaintPair1[1] = 1;
        doc.DefaultPaintStyle.DefaultPaintFloat3 = 2.5f;
        doc.DefaultStyleTail = 3;
        CKeyFR key;
        key.x = 40;
        doc.Timeline.AddKeyframe(0, 3, u"Rectangle", key, 0, 0);
        key.x = 90;
        doc.Timeline.AddKeyframe(24, 3, u"Rectangle", key, 0, 0);
        // The third key opens a second track, for the path on track 9.
        doc.Timeline.AddKeyframe(10, 9, u"Path", key, 0, 0);
        doc.MegaRender = 2;
        const BYTE scene[4] = {1, 2, 3, 4};
        // Stored at index 1, behind the scene a new document already has, which makes two scenes.
        doc.Scenes.StoreScene(1, scene, 4, 48);
        doc.Scenes.currentScene = 1;

        const Bytes texture(4 * 4 * 4, 90);
        // Goes to the registry of the installed program state and not to the document, so a test
        // that loads the drawing again has to empty the registry first.
        GetDocumentServices().programState->TextureBank().AddPastedTexture(texture.data(), 4, 4);
        doc.SaveTexturesInProject = 1;
    }
};

Bytes FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


TEST_F(ProjectFile, ANewDocumentWritesTheseBytes)
{
    CVistrelDoc doc;
    doc.CanvasSize = CSize(0, 0);
    ByteWriter golden = EmptyDrawing();
    NewDocumentSections(golden);
    // Compares the complete file, so a field added, dropped or reordered in the writer shows up
    // here even if the reader was changed to match.
    EXPECT_EQ(Store(doc), golden.bytes);

    // With the preview switch on, 43200 bytes follow the flag: an empty canvas is all grey.
    program.preview = true;
    const Bytes withPreview = Store(doc);
    ASSERT_EQ(withPreview.size(), golden.bytes.size() + CVistrelDoc::kPreviewBytes);
    // The flag follows the header: 4 bytes of string prefix and length, then eight characters of
    // two bytes, which is offset 20. The flag is 4 bytes long, so the picture starts at 24.
    const size_t flagAt = 4 + 16;
    EXPECT_EQ(withPreview[flagAt], 1);
    EXPECT_EQ(Bytes(withPreview.begin() + flagAt + 4, withPreview.begin() + flagAt + 4 + CVistrelDoc::kPreviewBytes),
              Bytes(CVistrelDoc::kPreviewBytes, 128));
}

TEST_F(ProjectFile, AFullDrawingComesBackAsItWasWritten)
{
    CVistrelDoc doc;
    FillDrawing(doc);
    const Bytes bytes = Store(doc);

    // The registry still holds the texture that FillDrawing added; unless it is emptied, the later
    // count of 1 would not show that the file brought the texture back.
    GetDocumentServices().programState->TextureBank().RemoveAll();
    CVistrelDoc loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(loaded.Objects.size(), doc.Objects.size());
    for (size_t i = 0; i < doc.Objects.size(); ++i) {
        EXPECT_EQ(loaded.Objects[i]->ObjectId, doc.Objects[i]->ObjectId) << i;
        EXPECT_EQ(loaded.Objects[i]->GetOuterRect(), doc.Objects[i]->GetOuterRect()) << i;
        EXPECT_FALSE(loaded.Objects[i]->RenderedImage.IsEmpty()) << "objects render as they load";
    }
    EXPECT_EQ(GetDocumentServices().programState->TextureBank().GetCount(), 1);
    // The larger of the two track ids given to the objects, 3 and 9.
    EXPECT_EQ(loaded.MaxTrackId, 9);
    ASSERT_EQ(loaded.Groups.size(), 1u);
    EXPECT_EQ(loaded.Groups[0]->Bounds, doc.Groups[0]->Bounds);
    EXPECT_EQ(loaded.FixedFrame, CRect(5, 6, 300, 200));
    EXPECT_EQ(loaded.VerticalGuides.GetSize(), 2);
    EXPECT_EQ(int(loaded.HorizontalGuides[0]), -5);
    EXPECT_EQ(loaded.Notes[5], CString(u"long\r\nnote"));
    EXPECT_EQ(loaded.RenderList2.GetSize(), 2);
    EXPECT_EQ(loaded.DefaultPaintStyle.DefaultBrushName, CString(u"Brush 3"));
    EXPECT_EQ(loaded.DefaultPaintStyle.DefaultPaintPair1[1], 1);
    EXPECT_EQ(loaded.Timeline.GetTrackCount(), 2);
    EXPECT_EQ(loaded.Scenes.GetCount(), 2);
    EXPECT_EQ(loaded.Scenes.currentScene, 1);
    EXPECT_EQ(loaded.Blueprint.GetWidth(), 8);
    // Stored again, the loaded document gives the same bytes: every object
    // record, group, section and the animation came back whole.
    EXPECT_EQ(Store(loaded), bytes);

    // After the load: animation mode with its pane (tracks and a static
    // canvas size), the button pane, the canvas lock in the timeline.
    EXPECT_EQ(loaded.AnimationMode, 1);
    EXPECT_EQ(shell.timelinePane, 1);
    EXPECT_EQ(shell.buttonPane, 1);
    EXPECT_EQ(loaded.Timeline.IsLockedOnCanvas(9), 1);
    EXPECT_EQ(loaded.Timeline.IsLockedOnCanvas(3), 0);
    // Seven objects were loaded, and the positions run from 0 to 6. No progress display may stay
    // open at the end.
    EXPECT_EQ(shell.progressUpper, 7);
    EXPECT_EQ(shell.lastPosition, 6);
    EXPECT_EQ(shell.progressOpen, 0);
    ASSERT_FALSE(shell.statusTexts.empty());
    EXPECT_EQ(shell.statusTexts.front(), CString(u"Reading textures..."));
    EXPECT_EQ(shell.statusTexts[2], CString(u"Rendering object 1 of 7"));
    EXPECT_EQ(shell.statusTexts.back(), CString(u"Finished..."));
}

TEST_F(ProjectFile, CompressedImagesRoundTripAndTheSwitchIsClearedByTheLoad)
{
    CVistrelDoc doc;
    doc.CanvasSize = CSize(100, 100);
    doc.Objects.push_back(BitmapObject(0, 0, 40, 30));
    imageStore.compress = true;
    const Bytes compressed = Store(doc);
    imageStore.compress = false;
    // The same drawing stored without compression is the yardstick, so no fixed size needs to be
    // known.
    EXPECT_LT(compressed.size(), Store(doc).size());

    // Switched on before loading so that the clearing can be seen; left off, the check after the
    // load would pass whatever the load did.
    imageStore.compress = true;
    CVistrelDoc loaded;
    ASSERT_TRUE(Load(loaded, compressed));
    EXPECT_FALSE(imageStore.compress);
    EXPECT_EQ(std::memcmp(loaded.Objects[0]->Bitmap.GetBits(), doc.Objects[0]->Bitmap.GetBits(), 40 * 30 * 4), 0);
}

TEST_F(ProjectFile, BitmapsLargerThanTheirBoxAreStoredAtTheBoxSize)
{
    CVistrelDoc doc;
    doc.CanvasSize = CSize(100, 100);
    doc.Objects.push_back(BitmapObject(0, 0, 40, 30));
    doc.Objects.push_back(BitmapObject(50, 50, 20, 10));
    // The first box shrinks from 40 x 30 to 20 x 15, below its bitmap. The second grows from 20 x
    // 10 to 40 x 20, above it. Only the first bitmap is scaled when stored.
    doc.Objects[0]->Box.Grow(-20, -15);
    doc.Objects[1]->Box.Grow(20, 10);
    CVistrelDoc loaded;
    ASSERT_TRUE(Load(loaded, Store(doc)));
    EXPECT_EQ(loaded.Objects[0]->Bitmap.GetWidth(), 20);
    EXPECT_EQ(loaded.Objects[0]->Bitmap.GetHeight(), 15);
    EXPECT_EQ(loaded.Objects[1]->Bitmap.GetWidth(), 20) << "a smaller bitmap is not enlarged";
}

TEST_F(ProjectFile, OlderHeadersLoadAndUnknownOnesAreRefused)
{
    for (const char16_t* header : {u"VUREVOZW1.0", u"VUREVOZW2.0", u"VUREVOZ3", u"VUREVOZ4"}) {
        ByteWriter w = EmptyDrawing(header);
        // The end marker directly after the groups, so no later section is present.
        w.Int(-1);
        CVistrelDoc doc;
        EXPECT_TRUE(Load(doc, w.bytes)) << CString(header).ToUtf8();
        EXPECT_EQ(doc.CanvasColor, 0xFFFFFFu);
    }
    struct Refused {
        const char16_t* header;
        const char16_t* message;
    };
    // The first three names begin with "VUREVOZ" but are not a known form, and are reported as
    // newer. The last two lack that beginning and are reported as no project at all.
    for (const Refused& r : {Refused{u"VUREVOZ2.1", u"It was probably made by a newer version of the program."},
                             Refused{u"VUREVOZ6", u"It was probably made by a newer version of the program."},
                             Refused{u"VUREVOZ", u"It was probably made by a newer version of the program."},
                             Refused{u"VUREVO5", u"This is not a valid project file."},
                             Refused{u"", u"This is not a valid project file."}}) {
        Messages().clear();
        ByteWriter w = EmptyDrawing(u"VUREVOZ5");
        ByteWriter head;
        head.Text(r.header);
        Bytes bytes = head.bytes;
        // Skips the 20 bytes of the ordinary header, so the tested name stands in front of an
        // otherwise valid body and is the only reason to refuse it.
        bytes.insert(bytes.end(), w.bytes.begin() + 20, w.bytes.end());
        CVistrelDoc doc;
        doc.CanvasSize = CSize(33, 44);
        EXPECT_FALSE(Load(doc, bytes));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], CString(r.message));
        // The header is judged before the document is touched: the canvas set above stays as it
        // was.
        EXPECT_EQ(doc.CanvasSize, CSize(33, 44)) << "no stand-in canvas";
    }
}

TEST_F(ProjectFile, TheStoredPreviewIsSkippedAndAFlagOfZeroHasNone)
{
    CVistrelDoc doc;
    doc.CanvasSize = CSize(50, 40);
    doc.CanvasColor = RGB(1, 2, 3);
    program.preview = true;
    const Bytes withPreview = Store(doc);
    program.preview = false;
    const Bytes without = Store(doc);
    // The flag takes its 4 bytes in both files; only the 120 x 120 x 3 = 43200 picture bytes
    // differ.
    EXPECT_EQ(withPreview.size(), without.size() + CVistrelDoc::kPreviewBytes);
    for (const Bytes* bytes : {&withPreview, &without}) {
        CVistrelDoc loaded;
        ASSERT_TRUE(Load(loaded, *bytes));
        // Size and colour lie right behind the preview, so a skip of the wrong length would spoil
        // both.
        EXPECT_EQ(loaded.CanvasSize, CSize(50, 40));
        EXPECT_EQ(loaded.CanvasColor, RGB(1, 2, 3));
    }
}

TEST_F(ProjectFile, AFileEndingAfterTheGroupsKeepsTheNewDocumentsSections)
{
    ByteWriter w = EmptyDrawing();
    w.Int(-1);
    CVistrelDoc doc;
    doc.RenderList1.Add(u"kept?");
    ASSERT_TRUE(Load(doc, w.bytes));
    EXPECT_EQ(doc.SnapToGuidelines, 1);
    EXPECT_EQ(doc.VerticalGuides.GetSize(), 0);
    EXPECT_EQ(doc.Notes[0], CString());
    EXPECT_EQ(doc.ExtraInt2, 1200);
    EXPECT_EQ(doc.DefaultPaintStyle.DefaultPaintInt6, 100);
    EXPECT_EQ(doc.Scenes.GetCount(), 1);
    EXPECT_EQ(doc.RenderList1.GetSize(), 1) << "the render lists are emptied only once section 2 was read";

    // Ending at the marker of section 3: the render lists are emptied all the same.
    CVistrelDoc full;
    const Bytes bytes = Store(full);
    // Counts up from the end of the drawing: 68, then marker and body of section 1 (4 + 92), then
    // marker and body of section 2 (4 + 44). The marker of section 3 is therefore at offset 212.
    const size_t section3Marker = EmptyDrawing().bytes.size() + 4 + 92 + 4 + 44;
    Bytes cut(bytes.begin(), bytes.begin() + long(section3Marker));
    ByteWriter end;
    // Puts -1 where that marker stood, so the shortened file ends in an orderly way and still
    // loads.
    end.Int(-1);
    cut.insert(cut.end(), end.bytes.begin(), end.bytes.end());
    CVistrelDoc later;
    later.RenderList1.Add(u"dropped");
    ASSERT_TRUE(Load(later, cut));
    EXPECT_EQ(later.RenderList1.GetSize(), 0);
}

TEST_F(ProjectFile, TheLegacyTailIsReadAndDropped)
{
    CVistrelDoc source;
    source.Objects.push_back(Shape(0, 0, 20, 20, RGB(9, 9, 9)));
    const Bytes record = [&] {
        CMemFile file;
        {
            // The archive lives in a block of its own because its destructor flushes the buffered
            // bytes into the memory file; the buffer may be read only after that. The object's id
            // is written separately, ahead of its record.
            CArchive ar(&file, CArchive::store);
            ar << source.Objects[0]->ObjectId;
            source.Objects[0]->SerializeObject(ar, 0);
        }
        return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    }();

    ByteWriter drawing;
    drawing.Text(u"VUREVOZ4").Int(100).Int(80).Int(0xFFFFFF).Int(0);
    drawing.Int(1).Raw(record);  // one object of the drawing
    // Five numbers for the fixed frame and its flags, then a group count of zero.
    drawing.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0);
    // The marker -2 announces the legacy tail where other files have a section or the end marker
    // -1. Three integers come before the lists.
    drawing.Int(-2).Int(1).Int(2).Int(3);

    ByteWriter w = drawing;
    // Two lists, one holding a single object and the other two. The three records have to be read
    // to get past them, yet the document keeps just its own object.
    w.Int(2).Int(1).Raw(record).Int(2).Raw(record).Raw(record);
    w.Int(0);
    CVistrelDoc doc;
    ASSERT_TRUE(Load(doc, w.bytes));
    EXPECT_EQ(doc.Objects.size(), 1u);
    EXPECT_EQ(doc.SnapToGuidelines, 1);

    // Counts the rest cannot hold are damage: of lists and of objects in a list.
    for (const Bytes& tail : {ByteWriter().Int(1000000).bytes, ByteWriter().Int(1).Int(1000000).bytes}) {
        // The drawing itself is intact in both files, so the refusal can come only from the count
        // in the tail.
        ByteWriter damaged = drawing;
        damaged.Raw(tail);
        CVistrelDoc other;
        EXPECT_FALSE(Load(other, damaged.bytes));
    }
}

TEST_F(ProjectFile, OpeningIntoADrawingAppendsAfterSayingSo)
{
    CVistrelDoc source;
    source.Objects.push_back(Shape(0, 0, 20, 20, RGB(9, 9, 9)));
    source.Objects.push_back(NodePath(5, 5, 20, 20));
    source.Objects[1]->TimelineTrackId = -3;  // unsigned: above every positive id
    const Bytes bytes = Store(source);

    CVistrelDoc doc;
    doc.Objects.push_back(Shape(50, 50, 10, 10, RGB(1, 1, 1)));
    // As unsigned numbers -3 is 4294967293, which is above 4, so the loaded id replaces the
    // document's maximum.
    doc.MaxTrackId = 4;
    ASSERT_TRUE(Load(doc, bytes));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"Document is Not Empty"));
    EXPECT_EQ(doc.Objects.size(), 3u);
    // Loaded objects go behind the existing one, in the order of the file.
    EXPECT_EQ(doc.Objects[1]->ObjectId, source.Objects[0]->ObjectId);
    EXPECT_EQ(doc.MaxTrackId, -3);
}

TEST_F(ProjectFile, GuidelineFlagsGiveSnapAndLock)
{
    struct Case {
        int flags;
        int snap;
        int lock;
    };
    // Snap is bit 0 and lock is bit 1 of one stored number, so both switched on give 3.
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 1, 1}}) {
        CVistrelDoc source;
        source.SnapToGuidelines = c.snap;
        source.LockGuidelines = c.lock;
        const Bytes bytes = Store(source);
        // Past the 68 bytes of the drawing come the section marker, the blueprint number, the
        // shown switch and the two offset coordinates: 68 + 4 + 4 + 4 + 8 = 88. The values stay
        // below 4, so looking at the low byte is enough.
        const size_t flagsAt = EmptyDrawing().bytes.size() + 4 + 4 + 4 + 8;
        ASSERT_EQ(bytes[flagsAt], BYTE(c.flags));
        CVistrelDoc doc;
        // The receiving document starts with both switches reversed; a load that left either one
        // alone would be noticed.
        doc.SnapToGuidelines = 1 - c.snap;
        doc.LockGuidelines = 1 - c.lock;
        ASSERT_TRUE(Load(doc, bytes));
        EXPECT_EQ(doc.SnapToGuidelines, c.snap) << c.flags;
        EXPECT_EQ(doc.LockGuidelines, c.lock) << c.flags;
    }
}

TEST_F(ProjectFile, AStyleBlockEndingAtItsMarkerDerivesTheFillColourSwitch)
{
    struct Case {
        int pen;
        int useFill;
    };
    // A pen of -1 gives the switch 1, -2 gives 2, and an actual colour gives 0.
    for (const Case c : {Case{-1, 1}, Case{-2, 2}, Case{0x123456, 0}}) {
        ByteWriter w;
        w.DefaultStyle(c.pen, false);
        CVistrelDoc doc;
        CMemFile file(w.bytes.data(), UINT(w.bytes.size()));
        CArchive ar(&file, CArchive::load);
        doc.SerializeDefaultStyle(ar);
        EXPECT_EQ(doc.DefaultPaintStyle.DefaultPaintPair1[0], c.pen);
        EXPECT_EQ(doc.DefaultPaintStyle.DefaultPaintPair1[1], c.useFill) << c.pen;
        // Nothing may be left over: the reader has to take the early -1 as the end of the block
        // and not look for the missing pair.
        EXPECT_EQ(ar.BytesRemaining(), 0u);
    }
    // The full block: the stored switch wins over the derived one.
    ByteWriter w;
    w.DefaultStyle(-2, true);
    // The low byte of the stored switch, which lies just before the closing -1. The pen of -2
    // would derive 2, so a result of 7 can come only from the file.
    w.bytes[w.bytes.size() - 8] = 7;
    CVistrelDoc doc;
    CMemFile file(w.bytes.data(), UINT(w.bytes.size()));
    CArchive ar(&file, CArchive::load);
    doc.SerializeDefaultStyle(ar);
    EXPECT_EQ(doc.DefaultPaintStyle.DefaultPaintPair1[1], 7);
}

TEST_F(ProjectFile, DamagedCountsAndTruncationsRaiseTheArchiveError)
{
    CVistrelDoc source;
    FillDrawing(source);
    const Bytes bytes = Store(source);
    // Every cut through the file: an error, never a crash, and no object added.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 4) {
        CVistrelDoc doc;
        if (!Load(doc, Bytes(bytes.begin(), bytes.begin() + long(cut)))) {
            EXPECT_TRUE(doc.Objects.empty()) << cut;
        }
    }
    // Hostile counts of objects, groups and guidelines.
    const size_t objectCountAt = EmptyDrawing().bytes.size() - 4 * 7;
    // One count is negative and the other is far more than the few remaining bytes could hold.
    // Both must be refused from the number itself.
    for (int count : {-1, 1 << 30}) {
        Bytes damaged = EmptyDrawing().bytes;
        std::memcpy(&damaged[objectCountAt], &count, 4);
        CVistrelDoc doc;
        EXPECT_FALSE(Load(doc, damaged)) << count;
        Bytes groups = EmptyDrawing().bytes;
        // The group count is the last number of an empty drawing.
        std::memcpy(&groups[groups.size() - 4], &count, 4);
        EXPECT_FALSE(Load(doc, groups)) << count;
    }
    CVistrelDoc empty;
    Bytes guides = Store(empty);
    const int huge = 0x7FFFFFFF;
    // The number after the guideline flags, at 68 + 4 + 4 + 4 + 8 + 4 = 92, is the first of the
    // two guide counts. The file is otherwise complete.
    std::memcpy(&guides[EmptyDrawing().bytes.size() + 4 + 4 + 4 + 8 + 4], &huge, 4);
    CVistrelDoc doc;
    EXPECT_FALSE(Load(doc, guides));
}

TEST_F(ProjectFile, ThePreviewFitsTheDrawingIntoTheMiddle)
{
    struct Case {
        int width, height;
        int left, top, w, h;
    };
    // The longer side is scaled down to the 120-pixel square and the rest is centred: 600 x 400
    // becomes 120 x 80 with (120 - 80) / 2 = 20 rows of grey above. For 1000 x 200 the width comes
    // out as 119, not 120, and the odd column falls on the right. A canvas smaller than the square
    // keeps its size, so 60 x 30 starts at (30, 45).
    for (const Case c : {Case{600, 400, 0, 20, 120, 80}, Case{1000, 200, 0, 48, 119, 24}, Case{60, 30, 30, 45, 60, 30}}) {
        CVistrelDoc doc;
        doc.CanvasSize = CSize(c.width, c.height);
        doc.CanvasColor = RGB(250, 10, 10);
        Bytes preview(CVistrelDoc::kPreviewBytes);
        doc.MakePreview(preview.data());
        for (int y = 0; y < CVistrelDoc::kPreviewSide; ++y) {
            for (int x = 0; x < CVistrelDoc::kPreviewSide; ++x) {
                const BYTE* p = &preview[(size_t(y) * CVistrelDoc::kPreviewSide + size_t(x)) * 3];
                const bool inside = x >= c.left && x < c.left + c.w && y >= c.top && y < c.top + c.h;
                // Preview pixels are three bytes in the order red, green, blue; the grey field has
                // 128 in each of them.
                const Bytes expected = inside ? Bytes{250, 10, 10} : Bytes{128, 128, 128};
                // An assertion and not an expectation, so a misplaced picture is reported once
                // instead of for thousands of pixels.
                ASSERT_EQ(Bytes(p, p + 3), expected) << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ProjectFile, ACanvasTooLargeToComposeLeavesTheGreyFieldAndTheSaveGoesOn)
{
    CVistrelDoc doc;
    // At four bytes a pixel this canvas would need 160 GB. Composing it has to fail without
    // stopping the save, because the size itself is valid and must come back on loading.
    doc.CanvasSize = CSize(200000, 200000);
    program.preview = true;
    const Bytes bytes = Store(doc);
    EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 24 + CVistrelDoc::kPreviewBytes),
              Bytes(CVistrelDoc::kPreviewBytes, 128));
    CVistrelDoc loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.CanvasSize, CSize(200000, 200000));
}

TEST_F(ProjectFile, ThePreviewShowsTheObjectsInDrawingOrder)
{
    CVistrelDoc doc;
    // As large as the preview, so canvas and preview coordinates are the same and the points below
    // can be read directly.
    doc.CanvasSize = CSize(120, 120);
    doc.Objects.push_back(Shape(0, 0, 60, 60, RGB(255, 0, 0)));
    doc.Objects.push_back(Shape(30, 30, 60, 60, RGB(0, 0, 255)));
    Bytes preview(CVistrelDoc::kPreviewBytes);
    doc.MakePreview(preview.data());
    auto at = [&](int x, int y) {
        const BYTE* p = &preview[(size_t(y) * 120 + size_t(x)) * 3];
        return Bytes(p, p + 3);
    };
    EXPECT_EQ(at(15, 15), (Bytes{255, 0, 0}));
    EXPECT_EQ(at(45, 45), (Bytes{0, 0, 255})) << "the later object lies in front";
    // Covered by neither shape, so the white canvas shows.
    EXPECT_EQ(at(110, 5), (Bytes{255, 255, 255}));

    // A preview cached earlier is what the next save writes, and it is freed.
    program.preview = true;
    // Filled with a value that rendering this drawing would not give, so its first and last bytes
    // in the file prove that the cache was written in place of a fresh picture.
    doc.PreviewCache = std::make_unique<BYTE[]>(CVistrelDoc::kPreviewBytes);
    std::memset(doc.PreviewCache.get(), 7, CVistrelDoc::kPreviewBytes);
    const Bytes bytes = Store(doc);
    EXPECT_EQ(doc.PreviewCache, nullptr);
    EXPECT_EQ(bytes[24], 7);
    EXPECT_EQ(bytes[24 + CVistrelDoc::kPreviewBytes - 1], 7);
}

TEST_F(ProjectFile, APasswordLineGoesToTheCheck)
{
    CVistrelDoc source;
    source.Notes[2] = u"(c) PWD:secret";
    source.Objects.push_back(Shape(0, 0, 10, 10, 0));
    const Bytes bytes = Store(source);

    CVistrelDoc accepted;
    ASSERT_TRUE(Load(accepted, bytes));
    EXPECT_EQ(shell.passwordLines, std::vector<CString>{u"(c) PWD:secret"});
    EXPECT_EQ(accepted.PasswordRejected, 0);

    shell.acceptPassword = false;
    CVistrelDoc rejected;
    // A wrong password does not make the load fail. It succeeds and sets PasswordRejected, so
    // callers have to look at that flag as well as at the result.
    ASSERT_TRUE(Load(rejected, bytes));
    EXPECT_EQ(rejected.PasswordRejected, 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"Password didn't match"));
    EXPECT_EQ(shell.progressOpen, 0);
}

class ProjectFileOnDisk : public ProjectFile {
protected:
    void SetUp() override
    {
        ProjectFile::SetUp();
        folder = MakeScratchFolder("vistrel-pnv");
    }
    void TearDown() override
    {
        // One test takes write permission away from the folder; without it the files inside could
        // not be removed. It is given back here too in case that test ended early.
        chmod(folder.c_str(), 0700);
        std::error_code ignored;
        // The form with an error code does not throw, so a failed clean-up cannot keep the base
        // TearDown from running.
        std::filesystem::remove_all(folder, ignored);
        ProjectFile::TearDown();
    }
    CString PathOf(const char* name) const { return CString::FromUtf8((folder / name).string()); }

    std::filesystem::path folder;
};

TEST_F(ProjectFileOnDisk, ASavedFileOpensAgain)
{
    CVistrelDoc doc;
    FillDrawing(doc);
    const CString path = PathOf("drawing.pnv");
    ASSERT_TRUE(doc.SaveProjectFile(path.GetString()));
    EXPECT_TRUE(imageStore.compress) << "a save sets the compression switch";

    CVistrelDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.GetString()));
    EXPECT_EQ(opened.Objects.size(), doc.Objects.size());
    EXPECT_FALSE(imageStore.compress);
    // Counts the entries of the folder: the saved project must be the only one, with no temporary
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "nothing left beside it";
}

TEST_F(ProjectFileOnDisk, ARefusedFileLeavesNoPathAndOneMessage)
{
    const CString path = PathOf("newer.pnv");
    ByteWriter w = EmptyDrawing(u"VUREVOZ9");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the document opens the file.
    std::ofstream(folder / "newer.pnv", std::ios::binary).write(reinterpret_cast<const char*>(w.bytes.data()),
                                                                 std::streamsize(w.bytes.size()));
    CVistrelDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path.GetString()));
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    ASSERT_EQ(Messages().size(), 1u);
    // The reason is joined to the path in a single sentence, so the user does not get one box for
    // the header and another for the failed opening.
    EXPECT_EQ(Messages()[0], CString(u"Cannot open the project \"") + path +
                                 CString(u"\": it was probably made by a newer version of the program."));

    // A damaged file gets the framework's report.
    Messages().clear();
    // The string prefix promises eight characters, but only one byte follows, so reading breaks
    // off inside the header.
    std::ofstream(folder / "newer.pnv", std::ios::binary | std::ios::trunc).write("\xFF\xFE\xFF\x08V", 5);
    EXPECT_FALSE(doc.OnOpenDocument(path.GetString()));
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ProjectFileOnDisk, AFailedSaveLeavesTheOldFileByteForByte)
{
    const CString path = PathOf("kept.pnv");
    CVistrelDoc small;
    small.Objects.push_back(Shape(0, 0, 10, 10, RGB(1, 2, 3)));
    ASSERT_TRUE(small.SaveProjectFile(path.GetString()));
    const Bytes before = FileBytes(folder / "kept.pnv");

    CVistrelDoc big;
    big.CanvasSize = CSize(200, 200);
    // Four bitmaps of 64 x 64 hold 65536 bytes of raw pixels, far above the 4096-byte limit set
    // further down.
    for (int i = 0; i < 4; ++i) big.Objects.push_back(BitmapObject(i * 10, 0, 64, 64));

    // A folder that cannot take the new file.
    chmod(folder.c_str(), 0500);
    // A process running as root can write in spite of mode 0500. This part is then passed over,
    // since the save would succeed.
    if (access(folder.c_str(), W_OK) != 0) {
        EXPECT_FALSE(big.SaveProjectFile(path.GetString()));
        EXPECT_EQ(FileBytes(folder / "kept.pnv"), before);
    }
    chmod(folder.c_str(), 0700);

    // A file-size limit reached half way: the write fails with EFBIG.
    Messages().clear();
    imageStore.compress = false;
    // By default this signal ends the process when a write crosses the limit; ignored, the write
    // returns an error that the save can handle.
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays, because an ordinary process could not
    // raise it again afterwards.
    const rlimit limit{4096, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const BOOL saved = big.SaveProjectFile(path.GetString());
    // Limit and signal are restored before anything is checked: the limit covers the whole process
    // and would also hit files written by the test runner.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Messages().size(), 1u) << "the failure is reported once";
    // The old file still has its full content although the new one was partly written, so a save
    // must not write into the existing file directly.
    EXPECT_EQ(FileBytes(folder / "kept.pnv"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "the new file was removed";
}

}  // namespace project_file_test
