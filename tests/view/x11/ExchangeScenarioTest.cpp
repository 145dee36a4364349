// The whole program on a real display, exchanging with itself and with
// another X client: three objects copied with Ctrl+C are pasted with Ctrl+V
// into a second document, two of them are dragged back into the first; a
// picture the other program holds on the clipboard is pasted, a file it
// drags is dropped on the canvas; and a package editor opened on the
// drawing's package object gets a new shape, Update && Close (Alt+Z) puts
// it into the package, and the parent's canvas shows it.

#include "app/ChildFrame.h"
#include "app/x11/ProgramScenario.h"
#include "document/DocumentClipboardServices.h"
#include "document/DrawingFixture.h"
#include "document/PackageBlock.h"
#include "platform/framework/Archive.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace exchange_scenario_test {

// The other program, started without a shell; reaped by Finished.
class Peer {
public:
    explicit Peer(std::vector<std::string> args)
    {
        args.insert(args.begin(), CLIPBOARD_PEER);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
    }
    ~Peer()
    {
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Running() const { return m_pid > 0; }
    // True once it ended; Status() is then its exit code.
    bool Finished()
    {
        int status = 0;
        if (m_status < 0 && m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        return m_status >= 0;
    }
    int Status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// A package object holding one green shape.
std::unique_ptr<CDrawObject> PackageOfOneShape(int x, int y)
{
    CVistrelDoc inner;
    inner.CanvasSize = CSize(120, 90);
    inner.Objects.push_back(drawingtest::Shape(10, 10, 60, 40, RGB(0, 160, 0)));
    CMemFile block;
    {
        CArchive ar(&block, CArchive::store);
        WritePackageBlock(ar, inner);
    }
    auto package = drawingtest::Shape(x, y, 120, 90, RGB(250, 200, 0));
    package->ObjectId = u"Package00001";
    package->SetPackageData(block.GetBufferPtr(), static_cast<int>(block.GetLength()));
    return package;
}

class ExchangeScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        first = View();
        CVistrelDoc* doc = Doc();
        doc->EditMode = 1;
        doc->SnapToGuidelines = 0;
        doc->CanvasSize = CSize(640, 480);
        doc->Objects.push_back(drawingtest::Shape(40, 40, 60, 40, RGB(200, 0, 0)));
        doc->Objects.push_back(drawingtest::Shape(120, 40, 60, 40, RGB(0, 0, 200)));
        doc->Objects.push_back(drawingtest::Shape(200, 40, 60, 40, RGB(0, 160, 160)));
        doc->Objects.push_back(PackageOfOneShape(150, 200));
        doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        first->Invalidate();
        VsTestPumpMessages(200);
    }
    POINT Screen(CVistrelView* view, CPoint canvas)
    {
        CPoint p = view->CanvasToDevicePoint(canvas);
        view->ClientToScreen(&p);
        return p;
    }
    // Objects in the package's own block.
    size_t PackedObjects(CDrawObject* package)
    {
        CPackageBlock block;
        ReadPackageBlock(package->PackageData.get(), package->PackageDataSize, 0, first->GetDocument(), block);
        return block.objects.size();
    }
    // The pointer moved with the button held, as a hand drags.
    static void HandDrag(POINT from, POINT to)
    {
        VsXTestMovePointer(from);
        VsXTestButton(1, true);
        for (int i = 1; i <= 30; ++i) {
            VsXTestMovePointer(POINT{from.x + (to.x - from.x) * i / 30, from.y + (to.y - from.y) * i / 30});
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        VsXTestMovePointer(POINT{to.x + 1, to.y + 1});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        VsXTestMovePointer(to);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        VsXTestButton(1, false);
    }
    std::vector<DWORD> Pixels(const RECT& rect)
    {
        VsTestPumpMessages(100);
        std::vector<DWORD> pixels;
        EXPECT_TRUE(VsXTestGrabScreen(rect, pixels));
        return pixels;
    }
    // The view's client pixels inside rect (client coordinates), as the toolkit shows them.
    std::vector<DWORD> Shown(CVistrelView* view, const CRect& rect)
    {
        VsTestPumpMessages(100);
        std::vector<DWORD> client, inside;
        int width = 0, height = 0;
        if (!VsTestGrabClient(view->m_hWnd, client, width, height))
            return inside;
        for (int y = std::max(0, int(rect.top)); y < std::min(height, int(rect.bottom)); ++y)
            for (int x = std::max(0, int(rect.left)); x < std::min(width, int(rect.right)); ++x)
                inside.push_back(client[size_t(y) * width + x]);
        return inside;
    }
    CVistrelView* first = nullptr;
    ScratchFolder files;
};

TEST_F(ExchangeScenario, CopyPasteDragBackPeerPictureDroppedFileAndPackageUpdateAndClose)
{
    CVistrelDoc* doc = first->GetDocument();

    // Ctrl+C on the three shapes caught by a rubber band.
    const POINT bandFrom = Screen(first, {20, 20});
    const POINT bandTo = Screen(first, {280, 100});
    Act([&] { VsXTestDrag(bandFrom, bandTo); }, [&] { return first->SelectedObjects().size() == 3; });
    ASSERT_EQ(first->SelectedObjects().size(), 3u);
    const UINT objectsFormat = ObjectClipboardFormat();
    Act([] { VsXTestKey('C', kXTestControl, 100); }, [&] { return IsClipboardFormatAvailable(objectsFormat) != FALSE; });

    // Ctrl+N, then Ctrl+V in the new document.
    Act([] { VsXTestKey('N', kXTestControl, 100); }, [&] { return View() && View() != first; });
    CVistrelView* second = View();
    ASSERT_NE(second, first);
    CVistrelDoc* other = second->GetDocument();
    // Edited as the first one is, not captured into.
    other->EditMode = 1;
    Act([] { VsXTestKey('V', kXTestControl, 100); }, [&] { return other->Objects.size() == 3; });
    ASSERT_EQ(other->Objects.size(), 3u);
    EXPECT_EQ(other->Objects[0]->FillColor, RGB(200, 0, 0));

    // Both windows side by side; one object dragged from the second into the first.
    CMDIChildWnd* firstFrame = static_cast<CMDIChildWnd*>(first->GetParentFrame());
    CMDIChildWnd* secondFrame = static_cast<CMDIChildWnd*>(second->GetParentFrame());
    frame->MDIRestore(secondFrame);
    CRect client;
    firstFrame->GetParent()->GetClientRect(&client);
    firstFrame->MoveWindow(0, 0, client.Width() / 2, client.Height());
    secondFrame->MoveWindow(client.Width() / 2, 0, client.Width() / 2, client.Height());
    VsTestPumpMessages(300);
    // Of the three pasted and selected, a Shift+click takes the red one out;
    // the blue and the teal one are dragged into the first window. (One
    // object alone would be the current object, whose move stays inside
    // its window.)
    ASSERT_EQ(second->SelectedObjects().size(), 3u);
    CDrawObject* blue = other->Objects[1].get();
    const POINT onRed = Screen(second, other->Objects[0]->GetOuterRect().CenterPoint());
    Act(
        [&] {
            VsXTestHoldModifiers(kXTestShift, true);
            VsXTestClick(onRed);
            VsXTestHoldModifiers(kXTestShift, false);
        },
        [&] { return second->SelectedObjects().size() == 2; });
    ASSERT_EQ(second->SelectedObjects().size(), 2u);
    const POINT grab = Screen(second, blue->GetOuterRect().CenterPoint());
    CRect firstClient;
    first->GetClientRect(&firstClient);
    CPoint into = firstClient.CenterPoint();
    first->ClientToScreen(&into);
    const size_t before = doc->Objects.size();
    Act([&] { HandDrag(grab, into); }, [&] { return doc->Objects.size() == before + 2; });
    ASSERT_EQ(doc->Objects.size(), before + 2);
    EXPECT_EQ(doc->Objects[before]->FillColor, RGB(0, 0, 200)) << "the blue one came back";
    EXPECT_EQ(doc->Objects[before + 1]->FillColor, RGB(0, 160, 160));

    // The other program holds a picture on the clipboard; Ctrl+V in the first window pastes it.
    frame->MDIActivate(firstFrame);
    ASSERT_TRUE(Settled([&] { return View() == first; }));
    std::vector<BYTE> rgba(8 * 6 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 250;
        rgba[i + 1] = 120;
        rgba[i + 2] = 10;
        rgba[i + 3] = 255;
    }
    const CString png = files.ChildC("offered.png");
    ASSERT_TRUE(doc->WritePngFile(png, rgba.data(), 8, 6));
    {
        Peer offer({"offer", "image/png", png.ToUtf8(), "20"});
        ASSERT_TRUE(offer.Running());
        ASSERT_TRUE(Settled([&] { return IsClipboardFormatAvailable(PngClipboardFormat()) != FALSE; }));
        const size_t count = doc->Objects.size();
        Act([] { VsXTestKey('V', kXTestControl, 100); },
            [&] { return doc->Objects.size() == count + 1 && offer.Finished(); });
        EXPECT_EQ(offer.Status(), 0) << "the other program served the paste";
        ASSERT_EQ(doc->Objects.size(), count + 1);
        EXPECT_TRUE(doc->Objects.back()->IsBitmap());
        EXPECT_EQ(doc->Objects.back()->GetOuterRect().Size(), CSize(8, 6));
    }

    // The other program's window, dragged from as from a file manager, drops a picture file on the canvas.
    const CString dropped = files.ChildC("dropped.png");
    ASSERT_TRUE(doc->WritePngFile(dropped, rgba.data(), 6, 8));
    files.WriteFile("drop.uri", "file://" + dropped.ToUtf8() + "\r\n");
    CRect mainRect;
    frame->GetWindowRect(&mainRect);
    const POINT source{mainRect.right - 90, mainRect.bottom - 90};
    const RECT sourceRect{source.x + 20, source.y + 20, source.x + 40, source.y + 40};
    const auto allWhite = [](const std::vector<DWORD>& pixels) {
        return std::all_of(pixels.begin(), pixels.end(), [](DWORD p) { return p == 0xFFFFFF; });
    };
    ASSERT_FALSE(allWhite(Pixels(sourceRect))) << "the other program's window shows where nothing was white";
    {
        Peer drag({"drag", files.Child("drop.uri"), std::to_string(source.x), std::to_string(source.y), "20"});
        ASSERT_TRUE(drag.Running());
        // Its white window is up once its middle shows white.
        ASSERT_TRUE(Settled([&] { return allWhite(Pixels(sourceRect)); }));
        const size_t count = doc->Objects.size();
        CPoint onCanvas = first->CanvasToDevicePoint(CPoint(100, 300));
        first->ClientToScreen(&onCanvas);
        Act([&] { HandDrag(POINT{source.x + 30, source.y + 30}, onCanvas); },
            [&] { return doc->Objects.size() == count + 1 && drag.Finished(); });
        EXPECT_EQ(drag.Status(), 0) << "the canvas took the drop and finished it";
        ASSERT_EQ(doc->Objects.size(), count + 1);
        EXPECT_TRUE(doc->Objects.back()->IsBitmap());
    }

    // The package's editor, as the object's edit command opens it; a
    // rectangle drawn in it; Alt+Z updates the parent and closes it.
    CDrawObject* package = doc->FindObject(u"Package00001");
    ASSERT_NE(package, nullptr);
    ASSERT_EQ(PackedObjects(package), 1u);
    // What the first window shows where the package lies.
    const CRect shownPackage = first->CanvasToDeviceRect(package->GetOuterRect());
    const std::vector<DWORD> packageBefore = Shown(first, shownPackage);
    ASSERT_FALSE(packageBefore.empty());
    app->m_pPackageParentView = first;
    app->m_pPackageObject = package;
    app->OnFileNew();
    app->m_pPackageParentView = nullptr;
    app->m_pPackageObject = nullptr;
    CVistrelView* editorView = View();
    ASSERT_NE(editorView, first);
    CVistrelDoc* editor = editorView->GetDocument();
    ASSERT_EQ(editor->PackageEditing, 1);
    editor->SnapToGuidelines = 0;
    editorView->SendMessage(WM_COMMAND, 32771, 0);
    // Over the green shape, inside the package's 60 x 40 canvas.
    const POINT rectFrom = Screen(editorView, {10, 8});
    const POINT rectTo = Screen(editorView, {45, 32});
    Act([&] { VsXTestDrag(rectFrom, rectTo); }, [&] { return editor->Objects.size() == 2; });
    ASSERT_EQ(editor->Objects.size(), 2u);
    Act([] { VsXTestKey('Z', kXTestAlt, 100); }, [&] { return View() != editorView; });
    EXPECT_EQ(PackedObjects(package), 2u);
    ASSERT_TRUE(Settled([&] { return View() == first; }));
    EXPECT_TRUE(Settled([&] { return Shown(first, shownPackage) != packageBefore; })) << "the parent shows the change";
}

}  // namespace exchange_scenario_test
