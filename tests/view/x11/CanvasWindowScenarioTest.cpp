// The document window as a user meets it in the program's own main window,
// driven by the X server's test input: the program starts on a new document
// showing the start page; File Open of a saved project shows it maximised
// with both rulers labelled; a drag along a ruler draws only the ruler's
// dotted line; and in a package edit the ruler's OK and X end the edit.

#include "../ViewTestAccess.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/VistrelApp.h"
#include "app/x11/ProgramHome.h"
#include "common/ScratchFolder.h"
#include "document/DrawingFixture.h"
#include "document/PackageBlock.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/Windowing.h"
#include "tests/app/ApplicationServices.h"
#include "view/VistrelView.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <set>

namespace canvas_window_scenario_test {

std::vector<CString> g_messageBoxes;

int RecordMessageBox(const CString& text, const CString&, UINT)
{
    g_messageBoxes.push_back(text);
    return IDOK;
}

// A project of two shapes and a package object holding one more.
void WriteProject(const CString& path)
{
    CVistrelDoc inner;
    inner.CanvasSize = CSize(200, 150);
    inner.Objects.push_back(drawingtest::Shape(20, 30, 60, 40, RGB(0, 160, 0)));
    CMemFile block;
    {
        CArchive ar(&block, CArchive::store);
        WritePackageBlock(ar, inner);
    }
    CVistrelDoc project;
    project.EditMode = 1;
    project.CanvasSize = CSize(700, 450);
    project.CanvasColor = RGB(255, 255, 255);
    project.Objects.push_back(drawingtest::Shape(40, 40, 200, 120, RGB(200, 30, 30)));
    project.Objects.push_back(drawingtest::Shape(300, 200, 150, 150, RGB(30, 30, 200), true));
    auto package = drawingtest::Shape(480, 60, 200, 150, RGB(250, 200, 0));
    package->ObjectId = u"Package00001";
    package->SetPackageData(block.GetBufferPtr(), static_cast<int>(block.GetLength()));
    project.Objects.push_back(std::move(package));
    ASSERT_TRUE(project.SaveProjectFile(path));
}

CRect ScreenRectOf(CWnd& window)
{
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
}

// What the program's message loop does between messages: the rulers ask
// the view for their data in idle time.
void PumpAndIdle(DWORD milliseconds)
{
    VsTestPumpMessages(milliseconds);
    for (LONG count = 0; count < 4 && AfxGetApp()->OnIdle(count); ++count) {
    }
}

std::vector<DWORD> Grab(const CRect& rect)
{
    PumpAndIdle(100);
    PumpAndIdle(0);
    std::vector<DWORD> pixels;
    EXPECT_TRUE(VsXTestGrabScreen(rect, pixels));
    return pixels;
}

// Runs of positions along a ruler that hold black label ink, gaps of more
// than 4 pixels apart: one per label.
std::vector<int> LabelsAlong(const std::vector<DWORD>& pixels, const CRect& rect, bool vertical)
{
    const int length = vertical ? rect.Height() : rect.Width();
    const int across = vertical ? rect.Width() : rect.Height();
    std::vector<int> starts;
    int last = -100;
    for (int a = 0; a < length; ++a) {
        bool ink = false;
        // Labels sit in the first 15 pixels across; ticks reach below.
        for (int c = 1; c < std::min(across, 14) && !ink; ++c) {
            const int x = vertical ? c : a, y = vertical ? a : c;
            ink = pixels[size_t(y) * rect.Width() + x] == 0;
        }
        if (!ink) continue;
        if (a - last > 4) starts.push_back(a);
        last = a;
    }
    return starts;
}

class CanvasWindowScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        UseProgramHome(home);
        VsSetMessageBoxHandler(&RecordMessageBox);
        app = TestVistrelApp();
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(VsXTestWaitPlaced(frame->m_hWnd, 10000));
        ASSERT_TRUE(VsXTestActivate(VsXTestWindowOf(frame->m_hWnd)));
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(frame->m_hWnd), 10000));
    }
    void TearDown() override
    {
        VsSetFileDialogHook(nullptr);
        VsSetMessageBoxHandler(nullptr);
        EndProgram(app);
    }
    CChildFrame* ActiveChild(BOOL* maximized = nullptr)
    {
        return dynamic_cast<CChildFrame*>(frame->MDIGetActive(maximized));
    }
    CVistrelView* ActiveView()
    {
        CChildFrame* child = ActiveChild();
        return child ? dynamic_cast<CVistrelView*>(child->GetActiveView()) : nullptr;
    }
    bool Settled(const std::function<bool()>& condition)
    {
        return VsXTestWaitUntil(
            [&] {
                PumpAndIdle(0);
                return condition();
            },
            10000);
    }

    // Opens the project through File Open, its dialog answered with the path.
    void OpenProject()
    {
        const CString path = home.ChildC("Holiday.pnv");
        WriteProject(path);
        VsSetFileDialogHook([path](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            if (!request.open) return false;
            answer.paths.push_back(path);
            return true;
        });
        CChildFrame* before = ActiveChild();
        ASSERT_TRUE(VsXTestKey('O', kXTestControl, 100));
        ASSERT_TRUE(Settled([&] { return ActiveChild() && ActiveChild() != before; }));
        ASSERT_TRUE(Settled([&] { return ActiveView() && ActiveView()->GetDocument()->Objects.size() == 3; }));
    }

    ScratchFolder home;
    CVistrelApp* app = nullptr;
    CMainFrame* frame = nullptr;
};

TEST_F(CanvasWindowScenario, AProjectOpensMaximisedWithLabelledRulersAndARulerDragDrawsOnlyItsLine)
{
    // The first document of the start shows the start page.
    ASSERT_TRUE(Settled([&] { return ActiveView() != nullptr; }));
    CVistrelView* start = ActiveView();
    ASSERT_TRUE(Settled([&] { return !ViewTestAccess(*start).HotKeyButtonRect().IsRectEmpty(); }));
    CRect button = ViewTestAccess(*start).HotKeyButtonRect();
    start->ClientToScreen(&button);
    const std::vector<DWORD> buttonPixels = Grab(button);
    EXPECT_GE(std::set<DWORD>(buttonPixels.begin(), buttonPixels.end()).size(), 4u) << "the Change Hot-Keys button";

    OpenProject();
    BOOL maximized = FALSE;
    CChildFrame* child = ActiveChild(&maximized);
    EXPECT_TRUE(maximized);
    CVistrelView* view = ActiveView();
    EXPECT_NE(view, start);

    // Both rulers carry labels every 50 pixels, "0" where the canvas begins.
    CRulerBar& horizontal = child->m_wndRulerH;
    CRulerBarV& vertical = child->m_wndRulerV;
    ASSERT_TRUE(horizontal.IsWindowVisible() && vertical.IsWindowVisible());
    const CRect hRect = ScreenRectOf(horizontal), vRect = ScreenRectOf(vertical);
    CPoint origin = view->CanvasToDevicePoint(CPoint(0, 0));
    view->ClientToScreen(&origin);
    ASSERT_TRUE(Settled([&] { return horizontal.m_rcCanvas.left == origin.x - hRect.left; }));
    const std::vector<int> hLabels = LabelsAlong(Grab(hRect), hRect, false);
    const std::vector<int> vLabels = LabelsAlong(Grab(vRect), vRect, true);
    EXPECT_GE(hLabels.size(), size_t(hRect.Width() / 50 - 3));
    EXPECT_GE(vLabels.size(), size_t(vRect.Height() / 50 - 3));
    auto labelNear = [](const std::vector<int>& starts, int at) {
        for (int s : starts)
            if (std::abs(s - at) <= 4) return true;
        return false;
    };
    EXPECT_TRUE(labelNear(hLabels, origin.x - hRect.left)) << "the \"0\" above the canvas's left edge";
    EXPECT_TRUE(labelNear(vLabels, origin.y - vRect.top)) << "the \"0\" beside the canvas's top edge";

    // A drag along the horizontal ruler: the view stays as it was, the ruler
    // shows a grey dotted line at the pointer's height and its marks.
    const CRect viewRect = ScreenRectOf(*view);
    const CPoint press(hRect.left + 200, hRect.top + 9);
    VsXTestMovePointer(press);
    const std::vector<DWORD> viewBefore = Grab(viewRect);
    const std::vector<DWORD> rulerBefore = Grab(hRect);
    ASSERT_TRUE(VsXTestButton(1, true));
    const CPoint held(press.x + 120, press.y + 3);
    VsXTestMovePointer(CPoint(press.x + 60, press.y + 2));
    VsXTestMovePointer(held);
    ASSERT_TRUE(Settled([&] { return horizontal.m_bDragging && horizontal.m_ptDrag.x == held.x - hRect.left; }));
    const std::vector<DWORD> rulerDuring = Grab(hRect);
    const std::vector<DWORD> viewDuring = Grab(viewRect);
    ASSERT_TRUE(VsXTestButton(1, false));
    EXPECT_TRUE(viewDuring == viewBefore) << "the view is not drawn by a ruler's drag";
    const int lineRow = held.y - hRect.top;
    int dotted = 0, elsewhere = 0;
    for (int y = 0; y < hRect.Height(); ++y)
        for (int x = 0; x < hRect.Width(); ++x) {
            const size_t i = size_t(y) * hRect.Width() + x;
            if (rulerDuring[i] == rulerBefore[i]) continue;
            const bool onMark = std::abs(x - (press.x - hRect.left)) <= 2 || std::abs(x - (held.x - hRect.left)) <= 2;
            if (y == lineRow && rulerDuring[i] == 0x808080)
                ++dotted;
            else if (!onMark && y != lineRow)
                ++elsewhere;
        }
    EXPECT_GE(dotted, hRect.Width() / 4) << "a dotted line along the ruler";
    EXPECT_EQ(elsewhere, 0) << "nothing else of the ruler changes";
    ASSERT_TRUE(Settled([&] { return !horizontal.m_bDragging; }));
    const std::vector<DWORD> rulerAfter = Grab(hRect);
    int lineLeft = 0;
    for (int x = 0; x < hRect.Width(); ++x)
        lineLeft += rulerAfter[size_t(lineRow) * hRect.Width() + x] == 0x808080 &&
                    rulerBefore[size_t(lineRow) * hRect.Width() + x] != 0x808080;
    EXPECT_EQ(lineLeft, 0) << "the line goes with the release";
    EXPECT_TRUE(g_messageBoxes.empty());
}

TEST_F(CanvasWindowScenario, ThePackageEditEndsByTheRulersOkAndX)
{
    OpenProject();
    CVistrelView* parentView = ActiveView();
    CVistrelDoc* parent = parentView->GetDocument();
    CDrawObject* package = parent->FindObject(u"Package00001");
    ASSERT_NE(package, nullptr);

    // The package's editor as the object's edit command opens it: a document
    // window of the package kind over a document linked to the object, with
    // one object added to what it loaded.
    auto openEditor = [&]() -> CChildFrame* {
        app->m_pPackageParentView = parentView;
        app->m_pPackageObject = package;
        app->OnFileNew();
        app->m_pPackageParentView = nullptr;
        app->m_pPackageObject = nullptr;
        CVistrelView* editorView = ActiveView();
        if (!editorView || editorView == parentView) return nullptr;
        // The new document took the package's drawing from the hand-over.
        CVistrelDoc* editor = editorView->GetDocument();
        EXPECT_EQ(editor->DocumentOrigin, 1);
        EXPECT_EQ(editor->PackageEditing, 1);
        editor->Objects.push_back(drawingtest::Shape(100, 90, 50, 30, RGB(0, 0, 0)));
        editor->SetModifiedFlag(TRUE);
        editor->UpdateAllViews(nullptr);
        return ActiveChild();
    };
    auto objectsInPackage = [&] {
        CPackageBlock block;
        ReadPackageBlock(package->PackageData.get(), package->PackageDataSize, 0, parent, block);
        return block.objects.size();
    };
    auto clickButton = [&](CChildFrame* editor, int number) {
        CRulerBar& ruler = editor->m_wndRulerH;
        EXPECT_TRUE(Settled([&] { return ruler.m_nMode == 2; })) << "the buttons show in a package edit";
        const CRect rect = ScreenRectOf(ruler);
        const int side = rect.Height();
        VsXTestClick(CPoint(rect.left + side * (number - 1) + side / 2, rect.top + side / 2));
    };
    ASSERT_EQ(objectsInPackage(), 1u);

    // OK writes the edited drawing into the package and ends the edit.
    CChildFrame* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->m_wndRulerH.m_bShowButtons);
    clickButton(editor, 1);
    EXPECT_TRUE(Settled([&] { return ActiveView() == parentView; })) << "the editor's window closed";
    EXPECT_EQ(objectsInPackage(), 2u);

    // X ends it and leaves the package as it was, without asking to save.
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    clickButton(editor, 2);
    EXPECT_TRUE(Settled([&] { return ActiveView() == parentView; })) << "the editor's window closed";
    EXPECT_EQ(objectsInPackage(), 2u);
    EXPECT_TRUE(g_messageBoxes.empty()) << (g_messageBoxes.empty() ? "" : g_messageBoxes[0].ToUtf8());
}

}  // namespace canvas_window_scenario_test
