// The main window's panes are registered with their content factories, so a
// tool can draw every pane without the main window.
#include "platform/windowing/PaneContents.h"
#include "platform/windowing/WindowImage.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <set>

namespace pane_contents_test {

// Each factory gets a bare popup window as its parent instead of the frame, so content that
// reaches for the main window while being created or painted fails here.
TEST(PaneContents, EveryPaneOfTheMainWindowIsMadeAndDrawnWithoutIt)
{
    std::set<CString> names;
    for (const VsPaneContent& pane : VsPaneContents()) {
        names.insert(pane.name);
        SCOPED_TRACE(CString(pane.name).ToUtf8());
        EXPECT_GT(pane.width, 0);
        EXPECT_GT(pane.height, 0);
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, pane.name, WS_POPUP | WS_VISIBLE, 0, 0, pane.width, pane.height, nullptr,
                                  nullptr));
        std::unique_ptr<CWnd> content = pane.factory(&host);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->GetParent(), &host);
        content->MoveWindow(0, 0, pane.width, pane.height);
        content->ShowWindow(SW_SHOW);
        content->UpdateWindow();
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(VsGrabWindowImage(host.m_hWnd, pixels, width, height));
        EXPECT_GE(width, pane.width);
        // The content goes before the host: destroying the host would also destroy its child
        // windows while the unique_ptr still owns the content object.
        content->DestroyWindow();
        content.reset();
        host.DestroyWindow();
    }
    // The set makes registration order irrelevant, but the names must match exactly: a new,
    // renamed or dropped pane needs this list changed too.
    EXPECT_EQ(names, (std::set<CString>{u"Timeline", u"Options", u"Properties", u"Quick Palette"}));
}

}  // namespace pane_contents_test
