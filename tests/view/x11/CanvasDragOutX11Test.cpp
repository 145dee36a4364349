// The output image dragged out of a capture-mode view with the real pointer
// into another X client, which reads the drop as a list of file URIs; and a
// drag that nobody takes leaves no file behind.

#include "../ViewTestAccess.h"
#include "ShownViewFixture.h"

#include "animation/UserDiffData.h"
#include "common/UriDropClient.h"
#include "document/VistrelDoc.h"
#include "common/ScratchFolder.h"
#include "platform/testsupport/XTestInput.h"
#include "raster/ISImageEx.h"

#include "common/XlibHeader.h"
#include <X11/Xatom.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace canvas_drag_out_x11_test {

using viewtest::ViewFixture;

class CanvasDragOutX11 : public viewtest::ShownViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ViewFixture::SetUp();
        // A documents folder of this test's own: the drop folder starts empty.
        CUserDiffData::SetDocumentsFolderOverride(documents.ChildC("Documents"));
        ShowFrame(500, 400);
        VsTestPumpMessages(100);
    }
    void TearDown() override
    {
        CUserDiffData::SetDocumentsFolderOverride(CString());
        ViewFixture::TearDown();
    }
    void PrepareDocument(CVistrelDoc& document) override
    {
        document.EditMode = 0;
        // A 64 x 48 picture of four coloured quarters as the capture.
        std::vector<BYTE> rgb(64 * 48 * 3);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                BYTE* p = &rgb[(size_t(y) * 64 + x) * 3];
                p[0] = x < 32 ? 255 : 0;
                p[1] = y < 24 ? 200 : 40;
                p[2] = (x + y) % 2 ? 30 : 120;
            }
        document.SetCaptureImage(rgb.data(), 64, 48);
        // PNG keeps the picture exact.
        document.DragType = 2;
    }
    std::vector<std::filesystem::path> DropFolderFiles()
    {
        std::vector<std::filesystem::path> files;
        CUserDiffData store(u"Vistrel5", u"droptemp");
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(store.GetUserFolder().ToUtf8()), error))
            files.push_back(entry.path());
        return files;
    }
    // Presses on the output image and lets another thread carry the pointer to to and let go.
    void DragOutTo(POINT to)
    {
        CPoint start(20, 20);
        view->ClientToScreen(&start);
        ASSERT_TRUE(VsXTestMovePointer(start));
        VsTestPumpMessages(150);
        ASSERT_TRUE(VsXTestButton(1, true));
        VsTestPumpMessages(150);
        ASSERT_EQ(ViewTestAccess(*view).DragOutArmed(), 1);
        std::atomic<bool> done{false};
        std::thread hand([&] {
            for (int i = 1; i <= 25; ++i) {
                VsXTestMovePointer(
                    POINT{start.x + (to.x - start.x) * i / 25, start.y + (to.y - start.y) * i / 25});
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            VsXTestMovePointer(POINT{to.x + 3, to.y + 3});
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            VsXTestButton(1, false);
            done = true;
        });
        VsXTestWaitUntil([&] { return done.load(); }, 15000);
        hand.join();
        VsTestPumpMessages(300);
    }

    ScratchFolder documents;
};

TEST_F(CanvasDragOutX11, TheOutputDroppedOnAnotherClientArrivesAsAFileOfTheSamePicture)
{
    UriDropClient client(700, 60, 300, 300);
    ASSERT_TRUE(client.Ok());
    DragOutTo(POINT{850, 210});
    ASSERT_TRUE(VsXTestWaitUntil([&] { return client.Dropped(); }, 5000));

    const std::string path = PathOfUri(client.UriList());
    ASSERT_FALSE(path.empty()) << client.UriList();
    EXPECT_EQ(std::filesystem::path(path).filename(), "ddimage0.png");
    ASSERT_TRUE(std::filesystem::exists(path)) << "a taken drop keeps its file";
    CISImageEx picture;
    ASSERT_EQ(picture.LoadFile(CString::FromUtf8(path), IS_TYPE_UNKNOWN), 0);
    ASSERT_EQ(picture.ConvertTo24(), 0);
    ASSERT_EQ(picture.GetSize(), CSize(doc->GetOutputWidth(), doc->GetOutputHeight()));
    for (int y = 0; y < picture.GetSize().cy; ++y)
        ASSERT_EQ(0, std::memcmp(picture.GetBits() + size_t(picture.RowBytes()) * y,
                                 doc->OutputImage.data() + size_t(doc->GetOutputWidth()) * 3 * y,
                                 size_t(doc->GetOutputWidth()) * 3))
            << "row " << y;
    EXPECT_EQ(ViewTestAccess(*view).DragOutArmed(), 0);
    EXPECT_EQ(ViewTestAccess(*view).DragOutCount(), 1);
}

TEST_F(CanvasDragOutX11, ADragNobodyTakesLeavesNoFile)
{
    // Over the bare root window: no program takes the drop.
    DragOutTo(POINT{1000, 800});
    EXPECT_EQ(panes.panes[0].Left(21), CString(u"(ddimage0.png) Size: ")) << "the file was written for the drag";
    EXPECT_TRUE(DropFolderFiles().empty());
    EXPECT_EQ(ViewTestAccess(*view).DragOutArmed(), 0);
    EXPECT_EQ(ViewTestAccess(*view).DragOutCount(), 0);
}

}  // namespace canvas_drag_out_x11_test
