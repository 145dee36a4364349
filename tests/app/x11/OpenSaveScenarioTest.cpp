// Opening and saving as a user meets it, in the program's own main window
// under real input: Ctrl+O brings the open dialog, where the project's path
// is typed; the project asks for its password, which is typed; the "Warning"
// dialog lists the textures the project names but this system lacks. Save
// Project As with a ".png" name writes the picture of the drawing. After
// Close All, the File menu's recent entry opens the project again.

#include "NudgeCases.h"
#include "ProgramScenario.h"
#include "UserDialogs.h"
#include "app/MainFrame.h"
#include "app/VistrelApp.h"
#include "common/ScratchFolder.h"
#include "controls/CommandIds.h"
#include "document/DrawingFixture.h"
#include "document/MissingTexturesDlg.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/MessageBox.h"
#include "platform/windowing/Windowing.h"
#include "raster/ISImageEx.h"
#include "view/VistrelView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace open_save_scenario_test {

// What the "Warning" dialog's list says while it is open, read on the
// program's thread by a timer that runs inside the dialog's modal loop.
std::mutex g_warningLock;
std::string g_warningText;

// The password dialog, then the warning about the missing textures.
bool UnlockAndReadTheWarning(const std::string& password)
{
    const VsXWindow locked = WaitForWindow("Production Locked");
    if (!locked || !Type(password) || !VsXTestKey(VK_RETURN) || !WaitGone(locked)) return false;
    const VsXWindow warning = WaitForWindow("Warning");
    // Closed only once the program's thread has read it (see ReadWarning),
    // however long a loaded machine takes to make it the active window.
    VsXTestWaitUntil([] {
        std::lock_guard<std::mutex> hold(g_warningLock);
        return !g_warningText.empty();
    }, 10000);
    return warning && VsXTestKey(VK_RETURN) && WaitGone(warning);
}

void CALLBACK ReadWarning(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND active = ::GetActiveWindow();
    char16_t title[64] = {};
    if (!active || ::GetWindowText(active, title, 64) == 0 || CString(title) != CString(u"Warning")) return;
    const HWND list = ::GetDlgItem(active, CMissingTexturesDlg::IDC_LIST);
    char16_t text[1024] = {};
    if (list) ::GetWindowText(list, text, 1024);
    std::lock_guard<std::mutex> hold(g_warningLock);
    g_warningText = CString(text).ToUtf8();
}

std::string TakeWarning()
{
    std::lock_guard<std::mutex> hold(g_warningLock);
    std::string text;
    text.swap(g_warningText);
    return text;
}

class OpenSaveScenario : public ProgramScenario {
protected:
    bool Ready() override { return ActiveDoc() != nullptr; }
    void SetUp() override
    {
        ProgramScenario::SetUp();
        if (HasFatalFailure()) return;
        mainX = VsXTestWindowOf(frame->m_hWnd);
        reader = ::SetTimer(nullptr, 0, 100, &ReadWarning);
    }
    void TearDown() override
    {
        if (reader) ::KillTimer(nullptr, reader);
        ProgramScenario::TearDown();
    }
    CVistrelDoc* ActiveDoc()
    {
        auto* view = dynamic_cast<CVistrelView*>(frame->GetActiveEditView());
        return view ? view->GetDocument() : nullptr;
    }
    int OpenDocuments()
    {
        int count = 0;
        POSITION t = app->GetFirstDocTemplatePosition();
        while (t) {
            CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
            POSITION d = docTemplate->GetFirstDocPosition();
            while (d) {
                docTemplate->GetNextDoc(d);
                ++count;
            }
        }
        return count;
    }
    // The user's actions on a thread of their own while this thread keeps
    // the program's messages (and its modal loops) going.
    bool Act(const std::function<bool()>& actions, const std::function<bool()>& done)
    {
        std::atomic<bool> finished{false}, acted{false};
        std::thread user([&] {
            acted = actions();
            finished = true;
        });
        const bool settled = VsXTestWaitUntil([&] { return finished.load() && done(); }, 60000);
        user.join();
        VsTestPumpMessages(50);
        return acted && settled;
    }
    // The main window forward, then the keys.
    bool OnMain(const std::function<bool()>& keys)
    {
        return VsXTestActivate(mainX) && VsXTestWaitActive(mainX, 10000) && keys();
    }
    // File > Save Project As... (the fifth entry), then the name typed in the
    // file dialog after stepping down the file types.
    bool SaveProjectAs(const std::string& path, int filterSteps = 0)
    {
        return OnMain([] {
                   if (!VsXTestKey('F', kXTestAlt, 100)) return false;
                   VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }, 10000);
                   return VsXTestKey(VK_DOWN) && VsXTestKey(VK_DOWN) && VsXTestKey(VK_DOWN) && VsXTestKey(VK_DOWN) &&
                          VsXTestKey(VK_RETURN);
               }) &&
               AnswerFileDialog("Save file as", path, filterSteps);
    }
    // The project: two shapes naming textures this system lacks, locked by
    // a password in its copyright line.
    CString WriteLockedProject()
    {
        CVistrelDoc doc;
        doc.EditMode = 1;
        doc.SetCanvasSize(CSize(320, 240));
        const char16_t* textures[] = {u"Absent Marble.png", u"Gone Wood.jpg"};
        for (int i = 0; i < 2; ++i) {
            auto o = std::make_unique<CDrawObject>();
            o->Type = OBJ_BEZIER;
            o->Bezier.MakeRectangle();
            o->Box.Set(20 + 150 * i, 40, 120, 90, 0);
            o->FillColor = RGB(0, 90, 200);
            o->SetSize(120, 90);
            o->sTextureName = textures[i];
            doc.Objects.push_back(std::move(o));
        }
        doc.Notes[2] = u"PWD:Sesame";
        const CString path = home.ChildC("Documents/locked.pnv");
        EXPECT_TRUE(doc.SaveProjectFile(path));
        app->ClearMissingTextures();
        return path;
    }

    VsXWindow mainX = 0;
    UINT_PTR reader = 0;
};

TEST_F(OpenSaveScenario, ALockedProjectOpensThroughTheDialogsSavesAPictureAndReopensFromTheRecentList)
{
    const CString project = WriteLockedProject();
    const std::string projectPath = project.ToUtf8();
    auto opened = [&] {
        CVistrelDoc* doc = ActiveDoc();
        return doc && doc->GetPathName() == project && doc->Objects.size() == 2;
    };

    // Ctrl+O, the path typed, the password (in other letters' case) typed,
    // the warning read and closed.
    ASSERT_TRUE(Act(
        [&] {
            return OnMain([] { return VsXTestKey('O', kXTestControl, 100); }) &&
                   AnswerFileDialog("Open Project File", projectPath) && UnlockAndReadTheWarning("sESAME");
        },
        opened));
    std::string warning = TakeWarning();
    EXPECT_NE(warning.find("Missing Textures:"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Absent Marble.png"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Gone Wood.jpg"), std::string::npos) << warning;
    EXPECT_EQ(app->GetProfileString(u"Load", u"Path", u""), home.ChildC("Documents"));

    // File > Save Project As... (the fifth entry), "PNG File" (the third
    // file type), a name.
    const std::string picture = home.Child("Documents/picture.png");
    ASSERT_TRUE(Act([&] { return SaveProjectAs(picture, 2); },
                    [&] {
                        struct stat info {};
                        return stat(picture.c_str(), &info) == 0 && info.st_size > 0;
                    }));
    CISImageEx written;
    ASSERT_EQ(written.LoadFile(CString::FromUtf8(picture)), IS_ERR_OK);
    EXPECT_EQ(written.GetSize().cx, 320);
    EXPECT_EQ(written.GetSize().cy, 240);
    EXPECT_EQ(ActiveDoc()->GetPathName(), project) << "a picture saved leaves the project's path";

    // Close All (the sixth entry), then File > "1 locked.pnv" opens it again,
    // locked as before.
    ASSERT_TRUE(Act(
        [&] {
            return OnMain([] {
                if (!VsXTestKey('F', kXTestAlt, 100)) return false;
                VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }, 10000);
                return VsXTestKey(VK_DOWN) && VsXTestKey(VK_DOWN) && VsXTestKey(VK_DOWN) && VsXTestKey(VK_DOWN) &&
                       VsXTestKey(VK_DOWN) && VsXTestKey(VK_RETURN);
            });
        },
        [&] { return OpenDocuments() == 0; }));
    ASSERT_TRUE(Act(
        [&] {
            return OnMain([] {
                       if (!VsXTestKey('F', kXTestAlt, 100)) return false;
                       VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }, 10000);
                       return VsXTestKey('1');
                   }) &&
                   UnlockAndReadTheWarning("Sesame");
        },
        opened));
    warning = TakeWarning();
    EXPECT_NE(warning.find("Absent Marble.png"), std::string::npos) << warning;
}

// A project opened with Ctrl+O (beside the document the program started
// with): a click on its shape picks it and gives the canvas the keys, and
// the arrows nudge the shape (Ctrl by the grid, Shift resizes), as in a new
// document.
TEST_F(OpenSaveScenario, ArrowsNudgeAShapeOfAProjectJustOpened)
{
    const CString project = home.ChildC("Documents/nudge.pnv");
    {
        CVistrelDoc doc;
        doc.EditMode = 1;
        doc.SetCanvasSize(CSize(320, 240));
        doc.Objects.push_back(drawingtest::Shape(60, 60, 90, 90, RGB(200, 40, 40)));
        ASSERT_TRUE(doc.SaveProjectFile(project));
    }
    const std::string projectPath = project.ToUtf8();
    ASSERT_TRUE(Act(
        [&] {
            return OnMain([] { return VsXTestKey('O', kXTestControl, 100); }) &&
                   AnswerFileDialog("Open Project File", projectPath);
        },
        [&] { return ActiveDoc() && ActiveDoc()->GetPathName() == project && View(); }));
    CVistrelDoc* doc = ActiveDoc();
    ASSERT_EQ(doc->Objects.size(), 1u);
    doc->SnapToGuidelines = 0;
    doc->GridSize = 8;
    CDrawObject* shape = doc->Objects[0].get();
    VsTestPumpMessages(300);

    const POINT into = Screen(shape->GetOuterRect().CenterPoint());
    ASSERT_TRUE(Act([&] { return VsXTestClick(into); }, [&] { return View()->CurrentObject() == shape; }));

    for (const NudgeCase& c : kNudgeCases) {
        SCOPED_TRACE(c.what);
        const CRect wanted = Nudged(shape->GetOuterRect(), c);
        Act([&] { return VsXTestKey(c.key, c.modifiers, 40); }, [&] { return shape->GetOuterRect() == wanted; });
        const CRect now = shape->GetOuterRect();
        EXPECT_EQ(now, wanted) << now.left << "," << now.top << " " << now.Width() << " wide";
    }
}

// What the program's message boxes said, recorded on the way to the real box.
std::mutex g_boxLock;
std::vector<std::string> g_boxTexts;
VsMessageBoxHandler g_realBox = nullptr;

int RecordAndShow(const CString& text, const CString& caption, UINT type)
{
    {
        std::lock_guard<std::mutex> hold(g_boxLock);
        g_boxTexts.push_back(text.ToUtf8());
    }
    return g_realBox ? g_realBox(text, caption, type) : VsDefaultMessageBoxAnswer(type);
}

size_t BoxCount()
{
    std::lock_guard<std::mutex> hold(g_boxLock);
    return g_boxTexts.size();
}

// Ctrl+O on a picture cut short: a message names the file and what is
// wrong, Enter closes it and no document is added; a GIF opens as a picture.
TEST_F(OpenSaveScenario, CtrlOOnADamagedPictureSaysWhatIsWrongAndAGifOpensAsAPicture)
{
    CISImageEx picture;
    std::vector<BYTE> rgb(size_t(30) * 20 * 3, 120);
    ASSERT_EQ(picture.FromRGBBuffer(rgb.data(), 30, 20), UINT(IS_ERR_OK));
    const CString gif = home.ChildC("Documents/clip.gif"), png = home.ChildC("Documents/whole.png");
    ASSERT_EQ(picture.SaveFile(gif, IS_TYPE_GIF), UINT(IS_ERR_OK));
    ASSERT_EQ(picture.SaveFile(png, IS_TYPE_PNG), UINT(IS_ERR_OK));
    const std::string cut = home.Child("Documents/cut.png");
    {
        std::ifstream in(png.ToUtf8(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    g_realBox = VsSetMessageBoxHandler(&RecordAndShow);
    const int before = OpenDocuments();
    const bool told = Act(
        [&] {
            if (!OnMain([] { return VsXTestKey('O', kXTestControl, 100); }) ||
                !AnswerFileDialog("Open Project File", cut))
                return false;
            if (!VsXTestWaitUntil([] { return BoxCount() > 0; }, 15000)) return false;
            Sleep(600);
            return VsXTestKey(VK_RETURN);
        },
        [&] { return BoxCount() > 0 && OpenDocuments() == before; });
    VsSetMessageBoxHandler(g_realBox);
    ASSERT_TRUE(told);
    ASSERT_EQ(BoxCount(), 1u);
    EXPECT_NE(g_boxTexts[0].find(cut), std::string::npos) << g_boxTexts[0];
    EXPECT_NE(g_boxTexts[0].find("damaged or cut short"), std::string::npos) << g_boxTexts[0];
    EXPECT_EQ(OpenDocuments(), before);

    const std::string gifPath = gif.ToUtf8();
    ASSERT_TRUE(Act(
        [&] {
            return OnMain([] { return VsXTestKey('O', kXTestControl, 100); }) &&
                   AnswerFileDialog("Open Project File", gifPath);
        },
        [&] {
            CVistrelDoc* doc = ActiveDoc();
            return doc && doc->GetPathName() == gif && doc->Objects.size() == 1;
        }));
    EXPECT_EQ(ActiveDoc()->GetCanvasSize(), CSize(30, 20));
}

// Three documents, the third the active one: Ctrl+O on a file that is no
// project says so, and the third stays the active document, with the look
// of its capture page.
TEST_F(OpenSaveScenario, AFailedOpenKeepsTheActiveDocument)
{
    for (int i = 0; i < 2; ++i) {
        const int before = OpenDocuments();
        ASSERT_TRUE(Act([&] { return OnMain([] { return VsXTestKey('N', kXTestControl, 100); }); },
                        [&] { return OpenDocuments() == before + 1 && ActiveDoc(); }));
    }
    CVistrelDoc* third = ActiveDoc();
    ASSERT_EQ(OpenDocuments(), 3);
    const std::string notProject = home.Child("Documents/notes.pnv");
    std::ofstream(notProject) << "these are notes, not a project\n";

    // The program's own box, whose modal loop lets the toolkit take up the
    // window of the failed document before it goes.
    const VsMessageBoxHandler answering = VsSetMessageBoxHandler(nullptr);
    VsUseMessageBoxWindows();
    const bool told = Act(
        [&] {
            if (!OnMain([] { return VsXTestKey('O', kXTestControl, 100); }) ||
                !AnswerFileDialog("Open Project File", notProject))
                return false;
            const VsXWindow box = WaitForWindow("Vistrel");
            return box && VsXTestKey(VK_RETURN) && WaitGone(box);
        },
        [&] { return OpenDocuments() == 3; });
    VsSetMessageBoxHandler(answering);
    ASSERT_TRUE(told);
    // The toolkit's own choice would come once the failed window is gone.
    VsTestPumpMessages(500);
    EXPECT_EQ(ActiveDoc(), third);
    // The third is on its capture page: the drawing panes of the document
    // that failed to open are not left shown over it.
    EXPECT_FALSE(third->EditMode);
    EXPECT_TRUE(frame->IsPaneClosed(ID_PANE_PROPERTIES));
    EXPECT_TRUE(frame->IsPaneClosed(ID_PANE_QUICK_PALETTE));
}

// Two documents, the second never saved: File > Save Project As... with a
// name, and the main window's title on the screen names the new file alone.
TEST_F(OpenSaveScenario, SaveAsPutsTheNewNameInTheWindowTitle)
{
    ASSERT_TRUE(Act([&] { return OnMain([] { return VsXTestKey('N', kXTestControl, 100); }); },
                    [&] { return OpenDocuments() == 2 && ActiveDoc(); }));
    CVistrelDoc* doc = ActiveDoc();
    EnterEditMode();
    const std::string untitled = VsXTestWindowTitle(mainX);
    ASSERT_NE(untitled.find(doc->GetTitle().ToUtf8()), std::string::npos) << untitled;

    const std::string named = home.Child("Documents/named.pnv");
    ASSERT_TRUE(
        Act([&] { return SaveProjectAs(named); }, [&] { return doc->GetPathName() == CString::FromUtf8(named); }));
    const std::string wanted = "Vistrel ZEN - [named.pnv]";
    std::string title;
    Settled([&] { return (title = VsXTestWindowTitle(mainX)) == wanted; }, 5000);
    EXPECT_EQ(title, wanted);
}

// From the user's thread: how many mapped windows carry the title (a file
// dialog and the question it asks over itself share one).
int WindowsTitled(const std::string& title)
{
    int count = 0;
    for (VsXWindow w : VsXTestClientWindows())
        if (VsXTestWindowTitle(w) == title && VsXTestIsMapped(w)) ++count;
    return count;
}

class SaveAsScenario : public OpenSaveScenario {
protected:
    // File > Save Project As..., the name typed without its extension and
    // Enter; when the dialog asks whether to replace the file, Y answers
    // yes. Whether it asked.
    bool SaveAsTyped(const std::string& typed)
    {
        bool asked = false;
        Act(
            [&] {
                if (!OnMain([] {
                        if (!VsXTestKey('F', kXTestAlt, 100)) return false;
                        VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }, 10000);
                        return VsXTestKey(VK_DOWN) && VsXTestKey(VK_DOWN) && VsXTestKey(VK_DOWN) &&
                               VsXTestKey(VK_DOWN) && VsXTestKey(VK_RETURN);
                    }))
                    return false;
                const VsXWindow dialog = WaitForWindow("Save file as");
                if (!dialog || !VsXTestKey('A', kXTestControl) || !Type(typed)) return false;
                Sleep(300);
                VsXTestKey(VK_RETURN);
                asked = VsXTestWaitUntil([] { return WindowsTitled("Save file as") == 2; }, 3000);
                if (asked) {
                    Sleep(400);
                    VsXTestKey('Y');
                }
                return WaitGone(dialog);
            },
            [] { return WindowsTitled("Save file as") == 0; });
        return asked;
    }
    std::string TabCaption()
    {
        CKitMDITabClient* tabs = frame->GetTabClient();
        const int at = tabs->GetCurSel();
        return at >= 0 ? tabs->GetItemCaption(at).ToUtf8() : std::string();
    }
    // The main window's title and the active tab once they name the file.
    void ExpectTitleAndTab(const std::string& name)
    {
        const std::string wanted = "Vistrel ZEN - [" + name + "]";
        std::string title;
        Settled([&] { return (title = VsXTestWindowTitle(mainX)) == wanted && TabCaption() == name; }, 5000);
        EXPECT_EQ(title, wanted);
        EXPECT_EQ(TabCaption(), name);
    }
};

// A drawing saved as over an existing project, the name typed without its
// extension: the dialog asks before replacing it, Y says yes, and the title
// and the tab name the file written.
TEST_F(SaveAsScenario, SaveAsOverAnExistingProjectAsksFirstAndNamesItInTitleAndTab)
{
    const std::string taken = home.Child("Documents/taken.pnv");
    std::ofstream(taken, std::ios::binary) << "old";
    ASSERT_TRUE(Act([&] { return OnMain([] { return VsXTestKey('N', kXTestControl, 100); }); },
                    [&] { return OpenDocuments() == 2 && ActiveDoc(); }));
    CVistrelDoc* doc = ActiveDoc();
    EnterEditMode();
    doc->Objects.push_back(drawingtest::Shape(20, 20, 60, 40, RGB(0, 120, 200)));

    EXPECT_TRUE(SaveAsTyped(home.Child("Documents/taken"))) << "no question before replacing taken.pnv";
    EXPECT_EQ(doc->GetPathName(), CString::FromUtf8(taken));
    CVistrelDoc reread;
    EXPECT_TRUE(reread.OnOpenDocument(CString::FromUtf8(taken))) << "the project replaced the old file";
    EXPECT_EQ(reread.Objects.size(), 1u);
    ExpectTitleAndTab("taken.pnv");
}

// A picture opened from a PNG and saved as a project: the project is
// written, the picture stays as it was, and the title and the tab name the
// project.
TEST_F(SaveAsScenario, APictureSavedAsAProjectIsNamedByItInTitleAndTab)
{
    const CString picture = OpenPicture("Documents/shot.png", std::vector<BYTE>(size_t(40) * 30 * 3, 90), 40, 30);
    ASSERT_FALSE(picture.IsEmpty());
    const auto pictureBytes = std::filesystem::file_size(picture.ToUtf8());
    CVistrelDoc* doc = ActiveDoc();
    ExpectTitleAndTab("shot.png");

    EXPECT_FALSE(SaveAsTyped(home.Child("Documents/fromshot"))) << "nothing to replace";
    const std::string project = home.Child("Documents/fromshot.pnv");
    EXPECT_EQ(doc->GetPathName(), CString::FromUtf8(project));
    CVistrelDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(CString::FromUtf8(project)));
    ASSERT_EQ(reread.Objects.size(), 1u);
    EXPECT_EQ(reread.GetCanvasSize(), CSize(40, 30));
    EXPECT_EQ(std::filesystem::file_size(picture.ToUtf8()), pictureBytes);
    ExpectTitleAndTab("fromshot.pnv");
}

}  // namespace open_save_scenario_test
