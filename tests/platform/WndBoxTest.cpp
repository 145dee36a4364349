/*
 * Checks message boxes, file, colour and folder dialogs, and the wait cursor without a user
 * present. Each dialog call is routed to an installed handler or hook, which records the request
 * or supplies the answer, and the test then reads the result back through the dialog object.
 * Handlers and hooks outlive the dialogs that use them, so each test keeps the earlier one and
 * puts it back. The cursor tests need no hook: they follow a count across scopes and threads.
 */
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace wnd_box_test {

struct Box {
    CString text;
    CString caption;
    UINT type;
};
// Answer is a plain function with no object of its own, so its records and its next reply live in
// these globals. The test clears the list and sets the reply before using them.
std::vector<Box> g_boxes;
int g_answer = IDOK;

int Answer(const CString& text, const CString& caption, UINT type)
{
    g_boxes.push_back({text, caption, type});
    return g_answer;
}

TEST(WndBox, MessageBoxesAnswerThroughTheHandler)
{
    const VsMessageBoxHandler saved = VsSetMessageBoxHandler(&Answer);
    g_boxes.clear();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    g_answer = IDNO;
    EXPECT_EQ(owner.MessageBox(u"Save changes?", u"Vistrel ZEN", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    g_answer = IDOK;
    EXPECT_EQ(::MessageBox(owner, u"Done", nullptr, MB_OK), IDOK);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0].text, u"Save changes?");
    EXPECT_EQ(g_boxes[0].caption, u"Vistrel ZEN");
    // The style bits must reach the handler unchanged, buttons and icon together.
    EXPECT_EQ(g_boxes[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Without a caption the application's name is used.
    EXPECT_EQ(g_boxes[1].caption, AfxGetAppName());
    // In a Yes/No box the second button is No, so MB_DEFBUTTON2 makes IDNO the expected answer
    // once the test's handler is gone.
    VsSetMessageBoxHandler(saved);
    // Without a handler the box gives its default button.
    EXPECT_EQ(::MessageBox(nullptr, u"Sure?", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
}

// The picture a box shows names its kind; a box that asks Yes or No without
// naming one is a question.
TEST(WndBox, EachBoxShowsThePictureOfItsKind)
{
    struct Case {
        UINT type;
        const char* icon;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, "dialog-question"},
        {MB_YESNO | MB_ICONEXCLAMATION, "dialog-warning"},
        {MB_OK | MB_ICONHAND, "dialog-error"},
        {MB_OK | MB_ICONASTERISK, "dialog-information"},
        {MB_YESNO, "dialog-question"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "dialog-question"},
        {MB_OK, nullptr},
        {MB_OKCANCEL, nullptr},
    };
    for (const Case& c : cases) {
        const char* icon = VsMessageBoxIconName(c.type);
        // EXPECT_STREQ takes two null pointers as equal, which the cases without a picture rely
        // on. The style is printed in hex to identify a failing case.
        EXPECT_STREQ(icon, c.icon) << std::hex << c.type;
    }
}

TEST(WndBox, FileDialogsAnswerThroughTheHook)
{
    VsFileDialogRequest seen{};
    // The hook holds a reference to the local request record, so it must be replaced before this
    // test returns.
    VsFileDialogHook saved = VsSetFileDialogHook([&seen](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
        seen = request;
        answer.paths = {u"/tmp/out/picture"};
        // Filter numbers start at one, so 2 stands for the PNG entry.
        answer.filterIndex = 2;
        return true;
    });
    // The filter text is a run of label and pattern pairs split by bars and closed by a double
    // bar; this one yields two pairs. A semicolon stays inside its pattern.
    CFileDialog save(FALSE, u"png", u"start.png", OFN_OVERWRITEPROMPT, u"JPEG files|*.jpg;*.jpeg|PNG files|*.png||");
    save.m_ofn.lpstrInitialDir = u"/tmp/in";
    save.m_ofn.lpstrTitle = u"Save image";
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_FALSE(seen.open);
    EXPECT_EQ(seen.title, u"Save image");
    EXPECT_EQ(seen.initialFolder, u"/tmp/in");
    EXPECT_EQ(seen.fileName, u"start.png");
    ASSERT_EQ(seen.filters.size(), 2u);
    EXPECT_EQ(seen.filters[0].first, u"JPEG files");
    EXPECT_EQ(seen.filters[0].second, u"*.jpg;*.jpeg");
    // The default extension joins a name typed without one.
    EXPECT_EQ(save.GetPathName(), u"/tmp/out/picture.png");
    EXPECT_EQ(save.GetFileName(), u"picture.png");
    EXPECT_EQ(save.GetFileExt(), u"png");
    EXPECT_EQ(save.GetFileTitle(), u"picture");
    EXPECT_EQ(save.GetFolderPath(), u"/tmp/out");
    EXPECT_EQ(save.m_ofn.nFilterIndex, 2u);
    EXPECT_EQ(CString(save.m_ofn.lpstrFile), u"/tmp/out/picture.png");

    VsSetFileDialogHook([](const VsFileDialogRequest&, VsFileDialogAnswer& answer) {
        answer.paths = {u"/data/a.txt", u"/data/b.txt"};
        return true;
    });
    // A default-extension text with patterns adds nothing.
    CFileDialog open(TRUE, u"*.Png;*.Jpg", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, u"Text|*.txt||");
    ASSERT_EQ(open.DoModal(), IDOK);
    std::vector<CString> paths;
    // GetNextPathName advances the position and sets it to null after the last path, which ends
    // the loop.
    for (POSITION pos = open.GetStartPosition(); pos;)
        paths.push_back(open.GetNextPathName(pos));
    EXPECT_EQ(paths, (std::vector<CString>{u"/data/a.txt", u"/data/b.txt"}));
    // The buffer holds the folder and the names, each ending in zero.
    EXPECT_EQ(CString(open.m_ofn.lpstrFile), u"/data");
    // "/data" fills units 0 to 4 and its zero is unit 5, so the first name starts at 6.
    EXPECT_EQ(CString(open.m_ofn.lpstrFile + 6), u"a.txt");

    // A hook that returns false stands for a user who cancels, and no path may be left behind.
    VsSetFileDialogHook([](const VsFileDialogRequest&, VsFileDialogAnswer&) { return false; });
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(cancelled.GetPathName().IsEmpty());

    // Without a hook nobody answers on the offscreen platform.
    VsSetFileDialogHook(nullptr);
    CFileDialog unanswered(TRUE);
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    VsSetFileDialogHook(saved);
}

TEST(WndBox, ColourAndFolderDialogsAnswerThroughTheirHooks)
{
    VsColorDialogHook savedColor = VsSetColorDialogHook([](COLORREF initial, COLORREF& chosen) {
        // Flipping all 24 colour bits makes the answer depend on the colour passed in: 10, 20, 30
        // become 245, 235, 225. A match therefore proves that both directions work.
        chosen = initial ^ 0xFFFFFF;
        return true;
    });
    CColorDialog colour(RGB(10, 20, 30));
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(245, 235, 225));
    VsSetColorDialogHook(savedColor);

    VsFolderDialogRequest seen{};
    VsFolderDialogHook savedFolder = VsSetFolderDialogHook([&seen](const VsFolderDialogRequest& request, CString& folder) {
        seen = request;
        folder = u"/home/user/Library";
        return true;
    });
    CFolderPickerDialog picker(u"/home/user");
    picker.m_strTitle = u"Browse to Object Library";
    ASSERT_EQ(picker.DoModal(), IDOK);
    EXPECT_EQ(seen.title, u"Browse to Object Library");
    EXPECT_EQ(seen.initialFolder, u"/home/user");
    EXPECT_EQ(picker.GetPathName(), u"/home/user/Library");
    VsSetFolderDialogHook(savedFolder);
}

TEST(WndBox, WaitCursorCountsNestedUses)
{
    EXPECT_FALSE(VsWaitCursorShown());
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_TRUE(VsWaitCursorShown());
        }
        // The inner cursor's end lowers the count from two to one, so the wait cursor must stay
        // until the outer scope closes.
        EXPECT_TRUE(VsWaitCursorShown());
    }
    EXPECT_FALSE(VsWaitCursorShown());
}

// Pixel work on pool threads makes wait cursors while the UI thread runs its
// own and keeps serving messages: the workers' ones change nothing.
TEST(WndBox, WaitCursorsOnWorkerThreadsLeaveTheUiThreadsAlone)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    std::atomic<bool> finished{false};
    {
        CWaitCursor busy;
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&finished, w] {
                for (int i = 0; i < 2000; ++i) {
                    CWaitCursor inner;
                    // The workers call Restore on different passes, so the calls mix with the
                    // other threads' begins and ends.
                    if (i % 3 == w % 3)
                        inner.Restore();
                    CCmdTarget target;
                    target.BeginWaitCursor();
                    target.EndWaitCursor();
                }
                // One left unbalanced: off the UI thread it was never counted.
                VsWaitCursor(1);
            });
        // Joining from a separate thread leaves the UI thread free to serve messages while the
        // workers run. The flag is set only after every worker has ended.
        std::thread joiner([&] {
            for (std::thread& t : workers)
                t.join();
            finished = true;
        });
        while (!finished) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            // The busy cursor is still in scope, so the wait cursor must show on every pass,
            // whatever the workers do.
            EXPECT_TRUE(VsWaitCursorShown());
            CWaitCursor nested;
            nested.Restore();
        }
        joiner.join();
        EXPECT_TRUE(VsWaitCursorShown());
    }
    // Had the workers' unbalanced calls counted, four uses would remain after busy ended and the
    // cursor would still show.
    EXPECT_FALSE(VsWaitCursorShown());
    window.DestroyWindow();
}

}  // namespace wnd_box_test
