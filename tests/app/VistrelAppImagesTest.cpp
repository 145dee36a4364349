// The application's image loading and library services: special file types
// handed back to the caller, alpha kept, the removal question by where an
// item lives, and cancelled dialogs that leave the remembered folders alone.

#include "app/VistrelApp.h"

#include "animation/FrameFileFixtures.h"
#include "app/ImageLoaders.h"
#include "common/NameTableFont.h"
#include "controls/FontMap.h"
#include "document/CanvasDialogServices.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"

#include "animation/UserDiffData.h"
#include "common/ScratchFolder.h"
#include "exchange/ExportDlg.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/FrameWnd.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"
#include "tests/app/ApplicationServices.h"
#include "tests/document/DocumentServicesDouble.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/ViewServices.h"
#include "view/VistrelView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace vistrel_app_images_test {

// Loads pictures, removes library items and places files on a canvas through the application
// object, with message boxes and file dialogs answered by hooks instead of a user. The fixture
// points the profile, the documents folder and the program folder into one scratch folder, and
// records each question here and each dialog request in its own list. The first tests call the
// application directly; the later ones install the program's loader as a view service and go
// through that, some with a canvas window. Those tests must take the services out again, because
// the fixture restores only its own hooks and folders.
std::vector<CString> g_questions;
// Keeps its value from one test to the next, since SetUp clears only the questions. A test that
// depends on the answer sets it first.
int g_answer = IDYES;

// A canvas view in a frame over an edit-mode document of 640 x 480.
struct CanvasWindow {
    CanvasWindow()
    {
        // The document must not delete itself when its view closes, because the destructor below
        // deletes it.
        doc->m_bAutoDelete = FALSE;
        doc->EditMode = 1;
        doc->CanvasSize = CSize(640, 480);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CVistrelView);
        context.m_pCurrentDoc = doc;
        // Creating the frame also creates the view named in the context. If that fails, view stays
        // null, which the tests check before using it.
        if (frame->Create(nullptr, u"Canvas", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr, 0,
                          &context)) {
            frame->InitialUpdateFrame(doc, TRUE);
            view = static_cast<CVistrelView*>(frame->GetActiveView());
        }
    }
    // The window goes first, so the view is gone before the document it shows is deleted.
    ~CanvasWindow()
    {
        if (frame->m_hWnd) frame->DestroyWindow();
        delete doc;
    }
    // A copy would delete the same document twice.
    CanvasWindow(const CanvasWindow&) = delete;
    CanvasWindow& operator=(const CanvasWindow&) = delete;

    CVistrelDoc* doc = new CVistrelDoc;
    CFrameWnd* frame = new CFrameWnd;
    CVistrelView* view = nullptr;
};

class VistrelAppImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = TestVistrelApp();
        profile = std::make_unique<CProfile>(scratch.ChildC("VstrelZEN5.conf"));
        app->SetProfile(profile.get());
        // This folder and the program folder below are the two places a library item can live, and
        // the removal test writes its files under both.
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        VsSetProgramFolder(scratch.ChildC("program"));
        g_questions.clear();
        // The handler has no captures, which is why the questions and the answer are globals.
        previousBox = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            g_questions.push_back(text);
            return g_answer;
        });
        // Returning false means the dialog was cancelled. Tests that need a file chosen put their
        // own hook in place of this one.
        previousDialog = VsSetFileDialogHook([this](const VsFileDialogRequest& request, VsFileDialogAnswer&) {
            dialogs.push_back(request);
            return false;
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must not outlive it.
        VsSetFileDialogHook(previousDialog);
        VsSetMessageBoxHandler(previousBox);
        VsSetProgramFolder(CString());
        CUserDiffData::SetDocumentsFolderOverride(CString());
        // The application only borrows the profile, so it has to let go before the fixture's
        // unique_ptr destroys it.
        app->SetProfile(nullptr);
    }

    ScratchFolder scratch;
    CVistrelApp* app = nullptr;
    std::unique_ptr<CProfile> profile;
    VsMessageBoxHandler previousBox = nullptr;
    VsFileDialogHook previousDialog;
    std::vector<VsFileDialogRequest> dialogs;
};

TEST_F(VistrelAppImagesTest, SpecialTypesGoBackToTheCallerRemembered)
{
    // None of these files is ever written, so the negative results rest on the extension alone,
    // whatever its case. The .png has to be read, and fails with 0.
    struct Case {
        const char* name;
        int result;
    } cases[] = {{"drawing.SVG", -2}, {"face.Ttf", -3}, {"clip.fbf", -4}, {"missing.png", 0}};
    for (const Case& c : cases) {
        // A marker that shows whether the call replaced the remembered path: the special types do,
        // a failed load does not.
        app->m_strLastImagePath = u"before";
        CDIBSection store;
        const CString path = scratch.ChildC(c.name);
        EXPECT_EQ(app->LoadImageFile(&store, 0, path), c.result) << c.name;
        EXPECT_EQ(app->m_strLastImagePath, c.result ? path : CString(u"before")) << c.name;
        EXPECT_TRUE(store.IsEmpty());
    }
    // Only the picture that could not be read says so, naming the file.
    ASSERT_EQ(g_questions.size(), 1u);
    EXPECT_NE(g_questions[0].Find(scratch.ChildC("missing.png")), -1) << g_questions[0].ToUtf8();
    EXPECT_NE(g_questions[0].Find(u"missing."), -1) << g_questions[0].ToUtf8();
    CDIBSection store;
    // Without a store the answer is 0, even for an extension that otherwise gives -2.
    EXPECT_EQ(app->LoadImageFile(nullptr, 0, scratch.ChildC("a.svg")), 0);
}

TEST_F(VistrelAppImagesTest, AlphaIsKeptAndOpaquePicturesGetFullAlpha)
{
    struct Case {
        bool alpha;
        BYTE expected;
    } cases[] = {{true, 77}, {false, 255}};
    for (const Case& c : cases) {
        const int w = 5, h = 3;
        const CString path = scratch.ChildC(c.alpha ? "alpha.png" : "plain.png");
        CExportDlg writer;
        if (c.alpha) {
            std::vector<BYTE> rgba(size_t(w) * h * 4, 200);
            // Sets every fourth byte, the alpha, to 77 and leaves the colours at 200, so a
            // mixed-up channel order would show.
            for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 77;
            ASSERT_EQ(writer.SavePNG32(path, rgba.data(), w, h), 1);
        } else {
            std::vector<BYTE> rgb(size_t(w) * h * 3, 200);
            ASSERT_EQ(writer.SavePNG(path, rgb.data(), w, h), 1);
        }
        CDIBSection store;
        ASSERT_EQ(app->LoadImageFile(&store, 0, path), 1);
        ASSERT_EQ(store.GetWidth(), w);
        ASSERT_EQ(store.GetHeight(), h);
        // Byte 3 is the alpha of the first stored pixel: 77 from the file that has alpha, 255
        // where the file had none.
        EXPECT_EQ(store.GetBits()[3], c.expected);
        EXPECT_EQ(app->m_strLastImagePath, path);
        // The direct route into a bitmap must treat alpha in the same way.
        CDIBSection direct;
        EXPECT_TRUE(app->LoadImageIntoDib(path, &direct, 0));
        EXPECT_EQ(direct.GetBits()[3], c.expected);
    }
}

TEST_F(VistrelAppImagesTest, APartAskedForWhileTheDialogIsUpIsCutInPercent)
{
    // 10 x 4, each column's red its index x 20, so the cut's columns show.
    const int w = 10, h = 4;
    std::vector<BYTE> rgb(size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgb[(size_t(y) * w + x) * 3] = BYTE(x * 20);
    const CString path = scratch.ChildC("page.png");
    ASSERT_EQ(CExportDlg().SavePNG(path, rgb.data(), w, h), 1);
    // The rectangle is in percent of the picture. From 30 to 80 of 10 columns is columns 3 to 7,
    // so 5 wide with a first red of 3 x 20 = 60; from 25 to 75 of 4 rows leaves 2.
    const struct {
        CRect percent;
        int width, height;
        BYTE firstRed;
    } cases[] = {
        {CRect(0, 0, 100, 100), 10, 4, 0},
        {CRect(30, 0, 80, 100), 5, 4, 60},
        {CRect(0, 25, 100, 75), 10, 2, 0},
        {CRect(50, 0, 50, 100), 0, 0, 0},  // nothing left: nothing loaded
    };
    for (const auto& c : cases) {
        // Takes the place of the fixture's cancelling hook and answers with the picture. It refers
        // to the current case, so it is set again on each pass.
        VsSetFileDialogHook([&](const VsFileDialogRequest&, VsFileDialogAnswer& answer) {
            // The page import chooses its part while the dialog is up.
            app->m_rcImportCrop = c.percent;
            answer.paths.push_back(path);
            return true;
        });
        CDIBSection store;
        // An empty path makes the loader ask with the file dialog, which is where the hook sets
        // the part.
        EXPECT_EQ(app->LoadImageFile(&store, 0, CString()), c.width ? 1 : 0);
        EXPECT_EQ(store.IsEmpty() ? 0 : store.GetWidth(), c.width);
        EXPECT_EQ(store.IsEmpty() ? 0 : store.GetHeight(), c.height);
        if (c.width) {
            // Bottom row first, B, G, R, A.
            EXPECT_EQ(store.GetBits()[2], c.firstRed);
            EXPECT_EQ(store.GetBits()[3], 255);
        }
    }
    // The next call starts from the whole picture again.
    CDIBSection whole;
    // The last case asked for a part of no width, so a crop carried over would load nothing here.
    // The path is given, so no dialog can set a new one.
    EXPECT_EQ(app->LoadImageFile(&whole, 0, path), 1);
    EXPECT_EQ(whole.GetWidth(), w);
}

TEST_F(VistrelAppImagesTest, AJpegComesInOpaqueWithItsColours)
{
    const int w = 16, h = 8;
    std::vector<BYTE> rgb(size_t(w) * h * 3);
    // One flat colour with three distinct channels, so swapped red and blue would be noticed.
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 250, rgb[i + 1] = 20, rgb[i + 2] = 10;
    CISImageEx image;
    const CString path = scratch.ChildC("photo.JPEG");
    ASSERT_EQ(image.FromRGBBuffer(rgb.data(), w, h), IS_ERR_OK);
    ASSERT_EQ(image.SaveFile(path, IS_TYPE_JPEG), IS_ERR_OK);
    CDIBSection store;
    ASSERT_EQ(app->LoadImageFile(&store, 0, path), 1);
    ASSERT_EQ(store.GetWidth(), w);
    ASSERT_EQ(store.GetHeight(), h);
    const BYTE* p = store.GetBits();
    // JPEG is lossy, so the colours may differ by up to 6 from what was written; the alpha is not
    // in the file and must be exact.
    EXPECT_NEAR(p[2], 250, 6);  // B, G, R, A
    EXPECT_NEAR(p[1], 20, 6);
    EXPECT_NEAR(p[0], 10, 6);
    EXPECT_EQ(p[3], 255);
}

TEST_F(VistrelAppImagesTest, AJpegComesInAsTheImageObjectDecodesIt)
{
    // Every pixel as the image object's own 24-bit load gives it, laid out as
    // the store holds it: bottom row first, B, G, R, 255.
    const struct Case {
        const char* name;
        int width, height;
        int type;
        int fullChroma;
        bool progressive;
    } cases[] = {
        {"full chroma", 64, 48, IS_TYPE_JPEG, 1, false},
        {"subsampled, odd size", 37, 29, IS_TYPE_JPEG, 0, false},
        {"progressive", 40, 17, IS_TYPE_JPEG, 0, true},
        {"grey", 33, 21, IS_TYPE_JPEG_GREY, 1, false},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> rgb(size_t(c.width) * c.height * 3);
        // Mixes position, row and channel so that neighbouring bytes differ and a shifted row or
        // swapped channel shows. The first pixel comes out as 0, 86, 172.
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = BYTE((i * 37 / 3) ^ (i / (3 * c.width) * 11) ^ (i % 3 * 90));
        CISImageEx writer;
        writer.fullChroma = c.fullChroma;
        writer.progressive = c.progressive;
        const CString path = scratch.ChildC("pinned.jpg");
        ASSERT_EQ(writer.FromRGBBuffer(rgb.data(), c.width, c.height), IS_ERR_OK);
        ASSERT_EQ(writer.SaveFile(path, c.type), IS_ERR_OK) << c.name;

        CISImageEx reference;
        ASSERT_EQ(reference.LoadFile(path), IS_ERR_OK) << c.name;
        // The grey file must load as 24 bits too, since the copy below steps three bytes a pixel.
        ASSERT_EQ(reference.bitCount, 24u);
        std::vector<BYTE> expected(size_t(c.width) * c.height * 4);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const BYTE* s = reference.GetBits() + (size_t(y) * c.width + x) * 3;
                // Turns the rows over: in a picture 29 high, row 0 goes to row 28 of the store.
                BYTE* d = expected.data() + (size_t(c.height - 1 - y) * c.width + x) * 4;
                // Source pixels are R, G, B, so the first and third bytes change places.
                d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = 255;
            }

        CDIBSection store, direct;
        ASSERT_EQ(app->LoadImageFile(&store, 0, path), 1) << c.name;
        ASSERT_TRUE(app->LoadImageIntoDib(path, &direct, 0)) << c.name;
        // Both loading routes are held to the same bytes. The size is asserted first because the
        // comparison reads as many bytes as expected holds, whatever the loaded picture's size.
        for (const CDIBSection* loaded : {&store, &direct}) {
            ASSERT_EQ(loaded->GetWidth(), c.width) << c.name;
            ASSERT_EQ(loaded->GetHeight(), c.height) << c.name;
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), loaded->GetBits())) << c.name;
        }
    }
}

TEST_F(VistrelAppImagesTest, LibraryKindsNameTheirFolders)
{
    // Different kinds may share a folder, as 10 and 12 do.
    EXPECT_EQ(CVistrelApp::GetLibraryFolderName(10), CString(u"Textures"));
    EXPECT_EQ(CVistrelApp::GetLibraryFolderName(12), CString(u"Textures"));
    EXPECT_EQ(CVistrelApp::GetLibraryFolderName(1), CString(u"Transp"));
}

TEST_F(VistrelAppImagesTest, RemovalAsksAsTheItemsOriginSays)
{
    struct Case {
        // Where the file is put before the call: under the user's documents, beside the program,
        // or both.
        bool user, factory;
        const char16_t* question;
        int answer;
        // An agreed removal gives 1 for the user's file, 2 for the factory one and 3 for both. A
        // refusal, or an item found in neither place, gives 0.
        int result;
    } cases[] = {
        {true, false, u"User added item", IDYES, 1},
        {true, true, u"User added item", IDYES, 3},
        {false, true, u"Factory item", IDYES, 2},
        {false, true, u"Factory item", IDNO, 0},
        {false, false, nullptr, IDYES, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so a file left by an earlier one, such as the refused factory
        // item, is not found again.
        const std::string name = "item" + std::to_string(++n) + ".png";
        if (c.user) scratch.WriteFile("docs/Vistrel5/Textures/" + name, "u");
        if (c.factory) scratch.WriteFile("program/Textures/" + name, "f");
        g_questions.clear();
        g_answer = c.answer;
        EXPECT_EQ(app->RemoveLibraryItem(u"Textures", CString::FromUtf8(name)), c.result) << name;
        // Asserted because the question is indexed below; a case with a null question must ask
        // nothing.
        ASSERT_EQ(g_questions.size(), c.question ? 1u : 0u) << name;
        if (c.question) {
            EXPECT_NE(g_questions[0].Find(c.question), -1) << name;
        }
    }
}

TEST_F(VistrelAppImagesTest, CancelledDialogsKeepTheRememberedFolders)
{
    profile->WriteProfileString(u"Document", u"PathImg", u"/pictures");
    profile->WriteProfileString(u"Load", u"Path", u"/projects");
    CDIBSection store;
    // The empty path brings up the image dialog, which the fixture's hook cancels, so the load
    // reports 0.
    EXPECT_EQ(app->LoadImageFile(&store, 0, CString()), 0);
    app->OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr);
    // Requests are kept in the order they were made: the image dialog first, then the project
    // dialog. Each must start in its own remembered folder.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].title, CString(u"Load image file"));
    EXPECT_EQ(dialogs[0].initialFolder, CString(u"/pictures"));
    EXPECT_EQ(dialogs[1].title, CString(u"Open Project File"));
    EXPECT_EQ(dialogs[1].initialFolder, CString(u"/projects"));
    EXPECT_EQ(profile->GetProfileString(u"Document", u"PathImg", u""), CString(u"/pictures"));
    EXPECT_EQ(profile->GetProfileString(u"Load", u"Path", u""), CString(u"/projects"));
}

TEST_F(VistrelAppImagesTest, TheInstalledLoaderFillsObjectsAndTheBlueprint)
{
    // As at start: the view's loader, and the canvas dialogs for the blueprint.
    SwapViewService(&ViewServices::placement, &CImageLoaders::Program());
    SwapDocumentService(&DocumentServices::canvasDialogs, &ProgramCanvasDialogs());
    const int w = 6, h = 4;
    const CString picture = scratch.ChildC("pictures/shot.png");
    // The picture gets a folder of its own, so the folder remembered at the end can be told from
    // the scratch folder itself.
    VsCreateFolders(scratch.ChildC("pictures"));
    std::vector<BYTE> rgba(size_t(w) * h * 4, 90);
    ASSERT_EQ(CExportDlg().SavePNG32(picture, rgba.data(), w, h), 1);

    // The view's placement: pixels and size in the object, the path back;
    // vector and font files come back by path alone, failures empty.
    struct Case {
        CString path;
        // The path comes back both for a loaded picture and for a type that is handed on. An empty
        // string means the load failed.
        CString answer;
        // 0 where the object must stay without a bitmap, even if the path came back.
        int width;
    } cases[] = {
        {picture, picture, w},
        {scratch.ChildC("outline.Svg"), scratch.ChildC("outline.Svg"), 0},
        {scratch.ChildC("face.ttf"), scratch.ChildC("face.ttf"), 0},
        {scratch.ChildC("missing.png"), CString(), 0},
    };
    for (const Case& c : cases) {
        CDrawObject object;
        EXPECT_EQ(GetViewServices().placement->LoadImageFile(object, c.path), c.answer) << c.path.ToUtf8();
        EXPECT_EQ(object.BitmapWidth, c.width) << c.path.ToUtf8();
        if (c.width) {
            EXPECT_EQ(object.Bitmap.GetWidth(), w);
            EXPECT_EQ(object.Bitmap.GetHeight(), h);
            EXPECT_EQ(object.BitmapHeight, h);
        }
    }

    // The blueprint asks with the image dialog, which remembers the folder.
    VsSetFileDialogHook([&](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
        dialogs.push_back(request);
        answer.paths.push_back(picture);
        return true;
    });
    CVistrelDoc doc;
    doc.LoadBlueprint();
    // Exactly one request, so the placement loads above opened no dialog and the blueprint opened
    // a single one.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, CString(u"Load image file"));
    EXPECT_EQ(doc.BlueprintShown, 1);
    EXPECT_EQ(doc.Blueprint.GetWidth(), w);
    EXPECT_EQ(doc.Blueprint.GetHeight(), h);
    EXPECT_EQ(profile->GetProfileString(u"Document", u"PathImg", u""), scratch.ChildC("pictures"));
    // The services stay installed beyond this test unless they are taken out.
    SwapViewService(&ViewServices::placement, nullptr);
    SwapDocumentService(&DocumentServices::canvasDialogs, nullptr);
}

TEST_F(VistrelAppImagesTest, TheInstalledServicesPlaceAnObjectFileCentredOnThePoint)
{
    SwapViewService(&ViewServices::placement, &CImageLoaders::Program());
    // An object file of one 40 x 20 shape, as the library holds them.
    const CString path = scratch.ChildC("shape.sww");
    {
        // The block ends the shape's life before the file is inserted, so the object placed on the
        // canvas can only come from the file.
        CDrawObject shape;
        shape.Type = OBJ_BEZIER;
        shape.Bezier.MakeRectangle();
        // Lies well away from the insertion point, so a shape placed where it was saved would fail
        // the centre check.
        shape.Box.Set(300, 300, 40, 20, 0);
        shape.SetSize(40, 20);
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        WriteTransferRecord(ar, {&shape});
        // The archive is closed before the file because it may still hold buffered data to write.
        ar.Close();
        file.Close();
    }
    CanvasWindow canvas;
    CVistrelDoc* doc = canvas.doc;
    CVistrelView* view = canvas.view;
    ASSERT_NE(view, nullptr);

    // The point is the centre of the placed shape, not its corner.
    GetViewServices().placement->InsertObjectFile(*view, path, CPoint(100, 80));
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->Objects[0]->GetOuterRect().CenterPoint(), CPoint(100, 80));
    GetViewServices().placement->InsertObjectFile(*view, scratch.ChildC("missing.sww"), CPoint(100, 80));
    EXPECT_EQ(doc->Objects.size(), 1u) << "a file that is not there places nothing";

    SwapViewService(&ViewServices::placement, nullptr);
    SwapDocumentService(&DocumentServices::canvasDialogs, nullptr);
}

TEST_F(VistrelAppImagesTest, AnAnimatedGifComesInAsAFrameFileAnimationWhenTheUserSaysSo)
{
    SwapViewService(&ViewServices::placement, &CImageLoaders::Program());
    // Written with three entries, so the file is an animation and the loader has something to ask
    // about.
    scratch.WriteFile("walk.gif", fixtures::AnimatedGif(std::vector<uint16_t>(3, 10)));
    CanvasWindow canvas;
    CVistrelDoc* doc = canvas.doc;
    CVistrelView* view = canvas.view;
    ASSERT_NE(view, nullptr);

    // Must be set before the insert, which asks its question during the call.
    g_answer = IDYES;
    view->InsertImageFile(CPoint(100, 80), scratch.ChildC("walk.gif"), TRUE);
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_GT(doc->Objects[0]->FBFID, 0) << "a frame-file animation, not a still picture";
    // Agreeing also writes a frame file beside the picture, under the same base name.
    EXPECT_TRUE(std::filesystem::exists(scratch.Child("walk.fbf")));
    ASSERT_EQ(g_questions.size(), 1u);

    // Declined, the same file is a still picture.
    g_answer = IDNO;
    view->InsertImageFile(CPoint(100, 80), scratch.ChildC("walk.gif"), TRUE);
    ASSERT_EQ(doc->Objects.size(), 2u);
    // FBFID above 0 marks a frame-file animation, so a still picture must not have one. Its pixels
    // go into the object's own bitmap, 6 wide.
    EXPECT_LE(doc->Objects[1]->FBFID, 0);
    EXPECT_EQ(doc->Objects[1]->BitmapWidth, 6);

    SwapViewService(&ViewServices::placement, nullptr);
    SwapDocumentService(&DocumentServices::canvasDialogs, nullptr);
}

TEST_F(VistrelAppImagesTest, ADroppedFontOpensTheCharacterMapOnItForTheView)
{
    SwapViewService(&ViewServices::placement, &CImageLoaders::Program());
    const CString path = scratch.ChildC("face.ttf");
    {
        // Builds a small font whose family name is known, so the map's title and family can be
        // compared exactly. The stream is closed at the end of this block, before the font is
        // read.
        const fonttest::FontBytes font = fonttest::BuildFont(fonttest::DescribedFace("Dropface"));
        std::ofstream out(path.ToUtf8(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(font.bytes.data()), std::streamsize(font.bytes.size()));
    }
    CanvasWindow canvas;
    CVistrelDoc* doc = canvas.doc;
    CVistrelView* view = canvas.view;
    ASSERT_NE(view, nullptr);

    // Holds copies of what the map showed, because the dialog is gone by the time the checks run.
    struct Seen {
        CVistrelView* target = nullptr;
        CString family;
        CString title;
    };
    std::vector<Seen> maps;
    // Closes whatever dialog appears but records only character maps, so an unrelated dialog would
    // not add to the count.
    const VsDialogHook previous = VsSetDialogHook([&](CDialog& dialog) {
        if (auto* map = dynamic_cast<CFontMap*>(&dialog)) {
            // The target is cast to the view type and compared below with the canvas's view, to
            // show that the map would insert into the view the font was dropped on.
            Seen seen{dynamic_cast<CVistrelView*>(map->m_target), map->m_names[1], CString()};
            map->GetWindowText(seen.title);
            maps.push_back(seen);
        }
        dialog.EndDialog(IDCANCEL);
    });
    // What a drop of the file on the canvas does.
    view->InsertImageFile(CPoint(100, 80), path, FALSE);
    VsSetDialogHook(previous);

    ASSERT_EQ(maps.size(), 1u) << "the character map opens on the dropped font";
    EXPECT_EQ(maps[0].target, view);
    EXPECT_EQ(maps[0].family, CString(u"Dropface"));
    EXPECT_EQ(maps[0].title, CString(u"Dropface Regular"));
    EXPECT_TRUE(doc->Objects.empty()) << "closed without Insert, nothing is placed";

    SwapViewService(&ViewServices::placement, nullptr);
    SwapDocumentService(&DocumentServices::canvasDialogs, nullptr);
}

}  // namespace vistrel_app_images_test
