// Opening by extension, the canvas brought into range, Save and Save As
// with their dialog and filters, the lock question, the caller's temporary
// project, emptying before a read, the save question on close, and the
// application's texture bank shared by open documents.

#include "DocumentFixture.h"
#include "ProgramStateDouble.h"
#include "TempFolder.h"

#include "document/DocumentServices.h"
#include "document/ProgramStateServices.h"
#include "library/TextureBank.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "raster/ISImageEx.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <zlib.h>

namespace vistrel_doc_open_save_test {

using namespace doctest;

namespace fs = std::filesystem;

class OpenSaveTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder = MakeTempFolder();
        // The hook captures this fixture, so it must not outlive it: the hook that was in place
        // before is kept and TearDown puts it back.
        previousHook = VsSetFileDialogHook([this](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            requests.push_back(request);
            // An empty `chosen` plays a cancelled dialog. The request is recorded before this
            // check, so a test can count the dialogs even when it cancels them.
            if (chosen.IsEmpty()) return false;
            answer.paths.push_back(chosen);
            answer.filterIndex = chosenFilter;
            return true;
        });
    }
    void TearDown() override
    {
        VsSetFileDialogHook(previousHook);
        // The hand-over to the next document lives in the services, not in the fixture. A caller
        // left there by one test would reach the first document of another.
        GetDocumentServices().programState->NextDocument().callerWindow = 0;
        // With an error code passed in, a removal that fails is ignored instead of throwing out of
        // the teardown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        DocumentTest::TearDown();
    }
    CString At(const char* name) const { return Path(folder / name); }
    // A project on disk with `count` shapes and the canvas given.
    CString WriteProject(const char* name, CSize canvas, int count = 1)
    {
        CVistrelDoc source;
        source.EditMode = 1;
        // The size is handed on unchecked, also when it is zero, negative or huge; the canvas
        // tests need such values in the file.
        source.SetCanvasSize(canvas);
        // Shapes step right by 10, so a count of 3 puts them at x = 0, 10 and 20, overlapping but
        // each at its own place.
        for (int i = 0; i < count; ++i) source.Objects.push_back(Shape(10 * i, 10, 40, 30, RGB(200, 0, 0)));
        const CString path = At(name);
        EXPECT_TRUE(source.SaveProjectFile(path));
        return path;
    }
    CString WritePicture(const char* name, int type, int width, int height)
    {
        CISImageEx image;
        // Three bytes a pixel, all 90, give an even grey. The width is widened to size_t before
        // multiplying; 37 x 21 pixels take 2331 bytes.
        std::vector<BYTE> rgb(size_t(width) * height * 3, 90);
        EXPECT_EQ(image.FromRGBBuffer(rgb.data(), UINT(width), UINT(height)), UINT(IS_ERR_OK));
        const CString path = At(name);
        EXPECT_EQ(image.SaveFile(path, type), UINT(IS_ERR_OK));
        return path;
    }

    // The bytes written as the file, which then opens as no document with
    // one message naming the file (in quotes) and saying what is wrong.
    void ExpectRefusedNamingTheFile(const char* name, const std::string& bytes, const char* what)
    {
        const CString path = At(name);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the document opens the file.
        std::ofstream(fs::path(path.ToUtf8()), std::ios::binary) << bytes;
        // Older messages are dropped so that the count of exactly one below belongs to this open
        // alone.
        Messages().clear();
        CVistrelDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path)) << name;
        EXPECT_TRUE(doc.Objects.empty()) << name;
        ASSERT_EQ(Messages().size(), 1u) << name;
        const std::string text = Messages()[0].ToUtf8();
        EXPECT_NE(text.find("\"" + path.ToUtf8() + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(what), std::string::npos) << text;
    }

    fs::path folder;
    CString chosen;
    // Counts from 1, as the cases below use it: 1 is the project, 2 JPEG, 3 PNG and 4 BMP.
    DWORD chosenFilter = 1;
    // One entry for each time the dialog was asked for, in order. Tests clear it before the save
    // they want to count.
    std::vector<VsFileDialogRequest> requests;
    VsFileDialogHook previousHook;
};

// A side of zero or less becomes 400 and a side above 4000 becomes 4000, each side by itself.
// Anything from 1 to 4000 stays, which is why a height of 1 or 320 is left alone although it is
// below 400.
TEST_F(OpenSaveTest, ProjectCanvasComesIntoRange)
{
    // The flipped byte can be traced in hex: 16712160 is 0xFF01E0, which is a width of 480
    // (0x0001E0) with its third byte turned from 00 to FF.
    struct Case {
        CSize stored;
        CSize shown;
    } cases[] = {
        {{0, 5000}, {400, 4000}},
        // One flipped byte of a stored width.
        {{16712160, 320}, {4000, 320}},
        {{-7, 1}, {400, 1}},
        {{600, 400}, {600, 400}},
        {{4000, 4001}, {4000, 4000}},
    };
    for (const Case& c : cases) {
        const CString path = WriteProject("canvas.pnv", c.stored);
        CVistrelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.GetCanvasSize(), c.shown) << c.stored.cx << " x " << c.stored.cy;
    }
}

// The range has to hold for the picture too, not just for the number shown. At three bytes a pixel
// the stored size would need about 16 GB, while 4000 x 320 needs 3.84 MB.
TEST_F(OpenSaveTest, DamagedCanvasSavesAsPictureOfItsRange)
{
    const CString path = WriteProject("wide.pnv", CSize(16712160, 320));
    CVistrelDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    chosen = At("wide.png");
    // Filter 3 makes the save write a PNG, which keeps the size to be read back below.
    chosenFilter = 3;
    ASSERT_TRUE(doc.DoSave(nullptr, TRUE));
    CISImageEx picture;
    ASSERT_EQ(picture.LoadFile(chosen), UINT(IS_ERR_OK));
    EXPECT_EQ(picture.GetSize(), CSize(4000, 320));
}

TEST_F(OpenSaveTest, OpeningEmptiesTheDocumentFirst)
{
    const CString path = WriteProject("five.pnv", CSize(300, 200), 5);
    CVistrelDoc doc;
    doc.EditMode = 1;
    // The document already holds five shapes and the file holds five more. Reading without
    // emptying first would leave ten, so a count of 5 shows that the old ones went.
    for (int i = 0; i < 5; ++i) doc.Objects.push_back(Shape(0, 0, 10, 10, 0));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.Objects.size(), 5u);
}

// The ending picks the reader without regard to case, as `picture.JPEG` and `scan.TIFF` show. The
// picture becomes the one object, the canvas takes its size, and the document is left in edit mode
// 1.
TEST_F(OpenSaveTest, PicturesOpenAsOneBitmapObjectOnWhite)
{
    struct Case {
        const char* name;
        int type;
    } cases[] = {
        {"picture.JPEG", IS_TYPE_JPEG},
        {"photo.jpg", IS_TYPE_JPEG},
        {"shot.png", IS_TYPE_PNG},
        {"old.bmp", IS_TYPE_BMP},
        // Every picture Import reads opens too.
        {"clip.gif", IS_TYPE_GIF},
        {"scan.tif", IS_TYPE_TIFF},
        {"scan.TIFF", IS_TYPE_TIFF},
        {"paint.pcx", IS_TYPE_PCX},
        {"game.tga", IS_TYPE_TGA},
    };
    for (const Case& c : cases) {
        // The sides differ, so a reader that swapped width and height would fail the canvas check.
        const CString path = WritePicture(c.name, c.type, 37, 21);
        CVistrelDoc doc;
        // A colour other than white is set beforehand, so the white found after opening must have
        // been set by the open itself.
        doc.CanvasColor = RGB(1, 2, 3);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << c.name;
        ASSERT_EQ(doc.Objects.size(), 1u) << c.name;
        EXPECT_EQ(doc.Objects[0]->BitmapWidth, 37);
        EXPECT_EQ(doc.GetCanvasSize(), CSize(37, 21)) << c.name;
        EXPECT_EQ(doc.GetCanvasColor(), COLORREF(0xFFFFFF));
        EXPECT_EQ(doc.EditMode, 1);
    }
}

// A picture that cannot be read gives one message naming the file and what
// is wrong with it, and no document.
TEST_F(OpenSaveTest, ADamagedPictureSaysWhichFileAndWhatIsWrong)
{
    // The damaged files are cut from a picture that was written properly, so the cut is the one
    // thing wrong with them.
    const CString whole = WritePicture("whole.png", IS_TYPE_PNG, 64, 48);
    std::ifstream in(fs::path(whole.ToUtf8()), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG head that claims 30000 × 30000 pixels, then nothing.
    std::string huge = png.substr(0, 33);
    // In a PNG the width starts at byte 16 and the height at byte 20, each as four bytes with the
    // highest first. 0x75 and 0x30 in the last two make 0x7530, which is 30000.
    for (int at : {16, 20}) {
        huge[size_t(at) + 0] = 0, huge[size_t(at) + 1] = 0, huge[size_t(at) + 2] = char(0x75);
        huge[size_t(at) + 3] = char(0x30);
    }
    // The header chunk's checksum covers its 4 type bytes and 13 data bytes, 17 from byte 12 on,
    // and is stored at byte 29, highest byte first. It must match the changed sizes, or a reader
    // could refuse the file for its checksum and never reach the missing pixel data this case is
    // about.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    for (int i = 0; i < 4; ++i) huge[size_t(29 + i)] = char((crc >> (24 - 8 * i)) & 0xFF);
    struct Case {
        const char* name;
        std::string bytes;
        const char* what;
    } cases[] = {
        {"cut.png", png.substr(0, png.size() / 2), "damaged or cut short"},
        {"empty.png", "", "empty"},
        {"notes.png", "These are notes, not a picture.\n", "not a picture"},
        // A head with no pixel data after it.
        {"huge.png", huge, "damaged or cut short"},
        {"cut.gif", "GIF89a\x10\x00", "damaged or cut short"},
    };
    for (const Case& c : cases) ExpectRefusedNamingTheFile(c.name, c.bytes, c.what);
}

// A project that cannot be opened gives one message naming the file and
// what is wrong with it, and no drawing.
TEST_F(OpenSaveTest, AProjectThatCannotBeOpenedSaysWhichFileAndWhatIsWrong)
{
    // A proper project of three shapes supplies the bytes for the two shortened cases, one cut at
    // the half and one after 40 bytes.
    const CString whole = WriteProject("whole.pnv", CSize(120, 90), 3);
    std::ifstream in(fs::path(whole.ToUtf8()), std::ios::binary);
    const std::string project((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header text in the archive's one-byte form: a generation to come.
    const std::string newer = std::string("\x08VUREVOZ9") + std::string(64, '\0');
    // The two files of notes differ in how far a reader gets. The first starts with 'T', which
    // read as a length is 84, but just 31 bytes follow, so the text runs out. The second starts
    // with 't', 116, with 215 bytes following, so the length is met and the text itself has to be
    // found wrong. Both must give the same message, not the one for a damaged project.
    struct Case {
        const char* name;
        std::string bytes;
        const char* what;
    } cases[] = {
        {"cut.pnv", project.substr(0, project.size() / 2), "damaged or cut short"},
        {"headonly.pnv", project.substr(0, 40), "damaged or cut short"},
        {"empty.pnv", "", "the file is empty"},
        {"notes.pnv", "These are notes, not a project.\n", "not a valid project file"},
        // Long enough for its first byte, read as the header's length, to be met.
        {"long notes.pnv", "these are notes " + std::string(200, 'x'), "not a valid project file"},
        {"newer.pnv", newer, "newer version"},
    };
    for (const Case& c : cases) ExpectRefusedNamingTheFile(c.name, c.bytes, c.what);
    // The missing file is tried apart from the table, because the helper above creates the file it
    // opens.
    Messages().clear();
    CVistrelDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(At("gone.pnv")));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].ToUtf8().find("gone.pnv\": the file is missing."), std::string::npos)
        << Messages()[0].ToUtf8();
}

// What was only opened has nothing to undo and nothing to save; the first
// change has both.
TEST_F(OpenSaveTest, OpeningLeavesTheDocumentUnmodifiedWithNothingToUndo)
{
    // All three files are written before the first round, since the whole list is built first. A
    // project and two kinds of picture take different ways in and must all end unmodified.
    for (const CString& path : {WriteProject("three.pnv", CSize(300, 200), 3), WritePicture("shot.png", IS_TYPE_PNG, 9, 7),
                                WritePicture("photo.jpg", IS_TYPE_JPEG, 9, 7)}) {
        CVistrelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_FALSE(doc.IsModified()) << path.ToUtf8();
        EXPECT_FALSE(doc.CanUndo()) << path.ToUtf8();
        ASSERT_FALSE(doc.Objects.empty());
        // The id is kept to show that Undo brings back the opened drawing with its object, not an
        // empty document.
        const CString id = doc.Objects.front()->ObjectId;
        doc.Objects.front()->FillColor = RGB(1, 2, 3);
        // The colour is changed directly on the object; this call is what makes an undo step of it
        // and marks the document modified.
        doc.SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        EXPECT_TRUE(doc.IsModified());
        ASSERT_TRUE(doc.CanUndo());
        // One change was recorded, so one Undo uses up all there is. If the state before the open
        // had been recorded as well, CanUndo would still be true here.
        doc.Undo();
        // Undo goes back to what was opened, never behind it.
        EXPECT_FALSE(doc.CanUndo());
        ASSERT_FALSE(doc.Objects.empty()) << path.ToUtf8();
        EXPECT_EQ(doc.Objects.front()->ObjectId, id);
    }
}

// A failed open leaves the document as good as new: no objects, the 400 x 400 canvas and no path.
TEST_F(OpenSaveTest, ForeignProjectFailsAndKeepsNoPath)
{
    const CString path = At("foreign.pnv");
    std::ofstream(fs::path(path.ToUtf8()), std::ios::binary) << "This is no project at all";
    CVistrelDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_TRUE(doc.Objects.empty());
    EXPECT_EQ(doc.GetCanvasSize(), CSize(400, 400));
    // Save writes to a writable project's path without asking, so a path kept here would let the
    // next Save replace a file that was never read.
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_FALSE(Messages().empty());
}

TEST_F(OpenSaveTest, SaveAsPictureKeepsTitleAndPath)
{
    // The filter decides the ending. An ending that was typed is exchanged, so `report.old`
    // becomes `report.png`, and a missing one is added. A dot at the very start belongs to the
    // name: `.hidden` becomes `.hidden.png`, not `.png`.
    struct Case {
        const char* typed;
        DWORD filter;
        const char* written;
    } cases[] = {
        {"report.old", 3, "report.png"}, {"report", 3, "report.png"}, {".hidden", 3, ".hidden.png"},
        {"report.old", 2, "report.jpg"}, {"report", 4, "report.bmp"}, {"draft.txt", 1, "draft.pnv"},
    };
    for (const Case& c : cases) {
        const CString project = WriteProject("kept.pnv", CSize(50, 40));
        CVistrelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(project));
        // The path is set by hand so that the title and path compared after the save are known
        // ones.
        doc.SetPathName(project, FALSE);
        const CString title = doc.GetTitle();
        chosen = At(c.typed);
        chosenFilter = c.filter;
        requests.clear();
        ASSERT_TRUE(doc.DoSave(nullptr, c.filter != 1));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, CString(u"Save file as"));
        EXPECT_EQ(requests[0].filters.size(), 4u);
        EXPECT_TRUE(fs::exists(folder / c.written)) << c.typed << " -> " << c.written;
        // Saving as a picture makes a copy and the document stays tied to its project. The project
        // case is checked for its file alone.
        if (c.filter != 1) {
            EXPECT_EQ(doc.GetPathName(), project);
            EXPECT_EQ(doc.GetTitle(), title);
        }
        // Several cases write the same name. A file left over would satisfy the next case's check
        // by itself, and would also raise the question about replacing.
        fs::remove(folder / c.written);
    }
}

// The file type's extension makes another name of the one typed: a file of
// that name is replaced only when the person says yes to the question.
TEST_F(OpenSaveTest, SaveAsAsksBeforeReplacingAFileTheTypesExtensionNames)
{
    // Each name comes once with No and once with Yes, for a picture and for the project type. The
    // typed name itself does not exist; it is the name after the ending is exchanged that is
    // taken.
    struct Case {
        const char* typed;
        DWORD filter;
        const char* written;
        int answer;
    } cases[] = {
        {"taken.old", 3, "taken.png", IDNO},
        {"taken.old", 3, "taken.png", IDYES},
        {"taken.txt", 1, "taken.pnv", IDNO},
        {"taken.txt", 1, "taken.pnv", IDYES},
    };
    // The handler below captures nothing, so the answer for the current case has to reach it
    // through a static.
    static int s_answer = IDNO;
    const VsMessageBoxHandler recording = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
        Messages().push_back(text);
        return s_answer;
    });
    for (const Case& c : cases) {
        const fs::path written = folder / c.written;
        // Four bytes stand in for the person's file. Its content does not matter, just that its
        // size cannot be taken for that of a saved drawing.
        std::ofstream(written, std::ios::binary) << "kept";
        CVistrelDoc doc;
        doc.EditMode = 1;
        doc.SetCanvasSize(CSize(50, 40));
        doc.Objects.push_back(Shape(10, 10, 40, 30, RGB(200, 0, 0)));
        chosen = At(c.typed);
        chosenFilter = c.filter;
        s_answer = c.answer;
        Messages().clear();
        // The result follows the answer: refusing to replace the file makes the whole save report
        // failure.
        EXPECT_EQ(doc.DoSave(nullptr, TRUE), c.answer == IDYES) << c.written;
        ASSERT_EQ(Messages().size(), 1u) << c.written << ": " << Messages().back().ToUtf8();
        EXPECT_NE(Messages()[0].ToUtf8().find(std::string(c.written) + " already exists"), std::string::npos)
            << Messages()[0].ToUtf8();
        // A size of still 4 means the file was not touched, which must be so exactly when the
        // answer was No.
        EXPECT_EQ(fs::file_size(written) == 4, c.answer == IDNO) << c.written;
        fs::remove(written);
    }
    // Despite its name, `recording` holds the handler that was in place before this test, and the
    // tests after this one need it back.
    VsSetMessageBoxHandler(recording);
}

TEST_F(OpenSaveTest, SaveAsksForANameUnlessAWritableProject)
{
    const CString project = WriteProject("mine.pnv", CSize(50, 40));
    const CString picture = WritePicture("shot.png", IS_TYPE_PNG, 8, 8);
    // The order of the cases matters. The third leaves `mine.pnv` read-only and the fourth deletes
    // it, so the writable case has to come first.
    struct Case {
        const char* what;
        CString path;
        std::function<void()> before;
        bool asks;
    } cases[] = {
        {"writable project", project, [] {}, false},
        {"picture", picture, [] {}, true},
        {"read-only project", project,
         [&] { fs::permissions(fs::path(project.ToUtf8()), fs::perms::owner_read | fs::perms::group_read); }, true},
        {"deleted project", project, [&] { fs::remove(fs::path(project.ToUtf8())); }, true},
    };
    for (Case& c : cases) {
        CVistrelDoc doc;
        doc.EditMode = 1;
        doc.Objects.push_back(Shape(0, 0, 10, 10, 0));
        doc.SetPathName(c.path, FALSE);
        // The change to the file comes after the document has its path, so Save must look at the
        // file as it is now and not as it was when the path was set.
        c.before();
        requests.clear();
        // The dialog is cancelled in the cases that ask, so they write nothing; the number of
        // dialogs is all that counts here.
        chosen.Empty();
        doc.DoFileSave();
        EXPECT_EQ(requests.size(), c.asks ? 1u : 0u) << c.what;
    }
}

TEST_F(OpenSaveTest, LockedProjectAsksBeforeOverwriting)
{
    struct Case {
        int answer;
        bool saved;
    } cases[] = {{IDYES, true}, {IDNO, false}, {IDCANCEL, false}};
    for (const Case& c : cases) {
        const CString project = WriteProject("locked.pnv", CSize(50, 40));
        CVistrelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(project));
        doc.SetPathName(project, FALSE);
        // This note is what marks the drawing as locked and brings up the question when it is
        // saved.
        doc.Notes[2] = u"LOCK: (c) us";
        // The shape added here tells the two outcomes apart in the file: two objects if it was
        // saved, one if it was left alone.
        doc.Objects.push_back(Shape(0, 0, 10, 10, 0));
        static int answer, asked;
        answer = c.answer;
        asked = 0;
        const VsMessageBoxHandler previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT type) {
            // The low four bits of the type are the set of buttons, so an added icon does not
            // disturb the comparison. Any other message is answered with Cancel and not counted,
            // which would then show as a wrong result.
            if (text.Find(u"set as locked") < 0 || (type & 0xF) != UINT(MB_YESNOCANCEL)) return int(IDCANCEL);
            ++asked;
            return answer;
        });
        EXPECT_EQ(doc.DoFileSave(), c.saved ? TRUE : FALSE);
        VsSetMessageBoxHandler(previous);
        EXPECT_EQ(asked, 1);
        // The file is read by a second document, because the first holds both shapes whatever was
        // written.
        CVistrelDoc reread;
        ASSERT_TRUE(reread.OnOpenDocument(project));
        EXPECT_EQ(reread.Objects.size(), c.saved ? 2u : 1u);
    }
}

TEST_F(OpenSaveTest, OnlyTheCallersTemporaryProjectIsDeleted)
{
    CVistrelDoc probe;
    // The temporary project's name depends on the package id, so the probe gets the same 4242 that
    // is handed over below. With another id the path would not be the one the opened document
    // looks for.
    probe.PackageId = 4242;
    const CString temporary = probe.CallerTempProject();
    {
        CVistrelDoc source;
        source.Objects.push_back(Shape(0, 0, 10, 10, 0));
        ASSERT_TRUE(source.SaveProjectFile(temporary));
    }
    const CString other = WriteProject("mine.pnv", CSize(50, 40));
    // Both files are opened with a caller handed over, so having a caller is not enough to delete
    // a file; its path must be the temporary one. A person's own project survives.
    struct Case {
        CString path;
        bool deleted;
    } cases[] = {{other, false}, {temporary, true}};
    for (const Case& c : cases) {
        // The hand-over is set again in each round and before the document opens the file, since a
        // document may take and clear it.
        GetDocumentServices().programState->NextDocument().callerWindow = 77;
        GetDocumentServices().programState->NextDocument().packageId = 4242;
        CVistrelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(c.path));
        EXPECT_EQ(doc.PackageId, 4242);
        EXPECT_EQ(doc.DocumentOrigin, 2);
        EXPECT_EQ(VsFileExists(c.path), !c.deleted);
    }
}

TEST_F(OpenSaveTest, EmptyDrawingClosesWithoutAQuestion)
{
    CVistrelDoc doc;
    // The flag alone must not raise the question: without objects and without a path there is
    // nothing to lose.
    doc.SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(Messages().empty());
    doc.Objects.push_back(Shape(0, 0, 10, 10, 0));
    // The return value is left aside; the point is that one shape is enough to be asked.
    doc.SaveModified();
    ASSERT_EQ(Messages().size(), 1u);
    // A file's drawing emptied since it was read is a change the file lacks.
    doc.Objects.clear();
    // The file need not exist. Having a path is what makes the emptied drawing worth a question,
    // and the message count goes on from the one above to 2.
    doc.SetPathName(u"/nowhere/emptied.pnv", FALSE);
    doc.SaveModified();
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(OpenSaveTest, TexturesOfOtherDocumentsSurviveSaveAndEmptying)
{
    CTextureBank& bank = GetDocumentServices().programState->TextureBank();
    // All three textures are made from the same pixels, yet the checks below need them to be
    // separate entries with names of their own.
    const BYTE pixels[4 * 4 * 4] = {};
    const CString shared = bank.AddPastedTexture(pixels, 4, 4);
    const CString own = bank.AddPastedTexture(pixels, 4, 4);
    const CString unused = bank.AddPastedTexture(pixels, 4, 4);
    // This document is never saved or emptied. It just has to stay open, because its one object is
    // what keeps `shared` in the bank.
    CVistrelDoc other;
    other.Objects.push_back(Shape(0, 0, 10, 10, 0));
    other.Objects.back()->sTextureName = shared;
    CVistrelDoc doc;
    doc.EditMode = 1;
    doc.Objects.push_back(Shape(0, 0, 10, 10, 0));
    doc.Objects.back()->sTextureName = own;

    // Saving clears out textures that no open document uses. `unused` goes, while `shared` stays
    // although the document being saved does not use it.
    ASSERT_TRUE(doc.OnSaveDocument(At("textures.pnv")));
    EXPECT_TRUE(bank.HasTexture(shared));
    EXPECT_TRUE(bank.HasTexture(own));
    EXPECT_FALSE(bank.HasTexture(unused));

    // Once emptied, this document no longer holds `own`, and no other does, so that texture leaves
    // the bank.
    doc.DeleteContents();
    EXPECT_TRUE(doc.Objects.empty());
    EXPECT_TRUE(bank.HasTexture(shared));
    EXPECT_FALSE(bank.HasTexture(own));
}

TEST_F(OpenSaveTest, ANewDocumentTakesAndClearsTheHandOverOfTheInstalledState)
{
    // The hand-over is filled in before the document exists, because a new document takes it as it
    // starts.
    ProgramStateDouble state;
    state.callerWindow = 91;
    state.packageId = 7;
    state.firstPicture.Create(6, 4);
    CVistrelDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.PackageId, 7);
    EXPECT_EQ(doc.DocumentOrigin, 2);
    // The picture handed over sets the canvas to its own 6 x 4 and becomes the single bitmap
    // object.
    EXPECT_EQ(doc.GetCanvasSize(), CSize(6, 4));
    ASSERT_EQ(doc.Objects.size(), 1u);
    EXPECT_TRUE(doc.Objects[0]->IsBitmap());
    // Taking the hand-over also clears it; otherwise the next new document would get the same
    // caller and picture again.
    EXPECT_EQ(state.callerWindow, 0);
    EXPECT_TRUE(state.firstPicture.IsEmpty());
}

}  // namespace vistrel_doc_open_save_test
