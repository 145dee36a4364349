#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/Windowing.h"

#include "common/ScratchFolder.h"

#include <atomic>
#include <string>
#include <thread>

namespace file_dialog_x11_test {

// The open dialog lists the files its filter matches in any letter case: a
// person picks the first listed file from the keyboard (Shift+Tab from the
// name field into the list, Space selects, Return opens). A file the filter
// left out cannot be picked, and a distractor that sorts first proves the
// filter is applied at all.
TEST(FileDialogX11, PatternsMatchNamesInAnyLetterCase)
{
    ASSERT_TRUE(VsXTestAvailable());
    const struct {
        const char16_t* filter;
        const char* wanted;  // the only file the filter matches
    } cases[] = {
        {u"JPEG Files (*.JPG)|*.JPG||", "photo.jpg"},
        {u"PNG File (*.png)|*.png||", "SHOT.PNG"},
        {u"Pentavo Editable E-JPG|*.jp*||", "Picture.JPEG"},
        {u"All Image Files |*.BMP;*.Pcx||", "scan.pcx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        ScratchFolder folder;
        folder.WriteFile("aaa.txt", "text");
        folder.WriteFile(c.wanted, "picture");
        const CString start = CString::FromUtf8(folder.Path());

        std::atomic<bool> typed{false};
        std::thread user([&] {
            VsXWindow dialog = 0;
            VsXTestWaitUntil([&] {
                for (VsXWindow w : VsXTestClientWindows())
                    if (VsXTestWindowTitle(w) == "Pick a picture") dialog = w;
                return dialog != 0 && VsXTestIsMapped(dialog);
            }, 10000);
            if (!dialog || !VsXTestActivate(dialog) || !VsXTestWaitActive(dialog, 5000)) return;
            // Let the folder's listing arrive before reaching into it.
            VsXTestWaitUntil([] { return false; }, 700);
            typed = VsXTestKey(VK_TAB, kXTestShift) && VsXTestKey(VK_SPACE) && VsXTestKey(VK_RETURN);
            // A dialog still open (nothing listed) is cancelled.
            if (VsXTestWaitUntil([&] { return !VsXTestIsMapped(dialog); }, 2000)) return;
            VsXTestKey(VK_ESCAPE);
        });
        CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, c.filter);
        open.m_ofn.lpstrTitle = u"Pick a picture";
        open.m_ofn.lpstrInitialDir = start.GetString();
        const INT_PTR answer = open.DoModal();
        user.join();
        EXPECT_TRUE(typed);
        ASSERT_EQ(answer, IDOK);
        EXPECT_EQ(open.GetPathName(), folder.ChildC(c.wanted));
    }
}

}  // namespace file_dialog_x11_test
