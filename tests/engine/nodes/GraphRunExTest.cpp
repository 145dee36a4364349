// Run External App: the temporary connection image in its private folder,
// the reload through the view context, the program started without a shell
// and only when the user can vouch for it, the one-second watch, the recent
// programs in the profile, format changes and files it must never delete.

#include "engine/GraphMaster.h"
#include "engine/GraphTestNodes.h"
#include "engine/ScopedHome.h"
#include "engine/TorvaneApi.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/GraphRunEx.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/framework/Time.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace graph_run_ex_test {

using namespace torvane;
using namespace graphtest;

namespace fs = std::filesystem;

// Drives a node that hands its picture to an outside program through an image file and picks up
// what that program saves. Hooks take the place of the message box, the launch and the permission
// question, so the tests read g_boxes and launches instead of waiting for a user; one test removes
// the launch hook and starts a real script. View gives the node its image size, which creates the
// temporary file that running, saving and format changes work on. Hooks and profile are shared by
// the whole process, so the fixture sets them up before a test and puts them back or clears them
// afterwards.
std::vector<CString> g_boxes;
// The button that AnswerBox reports as pressed. The fixture resets it to Yes, so a test that wants
// No sets it just before the call.
int g_answer = IDYES;
// Returns at once, so no box can block the run; the text is kept so that a test can check what was
// asked.
int AnswerBox(const CString& text, const CString&, UINT)
{
    g_boxes.push_back(text);
    return g_answer;
}

// Time moves only when a test adds to this, so a second passes without waiting.
DWORD g_now = 100000;
DWORD TestClock()
{
    return g_now;
}

// Delivers what is waiting in the queue and returns once it is empty. Timers and posted messages
// need this call, as the test has no message loop of its own.
void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// Keeps the requests sent to the window: the first number is the node's address, the second says
// what it wants.
class CRequestWnd : public CRecordingWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> requests;

protected:
    afx_msg LRESULT OnNodeRequest(WPARAM node, LPARAM what)
    {
        requests.emplace_back(node, what);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Without the ON_MESSAGE entry the request message would never reach OnNodeRequest and the list
// would stay empty.
BEGIN_MESSAGE_MAP(CRequestWnd, CRecordingWnd)
    ON_MESSAGE(kTorvaneNodeRequestMessage, &CRequestWnd::OnNodeRequest)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(u"Run External App Test") {}
};

struct Launch {
    CString program, parameters;
};

class RunExTest : public ::testing::Test {
protected:
    RunExTest() : m_home("Documents")
    {
        m_oldBox = VsSetMessageBoxHandler(&AnswerBox);
        g_boxes.clear();
        g_answer = IDYES;
        // The hook captures this fixture, so the destructor has to remove it before the fixture is
        // gone.
        CGraphRunEx::SetLaunchHook([this](const CString& program, const CString& parameters) {
            launches.push_back({program, parameters});
            return 42;
        });
        // Without a confirm hook, a program the node cannot vouch for is not started; tests that
        // want a launch install their own answer.
        CGraphRunEx::SetConfirmHook(nullptr);
        // The engine's profile outlives every test: each starts with no
        // recent programs and leaves the list as it found it.
        for (int i = 0; i < CGraphRunEx::kMaxRecent; ++i) {
            const CString name = RecentEntry(i);
            m_savedRecent.push_back(AfxGetEngineProfile().GetProfileString(u"Settings", name, u""));
            // A null value deletes the entry. This must come before the node is added, since a new
            // node reads the recent programs and takes the newest as its program.
            AfxGetEngineProfile().WriteProfileString(u"Settings", name, nullptr);
        }
        node = NodeAs<CGraphRunEx>(master, master.AddNode(CGraphRunEx::kTypeId, 100, 100, nullptr));
    }
    ~RunExTest() override
    {
        for (int i = 0; i < CGraphRunEx::kMaxRecent; ++i) {
            const CString& saved = m_savedRecent[static_cast<size_t>(i)];
            // An empty saved text is taken as no entry, so it is removed again and not written
            // back empty.
            AfxGetEngineProfile().WriteProfileString(u"Settings", RecentEntry(i),
                                                     saved.IsEmpty() ? nullptr : saved.GetString());
        }
        CGraphRunEx::SetLaunchHook(nullptr);
        CGraphRunEx::SetConfirmHook(nullptr);
        VsSetMessageBoxHandler(m_oldBox);
    }
    void View(int width = 1200, int height = 800)
    {
        // The full image is 1200 x 800 whatever the caller passes; width and height only set the
        // size of the node's output.
        node->SetViewContext(1200, 800, width, height, 0, 0, 1, 1, 1);
    }
    CString MakeProgram(const std::string& name)
    {
        // The file must exist, because a missing program is not launched. With the launch hook in
        // place the script itself does not run.
        m_folder.WriteFile(name, "#!/bin/sh\n");
        return m_folder.ChildC(name);
    }

    static CString RecentEntry(int i)
    {
        CString name;
        name.Format(u"LastRunPrgs%d", i);
        return name;
    }

    ScopedHome m_home;
    ScratchFolder m_folder;
    std::vector<CString> m_savedRecent;
    VsMessageBoxHandler m_oldBox = nullptr;
    std::vector<Launch> launches;
    // Declared after launches and the folder, so the graph and its nodes are destroyed before
    // them.
    CGraphMaster master;
    // Owned by master: after ClearGraph this pointer must not be used.
    CGraphRunEx* node = nullptr;
};


TEST_F(RunExTest, FirstViewMakesABlackTemporaryFileOfTheFullSize)
{
    EXPECT_EQ(node->GetParamCount(), 13);
    EXPECT_EQ(node->GetParamText(CGraphRunEx::kImageParam), CString(u"<image file>"));
    View();
    const CString path = node->GetParamText(CGraphRunEx::kImageParam);
    CString expected;
    // The node's id is part of the file name, which keeps the files of two nodes in one graph
    // apart.
    expected.Format(u"/temp%d.bmp", node->m_id);
    EXPECT_EQ(path.Right(expected.GetLength()), expected);
    EXPECT_TRUE(node->IsTempFile(path));
    // A private folder of its own inside the temporary folder.
    EXPECT_NE(path.Left(path.GetLength() - expected.GetLength()), VsTempFolder());
    EXPECT_EQ(path.Find(VsTempFolder()), 0);

    CISImageEx file;
    ASSERT_EQ(file.LoadFile(path), CISImageEx::resultOk);
    EXPECT_EQ(file.GetWidth(), 1200);
    EXPECT_EQ(file.GetHeight(), 800);
    const size_t bytes = static_cast<size_t>(file.GetRowBytes()) * file.GetHeight();
    // Counts zero bytes over all rows, so a single pixel that is not black fails the test.
    EXPECT_EQ(std::count(file.GetPixels(), file.GetPixels() + bytes, 0), static_cast<long>(bytes));

    const CQuickBitmap* out = node->GetOutput();
    ASSERT_TRUE(out->IsValid());
    EXPECT_EQ(out->GetWidth(), 1200);
    EXPECT_EQ(out->GetBits()[0], 0);
    // The picture is black but opaque: the output gets alpha 255.
    EXPECT_EQ(out->GetBits()[3], 255);
    EXPECT_TRUE(node->m_preview.IsValid());

    // A preview of the left half at a quarter: the left half, resized.
    EXPECT_EQ(node->SetViewContext(1200, 800, 150, 200, 0, 0, 0.5, 1, 0.25), 1);
    EXPECT_EQ(node->GetOutput()->GetWidth(), 150);
    EXPECT_EQ(node->GetOutput()->GetHeight(), 200);
    CQuickBitmap main;
    FillImage(main, 150, 200, 3);
    EXPECT_EQ(node->Process(&main), 1);
    FillImage(main, 151, 200, 3);
    // One column too many against the 150 of the view context: the run fails and the output is
    // emptied, so no older picture is passed on.
    EXPECT_EQ(node->Process(&main), 0);
    EXPECT_FALSE(node->GetOutput()->IsValid());
    EXPECT_EQ(node->SetViewContext(0, 800, 150, 200, 0, 0, 1, 1, 1), 0);

    // The node's own file goes with it.
    master.ClearGraph();
    EXPECT_FALSE(VsFileExists(path));
}

TEST_F(RunExTest, ArgumentsGoBeforeTheQuotedImagePath)
{
    const CString program = MakeProgram("editor");
    // SetText only changes the parameter. The node acts when OnButton or OnParamChanged is called,
    // so program and arguments can be set first.
    node->GetParams().SetText(CGraphRunEx::kProgramParam, program);
    node->GetParams().SetText(CGraphRunEx::kArgumentsParam, u"-n");
    // No main image yet: an error, nothing runs.
    EXPECT_EQ(node->OnButton(CGraphRunEx::kRunButton, 1), 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].Left(6), CString(u"Error\n"));
    View();
    CGraphRunEx::SetConfirmHook([](const CString&, const CString&, const CString&) { return true; });
    EXPECT_EQ(node->OnButton(CGraphRunEx::kRunButton, 1), 1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, program);
    // The quotes keep a path with spaces together as one argument.
    EXPECT_EQ(launches[0].parameters, u"-n \"" + node->m_imagePath + u"\"");
    // A program path that does not exist: nothing more.
    node->GetParams().SetText(CGraphRunEx::kProgramParam, m_folder.ChildC("missing"));
    // A double click tries to run the program too. It returns 1 even though nothing starts, so the
    // count of launches is what tells.
    EXPECT_EQ(node->OnDoubleClick(CPoint(0, 0), 0), 1);
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(RunExTest, TheProgramReallyStartsWithItsOwnArgumentVector)
{
    // Takes out the fixture's hook, so that a real process is started here.
    CGraphRunEx::SetLaunchHook(nullptr);
    // The script writes each argument in brackets on its own line to a file beside itself, which
    // shows exactly where the arguments were split.
    m_folder.WriteFile("record", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$0.args\"\n");
    fs::permissions(m_folder.Child("record"), fs::perms::owner_all);
    node->GetParams().SetText(CGraphRunEx::kProgramParam, m_folder.ChildC("record"));
    // A shell would expand $HOME and run ls after the semicolon; without one the text must arrive
    // unchanged.
    node->GetParams().SetText(CGraphRunEx::kArgumentsParam, u"-n \"two words\" $HOME;ls");
    CGraphRunEx::SetConfirmHook([](const CString&, const CString&, const CString&) { return true; });
    View();
    node->OnButton(CGraphRunEx::kRunButton, 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The program runs on its own, so the test looks for its output every 20 ms and gives up after
    // 10 seconds.
    while (m_folder.ReadFile("record.args").empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(g_boxes.empty());
    // The quoted words arrive as one argument without their quotes, and the image path comes last.
    EXPECT_EQ(m_folder.ReadFile("record.args"),
              "[-n]\n[two words]\n[$HOME;ls]\n[" + node->m_imagePath.ToUtf8() + "]\n");
}

TEST_F(RunExTest, AProgramFromAFileRunsOnlyAfterYes)
{
    const CString program = MakeProgram("stranger");
    View();
    // As loaded from a file (or set through a Parameters Group).
    node->GetParams().SetText(CGraphRunEx::kProgramParam, program);
    node->OnParamChanged(CGraphRunEx::kProgramParam);
    EXPECT_TRUE(launches.empty()); // no hook: nothing runs
    std::vector<CString> asked;
    bool answer = false;
    // answer is captured by reference, so the test can change the reply without installing the
    // hook again.
    CGraphRunEx::SetConfirmHook([&](const CString& p, const CString& a, const CString& file) {
        asked.push_back(p + u"|" + a + u"|" + file);
        return answer;
    });
    node->OnButton(CGraphRunEx::kRunButton, 1);
    EXPECT_TRUE(launches.empty());
    ASSERT_EQ(asked.size(), 1u);
    // Nothing stands between the two bars, because no arguments are set yet.
    EXPECT_EQ(asked[0], program + u"||" + node->m_imagePath);
    // A refused program must not enter the recent list, as being on that list is what later lets
    // it run without a question.
    EXPECT_EQ(AfxGetEngineProfile().GetProfileString(u"Settings", u"LastRunPrgs0", u""), CString());
    answer = true;
    node->OnButton(CGraphRunEx::kRunButton, 1);
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_EQ(AfxGetEngineProfile().GetProfileString(u"Settings", u"LastRunPrgs0", u""), program);
    // Allowed once, and now a recent program of this machine: no new question.
    node->OnButton(CGraphRunEx::kRunButton, 1);
    EXPECT_EQ(launches.size(), 2u);
    // Still two questions after three presses: the last run was not asked about.
    EXPECT_EQ(asked.size(), 2u);
    // New arguments for it are asked about again.
    node->GetParams().SetText(CGraphRunEx::kArgumentsParam, u"--batch x");
    answer = false;
    node->OnButton(CGraphRunEx::kRunButton, 1);
    EXPECT_EQ(launches.size(), 2u);
    EXPECT_EQ(asked.size(), 3u);
    // An empty program path only beeps.
    node->GetParams().SetText(CGraphRunEx::kProgramParam, u"");
    EXPECT_EQ(node->OnButton(CGraphRunEx::kRunButton, 1), 0);
}

TEST_F(RunExTest, ElevenProgramsKeepTheNewestTen)
{
    CGraphRunEx::SetConfirmHook([](const CString&, const CString&, const CString&) { return true; });
    View();
    std::vector<CString> programs;
    for (int i = 0; i < 11; ++i) {
        programs.push_back(MakeProgram("prog" + std::to_string(i)));
        node->GetParams().SetText(CGraphRunEx::kProgramParam, programs.back());
        // A new program path is run as soon as the node hears of the change, without the Run
        // button.
        EXPECT_EQ(node->OnParamChanged(CGraphRunEx::kProgramParam), 1);
    }
    EXPECT_EQ(launches.size(), 11u);
    CProfile& profile = AfxGetEngineProfile();
    for (int i = 0; i < 10; ++i) {
        CString entry;
        entry.Format(u"LastRunPrgs%d", i);
        // Entry 0 is the newest: it holds prog10, entry 9 holds prog1, and prog0 has dropped out
        // as the eleventh.
        EXPECT_EQ(profile.GetProfileString(u"Settings", entry, u""), programs[static_cast<size_t>(10 - i)]) << i;
    }
    // The list shows the bare file name, while the profile keeps the full path.
    EXPECT_EQ(node->GetParamListItem(CGraphRunEx::kRecentParam, 0), CString(u"prog10"));

    // A new node reads them back; picking the fourth moves it to the front.
    auto* other = NodeAs<CGraphRunEx>(master, master.AddNode(CGraphRunEx::kTypeId, 300, 100, nullptr));
    EXPECT_EQ(other->m_recent.size(), 10u);
    // The new node starts with the newest program already filled in.
    EXPECT_EQ(other->GetParamText(CGraphRunEx::kProgramParam), programs[10]);
    other->SetParamValue(CGraphRunEx::kRecentParam, 3);
    EXPECT_EQ(other->OnParamChanged(CGraphRunEx::kRecentParam), 0);
    // Item 3, counted from 0, is prog7 (10 - 3). It moves to entry 0, and the selection follows it
    // there.
    EXPECT_EQ(other->GetParamText(CGraphRunEx::kProgramParam), programs[7]);
    EXPECT_EQ(profile.GetProfileString(u"Settings", u"LastRunPrgs0", u""), programs[7]);
    EXPECT_EQ(other->GetParamValue(CGraphRunEx::kRecentParam), 0);
}

TEST_F(RunExTest, ASavedFileIsNoticedWithinASecondAndAGoneFileOnce)
{
    // The clock is replaced before the windows exist and put back only after the inner block has
    // destroyed them.
    VsSetTickCountHook(&TestClock);
    {
        CTestApp app;
        CWnd main;
        ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        app.m_pMainWnd = &main;
        CRequestWnd window;
        SetMain(master, 8, 8);
        // The window passed to this run is the one that later gets the node's requests.
        master.RunQuickNow(&window);
        View(300, 200);
        const CString path = node->m_imagePath;
        ASSERT_FALSE(path.IsEmpty());
        g_now += 1000;
        Pump();
        // A second has passed but the file is unchanged, so no request may come.
        EXPECT_TRUE(window.requests.empty());

        // The outside program saves a picture of another size.
        CISImageEx edited;
        ASSERT_EQ(edited.Create(1200, 800, 24), CISImageEx::resultOk);
        edited.FillSolid(RGB(0, 0, 255));
        ASSERT_EQ(edited.SaveFile(path, CISImageEx::typeBmp), CISImageEx::resultOk);
        // The edited picture has the same pixel size as the blank one. Two extra bytes make the
        // file length differ, so the change does not rest on the time stamp alone.
        fs::resize_file(path.ToUtf8(), fs::file_size(path.ToUtf8()) + 2);
        g_now += 1000;
        Pump();
        ASSERT_EQ(window.requests.size(), 1u);
        // The cast to CGraphNode comes first because the message carries the base class address,
        // which need not equal that of the derived object.
        EXPECT_EQ(window.requests[0].first, reinterpret_cast<WPARAM>(static_cast<CGraphNode*>(node)));
        EXPECT_EQ(window.requests[0].second, kTorvaneRequestFileChanged);
        // The next run reads the new picture.
        View(300, 200);
        EXPECT_EQ(node->GetOutput()->GetBits()[0], 255); // blue
        g_now += 1000;
        Pump();
        // Reading the file again also settles the watch: the same change is not reported a second
        // time.
        EXPECT_EQ(window.requests.size(), 1u);

        // Deleted: told once, not every second; back again: told again.
        fs::copy_file(path.ToUtf8(), m_folder.Child("keep.bmp"));
        fs::remove(path.ToUtf8());
        // Three seconds without the file add one request, not three.
        for (int i = 0; i < 3; ++i) {
            g_now += 1000;
            Pump();
        }
        EXPECT_EQ(window.requests.size(), 2u);
        fs::copy_file(m_folder.Child("keep.bmp"), path.ToUtf8());
        // Two more bytes again, so the returned file also differs in length from the one that was
        // deleted.
        fs::resize_file(path.ToUtf8(), fs::file_size(path.ToUtf8()) + 2);
        g_now += 1000;
        Pump();
        EXPECT_EQ(window.requests.size(), 3u);
        // master outlives this block, so the graph is cleared while the window that gets its
        // requests still exists.
        master.ClearGraph();
        // main is destroyed before app, so the pointer is cleared first and app is not left with a
        // dead window.
        app.m_pMainWnd = nullptr;
    }
    VsSetTickCountHook(nullptr);
}

TEST_F(RunExTest, FormatChangesKeepThePictureAndAskWhereTheyLoseSomething)
{
    View(1200, 800);
    const CString bmp = node->m_imagePath;
    CISImageEx picture;
    ASSERT_EQ(picture.Create(1200, 800, 24), CISImageEx::resultOk);
    picture.FillSolid(RGB(10, 200, 30));
    ASSERT_EQ(picture.SaveFile(bmp, CISImageEx::typeBmp), CISImageEx::resultOk);

    // 24-bit BMP to 32-bit PNG: the picture is widened, not lost.
    node->SetParamValue(CGraphRunEx::kFormatParam, CGraphRunEx::kPng);
    EXPECT_EQ(node->OnParamChanged(CGraphRunEx::kFormatParam), 1);
    const CString png = node->m_imagePath;
    EXPECT_EQ(png.Right(4), CString(u".png"));
    // The temporary file moves to the new format: the old one is removed once the PNG has taken
    // its place.
    EXPECT_FALSE(VsFileExists(bmp));
    CISImageEx widened;
    // Must be set before LoadFile, so that the alpha channel is read and the picture comes back
    // with 32 bits.
    widened.m_readWithAlpha = 1;
    ASSERT_EQ(widened.LoadFile(png), CISImageEx::resultOk);
    EXPECT_EQ(widened.GetBits(), 32);
    // CISImageEx keeps red first, so byte 0 is the 10 of RGB(10, 200, 30); the node's output has
    // blue first.
    EXPECT_EQ(widened.GetPixels()[0], 10);
    EXPECT_EQ(widened.GetPixels()[1], 200);
    // The 24-bit picture had no alpha, so widening fills it with 255, fully opaque.
    EXPECT_EQ(widened.GetPixels()[3], 255);

    // 32 to 24 bits asks; No keeps the PNG.
    g_answer = IDNO;
    node->SetParamValue(CGraphRunEx::kFormatParam, CGraphRunEx::kBmp);
    EXPECT_EQ(node->OnParamChanged(CGraphRunEx::kFormatParam), 1);
    // This is the first box of the test, which also shows that widening to 32 bits asked nothing.
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].Left(22), CString(u"Removing Alpha Channel"));
    // After No the parameter is set back as well, so that it still agrees with the file in use.
    EXPECT_EQ(node->GetParamValue(CGraphRunEx::kFormatParam), CGraphRunEx::kPng);
    EXPECT_EQ(node->m_imagePath, png);

    // Reset asks, then makes a blank file again.
    g_answer = IDYES;
    EXPECT_EQ(node->OnButton(CGraphRunEx::kResetButton, 1), 1);
    CISImageEx blank;
    ASSERT_EQ(blank.LoadFile(node->m_imagePath), CISImageEx::resultOk);
    // Green was 200 before the reset, so a 0 here means the picture was really replaced.
    EXPECT_EQ(blank.GetPixels()[1], 0);
}

TEST_F(RunExTest, FilesItDidNotMakeAreNeverDeleted)
{
    View(64, 48);
    // Kept to check later that the node removes this file, which it made itself.
    const CString temp = node->m_imagePath;
    // A file of the user's that happens to lie under the temporary folder.
    const std::string planted = VsJoinPath(VsTempFolder(), CString::FromUtf8(fs::path(m_folder.Path()).filename().string() + "-planted.png")).ToUtf8();
    {
        std::ofstream(planted) << "user data";
    }
    node->GetParams().SetText(CGraphRunEx::kImageParam, CString::FromUtf8(planted));
    EXPECT_EQ(node->OnParamChanged(CGraphRunEx::kImageParam), 1);
    EXPECT_FALSE(VsFileExists(temp)); // its own temporary file goes
    EXPECT_FALSE(node->IsTempFile(node->m_imagePath));
    // The format follows the extension; the content here is plain text and no picture at all.
    EXPECT_EQ(node->m_format, CGraphRunEx::kPng);
    // Switching away and back gives the node two chances to delete the planted file, on leaving it
    // and on being destroyed.
    node->GetParams().SetText(CGraphRunEx::kImageParam, m_folder.ChildC("other.bmp"));
    node->OnParamChanged(CGraphRunEx::kImageParam);
    node->GetParams().SetText(CGraphRunEx::kImageParam, CString::FromUtf8(planted));
    node->OnParamChanged(CGraphRunEx::kImageParam);
    master.ClearGraph();
    EXPECT_TRUE(fs::exists(planted));
    // It lies outside the scratch folder, so the test removes it itself.
    fs::remove(planted);
}

TEST_F(RunExTest, SaveAsCopiesAndCaptionShowsTheProgram)
{
    View(32, 32);
    const CString temp = node->m_imagePath;
    VsSetFileDialogHook([&](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
        // Compared letter by letter with the title the node passes, so the two spellings must
        // change together.
        EXPECT_EQ(request.title, CString(u"Save temporaty image as"));
        EXPECT_FALSE(request.open);
        answer.paths.push_back(m_folder.ChildC("kept.bmp"));
        return true;
    });
    EXPECT_EQ(node->OnButton(CGraphRunEx::kSaveButton, 1), 1);
    // The hook refers to this test's fixture, so it must not stay installed after the test.
    VsSetFileDialogHook(nullptr);
    EXPECT_TRUE(VsFileExists(m_folder.ChildC("kept.bmp")));
    // The node goes on with the saved copy, and the button's text changes to match. The temporary
    // file is copied, not moved, so it still exists.
    EXPECT_EQ(node->m_imagePath, m_folder.ChildC("kept.bmp"));
    EXPECT_EQ(node->GetParamText(CGraphRunEx::kSaveButton), CString(u"Save Copy As..."));
    EXPECT_TRUE(VsFileExists(temp));

    const struct {
        const char16_t* program;
        // The caption is the file name without folder and extension, with either kind of slash; an
        // empty path gives the default name.
        const char16_t* caption;
    } captions[] = {{u"C:\\Tools\\Editor.EXE", u"Editor"}, {u"/usr/bin/gimp", u"gimp"}, {u"", u"External App"}};
    for (const auto& c : captions) {
        // Only the text is set, without OnParamChanged, so none of these paths is run.
        node->GetParams().SetText(CGraphRunEx::kProgramParam, c.program);
        EXPECT_EQ(node->GetCaption(), CString(c.caption));
        node->Draw(nullptr, 0, 0, 0, 1);
        // The caption follows the program, but m_name stays the same for all three.
        EXPECT_EQ(node->m_name, CString(u"Run External App"));
        EXPECT_EQ(node->m_height, 65);
    }
    EXPECT_EQ(node->GetParamExtra(CGraphRunEx::kImageParam), 0);
}

}  // namespace graph_run_ex_test
