// CVistrelView: the copy and paste commands through the frame's routing, on a
// clipboard that keeps the exact blocks: what each copy offers, the order in
// which Paste takes objects, "PNG" and DIBs, the pastes into temporary
// objects, damaged records, and capture mode's alpha balloon.

#include "ViewFixture.h"

#include "common/ScratchFolder.h"
#include "controls/CommandIds.h"
#include "document/ObjectLinks.h"
#include "document/ObjectTransfer.h"
#include "document/RecordingClipboard.h"
#include "platform/desktop/ClipboardFormats.h"
#include "tests/document/DocumentServicesDouble.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vistrel_view_clipboard_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Stands in for the shell and keeps each balloon's text in call order, so a test can check both
// how many balloons were raised and what they said.
class BalloonShell : public viewtest::PaneShell {
public:
    void ShowStatusBalloon(const CString& text) override { balloons.push_back(text); }
    std::vector<CString> balloons;
};

// Runs the view's commands against two recorders: `shell` for balloons and `clipboard` for the
// blocks a copy offers. Tests fill `clipboard.held` through `Offer` before a paste and read it
// back through `Held` after a copy.
class ClipboardCommandsTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        SwapDocumentService(&DocumentServices::shell, &shell);
    }
    // SendMessage returns only after the window has handled the message, so the results can be
    // checked on the next line without pumping messages.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // Tests take this count before a command and compare it afterwards: one more means a single
    // undo step, the same number means that the command recorded no change.
    size_t Snapshots() const { return doc->UndoList.size(); }
    // A bitmap object whose every pixel is the B, G, R, A given.
    CDrawObject* Solid(int x, int y, int w, int h, BYTE b, BYTE g, BYTE r, BYTE a)
    {
        // The cast widens `w` first, so the whole product is computed in size_t. The loop then
        // steps one pixel, four bytes, at a time.
        std::vector<BYTE> pixels(size_t(w) * h * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = b;
            pixels[i + 1] = g;
            pixels[i + 2] = r;
            pixels[i + 3] = a;
        }
        auto object = std::make_unique<CDrawObject>();
        object->SetBitmap(pixels.data(), w, h, 0);
        object->BitmapWidth = w;
        object->BitmapHeight = h;
        object->ConvertToBitmapObject(CPoint(x, y));
        return Add(std::move(object));
    }
    // Gives the exact bytes that the objects serialize to, both as the expected content of a copy
    // and as input for a paste after the objects themselves are gone. The length comes from
    // GlobalSize because the record is binary and may hold zero bytes. The block belongs to this
    // helper, which frees it once the string has its copy.
    std::string Record(const std::vector<CDrawObject*>& objects)
    {
        HGLOBAL block = MakeTransferBlock(objects);
        const char* p = static_cast<const char*>(GlobalLock(block));
        std::string bytes(p, GlobalSize(block));
        GlobalUnlock(block);
        GlobalFree(block);
        return bytes;
    }
    // A packed 32-bit DIB of w x h in one colour 0xAARRGGBB.
    static std::vector<uint8_t> Dib(int w, int h, uint32_t argb)
    {
        vsclip::Pixels pixels{w, h, std::vector<uint32_t>(size_t(w) * h, argb)};
        return vsclip::WriteDib(pixels, false);
    }
    std::string Held(UINT format) const
    {
        // Looks up with find because operator[] would add an entry, which a const method cannot do
        // and which would upset the tests that count formats. A format that was not offered reads
        // as an empty string, so callers that depend on it being there check for that first.
        const auto it = clipboard.held.find(format);
        return it == clipboard.held.end() ? std::string() : it->second;
    }

    BalloonShell shell;
    RecordingClipboard clipboard;
};

// ---- copies -----------------------------------------------------------------------------

TEST_F(ClipboardCommandsTest, CopyOffersTheRecordAndASwatchAlsoItsColourText)
{
    CDrawObject* swatch = Add(doctest::NodePath(10, 10, 40, 40));
    // The text the copy offers is this one without the "#SW#" mark and without the blanks:
    // "#SW#RGB( 10, 20, 30 )" becomes "RGB(10,20,30)".
    swatch->Text = u"#SW#RGB( 10, 20, 30 )";
    view->SetCurrentObject(swatch);
    Command(ID_EDIT_COPY);
    EXPECT_EQ(Held(ObjectClipboardFormat()), Record({swatch}));
    const std::string text = Held(CF_UNICODETEXT);
    // Building the string from a bare pointer stops at the terminating zero, so any bytes of the
    // block behind the text don't enter the comparison.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text.data())), u"RGB(10,20,30)");

    // Nothing current and nothing selected: the clipboard keeps what it held.
    clipboard.held.clear();
    view->SetCurrentObject(nullptr);
    Command(ID_EDIT_COPY);
    EXPECT_TRUE(clipboard.held.empty());
}

TEST_F(ClipboardCommandsTest, CutCopiesThenDeletesInOneUndoStepAndPastesIntoAnotherDrawing)
{
    constexpr UINT kCut = 57635;
    constexpr UINT kUndo = 57643;
    CDrawObject* red = Add(Shape(10, 10, 30, 20, RGB(200, 0, 0)));
    CDrawObject* blue = Add(Shape(100, 60, 40, 40, RGB(0, 0, 200)));
    // Saves the state with both shapes in it, which is the state that Undo has to bring back at
    // the end of the test.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    // The record and the size are taken before the cut, because Cut removes the object and `blue`
    // must not be used after that.
    const std::string record = Record({blue});
    const CSize blueSize = blue->GetOuterRect().Size();

    // Nothing current, nothing selected: Cut is grey.
    view->SetCurrentObject(nullptr);
    viewtest::ItemState item;
    item.m_nID = kCut;
    // Runs the view's update handler for the Cut id; `enabled` then holds what the handler
    // decided, 0 for grey and 1 for available. The same item is asked again once an object is
    // current.
    item.DoUpdate(view, TRUE);
    EXPECT_EQ(item.enabled, 0);

    view->SetCurrentObject(blue);
    item.DoUpdate(view, TRUE);
    EXPECT_EQ(item.enabled, 1);
    const size_t before = Snapshots();
    Command(kCut);
    EXPECT_EQ(Held(ObjectClipboardFormat()), record) << "the clipboard holds what Copy would put there";
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->Objects[0].get(), red);
    // The view must let go of the deleted object, or its current object would point at freed
    // memory.
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(Snapshots(), before + 1) << "one undo step";

    // Another drawing takes the cut shape from the clipboard.
    CVistrelDoc other;
    // The document lives on the stack. Without this the framework would delete it when its last
    // view closes, which happens in DestroyWindow below.
    other.m_bAutoDelete = FALSE;
    other.EditMode = 1;
    other.CanvasSize = CSize(640, 480);
    // The context tells the frame which view class to create and which document to attach it to,
    // so the new frame gets a CVistrelView on `other`.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CVistrelView);
    context.m_pCurrentDoc = &other;
    auto* otherFrame = new CFrameWnd;
    ASSERT_TRUE(otherFrame->Create(nullptr, u"Other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr,
                                   0, &context));
    // Makes the new view the frame's active one and sends it its first update. The paste command
    // below reaches the view through that routing, so this has to come first.
    otherFrame->InitialUpdateFrame(&other, TRUE);
    otherFrame->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    ASSERT_EQ(other.Objects.size(), 1u);
    EXPECT_EQ(other.Objects[0]->FillColor, RGB(0, 0, 200));
    // Colour and size identify the shape, and the size is compared with the copy made before the
    // cut. The position is left out of the check.
    EXPECT_EQ(other.Objects[0]->GetOuterRect().Size(), blueSize);
    // The frame goes before `other` leaves scope, so no view outlives its document. A frame window
    // deletes itself once destroyed, hence no delete for the new above.
    otherFrame->DestroyWindow();

    // Undo in the first drawing brings the shape back; the clipboard keeps it.
    Command(kUndo);
    // The shape returns at its old index behind the red one. It is read through the document
    // because the `blue` pointer ended with the cut.
    ASSERT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(doc->Objects[1]->FillColor, RGB(0, 0, 200));
    EXPECT_EQ(Held(ObjectClipboardFormat()), record);
}

TEST_F(ClipboardCommandsTest, CopyAsBitmapFlattensHalfTransparentRedOnTheCanvasColour)
{
    doc->CanvasColor = RGB(255, 255, 255);
    view->SetCurrentObject(Solid(20, 20, 6, 4, 0, 0, 255, 128));
    Command(ID_COPY_AS_BITMAP);
    const std::string dib = Held(CF_DIB);
    vsclip::Pixels pixels;
    ASSERT_TRUE(vsclip::ReadDib(reinterpret_cast<const uint8_t*>(dib.data()), dib.size(), &pixels));
    // The object's redraw room around it is canvas white; the object itself
    // 255 x 128/255 + 255 x 127/255 for red, 255 x 127/255 for green and blue: an opaque pink.
    ASSERT_GE(pixels.width, 6);
    ASSERT_GE(pixels.height, 4);
    // Row height / 2 and column width / 2 give the middle pixel, which lies in the object, while
    // word 0 is a corner in the room around it. The mask drops the top byte, so only the colour is
    // compared. The size checks above keep the index meaningful.
    EXPECT_EQ(pixels.words[size_t(pixels.height / 2) * pixels.width + pixels.width / 2] & 0xFFFFFF, 0xFF7F7Fu);
    EXPECT_EQ(pixels.words[0] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ClipboardCommandsTest, PictureCopiesOfTheSelectionInEachForm)
{
    // `a` is opaque red and `b` half-transparent blue, with a gap between them (x 10 to 14 and 20
    // to 24), so a pixel taken from the middle of `b` can show only its own alpha.
    CDrawObject* a = Solid(10, 10, 4, 3, 0, 0, 255, 255);
    CDrawObject* b = Solid(20, 10, 4, 3, 255, 0, 0, 128);
    view->SelectObjects({b, a});
    struct Case {
        UINT command;
        UINT format;
    } cases[] = {
        {ID_COPY_SELECTION_DIB, CF_DIBV5},
        {ID_COPY_SELECTION_PNG, PngClipboardFormat()},
        {ID_COPY_SELECTION_FILE_HANDLE, CF_HDROP},
        {ID_COPY_SELECTION_VECTOR, RegisterClipboardFormat(u"ADOBE AI3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        clipboard.held.clear();
        Command(c.command);
        // Each command offers its one format and nothing else; a second format would change what
        // other programs choose to paste.
        ASSERT_EQ(clipboard.held.size(), 1u);
        const std::string bytes = Held(c.format);
        ASSERT_FALSE(bytes.empty());
        if (c.format == CF_DIBV5) {
            vsclip::Pixels pixels;
            ASSERT_TRUE(vsclip::ReadDib(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &pixels));
            // The union of both, with b's alpha kept.
            const CRect united = (a->GetFullBoundRectFrom(a->GetRedrawRect()) | b->GetFullBoundRectFrom(b->GetRedrawRect()));
            EXPECT_EQ(pixels.width, united.Width());
            // Turns a canvas point into a picture point by subtracting the top left corner of the
            // union, since the picture's pixel (0, 0) is that corner.
            const CPoint inB(b->GetCenter().x - united.left, b->GetCenter().y - united.top);
            // The words are 0xAARRGGBB, so shifting by 24 bits leaves the alpha: 128 as given to
            // `b`, neither flattened to 255 nor lost.
            EXPECT_EQ(pixels.words[size_t(inB.y) * pixels.width + inB.x] >> 24, 128u);
        } else if (c.format == CF_HDROP) {
            std::vector<CString> paths;
            ASSERT_TRUE(vsclip::ReadDropFiles(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &paths));
            ASSERT_EQ(paths.size(), 1u);
            // "/clipboard.png" is 14 characters long. Only the file name is fixed here; the folder
            // in front of it may differ.
            EXPECT_TRUE(paths[0].Right(14) == u"/clipboard.png");
        } else if (c.command == ID_COPY_SELECTION_PNG) {
            // These are the eight signature bytes that every PNG file starts with.
            EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        } else {
            EXPECT_NE(bytes.find("%!PS-Adobe"), std::string::npos);
        }
    }
    view->ClearSelection();
    clipboard.held.clear();
    for (const Case& c : cases)
        Command(c.command);
    EXPECT_TRUE(clipboard.held.empty()) << "nothing current, nothing selected";
}

// ---- paste ------------------------------------------------------------------------------

TEST_F(ClipboardCommandsTest, PasteTakesObjectsBeforePngBeforeADib)
{
    CDrawObject* source = Add(Shape(30, 40, 20, 10, RGB(0, 200, 0)));
    const std::string record = Record({source});
    // Emptying the list deletes the objects, so `source` is dead from here on and only its record
    // is used. UpdateAllViews with nullptr notifies every view of the document, with none left out
    // as the sender.
    doc->Objects.clear();
    doc->UpdateAllViews(nullptr);
    ScratchFolder folder;
    const CString pngPath = folder.ChildC("five.png");
    std::vector<BYTE> rgba(5 * 5 * 4, 200);
    ASSERT_TRUE(doc->WritePngFile(pngPath, rgba.data(), 5, 5));
    std::ifstream in(pngPath.ToUtf8(), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the file.
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<uint8_t> dib = Dib(8, 6, 0xFF102030);

    struct Case {
        const char* name;
        bool objects, png, dib;
        // Each source lands by its own rule. The object keeps its recorded place, (30, 40) with 20
        // x 10. The PNG goes to the origin at its 5 x 5 size. The 8 x 6 DIB is centred on the 640
        // x 480 canvas: (640 - 8) / 2 = 316 and (480 - 6) / 2 = 237. As the sizes differ too, the
        // rectangle shows which source was taken.
        CRect expected;
    } cases[] = {
        {"all three", true, true, true, CRect(30, 40, 50, 50)},
        {"png and dib", false, true, true, CRect(0, 0, 5, 5)},
        {"dib alone, centred on the canvas", false, false, true, CRect(316, 237, 324, 243)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        clipboard.held.clear();
        if (c.objects)
            clipboard.Offer(ObjectClipboardFormat(), record.data(), record.size());
        if (c.png)
            clipboard.Offer(PngClipboardFormat(), png.data(), png.size());
        if (c.dib)
            clipboard.Offer(CF_DIB, dib.data(), dib.size());
        const size_t before = Snapshots();
        Command(ID_EDIT_PASTE);
        ASSERT_EQ(doc->Objects.size(), 1u);
        EXPECT_EQ(doc->Objects[0]->GetOuterRect(), c.expected);
        EXPECT_EQ(view->CurrentObject(), doc->Objects[0].get());
        EXPECT_EQ(Snapshots(), before + 1);
        // The paste has to close the clipboard whichever source it took; left open, it would keep
        // other programs from using it.
        EXPECT_FALSE(clipboard.open);
    }
}

TEST_F(ClipboardCommandsTest, PastedObjectsLandInsideTheCanvasKeepLinksOnlyToASourceThatIsThere)
{
    CDrawObject* source = Add(Shape(10, 10, 20, 20, RGB(1, 2, 3)));
    // The link works by number: the source carries 77 as its own number and the clone names 77 as
    // the one it was cloned from.
    CloneNumber(*source) = 77;
    CDrawObject* clone = Add(Shape(2000, 1500, 20, 20, RGB(1, 2, 3)));
    CloneOfNumber(*clone) = 77;
    CDrawObject* far2 = Add(Shape(2100, 1600, 20, 20, RGB(1, 2, 3)));
    // Both records are made while the link is set, so each contains the 77. Whether it survives is
    // then decided at paste time by what the drawing holds.
    const std::string one = Record({clone});
    const std::string two = Record({clone, far2});

    struct Case {
        const char* name;
        // A reference, not a copy, because the loop below tells the cases apart by comparing this
        // address with that of `one`.
        const std::string& record;
        bool sourceThere;
        int cloneOf;
    } cases[] = {
        {"one far away, source there", one, true, 77},
        {"one, source gone", one, false, 0},
        {"two far away: moved as a block", two, true, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        if (c.sourceThere) {
            source = Add(Shape(10, 10, 20, 20, RGB(1, 2, 3)));
            CloneNumber(*source) = 77;
        }
        // The number of objects already there, 1 with the source and 0 without, is also the index
        // of the first pasted one. The size check after the paste makes sure that this index
        // exists.
        const size_t drawn = doc->Objects.size();
        clipboard.held.clear();
        clipboard.Offer(ObjectClipboardFormat(), c.record.data(), c.record.size());
        const size_t before = Snapshots();
        Command(ID_EDIT_PASTE);
        ASSERT_GT(doc->Objects.size(), drawn);
        CDrawObject* first = doc->Objects[drawn].get();
        // The clone was recorded at (2000, 1500), beyond the canvas. A single object is moved to
        // the origin by itself; with several, it is the rectangle around the whole selection that
        // ends at the origin.
        if (&c.record == &one)
            EXPECT_EQ(first->GetOuterRect().TopLeft(), CPoint(0, 0));
        else
            EXPECT_EQ(view->GetSelectionRect(false).TopLeft(), CPoint(0, 0));
        // The link stays at 77 while an object with that number is in the drawing and falls to 0
        // when there is none. The pasted object's own number is 0 in each case, so it does not
        // become a second source.
        EXPECT_EQ(CloneOfNumber(*first), c.cloneOf);
        EXPECT_EQ(CloneNumber(*first), 0);
        // Several pasted objects are one undo step as well.
        EXPECT_EQ(Snapshots(), before + 1);
    }
}

// ---- pastes into temporary objects ------------------------------------------------------

TEST_F(ClipboardCommandsTest, PasteAsBitmapAttributesAndInsideFromObjects)
{
    CDrawObject* red = Add(Shape(100, 50, 30, 20, RGB(255, 0, 0)));
    CDrawObject* blue = Add(Shape(140, 60, 30, 20, RGB(0, 0, 255)));
    const std::string both = Record({red, blue});
    // Computed while both objects exist. The rectangles include the redraw room around each shape,
    // so the expected bitmap is larger than the two outlines together.
    const CRect united =
        red->GetFullBoundRectFrom(red->GetRedrawRect()) | blue->GetFullBoundRectFrom(blue->GetRedrawRect());
    // Solid also adds its object to the drawing, so this comes after `both` is recorded and before
    // the list is emptied.
    const std::string bitmap = Record({Solid(0, 0, 9, 7, 1, 2, 3, 255)});
    doc->Objects.clear();
    doc->UpdateAllViews(nullptr);

    // As Bitmap: one new bitmap object over the union, named "Bitmap".
    clipboard.Offer(ObjectClipboardFormat(), both.data(), both.size());
    Command(ID_PASTE_AS_BITMAP);
    ASSERT_EQ(doc->Objects.size(), 1u);
    CDrawObject* pasted = doc->Objects[0].get();
    EXPECT_TRUE(pasted->IsBitmap());
    EXPECT_TRUE(pasted->ObjectName == u"Bitmap");
    EXPECT_EQ(pasted->BitmapWidth, united.Width());
    EXPECT_EQ(pasted->GetOuterRect().TopLeft(), united.TopLeft());
    EXPECT_EQ(view->CurrentObject(), pasted);

    // Attributes: the current object takes the first object's look.
    CDrawObject* target = Add(Shape(10, 10, 40, 40, RGB(0, 255, 0)));
    view->SetCurrentObject(target);
    size_t before = Snapshots();
    Command(ID_PASTE_ATTRIBUTES);
    // The record holds red first and blue second, so a red fill shows that the first object's look
    // was used.
    EXPECT_EQ(target->FillColor, RGB(255, 0, 0));
    EXPECT_EQ(Snapshots(), before + 1);

    // Inside, from several objects: their picture; from one bitmap object: its bitmap.
    before = Snapshots();
    Command(ID_PASTE_INSIDE);
    EXPECT_EQ(target->BitmapWidth, united.Width());
    // Offered under the same format, this record now stands for the earlier one. A width of 9 is
    // the bitmap's own; a rendered picture of the object would include any redraw room.
    clipboard.Offer(ObjectClipboardFormat(), bitmap.data(), bitmap.size());
    Command(ID_PASTE_INSIDE);
    EXPECT_EQ(target->Bitmap.GetWidth(), 9);
    // One step for each of the two Inside pastes. The drawing still holds just the bitmap pasted
    // first and the target.
    EXPECT_EQ(Snapshots(), before + 2);
    EXPECT_EQ(doc->Objects.size(), 2u) << "the temporaries never enter the drawing";
}

TEST_F(ClipboardCommandsTest, PasteInsideTakesAWholeDibAndADamagedBlockChangesNothing)
{
    CDrawObject* target = Add(Shape(10, 10, 40, 40, RGB(0, 255, 0)));
    view->SetCurrentObject(target);
    const std::vector<uint8_t> dib = Dib(12, 5, 0xFF336699);
    clipboard.Offer(CF_DIB, dib.data(), dib.size());
    Command(ID_PASTE_INSIDE);
    ASSERT_EQ(target->Bitmap.GetWidth(), 12);
    EXPECT_EQ(target->BitmapHeight, 5);
    // Bitmap bytes run B, G, R, A, so for 0xFF336699 the first pixel starts 0x99, 0x66, 0x33 and
    // index 2 is red.
    EXPECT_EQ(target->Bitmap.GetBits()[2], 0x33);

    // A header that claims more rows than the block holds.
    std::vector<uint8_t> cut(dib.begin(), dib.begin() + 60);
    clipboard.held.clear();
    // The 60 bytes are fewer than the 12 x 5 x 4 = 240 that the pixels alone need, so the paste
    // must measure the claimed size against the block before it reads. The target keeps the
    // 12-pixel bitmap from the first paste and no undo step is added.
    clipboard.Offer(CF_DIB, cut.data(), cut.size());
    const size_t before = Snapshots();
    Command(ID_PASTE_INSIDE);
    EXPECT_EQ(target->Bitmap.GetWidth(), 12);
    EXPECT_EQ(Snapshots(), before);
}

TEST_F(ClipboardCommandsTest, ADamagedRecordLeavesTheDrawingAsItWas)
{
    CDrawObject* a = Add(Shape(10, 10, 40, 40, RGB(0, 255, 0)));
    CDrawObject* b = Add(Shape(60, 10, 40, 40, RGB(0, 0, 255)));
    // Broken off inside the first record.
    std::string record = Record({a, b});
    // Both shapes are alike and take about half of the record each, so a quarter of it ends around
    // the middle of the first.
    record.resize(record.size() / 4);
    // Added after the record was made, so its grey fill can change only if a command takes
    // something from the damaged data.
    CDrawObject* target = Add(Shape(10, 60, 40, 40, RGB(9, 9, 9)));
    view->SetCurrentObject(target);
    clipboard.Offer(ObjectClipboardFormat(), record.data(), record.size());
    const size_t objects = doc->Objects.size(), before = Snapshots();
    const int width = target->Bitmap.GetWidth();
    for (UINT command : {ID_PASTE_AS_BITMAP, ID_PASTE_ATTRIBUTES, ID_PASTE_INSIDE}) {
        SCOPED_TRACE(command);
        Command(command);
        EXPECT_EQ(doc->Objects.size(), objects);
        EXPECT_EQ(target->FillColor, RGB(9, 9, 9));
        EXPECT_EQ(target->Bitmap.GetWidth(), width);
        EXPECT_EQ(Snapshots(), before);
        // The clipboard has to be closed on the failing path as well.
        EXPECT_FALSE(clipboard.open);
    }
}

// ---- capture mode -----------------------------------------------------------------------

TEST_F(ClipboardCommandsTest, CaptureModeWarnsOfAlphaOnlyForAThirtyTwoBitDib)
{
    doc->EditMode = 0;
    // Both cases hold the same half-transparent DIB and differ only in whether CF_DIBV5 is offered
    // beside CF_DIB. The balloon therefore hangs on the presence of the version-5 format, not on
    // the alpha found in the plain DIB.
    struct Case {
        const char* name;
        std::vector<uint8_t> dib;
        bool v5;
        size_t balloons;
    } cases[] = {
        {"32-bit with a version-5 copy", Dib(3, 2, 0x80FF0000), true, 1},
        {"32-bit alone", Dib(3, 2, 0x80FF0000), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.balloons.clear();
        clipboard.held.clear();
        clipboard.Offer(CF_DIB, c.dib.data(), c.dib.size());
        if (c.v5)
            clipboard.Offer(CF_DIBV5, c.dib.data(), c.dib.size());
        Command(ID_EDIT_PASTE);
        // An assertion that stops the test, because the first balloon is read just below.
        ASSERT_EQ(shell.balloons.size(), c.balloons);
        if (c.balloons) {
            EXPECT_TRUE(shell.balloons[0] ==
                        u"Possible Alpha channel detected. (Transparent images are supported in Edit mode)");
        }
        // The document's own paste took the picture as the capture.
        EXPECT_EQ(doc->CaptureWidth, 3);
        EXPECT_FALSE(clipboard.open);
    }
}

}  // namespace vistrel_view_clipboard_test
