// The drag-and-drop tray over a canvas view: where a press counts, how far
// the mouse moves before the drag starts, the radios of a capture, the file
// a drop receives, the view that closed, and the file list block's bytes.

#include "ViewFixture.h"
#include "exchange/DDSinkDlg.h"
#include "platform/framework/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace dd_sink_dlg_test {

using D = CDDSinkDlg;

// A window that takes dropped files and keeps their names.
class DropWindow : public CWnd {
public:
    DropWindow()
    {
        CreateEx(0, nullptr, u"Drop", WS_POPUP | WS_VISIBLE, 700, 0, 200, 200, nullptr, nullptr);
        // Without this registration the window would not be offered dropped files and the list
        // would stay empty.
        DragAcceptFiles(m_hWnd, TRUE);
    }
    // The handle is checked first because the window may already have been destroyed by other
    // means by the time the object goes.
    ~DropWindow() override
    {
        if (m_hWnd) DestroyWindow();
    }
    // Grows with each drop and is not cleared here, so a test with several drags looks at the last
    // entry.
    std::vector<CString> files;

protected:
    // Takes the file names out of a drop and leaves all other messages to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_DROPFILES) return CWnd::WindowProc(message, wParam, lParam);
        const auto drop = reinterpret_cast<HDROP>(wParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
            char16_t name[1024] = {};
            DragQueryFile(drop, i, name, 1024);
            files.emplace_back(name);
        }
        // Releases the memory behind the drop handle, so it has to come after the last
        // DragQueryFile.
        DragFinish(drop);
        return 0;
    }
};

// Runs the tray without a real drag. Its two static hooks, the source of the active view and the
// drag runner, are replaced so that a test decides which view is active and each drag is counted
// and played onto the DropWindow.
class TrayTest : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        target = std::make_unique<DropWindow>();
        active = view;
        // Reads the member at each call, so a test can set active to null later without installing
        // the source again.
        D::SetActiveViewSource([this] { return active; });
        D::SetDragRunner([this](COleDataSource& source) {
            ++drags;
            const DROPEFFECT effect = CDragDrop::PlayForTests(target->m_hWnd, source, CPoint(50, 50), 0, true);
            // Lets the drop window handle what the drop left in the queue, so its file list is
            // filled before the drag returns to the tray.
            VsTestPumpMessages();
            return effect;
        });
        tray.BindView(view);
        ASSERT_TRUE(tray.Create(nullptr));
        tray.ShowWindow(SW_SHOW);
    }
    // The hooks are static and capture this fixture. They are cleared here so that no later tray
    // calls into a fixture that is gone.
    void TearDown() override
    {
        tray.DestroyWindow();
        target.reset();
        D::SetActiveViewSource(nullptr);
        D::SetDragRunner(nullptr);
        ViewFixture::TearDown();
    }
    // Points are in the tray's client area, and SendMessage is synchronous: a drag started by Move
    // has run to its end before Move returns.
    void Press(int x, int y = 20) { tray.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Move(int x, int y = 20) { tray.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Release(int x, int y = 20) { tray.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    // IsWindowVisible also requires the parents to be visible, which is why SetUp shows the tray
    // itself.
    bool Shown(int id) { return tray.GetDlgItem(id)->IsWindowVisible() != 0; }

    CVistrelView* active = nullptr;
    std::unique_ptr<DropWindow> target;
    CDDSinkDlg tray;
    int drags = 0;
};

// The press counts from x = 118 on; at 117 even a move of 5 and 5 starts nothing. From 118 a move
// of 2 and 2 leaves the tray armed, so the two axes are not added up, while 3 along either axis
// starts one drag and disarms the tray.
TEST_F(TrayTest, APressCountsRightOfTheIconEdgeAndADragStartsAfterThreePixels)
{
    Add(doctest::Shape(10, 10, 60, 40, RGB(0, 0, 255)))->Render();
    const struct {
        int x, dx, dy;
        int armed, drags;
    } cases[] = {
        {117, 5, 5, 0, 0}, {118, 0, 0, 1, 0}, {118, 2, 2, 1, 0}, {118, 3, 0, 0, 1}, {118, 0, 3, 0, 1},
    };
    for (const auto& c : cases) {
        drags = 0;
        Press(c.x);
        if (c.dx || c.dy) Move(c.x + c.dx, 20 + c.dy);
        EXPECT_EQ(tray.m_bArmed, c.armed) << c.x << " " << c.dx << " " << c.dy;
        EXPECT_EQ(drags, c.drags) << c.x << " " << c.dx << " " << c.dy;
        Release(c.x);
        EXPECT_TRUE(Shown(D::IDC_ICON_REST));
    }
    // Guards back(), which must not be called on an empty vector.
    ASSERT_FALSE(target->files.empty());
    EXPECT_EQ(target->files.back().Right(13), CString(u"clipboard.png"));
}

TEST_F(TrayTest, ACaptureShowsItsPngLineAndDragsA24BitPngWhateverTheRadio)
{
    EXPECT_TRUE(Shown(D::IDC_PNG));
    EXPECT_FALSE(Shown(D::IDC_CAPTURE_PNG));
    EXPECT_FALSE(Shown(D::IDC_VECTOR_AI));
    tray.m_nFormat = 1;
    doc->EditMode = 0;
    std::vector<BYTE> rgb(size_t(8) * 6 * 3, 90);
    doc->SetCaptureImage(rgb.data(), 8, 6);
    // No press goes before it: any move over the tray, even left of the icon edge, makes it look
    // at the document again.
    Move(50);
    EXPECT_FALSE(Shown(D::IDC_PNG)) << "the next move over the tray follows the document";
    EXPECT_TRUE(Shown(D::IDC_CAPTURE_PNG));
    Press(130);
    EXPECT_TRUE(Shown(D::IDC_ICON_CONTENT));
    Move(140);
    ASSERT_EQ(target->files.size(), 1u);
    std::ifstream png(target->files[0].ToUtf8(), std::ios::binary);
    // In a PNG the 8 signature bytes are followed by the header chunk, whose colour type is the
    // byte at index 25, so 26 bytes are enough to read it.
    std::string head(26, '\0');
    png.read(&head[0], 26);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    EXPECT_EQ(head[25], 2) << "RGB without alpha";
}

// Tells two cases apart by the icon: with a view but nothing in it the press shows the empty icon
// until the release; with no active view the rest icon stays.
TEST_F(TrayTest, NothingToDragKeepsTheEmptyIconAndNoViewDoesNothing)
{
    Press(130);
    EXPECT_TRUE(Shown(D::IDC_ICON_EMPTY));
    Move(140);
    EXPECT_EQ(drags, 0);
    Release(140);
    EXPECT_TRUE(Shown(D::IDC_ICON_REST));

    active = nullptr;
    Press(130);
    EXPECT_TRUE(Shown(D::IDC_ICON_REST));
    Move(140);
    EXPECT_EQ(drags, 0);
}

// The binding is checked before the frame is destroyed as well, so the null afterwards can only
// come from the closing.
TEST_F(TrayTest, AClosedViewIsNoLongerBound)
{
    EXPECT_EQ(tray.BoundView(), view);
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(tray.BoundView(), nullptr);
}

// The path has 12 characters, so 24 bytes, and the block is 20 + 24 + 4 = 48 bytes long. The
// header's first field gives the offset of the names, 20, and its last one marks them as wide
// characters. Of the four zero bytes two end the path and two end the list.
TEST(DropFilesHandle, OnePathInWideCharactersThenTwoZeros)
{
    const CString path(u"/tmp/\u00e9t\u00e9.png");
    HGLOBAL block = CreateDropFilesHandle(path);
    ASSERT_NE(block, nullptr);
    const size_t pathBytes = size_t(path.GetLength()) * 2;
    // An ASSERT, because the comparisons below read up to exactly this size.
    ASSERT_EQ(GlobalSize(block), 20 + pathBytes + 4);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    const BYTE head[20] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, head, 20), 0);
    EXPECT_EQ(std::memcmp(bytes + 20, path.GetString(), pathBytes), 0);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bytes[20 + pathBytes + i], 0) << i;
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace dd_sink_dlg_test
