// The view's copies and pastes as another program on the display meets
// them: a second X client (started without a shell) pastes what each copy
// command offers, and offers a PNG with alpha that the view pastes.

#include "../PlacementDoubles.h"
#include "../ViewFixture.h"
#include "common/ClipboardPeerRun.h"

#include "animation/FrameFileFixtures.h"
#include "common/ScratchFolder.h"
#include "controls/CommandIds.h"
#include "document/DocumentClipboardServices.h"
#include "document/ObjectLinks.h"
#include "document/ObjectTransfer.h"
#include "platform/desktop/Clipboard.h"
#include "platform/imaging/KitFiles.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Moves pictures between the view and a separate peer process in both directions, with files in a
// scratch folder carrying the data to be compared. For a copy, the view fills the clipboard on a
// command, the peer writes what it pasted to a file, and the test reads that file back. For a
// paste or a drop, the test writes the files first, then starts the peer and looks at the objects
// the document gained. The fixture shows its frame before each test, and one test hands this
// process's environment to the peer it spawns itself.
extern char** environ;

namespace clipboard_peer_x11_test {

using doctest::Shape;
using viewtest::ViewFixture;

// A file that can't be opened gives an empty string, so a paste that wrote nothing shows up as a
// content mismatch in the caller.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ClipboardPeerX11 : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        frame->ShowWindow(SW_SHOW);
        VsTestPumpMessages(50);
    }
    std::string PeerPastes(const char* target)
    {
        const std::string out = folder.Child("pasted.bin");
        // The same file name serves each call, so the last result goes first; otherwise a failed
        // paste could pass on the bytes of the previous one.
        std::remove(out.c_str());
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns
        // void.
        EXPECT_EQ(RunClipboardPeer({"paste", target, out}), 0) << target;
        return FileBytes(out);
    }
    ScratchFolder folder;
};

TEST_F(ClipboardPeerX11, AnotherProgramPastesWhatEachCopyOffers)
{
    CDrawObject* swatch = Add(doctest::NodePath(10, 10, 40, 40));
    // The copied text is expected without the leading tag and the spaces: "#SW#RGB( 10, 20, 30 )"
    // arrives as "RGB(10,20,30)".
    swatch->Text = u"#SW#RGB( 10, 20, 30 )";
    view->SetCurrentObject(swatch);
    frame->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(PeerPastes("UTF8_STRING"), "RGB(10,20,30)");

    CDrawObject* red = Add(Shape(100, 100, 30, 20, RGB(255, 0, 0)));
    view->SetCurrentObject(red);
    struct Case {
        UINT command;
        const char* target;
    } cases[] = {{ID_COPY_SELECTION_PNG, "image/png"},
                 {ID_COPY_AS_BITMAP, "image/png"},
                 {ID_COPY_SELECTION_DIB, "image/png"},
                 {ID_COPY_SELECTION_FILE_HANDLE, "text/uri-list"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        frame->SendMessage(WM_COMMAND, c.command, 0);
        const std::string bytes = PeerPastes(c.target);
        if (std::string(c.target) == "text/uri-list") {
            EXPECT_NE(bytes.find("file://"), std::string::npos) << bytes;
            EXPECT_NE(bytes.find("/Clipboard/clipboard.png"), std::string::npos) << bytes;
            continue;
        }
        // The peer's picture, read back by the kit: the object's red in the middle.
        ASSERT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        const std::string path = folder.Child("peer.png");
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the kit opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        HISSRC source = _is6_OpenFileSourceW(CString::FromUtf8(path));
        ASSERT_NE(source, nullptr);
        UINT width = 0, height = 0;
        HGLOBAL rgba = _is6_ReadPNG(source, &width, &height, 32, nullptr, 0);
        _is6_CloseSource(source);
        ASSERT_NE(rgba, nullptr);
        // Rows are read as packed, 4 bytes a pixel. A 30 by 20 picture would give (10 * 30 + 15) *
        // 4 = 1260, the pixel at column 15 of row 10.
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(rgba)) + (size_t(height / 2) * width + width / 2) * 4;
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
        EXPECT_EQ(p[3], 255);
        GlobalUnlock(rgba);
        GlobalFree(rgba);
    }
}

TEST_F(ClipboardPeerX11, TheViewPastesAPngWithAlphaAnotherProgramOffers)
{
    std::vector<BYTE> rgba(6 * 4 * 4);
    // Red, green and blue all differ so that swapped channels can't go unnoticed, and alpha 100 is
    // neither clear nor opaque.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 20;
        rgba[i + 1] = 40;
        rgba[i + 2] = 200;
        rgba[i + 3] = 100;
    }
    const CString png = folder.ChildC("offered.png");
    ASSERT_TRUE(doc->WritePngFile(png, rgba.data(), 6, 4));
    // A picture an earlier copy left on the clipboard must not pass for the
    // peer's offer: the paste would take it and never ask the peer.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // The peer owns the clipboard from its own process; the paste asks it.
    pid_t pid = 0;
    std::string args[] = {CLIPBOARD_PEER, "offer", "image/png", png.ToUtf8(), "10"};
    // posix_spawn takes writable, null-terminated strings and a null after the last one; these
    // point into args, which must outlive the call.
    char* argv[] = {&args[0][0], &args[1][0], &args[2][0], &args[3][0], &args[4][0], nullptr};
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
    // Waits up to 200 * 20 ms, about 4 seconds, for the peer's offer to appear.
    for (int i = 0; i < 200 && !IsClipboardFormatAvailable(PngClipboardFormat()); ++i)
        VsTestPumpMessages(20);
    frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    int status = 0;
    // WNOHANG returns 0 while the peer still runs, so this thread goes on handling messages
    // instead of blocking until the exit.
    while (waitpid(pid, &status, WNOHANG) == 0)
        VsTestPumpMessages(10);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the peer served the paste";
    ASSERT_EQ(doc->Objects.size(), 1u);
    CDrawObject* pasted = doc->Objects[0].get();
    EXPECT_EQ(pasted->GetOuterRect(), CRect(0, 0, 6, 4));
    // The object's bits are in blue, green, red, alpha order, so the red of 20 is at index 2 and
    // the blue of 200 at index 0.
    const BYTE* bgra = pasted->Bitmap.GetBits();
    ASSERT_NE(bgra, nullptr);
    EXPECT_EQ(bgra[2], 20);
    EXPECT_EQ(bgra[0], 200);
    EXPECT_EQ(bgra[3], 100) << "the alpha comes across";
}

TEST_F(ClipboardPeerX11, APngAndAFrameFileDraggedFromAnotherProgramBecomeTwoObjects)
{
    viewtest::FakePlacementServices services;
    CISImageEx picture;
    fixtures::SolidPicture(picture, 6, 4, 24, 200);
    const CString png = folder.ChildC("dragged.png");
    ASSERT_EQ(picture.SaveFile(png, IS_TYPE_PNG), 0u);
    const CString frames = folder.ChildC("dragged.fbf");
    ASSERT_TRUE(fixtures::WriteJpegFrames(frames, 3));
    // What a file manager offers: one URI a line.
    const std::string list = "file://" + png.ToUtf8() + "\r\nfile://" + frames.ToUtf8() + "\r\n";
    folder.WriteFile("drag.uri", list);

    // The peer's window sits to the right of the canvas's frame.
    const POINT source{1000, 100};
    CPoint into(300, 200);
    view->ClientToScreen(&into);
    std::atomic<bool> released{false};
    // The drag needs its own thread because this one is busy running the peer until its result
    // comes back.
    std::thread hand([&] {
        // Once the peer shows its window, the user drags from it onto the canvas.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        VsXTestMovePointer(POINT{source.x + 30, source.y + 30});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        VsXTestButton(1, true);
        // Thirty even steps, multiplied before dividing so the last lands exactly on the target.
        // With into.x at 400, x goes from 1030 to 1009 at step 1 and to 400 at step 30.
        for (int i = 1; i <= 30; ++i) {
            VsXTestMovePointer(POINT{source.x + 30 + (into.x - source.x - 30) * i / 30,
                                     source.y + 30 + (into.y - source.y - 30) * i / 30});
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        VsXTestMovePointer(POINT{into.x + 1, into.y + 1});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        VsXTestButton(1, false);
        released = true;
    });
    const int peer = RunClipboardPeer({"drag", folder.Child("drag.uri"), std::to_string(source.x), std::to_string(source.y),
                              "15"});
    // The thread uses locals by reference and must end before they do; destroying a joinable
    // std::thread would terminate the program.
    hand.join();
    VsTestPumpMessages(100);
    EXPECT_TRUE(released.load());
    EXPECT_EQ(peer, 0) << "the canvas took the drop and finished it";
    // Only the PNG goes through the placement services; the frame file doesn't.
    EXPECT_EQ(services.asked, std::vector<CString>{png});
    ASSERT_EQ(doc->Objects.size(), 2u);
    EXPECT_GT(doc->Objects[1]->FBFID, 0) << "the frame file plays in its object";
}

}  // namespace clipboard_peer_x11_test
