/*
 * Plays drags over a real window and checks which effect comes back and which data arrives.
 * CDragDrop::PlayForTests takes the window, the data source, a point, the key state and whether to
 * drop, and drives the callbacks of the registered target. The target records what it was given,
 * and the tests read those records. Files that the target does not take can arrive another way, as
 * a WM_DROPFILES message that the fixture pulls from the queue. The last test feeds truncated
 * blocks straight to DragQueryFile.
 */
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/desktop/DragDrop.h"
#include "platform/windowing/Windowing.h"

#include "platform/ClipboardBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace drag_drop_test {

HGLOBAL Block(const void* data, size_t size) { return MakeTestBlock(data, size); }
// The terminating zero is part of the block, so a text of 19 characters makes 20 bytes.
HGLOBAL TextBlock(const std::string& text) { return Block(text.c_str(), text.size() + 1); }

// Takes the program's object format as a copy, and text as a copy with Ctrl
// held or a move without, as the canvas does.
class RecordingTarget : public COleDropTarget {
public:
    UINT objectFormat = RegisterClipboardFormat(u"KORVELLINE");
    bool accepted = false;
    std::string dropped;
    CPoint dropPoint;
    int leaves = 0;

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint) override
    {
        // The object format is tested first, so it wins when the source offers text as well.
        if (data->IsDataAvailable(objectFormat)) {
            accepted = true;
            return DROPEFFECT_COPY;
        }
        if (data->IsDataAvailable(CF_TEXT)) {
            accepted = true;
            return keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
        }
        return DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keys, CPoint) override
    {
        // Looks only at accepted and Ctrl, not at the format. That is why an object drag enters as
        // a copy and turns into a move without Ctrl.
        return !accepted ? DROPEFFECT_NONE : keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    void OnDragLeave(CWnd*) override
    {
        accepted = false;
        ++leaves;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) override
    {
        if (!accepted) return FALSE;
        HGLOBAL block = data->GetGlobalData(data->IsDataAvailable(objectFormat) ? objectFormat : CF_TEXT);
        if (!block) return FALSE;
        // Copies the bytes out, so the tests can compare them after the drag's block is gone.
        dropped = TestBlockBytes(block);
        dropPoint = point;
        return TRUE;
    }
};

class DragDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_view.CreateEx(0, nullptr, u"view", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The target lets go while the window still exists. The tests also revoke in their own
        // bodies, so this is often a second call.
        m_target.Revoke();
        m_view.DestroyWindow();
    }
    HWND View() { return m_view.GetSafeHwnd(); }

    // The HDROP posted by the last drop of files, or null.
    HDROP DroppedFiles()
    {
        MSG msg;
        // The filter admits WM_DROPFILES alone, and PM_REMOVE consumes it, so one drop is reported
        // once. The caller releases the handle with DragFinish.
        return PeekMessage(&msg, View(), WM_DROPFILES, WM_DROPFILES, PM_REMOVE) ? reinterpret_cast<HDROP>(msg.wParam)
                                                                                 : nullptr;
    }

    CWnd m_view;
    RecordingTarget m_target;
};

TEST_F(DragDropTest, TargetChoosesTheEffectAndReadsTheDroppedBlock)
{
    ASSERT_TRUE(m_target.Register(&m_view));
    // A target that is already registered refuses a second registration.
    EXPECT_FALSE(m_target.Register(&m_view));

    COleDataSource objects;
    // The length is given because the zero bytes would end the string early: 4 leading bytes and
    // 14 characters make 18.
    const std::string record("\x02\x00\x00\x00object records", 18);
    objects.CacheGlobalData(m_target.objectFormat, Block(record.data(), record.size()));
    // Entering offers a copy; passing over without Ctrl makes it a move.
    EXPECT_EQ(DROPEFFECT_MOVE, CDragDrop::PlayForTests(View(), objects, CPoint(40, 30), 0, true));
    EXPECT_EQ(record, m_target.dropped);
    EXPECT_EQ(CPoint(40, 30), m_target.dropPoint);

    COleDataSource text;
    text.CacheGlobalData(CF_TEXT, TextBlock("C:\\Library\\star.obj"));
    EXPECT_EQ(DROPEFFECT_MOVE, CDragDrop::PlayForTests(View(), text, CPoint(5, 5), 0, true));
    // 19 characters and the terminating zero, hence a length of 20.
    EXPECT_EQ(std::string("C:\\Library\\star.obj", 20), m_target.dropped);
    EXPECT_EQ(DROPEFFECT_COPY, CDragDrop::PlayForTests(View(), text, CPoint(5, 5), MK_CONTROL, false));
    // Of the three drags so far only this last one ended without a drop. The leave also resets
    // accepted, so the image below meets a target that has accepted nothing.
    EXPECT_EQ(1, m_target.leaves);

    // An image alone is nothing the target takes: no drop, and no files either.
    COleDataSource image;
    const vsclip::Pixels pixel{1, 1, {0xFF102030}};
    const std::vector<uint8_t> dib = vsclip::WriteDib(pixel, false);
    image.CacheGlobalData(CF_DIB, Block(dib.data(), dib.size()));
    // Clears the text of the earlier drop, which would otherwise still be there.
    m_target.dropped.clear();
    EXPECT_EQ(DROPEFFECT_NONE, CDragDrop::PlayForTests(View(), image, CPoint(5, 5), 0, true));
    EXPECT_TRUE(m_target.dropped.empty());
    EXPECT_EQ(nullptr, DroppedFiles());

    m_target.Revoke();
    EXPECT_EQ(DROPEFFECT_NONE, CDragDrop::PlayForTests(View(), objects, CPoint(40, 30), 0, true));
}

TEST_F(DragDropTest, ShellFilesArriveAsDropFilesBesideTheTarget)
{
    ASSERT_TRUE(m_target.Register(&m_view));
    DragAcceptFiles(View(), TRUE);
    COleDataSource files;
    const std::vector<uint8_t> drop = vsclip::WriteDropFiles({u"/home/u/Pictures/a b.png", u"/tmp/ü.jpg"});
    files.CacheGlobalData(CF_HDROP, Block(drop.data(), drop.size()));
    // The target knows neither format in this source, so the copy comes from the window accepting
    // files.
    EXPECT_EQ(DROPEFFECT_COPY, CDragDrop::PlayForTests(View(), files, CPoint(1, 1), 0, true));

    HDROP dropped = DroppedFiles();
    ASSERT_NE(nullptr, dropped);
    EXPECT_EQ(2u, DragQueryFile(dropped, 0xFFFFFFFF, nullptr, 0));
    // A null buffer asks for the length, counted without the terminator.
    EXPECT_EQ(24u, DragQueryFile(dropped, 0, nullptr, 0));
    TCHAR path[520];
    // The length counts UTF-16 units, so ü is one: 5 for "/tmp/", 1 for ü and 4 for ".jpg" make
    // 10.
    EXPECT_EQ(10u, DragQueryFile(dropped, 1, path, 520));
    EXPECT_EQ(CString(u"/tmp/ü.jpg"), CString(path));
    EXPECT_EQ(4u, DragQueryFile(dropped, 0, path, 5)) << "cut to the buffer, terminated";
    EXPECT_EQ(CString(u"/hom"), CString(path));
    // Two files have indexes 0 and 1.
    EXPECT_EQ(0u, DragQueryFile(dropped, 2, path, 520));
    DragFinish(dropped);

    DragAcceptFiles(View(), FALSE);
    m_target.Revoke();
    EXPECT_EQ(DROPEFFECT_NONE, CDragDrop::PlayForTests(View(), files, CPoint(1, 1), 0, true));
    EXPECT_EQ(nullptr, DroppedFiles());
}

TEST(DragQueryFile, DamagedBlocksAnswerNothing)
{
    const std::vector<uint8_t> good = vsclip::WriteDropFiles({u"/a", u"/b"});
    // The DROPFILES header takes 20 bytes: 19 stops just short of it, 21 leaves one byte of the
    // names, and the last cut loses the final byte of the list.
    for (size_t cut : {size_t(0), size_t(3), size_t(19), size_t(21), good.size() - 1}) {
        // A cut of 0 still allocates one byte, so that there is a block to lock.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, cut ? cut : 1);
        std::memcpy(GlobalLock(block), good.data(), cut);
        GlobalUnlock(block);
        TCHAR path[8];
        EXPECT_EQ(0u, DragQueryFile(block, 0xFFFFFFFF, nullptr, 0)) << cut;
        EXPECT_EQ(0u, DragQueryFile(block, 0, path, 8)) << cut;
        DragFinish(block);
    }
    EXPECT_EQ(0u, DragQueryFile(nullptr, 0xFFFFFFFF, nullptr, 0));
}

}  // namespace drag_drop_test
